/*
 * Styles the push button in accent colours, with separate hover and disabled rules; the style
 * sheet's type selectors write the namespace's :: as --.
 */
#include "platform/tesselcontrol/CPrimaryButton.h"

namespace TesselControl {

CPrimaryButton::CPrimaryButton(QWidget *parent)
    : CPushButton(parent)
{
    setObjectName(QStringLiteral("primaryButton"));
    setStyleSheet(QStringLiteral("TesselControl--CPrimaryButton{background:#e0384f;border:none;color:#ffffff;}"
                                 "TesselControl--CPrimaryButton:hover{background:#f0506a;}"
                                 "TesselControl--CPrimaryButton:disabled{background:#5a2a33;color:#9aa0a8;}"));
}

} // namespace TesselControl
