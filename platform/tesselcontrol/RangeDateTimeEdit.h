#ifndef PLATFORM_TESSELCONTROL_RANGEDATETIMEEDIT_H
#define PLATFORM_TESSELCONTROL_RANGEDATETIMEEDIT_H

#include "platform/tesselcontrol/CRangeDateTimeEdit.h"

namespace TesselControl {

// The older name of the range field, kept for its callers.
using RangeDateTimeEdit = CRangeDateTimeEdit;

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_RANGEDATETIMEEDIT_H
