/*
 * Shows one picture that comes from an ordinary file or from the linked radiometric cell, as
 * m_kind decides. For display, a new link or a notification just sets m_refreshPending; the next
 * paint runs takePicture, which hands the pixmap to the entity. For output, outputPixmapJob builds
 * a callable that fetches the picture afresh and does not use the entity's pixmap. The stream
 * record is read whole, then the link, geometry, kind and path are applied in that order.
 */
#include "app/report/model/PictureUnitItem.h"

#include "app/control/takedMaterial/TakedDataBlock.h"

#include "app/report/editor/PictureConfigUI.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/output/PictureContentGenerator.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PictureItemEntity.h"

#include <QDataStream>

#include <memory>

namespace Ovrana {

PictureUnitItem::PictureUnitItem(int width, int height, QGraphicsItem *parent)
    : ReportCellItemWithLinkedPic(width, height, 4, new PictureContentGenerator, new PictureItemEntity(this), parent)
{
    pictureEntity()->setHasPictureQuery([this] { return m_hasPicture; });
    setConfigUI(new PictureConfigUI(this));
    clearPicture();
}

PictureUnitItem::~PictureUnitItem() = default;

PictureItemEntity *PictureUnitItem::pictureEntity() const
{
    return static_cast<PictureItemEntity *>(shapeEntity());
}

void PictureUnitItem::setPictureKind(int kind)
{
    m_kind = kind;
    takePicture();
}

void PictureUnitItem::setPicturePath(const QString &path)
{
    m_path = path;
    // If the file cannot be read, setPixmap also clears the path just stored, so m_path does not
    // outlive a failed load.
    setPixmap(QPixmap(path));
}

void PictureUnitItem::clearPicture()
{
    pictureEntity()->releaseCachedPixmap();
    m_hasPicture = false;
    m_path.clear();
    QGraphicsItem::update();
}

void PictureUnitItem::setPixmap(const QPixmap &pixmap)
{
    if (pixmap.isNull()) {
        pictureEntity()->releaseCachedPixmap();
        m_hasPicture = false;
        m_path.clear();
    } else {
        pictureEntity()->setPixmap(pixmap);
        m_hasPicture = true;
    }
    QGraphicsItem::update();
}

bool PictureUnitItem::linkedImage(int kind, QPixmap &out) const
{
    const std::function<QPixmap()> job = linkedImageJob(kind);
    if (!job)
        return false;
    out = job();
    return !out.isNull();
}

// An empty function means there is no picture to fetch. A returned job owns what it needs, a copy
// of the path or the filled data block, so running it touches neither this item nor the linked
// cell.
std::function<QPixmap()> PictureUnitItem::linkedImageJob(int kind) const
{
    RadiometricCellItem *linked = linkedPic();
    if (!linked)
        return {};
    if (kind == OrdinaryFile)
        return [path = m_path] { return QPixmap(path); };
    // Shared because std::function copies its callable: copies of the job then refer to one block.
    auto block = std::make_shared<TakedDataBlock>();
    // Automatic takes the thermal block, as ThermalImage does.
    const bool visible = kind == VisibleImage;
    if (!(visible ? linked->visibleBlock(*block) : linked->thermalBlock(*block)))
        return {};
    return [block] {
        QPixmap out;
        RadiometricCellItem::pictureOfBlock(*block, out);
        return out;
    };
}

void PictureUnitItem::takePicture()
{
    switch (m_kind) {
    case OrdinaryFile:
        setPixmap(QPixmap(m_path));
        break;
    case Automatic:
    case ThermalImage:
    case VisibleImage:
        // Without a link the present picture stays.
        if (linkedPic()) {
            QPixmap pixmap;
            // The result can be ignored: on failure the pixmap is null and setPixmap then clears
            // the picture.
            linkedImage(m_kind, pixmap);
            setPixmap(pixmap);
        }
        break;
    default:
        break;
    }
}

QPixmap PictureUnitItem::outputPixmap()
{
    return outputPixmapJob()();
}

std::function<QPixmap()> PictureUnitItem::outputPixmapJob()
{
    auto *page = qobject_cast<ReportPageItemObj *>(pageObj());
    // On a page with no radiometric cells the file path is used whatever m_kind says.
    if (page && page->radiometricCells().isEmpty())
        return [path = m_path] { return QPixmap(path); };
    std::function<QPixmap()> job = linkedImageJob(m_kind);
    // outputPixmap calls the result at once, and calling an empty std::function throws, so a job
    // giving a null pixmap stands in.
    if (!job)
        return [] { return QPixmap(); };
    return job;
}

QPixmap PictureUnitItem::outputPixmapOrPlaceholder()
{
    const QPixmap picture = outputPixmap();
    if (picture.isNull())
        return picture;
    // The painter lays a found picture on white.
    return QPixmap::fromImage(PixmapWithCacheEntity::letterboxed(picture, entityGeometry().size(), Qt::white));
}

void PictureUnitItem::setLinkedPic(RadiometricCellItem *cell)
{
    ReportCellItemWithLinkedPic::setLinkedPic(cell);
    m_refreshPending = true;
    QGraphicsItem::update();
}

void PictureUnitItem::update(ISubject<RadiometricCellItem> *)
{
    m_refreshPending = true;
    QGraphicsItem::update();
}

void PictureUnitItem::subjectDestroyed(ISubject<RadiometricCellItem> *subject)
{
    ReportCellItemWithLinkedPic::subjectDestroyed(subject);
    clearPicture();
}

void PictureUnitItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // Several notifications between two paints cost one fetch.
    if (m_refreshPending) {
        takePicture();
        m_refreshPending = false;
        QGraphicsItem::update();
    }
    ReportCellItemWithLinkedPic::paint(painter, option, widget);
}

void PictureUnitItem::save(QDataStream &stream)
{
    writePayload(stream, false);
}

void PictureUnitItem::load(QDataStream &stream)
{
    readPayload(stream, false);
}

void PictureUnitItem::writePayload(QDataStream &stream, bool withPath)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return;
    }
    // readPayload takes the fields in this order, and withPath must be the same on both sides, or
    // an ordinary file's path puts the following cell out of step.
    stream << maximumGridSize() << minimumGridSize() << entityGeometry() << qint32(m_kind);
    writeLink(stream);
    if (withPath && m_kind == OrdinaryFile)
        stream << m_path;
}

void PictureUnitItem::readPayload(QDataStream &stream, bool withPath)
{
    if (!pageObj()) {
        qWarning("pageObj is nullptr");
        return;
    }
    QSize maximum, minimum;
    QRectF rect;
    qint32 kind = Automatic, linkRow = -1, linkIndex = -1;
    QString path;
    // Everything is read first, so the following cells stay in step.
    stream >> maximum >> minimum >> rect >> kind >> linkRow >> linkIndex;
    if (withPath && kind == OrdinaryFile)
        stream >> path;
    if (stream.status() != QDataStream::Ok)
        return;
    // A refused link ends the load before geometry, kind or path change.
    if (!restoreLink(linkRow, linkIndex))
        return;
    applyStoredGeometry(maximum, minimum, rect);
    // Templates are outside input: an unknown kind shows as automatic.
    setPictureKind(kind >= Automatic && kind <= VisibleImage ? int(kind) : int(Automatic));
    // Comes after the kind, because setPictureKind reloads from m_path and clears it when that
    // load fails.
    if (withPath && kind == OrdinaryFile)
        setPicturePath(path);
}

} // namespace Ovrana
