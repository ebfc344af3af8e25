/*
 * Fits the shared chart panel to a curve cell by overriding its protected hooks. The constructor
 * takes the concrete cell type, but the base hands it back as a general cell.
 */
#ifndef APP_REPORT_EDITOR_CURVECHARTITEMCONFIGUI_H
#define APP_REPORT_EDITOR_CURVECHARTITEMCONFIGUI_H

#include "app/report/editor/ChartCellConfigUI.h"

namespace Ovrana {

class CurveChartItem;

// Panel of the curve cell: size, linked picture and its line rule.
class CurveChartItemConfigUI : public ChartCellConfigUI
{
    Q_OBJECT
public:
    explicit CurveChartItemConfigUI(CurveChartItem *cell);

protected:
    Form form() const override;
    ChartCellItem *chartCell() const override;
    bool askRules(RadiometricCellItem *picture, std::map<int, Rule *> &rules) const override;
    int cellRuleId() const override;
    void setCellRuleId(int ruleId) override;
    int entryAfterPictureChosen() const override { return 0; }
    void buildExtra(QWidget *container, QVBoxLayout *main) override;

private:
    // Null when the panel has no cell or its cell is of another type.
    CurveChartItem *curveCell() const;
};

} // namespace Ovrana

#endif
