// The program killed in the middle of a library move made through Settings >
// Preferences, or quit from the File menu while the move runs, then started
// again: the library folder it shows is the one that holds the pictures and
// every picture is whole where its row says; the move made again then goes
// through without a folder emptied by hand, and the next import goes to the
// new folder too. A quit ends the program by itself.
//
// The program runs in child processes of this test (the same binary, with
// KORVESSA_MOVE_CHILD set), each over a home of its own, so the kill is a
// real SIGKILL and a quit really has to end the process. The child kills
// itself at a moment it is told of: the notice that the rows name the moved
// files, or the system's word that the first copy was begun or the first
// old file deleted.
#include "FrameTestApp.h"
#include "LibraryAnalysisSession.h"

#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/frame/CoverPage.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <future>
#include <memory>
#include <shared_mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Ovrana;

namespace {

const char kChildMode[] = "KORVESSA_MOVE_CHILD";
const char kTarget[] = "KORVESSA_MOVE_TARGET";
const QStringList examples{QStringLiteral("Transformer.jpg"), QStringLiteral("Window_frame.jpg"),
                           QStringLiteral("Pipe_run.jpg")};
const QString later = QStringLiteral("Roof.jpg");

void killNow()
{
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
}

// A library of the examples, then a move to the target through the
// preferences; the child dies at `moment` and never returns.
int moveAndDie(const QString &pictures, const QString &moment)
{
    LibraryAnalysisSession session(pictures, QStringLiteral("killed-move-side"));
    if (!session.start(examples))
        return 10;
    const QString target = qEnvironmentVariable(kTarget);
    if (moment == QLatin1String("rows")) {
        // The rows name the new files now; nothing else has changed yet.
        QObject::connect(findMaterialManager(), &MaterialManager::signalMaterialFilesMoved, [] { killNow(); });
    } else {
        // The first copy begun, or the first old file gone: the system tells
        // a thread of ours, which kills the program while it goes on.
        const bool copies = moment == QLatin1String("copies");
        const QString watched = copies ? target : session.libraryFolder();
        const int watch = inotify_init1(IN_CLOEXEC);
        if (watch < 0
            || inotify_add_watch(watch, QFile::encodeName(watched).constData(), copies ? IN_CREATE : IN_DELETE) < 0)
            return 11;
        std::thread([watch] {
            char event[4096];
            if (::read(watch, event, sizeof event) > 0)
                killNow();
        }).detach();
    }
    if (!session.chooseLibraryFolder(target))
        return 12;
    QTest::qWait(60000);
    return 13;
}

// Ends the child at once: a thread of its own may still wait on a file.
[[noreturn]] void failNow(int code)
{
    std::fflush(stdout);
    std::_Exit(code);
}

// A library of the examples, a move to the target through the preferences,
// and the program quit from its File menu (Quit, Ctrl+Q) as the move
// `moment`: begins, or copies a picture whose bytes come from a slow drive. The event loop runs
// as the program's does, and once it is left the child ends as the program
// does: the window goes, then the application object.
int moveAndQuit(const QString &pictures, const QString &moment)
{
    const QString analysis = QStringLiteral("FILE_ANALYSIS");
    // The slow drive's writer may find that the copy stopped reading.
    std::signal(SIGPIPE, SIG_IGN);
    // What the child holds back goes once the loop is left, before the
    // program's own steps of the quit: connected before its managers exist.
    std::promise<void> loopLeft;
    const std::shared_future<void> left = loopLeft.get_future().share();
    std::unique_ptr<std::shared_lock<std::shared_mutex>> held;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [&] {
        held.reset();
        loopLeft.set_value();
    });
    LibraryAnalysisSession session(pictures, QStringLiteral("quit-move-side"));
    if (!session.start(examples))
        return 10;
    std::atomic<bool> copying{false};
    std::thread drive;
    QString slowFile;
    QByteArray slowBytes;
    if (moment == QLatin1String("quit-begin")) {
        // The move waits for the library folder until the loop is left.
        held = std::make_unique<std::shared_lock<std::shared_mutex>>(MaterialManager::libraryFolderLock);
    } else {
        // The move copies by picture id; the first one's file is on the
        // slow drive, which gives its bytes once the loop is left. The user
        // works in the analysis tab, so no library cell reads that file.
        session.frame->switchToTab(analysis);
        QCoreApplication::processEvents();
        int first = INT_MAX;
        for (const QString &name : examples)
            first = std::min(first, session.id(name));
        slowFile = QString::fromStdString(findMaterialManager()->findMaterial(first)->getFileDir());
        QFile file(slowFile);
        if (!file.open(QIODevice::ReadOnly))
            return 15;
        slowBytes = file.readAll();
        file.close();
        if (!QFile::remove(slowFile) || ::mkfifo(QFile::encodeName(slowFile).constData(), 0600) != 0)
            return 15;
        drive = std::thread([path = QFile::encodeName(slowFile), bytes = slowBytes, left, &copying] {
            const int fd = ::open(path.constData(), O_WRONLY | O_CLOEXEC);
            copying = true;
            left.wait();
            for (qint64 written = 0; fd >= 0 && written < bytes.size();) {
                const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
                if (n <= 0)
                    break;
                written += n;
            }
            if (fd >= 0)
                ::close(fd);
        });
    }
    const QString tab = moment == QLatin1String("quit-begin") ? QStringLiteral("MATERIAL_MGMT") : analysis;
    if (!session.chooseLibraryFolder(qEnvironmentVariable(kTarget), tab))
        failNow(12);
    if (drive.joinable() && !QTest::qWaitFor([&copying] { return copying.load(); }, 60000))
        failNow(14);
    // File > Quit, the action Ctrl+Q triggers, once the event loop runs.
    QAction *quit = session.menus(tab)->getAction<TabWindow::FileMenu>(30);
    QTimer::singleShot(0, quit, &QAction::trigger);
    const int code = QCoreApplication::exec();
    if (drive.joinable())
        drive.join();
    session.stop();
    // The drive is quick again: a file the move left where it was holds
    // its bytes.
    if (!slowFile.isEmpty() && QFileInfo::exists(slowFile) && !QFileInfo(slowFile).isFile()) {
        QFile file(slowFile);
        if (!QFile::remove(slowFile) || !file.open(QIODevice::WriteOnly) || file.write(slowBytes) != slowBytes.size())
            return 17;
    }
    std::printf("QUIT\t%d\n", code);
    std::fflush(stdout);
    return 0;
}

QByteArray md5Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
}

// The rows of the library database, each with the md5 of its file.
void printRows(const char *kind, const QSqlDatabase &database)
{
    QSqlQuery rows(database);
    if (!rows.exec(QStringLiteral("SELECT file_name, file_dir FROM materials")))
        return;
    while (rows.next()) {
        const QString path = rows.value(1).toString();
        std::printf("%s\t%s\t%s\t%s\n", kind, qPrintable(rows.value(0).toString()), qPrintable(path),
                    md5Of(path).constData());
    }
}

// The program started again over what the killed one left: what it shows;
// then the move made again through the preferences and one more picture
// imported. All of it printed for the test.
int restartAndTell(const QString &pictures)
{
    LibraryAnalysisSession session(pictures, QStringLiteral("restarted-side"));
    if (!session.reopen())
        return 20;
    std::printf("SETTING\t%s\n", qPrintable(LocationsSetting().managePath()));
    std::printf("SHOWN\t%s\n", qPrintable(session.frame->preferencesDialog()->managePath()));
    printRows("BEFORE", session.database());
    std::fflush(stdout);

    const QString target = qEnvironmentVariable(kTarget);
    if (!session.chooseLibraryFolder(target))
        return 24;
    CoverPage *cover = session.frame->findChild<CoverPage *>();
    if (!QTest::qWaitFor([&] { return !cover->isBusy() && LocationsSetting().managePath() == target; }, 60000))
        return 25;
    const QString incoming = pictures + QStringLiteral("/incoming");
    if (!QDir().mkpath(incoming) || importExampleCopies(session.library(), incoming, {later}).isEmpty())
        return 21;
    MaterialManager *materials = findMaterialManager();
    const auto landed = [materials] {
        const int id = materials->findIdByName(later.toStdString());
        return id > 0 && !materials->isAwaitingCopy(id);
    };
    if (!QTest::qWaitFor(landed, 60000))
        return 22;
    printRows("ROW", session.database());
    std::fflush(stdout);
    session.stop();
    return 0;
}

int runChild(int argc, char *argv[])
{
    // The test gave the child its home; the library database starts from
    // the template, as on a first start.
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    const QString home = qEnvironmentVariable("HOME");
    const QString pictures = home + QStringLiteral("/pictures");
    const QString database = LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"));
    if (!QDir().mkpath(pictures) || !QDir().mkpath(QFileInfo(database).path()))
        return 2;
    if (!QFile::exists(database)
        && !QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/CollectionDatabase.db"), database))
        return 2;
    const QString mode = qEnvironmentVariable(kChildMode);
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [&](int, char **) {
        if (mode == QLatin1String("restart"))
            return restartAndTell(pictures);
        return mode.startsWith(QLatin1String("quit-")) ? moveAndQuit(pictures, mode) : moveAndDie(pictures, mode);
    });
}

} // namespace

class FrameLibraryMoveKilledTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameLibraryMoveKilledTest(const QString &folder)
        : m_folder(folder)
    {
    }

private slots:
    void killedMoveLeavesTheLibraryWhereItsPicturesAre_data();
    void killedMoveLeavesTheLibraryWhereItsPicturesAre();
    void quitDuringAMoveEndsTheProgram_data();
    void quitDuringAMoveEndsTheProgram();

private:
    // A child's home, its pictures folder and the move's target in it.
    struct ChildHome
    {
        QString home;
        QString pictures;
        QString target;
    };
    ChildHome childHome(const QString &moment) const
    {
        const QString home = m_folder + QStringLiteral("/home-") + moment;
        const QString pictures = home + QStringLiteral("/pictures");
        return {home, pictures, pictures + QStringLiteral("/moved")};
    }

    // Runs the child in `home`; its standard output. `ended` tells whether
    // it was killed, when `expectKill`, or ran to its end, within `timeoutMs`.
    QByteArray runChild(const QString &home, const QString &mode, const QString &target, bool expectKill,
                        bool &ended, int timeoutMs = 180000);
    // What the restarted child told: the library is in one of `settings`,
    // the one shown, each example once and whole there; after the move made
    // again and the import, every picture once and whole in `target`.
    static void checkRestart(const QByteArray &told, const QStringList &settings, const QString &target,
                             bool ended);

    QString m_folder;
};

QByteArray FrameLibraryMoveKilledTest::runChild(const QString &home, const QString &mode, const QString &target,
                                                bool expectKill, bool &ended, int timeoutMs)
{
    ended = false;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QString::fromLatin1(kChildMode), mode);
    environment.insert(QString::fromLatin1(kTarget), target);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.waitForFinished(timeoutMs)) {
        child.kill();
        child.waitForFinished();
        qWarning("The child did not end.");
        return QByteArray();
    }
    const QByteArray out = child.readAllStandardOutput();
    const bool killed = child.exitStatus() == QProcess::CrashExit;
    ended = killed == expectKill && (killed || child.exitCode() == 0);
    if (!ended)
        qWarning("The child ended with status %d, code %d:\n%s", int(child.exitStatus()), child.exitCode(),
                 child.readAllStandardError().right(4000).constData());
    return out;
}

void FrameLibraryMoveKilledTest::killedMoveLeavesTheLibraryWhereItsPicturesAre_data()
{
    QTest::addColumn<QString>("moment");
    QTest::newRow("killed as the copies are made") << QStringLiteral("copies");
    QTest::newRow("killed as the rows name the new files") << QStringLiteral("rows");
    QTest::newRow("killed as the old files are deleted") << QStringLiteral("deleting");
}

