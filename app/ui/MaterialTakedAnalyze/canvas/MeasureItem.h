#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_MEASUREITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_MEASUREITEM_H

#include "senv/svc/model/graphicsItem/ItemWithNodes.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVector>

#include <map>

class QMenu;

namespace Ovrana {

class TextItem;

// One rule on the canvas, child of the picture item (one unit per picture
// pixel), with its handles, its label (key 0) and the markers of its
// hottest (776) and coldest (777) pixel.
class MeasureItem : public ItemWithNodes
{
public:
    enum { Type = ItemType::Measure };
    enum ChildKey { LabelKey = 0, MaximumKey = 776, MinimumKey = 777 };

    struct ChildPair
    {
        QGraphicsItem *marker = nullptr;
        TextItem *label = nullptr;
    };

    MeasureItem(ShapeEntity *entity, int ruleId, QMenu *contextMenu, QGraphicsItem *parent = nullptr);
    ~MeasureItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    void setColor(const QColor &color) override;
    void hoverChanged(bool oldHovered, bool requested) override;
    QVariant shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                              QSize sizeLimit) override;

    virtual int measureType() const { return Type; }
    // Painter points in item coordinates, as they are.
    virtual void setPolygon(const QPolygonF &points);
    virtual QPolygonF polygon() const;
    virtual QPointF labelAnchor() const = 0;

    void setChild(int key, const QVariant &value, const QString &text);
    bool addChild(int key, const QVariant &value, const QString &text);
    bool updateChild(int key, const QVariant &value, const QString &text);
    bool removeChild(int key);
    static QString composeLabelText(const QVariant &value, const QString &text);

    // Runs the moved-item protocol after a change of shape.
    void notifyGeometryChanged();
    // Puts the label at its anchor again, kept inside the picture; after the
    // view's scale changed, as the anchor and the label's extent in picture
    // units depend on it.
    void placeLabel();

    QString labelValue() const { return m_labelValue; }
    const std::map<int, ChildPair> &children() const { return m_children; }
    TextItem *label() const;
    QGraphicsItem *marker(int key) const;

    // The rule shown; -1 for a shape that is no rule yet.
    int ruleId;
    QMenu *contextMenu;

    // The item as a measure item (range test and isTypeOf), else null.
    static MeasureItem *fromItem(QGraphicsItem *item);

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    // Geometry set by the program is trusted: no clamping to the picture.
    class GeometryScope
    {
    public:
        explicit GeometryScope(MeasureItem *item);
        ~GeometryScope();

    private:
        MeasureItem *m_item;
        bool m_keep;
    };

    void runMovedProtocol();
    static int labelAlignmentOf(int key);

    // Vertex handles of a polygon or polyline: one per point, the item moved
    // to the first point.
    QVector<NodeItem *> createVertexNodes(const QPolygonF &points);
    void takePointsFromNodes(const QVector<NodeItem *> &nodes);
    QPolygonF parentPolygonOf(const QVector<NodeItem *> &nodes) const;

    QString m_labelValue;
    std::map<int, ChildPair> m_children;
};

} // namespace Ovrana

Q_DECLARE_METATYPE(Ovrana::MeasureItem *)

#endif
