#include "platform/tesselcontrol/CFixedContentLineEdit.h"

namespace TesselControl {

CFixedContentLineEdit::CFixedContentLineEdit(QWidget *parent)
    : CFancyLineEdit(parent)
{
}

void CFixedContentLineEdit::focusOutEvent(QFocusEvent *event)
{
    CFancyLineEdit::focusOutEvent(event);
    setCursorPosition(0);
}

} // namespace TesselControl
