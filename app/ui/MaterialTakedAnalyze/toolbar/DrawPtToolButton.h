#ifndef APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_DRAWPTTOOLBUTTON_H
#define APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_DRAWPTTOOLBUTTON_H

#include "platform/tesselcontrol/CIconPushButton.h"

namespace Ovrana {

// The point tool's button. A double click asks to keep the tool after each
// point; any click on a tool button clears that wish again.
class DrawPtToolButton : public TesselControl::CIconPushButton
{
    Q_OBJECT

public:
    explicit DrawPtToolButton(QWidget *parent = nullptr);

    bool m_bKeepPointTool = false;

protected:
    // Only sets the flag: the second press of the pair must not click again.
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_TOOLBAR_DRAWPTTOOLBUTTON_H
