#include "app/CommandLineOptions.h"
#include "app/GlIntegrationGuard.h"
#include "app/StartupWarmUp.h"
#include "app/TServer.h"
#include "app/TerminationSignalWatcher.h"
#include "app/frame/EditorMainFrame.h"
#include "platform/win/WinDisplayResolution.h"
#include "platform/wreckport/Wreckport.h"
#include "senv/api/delegate/logwrapper.h"
#include "senv/svc/settings/PublicFolder.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <future>
#include <memory>

namespace {

const char *const organizationName = "vuruvazuza";
const char *const applicationName = "Korvessa";
constexpr int crashApplicationCode = 39783;
constexpr int crashReportFlags = 1;

void setupCrashReporter()
{
    if (!wreckport_start())
        return;
    const QString dumpFolder = QDir::cleanPath(Ovrana::publicFolder() + QLatin1String(applicationName));
    wreckport_set_dump_folder(QFile::encodeName(dumpFolder).constData());
    wreckport_set_application_code(crashApplicationCode);
    wreckport_set_report_flags(crashReportFlags);
}

// Its connection stays open until the application object has made its own.
winplatform::DisplayProbe &displayProbe()
{
    static winplatform::DisplayProbe probe;
    return probe;
}

bool isScreenLargeEnough()
{
    int width = 0;
    int height = 0;
    if (!displayProbe().primaryResolution(&width, &height))
        return false;
    return width >= 1280 && height >= 768;
}

} // namespace

int main(int argc, char *argv[])
{
    // A write past the file-size limit fails as on a full disk and is told
    // as one; left to the signal, it would end the program and every unsaved
    // picture with it. Before any thread or log file exists.
    std::signal(SIGXFSZ, SIG_IGN);
    Ovrana::EasyLog::setApplicationArguments(argc, argv);
    qInstallMessageHandler(Ovrana::qtMessageHandler);

    // High-DPI attributes only count before the application object exists.
    if (isScreenLargeEnough())
        QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    else
        QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);

    // Up to the first shown window: no OpenGL driver is loaded for it. Set
    // while this is the only thread, so no other thread reads the
    // environment while it changes.
    Ovrana::GlIntegrationGuard glIntegration;
    std::future<void> crashReporter = std::async(setupCrashReporter);

    int exitCode = -1;
    {
        Ovrana::TServer app(argc, argv, QLatin1String(organizationName), QLatin1String(applicationName));
        displayProbe().release();
        Ovrana::CommandLineOptions options;
        QStringList arguments = QCoreApplication::arguments();
        if (options.parse(arguments) == Ovrana::CommandLineOptions::ModeHelp) {
            std::printf("%s\n", options.helpText().toLocal8Bit().constData());
            return 0;
        }

        const Ovrana::StartupWarmUp warmUp;
        auto window = std::make_unique<Ovrana::EditorMainFrame>();
        if (app.init(options) && app.runDatabaseRoad()) {
            app.createManagers();
            const Ovrana::TerminationSignalWatcher terminationWatcher;
            window->init();
            window->show();
            glIntegration.release();
            exitCode = app.exec();
        }
        window.reset();
        app.release();
        crashReporter.get();
        wreckport_shutdown();
    }
    return exitCode;
}
