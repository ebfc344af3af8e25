#ifndef PLATFORM_TESSELCONTROL_CRADIOICONGROUP_H
#define PLATFORM_TESSELCONTROL_CRADIOICONGROUP_H

#include "platform/tesselcontrol/CRadioGroup.h"

namespace TesselControl {

// Radio group of icon buttons side by side, drawn as one segmented switch.
class CRadioIconGroup : public CRadioGroup
{
    Q_OBJECT

public:
    explicit CRadioIconGroup(QWidget *parent = nullptr);
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CRADIOICONGROUP_H
