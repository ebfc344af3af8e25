/*
 * Starts the application for the frame tests and records the Qt messages it emits. Both home
 * variants first redirect the environment to a temporary directory, then pass through
 * runUnderApplication, which builds the server object, initialises it, runs the tests and releases
 * it. The message list is shared by the handler and takeMessages under one mutex, since Qt may
 * call a handler from any thread.
 */
#include "FrameTestApp.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>

namespace {

QMutex s_messagesMutex;
QStringList s_messages;
QtMessageHandler s_previous = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
        // The lock ends with this block, before the earlier handler runs, so that handler could
        // call takeMessages without deadlocking on the non-recursive mutex.
        QMutexLocker lock(&s_messagesMutex);
        s_messages.append(text);
    }
    if (s_previous)
        s_previous(type, context, text);
}

} // namespace

int runUnderApplication(int argc, char **argv, const QStringList &arguments,
                        const std::function<int(int, char **)> &runTests)
{
    // Each test program has a home of its own, so its single-instance guard
    // meets no other program's.
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    Ovrana::CommandLineOptions options;
    QStringList commandLine = arguments;
    options.parse(commandLine);
    // A failed start returns 2, the same code as a home that cannot be made, and no test runs.
    if (!app.init(options))
        return 2;
    const int result = runTests(argc, argv);
    app.release();
    return result;
}

void startKeepingMessages()
{
    s_previous = qInstallMessageHandler(keepMessage);
}

QStringList takeMessages()
{
    QMutexLocker lock(&s_messagesMutex);
    QStringList taken;
    // Swapping under the lock means a message arriving meanwhile lands in the next call's list,
    // neither lost nor repeated.
    taken.swap(s_messages);
    return taken;
}

namespace {

// Points HOME and XDG_CONFIG_HOME at `home` and makes its pictures folder;
// the folder, or empty when it cannot be made.
QString enterHome(const QString &home)
{
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toLocal8Bit());
    // The static setter works before any application object exists, as here.
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    const QString folder = home + QStringLiteral("/pictures");
    return QDir().mkpath(folder) ? folder : QString();
}

} // namespace

int runInEmptyHome(int argc, char **argv, const std::function<int(const QString &, int, char **)> &runTests)
{
    // Declared first so the directory outlives the application, then is removed on return.
    QTemporaryDir home;
    const QString folder = home.isValid() ? enterHome(home.path()) : QString();
    if (folder.isEmpty())
        return 2;
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")},
                               [&](int count, char **values) { return runTests(folder, count, values); });
}

int runInFreshHome(int argc, char **argv, const std::function<int(const QString &, int, char **)> &runTests)
{
    QTemporaryDir home;
    const QString folder = home.isValid() ? enterHome(home.path()) : QString();
    if (folder.isEmpty())
        return 2;
    const QString database = Ovrana::LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"));
    // QFile::copy creates no parent folders, so the path is made first.
    if (!QDir().mkpath(QFileInfo(database).path())
        || !QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/CollectionDatabase.db"), database))
        return 2;
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")},
                               [&](int count, char **values) { return runTests(folder, count, values); });
}
