// An import of a folder of camera pictures killed at many moments (before,
// during and after the rows, the copies and the records), then the program
// started again and the same folder dropped at once: the database stays
// sound, no source is lost or changed, every row names a whole copy in the
// library folder or, cut short, no file at all, and in the end every picture
// is in the library exactly once.
//
// The program runs in child processes of this test (the same binary, with
// KORVESSA_IMPORT_CHILD set), so the kills are real SIGKILLs.
#include "../../control/material/LibraryFixture.h"
#include "../../control/takedMaterial/TakedTestServer.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/picfile/PictureDataIO.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"
#include "tests/app/control/picfile/PictureFixtures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPictures = 200;
const char kChildMode[] = "KORVESSA_IMPORT_CHILD";
const char kSourceFolder[] = "KORVESSA_IMPORT_SOURCES";

QString databasePath()
{
    return Ovrana::LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"));
}

// A small radiometric picture; each one differs in its image.
QByteArray cameraPicture(int index)
{
    VexoPictureRecord record = {};
    QImage image(24, 18, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index % 360, 200, 100 + index % 150));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    fixtures::fillEveryField(record, jpeg);
    record.parameter.distance = 1.0f + float(index); // every file differs
    QByteArray out(1 << 20, '\0');
    int length = out.size();
    const int rc = setAllPictureDataStream(out.data(), &length, &record, &record.display, &record.temperature,
                                           &record.parameter);
    fixtures::freeRecord(record);
    out.resize(rc == VEXO_OK ? length : 0);
    return out;
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// ---------------------------------------------------------------------------
// The child: the program's library tab over the library on disk.

int runChild(int argc, char *argv[])
{
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    Ovrana::CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    if (!app.init(options))
        return 3;
    // What the start-up opened from the program's folder gives way to the
    // library of the test.
    LibraryFixture::dropManagers();
    delete Ovrana::findFileMgmtDatabase();
    auto *database = new Ovrana::FileMgmtDatabase();
    const std::string templateFolder = qEnvironmentVariable("KORVESSA_BIN_DIR").toStdString() + "/";
    if (!database->open(templateFolder, "CollectionDatabase.db"))
        return 4;
    auto *materials = new Ovrana::MaterialManager();
    auto *collections = new Ovrana::CollectionManager();
    if (!materials->loadMaterials() || !collections->loadCollections())
        return 5;

    auto tab = std::make_unique<Ovrana::MaterialsMgmt>();
    tab->initUi();
    tab->initPanels();
    tab->show();
    if (!LibraryFixture::waitFor([&tab] { return tab->isInitFinished(); }, 10000))
        return 6;

    QDir sources(qEnvironmentVariable(kSourceFolder));
    QStringList paths;
    for (const QString &name : sources.entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name))
        paths.append(sources.filePath(name));
    bool updated = false;
    QObject::connect(tab.get(), &Ovrana::MaterialsMgmt::signalMaterialUpdated, [&updated] { updated = true; });
    std::printf("IMPORTING\n");
    std::fflush(stdout);
    // The drop on the library view, as the user makes it.
    QMetaObject::invokeMethod(tab.get(), "onDragMaterials", Qt::DirectConnection, Q_ARG(QStringList, paths));

    // Done when no picture waits for its facts and the import has closed
    // (or had nothing to import), for a little while.
    QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("child"));
    side.setDatabaseName(databasePath());
    if (!side.open())
        return 7;
    const auto settled = [&side, &updated, materials] {
        QSqlQuery query(side);
        if (!query.exec(QStringLiteral("SELECT count(*), sum(material_flag = 0) FROM materials")) || !query.next())
            return false;
        const int rows = query.value(0).toInt();
        const int unread = query.value(1).toInt();
        return unread == 0 && (updated || rows == int(materials->allMaterialIds()->size()));
    };
    QElapsedTimer quiet;
    quiet.start();
    const bool done = LibraryFixture::waitFor([&] {
        if (!settled())
            quiet.restart();
        return quiet.elapsed() > 400;
    }, 60000);
    tab.reset();
    LibraryFixture::settle();
    app.release();
    return done ? 0 : 8;
}

} // namespace

class LibraryImportKilledTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void killedImportThenDropAgain();

private:
    struct Child
    {
        std::unique_ptr<QProcess> process;
        QElapsedTimer sinceImport;
    };
    // Starts the program and waits until it starts the drop.
    bool startChild(Child &child);
    bool freshLibrary();
    // Checks after any stop; `complete` adds that every picture is there once.
    void checkLibrary(bool complete, const QString &when);

    QTemporaryDir m_sources;
    QTemporaryDir m_home;
    QString m_library;
    QHash<QString, QByteArray> m_sourceDigests; // name -> digest
    QSet<QByteArray> m_digests;
};

void LibraryImportKilledTest::initTestCase()
{
    QVERIFY(m_sources.isValid() && m_home.isValid());
    for (int i = 0; i < kPictures; ++i) {
        const QByteArray bytes = cameraPicture(i);
        QVERIFY(!bytes.isEmpty());
        const QString name = QStringLiteral("site_%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        QVERIFY(fixtures::writeBytes(m_sources.filePath(name), bytes));
        m_sourceDigests.insert(name, digest(bytes));
        m_digests.insert(digest(bytes));
    }
    QCOMPARE(m_digests.size(), kPictures);
    m_library = m_home.filePath(QStringLiteral("library"));
    Ovrana::UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);
}

