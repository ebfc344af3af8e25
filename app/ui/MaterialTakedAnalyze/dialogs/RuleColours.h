#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULECOLOURS_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULECOLOURS_H

#include <QVector>
#include <QtGlobal>

namespace Ovrana {

// The twelve colours a rule may take, opaque ARGB, in the order offered.
QVector<quint32> ruleColourPalette();

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_RULECOLOURS_H
