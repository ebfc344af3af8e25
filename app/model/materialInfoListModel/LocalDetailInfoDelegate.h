#ifndef APP_MODEL_MATERIALINFOLISTMODEL_LOCALDETAILINFODELEGATE_H
#define APP_MODEL_MATERIALINFOLISTMODEL_LOCALDETAILINFODELEGATE_H

#include <QStyledItemDelegate>

namespace Ovrana {

// A cell of the local folder's details table: check box, small picture and
// name in the name column, plain text in the others. Mouse input becomes the
// same selection-role writes as in the grid; the check box counts in the
// name column only.
class LocalDetailInfoDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LocalDetailInfoDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_LOCALDETAILINFODELEGATE_H
