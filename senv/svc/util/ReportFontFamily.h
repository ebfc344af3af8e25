#ifndef SENV_SVC_UTIL_REPORTFONTFAMILY_H
#define SENV_SVC_UTIL_REPORTFONTFAMILY_H

#include <QString>

namespace Ovrana {

// The family that stands in for the Windows fonts of charts and reports:
// the first installed of "Noto Sans CJK SC" and "DejaVu Sans" ("DejaVu Sans"
// when neither is). Looked up once; the first call belongs on the GUI thread.
QString reportFontFamily();

} // namespace Ovrana

#endif // SENV_SVC_UTIL_REPORTFONTFAMILY_H
