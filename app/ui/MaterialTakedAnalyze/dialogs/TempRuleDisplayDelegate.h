#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPRULEDISPLAYDELEGATE_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPRULEDISPLAYDELEGATE_H

#include <QItemDelegate>

namespace Ovrana {

// Paints the rule table of the overlay dialog (title row, check boxes,
// dashes where a statistic does not apply) and toggles checks on left presses.
class TempRuleDisplayDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    using QItemDelegate::QItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The dialogs' 24 x 24 check box for a Qt check state.
    static void paintCheckBox(QPainter *painter, const QRect &rect, int state);

protected:
    void drawCheck(QPainter *painter, const QStyleOptionViewItem &option, const QRect &rect,
                   Qt::CheckState state) const override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPRULEDISPLAYDELEGATE_H
