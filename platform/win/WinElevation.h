#ifndef PLATFORM_WIN_WINELEVATION_H
#define PLATFORM_WIN_WINELEVATION_H

#include <QStringList>

#include <functional>

namespace winplatform {

// True when the process runs with administrator rights: effective uid 0.
bool isProcessElevated();

// Asks for a second instance of the program with administrator rights.
// There is no elevation prompt to start here, so nothing is ever started:
// true when this process already is elevated, else false. `arguments` is
// the program's command line, program first; a second argument "runas"
// marks an instance that was itself started to be elevated.
bool relaunchElevated(const QStringList &arguments);

// Test hook: while set, isProcessElevated returns its answer. An empty
// function removes it.
using ElevatedAnswer = std::function<bool()>;
void setElevatedAnswerForTests(ElevatedAnswer answer);

} // namespace winplatform

#endif // PLATFORM_WIN_WINELEVATION_H
