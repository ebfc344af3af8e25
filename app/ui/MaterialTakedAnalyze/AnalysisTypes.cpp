/*
 * Registers four types with Qt's meta-type system, each under its bare and its Ovrana-qualified
 * name, so that queued signals and lookups by name find either spelling.
 */
#include "app/ui/MaterialTakedAnalyze/AnalysisTypes.h"

namespace Ovrana {

void registerAnalysisTypes()
{
    qRegisterMetaType<PseudoColorMode>("PseudoColorMode");
    qRegisterMetaType<PseudoColorMode>("Ovrana::PseudoColorMode");
    qRegisterMetaType<ShowTemp>("ShowTemp");
    qRegisterMetaType<ShowTemp>("Ovrana::ShowTemp");
    qRegisterMetaType<TextShowPos>("TextShowPos");
    qRegisterMetaType<TextShowPos>("Ovrana::TextShowPos");
    qRegisterMetaType<AgcMode>("AgcMode");
    qRegisterMetaType<AgcMode>("Ovrana::AgcMode");
}

} // namespace Ovrana
