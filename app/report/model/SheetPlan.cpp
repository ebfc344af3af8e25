#include "app/report/model/SheetPlan.h"

#include "app/report/model/ReportCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QGraphicsLinearLayout>

#include <algorithm>
#include <functional>

namespace Ovrana {

namespace {

// Page units a row may reach past a sheet's foot and still count as on it:
// what the row's layout leaves of whole units.
constexpr qreal SheetSlack = 0.01;
// How close a line's foot must come to a height to end there.
constexpr qreal Near = 0.5;

} // namespace

SheetPlan::SheetPlan(const ReportPageItemObj *page)
    : m_page(page)
{
    QList<ReportLineItemObj *> rows;
    int lastWithContent = -1;
    for (ReportLineItemObj *line : page->lines()) {
        // Rows without cells are not exported.
        const QList<ReportCellItem *> cells = line->cells();
        if (cells.isEmpty())
            continue;
        rows << line;
        if (std::any_of(cells.cbegin(), cells.cend(), [](ReportCellItem *cell) { return cell->holdsContent(); }))
            lastWithContent = rows.size() - 1;
    }
    // The page's height that the current sheet prints at its top margin.
    qreal sheetTop = ReportPageItemObj::Margin;
    const qreal room = ReportPageItemObj::SheetFoot - ReportPageItemObj::Margin;
    bool sheetHoldsRows = false;
    for (int i = 0; i < rows.size(); ++i) {
        ReportLineItemObj *line = rows.at(i);
        const QRectF area = line->geometry();
        // Empty frames with nothing after them never open a sheet.
        if (i > lastWithContent && area.bottom() - sheetTop > room + SheetSlack) {
            m_leftOut = rows.mid(i);
            break;
        }
        // Where the row's cells may end a sheet, asked for only when the
        // row runs past one: the editor asks for the plan at every repaint.
        QList<Span> spans;
        QHash<ReportCellItem *, qreal> done;
        if (area.bottom() - sheetTop > room + SheetSlack) {
            spans = spansOf(line);
            for (const Span &span : qAsConst(spans))
                done.insert(span.cell, span.top);
        }
        while (area.bottom() - sheetTop > room + SheetSlack) {
            // The row goes on on the next sheet between its lines where it
            // can, else it starts the next sheet whole.
            QHash<ReportCellItem *, qreal> cuts;
            const qreal y = splitHeight(spans, done, sheetTop + room - Clearance, &cuts);
            if (y > sheetTop + SheetSlack) {
                ReportPageItemObj::SheetBreak mark{line, y, true, {}};
                for (const Span &span : qAsConst(spans)) {
                    done[span.cell] = cuts.value(span.cell, done.value(span.cell));
                    mark.cuts.insert(span.cell, done.value(span.cell) - span.top);
                }
                m_breaks.append(mark);
                sheetTop = y;
                sheetHoldsRows = true;
                continue;
            }
            if (sheetHoldsRows && area.top() > sheetTop + SheetSlack) {
                m_breaks.append({line, area.top(), false, {}});
                sheetTop = area.top();
                continue;
            }
            // Nothing to end the sheet at: the row runs over its foot.
            break;
        }
        sheetHoldsRows = true;
    }
}

QList<SheetPlan::Span> SheetPlan::spansOf(ReportLineItemObj *line) const
{
    QList<Span> spans;
    for (ReportCellItem *cell : line->cells()) {
        Span span;
        span.cell = cell;
        const QRectF local = cell->shapeEntity() ? cell->shapeEntity()->boundingRect()
                                                 : QRectF(QPointF(0, 0), cell->entityGeometry().size());
        const QRectF area = cell->mapRectToItem(m_page, local);
        span.top = area.top();
        span.bottom = area.bottom();
        for (qreal end : cell->sheetEnds()) {
            if (end > Near && end < area.height() - Near)
                span.ends << area.top() + end;
        }
        spans << span;
    }
    return spans;
}

qreal SheetPlan::splitHeight(const QList<Span> &spans, const QHash<ReportCellItem *, qreal> &done, qreal limit,
                             QHash<ReportCellItem *, qreal> *cuts)
{
    QList<qreal> candidates;
    for (const Span &span : spans) {
        for (qreal end : span.ends) {
            if (end > done.value(span.cell) + Near && end <= limit + SheetSlack)
                candidates << end;
        }
    }
    std::sort(candidates.begin(), candidates.end(), std::greater<qreal>());
    for (qreal y : qAsConst(candidates)) {
        // Each cell prints down to its last line's foot above y; one that
        // has no line ending there (a picture) goes on whole on the next
        // sheet.
        QHash<ReportCellItem *, qreal> here;
        bool advances = false;
        for (const Span &span : spans) {
            const qreal printed = done.value(span.cell);
            qreal cut = printed;
            if (span.bottom <= y + Near) {
                cut = span.bottom;
            } else {
                for (qreal end : span.ends) {
                    if (end > printed + Near && end <= y + Near)
                        cut = end;
                }
            }
            advances = advances || cut > printed + Near;
            here.insert(span.cell, cut);
        }
        if (advances) {
            *cuts = here;
            return y;
        }
    }
    return -1;
}

QList<SheetPlan::Piece> SheetPlan::pieces(ReportLineItemObj *line) const
{
    QList<Piece> pieces;
    const QRectF area = line->geometry();
    qreal top = 0;
    qreal bottom = 0;
    line->lineLayout()->getContentsMargins(nullptr, &top, nullptr, &bottom);
    QList<const ReportPageItemObj::SheetBreak *> inside;
    bool starts = false;
    for (const ReportPageItemObj::SheetBreak &mark : m_breaks) {
        if (mark.line != line)
            continue;
        if (mark.insideLine)
            inside << &mark;
        else
            starts = true;
    }
    const QList<Span> spans = spansOf(line);
    QHash<ReportCellItem *, qreal> from;
    for (int k = 0; k <= inside.size(); ++k) {
        Piece piece;
        const bool last = k == inside.size();
        piece.top = k == 0 ? area.top() + top : inside.at(k - 1)->y;
        piece.bottom = last ? area.bottom() - bottom : inside.at(k)->y;
        piece.startsSheet = k > 0 || starts;
        piece.continuesRow = k > 0;
        piece.continuedBelow = !last;
        for (const Span &span : spans) {
            const qreal start = from.value(span.cell, 0);
            const qreal end = last ? span.bottom - span.top : qMax(start, inside.at(k)->cuts.value(span.cell, start));
            piece.parts.insert(span.cell, qMakePair(start, end));
            from.insert(span.cell, end);
        }
        pieces << piece;
    }
    return pieces;
}

} // namespace Ovrana
