#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Runs the real program with its own HOME and TMPDIR, so its data folder and
// its single-instance guard belong to this test alone. A start may be given
// another home or temporary folder below the test's root.
class TestAppProgram : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void help_data();
    void help();
    void startsNormally_data();
    void startsNormally();
    void singleInstance();
    void secondStartLeavesTheLibraryAlone_data();
    void secondStartLeavesTheLibraryAlone();
    void otherHomesRunSideBySide();
    void killedInstancesDoNotBlockTheNextStart();
    void startUpClearsTheCacheAndWritesItsFiles();
    void fileSizeLimitLeavesItRunning();
    void licencesBesideTheProgram_data();
    void licencesBesideTheProgram();
    void everyLicenceIsAPackagesOwn();

private:
    void start(QProcess &process, const QStringList &arguments, const QString &home = QStringLiteral("home"),
               const QString &temporaryFolder = QStringLiteral("tmp"));
    QByteArray logText(const QString &home = QStringLiteral("home")) const;
    bool startedUp(QProcess &process, int startUps, const QString &home = QStringLiteral("home"));
    static void refused(QProcess &process);
    static void stop(QProcess &process);

    std::unique_ptr<QTemporaryDir> m_root;
};

void TestAppProgram::init()
{
    m_root.reset(new QTemporaryDir);
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkpath("home/.config"));
    QVERIFY(QDir(m_root->path()).mkpath("tmp"));
}

void TestAppProgram::start(QProcess &process, const QStringList &arguments, const QString &home,
                           const QString &temporaryFolder)
{
    QVERIFY(QDir(m_root->path()).mkpath(home + "/.config"));
    QVERIFY(QDir(m_root->path()).mkpath(temporaryFolder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", m_root->filePath(home));
    environment.insert("XDG_CONFIG_HOME", m_root->filePath(home + "/.config"));
    environment.insert("TMPDIR", m_root->filePath(temporaryFolder));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/Korvessa", arguments);
    QVERIFY(process.waitForStarted());
}

QByteArray TestAppProgram::logText(const QString &home) const
{
    QFile log(m_root->filePath(home + "/Public/Korvessa/log/Korvessa.log"));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

// True once the log shows `startUps` completed start-ups (the program holds
// its single-instance guard by then) while the program still runs. A loaded
// machine may take long: the bound is generous, the wait ends as soon as
// the line is there.
bool TestAppProgram::startedUp(QProcess &process, int startUps, const QString &home)
{
    const bool done = QTest::qWaitFor(
        [&] { return process.state() != QProcess::Running || logText(home).count(">>load plugin.") >= startUps; },
        90000);
    if (done && process.state() == QProcess::Running)
        return true;
    qWarning().noquote() << "program ended early, exit code" << process.exitCode() << "status"
                         << process.exitStatus() << process.readAllStandardError().right(3000)
                         << process.readAllStandardOutput().right(3000) << "log:" << logText(home).right(3000);
    return false;
}

// A start that finds the library owned ends at once with -1 and says nothing.
void TestAppProgram::refused(QProcess &process)
{
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 255);
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

void TestAppProgram::stop(QProcess &process)
{
    // A normal stop, through the program's shut-down.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
    }
}

void TestAppProgram::help_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("-h") << "-h";
    QTest::newRow("--help") << "--help";
    QTest::newRow("-?") << "-?";
}

void TestAppProgram::help()
{
    QFETCH(QString, option);
    // A running instance does not stop the help text.
    QProcess first;
    start(first, {});
    QVERIFY(startedUp(first, 1));

    QProcess process;
    start(process, {option});
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QByteArray out = process.readAllStandardOutput();
    QVERIFY(out.contains("Usage:"));
    QVERIFY(out.contains("-t, --Tool"));
    QVERIFY(out.contains("Open the program in tool mode."));
    QVERIFY(out.contains("-F, --File <path>"));
    QVERIFY(out.contains("The file to Parse."));
    QVERIFY(out.contains("-D <directory>"));
    QVERIFY(out.contains("Batch analysis of all materials in the directory."));
    stop(first);
}

void TestAppProgram::startsNormally_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("version") << QStringList{"-v"};
    QTest::newRow("undeclared option") << QStringList{"-x"};
    QTest::newRow("missing value") << QStringList{"-D"};
    QTest::newRow("picture") << QStringList{"a.jpg"};
}

void TestAppProgram::startsNormally()
{
    QFETCH(QStringList, arguments);
    QProcess process;
    start(process, arguments);
    QVERIFY(startedUp(process, 1));
    stop(process);
}

void TestAppProgram::singleInstance()
{
    QProcess first;
    start(first, {});
    QVERIFY(startedUp(first, 1));

    QProcess second;
    start(second, {});
    refused(second);

    QProcess tool;
    start(tool, {"-t"});
    QVERIFY(startedUp(tool, 2));
    stop(tool);

    // A killed instance leaves its guard behind; the next start clears it.
    first.kill();
    QVERIFY(first.waitForFinished());
    QProcess again;
    start(again, {});
    QVERIFY(startedUp(again, 3));
    stop(again);
}

