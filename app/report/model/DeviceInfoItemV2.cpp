/*
 * Passes the grid size to DeviceInfoItem, whose constructor builds the layout.
 */
#include "app/report/model/DeviceInfoItemV2.h"

namespace Ovrana {

DeviceInfoItemV2::DeviceInfoItemV2(int rows, int columns, QGraphicsItem *parent)
    : DeviceInfoItem(rows, columns, parent)
{
}

} // namespace Ovrana
