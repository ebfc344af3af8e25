/*
 * Forwards construction to InstrumentInfoItem; what sets this type apart is in its header.
 */
#include "app/report/model/InstrumentInfoItemV2.h"

namespace Ovrana {

InstrumentInfoItemV2::InstrumentInfoItemV2(int rows, int columns, QGraphicsItem *parent)
    : InstrumentInfoItem(rows, columns, parent)
{
}

} // namespace Ovrana
