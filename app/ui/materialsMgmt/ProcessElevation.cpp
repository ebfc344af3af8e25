/*
 * Forwards the elevation check and relaunch to the Windows layer, passing this process's own
 * argument list.
 */
#include "app/ui/materialsMgmt/ProcessElevation.h"

#include "platform/win/WinElevation.h"

#include <QCoreApplication>

namespace Ovrana {

bool isProcessElevated()
{
    return winplatform::isProcessElevated();
}

bool relaunchElevated()
{
    return winplatform::relaunchElevated(QCoreApplication::arguments());
}

} // namespace Ovrana
