/*
 * Edits the difference rule picked by the last context menu in a modal dialog, stores the answer
 * on the picture's rule and then refreshes the dock and the overlay.
 */
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"

#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffDialog.h"
#include "platform/tesselcontrol/ModalRun.h"


#include <QStandardItemModel>

namespace Ovrana {

void AnalysisResultDock::onEditRow(bool)
{
    int id = 0;
    if (!contextRuleId(id))
        return;
    TempDiffDialog dialog(m_iMateriaIndex, this, id);
    if (TesselControl::runModal(&dialog) != QDialog::Accepted)
        return;
    // The picture may have been closed while the dialog was open.
    MaterialTakedManager *pictures = WorkAreaWidget::findMaterialTakedManager();
    if (!pictures)
        return;
    // Looked up by id only after the dialog closed, because a pointer taken earlier could dangle.
    const PictureEntry entry = pictures->materialTakedWithType(m_iMateriaIndex);
    auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
    if (!picture || (entry.pictureType != 2 && entry.pictureType != 3))
        return;
    // If the rule has disappeared meanwhile, nothing is stored, but the refresh below still runs
    // and brings the table up to date.
    if (ArithmeticRule *rule = picture->arithmeticRule(id)) {
        rule->setSettings(dialog.getTempDiffRule());
        rule->setResult(dialog.getNameAndConstant());
    }
    onUpdateWidget(m_iMateriaIndex, m_iRuleId);
    emit signalRefreshOSDShow(m_iMateriaIndex);
}

} // namespace Ovrana
