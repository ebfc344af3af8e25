#include "platform/tesselcontrol/CSlider.h"

namespace TesselControl {

CSlider::CSlider(QWidget *parent)
    : QSlider(parent)
{
    setOrientation(Qt::Horizontal);
}

} // namespace TesselControl
