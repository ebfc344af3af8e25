/*
 * Draws one page entry, a thumbnail area with a caption beneath, and ties it to the layout,
 * dragging and menus of its list. The layout calls setGeometry(), which stores the position within
 * the item's own coordinates, and the thumbnail, caption and bounding rectangles follow from it.
 * Painting goes from the selection backdrop through the shape entity to the caption. A long enough
 * move with the left button starts a drag, and a context menu request opens a menu of the owning
 * EntryContainer. The entry owns its report page and deletes it in the destructor.
 */
#include "app/report/model/EntryItem.h"

#include "app/report/model/EntryContainer.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/ReportScene.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QPainter>
#include <QtMath>

namespace Ovrana {

namespace {

constexpr qreal SideInset = 4;
constexpr qreal BottomInset = 28;
// Added to the thumbnail's height, which leaves out the inset of 4 above the thumbnail, so the gap
// seen on screen is 4.
constexpr qreal CaptionGap = 8;
constexpr qreal CaptionBottomInset = 4;

QPen outlinePen()
{
    return QPen(QBrush(QColor(QStringLiteral("#078DF5"))), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

EntryItem::EntryItem(const QSizeF &size, ShapeEntity *painter, QGraphicsItem *parent)
    : GraphicsItem(painter, parent)
    , m_size(size)
{
    // EntryContainer gets from a layout item back to its entry through graphicsItem(), which needs
    // this link.
    setGraphicsItem(this);
    GrahphicsItemMimeStruct::registerMetaType();
    setFlag(QGraphicsItem::ItemIsSelectable, true);
    setAcceptedMouseButtons(Qt::LeftButton);
    if (m_entity) {
        m_entity->setPen(outlinePen());
        m_entity->setRect(thumbnailRect());
    }
}

EntryItem::~EntryItem()
{
    setGraphicsItem(nullptr);
    if (m_page) {
        // A page shown in the report scene leaves it the scene's way, so the
        // scene forgets it before it goes.
        if (QGraphicsScene *scene = m_page->scene()) {
            auto *reportScene = qobject_cast<ReportScene *>(scene);
            if (reportScene && reportScene->page() == m_page.data())
                reportScene->setPage(nullptr);
            else
                scene->removeItem(m_page);
        }
        delete m_page.data();
    }
}

bool EntryItem::isTypeOf(int type) const
{
    return type == Type || GraphicsItem::isTypeOf(type);
}

QRectF EntryItem::boundingRect() const
{
    // The selection outline reaches half a pen width past the edge; a full width leaves room for
    // it.
    const qreal width = m_entity ? m_entity->pen().widthF() : 0;
    return layoutPosition().adjusted(-width, -width, width, width);
}

QPainterPath EntryItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

QRectF EntryItem::thumbnailRect() const
{
    return layoutPosition().adjusted(SideInset, SideInset, -SideInset, -BottomInset);
}

QRectF EntryItem::captionRect() const
{
    const QRectF entry = layoutPosition();
    // For an entry 160 high at 0, the thumbnail spans 4 to 132 and the caption 136 to 156.
    const qreal top = entry.top() + thumbnailRect().height() + CaptionGap;
    return QRectF(QPointF(entry.left(), top), QPointF(entry.right(), entry.bottom() - CaptionBottomInset));
}

void EntryItem::setCaption(const QString &caption)
{
    m_caption = caption;
    setToolTip(caption);
}

bool EntryItem::isOutsideViewport() const
{
    const QGraphicsScene *scene = this->scene();
    // With no view to test against, the entry counts as visible and is painted.
    if (!scene || scene->views().isEmpty())
        return false;
    const QGraphicsView *view = scene->views().first();
    const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
    return !mapRectToScene(boundingRect()).intersects(visible);
}

void EntryItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // The dragged entry leaves its place empty.
    if (isDragging() || isOutsideViewport())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The backdrop comes first, so that the entity and the caption are drawn over it.
    if (isSelfOrChildSelected() && m_entity) {
        painter->setPen(m_entity->pen());
        painter->setBrush(QColor(QStringLiteral("#1a1f26")));
        painter->drawRect(layoutPosition());
        painter->drawRoundedRect(layoutPosition(), 2, 2, Qt::AbsoluteSize);
    }
    painter->restore();

    if (m_entity) {
        painter->save();
        m_entity->paint(painter, option, widget);
        painter->restore();
    }

    painter->save();
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(CaptionPixelSize);
    painter->setFont(font);
    painter->setPen(QColor(255, 255, 255, 178));
    const QRectF area = captionRect();
    const QString text = QFontMetricsF(font).elidedText(m_caption, Qt::ElideRight, area.width());
    painter->drawText(area, Qt::AlignCenter, text);
    painter->restore();
}

void EntryItem::setGeometry(const QRectF &rect)
{
    QGraphicsLayoutItem::setGeometry(rect);
    const QPointF topLeft = rect.topLeft();
    // Only a move matters: sizeHint() fixes the size, so a rectangle with the same corner changes
    // nothing.
    if (qAbs(topLeft.x() - m_layoutPos.x()) <= 1e-12 && qAbs(topLeft.y() - m_layoutPos.y()) <= 1e-12)
        return;
    // Must come before the position changes, because boundingRect() depends on it and the scene
    // still has to know the old area.
    prepareGeometryChange();
    m_layoutPos = topLeft;
    if (m_entity)
        m_entity->setRect(thumbnailRect());
}

QSizeF EntryItem::sizeHint(Qt::SizeHint which, const QSizeF &) const
{
    switch (which) {
    case Qt::MinimumSize:
    case Qt::PreferredSize:
    case Qt::MaximumSize:
        // One size for all three hints keeps the layout from stretching or shrinking the entry.
        return m_size;
    default:
        return QSizeF(-1, -1);
    }
}

// The base entry keeps no picture: a pixmap is dropped, thumbnail() returns a null one, and there
// is no task to cancel when clearEntries() asks for it.
void EntryItem::setThumbnail(const QPixmap &)
{
}

QPixmap EntryItem::thumbnail() const
{
    return QPixmap();
}

void EntryItem::cancelThumbnailTask()
{
}

EntryContainer *EntryItem::container() const
{
    QGraphicsItem *parent = parentItem();
    if (!parent || parent->type() != EntryContainer::Type)
        return nullptr;
    // The type test above is what makes this downcast valid.
    return static_cast<EntryContainer *>(static_cast<QGraphicsWidget *>(parent));
}

EntryItem *EntryItem::entryOf(QGraphicsItem *item)
{
    return static_cast<EntryItem *>(GraphicsItem::frameworkItem(item, Type));
}

void EntryItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    EntryContainer *owner = container();
    if (!owner)
        return;
    if (QGraphicsScene *scene = this->scene())
        scene->clearSelection();
    setSelected(true);
    QMenu *menu = type() == PageListItemType::ContentEntry ? owner->contextMenu() : owner->pageListMenu();
    if (menu)
        TesselControl::runMenu(menu, event->screenPos());
    // A menu action may have removed this entry by now, so only the event is used after the menu.
    event->accept();
}

void EntryItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Control+click neither selects nor toggles the entry.
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ControlModifier) {
        // An ignored press does not make the entry the mouse grabber, so no drag starts from it
        // either. Control together with another modifier is handled as a normal press.
        event->ignore();
        return;
    }
    GraphicsItem::mousePressEvent(event);
}

void EntryItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // startDrag() is tried last because it begins the drag; if it declines, the move goes on to
    // the base class.
    if ((event->buttons() & Qt::LeftButton) && isDragDistanceReached(event) && startDrag(event))
        return;
    GraphicsItem::mouseMoveEvent(event);
}

void EntryItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    GraphicsItem::mouseReleaseEvent(event);
}

} // namespace Ovrana
