#ifndef APP_MODEL_MATERIALINFOLISTMODEL_EXAMPLEPICINFODELEGATE_H
#define APP_MODEL_MATERIALINFOLISTMODEL_EXAMPLEPICINFODELEGATE_H

#include <QStyledItemDelegate>

namespace Ovrana {

// A 75 x 70 cell of the example-picture list: the picture scaled to
// 75 x 46 and its name below.
class ExamplePicInfoDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ExamplePicInfoDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_EXAMPLEPICINFODELEGATE_H
