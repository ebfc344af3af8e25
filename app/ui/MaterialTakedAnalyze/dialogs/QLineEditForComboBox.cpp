/*
 * Turns a press of any mouse button into a signal, bypassing QLineEdit's own handling.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/QLineEditForComboBox.h"

namespace Ovrana {

QLineEditForComboBox::QLineEditForComboBox(QWidget *)
    : QLineEdit(nullptr)
{
}

void QLineEditForComboBox::mousePressEvent(QMouseEvent *)
{
    emit signalMoursePressed();
}

} // namespace Ovrana
