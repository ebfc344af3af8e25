#ifndef TESTS_REPORT_OUTPUT_REPORTTESTENVIRONMENT_H
#define TESTS_REPORT_OUTPUT_REPORTTESTENVIRONMENT_H

#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/DelayedProcesser.h"

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <future>
#include <memory>

// What the application object sets up for report output: the thread pool,
// thread A with the DelayedProcesser, and an existing cache folder.
class ReportTestEnvironment
{
public:
    ReportTestEnvironment()
        : pool(2)
    {
        delayed = new Ovrana::DelayedProcesser;
        delayed->moveToThread(&threadA);
        threadA.start();
        QDir().mkpath(Ovrana::LocationsSetting::cacheFolder());
    }

    ~ReportTestEnvironment()
    {
        threadA.quit();
        threadA.wait();
        delete delayed;
        pool.stop();
    }

    // Keeps thread A busy until the returned function is called.
    std::function<void()> holdThreadA()
    {
        auto gate = std::make_shared<std::promise<void>>();
        std::shared_future<void> opened = gate->get_future().share();
        emit delayed->signalTaskComing([opened] { opened.wait(); });
        return [gate] { gate->set_value(); };
    }

    cplusplusx::BackgroundWorkGroup pool;
    QThread threadA;
    Ovrana::DelayedProcesser *delayed = nullptr;
};

// Runs a program with arguments; its standard output, or a null array when it
// could not run or failed.
inline QByteArray runTool(const QString &program, const QStringList &arguments, int timeoutMs = 60000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QByteArray();
    QByteArray out = process.readAllStandardOutput();
    if (out.isNull())
        out = QByteArray("");
    return out;
}

inline bool haveTool(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

#endif // TESTS_REPORT_OUTPUT_REPORTTESTENVIRONMENT_H
