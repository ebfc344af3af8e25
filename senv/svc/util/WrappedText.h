#ifndef SENV_SVC_UTIL_WRAPPEDTEXT_H
#define SENV_SVC_UTIL_WRAPPEDTEXT_H

#include <QtCore/qnamespace.h>

class QFont;
class QPaintDevice;
class QString;
class QTextLayout;

namespace Ovrana {

// Lays `text` out in lines of `width`, broken at word boundaries and inside
// a word longer than a line, as the report documents break their texts;
// line feeds start new lines. The lines stand from y 0 downwards, aligned
// horizontally by `alignment`. Returns the height they take. Measured on
// `device` when given, else on the screen.
double layOutWrapped(QTextLayout &layout, const QString &text, const QFont &font, double width,
                     Qt::Alignment alignment = Qt::AlignLeft, QPaintDevice *device = nullptr);

} // namespace Ovrana

#endif // SENV_SVC_UTIL_WRAPPEDTEXT_H