void TestAppProgram::secondStartLeavesTheLibraryAlone_data()
{
    QTest::addColumn<QString>("temporaryFolder");
    QTest::newRow("same temporary folder") << "tmp";
    QTest::newRow("other temporary folder") << "tmp-second";
}

// The second start of the same home is refused before it touches the
// first's files, whatever temporary folder it is given.
void TestAppProgram::secondStartLeavesTheLibraryAlone()
{
    QFETCH(QString, temporaryFolder);
    QProcess first;
    start(first, {});
    QVERIFY(startedUp(first, 1));
    // Its last step of start-up, the analysis tab, is built: the library is
    // open and in use.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(">>[SUCC] FileAnalysisTab Tab Finished."), 90000);

    const QString data = m_root->filePath("home/Public/Korvessa/");
    QFile spilled(data + "Cache/7.dat");
    QVERIFY(spilled.open(QIODevice::WriteOnly));
    spilled.write("spilled block");
    spilled.close();
    QFile database(data + "db/CollectionDatabase.db");
    QVERIFY(database.open(QIODevice::ReadOnly));
    const QByteArray databaseBytes = database.readAll();
    database.close();
    const QDateTime databaseModified = QFileInfo(database).lastModified();

    QProcess second;
    start(second, {}, "home", temporaryFolder);
    refused(second);

    QVERIFY(spilled.exists());
    QCOMPARE(spilled.size(), qint64(13));
    QCOMPARE(logText().count(">>log init."), 1);
    QVERIFY(!logText().contains(">>[SUCC] log release."));
    QVERIFY(database.open(QIODevice::ReadOnly));
    QCOMPARE(database.readAll(), databaseBytes);
    QCOMPARE(QFileInfo(database).lastModified(), databaseModified);
    QVERIFY(first.state() == QProcess::Running);
    stop(first);
}

// Two users, each with a library in a home of their own, share one temporary
// folder and run side by side.
void TestAppProgram::otherHomesRunSideBySide()
{
    QProcess first;
    start(first, {}, "home", "tmp");
    QVERIFY(startedUp(first, 1, "home"));
    QProcess second;
    start(second, {}, "other-home", "tmp");
    QVERIFY(startedUp(second, 1, "other-home"));
    QVERIFY(first.state() == QProcess::Running);
    stop(second);
    stop(first);
}

// A killed instance leaves nothing that holds the library: each next start
// runs, with the temporary folder of the killed one or another, and the last
// one still keeps a second start out.
void TestAppProgram::killedInstancesDoNotBlockTheNextStart()
{
    const QStringList temporaryFolders{"tmp", "tmp-b", "tmp", "tmp-c"};
    for (int i = 0; i < temporaryFolders.size(); ++i) {
        QProcess process;
        start(process, {}, "home", temporaryFolders.at(i));
        QVERIFY2(startedUp(process, i + 1), qPrintable(QString("start %1").arg(i + 1)));
        if (i + 1 < temporaryFolders.size()) {
            process.kill();
            QVERIFY(process.waitForFinished());
            continue;
        }
        QProcess second;
        start(second, {}, "home", "tmp-d");
        refused(second);
        stop(process);
    }
}

