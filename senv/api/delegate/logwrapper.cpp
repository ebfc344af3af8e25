#include "senv/api/delegate/logwrapper.h"

#include "platform/win/DebugOutput.h"
#include "platform/win/ProcessInfo.h"
#include "senv/api/delegate/LogObject.h"

#include <QDateTime>
#include <QThread>

#include <ctime>
#include <limits>
#include <ios>
#include <sstream>
#include <thread>

#include <easylogging++.h>

INITIALIZE_EASYLOGGINGPP

namespace Ovrana {

namespace {

const char *const kLoggerId = "default";
const char *const kMaxLogFileBytes = "10240000";

QString typeName(int type)
{
    switch (type) {
    case QtDebugMsg:
        return QStringLiteral("QtDebug");
    case QtWarningMsg:
        return QStringLiteral("QtWarning");
    case QtCriticalMsg:
        return QStringLiteral("QtCritical");
    case QtFatalMsg:
        return QStringLiteral("QtFatal");
    case QtInfoMsg:
        return QStringLiteral("QtInfoMsg");
    default:
        return QString();
    }
}

// Now as "yyyy-MM-dd hh:mm:ss,zzz" in local time. The date and time down to
// the second are formatted once per second and thread: formatting them for
// every line cost more than writing the line.
QString timeStamp()
{
    thread_local qint64 cachedSecond = std::numeric_limits<qint64>::min();
    thread_local QString cachedText;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = now >= 0 ? now / 1000 : -((-now + 999) / 1000);
    if (second != cachedSecond) {
        cachedText = QDateTime::fromMSecsSinceEpoch(second * 1000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        cachedSecond = second;
    }
    const int milliseconds = int(now - second * 1000);
    return cachedText + QLatin1Char(',') + QString::number(milliseconds).rightJustified(3, QLatin1Char('0'));
}

QString formatLine(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    const quint64 threadId = quint64(quintptr(QThread::currentThreadId()));
    // One pass of arg(): text in an earlier field can never be taken for a
    // placeholder of a later one.
    return QStringLiteral("[%1][%2][][%3][%4:%5][%6]>>%7")
        .arg(timeStamp(),
             typeName(type),
             QString::number(threadId),
             QString::fromUtf8(context.file),
             QString::number(context.line),
             QString::fromUtf8(context.function),
             msg);
}

void sendToDebugger(const QString &line)
{
    const std::wstring text = (line + QLatin1Char('\n')).toStdWString();
    OutputDebugStringW(text.c_str());
}

void writeNoLogObjectNotice()
{
    static const QString notice = QStringLiteral("log thread already exist!");
    CLOG(ERROR, kLoggerId) << notice.toStdString();
    sendToDebugger(notice);
}

} // namespace

void qtMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    const QString line = formatLine(type, context, msg);
    // Qt aborts as soon as the handler returns from a fatal message, so a
    // queued line would never be written: fatal lines are written here.
    if (type != QtFatalMsg && LogObject::post(type, line))
        return;
    if (!LogObject::exists())
        writeNoLogObjectNotice();
    EasyLog::logOnLogThreadExit(type, line);
}

void createLogObject(QThread *thread)
{
    auto *object = new LogObject;
    if (!thread)
        return;
    object->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, object, &QObject::deleteLater);
}

void configureLogging(const std::string &filePath)
{
    el::Helpers::installCustomFormatSpecifier(el::CustomFormatSpecifier("%process", logProcessIdSpecifier));
    el::Helpers::installCustomFormatSpecifier(el::CustomFormatSpecifier("%mythread", logThreadIdSpecifier));

    el::Configurations configuration;
    configuration.setToDefault();
    configuration.setGlobally(el::ConfigurationType::Format, "%msg");
    configuration.setGlobally(el::ConfigurationType::Filename, filePath);
    configuration.setGlobally(el::ConfigurationType::ToStandardOutput, "false");
    configuration.setGlobally(el::ConfigurationType::MaxLogFileSize, kMaxLogFileBytes);

    el::Loggers::addFlag(el::LoggingFlag::StrictLogFileSizeCheck);
    try {
        el::Loggers::reconfigureAllLoggers(configuration);
    } catch (const std::ios_base::failure &) {
        // The file cannot be opened: lines still reach the debugger output.
    }
}

std::string logProcessIdSpecifier(const el::LogMessage *)
{
    return std::to_string(GetCurrentProcessId());
}

std::string logThreadIdSpecifier(const el::LogMessage *)
{
    thread_local std::ostringstream stream;
    stream.str(std::string());
    stream.clear();
    stream << std::this_thread::get_id();
    return stream.str();
}

std::string rolledLogFileName(const char *path)
{
    if (!path)
        return std::string();
    std::string name(path);
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    const size_t length = std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S_", &local);
    const size_t slash = name.find_last_of("/\\");
    const size_t insertAt = slash == std::string::npos ? 0 : slash + 1;
    name.insert(insertAt, stamp, length);
    return name + ".zip";
}

namespace EasyLog {

void logOnLogThreadExit(QtMsgType type, const QString &line)
{
    const std::string text = line.toStdString();
    switch (type) {
    case QtDebugMsg:
        CLOG(DEBUG, kLoggerId) << text;
        break;
    case QtWarningMsg:
        CLOG(WARNING, kLoggerId) << text;
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        CLOG(ERROR, kLoggerId) << text;
        break;
    case QtInfoMsg:
        CLOG(INFO, kLoggerId) << text;
        break;
    default:
        break;
    }
    sendToDebugger(line);
}

void setApplicationArguments(int argc, char **argv)
{
    START_EASYLOGGINGPP(argc, argv);
    // Until the log file is configured, lines go to the debugger copy only:
    // standard output belongs to the program's own output (help text).
    el::Configurations quiet;
    quiet.setToDefault();
    quiet.setGlobally(el::ConfigurationType::ToStandardOutput, "false");
    quiet.setGlobally(el::ConfigurationType::ToFile, "false");
    el::Loggers::reconfigureAllLoggers(quiet);
}

} // namespace EasyLog

} // namespace Ovrana
