#ifndef APP_REPORT_MODEL_REPORTPAGEITEMOBJ_H
#define APP_REPORT_MODEL_REPORTPAGEITEMOBJ_H

#include "app/report/model/ReportItemTypes.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QColor>
#include <QHash>
#include <QGraphicsWidget>
#include <QList>
#include <QPixmap>

#include <functional>

class QDataStream;
class QGraphicsLinearLayout;

namespace Ovrana {

class RadiometricCellItem;
class ReportCellItem;
class ReportLineItemObj;
class ReportWriter;

// One A4 report page (2100 x 2970 page units of 0.1 mm): a column of rows
// inside margins of 200, which leaves rows 1700 wide.
class ReportPageItemObj : public QGraphicsWidget
{
    Q_OBJECT

public:
    enum { Type = ReportItemType::Page };
    static constexpr int PageWidth = 2100;
    static constexpr int PageHeight = 2970;
    static constexpr int Margin = 200;
    // The files print a page's rows from the sheet's top margin down to
    // its bottom edge.
    static constexpr int SheetFoot = PageHeight;
    // The colour of the editor's mark where a sheet ends.
    static constexpr QRgb SheetBreakColor = 0xFF2F80ED;

    // Where the exported files end a sheet of this page and start the next:
    // before `line`, at `y` page units from the page's top; `insideLine`
    // when a row taller than a whole sheet goes on between its table rows
    // or its text's lines.
    struct SheetBreak
    {
        ReportLineItemObj *line = nullptr;
        qreal y = 0;
        bool insideLine = false;
        // For a break inside a row: how far below its own top each cell of
        // the row prints on the sheet that ends here.
        QHash<ReportCellItem *, qreal> cuts;
    };

    explicit ReportPageItemObj(QGraphicsItem *parent = nullptr);
    ~ReportPageItemObj() override;

    int type() const override { return Type; }

    virtual void load(QDataStream &stream);
    // Every page kind writes the same page stream.
    virtual void save(QDataStream &stream);
    virtual QPixmap thumbnail();
    virtual QString pageName() const;
    virtual QPixmap render();
    virtual bool exportTo(ReportWriter *writer);
    virtual bool isReady();
    // False here: `done` is dropped uncalled.
    virtual bool refresh(std::function<void()> done);
    // Starts bringing missing data in before the page is asked whether it
    // is ready; nothing here.
    virtual void preload() {}

    // Where the sheets of the page's rows end (SheetPlan): the editor marks
    // the breaks and the export follows them.
    QList<SheetBreak> sheetBreaks() const;

    QList<ReportLineItemObj *> lines() const;
    ReportLineItemObj *lineAt(int index) const;
    int lineIndexOf(ReportCellItem *cell) const;
    int indexInLine(ReportCellItem *cell) const;
    ReportCellItem *cellAt(int line, int index) const;
    ReportLineItemObj *lineContaining(QGraphicsItem *item) const;
    ReportCellItem *cellContaining(QGraphicsItem *item) const;
    QList<ReportCellItem *> cellsOfType(int type) const;
    QList<ReportCellItem *> radiometricCells() const;
    QList<ReportCellItem *> selectedCells() const;

    // line -1 means the current row.
    bool insertCell(ReportCellItem *cell, int index, int line);
    bool insertCells(const QList<ReportCellItem *> &cells, int index, int line);
    bool canInsertCell(ReportCellItem *cell, int index, int line) const;
    bool canInsertCells(const QList<ReportCellItem *> &cells, int index, int line) const;
    ReportCellItem *takeCell(ReportCellItem *cell);
    ReportCellItem *takeCellAt(int line, int index);
    void deleteCell(ReportCellItem *cell);
    void deleteCellAt(int line, int index);
    void clearCells();
    void setAlignment(Qt::Alignment flags);

    ReportLineItemObj *currentLine() const { return m_currentLine; }
    void setCurrentLine(ReportLineItemObj *line);
    void setCurrentCell(ReportCellItem *cell);
    ReportCellItem *currentCell() const;

    RadiometricCellItem *currentRadiometricCell() const { return m_currentRadiometricCell; }
    void setCurrentRadiometricCell(RadiometricCellItem *cell) { m_currentRadiometricCell = cell; }

    bool showInsertionMarker(int linePosition, int cellIndex, int side);
    bool showInsertionMarkerBeside(ReportLineItemObj *line, ReportCellItem *anchor, int side);

    QPointF dragPosition() const { return m_dragPosition; }

    // Inside the report page view the page takes the rectangle the view
    // gives it; elsewhere its layout sizes it.
    void updateGeometry() override;

public slots:
    void onTempUnitChanged(InternationalSetting::TempUnitEnum previous, InternationalSetting::TempUnitEnum current);
    void onDistUnitChanged(InternationalSetting::MetricSystemEnum previous,
                           InternationalSetting::MetricSystemEnum current);

protected:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

    QGraphicsLinearLayout *pageLayout() const { return m_layout; }
    // Appends `count` rows, each numbered by the rows before it.
    void addLines(int count);
    // The scene area of the page rendered at full size; null outside a scene.
    QPixmap renderScene(const QRectF &source, const QSize &size) const;
    // A new line in the writer for every row with cells, each cell written by
    // its generator; the prompt cell has none.
    bool exportLines(ReportWriter *writer);

private:
    ReportCellItem *draggedCell(QGraphicsSceneDragDropEvent *event) const;

    ReportLineItemObj *m_currentLine = nullptr;
    RadiometricCellItem *m_currentRadiometricCell = nullptr;
    QPointF m_dragPosition;
    QGraphicsLinearLayout *m_layout;
};

} // namespace Ovrana

#endif
