// The program killed in the middle of a library move made through Settings >
// Preferences, then started again: the library folder it shows is the one
// that holds the pictures and every picture is whole where its row says;
// the move made again then goes through without a folder emptied by hand,
// and the next import goes to the new folder too.
//
// The program runs in child processes of this test (the same binary, with
// KORVESSA_MOVE_CHILD set), each over a home of its own, so the kill is a
// real SIGKILL. The child kills itself at a moment it is told of: the
// notice that the rows name the moved files, or the system's word that the
// first copy was begun or the first old file deleted.
#include "FrameTestApp.h"
#include "LibraryAnalysisSession.h"

#include "app/control/material/MaterialManager.h"
#include "app/frame/CoverPage.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/inotify.h>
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
        return mode == QLatin1String("restart") ? restartAndTell(pictures) : moveAndDie(pictures, mode);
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

private:
    // Runs the child in `home`; its standard output. `ended` tells whether
    // it was killed, when `expectKill`, or ran to its end.
    QByteArray runChild(const QString &home, const QString &mode, const QString &target, bool expectKill,
                        bool &ended);

    QString m_folder;
};

QByteArray FrameLibraryMoveKilledTest::runChild(const QString &home, const QString &mode, const QString &target,
                                                bool expectKill, bool &ended)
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
    if (!child.waitForFinished(180000)) {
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
    const QString home = m_folder + QStringLiteral("/home-") + moment;
    const QString pictures = home + QStringLiteral("/pictures");
    const QString target = pictures + QStringLiteral("/moved");
    QVERIFY(QDir().mkpath(target));

    bool ended = false;
    runChild(home, moment, target, true, ended);
    QVERIFY2(ended, "the program was not killed in the move");
    const QByteArray told = runChild(home, QStringLiteral("restart"), target, false, ended);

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
    QCOMPARE(setting, moment == QLatin1String("copies") ? pictures + QStringLiteral("/library") : target);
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
