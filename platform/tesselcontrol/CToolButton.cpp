#include "platform/tesselcontrol/CToolButton.h"

namespace TesselControl {

CToolButton::CToolButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
}

} // namespace TesselControl
