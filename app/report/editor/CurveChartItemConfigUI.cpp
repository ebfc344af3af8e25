/*
 * Supplies the curve-specific parts of the chart panel: the form's texts and size, the cell, the
 * line rules of the linked picture and the place where the rule id is kept. The overrides that
 * touch the cell go through curveCell.
 */
#include "app/report/editor/CurveChartItemConfigUI.h"

#include "app/report/model/CurveChartItem.h"
#include "app/report/model/RadiometricCellItem.h"

#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

CurveChartItemConfigUI::CurveChartItemConfigUI(CurveChartItem *cell)
    : ChartCellConfigUI(cell)
{
}

ChartCellConfigUI::Form CurveChartItemConfigUI::form() const
{
    // The macro only marks the texts for translation; they are returned here untranslated.
    return {QT_TRANSLATE_NOOP("CurveChartItemConfig", "CurveChartItemConfig"), QSize(400, 300),
            QT_TRANSLATE_NOOP("CurveChartItemConfig", "LineTemperatureChartCanOSjJE"), "verticalLayout"};
}

CurveChartItem *CurveChartItemConfigUI::curveCell() const
{
    ReportCellItem *item = cell();
    // Guards the cast below; a missing or different cell gives null.
    if (!item || item->type() != CurveChartItem::Type)
        return nullptr;
    return static_cast<CurveChartItem *>(item);
}

ChartCellItem *CurveChartItemConfigUI::chartCell() const
{
    return curveCell();
}

bool CurveChartItemConfigUI::askRules(RadiometricCellItem *picture, std::map<int, Rule *> &rules) const
{
    return picture->lineRules(rules);
}

int CurveChartItemConfigUI::cellRuleId() const
{
    CurveChartItem *curve = curveCell();
    // Without a curve cell the id is -1.
    return curve ? curve->ruleId() : -1;
}

void CurveChartItemConfigUI::setCellRuleId(int ruleId)
{
    if (CurveChartItem *curve = curveCell())
        curve->setRuleId(ruleId);
}

void CurveChartItemConfigUI::buildExtra(QWidget *, QVBoxLayout *main)
{
    // Takes the spare height, keeping the widgets added earlier at the top.
    main->addItem(new QSpacerItem(20, 213, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

} // namespace Ovrana
