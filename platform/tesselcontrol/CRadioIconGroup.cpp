/*
 * Draws a dark rounded background behind the row; WA_StyledBackground lets this QWidget subclass
 * paint its style sheet background.
 */
#include "platform/tesselcontrol/CRadioIconGroup.h"

namespace TesselControl {

CRadioIconGroup::CRadioIconGroup(QWidget *parent)
    : CRadioGroup(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("TesselControl--CRadioIconGroup{background:#15181d;border-radius:2px;}"));
}

} // namespace TesselControl
