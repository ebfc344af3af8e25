#ifndef APP_REPORT_MODEL_REPORTCELLITEM_H
#define APP_REPORT_MODEL_REPORTCELLITEM_H

#include "app/report/model/ISubject.h"
#include "app/report/model/ReportItemTypes.h"
#include "senv/svc/model/graphicsItem/RectItemWithNodesInLayout.h"

#include <QList>
#include <QSize>
#include <QVariant>

class QDataStream;
class QGraphicsWidget;

namespace Ovrana {

class ConfigUI;
class DocContentGenerator;
class ReportLineItemObj;
class ShapeEntity;

// Base of every report cell: a rectangle in a page row sized in whole grid
// units (26 x 58 page units of 0.1 mm).
class ReportCellItem : public RectItemWithNodesInLayout, public ISubject<ReportCellItem>
{
public:
    enum { Type = ReportItemType::Cell };
    static constexpr int GridWidth = 26;
    static constexpr int GridHeight = 58;
    static constexpr int MaxGrid = 64;
    static constexpr int LineWidth = 1700;

    // width and height in grid units; the cell owns generator and painter.
    ReportCellItem(int width, int height, int nodeFlags, DocContentGenerator *generator, ShapeEntity *painter,
                   QGraphicsItem *parent = nullptr);
    ~ReportCellItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;

    virtual void save(QDataStream &stream) = 0;
    virtual void load(QDataStream &stream) = 0;
    virtual int itemTypeCode() const { return ReportItemCode::None; }
    virtual int savedItemTypeCode() const { return itemTypeCode(); }
    virtual QSize gridSize() const { return m_gridSize; }
    virtual void onTempUnitChanged(int previous, int current);
    virtual void onDistUnitChanged(int previous, int current);
    // 0: propose a content size (QSizeF), answers the accepted size;
    // 1: the content size changed.
    virtual QVariant command(int code, const QVariant &argument);
    // Where the cell's content may end a sheet and go on on the next, in
    // page units below the cell's top, ascending: the foot of each line of
    // its text or row of its table. None: the cell goes onto a sheet whole.
    virtual QList<qreal> sheetEnds() const { return {}; }
    // Whether the cell prints anything the user put in (an empty note or
    // text prints only an empty frame).
    virtual bool holdsContent() const { return true; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void hoverChanged(bool oldHovered, bool requested) override;
    QVariant shapeChangeValue(NodeItem *node, QGraphicsItem::GraphicsItemChange change, const QVariant &value,
                              QSize sizeLimit) override;
    void setItemRect(const QRectF &rect, bool moveItem = true) override;
    void setGeometry(const QRectF &rect) override;

    bool setMaximumGridSize(int width, int height);
    bool setMinimumGridSize(int width, int height);
    QSize maximumGridSize() const { return m_maxGridSize; }
    QSize minimumGridSize() const { return m_minGridSize; }
    static QSizeF toPageSize(const QSize &grid);
    // Applies the sizes of a loaded payload: the grid bounds (refused ones
    // keep the old), then the rectangle held within them.
    void applyStoredGeometry(const QSize &maximum, const QSize &minimum, QRectF rect);

    ReportLineItemObj *lineObj() const;
    QGraphicsWidget *pageObj() const;
    int lineIndex() const;
    int indexInLine() const;

    ShapeEntity *shapeEntity() const { return m_shapeEntity; }
    ConfigUI *configUI() const { return m_configUI; }
    // Deletes a previous panel.
    void setConfigUI(ConfigUI *ui);
    DocContentGenerator *contentGenerator() const { return m_generator; }

    void setWidth(qreal width);
    void setHeight(qreal height);
    // A rectangle read from a stream (templates are outside input): dropped
    // when not finite, its size kept within the grid bounds.
    void applyStoredRect(QRectF rect);

protected:
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF &constraint = QSizeF()) const override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void applyGeometry(const QPointF &topLeft);
    void updateHandles();

    QSize m_gridSize;
    QSize m_maxGridSize{MaxGrid, MaxGrid};
    QSize m_minGridSize{1, 1};
    ConfigUI *m_configUI = nullptr;
    DocContentGenerator *m_generator = nullptr;
    ShapeEntity *m_shapeEntity = nullptr;
    // The exact rectangle the user gave; the row reserves whole grid units.
    QSizeF m_outlineSize;
};

} // namespace Ovrana

#endif
