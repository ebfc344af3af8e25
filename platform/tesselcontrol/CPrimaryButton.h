#ifndef PLATFORM_TESSELCONTROL_CPRIMARYBUTTON_H
#define PLATFORM_TESSELCONTROL_CPRIMARYBUTTON_H

#include "platform/tesselcontrol/CPushButton.h"

namespace TesselControl {

// The main action of a window, drawn in the accent colour.
class CPrimaryButton : public CPushButton
{
    Q_OBJECT

public:
    explicit CPrimaryButton(QWidget *parent = nullptr);
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CPRIMARYBUTTON_H
