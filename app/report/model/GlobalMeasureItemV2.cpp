/*
 * Passes construction on to the base table and loads through loadCurrent() instead of loadOlder().
 */
#include "app/report/model/GlobalMeasureItemV2.h"

namespace Ovrana {

GlobalMeasureItemV2::GlobalMeasureItemV2(int rows, int columns, QGraphicsItem *parent)
    : GlobalMeasureItem(rows, columns, parent)
{
}

void GlobalMeasureItemV2::load(QDataStream &stream)
{
    loadCurrent(stream);
}

} // namespace Ovrana
