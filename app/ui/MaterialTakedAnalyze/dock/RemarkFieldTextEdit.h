#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCK_REMARKFIELDTEXTEDIT_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCK_REMARKFIELDTEXTEDIT_H

#include "platform/tesselcontrol/CFieldTextEdit.h"

// Pop-up editor of a picture's text remark. It hands its plain text back
// through SignalFousOut and closes when its window is deactivated or a mouse
// button is released outside it.
class RemarkFieldTextEdit : public TesselControl::CFieldTextEdit
{
public:
    explicit RemarkFieldTextEdit(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif // APP_UI_MATERIALTAKEDANALYZE_DOCK_REMARKFIELDTEXTEDIT_H
