/*
 * Applies geometry and row counts from a page stream to cells, holding widths and counts within
 * grid limits first.
 */
#include "app/report/model/LoadedCellState.h"

#include "app/report/model/TableUnitItem.h"

#include <QtGlobal>

#include <cmath>

namespace Ovrana {

bool applyLoadedRect(ReportCellItem &cell, QRectF rect)
{
    // NaN would pass the comparisons with 0, hence the separate finite tests.
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()) || rect.width() <= 0 || rect.height() <= 0)
        return false;
    const double lower = ReportCellItem::toPageSize(cell.minimumGridSize()).width();
    const double upper = ReportCellItem::toPageSize(cell.maximumGridSize()).width();
    // The inner qMax keeps the range ordered: with lower 200 and upper 100, the width becomes 200.
    rect.setWidth(qBound(lower, rect.width(), qMax(lower, upper)));
    cell.setItemRect(rect, true);
    return true;
}

void applyLoadedRowCount(TableUnitItem &table, int rows)
{
    rows = qBound(0, rows, int(ReportCellItem::MaxGrid));
    if (rows > table.rowCount())
        table.appendRows(rows - table.rowCount());
    else if (rows < table.rowCount())
        table.removeLastRows(table.rowCount() - rows);
}

} // namespace Ovrana