void TestAppProgram::startUpClearsTheCacheAndWritesItsFiles()
{
    const QString data = m_root->filePath("home/Public/Korvessa/");
    QVERIFY(QDir().mkpath(data + "Cache/old"));
    for (const char *name : {"Cache/1.dat", "Cache/old/2.dat", "Cache/.hidden"}) {
        QFile file(data + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    QProcess process;
    start(process, {});
    QVERIFY(startedUp(process, 1));
    QCOMPARE(QDir(data + "Cache").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{".hidden"});

    QFile record(data + "UserRecord.ini");
    QByteArray recordText;
    const auto readRecord = [&] {
        if (record.open(QIODevice::ReadOnly)) {
            recordText = record.readAll();
            record.close();
        }
        return recordText.contains("[BaseRecord]");
    };
    QTRY_VERIFY_WITH_TIMEOUT(readRecord(), 90000);
    QVERIFY(recordText.contains("RecordVersion=V1.1.0"));

    QFile log(data + "log/Korvessa.log");
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray logText = log.readAll();
    const int init = logText.indexOf(">>log init.");
    QVERIFY(init >= 0);
    QVERIFY(logText.indexOf(">>load plugin.") > init);

    // SIGTERM ends the run through the normal shut-down.
    QVERIFY(QDir().mkpath(data + "temp"));
    QFile leftover(data + "temp/temp.wav");
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    process.terminate();
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(!leftover.exists());
    log.seek(0);
    const QByteArray finalLog = log.readAll();
    QVERIFY(finalLog.lastIndexOf(">>[SUCC] log release.") > finalLog.lastIndexOf(">>load plugin."));
}

namespace {

// The program started as a shell with "ulimit -f" starts it: under a
// file-size limit, the signal of a write past it at its default, which ends
// a process that does not handle it.
class LimitedRun
{
public:
    bool start(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
               rlim_t limit)
    {
        std::vector<std::string> texts{program.toStdString()};
        for (const QString &argument : arguments)
            texts.push_back(argument.toStdString());
        const std::size_t argumentCount = texts.size();
        for (const QString &entry : environment.toStringList())
            texts.push_back(entry.toStdString());
        std::vector<char *> argv;
        std::vector<char *> envp;
        for (std::size_t i = 0; i < texts.size(); ++i)
            (i < argumentCount ? argv : envp).push_back(&texts[i][0]);
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            const rlimit size = {limit, limit};
            struct sigaction fallback = {};
            fallback.sa_handler = SIG_DFL;
            sigemptyset(&fallback.sa_mask);
            if (setrlimit(RLIMIT_FSIZE, &size) != 0 || sigaction(SIGXFSZ, &fallback, nullptr) != 0)
                _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        return m_pid > 0;
    }
    bool running()
    {
        if (m_pid <= 0 || m_ended)
            return false;
        m_ended = waitpid(m_pid, &m_status, WNOHANG) == m_pid;
        return !m_ended;
    }
    // SIGTERM, as at log-out; true once the program ended by itself.
    bool stop()
    {
        if (running())
            ::kill(m_pid, SIGTERM);
        if (QTest::qWaitFor([this] { return !running(); }, 20000))
            return true;
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, &m_status, 0);
        m_ended = true;
        return false;
    }
    QString how() const
    {
        if (!m_ended)
            return QStringLiteral("running");
        if (WIFSIGNALED(m_status))
            return QStringLiteral("killed by signal %1").arg(WTERMSIG(m_status));
        return QStringLiteral("exit code %1").arg(WEXITSTATUS(m_status));
    }

private:
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_ended = false;
};

} // namespace

// Under "ulimit -f 500" a picture larger than the limit is opened (in tool
// mode, beside nothing): the cache file the analysis writes for it cannot
// be written, which ends no process; the program goes on and ends normally.
void TestAppProgram::fileSizeLimitLeavesItRunning()
{
    const QString picture = m_root->filePath("Electric_motor.jpg");
    QVERIFY(QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/ExamplePic/Electric_motor.jpg", picture));
    const rlim_t limit = 500 * 1024;
    QVERIFY(QFileInfo(picture).size() > qint64(limit));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", m_root->filePath("home"));
    environment.insert("XDG_CONFIG_HOME", m_root->filePath("home/.config"));
    environment.insert("TMPDIR", m_root->filePath("tmp"));
    environment.insert("QT_QPA_PLATFORM", "offscreen");

    LimitedRun run;
    QVERIFY(run.start(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/Korvessa", {"-t", "-F", picture}, environment,
                      limit));
    const QByteArray unwritten = "fopen error";
    QVERIFY(QTest::qWaitFor([&] { return !run.running() || logText().contains(unwritten); }, 120000));
    QVERIFY2(run.running(), qPrintable(run.how() + "\n" + QString::fromLocal8Bit(logText().right(3000))));
    QVERIFY(run.stop());
    QCOMPARE(run.how(), QStringLiteral("exit code 0"));
}

// The folder the About dialog opens holds the copyright text of each
// package the program is made of, as the package ships it.
void TestAppProgram::licencesBesideTheProgram_data()
{
    QTest::addColumn<QString>("package");
    for (const char *package : {"libqt5core5a", "libqt5gui5", "libqt5widgets5", "libqt5sql5", "libqt5svg5",
                                "libqt5printsupport5", "libqt5sql5-sqlite", "libsqlite3-0", "libjpeg62-turbo",
                                "libexif12", "zlib1g", "libeasyloggingpp-dev", "libstdc++6", "libc6"})
        QTest::newRow(package) << QString::fromLatin1(package);
}

void TestAppProgram::licencesBesideTheProgram()
{
    QFETCH(QString, package);
    const QString folder = qEnvironmentVariable("KORVESSA_BIN_DIR") + "/Open Source Software Licenses";
    QFile shipped(folder + "/" + package + ".txt");
    QVERIFY2(shipped.open(QIODevice::ReadOnly), qPrintable(shipped.fileName()));
    QFile source("/usr/share/doc/" + package + "/copyright");
    QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
    QCOMPARE(shipped.readAll(), source.readAll());
}

// Nothing else lies there: every text is an installed package's own.
void TestAppProgram::everyLicenceIsAPackagesOwn()
{
    const QDir folder(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/Open Source Software Licenses");
    const QFileInfoList entries = folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QVERIFY(entries.size() >= 14);
    for (const QFileInfo &entry : entries) {
        QVERIFY2(entry.isFile() && entry.suffix() == "txt", qPrintable(entry.fileName()));
        QFile source("/usr/share/doc/" + entry.completeBaseName() + "/copyright");
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(entry.fileName()));
        QFile shipped(entry.filePath());
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        QCOMPARE(shipped.readAll(), source.readAll());
    }
}

QTEST_GUILESS_MAIN(TestAppProgram)
#include "tst_app_program.moc"
