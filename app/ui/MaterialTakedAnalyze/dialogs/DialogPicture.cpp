/*
 * Finds the radiometric picture a dialog works on and shows a message at a refused input field.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/DialogPicture.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/util/WorkCollectionLookup.h"

#include <QWidget>

namespace Ovrana {

IRTakedMaterial *dialogPictureOf(int takedId)
{
    const std::pair<int, TakedMaterial *> found = workCollectionOf(takedId);
    if (found.first != 2 && found.first != 3)
        return nullptr;
    // The type number alone does not prove the class; an object of another class gives null, so
    // callers must test the result.
    return dynamic_cast<IRTakedMaterial *>(found.second);
}

void showFieldTip(QWidget *field, const QString &text, const QPoint &offset)
{
    if (!field)
        return;
    field->setFocus();
    TesselControl::CToolTip::showText(field->mapToGlobal(QPoint(0, field->height()) + offset), text, field);
}

} // namespace Ovrana
