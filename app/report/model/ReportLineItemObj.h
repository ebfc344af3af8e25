#ifndef APP_REPORT_MODEL_REPORTLINEITEMOBJ_H
#define APP_REPORT_MODEL_REPORTLINEITEMOBJ_H

#include "app/report/model/ReportItemTypes.h"

#include <QGraphicsWidget>
#include <QList>

class QDataStream;
class QGraphicsLinearLayout;

namespace Ovrana {

class ReportCellItem;

// One row of a report page: lays its cells out left to right in at most 64
// grid units; cells pushed out at the right flow into the next row.
class ReportLineItemObj : public QGraphicsWidget
{
    Q_OBJECT

public:
    enum { Type = ReportItemType::Line };
    static constexpr qint32 EndMark = qint32(0x80000000);
    static constexpr qint32 CellsMark = qint32(0x80000001);

    ReportLineItemObj(int lineIndex, QGraphicsWidget *page);
    ~ReportLineItemObj() override;

    int type() const override { return Type; }

    int lineIndex() const { return m_lineIndex; }
    QGraphicsWidget *pageObj() const { return parentWidget(); }
    QGraphicsLinearLayout *lineLayout() const { return m_layout; }
    // The height its cells may take: the row's height less its top and
    // bottom margins, in page units.
    qreal cellAreaHeight() const;

    QList<ReportCellItem *> cells(int type = -1) const;
    ReportCellItem *cellAt(int index) const;
    int indexOfCell(ReportCellItem *cell) const;
    ReportCellItem *cellContaining(QGraphicsItem *item) const;

    // Cells pushed out of the last row land in `lost` (in no layout, still
    // children of that row).
    bool insertCells(const QList<ReportCellItem *> &cells, int index, QList<ReportCellItem *> *lost = nullptr);
    bool appendCell(ReportCellItem *cell);
    bool insertCellFits(ReportCellItem *cell, int index);
    bool canInsertCells(const QList<ReportCellItem *> &cells, int index) const;
    void insertBeside(ReportCellItem *cell, int index, int side);
    void insertBesideCell(ReportCellItem *cell, ReportCellItem *anchor, int side);
    QSize freeWidth(ReportCellItem *cell) const;
    ReportCellItem *takeCell(ReportCellItem *cell);
    void clearCells();
    void setAlignment(Qt::Alignment flags);

    ReportCellItem *currentCell() const { return m_currentCell; }
    void setCurrentCell(ReportCellItem *cell);

    // Layout position under a point in row coordinates; -2 outside the row.
    int cellIndexAt(const QPointF &point) const;
    int cellIndexAtScene(const QPointF &scenePoint) const;
    ReportLineItemObj *nextLine() const;
    ReportLineItemObj *previousLine() const;

    void writeStructure(QDataStream &stream) const;
    void readStructure(QDataStream &stream);
    virtual void writeCells(QDataStream &stream) const;
    virtual void readCells(QDataStream &stream);
    void loadCells(QDataStream &stream);

    // The cell factory; appends the new cell. Null for codes it does not know.
    ReportCellItem *createCell(int code);

    static ReportCellItem *cellOf(QGraphicsLayoutItem *item);

private:
    ReportLineItemObj *lineAt(int lineIndex) const;
    // One row's step of insertCells; the cells pushed out land in pushedOut.
    bool insertStep(const QList<ReportCellItem *> &cells, int index, QList<ReportCellItem *> &pushedOut);
    // One row's step of canInsertCells on grid widths.
    bool fitStep(const QList<int> &widths, int index, QList<int> &leftOver) const;

    int m_lineIndex;
    ReportCellItem *m_currentCell = nullptr;
    QGraphicsLinearLayout *m_layout;
};

} // namespace Ovrana

#endif
