#ifndef APP_REPORT_MODEL_SHEETPLAN_H
#define APP_REPORT_MODEL_SHEETPLAN_H

#include "app/report/model/ReportPageItemObj.h"

#include <QHash>
#include <QList>

namespace Ovrana {

class ReportCellItem;
class ReportLineItemObj;

// Where the sheets of one page end, decided once from the page as the
// editor lays it out: the editor marks the ends and both exported files
// print them. A row that runs past a sheet's foot goes on on the next
// sheet between the lines of its texts and tables, as far as its cells
// allow; otherwise it starts the next sheet whole. Rows of empty cells that
// have no room left on the page's last sheet are left out of the files
// instead of taking a sheet of their own.
class SheetPlan
{
public:
    // What a row that goes on over sheets leaves free above the sheet's
    // foot, 6 mm: the PDF's text engine, finding a line end a few pixels
    // above a sheet's foot, opens the next sheet as well and leaves it blank.
    static constexpr qreal Clearance = 60;

    // One sheet's share of a row: from `top` to `bottom` in page units,
    // and of each cell the heights below its own top that it prints there
    // (a cell with nothing on the sheet prints an empty stretch).
    struct Piece
    {
        qreal top = 0;
        qreal bottom = 0;
        bool startsSheet = false;
        // The row began on an earlier sheet / goes on on the next.
        bool continuesRow = false;
        bool continuedBelow = false;
        QHash<ReportCellItem *, QPair<qreal, qreal>> parts;
    };

    explicit SheetPlan(const ReportPageItemObj *page);

    const QList<ReportPageItemObj::SheetBreak> &breaks() const { return m_breaks; }
    bool leavesOut(ReportLineItemObj *line) const { return m_leftOut.contains(line); }
    // The row's pieces, one per sheet it prints on, top to bottom.
    QList<Piece> pieces(ReportLineItemObj *line) const;

private:
    struct Span
    {
        ReportCellItem *cell = nullptr;
        qreal top = 0;    // page units
        qreal bottom = 0;
        QList<qreal> ends; // page units, ascending
    };
    QList<Span> spansOf(ReportLineItemObj *line) const;
    // The lowest height in (sheet top, limit] at which every cell of the
    // row can end a sheet, given how far each printed already (`done`);
    // -1 when there is none. `cuts` gets each cell's end there.
    static qreal splitHeight(const QList<Span> &spans, const QHash<ReportCellItem *, qreal> &done, qreal limit,
                             QHash<ReportCellItem *, qreal> *cuts);

    const ReportPageItemObj *m_page;
    QList<ReportPageItemObj::SheetBreak> m_breaks;
    QList<ReportLineItemObj *> m_leftOut;
};

} // namespace Ovrana

#endif
