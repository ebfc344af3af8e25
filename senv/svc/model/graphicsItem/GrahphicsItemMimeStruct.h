#ifndef SENV_SVC_MODEL_GRAPHICSITEM_GRAHPHICSITEMMIMESTRUCT_H
#define SENV_SVC_MODEL_GRAPHICSITEM_GRAHPHICSITEMMIMESTRUCT_H

#include <QDataStream>
#include <QMetaType>
#include <QPoint>
#include <QPointF>
#include <QString>

class QGraphicsItem;
class QGraphicsScene;
class QMimeData;

namespace Ovrana {

// Payload of an item dragged inside the program: 32 bytes, big-endian
// (address as quint64, hot spot as two qint32, press position as two doubles).
// The address means something only inside the running process.
struct GrahphicsItemMimeStruct
{
    quint64 itemAddress = 0;
    QPoint hotSpot;
    QPointF pressScenePos;

    static const char *mimeType();
    static constexpr int streamSize = 32;

    QByteArray toByteArray() const;
    // Registers the struct with its stream operators under both of its names;
    // repeating it is harmless.
    static void registerMetaType();

    // The item the drag data names, or null: only for a drag that started in
    // this process (non-null source), exactly 32 readable bytes, and an address
    // equal to an item currently in `scene`. Nothing is dereferenced before
    // the address is found among the scene's items.
    static QGraphicsItem *droppedItem(const QMimeData *mime, const QObject *dragSource, const QGraphicsScene *scene,
                                      GrahphicsItemMimeStruct *payload = nullptr);
};

QDataStream &operator<<(QDataStream &stream, const GrahphicsItemMimeStruct &data);
QDataStream &operator>>(QDataStream &stream, GrahphicsItemMimeStruct &data);

} // namespace Ovrana

Q_DECLARE_METATYPE(Ovrana::GrahphicsItemMimeStruct)

#endif
