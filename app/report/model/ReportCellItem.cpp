/*
 * Keeps a report cell's size in two forms, the exact outline the user gave and the whole grid
 * units its row reserves, in step with the layout and the painter. Size requests arrive at
 * setItemRect, which either reruns the parent layout, so that it calls setGeometry, or goes
 * straight to applyGeometry. Both ways end in applyGeometry, where a subclass may correct the size
 * through command() before the painter takes it and the observers are told. The rest answers where
 * the cell sits in its row and page, and handles painting, the context menu and dragging.
 */
#include "app/report/model/ReportCellItem.h"

#include "app/report/editor/ConfigUI.h"
#include "app/report/model/ReportCellMimeStruct.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "app/report/output/DocContentGenerator.h"
#include "senv/svc/model/graphicsItem/GraphicsScene.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QGraphicsLayout>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QIODevice>
#include <QMenu>
#include <QMimeData>
#include <QPainter>

#include <cmath>

namespace Ovrana {

namespace {

// qFuzzyCompare is relative, so 0 never matches a tiny value like 1e-13; adding 1 makes the two
// compare equal. An invalid QSizeF (-1 x -1) becomes 0 here and matches no real size.
bool sameSize(const QSizeF &a, const QSizeF &b)
{
    return qFuzzyCompare(a.width() + 1.0, b.width() + 1.0) && qFuzzyCompare(a.height() + 1.0, b.height() + 1.0);
}

bool sameRect(const QRectF &a, const QRectF &b)
{
    return qFuzzyCompare(a.x() + 1.0, b.x() + 1.0) && qFuzzyCompare(a.y() + 1.0, b.y() + 1.0) &&
           sameSize(a.size(), b.size());
}

} // namespace

// Sizes come in grid units: 10 x 5 becomes an outline of 260 x 290 page units.
ReportCellItem::ReportCellItem(int width, int height, int nodeFlags, DocContentGenerator *generator,
                               ShapeEntity *painter, QGraphicsItem *parent)
    : RectItemWithNodesInLayout(toPageSize(QSize(width, height)).toSize(), nodeFlags, parent)
    , m_gridSize(width, height)
    , m_generator(generator)
    , m_shapeEntity(painter)
    , m_outlineSize(toPageSize(QSize(width, height)))
{
    ReportCellMimeStruct::registerMetaType();
    setLayoutMaximumSize(toPageSize(m_maxGridSize));
    setLayoutMinimumSize(toPageSize(m_minGridSize));
    if (m_shapeEntity) {
        m_shapeEntity->setRect(QRectF(QPointF(0, 0), m_outlineSize));
        m_shapeEntity->setOwner(this);
    }
    setColor(QColor(QStringLiteral("#078DF5")));
}

ReportCellItem::~ReportCellItem()
{
    delete m_generator;
    m_generator = nullptr;
    // Built widgets would outlive the panel on the editor's screen.
    if (m_configUI)
        m_configUI->releaseBuilt();
    delete m_configUI;
    m_configUI = nullptr;
    delete m_shapeEntity;
    m_shapeEntity = nullptr;
}

bool ReportCellItem::isTypeOf(int type) const
{
    return type == Type || RectItemWithNodesInLayout::isTypeOf(type);
}

void ReportCellItem::onTempUnitChanged(int, int)
{
}

void ReportCellItem::onDistUnitChanged(int, int)
{
}

// The base accepts every proposed size by handing it back unchanged; any other code gets an
// invalid QVariant.
QVariant ReportCellItem::command(int code, const QVariant &argument)
{
    if (code == 0)
        return argument;
    return QVariant();
}

void ReportCellItem::setConfigUI(ConfigUI *ui)
{
    // Setting the current panel again must stop here, or the deletion below would destroy the
    // panel being set.
    if (ui == m_configUI)
        return;
    if (m_configUI)
        m_configUI->releaseBuilt();
    delete m_configUI;
    m_configUI = ui;
}

// A grid of 3 x 2 gives 78 x 116 page units.
QSizeF ReportCellItem::toPageSize(const QSize &grid)
{
    // Grid sizes read from templates may be anything; int products would wrap.
    return QSizeF(double(grid.width()) * GridWidth, double(grid.height()) * GridHeight);
}

// Each side must lie within 1 to MaxGrid. The maximum is not compared with the minimum;
// applyStoredRect copes with a crossed pair.
bool ReportCellItem::setMaximumGridSize(int width, int height)
{
    // Templates are outside input: a size outside the grid is refused.
    if (width < 1 || height < 1 || width > MaxGrid || height > MaxGrid)
        return false;
    m_maxGridSize = QSize(width, height);
    setLayoutMaximumSize(toPageSize(m_maxGridSize));
    return true;
}

bool ReportCellItem::setMinimumGridSize(int width, int height)
{
    if (width < 1 || height < 1 || width > MaxGrid || height > MaxGrid)
        return false;
    m_minGridSize = QSize(width, height);
    setLayoutMinimumSize(toPageSize(m_minGridSize));
    return true;
}

void ReportCellItem::applyStoredGeometry(const QSize &maximum, const QSize &minimum, QRectF rect)
{
    // Both bounds go first because applyStoredRect clamps the rectangle to them.
    setMaximumGridSize(maximum.width(), maximum.height());
    setMinimumGridSize(minimum.width(), minimum.height());
    applyStoredRect(rect);
}

ReportLineItemObj *ReportCellItem::lineObj() const
{
    QGraphicsItem *parent = parentItem();
    if (!parent || parent->type() != ReportLineItemObj::Type)
        return nullptr;
    // The type check above is what permits this unchecked downcast, which goes through
    // QGraphicsWidget.
    return static_cast<ReportLineItemObj *>(static_cast<QGraphicsWidget *>(parent));
}

QGraphicsWidget *ReportCellItem::pageObj() const
{
    ReportLineItemObj *line = lineObj();
    return line ? line->pageObj() : nullptr;
}

// Answers -1 unless the cell is in a row and that row is in a page; writeLink stores the same -1
// for "no link".
int ReportCellItem::lineIndex() const
{
    ReportLineItemObj *line = lineObj();
    return line && line->pageObj() ? line->lineIndex() : -1;
}

int ReportCellItem::indexInLine() const
{
    ReportLineItemObj *line = lineObj();
    return line && line->pageObj() ? line->indexOfCell(const_cast<ReportCellItem *>(this)) : -1;
}

void ReportCellItem::setWidth(qreal width)
{
    QRectF rect = entityGeometry();
    rect.setWidth(width);
    setItemRect(rect, true);
}

void ReportCellItem::setHeight(qreal height)
{
    QRectF rect = entityGeometry();
    rect.setHeight(height);
    setItemRect(rect, true);
}

void ReportCellItem::applyStoredRect(QRectF rect)
{
    // setItemRect tests only width and height, so a non-finite position has to be caught here.
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()))
        return;
    const QSizeF lower = toPageSize(m_minGridSize);
    const QSizeF upper = toPageSize(m_maxGridSize);
    // With crossed bounds the minimum wins: a minimum of 10 columns and a maximum of 4 give 260
    // and 104, and qMax raises the upper limit to 260.
    rect.setSize(QSizeF(qBound(lower.width(), rect.width(), qMax(lower.width(), upper.width())),
                        qBound(lower.height(), rect.height(), qMax(lower.height(), upper.height()))));
    setItemRect(rect, true);
}

void ReportCellItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    // During a drag a flat fill of the outline replaces both the content and the selection frame.
    if (isDragging()) {
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(QStringLiteral("#e6f3fe")));
        painter->drawRect(QRectF(QPointF(0, 0), m_outlineSize));
        painter->restore();
        return;
    }
    if (m_shapeEntity) {
        // The save and restore pair keeps the shape entity's painter settings from leaking into
        // the frame drawn below.
        painter->save();
        m_shapeEntity->paint(painter, option, widget);
        painter->restore();
    }
    if (isSelfOrChildSelected() || isHovered())
        RectItemWithNodesInLayout::paint(painter, option, widget);
}

void ReportCellItem::updateHandles()
{
    setNodesVisible(isSelfOrChildSelected());
}

void ReportCellItem::hoverChanged(bool, bool)
{
    // Hovering shows the outline only; handles follow the selection.
    updateHandles();
    update();
}

QVariant ReportCellItem::shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change,
                                          const QVariant &value, QSize)
{
    if (!isSelfOrChildSelected() && !isHovered()) {
        setNodesVisible(false);
        update();
    }
    // The caller's size limit is ignored in favour of the free width of the row; outside a row the
    // bound stays an invalid QSize.
    QSize bound;
    if (ReportLineItemObj *line = lineObj())
        bound = line->freeWidth(this);
    return RectItemWithNodesInLayout::shapeChangeValue(node, change, value, bound);
}

