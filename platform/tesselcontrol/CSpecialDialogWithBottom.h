#ifndef PLATFORM_TESSELCONTROL_CSPECIALDIALOGWITHBOTTOM_H
#define PLATFORM_TESSELCONTROL_CSPECIALDIALOGWITHBOTTOM_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

namespace TesselControl {

// Dialog with a bottom bar that hosts one content window of the caller
// (SetContentWnd) between its title and its buttons, without margins.
class CSpecialDialogWithBottom : public CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit CSpecialDialogWithBottom(QWidget *parent = nullptr);
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CSPECIALDIALOGWITHBOTTOM_H
