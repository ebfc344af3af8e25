#include "app/StartupWarmUp.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QSqlDatabase>

namespace Ovrana {

namespace {

// Loads the plug-ins that the library database and the window icon take
// before the first window: the SQLite driver and the icon image format.
// Both factories are process-wide and safe to use from any thread.
void loadFirstWindowPlugins()
{
    const QString connection = QStringLiteral("korvessa-startup-warm-up");
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    QSqlDatabase::removeDatabase(connection);

    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    QImageReader(&nothing, "ico").canRead();
}

} // namespace

StartupWarmUp::StartupWarmUp()
{
    // Only the X11 platform has an accessibility bridge on the session bus.
    const bool busForAccessibility = QGuiApplication::platformName() == QLatin1String("xcb");
    m_thread = std::thread([busForAccessibility] {
        QFontDatabase().families();
        loadFirstWindowPlugins();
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
