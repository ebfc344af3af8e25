#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_QLINEEDITFORCOMBOBOX_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_QLINEEDITFORCOMBOBOX_H

#include <QLineEdit>

namespace Ovrana {

// The line edit of a check-box combo box: a press asks for the list and
// places no cursor.
class QLineEditForComboBox : public QLineEdit
{
    Q_OBJECT

public:
    // Built without a parent: the combo box that takes it (setLineEdit)
    // becomes its parent.
    explicit QLineEditForComboBox(QWidget *parent = nullptr);

signals:
    void signalMoursePressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_QLINEEDITFORCOMBOBOX_H
