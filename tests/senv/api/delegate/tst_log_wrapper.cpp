/*
 * Feeds messages straight to the Qt message handler and checks the lines that reach the log file,
 * or standard error when the file can't be opened. Before each test function and data row, init()
 * configures a fresh log path and starts thread B; a test that wants queued logging then calls
 * startLogObject(). While thread B runs, drainLogThread() has to come before fileLines(), because
 * lines are written there and not by the caller. Other tests end or block thread B on purpose to
 * see which lines are written directly. cleanup() stops the thread and expects the log object to
 * be gone with it.
 */
#include "senv/api/delegate/LogObject.h"
#include "senv/api/delegate/logwrapper.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <easylogging++.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// Redirects standard error (the debugger output on Linux) into a file.
class StderrCapture
{
public:
    // Swaps the descriptor itself, so output written through stderr and output written directly to
    // descriptor 2 both land in the file.
    explicit StderrCapture(const QString &path)
        : m_path(path)
    {
        // Text buffered earlier belongs to the old target and has to leave before the switch.
        fflush(stderr);
        // This duplicate is the only way back to the original standard error once dup2 has
        // replaced it.
        m_saved = dup(STDERR_FILENO);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Descriptor 2 now refers to the file on its own, so the first descriptor can be closed.
        dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StderrCapture() { restore(); }

    // Ends the capture before reading, so buffered output is complete in the file and later test
    // output goes to the real standard error again.
    QString text()
    {
        restore();
        QFile file(m_path);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

private:
    void restore()
    {
        // A negative value means the capture has already ended; the destructor after text() then
        // does nothing.
        if (m_saved < 0)
            return;
        // Buffered text still belongs to the file, so it is flushed before the descriptor is
        // switched back.
        fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }
    QString m_path;
    int m_saved = -1;
};

// Gives the calling thread's id in the decimal form the log lines carry, so it has to be called on
// the thread that emits the message.
QString threadIdText()
{
    return QString::number(quint64(quintptr(QThread::currentThreadId())));
}

// Takes the type as a plain int so that a value outside QtMsgType, such as 9, can be passed. The
// context keeps the pointers without copying the strings, which therefore have to last for the
// whole call. Since the handler is called directly, Qt does not abort after a fatal message.
void emitMessage(int type, const char *file, int line, const char *function, const QString &text)
{
    const QMessageLogContext context(file, line, function, "default");
    Ovrana::qtMessageHandler(QtMsgType(type), context, text);
}

} // namespace

class TestLogWrapper : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lineOfEachMessage_data();
    void lineOfEachMessage();
    void withoutLogObject_data();
    void withoutLogObject();
    void linesOfEachThreadKeepTheirOrder();
    void linesQueuedAtQuitAreWritten();
    void fatalLineIsWrittenAtOnce();
    void fileIsCappedAtItsLimit();
    void unopenableFileLeavesDebuggerCopy();
    void specifiersAndRolledName();

private:
    // Waits until thread B has handled everything queued to it so far.
    void drainLogThread();
    // Returns an empty list when the file doesn't exist, which is how a test sees that nothing was
    // logged.
    QStringList fileLines() const;
    void startLogObject();

    QTemporaryDir m_dir;
    QString m_logPath;
    QThread *m_threadB = nullptr;
    // Lives on thread B and serves only as a target for calls that have to run there.
    QObject *m_probe = nullptr;
};

void TestLogWrapper::init()
{
    // Counts across the whole run, so each function and data row gets its own folder: log1, log2
    // and so on. Lines of an earlier test can't be counted in a later one.
    static int run = 0;
    m_logPath = m_dir.filePath(QStringLiteral("log%1/Korvessa.log").arg(++run));
    Ovrana::configureLogging(m_logPath.toStdString());
    m_threadB = new QThread;
    m_probe = new QObject;
    m_probe->moveToThread(m_threadB);
    // The probe has no parent and belongs to thread B, so it is deleted as that thread finishes.
    QObject::connect(m_threadB, &QThread::finished, m_probe, &QObject::deleteLater);
    m_threadB->start(QThread::IdlePriority);
}

