#include "platform/tesselcontrol/CIconTextPushButton.h"

namespace TesselControl {

CIconTextPushButton::CIconTextPushButton(QWidget *parent)
    : CPushButton(parent)
{
    setFlat(true);
    setIconSize(QSize(24, 24));
}

} // namespace TesselControl