void FrameLibraryMoveKilledTest::killedMoveLeavesTheLibraryWhereItsPicturesAre()
{
    QFETCH(QString, moment);
    const ChildHome child = childHome(moment);
    QVERIFY(QDir().mkpath(child.target));

    bool ended = false;
    runChild(child.home, moment, child.target, true, ended);
    QVERIFY2(ended, "the program was not killed in the move");
    const QByteArray told = runChild(child.home, QStringLiteral("restart"), child.target, false, ended);
    const QString library = child.pictures + QStringLiteral("/library");
    checkRestart(told, {moment == QLatin1String("copies") ? library : child.target}, child.target, ended);
}

void FrameLibraryMoveKilledTest::checkRestart(const QByteArray &told, const QStringList &settings,
                                              const QString &target, bool ended)
{
    QString setting;
    QString shown;
    QMultiHash<QString, QString> before;
    QMultiHash<QString, QString> rows;
    for (const QByteArray &line : told.split('\n')) {
        const QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (fields.first() == QLatin1String("SETTING") && fields.size() == 2)
            setting = fields.at(1);
        else if (fields.first() == QLatin1String("SHOWN") && fields.size() == 2)
            shown = fields.at(1);
        else if (fields.first() == QLatin1String("BEFORE") && fields.size() == 4)
            before.insert(fields.at(1), fields.at(2) + QLatin1Char(' ') + fields.at(3));
        else if (fields.first() == QLatin1String("ROW") && fields.size() == 4)
            rows.insert(fields.at(1), fields.at(2) + QLatin1Char(' ') + fields.at(3));
    }
    const QString originals = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/");
    // After the restart the library is where its pictures are, the
    // preferences say so, and nothing is lost.
    QVERIFY2(settings.contains(setting), qPrintable(setting));
    QCOMPARE(shown, setting);
    QCOMPARE(before.size(), examples.size());
    for (const QString &name : examples) {
        const QString whole = QString::fromLatin1(md5Of(originals + name));
        QCOMPARE(before.values(name), QStringList{setting + QLatin1Char('/') + name + QLatin1Char(' ') + whole});
    }
    // The move made again, without emptying a folder by hand, and the next
    // import: each picture once, whole, in the new folder.
    QVERIFY2(ended, "the move made again or the import failed");
    QCOMPARE(rows.size(), examples.size() + 1);
    for (const QString &name : examples + QStringList{later}) {
        const QString whole = QString::fromLatin1(md5Of(originals + name));
        QCOMPARE(rows.values(name), QStringList{target + QLatin1Char('/') + name + QLatin1Char(' ') + whole});
    }
}

void FrameLibraryMoveKilledTest::quitDuringAMoveEndsTheProgram_data()
{
    QTest::addColumn<QString>("moment");
    QTest::addColumn<bool>("moveMayFinish");
    QTest::newRow("quit as the move begins") << QStringLiteral("quit-begin") << false;
    // The copy may just get its last bytes before it hears of the quit.
    QTest::newRow("quit while a picture is copied") << QStringLiteral("quit-copying") << true;
}

// File > Quit (Ctrl+Q) while a move runs: the program ends by itself, soon,
// and the next start finds the library whole where the setting says.
void FrameLibraryMoveKilledTest::quitDuringAMoveEndsTheProgram()
{
    QFETCH(QString, moment);
    QFETCH(bool, moveMayFinish);
    const ChildHome child = childHome(moment);
    QVERIFY(QDir().mkpath(child.target));

    // Bounded: a quit that hangs is cut off and fails.
    bool ended = false;
    const QByteArray quit = runChild(child.home, moment, child.target, false, ended, 120000);
    QVERIFY2(ended, "the program did not end by itself after the quit");
    QVERIFY2(quit.contains("QUIT\t0\n"), quit.constData());
    const QByteArray told = runChild(child.home, QStringLiteral("restart"), child.target, false, ended);
    QStringList settings{child.pictures + QStringLiteral("/library")};
    if (moveMayFinish)
        settings << child.target;
    checkRestart(told, settings, child.target, ended);
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kChildMode))
        return runChild(argc, argv);
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameLibraryMoveKilledTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_library_move_killed.moc"
