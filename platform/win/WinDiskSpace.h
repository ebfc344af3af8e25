#ifndef PLATFORM_WIN_WINDISKSPACE_H
#define PLATFORM_WIN_WINDISKSPACE_H

#include <QtGlobal>

#include <functional>

class QString;

namespace winplatform {

// Bytes that the calling user may still write on the volume holding the
// existing directory `directory`. False when the volume cannot be queried
// (missing directory, unmounted or unreadable volume); *freeBytes is then 0.
bool freeBytesAvailableToCaller(const QString &directory, quint64 *freeBytes);

// Test hook: while set, freeBytesAvailableToCaller returns this answer for
// every directory instead of asking the volume. An empty function removes it.
using FreeBytesAnswer = std::function<bool(const QString &directory, quint64 *freeBytes)>;
void setFreeBytesAnswerForTests(FreeBytesAnswer answer);

} // namespace winplatform

#endif // PLATFORM_WIN_WINDISKSPACE_H
