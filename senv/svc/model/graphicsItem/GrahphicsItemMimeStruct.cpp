#include "senv/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QIODevice>
#include <QMimeData>

#include <mutex>

namespace Ovrana {

const char *GrahphicsItemMimeStruct::mimeType()
{
    return "application/x-Marlinet-graphic-item";
}

QByteArray GrahphicsItemMimeStruct::toByteArray() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << *this;
    return bytes;
}

void GrahphicsItemMimeStruct::registerMetaType()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<GrahphicsItemMimeStruct>("Ovrana::GrahphicsItemMimeStruct");
        qRegisterMetaTypeStreamOperators<GrahphicsItemMimeStruct>("Ovrana::GrahphicsItemMimeStruct");
        qRegisterMetaType<GrahphicsItemMimeStruct>("application/x-Marlinet-graphic-item");
    });
}

QGraphicsItem *GrahphicsItemMimeStruct::droppedItem(const QMimeData *mime, const QObject *dragSource,
                                                    const QGraphicsScene *scene, GrahphicsItemMimeStruct *payload)
{
    if (!mime || !dragSource || !scene || !mime->hasFormat(QString::fromLatin1(mimeType())))
        return nullptr;
    const QByteArray bytes = mime->data(QString::fromLatin1(mimeType()));
    if (bytes.size() != streamSize)
        return nullptr;
    QDataStream stream(bytes);
    GrahphicsItemMimeStruct data;
    stream >> data;
    if (stream.status() != QDataStream::Ok)
        return nullptr;
    const QList<QGraphicsItem *> items = scene->items();
    for (QGraphicsItem *item : items) {
        if (quint64(reinterpret_cast<quintptr>(item)) == data.itemAddress) {
            if (payload)
                *payload = data;
            return item;
        }
    }
    return nullptr;
}

QDataStream &operator<<(QDataStream &stream, const GrahphicsItemMimeStruct &data)
{
    stream << data.itemAddress << qint32(data.hotSpot.x()) << qint32(data.hotSpot.y())
           << double(data.pressScenePos.x()) << double(data.pressScenePos.y());
    return stream;
}

QDataStream &operator>>(QDataStream &stream, GrahphicsItemMimeStruct &data)
{
    qint32 x = 0;
    qint32 y = 0;
    double px = 0;
    double py = 0;
    stream >> data.itemAddress >> x >> y >> px >> py;
    data.hotSpot = QPoint(x, y);
    data.pressScenePos = QPointF(px, py);
    return stream;
}

} // namespace Ovrana
