#ifndef APP_REPORT_MODEL_LOADEDCELLSTATE_H
#define APP_REPORT_MODEL_LOADEDCELLSTATE_H

#include <QRectF>

namespace Ovrana {

class ReportCellItem;
class TableUnitItem;

// Applies a rectangle read from a page stream to a cell: non-finite or empty
// rectangles are refused (false), the width is kept between the cell's
// smallest and largest grid width.
bool applyLoadedRect(ReportCellItem &cell, QRectF rect);

// Brings a table to a row count read from a page stream, at most 64 rows so
// that a damaged record cannot make thousands.
void applyLoadedRowCount(TableUnitItem &table, int rows);

} // namespace Ovrana

#endif