void ReportCellItem::setItemRect(const QRectF &rect, bool)
{
    if (!std::isfinite(rect.width()) || !std::isfinite(rect.height()) || rect.width() < 0 || rect.height() < 0 ||
        sameRect(rect, entityGeometry()))
        return;
    // Rounds up so the row reserves room for the whole outline: a width of 60 takes 3 columns (78
    // units), while the outline stays 60. Grid and outline must be stored before the layout runs,
    // since setGeometry and applyGeometry read them.
    const QSize grid(int(std::ceil(rect.width() / GridWidth)), int(std::ceil(rect.height() / GridHeight)));
    if (grid != m_gridSize)
        m_gridSize = grid;
    m_outlineSize = rect.size();
    QGraphicsLayoutItem *parent = parentLayoutItem();
    if (parent && parent->isLayout()) {
        auto *layout = static_cast<QGraphicsLayout *>(parent);
        // activate() does nothing on a layout still marked valid, hence invalidate() first. The
        // layout then decides the position, so that of rect is dropped.
        layout->invalidate();
        layout->activate();
    } else {
        applyGeometry(rect.topLeft());
    }
}

void ReportCellItem::setGeometry(const QRectF &rect)
{
    // Only the position of rect is used; the size reported to the layout is the whole-grid one.
    QGraphicsLayoutItem::setGeometry(QRectF(rect.topLeft(), toPageSize(gridSize())));
    updateGeometry();
    applyGeometry(rect.topLeft());
}

void ReportCellItem::applyGeometry(const QPointF &topLeft)
{
    QRectF r(topLeft, m_outlineSize);
    // m_outlineSize already holds the requested size, so the former one is read from the painter.
    // Without a painter it is invalid and every placement counts as a size change.
    const QSizeF previous = m_shapeEntity ? m_shapeEntity->boundingRect().size() : QSizeF();
    if (!sameSize(r.size(), previous)) {
        const QSizeF accepted = command(0, r.size()).toSizeF();
        // An invalid answer from command() leaves the requested size in force.
        if (accepted.isValid() && !sameSize(accepted, r.size()))
            r.setSize(accepted);
    }
    m_outlineSize = r.size();
    // The qualified call reaches the base; a virtual one would re-enter this class's setItemRect.
    RectItemWithNodes::setItemRect(r, true);
    if (m_shapeEntity)
        m_shapeEntity->setRect(QRectF(QPointF(0, 0), r.size()));
    notify();
    // Compares the accepted size: if 300 was asked for and cut back to the former 260, no change
    // is reported.
    if (!sameSize(r.size(), previous))
        command(1, r.size());
    // Every placement counts as a move, so cells can place their children.
    itemChange(ItemPositionHasChanged, pos());
    update();
}

// Gives the same whole-grid size for every kind of hint and ignores the constraint.
QSizeF ReportCellItem::sizeHint(Qt::SizeHint which, const QSizeF &) const
{
    Q_UNUSED(which)
    return toPageSize(gridSize());
}

QVariant ReportCellItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // This change also arrives when the cell leaves its scene; view is then null.
    if (change == ItemSceneHasChanged) {
        QGraphicsView *view = nullptr;
        if (auto *graphicsScene = qobject_cast<GraphicsScene *>(scene()))
            view = graphicsScene->view();
        setPenWidth(GraphicsScene::mapViewLengthToScene(view, 1));
        updateHandles();
    } else if (change == ItemSelectedHasChanged) {
        updateHandles();
    }
    return RectItemWithNodesInLayout::itemChange(change, value);
}

void ReportCellItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    auto *reportScene = qobject_cast<ReportScene *>(scene());
    QMenu *menu = reportScene ? reportScene->contextMenu() : nullptr;
    if (!menu) {
        event->ignore();
        return;
    }
    // A click on an unselected cell makes it the sole selection, while a click inside a multiple
    // selection keeps that selection for the menu.
    if (!isSelected()) {
        reportScene->clearSelection();
        setSelected(true);
    }
    TesselControl::runMenu(menu, event->screenPos());
    event->accept();
}

void ReportCellItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isDragDistanceReached(event)) {
        RectItemWithNodesInLayout::mouseMoveEvent(event);
        return;
    }
    setNodesVisible(false);
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        // Writes the same single qint32 as the stream operator of ReportCellMimeStruct.
        stream << qint32(lineIndex());
    }
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(ReportCellMimeStruct::mimeType()), bytes);
    // When startDrag answers false the mime data still belong to this method.
    if (!startDrag(event, mime))
        delete mime;
    updateHandles();
}

} // namespace Ovrana
