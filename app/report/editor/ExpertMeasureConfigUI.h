/*
 * Declares the panel class that pairs an ExpertMeasureItem cell with an ExpertMeasureWgt, on top
 * of the table panel base.
 */
#ifndef APP_REPORT_EDITOR_EXPERTMEASURECONFIGUI_H
#define APP_REPORT_EDITOR_EXPERTMEASURECONFIGUI_H

#include "app/report/editor/MeasureTableConfigUI.h"

namespace Ovrana {

class ExpertMeasureItem;
class ExpertMeasureWgt;

// Panel of the expert-measurement tables.
class ExpertMeasureConfigUI : public MeasureTableConfigUI
{
    Q_OBJECT
public:
    explicit ExpertMeasureConfigUI(ExpertMeasureItem *cell);

    void buildPanel(QWidget *container) override;
    // Meaningful only after buildPanel() has run.
    ExpertMeasureWgt *expertMeasureWgt() const;
};

} // namespace Ovrana

#endif
