#ifndef OVRANA_REPORTFONT_H
#define OVRANA_REPORTFONT_H

#include <QString>

namespace Ovrana {

// The font family of exported reports: the first installed of
// "Noto Sans CJK SC" and "DejaVu Sans" (DejaVu Sans when neither is).
// Looked up once; the first call belongs on the GUI thread.
QString reportFontFamily();

} // namespace Ovrana

#endif // OVRANA_REPORTFONT_H
