#ifndef PLATFORM_TESSELCONTROL_CICONTEXTPUSHBUTTON_H
#define PLATFORM_TESSELCONTROL_CICONTEXTPUSHBUTTON_H

#include "platform/tesselcontrol/CPushButton.h"

namespace TesselControl {

// Flat button with an icon left of its text.
class CIconTextPushButton : public CPushButton
{
    Q_OBJECT

public:
    explicit CIconTextPushButton(QWidget *parent = nullptr);
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CICONTEXTPUSHBUTTON_H
