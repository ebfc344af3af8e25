/*
 * Gives measuring rules their shared behaviour: a label, maximum and minimum markers, handle
 * visibility and a context menu. The extras live in m_children by key, and setChild adds, updates
 * or removes them according to the value it gets. A moved rule or changed shape goes through
 * runMovedProtocol, which renews the label, drops both markers and tells the scene. Subclasses
 * supply the label anchor and use the vertex helpers to keep handles and entity points equal;
 * points must be current before that protocol runs.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"

#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TriangleItem.h"
#include "senv/svc/model/graphicsItem/NodeItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>

namespace Ovrana {

MeasureItem::MeasureItem(ShapeEntity *entity, int ruleId, QMenu *contextMenu, QGraphicsItem *parent)
    : ItemWithNodes(entity, parent)
    , ruleId(ruleId)
    , contextMenu(contextMenu)
{
    // Without ItemSendsGeometryChanges, itemChange would not hear of moves, and the label and
    // markers would go stale.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    m_keepInsideParent = true;
    setZValue(0);
}

MeasureItem::~MeasureItem() = default;

MeasureItem *MeasureItem::fromItem(QGraphicsItem *item)
{
    // A rule's triangle marker shares the abstract base's number but is no rule.
    if (!item || item->type() == ItemType::Triangle)
        return nullptr;
    return graphicsItemCast<MeasureItem>(item);
}

bool MeasureItem::isTypeOf(int type) const
{
    return type == ItemType::Measure || ItemWithNodes::isTypeOf(type);
}

void MeasureItem::setColor(const QColor &color)
{
    // The labels follow the pen: an unchanged colour repaints nothing.
    if (!m_entity || m_entity->pen().color() == color)
        return;
    m_entity->setPenColor(color);
    // These are direct children only, so a caption, which hangs under its triangle, is not
    // visited.
    const QList<QGraphicsItem *> items = childItems();
    for (QGraphicsItem *child : items) {
        if (child->type() == ItemType::Text)
            child->update();
    }
    update(boundingRect());
}

void MeasureItem::hoverChanged(bool, bool requested)
{
    setNodesVisible(requested || isSelfOrChildSelected());
}

QVariant MeasureItem::shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change,
                                       const QVariant &value, QSize sizeLimit)
{
    const QVariant result = ItemWithNodes::shapeChangeValue(node, change, value, sizeLimit);
    // Reached when a handle's selection changes; itemChange applies the same test when the rule's
    // own selection does.
    if (change == ItemSelectedHasChanged)
        setNodesVisible(m_hovered || isSelfOrChildSelected());
    else if (change == ItemPositionHasChanged)
        notifyGeometryChanged();
    return result;
}

void MeasureItem::setPolygon(const QPolygonF &points)
{
    prepareGeometryChange();
    if (m_entity)
        m_entity->setPoints(points);
    prepareGeometryChange();
    // A new outline counts as a move, so extreme markers set earlier are removed and must be set
    // again afterwards.
    runMovedProtocol();
}

QPolygonF MeasureItem::polygon() const
{
    return m_entity ? m_entity->polygon() : QPolygonF();
}

TextItem *MeasureItem::label() const
{
    // Finds the rule's own label; marker captions are stored under their markers' keys.
    const auto found = m_children.find(LabelKey);
    return found == m_children.end() ? nullptr : found->second.label;
}

QGraphicsItem *MeasureItem::marker(int key) const
{
    const auto found = m_children.find(key);
    return found == m_children.end() ? nullptr : found->second.marker;
}

void MeasureItem::setChild(int key, const QVariant &value, const QString &text)
{
    // An invalid QVariant is the request to remove the child.
    if (!value.isValid()) {
        removeChild(key);
        return;
    }
    if (m_children.count(key))
        updateChild(key, value, text);
    else
        addChild(key, value, text);
}

QString MeasureItem::composeLabelText(const QVariant &value, const QString &text)
{
    // "25" with "max" gives "25(max)"; if one part is empty, the other stands alone.
    const QString v = value.toString();
    if (v.isEmpty())
        return text;
    if (text.isEmpty())
        return v;
    return v + QLatin1Char('(') + text + QLatin1Char(')');
}

int MeasureItem::labelAlignmentOf(int key)
{
    return key == MaximumKey ? int(Qt::AlignTop) : int(Qt::AlignBottom);
}

bool MeasureItem::addChild(int key, const QVariant &value, const QString &text)
{
    if (!value.isValid())
        return false;
    // Replaces a child already under this key, and gives up if the old one can't be removed, so
    // that it is not lost from the map while still on screen.
    if (m_children.count(key) && !removeChild(key))
        return false;
    if (key == LabelKey) {
        auto *label = new TextItem(this);
        label->setText(composeLabelText(value, text), Qt::AlignVCenter);
        m_children[LabelKey].label = label;
        // Just the value is remembered, without the text, so runMovedProtocol can set the label
        // again.
        m_labelValue = value.toString();
        placeLabel();
    } else if (key == MaximumKey || key == MinimumKey) {
        auto *triangle = new TriangleItem(key == MaximumKey ? 0 : 1, this);
        ChildPair &pair = m_children[key];
        pair.marker = triangle;
        // The value is a point in parent coordinates: (120, 80) with the rule at (100, 50) puts
        // the marker at (20, 30).
        triangle->setPos(value.toPointF() - pos());
        if (!text.isEmpty()) {
            // As a child of the triangle, the caption moves and dies with it.
            auto *caption = new TextItem(QColor(Qt::white), triangle);
            caption->setText(text, labelAlignmentOf(key));
            caption->setPos(1, 0);
            pair.label = caption;
        }
    }
    update(childrenBoundingRect());
    return true;
}

bool MeasureItem::updateChild(int key, const QVariant &value, const QString &text)
{
    const auto found = m_children.find(key);
    if (found == m_children.end())
        return false;
    ChildPair &pair = found->second;
    // The children repaint what they change themselves; nothing else of the
    // rule's looks depends on them.
    if (key == LabelKey) {
        if (pair.label)
            pair.label->setText(composeLabelText(value, text), Qt::AlignVCenter);
        m_labelValue = value.toString();
        placeLabel();
    } else if (key == MaximumKey || key == MinimumKey) {
        if (pair.marker)
            pair.marker->setPos(value.toPointF() - pos());
        // A caption exists if text was given when the marker was added; an update does not create
        // one.
        if (pair.label) {
            pair.label->setText(text, labelAlignmentOf(key));
            pair.label->setPos(1, 0);
        }
    }
    return true;
}

bool MeasureItem::removeChild(int key)
{
    const auto found = m_children.find(key);
    // A missing child counts as removed, so callers need not check first.
    if (found == m_children.end())
        return true;
    // Outside a scene nothing is removed, and the map entry stays to match.
    if (childItems().isEmpty() || !scene())
        return false;
    ChildPair &pair = found->second;
    if (key == LabelKey) {
        if (pair.label) {
            // removeItem hands ownership back to the caller, which makes the delete below ours to
            // do.
            scene()->removeItem(pair.label);
            delete pair.label;
            pair.label = nullptr;
        }
        m_labelValue.clear();
    } else if (pair.marker) {
        // The caption is the triangle's child and goes with it.
        scene()->removeItem(pair.marker);
        delete pair.marker;
        pair.marker = nullptr;
        pair.label = nullptr;
    }
    // pair refers into this entry, so the erase comes last.
    m_children.erase(found);
    return true;
}

void MeasureItem::placeLabel()
{
    if (TextItem *text = label())
        text->setPos(text->keptInsidePicture(labelAnchor()));
}

void MeasureItem::notifyGeometryChanged()
{
    prepareGeometryChange();
    runMovedProtocol();
}

void MeasureItem::runMovedProtocol()
{
    // A QVariant holding a string is valid even if the string is empty, so this updates or creates
    // the label and never removes it. Text that stood in brackets is dropped: "25(max)" becomes
    // "25".
    setChild(LabelKey, QVariant(m_labelValue), QString());
    // The extremes were found for the old place, so their markers go until new ones are set.
    setChild(MaximumKey, QVariant(), QString());
    setChild(MinimumKey, QVariant(), QString());
    // A rule with id -1 moves without telling the scene; so does one that is not in a
    // DiagramScene, where the cast gives null.
    if (ruleId != -1) {
        if (auto *diagram = qobject_cast<DiagramScene *>(scene()))
            emit diagram->signalItemPositionChange(this);
    }
}

void MeasureItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (!contextMenu)
        return;
    // The action carries the text the analysis tab gave it.
    const QString enhancement = QCoreApplication::translate("Ovrana::TabWindow", "ImageAreaEnhancement");
    const QList<QAction *> actions = contextMenu->actions();
    for (QAction *action : actions) {
        // The action is found by its translated text, so both places must use the same translation
        // context and key.
        if (action->text() == enhancement) {
            const int kind = measureType();
            // Set both ways each time, because the menu is passed in and may have been opened for
            // another kind of rule. The action shows for these four kinds alone.
            action->setVisible(kind == ItemType::RectMeasure || kind == ItemType::EggMeasure ||
                               kind == ItemType::CircleMeasure || kind == ItemType::PolygonMeasure);
            break;
        }
    }
    // Leaves this rule as the one selected, for actions that work on the selection.
    if (scene())
        scene()->clearSelection();
    setSelected(true);
    // Blocks until the menu closes. An action may delete this rule, so don't touch the item after
    // this call.
    contextMenu->exec(event->screenPos());
}

QVariant MeasureItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Also reached from setPos in code, not just from dragging.
    if (change == ItemPositionHasChanged)
        runMovedProtocol();
    else if (change == ItemSelectedHasChanged)
        setNodesVisible(m_hovered || isSelfOrChildSelected());
    return ItemWithNodes::itemChange(change, value);
}

// Makes one hidden handle per point and moves the rule to the first point. Points (10, 10) and
// (30, 10) give handles at (0, 0) and (20, 0) and position (10, 10). No points give no handles and
// leave the rule unchanged.
QVector<NodeItem *> MeasureItem::createVertexNodes(const QPolygonF &points)
{
    QVector<NodeItem *> nodes;
    if (points.isEmpty())
        return nodes;
    // Placing handles and rule must not be clamped to the parent while the shape is half built.
    GeometryScope scope(this);
    const QPointF first = points.first();
    QPolygonF local;
    for (const QPointF &p : points) {
        auto *node = new NodeItem(this);
        node->setPos(p - first);
        node->setPen(pen());
        node->setVisible(false);
        nodes.append(node);
        local << p - first;
    }
    prepareGeometryChange();
    if (m_entity)
        m_entity->setPoints(local);
    // Comes after setPoints, since the move places the label from the entity's points.
    setPos(first);
    return nodes;
}

void MeasureItem::takePointsFromNodes(const QVector<NodeItem *> &nodes)
{
    QPolygonF points;
    for (const NodeItem *node : nodes)
        points << node->pos();
    prepareGeometryChange();
    if (m_entity)
        m_entity->setPoints(points);
}

QPolygonF MeasureItem::parentPolygonOf(const QVector<NodeItem *> &nodes) const
{
    QPolygonF points;
    // Adds the position alone, the reverse of createVertexNodes; rotation or scale on the rule
    // would not be counted.
    for (const NodeItem *node : nodes)
        points << node->pos() + pos();
    return points;
}

// Switches the keep-inside rule off for the life of the scope. The earlier value is saved, so
// nested scopes restore correctly; the item must outlive the scope.
MeasureItem::GeometryScope::GeometryScope(MeasureItem *item)
    : m_item(item)
    , m_keep(item->m_keepInsideParent)
{
    m_item->m_keepInsideParent = false;
}

MeasureItem::GeometryScope::~GeometryScope()
{
    m_item->m_keepInsideParent = m_keep;
}

} // namespace Ovrana
