#include "app/ui/MaterialTakedAnalyze/dock/RemarkFieldTextEdit.h"

#include <QEvent>
#include <QMouseEvent>

RemarkFieldTextEdit::RemarkFieldTextEdit(QWidget *parent)
    : TesselControl::CFieldTextEdit(parent)
{
    // Mouse events of a text field arrive at its viewport; those outside a
    // pop-up arrive at the pop-up itself.
    installEventFilter(this);
    viewport()->installEventFilter(this);
}

bool RemarkFieldTextEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate && watched == this) {
        emit SignalFousOut(toPlainText());
        close();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPos();
        if (!QRect(mapToGlobal(QPoint(0, 0)), size()).contains(global)) {
            emit SignalFousOut(toPlainText());
            close();
            return true;
        }
    }
    return TesselControl::CFieldTextEdit::eventFilter(watched, event);
}