void TestLogWrapper::cleanup()
{
    // A QThread must have finished before it is deleted. Tests that have already stopped the
    // thread pass through here too; quit() and wait() then have nothing left to do.
    m_threadB->quit();
    m_threadB->wait();
    delete m_threadB;
    m_threadB = nullptr;
    // Holds for every test, whether the object was never created or ended with its thread.
    QVERIFY(!Ovrana::LogObject::exists());
}

void TestLogWrapper::startLogObject()
{
    Ovrana::createLogObject(m_threadB);
    QVERIFY(Ovrana::LogObject::exists());
}

void TestLogWrapper::drainLogThread()
{
    // Returns only after the empty function has run on thread B, behind everything posted there
    // earlier. It needs a running event loop: with thread B finished or blocked for good, the call
    // would not return.
    QMetaObject::invokeMethod(m_probe, [] {}, Qt::BlockingQueuedConnection);
}

QStringList TestLogWrapper::fileLines() const
{
    QFile file(m_logPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts drops the piece after the final newline, so the list size equals the
    // number of lines written.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestLogWrapper::lineOfEachMessage_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expectedTail"); // after the thread id; empty: no file line

    QTest::newRow("warning") << int(QtWarningMsg) << QByteArray("a.cpp") << 12 << QByteArray("f")
                             << "open file failed" << "[a.cpp:12][f]>>open file failed";
    // The null arrays become null pointers in the context, which have to print as empty fields:
    // "[:0][]".
    QTest::newRow("debug without context") << int(QtDebugMsg) << QByteArray() << 0 << QByteArray()
                                           << "plain" << "[:0][]>>plain";
    QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("b.cpp") << 7 << QByteArray("g")
                              << "x" << "[b.cpp:7][g]>>x";
    QTest::newRow("info") << int(QtInfoMsg) << QByteArray("c.cpp") << 1 << QByteArray("h")
                          << "log init." << "[c.cpp:1][h]>>log init.";
    // Guards against filling the line in one value at a time, where the %1 in the file name or the
    // text would be taken for a placeholder and replaced.
    QTest::newRow("placeholders stay text") << int(QtWarningMsg) << QByteArray("%1.cpp") << 3
                                            << QByteArray("%7") << "ratio %1 %2"
                                            << "[%1.cpp:3][%7]>>ratio %1 %2";
    QTest::newRow("utf-8 text") << int(QtWarningMsg) << QByteArray("d.cpp") << 2 << QByteArray("k")
                                << QString::fromUtf8("Emissivität 0,95 – 温度 25 °C")
                                << QString::fromUtf8("[d.cpp:2][k]>>Emissivität 0,95 – 温度 25 °C");
    // Type 9 is none of Qt's message types; the null tail stands for no line in the file.
    QTest::newRow("unknown type") << 9 << QByteArray("e.cpp") << 4 << QByteArray("m") << "lost"
                                  << QString();
}

void TestLogWrapper::lineOfEachMessage()
{
    QFETCH(int, type);
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QByteArray, function);
    QFETCH(QString, text);
    QFETCH(QString, expectedTail);

    static const QMap<int, QString> names = {{QtDebugMsg, "QtDebug"},
                                             {QtWarningMsg, "QtWarning"},
                                             {QtCriticalMsg, "QtCritical"},
                                             {QtInfoMsg, "QtInfoMsg"}};
    startLogObject();
    // One millisecond of slack keeps a stamp cut to whole milliseconds from seeming older than the
    // call.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    // Tests for null rather than empty, so a row can tell a missing context from an empty name.
    emitMessage(type, file.isNull() ? nullptr : file.constData(), line,
                function.isNull() ? nullptr : function.constData(), text);
    drainLogThread();

    const QStringList lines = fileLines();
    if (expectedTail.isEmpty()) {
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('|')));
        return;
    }
    QCOMPARE(lines.size(), 1);
    const QRegularExpression pattern(QStringLiteral("^\\[(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d,\\d{3})\\]"));
    const QRegularExpressionMatch match = pattern.match(lines.first());
    QVERIFY2(match.hasMatch(), qPrintable(lines.first()));
    const QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd hh:mm:ss,zzz"));
    // The logged time has to lie between the moment before the call and now, which rules out a
    // fixed or badly formatted stamp.
    QVERIFY(stamp >= before && stamp <= QDateTime::currentDateTime());
    const QString rest = lines.first().mid(match.capturedLength());
    // The arg() overload with several strings replaces all markers in one pass, so a %1 inside
    // expectedTail stays as it is. Chained arg() calls would break the placeholder row.
    QCOMPARE(rest, QStringLiteral("[%1][][%2]%3").arg(names.value(type), threadIdText(), expectedTail));
}

void TestLogWrapper::withoutLogObject_data()
{
    QTest::addColumn<bool>("afterThreadEnded");
    QTest::newRow("never created") << false;
    QTest::newRow("log thread ended") << true;
}

void TestLogWrapper::withoutLogObject()
{
    QFETCH(bool, afterThreadEnded);
    if (afterThreadEnded) {
        startLogObject();
        // Ending the thread takes the log object with it, so both rows reach the same state by
        // different routes.
        m_threadB->quit();
        m_threadB->wait();
    }
    QVERIFY(!Ovrana::LogObject::exists());

    emitMessage(QtWarningMsg, "a.cpp", 12, "f", QStringLiteral("one"));
    emitMessage(QtDebugMsg, "a.cpp", 13, "f", QStringLiteral("two"));

    // No draining here: without a log object the lines have to be in the file as soon as the calls
    // return.
    const QStringList lines = fileLines();
    // Each message leaves two lines, the fixed notice and then the message itself, so two messages
    // make four.
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("log thread already exist!"));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("[QtWarning][][%1][a.cpp:12][f]>>one").arg(threadIdText())));
    QCOMPARE(lines.at(2), QStringLiteral("log thread already exist!"));
    QVERIFY(lines.at(3).endsWith(QStringLiteral("[QtDebug][][%1][a.cpp:13][f]>>two").arg(threadIdText())));
}

void TestLogWrapper::linesOfEachThreadKeepTheirOrder()
{
    startLogObject();
    const int threadCount = 4;
    const int perThread = 400;
    std::vector<std::thread> writers;
    // Sized up front so that each writer fills only its own element; the ids are read after the
    // threads have been joined.
    QVector<QString> ids(threadCount);
    for (int t = 0; t < threadCount; ++t) {
        writers.emplace_back([t, &ids] {
            ids[t] = threadIdText();
            for (int i = 0; i < perThread; ++i)
                emitMessage(QtInfoMsg, "w.cpp", t, "run", QStringLiteral("%1 %2").arg(t).arg(i));
        });
    }
    // Joining first means every message has been handed over before the drain marks the end of the
    // queue.
    for (std::thread &writer : writers)
        writer.join();
    drainLogThread();

    // Captures the thread id, the context line, the writer number and the running number. The
    // context line and the writer number are both t, and the single digit limits the pattern to
    // ten writers.
    const QRegularExpression pattern(QStringLiteral("\\]\\[QtInfoMsg\\]\\[\\]\\[(\\d+)\\]\\[w\\.cpp:(\\d)\\]\\[run\\]>>(\\d) (\\d+)$"));
    QVector<int> next(threadCount, 0);
    const QStringList lines = fileLines();
    // 4 writers times 400 lines make 1600; a smaller count would mean lost lines.
    QCOMPARE(lines.size(), threadCount * perThread);
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = pattern.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        const int t = match.captured(3).toInt();
        QCOMPARE(match.captured(2).toInt(), t);
        QCOMPARE(match.captured(1), ids.at(t));
        // Lines of different writers may mix, but within one writer the numbers have to rise by
        // one. After ">>2 16" the next line of writer 2 has to be ">>2 17".
        QCOMPARE(match.captured(4).toInt(), next[t]);
        ++next[t];
    }
}

void TestLogWrapper::linesQueuedAtQuitAreWritten()
{
    startLogObject();
    // Thread B is busy while the last lines are queued and the thread is
    // told to quit, as at a shutdown with the idle-priority log thread behind.
    QSemaphore busy;
    // busy reports that thread B has entered the blocked function, and hold keeps it there until
    // the test lets go.
    QSemaphore hold;
    QMetaObject::invokeMethod(
        m_probe,
        [&busy, &hold] {
            busy.release();
            hold.acquire();
        },
        Qt::QueuedConnection);
    // From here on thread B is stuck, so none of the 21 lines below can be handled before quit()
    // is called.
    busy.acquire();
    for (int i = 0; i < 20; ++i)
        emitMessage(QtInfoMsg, "s.cpp", 1, "stop", QStringLiteral("queued %1").arg(i));
    emitMessage(QtInfoMsg, "s.cpp", 2, "stop", QStringLiteral("[SUCC] log release."));
    // The loop is told to end while the lines still wait, and they have to reach the file all the
    // same.
    m_threadB->quit();
    hold.release();
    m_threadB->wait();
    QVERIFY(!Ovrana::LogObject::exists());
    // Written directly once the log object is gone.
    emitMessage(QtInfoMsg, "s.cpp", 3, "stop", QStringLiteral("after"));

    const QStringList lines = fileLines();
    // 20 queued lines, the release line, the notice and the final message make 23.
    QCOMPARE(lines.size(), 23);
    for (int i = 0; i < 20; ++i)
        QVERIFY2(lines.at(i).endsWith(QStringLiteral(">>queued %1").arg(i)), qPrintable(lines.at(i)));
    QVERIFY(lines.at(20).endsWith(QStringLiteral(">>[SUCC] log release.")));
    QVERIFY(lines.at(21).contains(QStringLiteral("log thread already exist!")));
    QVERIFY(lines.at(22).endsWith(QStringLiteral(">>after")));
}

void TestLogWrapper::fatalLineIsWrittenAtOnce()
{
    startLogObject();
    QSemaphore hold;
    {
        // A failing check returns from the test early; the guard still frees thread B then, so
        // that cleanup() doesn't wait forever. The inner braces make it release before the drain
        // below.
        const auto releaseThreadB = qScopeGuard([&hold] { hold.release(); });
        // There is no need to wait for this call to start: it is posted ahead of the warning, and
        // thread B handles the two in that order.
        QMetaObject::invokeMethod(m_probe, [&hold] { hold.acquire(); }, Qt::QueuedConnection);

        emitMessage(QtWarningMsg, "a.cpp", 1, "f", QStringLiteral("queued"));
        emitMessage(QtFatalMsg, "a.cpp", 2, "f", QStringLiteral("about to abort"));
        // Thread B is held, so only a line written on the calling thread can be there.
        const QStringList lines = fileLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(QStringLiteral("[QtFatal][][%1][a.cpp:2][f]>>about to abort").arg(threadIdText())));
    }
    drainLogThread();
    const QStringList lines = fileLines();
    // The fatal line overtook the warning, which is written second once thread B runs again.
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(1).endsWith(QStringLiteral(">>queued")));
}

