#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFRULEDISPLAYDELEGATE_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFRULEDISPLAYDELEGATE_H

#include <QStyledItemDelegate>

namespace Ovrana {

// Paints the difference-rule cells of the overlay dialog, each a check box
// with the rule's name, and toggles them on left presses.
class TempDiffRuleDisplayDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFRULEDISPLAYDELEGATE_H
