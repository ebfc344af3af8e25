#include "app/StartupWarmUp.h"

#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>

namespace Ovrana {

StartupWarmUp::StartupWarmUp()
{
    // Only the X11 platform has an accessibility bridge on the session bus.
    const bool busForAccessibility = QGuiApplication::platformName() == QLatin1String("xcb");
    m_thread = std::thread([busForAccessibility] {
        QFontDatabase().families();
        if (busForAccessibility)
            QDBusConnection::sessionBus();
    });
}

StartupWarmUp::~StartupWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace Ovrana
