#include "platform/tesselcontrol/CDoubleSpinBox.h"

#include <QWheelEvent>

namespace TesselControl {

CDoubleSpinBox::CDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void CDoubleSpinBox::wheelEvent(QWheelEvent *event)
{
    // Scrolling a form past the box must not change its value.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QDoubleSpinBox::wheelEvent(event);
}

} // namespace TesselControl
