#include "platform/tesselcontrol/CCheckBox.h"

namespace TesselControl {

CCheckBox::CCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    setCursor(Qt::PointingHandCursor);
}

} // namespace TesselControl
