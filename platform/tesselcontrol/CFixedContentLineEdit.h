#ifndef PLATFORM_TESSELCONTROL_CFIXEDCONTENTLINEEDIT_H
#define PLATFORM_TESSELCONTROL_CFIXEDCONTENTLINEEDIT_H

#include "platform/tesselcontrol/CFancyLineEdit.h"

namespace TesselControl {

// Fancy line edit whose long content is shown from its start when it does
// not have the focus (paths and sizes stay readable from the left).
class CFixedContentLineEdit : public CFancyLineEdit
{
    Q_OBJECT

public:
    explicit CFixedContentLineEdit(QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CFIXEDCONTENTLINEEDIT_H
