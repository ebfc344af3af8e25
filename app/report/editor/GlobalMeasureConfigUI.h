/*
 * Declares the panel that edits a global-measurement table, adding to its table base only the form
 * and typed access to the parameter boxes.
 */
#ifndef APP_REPORT_EDITOR_GLOBALMEASURECONFIGUI_H
#define APP_REPORT_EDITOR_GLOBALMEASURECONFIGUI_H

#include "app/report/editor/MeasureTableConfigUI.h"

namespace Ovrana {

class GlobalMeasureItem;
class GlobalMeasureWgt;

// Panel of the global-measurement tables.
class GlobalMeasureConfigUI : public MeasureTableConfigUI
{
    Q_OBJECT
public:
    explicit GlobalMeasureConfigUI(GlobalMeasureItem *cell);

    void buildPanel(QWidget *container) override;
    GlobalMeasureWgt *globalMeasureWgt() const;
};

} // namespace Ovrana

#endif
