#ifndef APP_REPORT_EDITOR_CONFIGUIFORTABLE_H
#define APP_REPORT_EDITOR_CONFIGUIFORTABLE_H

#include "app/report/editor/ConfigUI.h"

namespace Ovrana {

// Panel of a table cell: told which grid cell the user pressed.
class ConfigUIForTable : public ConfigUI
{
    Q_OBJECT
public:
    using ConfigUI::ConfigUI;

    virtual void onTableCellSelected(int row, int column)
    {
        (void)row;
        (void)column;
    }
    // Refills the built panel from its table cell.
    virtual void updateTableFromItem() {}
};

} // namespace Ovrana

#endif