void TestLogWrapper::fileIsCappedAtItsLimit()
{
    const qint64 limit = 10240000;
    // 99 characters and a newline make 100 bytes per line.
    const QString line = QString(99, QLatin1Char('x'));
    qint64 written = 0;
    qint64 largest = 0;
    // Writes 200,000 bytes past the limit, which takes 104,400 lines, so the cap has to take
    // effect once on the way.
    for (int i = 0; written < limit + 200000; ++i) {
        Ovrana::EasyLog::logOnLogThreadExit(QtDebugMsg, line);
        written += line.size() + 1;
        if (i % 1000 == 0)
            largest = qMax(largest, QFileInfo(m_logPath).size());
    }
    largest = qMax(largest, QFileInfo(m_logPath).size());
    QVERIFY2(largest <= limit, qPrintable(QString::number(largest)));
    // Proves that the file started over at the cap: 10,440,000 written less 10,240,000 leaves
    // 200,000, plus one line of tolerance.
    QVERIFY(QFileInfo(m_logPath).size() < written - limit + line.size() + 1);
}

void TestLogWrapper::unopenableFileLeavesDebuggerCopy()
{
    // A plain file where the log path needs a folder, so the log file can't be created beneath it.
    QFile blocker(m_dir.filePath(QStringLiteral("not-a-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    StderrCapture capture(m_dir.filePath(QStringLiteral("stderr.txt")));
    // Replaces the path init() set. The capture is already running, so output from this failing
    // setup is caught too.
    Ovrana::configureLogging((blocker.fileName() + QStringLiteral("/log/Korvessa.log")).toStdString());

    startLogObject();
    emitMessage(QtWarningMsg, "a.cpp", 12, "f", QStringLiteral("still running"));
    emitMessage(9, "a.cpp", 13, "f", QStringLiteral("unknown type"));
    drainLogThread();

    const QString debugger = capture.text();
    QVERIFY2(debugger.contains(QStringLiteral("[QtWarning][][%1][a.cpp:12][f]>>still running\n").arg(threadIdText())),
             qPrintable(debugger));
    // An unknown type leaves no line in the log file, yet its debugger copy appears, with an empty
    // type name.
    QVERIFY(debugger.contains(QStringLiteral("[][][%1][a.cpp:13][f]>>unknown type\n").arg(threadIdText())));
    QVERIFY(!QFile::exists(blocker.fileName() + QStringLiteral("/log/Korvessa.log")));
}

void TestLogWrapper::specifiersAndRolledName()
{
    QVERIFY(el::Helpers::hasCustomFormatSpecifier("%process"));
    QVERIFY(el::Helpers::hasCustomFormatSpecifier("%mythread"));
    QCOMPARE(Ovrana::logProcessIdSpecifier(nullptr), std::to_string(getpid()));

    // The specifier prints the thread id as the standard library streams it, so the expected text
    // is built the same way instead of with threadIdText().
    std::ostringstream own;
    own << std::this_thread::get_id();
    QCOMPARE(Ovrana::logThreadIdSpecifier(nullptr), own.str());
    QCOMPARE(Ovrana::logThreadIdSpecifier(nullptr), own.str()); // the stream is emptied between uses
    std::string other;
    std::thread([&other] { other = Ovrana::logThreadIdSpecifier(nullptr); }).join();
    QVERIFY(other != own.str() && !other.empty());

    // A rolled file stays in its folder and gets fourteen digits and an underscore before its name
    // and .zip after it.
    const QString rolled = QString::fromStdString(Ovrana::rolledLogFileName("/home/u/Public/Korvessa/log/Korvessa.log"));
    QVERIFY2(QRegularExpression(QStringLiteral("^/home/u/Public/Korvessa/log/\\d{14}_Korvessa\\.log\\.zip$")).match(rolled).hasMatch(),
             qPrintable(rolled));
    // A bare file name has to work as well, with no folder or slash put in front.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d{14}_a\\.log\\.zip$"))
                .match(QString::fromStdString(Ovrana::rolledLogFileName("a.log"))).hasMatch());
    QCOMPARE(Ovrana::rolledLogFileName(nullptr), std::string());
}

QTEST_GUILESS_MAIN(TestLogWrapper)
#include "tst_log_wrapper.moc"
