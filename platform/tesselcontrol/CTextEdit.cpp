#include "platform/tesselcontrol/CTextEdit.h"

namespace TesselControl {

CTextEdit::CTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
}

void CTextEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    emit SignalFousOut(toPlainText());
}

} // namespace TesselControl
