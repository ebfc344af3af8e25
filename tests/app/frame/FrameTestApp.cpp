#include "FrameTestApp.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"

#include <QFileInfo>
#include <QMutex>

namespace {

QMutex s_messagesMutex;
QStringList s_messages;
QtMessageHandler s_previous = nullptr;

void keepMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    {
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
    // A name of its own per test program keeps the single-instance guard
    // apart from the program's and from frame tests running beside it.
    const QString program = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QString();
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza-frame-tests-") + program, QStringLiteral("Korvessa"));
    Ovrana::CommandLineOptions options;
    QStringList commandLine = arguments;
    options.parse(commandLine);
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
    taken.swap(s_messages);
    return taken;
}
