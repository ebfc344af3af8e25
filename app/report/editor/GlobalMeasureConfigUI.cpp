/*
 * Builds the settings panel of a global-measurement table by handing the shared form builder a
 * description of the form together with a new GlobalMeasureWgt.
 */
#include "app/report/editor/GlobalMeasureConfigUI.h"

#include "app/report/editor/GlobalMeasureWgt.h"
#include "app/report/model/GlobalMeasureItem.h"

#include <QCoreApplication>

namespace Ovrana {

namespace {

[[maybe_unused]] const char *const FormTitle = QT_TRANSLATE_NOOP("GlobalMeasureConfigUI", "GlobalMeasureConfigUI");
// Only marked for extraction here, so the key stays untranslated until it is looked up.
const char *const TitleKey = QT_TRANSLATE_NOOP("GlobalMeasureConfigUI", "GlobalTemperatureMeaDGMddxSv");

} // namespace

GlobalMeasureConfigUI::GlobalMeasureConfigUI(GlobalMeasureItem *cell)
    : MeasureTableConfigUI(cell, GlobalMeasureItem::Type)
{
}

void GlobalMeasureConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    buildForm(container, {"GlobalMeasureConfigUI", QSize(400, 695), false, TitleKey, "globalMeasureWgt"},
              new GlobalMeasureWgt);
}

GlobalMeasureWgt *GlobalMeasureConfigUI::globalMeasureWgt() const
{
    // The unchecked cast relies on buildPanel passing no other widget type to buildForm.
    return static_cast<GlobalMeasureWgt *>(parameterWidget());
}

} // namespace Ovrana
