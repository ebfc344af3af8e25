/*
 * Returns a fixed list, in the order in which RuleSettingDialog adds its swatches.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleColours.h"

namespace Ovrana {

QVector<quint32> ruleColourPalette()
{
    return {0xFFFFFFFF, 0xFF000000, 0xFFD40000, 0xFFFF0000, 0xFFFFBE00, 0xFFFFEF00,
            0xFF08FF00, 0xFF00B442, 0xFF00B2F6, 0xFF0070C6, 0xFF001F64, 0xFF7B25A6};
}

} // namespace Ovrana
