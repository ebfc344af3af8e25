#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_CHECKCOMBOITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_CHECKCOMBOITEM_H

#include <QString>
#include <QVariant>

namespace Ovrana {

// One entry of a check-box combo box's list.
struct CheckComboItem
{
    QString text;
    QVariant data;
    bool checked = false;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_CHECKCOMBOITEM_H
