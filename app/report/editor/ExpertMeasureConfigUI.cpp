/*
 * Binds an expert-measure cell to its settings panel: buildPanel() passes the form description and
 * a new ExpertMeasureWgt to the base's buildForm(), and expertMeasureWgt() reads that widget back.
 */
#include "app/report/editor/ExpertMeasureConfigUI.h"

#include "app/report/editor/ExpertMeasureWgt.h"
#include "app/report/model/ExpertMeasureItem.h"

#include <QCoreApplication>

namespace Ovrana {

namespace {

[[maybe_unused]] const char *const FormTitle = QT_TRANSLATE_NOOP("ExpertMeasureConfigUI", "ExpertMeasureConfigUI");
const char *const TitleKey = QT_TRANSLATE_NOOP("ExpertMeasureConfigUI", "ExpertTemperatureMeaTTyPeECT");

} // namespace

ExpertMeasureConfigUI::ExpertMeasureConfigUI(ExpertMeasureItem *cell)
    : MeasureTableConfigUI(cell, ExpertMeasureItem::Type)
{
}

void ExpertMeasureConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    buildForm(container, {"ExpertMeasureConfigUI", QSize(400, 591), true, TitleKey, "expertMeasureWgt"},
              new ExpertMeasureWgt);
}

ExpertMeasureWgt *ExpertMeasureConfigUI::expertMeasureWgt() const
{
    // The cast is unchecked, so it holds only while buildPanel() supplies an ExpertMeasureWgt as
    // the parameter widget.
    return static_cast<ExpertMeasureWgt *>(parameterWidget());
}

} // namespace Ovrana
