/*
 * Draws the card of one picture and fetches its thumbnail. The picture's ids and path live in item
 * data, filled by setTakedId, and the cache keys are built from them, so cached thumbnails must be
 * dropped before those values change. paint asks loadThumbnail on every repaint, which tries the
 * shared cache before decoding, and then keeps a copy scaled to the card. Releasing a plain click
 * makes the card selected and current.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"

#include "app/TServer.h"
#include "app/control/picfile/DecodedPictureCache.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ButtonItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/GraphicsCheckBoxItem.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/cache/PixmapKeyCache.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace Ovrana {

namespace {

// Size of the thumbnails made for the shared cache, independent of the card size; paint scales
// them down or up to fit.
constexpr int thumbnailWidth = 180;
constexpr int thumbnailHeight = 136;

// Null while there is no TServer instance; callers then work without a cache.
PixmapKeyCache *thumbnailCache()
{
    TServer *server = TServer::instance();
    return server ? &server->thumbnailCache() : nullptr;
}

} // namespace

FileListItem::FileListItem()
{
    // Must come first: the positions of the check box and the delete button below are computed
    // from the sizes it sets. With 120 by 114 the check box lands at (4, 92) and the button at
    // (104, 4).
    setItemSize(QSize(120, 114));
    m_pCheckBox = new GraphicsCheckBoxItem(this);
    m_pCheckBox->setChecked(false);
    m_pCheckBox->setPos(4, m_thumbnailSize.height() + 8);
    m_pDeleteButton = new ButtonItem(this);
    m_pDeleteButton->setPos(m_itemSize.width() - 16, 4);
    m_pDeleteButton->hide();
    setFlag(QGraphicsItem::ItemIsSelectable);
    setAcceptHoverEvents(true);
    setData(TakedIdRole, 0u);
    setData(CurrentRole, false);
    connect(m_pDeleteButton, &ButtonItem::clicked, this, &FileListItem::signalRemoveMe);
}

FileListItem::FileListItem(const QImage &, const QString &text, bool checkBoxState)
    : FileListItem()
{
    setText(text);
    m_pCheckBox->setChecked(checkBoxState);
}

FileListItem::~FileListItem()
{
    // A picture opened again is read afresh.
    dropCachedThumbnails();
}

// Removes both entries, since the picture may have been cached before and after a modification.
// The keys come from the current item data, so call this while the old ids and path are still set.
void FileListItem::dropCachedThumbnails()
{
    if (PixmapKeyCache *cache = thumbnailCache()) {
        cache->remove(unmodifiedKey());
        cache->remove(modifiedKey());
    }
}

void FileListItem::setText(const QString &text)
{
    setData(TextRole, text);
}

QString FileListItem::text() const
{
    return data(TextRole).toString();
}

void FileListItem::setTakedId(int takedId)
{
    // The id is stored even if no picture is found for it; the path is then emptied and the
    // library id keeps its last value.
    setData(TakedIdRole, unsigned(takedId));
    MaterialTakedManager *manager = findMaterialTakedManager();
    TakedMaterial *picture = manager ? manager->materialTaked(takedId) : nullptr;
    if (!picture) {
        setData(PathRole, QString());
        return;
    }
    const TakedMaterialInfo info = picture->getInfo();
    setData(LibraryIdRole, unsigned(info.materialId));
    setData(PathRole, QString::fromStdString(info.fullPath));
}

unsigned int FileListItem::takedId() const
{
    return data(TakedIdRole).toUInt();
}

void FileListItem::followPictureFile(const QString &fileName)
{
    // Has to precede setTakedId, which overwrites the library id and path that the old keys are
    // built from.
    dropCachedThumbnails();
    // The same id is set again in order to read the picture's new library id and path.
    setTakedId(int(takedId()));
    setText(fileName);
    setToolTip(fileName);
    update();
}

void FileListItem::setCurrent(bool current)
{
    setData(CurrentRole, current);
    update();
}

bool FileListItem::isCurrent() const
{
    return data(CurrentRole).toBool();
}

void FileListItem::setCheckBoxVisible(bool visible)
{
    m_pCheckBox->setVisible(visible);
}

bool FileListItem::isCheckBoxVisible() const
{
    return m_pCheckBox->isVisible();
}

void FileListItem::setChecked(bool checked)
{
    m_pCheckBox->setChecked(checked);
}

bool FileListItem::isChecked() const
{
    return m_pCheckBox->isChecked();
}

void FileListItem::setItemSize(const QSize &size)
{
    prepareGeometryChange();
    m_itemSize = size;
    m_itemSizeF = QSizeF(size);
    // Leaves 4 units on each side and 30 in height for the caption row: 120 by 114 gives a
    // thumbnail area of 112 by 84.
    m_thumbnailSize = QSizeF(size.width() - 8, size.height() - 30);
}

// Holds 0 in place of the taked id, so cards with the same library id and path share one entry.
// modifiedKey puts the taked id in, which keeps the edits of one open picture apart from
// another's.
PictureCacheKey FileListItem::unmodifiedKey() const
{
    return PictureCacheKey(int(data(LibraryIdRole).toUInt()), data(PathRole).toString().toStdString(), 0, 1);
}

PictureCacheKey FileListItem::modifiedKey() const
{
    return PictureCacheKey(int(data(LibraryIdRole).toUInt()), data(PathRole).toString().toStdString(),
                           int(takedId()), 2);
}

bool FileListItem::loadThumbnail(QPixmap &out)
{
    MaterialTakedManager *manager = findMaterialTakedManager();
    TakedMaterial *picture = manager ? manager->materialTaked(int(takedId())) : nullptr;
    if (!picture)
        return false;
    const PictureCacheKey key = picture->isModified() ? modifiedKey() : unmodifiedKey();
    PixmapKeyCache *cache = thumbnailCache();
    if (cache && cache->get(key, out))
        return true;
    const TakedDataBlock block = picture->getPictureBytes();
    if (block.kind != TakedDataBlock::FileBytes)
        return false;
    // A plain photo just decoded for its open serves as it is; else the
    // decoder makes the small picture itself: a large photo is not decoded
    // whole again for its thumbnail.
    QImage decoded = picture->isModified() ? QImage() : DecodedPictureCache::instance().find(picture->fullPath());
    if (decoded.isNull()) {
        // fromRawData does not copy, so block must stay alive until the reader has finished.
        QByteArray bytes = QByteArray::fromRawData(block.bytes.data(), int(block.bytes.size()));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer, "JPEG");
        const QSize full = reader.size();
        // Both sides must be larger: a 4000 by 3000 photo is read at 180 by 136, while one of 100
        // by 300 is read whole and resized below.
        if (full.width() > thumbnailWidth && full.height() > thumbnailHeight)
            reader.setScaledSize(QSize(thumbnailWidth, thumbnailHeight));
        decoded = reader.read();
    }
    // Bytes that are no JPEG file image leave the area empty.
    if (decoded.isNull())
        return false;
    // The aspect ratio is dropped on purpose of a fixed size: each thumbnail stored here is 180 by
    // 136, whatever the photo's proportions.
    out = QPixmap::fromImage(
        decoded.size() == QSize(thumbnailWidth, thumbnailHeight)
            ? decoded
            : decoded.scaled(thumbnailWidth, thumbnailHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    if (cache && !cache->update(key, out))
        cache->insert(key, out);
    return true;
}

// The caption starts at 28 to clear a visible check box, else at 4. On a card 120 wide that leaves
// a width of 88 or 112.
QRectF FileListItem::captionRect() const
{
    const qreal y = m_itemSizeF.height() - 24;
    if (m_pCheckBox->isVisible())
        return QRectF(28, y, m_itemSizeF.width() - 32, 20);
    return QRectF(4, y, m_itemSizeF.width() - 8, 20);
}

QRectF FileListItem::boundingRect() const
{
    return QRectF(0, 0, m_itemSizeF.width(), m_itemSizeF.height());
}

QPainterPath FileListItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void FileListItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const QColor frame(QStringLiteral("#078DF5"));
    if (option->state & QStyle::State_MouseOver) {
        painter->setPen(frame);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(boundingRect());
    }
    // Drawn after the hover frame and before the thumbnail and caption, because its fill covers
    // the whole card.
    if (isCurrent()) {
        painter->setPen(frame);
        painter->setBrush(QColor(QStringLiteral("#1A1F26")));
        painter->drawRect(boundingRect());
    }
    QPixmap pixmap;
    if (loadThumbnail(pixmap) && !pixmap.isNull()) {
        const QSizeF area = m_thumbnailSize;
        const float r = float(pixmap.width()) / float(pixmap.height());
        QSizeF size;
        QPointF at;
        // Fits the picture to the area by its longer side and centres it along the other, with the
        // 4 unit margin added. A 180 by 136 pixmap has r of about 1.32; in an area of 112 by 84
        // the height 84.6 is capped to 84, so it fills the area from (4, 4).
        if (r > 1) {
            size = QSizeF(area.width(), std::min<qreal>(area.width() / r, area.height()));
            at = QPointF(4, (area.height() - size.height()) * 0.5 + 4);
        } else {
            size = QSizeF(std::min<qreal>(area.height() * r, area.width()), area.height());
            at = QPointF((area.width() - size.width()) * 0.5 + 4, 4);
        }
        const QSize whole = size.toSize();
        // Scaled once per thumbnail and card size: the strip repaints its
        // cards for every picture that arrives during an open.
        if (pixmap.cacheKey() != m_shownSourceKey || whole != m_shownSize) {
            m_shownThumbnail = pixmap.scaled(whole, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            m_shownSourceKey = pixmap.cacheKey();
            m_shownSize = whole;
        }
        painter->drawPixmap(QRect(at.toPoint(), whole), m_shownThumbnail);
    }
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSize(10);
    painter->setFont(font);
    painter->setPen(QColor(QStringLiteral("#B3FFFFFF")));
    painter->setBrush(Qt::NoBrush);
    const QRectF caption = captionRect();
    QString shown = text();
    const QFontMetrics metrics(font);
    // Eliding in the middle keeps the start and the end of a long file name readable.
    if (metrics.horizontalAdvance(shown) >= caption.width())
        shown = metrics.elidedText(shown, Qt::ElideMiddle, int(caption.width()));
    painter->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, shown);
}

// The menu belongs to the scene and is shared by its cards; without one the event does nothing.
void FileListItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    auto *listScene = qobject_cast<FileListScene *>(scene());
    if (listScene && listScene->contextMenu())
        TesselControl::runMenu(listScene->contextMenu(), event->screenPos());
}

void FileListItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    m_pDeleteButton->show();
    QGraphicsItem::hoverEnterEvent(event);
}

void FileListItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    m_pDeleteButton->hide();
    QGraphicsItem::hoverLeaveEvent(event);
}

// Accepting the press makes the card the mouse grabber, so that the release is delivered to it.
// The base handler is not called, as it would select the card at once.
void FileListItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Selection changes on release.
    event->accept();
}

void FileListItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    const bool button = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    // The right button selects too. A click with a modifier key, or on a card already selected,
    // changes nothing.
    if (!button || event->modifiers() != Qt::NoModifier || isSelected())
        return;
    // Clearing first leaves this card as the only selected one.
    if (scene())
        scene()->clearSelection();
    if (!isCurrent())
        setCurrent(true);
    setSelected(true);
}

QVariant FileListItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionChange && scene()) {
        const QRectF area = scene()->sceneRect();
        QPointF p = value.toPointF();
        p.setX(std::clamp(p.x(), area.left(), area.right()));
        p.setY(std::clamp(p.y(), area.top(), area.bottom()));
        return p;
    }
    return QGraphicsItem::itemChange(change, value);
}

} // namespace Ovrana
