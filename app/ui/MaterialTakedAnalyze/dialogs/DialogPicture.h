#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_DIALOGPICTURE_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_DIALOGPICTURE_H

#include <QPoint>
#include <QString>

class QWidget;

namespace Ovrana {

class IRTakedMaterial;

// The opened radiometric picture (type 2 or 3) of `takedId` in the working
// collection, or null.
IRTakedMaterial *dialogPictureOf(int takedId);

// Refuses a field's input: gives it the focus and shows `text` as the widget
// library's tool tip under the field (at its bottom-left corner moved by
// `offset`): over the field it would hide the very text it speaks of.
void showFieldTip(QWidget *field, const QString &text, const QPoint &offset = QPoint());

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_DIALOGPICTURE_H
