#include "platform/tesselcontrol/CToolPushButton.h"

namespace TesselControl {

CToolPushButton::CToolPushButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

} // namespace TesselControl
