/*
 * Passes construction on to the base table and loads through loadCurrent() instead of loadOlder().
 */
#include "app/report/model/ExpertMeasureItemV2.h"

namespace Ovrana {

ExpertMeasureItemV2::ExpertMeasureItemV2(int rows, int columns, QGraphicsItem *parent)
    : ExpertMeasureItem(rows, columns, parent)
{
}

void ExpertMeasureItemV2::load(QDataStream &stream)
{
    loadCurrent(stream);
}

} // namespace Ovrana
