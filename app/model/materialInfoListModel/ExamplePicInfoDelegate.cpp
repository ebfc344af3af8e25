/*
 * Paints an example picture with its name beneath, both taken from the model's decoration and
 * display roles, in a cell of fixed size.
 */
#include "app/model/materialInfoListModel/ExamplePicInfoDelegate.h"

#include <QImage>
#include <QPainter>

namespace Ovrana {

ExamplePicInfoDelegate::ExamplePicInfoDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void ExamplePicInfoDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    const QRect r = option.rect;
    // Scaling a null image gives a null image again, so one test below covers a missing or
    // unreadable picture. At the hinted size the target is 75 x (70 - 24) = 75 x 46, the size made
    // here.
    const QImage image = index.data(Qt::DecorationRole)
                             .value<QImage>()
                             .scaled(75, 46, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!image.isNull())
        painter->drawImage(QRect(r.left(), r.top(), r.width(), r.height() - 24), image);

    painter->save();
    painter->setPen(QColor(255, 255, 255, 179));
    const QString name = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle,
                                                       r.width() - 4, Qt::TextShowMnemonic);
    painter->drawText(QRect(r.left(), r.bottom() - 20, 75, 20), Qt::AlignHCenter | Qt::AlignVCenter, name);
    painter->restore();
}

QSize ExamplePicInfoDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(75, 70);
}

} // namespace Ovrana