bool LibraryImportKilledTest::freshLibrary()
{
    QFile::remove(databasePath());
    QDir(m_library).removeRecursively();
    return QDir().mkpath(m_library) && Ovrana::LocationsSetting().setManagePath(m_library);
}

bool LibraryImportKilledTest::startChild(Child &child)
{
    child.process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildMode), QStringLiteral("1"));
    environment.insert(QString::fromLatin1(kSourceFolder), m_sources.path());
    child.process->setProcessEnvironment(environment);
    child.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.process->start(QCoreApplication::applicationFilePath(), QStringList());
    if (!child.process->waitForStarted(10000))
        return false;
    // The program writes other lines too; the drop starts after this one.
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Read the state before the lines: a child that ends right after its
        // line still leaves that line in the buffer.
        const bool ended = child.process->state() == QProcess::NotRunning;
        while (child.process->canReadLine()) {
            if (child.process->readLine().trimmed() == "IMPORTING") {
                child.sinceImport.start();
                return true;
            }
        }
        // A loaded machine can take long to start a Qt program.
        if (ended || timer.elapsed() > 90000) {
            qWarning() << "the program did not start its import within" << timer.elapsed()
                       << "ms; ended" << ended << "exit code" << child.process->exitCode();
            return false;
        }
        child.process->waitForReadyRead(20);
    }
}

void LibraryImportKilledTest::checkLibrary(bool complete, const QString &when)
{
    const QByteArray context = when.toUtf8();
    // No source lost or changed.
    for (auto it = m_sourceDigests.constBegin(); it != m_sourceDigests.constEnd(); ++it)
        QVERIFY2(digest(fixtures::readBytes(m_sources.filePath(it.key()))) == it.value(), context);

    QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
    side.setDatabaseName(databasePath());
    QVERIFY2(side.open(), context);
    {
        QSqlQuery integrity(side);
        QVERIFY2(integrity.exec(QStringLiteral("PRAGMA integrity_check")) && integrity.next(), context);
        QVERIFY2(integrity.value(0).toString() == QLatin1String("ok"), context);

        QSqlQuery rows(side);
        QVERIFY2(rows.exec(QStringLiteral("SELECT file_name, file_dir, material_flag FROM materials")), context);
        QHash<QString, int> names;
        int count = 0;
        while (rows.next()) {
            ++count;
            const QString path = rows.value(1).toString();
            // A row whose copy was cut short names no file and is unread:
            // the next start clears it.
            if (!complete && path.isEmpty() && rows.value(2).toInt() == 0)
                continue;
            // Every other row's file is there and whole: one of the pictures,
            // in the library folder, never a source.
            QVERIFY2(m_digests.contains(digest(fixtures::readBytes(path))), (when + ": " + path).toUtf8());
            QVERIFY2(QFileInfo(path).absolutePath() == QFileInfo(m_library).absoluteFilePath(),
                     (when + ": " + path).toUtf8());
            if (complete) {
                QVERIFY2(rows.value(2).toInt() == 1, (when + ": " + path).toUtf8());
                ++names[rows.value(0).toString()];
            }
        }
        if (complete) {
            QVERIFY2(count == kPictures, (when + QStringLiteral(": %1 rows").arg(count)).toUtf8());
            for (const QString &name : m_sourceDigests.keys())
                QVERIFY2(names.value(name) == 1, (when + ": " + name).toUtf8());
        }
    }
    side.close();
    side = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
}

void LibraryImportKilledTest::killedImportThenDropAgain()
{
    // An uncut import gives the time the kills are spread over.
    QVERIFY(freshLibrary());
    Child whole;
    QVERIFY(startChild(whole));
    QVERIFY(whole.process->waitForFinished(60000));
    const qint64 importMs = whole.sinceImport.elapsed();
    QCOMPARE(whole.process->exitCode(), 0);
    checkLibrary(true, QStringLiteral("uncut import"));

    constexpr int kKills = 12;
    for (int k = 0; k < kKills; ++k) {
        const qint64 killAt = importMs * k / (kKills - 1);
        const QString when = QStringLiteral("killed at %1 of %2 ms").arg(killAt).arg(importMs);
        QVERIFY(freshLibrary());
        Child first;
        QVERIFY2(startChild(first), when.toUtf8());
        while (first.sinceImport.elapsed() < killAt && first.process->state() == QProcess::Running)
            QThread::msleep(2);
        first.process->kill();
        QVERIFY(first.process->waitForFinished(10000));
        checkLibrary(false, when);

        Child again;
        QVERIFY2(startChild(again), when.toUtf8());
        QVERIFY2(again.process->waitForFinished(90000), when.toUtf8());
        QVERIFY2(again.process->exitCode() == 0, when.toUtf8());
        checkLibrary(true, when + QStringLiteral(", dropped again"));
    }
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kChildMode))
        return runChild(argc, argv);
    LibraryImportKilledTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_import_killed.moc"
