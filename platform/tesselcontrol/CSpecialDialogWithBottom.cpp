#include "platform/tesselcontrol/CSpecialDialogWithBottom.h"

#include <QVBoxLayout>

namespace TesselControl {

CSpecialDialogWithBottom::CSpecialDialogWithBottom(QWidget *parent)
    : CBaseDialogWithBottom(parent)
{
    auto *layout = new QVBoxLayout(GetSetUpUiWidget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

} // namespace TesselControl
