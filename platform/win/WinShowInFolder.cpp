#include "platform/win/WinShowInFolder.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QUrl>

namespace winplatform {

namespace {

const char kService[] = "org.freedesktop.FileManager1";
const char kObjectPath[] = "/org/freedesktop/FileManager1";
const char kInterface[] = "org.freedesktop.FileManager1";
const char kMethod[] = "ShowItems";
const char kFallbackProgram[] = "xdg-open";

ShowInFolderRecorder &recorder()
{
    static ShowInFolderRecorder hook;
    return hook;
}

FileManagerOnBusAnswer &busAnswer()
{
    static FileManagerOnBusAnswer hook;
    return hook;
}

QString absolutePath(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

bool fileManagerOnBus()
{
    if (busAnswer())
        return busAnswer()();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (bus.interface()->isServiceRegistered(QString::fromLatin1(kService)).value())
        return true;
    // Most file managers are started by the bus on the first call.
    const QDBusMessage ask = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
    const QDBusReply<QStringList> names = bus.call(ask, QDBus::Block, 2000);
    return names.isValid() && names.value().contains(QString::fromLatin1(kService));
}

// The programs still running; a file manager that stays in the foreground
// keeps its entry until it ends.
QSet<QProcess *> &runningPrograms()
{
    static QSet<QProcess *> running;
    return running;
}

void report(const ShowInFolderFailed &failed, const ShowInFolderFailure &failure)
{
    if (failed)
        failed(failure);
}

void runProgram(const ShowInFolderCall &call, const ShowInFolderFailed &failed)
{
    if (call.program.isEmpty()) {
        report(failed, {call.program, false, 0});
        return;
    }
    auto *process = new QProcess;
    runningPrograms().insert(process);
    process->setProgram(call.program);
    process->setArguments(call.arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto done = [process] {
        runningPrograms().remove(process);
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        report(failed, {process->program(), false, 0});
        done();
    });
    QObject::connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), process,
                     [process, failed, done](int exitCode, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || exitCode != 0)
                             report(failed, {process->program(), true, status == QProcess::NormalExit ? exitCode : -1});
                         done();
                     });
    process->start();
}

} // namespace

void setShowInFolderRecorderForTests(ShowInFolderRecorder hook)
{
    recorder() = std::move(hook);
}

void setFileManagerOnBusAnswerForTests(FileManagerOnBusAnswer answer)
{
    busAnswer() = std::move(answer);
}

ShowInFolderCall showInFolderCall(const QString &path, bool onBus)
{
    ShowInFolderCall call;
    if (path.isEmpty())
        return call;
    const QString absolute = absolutePath(path);
    if (onBus) {
        call.viaFileManagerBus = true;
        call.program = QString::fromLatin1(kMethod);
        call.arguments << QUrl::fromLocalFile(absolute).toString(QUrl::FullyEncoded) << QString();
        return call;
    }
    call.program = QString::fromLatin1(kFallbackProgram);
    call.arguments << QFileInfo(absolute).absolutePath();
    return call;
}

bool showInFolder(const QString &path, ShowInFolderFailed failed)
{
    if (path.isEmpty())
        return false;
    const ShowInFolderCall call = showInFolderCall(path, fileManagerOnBus());
    if (recorder()) {
        recorder()(absolutePath(path), call);
        return true;
    }
    if (!call.viaFileManagerBus) {
        runProgram(call, failed);
        return true;
    }

    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(kService), QString::fromLatin1(kObjectPath),
        QString::fromLatin1(kInterface), QString::fromLatin1(kMethod));
    message << QStringList{call.arguments.value(0)} << call.arguments.value(1);
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(message);
    auto *watcher = new QDBusPendingCallWatcher(pending);
    const ShowInFolderCall fallback = showInFolderCall(path, false);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [fallback, failed](QDBusPendingCallWatcher *finished) {
                         if (finished->isError())
                             runProgram(fallback, failed);
                         finished->deleteLater();
                     });
    return true;
}

bool openWithDesktop(const QString &path, ShowInFolderFailed failed)
{
    if (path.isEmpty())
        return false;
    ShowInFolderCall call;
    call.program = QString::fromLatin1(kFallbackProgram);
    call.arguments << absolutePath(path);
    if (recorder()) {
        recorder()(absolutePath(path), call);
        return true;
    }
    runProgram(call, failed);
    return true;
}

} // namespace winplatform
