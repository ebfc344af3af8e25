// Every writer that replaces a file, run in a child process under a
// file-size limit that makes its write fail, once with room for half of it
// and once one byte short (as a full disk would): it answers false, the old
// file stays byte for byte and no temporary file is left. Without the limit
// it answers true and the new file is whole.
#include "app/FileCopy.h"
#include "app/control/database/FileMgmtDatabase.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"
#include "app/report/output/ReportWriter.h"
#include "app/control/algo/SpilledArray.h"
#include "app/control/offlinePic/OfflinePictureIO.h"
#include "app/control/picfile/PictureDataIO.h"
#include "platform/atomicfile/AtomicFileWriter.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/SafeIniFormat.h"
#include "tests/app/control/offlinePic/OfflineFixtures.h"

#include <QBuffer>
#include <QStandardItemModel>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Ovrana;

// Writes the new content to the target; answers what the writer answered.
using Writer = std::function<bool(const QString &target)>;
// Whether the bytes are the whole new content.
using Whole = std::function<bool(const QByteArray &bytes)>;
// QVariant can carry only registered types, so both function types are declared here. Without
// this, addColumn<Writer>() and QFETCH would not compile for them.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Whole)

namespace {

// The child hands its result back as its exit status, so the values must stay within the eight
// bits a status carries. NotRun also covers a failed fork, a limit that could not be set and a
// child that died from a signal.
enum ChildResult { Answered = 0, Refused = 1, NotRun = 2 };

// Runs the writer in a child process, under a file-size limit of `limit`
// bytes when it is positive (SIGXFSZ ignored, so writes past it fail).
ChildResult runInChild(const Writer &write, const QString &target, qint64 limit)
{
    // The limit belongs to the process that sets it. In a child it binds the writer alone, and the
    // parent can go on creating and reading files of any size.
    const pid_t pid = fork();
    if (pid < 0)
        return NotRun;
    if (pid == 0) {
        // By default SIGXFSZ ends the process. When it is ignored, a write past the limit fails
        // with an error the writer can see and clean up after, much like the error from a full
        // disk. A limit of 0 leaves the child unlimited.
        if (limit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size = {rlim_t(limit), rlim_t(limit)};
            if (setrlimit(RLIMIT_FSIZE, &size) != 0)
                _exit(NotRun);
        }
        // _exit() skips static destructors, exit handlers and the flush of stdio buffers copied
        // from the parent, which would otherwise print the parent's pending test output a second
        // time.
        _exit(write(target) ? Answered : Refused);
    }
    int status = 0;
    // A child ended by a signal did not exit by itself, so a crashing writer counts as NotRun and
    // can never pass for one that answered false.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return NotRun;
    return ChildResult(WEXITSTATUS(status));
}

// Gives a null array when the file cannot be opened. Comparing QByteArrays does not tell null from
// empty, so a caller that must tell a missing file from an empty one has to ask for its existence
// separately, as lastPartFails() does.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts the old content in place; a null array means no file.
bool placeOld(const QString &path, const QByteArray &old)
{
    // The result is ignored because there may be nothing to remove. Removing first is what makes a
    // null `old` mean that no file is there, whatever an earlier run left behind.
    QFile::remove(path);
    return old.isNull() || fixtures::writeBytes(path, old);
}

// Byte i is (i * 31 + seed) mod 256: with seed 3 the array starts 3, 34, 65, and byte 9 is 282 -
// 256 = 26. As 31 is odd, the pattern repeats only after 256 bytes, and seeds that differ modulo
// 256 differ at every position. Old and new contents therefore cannot be mistaken for each other.
QByteArray patterned(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + seed) & 0xff);
    return bytes;
}

QByteArray cameraFile(int width, int height)
{
    VexoPictureRecord record = {};
    fixtures::fillEveryField(record, fixtures::plainJpeg(width, height));
    QByteArray out(1 << 22, '\0');
    // `length` goes in as the room in the 4 MiB buffer and is used afterwards as the number of
    // bytes to keep. On failure the array is cut to nothing, which the check on `old` in
    // lastPartFails() turns into a test failure.
    int length = out.size();
    const int rc = setAllPictureDataStream(out.data(), &length, &record, &record.display, &record.temperature,
                                           &record.parameter);
    fixtures::freeRecord(record);
    out.resize(rc == VEXO_OK ? length : 0);
    return out;
}

// Reads the container first and then decodes the picture inside it, so both layers must be intact.
// The width tells which save the bytes come from: the fixtures put 32 in the old file, and
// writeZerfData's row writes 48.
bool readsAsCameraFile(const QByteArray &bytes, quint32 width)
{
    VexoPictureRecord record = {};
    const bool ok = getAllPictureDataStream(bytes.constData(), bytes.size(), &record, &record.display,
                                            &record.temperature, &record.parameter)
                    == VEXO_OK;
    QImage image;
    // The QByteArray copies the picture bytes out of the record, which is freed only after the
    // decoding. The record is freed whether or not it could be read.
    const bool picture = ok && image.loadFromData(QByteArray(record.picture.pictureBytes,
                                                             int(record.picture.pictureLength)));
    fixtures::freeRecord(record);
    return picture && quint32(image.width()) == width;
}

// A one-page report of many lines, exported as PDF or ODT by the suffix.
bool exportReport(const QString &target, const QString &text)
{
    // The package is opened and filled only after write() has answered true. The result of
    // writeDocument() is passed into close(), so the document is written before the closing step,
    // and close() gives the answer for the whole export.
    ReportWriter writer(target);
    if (!writer.write())
        return false;
    writer.startPackage();
    writer.newPage();
    ReportWriter::TextContent content;
    content.text = text;
    for (int i = 0; i < 40; ++i) {
        writer.newLine(ReportWriter::LineFormat());
        writer.addText(content, ReportWriter::Format());
    }
    return writer.close(writer.writeDocument());
}

bool isWholePdf(const QByteArray &bytes)
{
    // A PDF ends with its end-of-file marker, so a file cut short fails the second test even
    // though its header is in place. Trimming allows for a line break after the marker.
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

// The closing record is 22 bytes long when it carries no comment, so its signature must start
// exactly 22 bytes before the end: at offset 978 in a package of 1000 bytes. Bytes missing from
// the end, or added after it, move that distance.
bool isWholeOdt(const QByteArray &bytes)
{
    // The end-of-central-directory record closes a finished package.
    return bytes.startsWith("PK\x03\x04") && bytes.lastIndexOf("PK\x05\x06") == bytes.size() - 22;
}

std::unique_ptr<ContentPageItemObj> textPage(const QString &text)
{
    auto page = std::make_unique<ContentPageItemObj>();
    auto *cell = new TextUnitItem(40, 3, 4);
    cell->setText(text);
    page->lineAt(1)->appendCell(cell);
    return page;
}

// The temporary page lives until the end of the full expression, so the raw pointer stays valid
// during the call. The result serves both as old file content and as the expected new content,
// which the saved file must match byte for byte.
QByteArray templateBytes(const QString &text)
{
    return ReportTemplateMgr::templateFileBytes(textPage(text).get(), ReportTemplateMgr::UserKind);
}

// QBuffer works on a non-const array, hence the copy. It is declared before the buffer and so
// outlives it.
QSettings::SettingsMap iniMap(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QSettings::SettingsMap map;
    readSafeIni(buffer, map);
    return map;
}

// Each added folder carries the length reached so far: the start is 14 characters long, so the
// first is "/inspection 14" and the next "/inspection 28". At 3000 characters or more, the path
// makes up nearly all of the new settings file, and a limit at half the size falls inside this one
// value.
QString longLibraryPath()
{
    QString path = QStringLiteral("/media/archive");
    while (path.size() < 3000)
        path += QStringLiteral("/inspection %1").arg(path.size());
    return path;
}

QString databaseName()
{
    return QStringLiteral("CollectionDatabase.db"); // the template's name
}

} // namespace

// QtTest calls initTestCase() first, then lastPartFails_data() to fill the table, then
// lastPartFails() once for each row. killedWhileSaving() stands apart and builds its own folder
// and file.
class TestAppAtomicWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lastPartFails_data();
    void lastPartFails();
    void killedWhileSaving();

private:
    // Most targets lie in this folder, which is removed together with the test object. The
    // settings, cache and database rows use the places the program itself works with.
    QTemporaryDir m_dir;
};

void TestAppAtomicWrites::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The settings row builds its target path from these two names, so they must be set before the
    // table is filled.
    QCoreApplication::setOrganizationName(QStringLiteral("KorvessaTests"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    QVERIFY(QDir().mkpath(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/KorvessaTests")));
    // Creates the template folder and the shipped one below it in one go. The spelling must match
    // the path used in the "report template save" row.
    QVERIFY(QDir().mkpath(m_dir.path() + QStringLiteral("/ReportTempaltes/shipped")));
}

void TestAppAtomicWrites::lastPartFails_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<Writer>("write");
    QTest::addColumn<Whole>("whole");
    QTest::addColumn<bool>("inPlace"); // the writer changes the file where it lies

    // The functions in the rows run after this one has returned, so they capture what they need by
    // value. A reference to a local here would dangle.
    const QString dir = m_dir.path() + QLatin1Char('/');
    const QByteArray payload = patterned(9000, 3);
    QTest::newRow("atomic writer, small file") << dir + "plain.bin" << patterned(7000, 1)
        << Writer([payload](const QString &t) { return atomicfile::AtomicFileWriter::writeFile(t, payload); })
        << Whole([payload](const QByteArray &b) { return b == payload; }) << false;
    const QByteArray large = patterned(300000, 5);
    QTest::newRow("atomic writer, large file") << dir + "large.bin" << patterned(200000, 2)
        << Writer([large](const QString &t) { return atomicfile::AtomicFileWriter::writeFile(t, large); })
        << Whole([large](const QByteArray &b) { return b == large; }) << false;

    QTest::newRow("writeZerfData") << dir + "camera.jpg" << cameraFile(32, 24)
        << Writer([](const QString &t) {
               VexoPictureRecord record = {};
               fixtures::fillEveryField(record, fixtures::plainJpeg(48, 40));
               const bool ok = writeZerfData(&record, t.toStdString());
               fixtures::freeRecord(record);
               return ok;
           })
        << Whole([](const QByteArray &b) { return readsAsCameraFile(b, 48); }) << false;

    // This writer changes the remark of an existing picture, so the check asks for two things: the
    // new text is there, and the picture still decodes with its old width of 32.
    QTest::newRow("writeImageDescription") << dir + "described.jpg" << cameraFile(32, 24)
        << Writer([](const QString &t) { return writeImageDescription(t.toStdString(), "A much longer remark"); })
        << Whole([](const QByteArray &b) {
               return imageDescriptionOfStream(b.constData(), b.size()) == "A much longer remark"
                      && readsAsCameraFile(b, 32);
           })
        << false;

    QTest::newRow("writeOfflinePicture") << dir + "offline.jpg"
        << offlineFixtures::containerBytes(offlineFixtures::pictureRecord())
        << Writer([](const QString &t) {
               OfflinePicTakedMaterialRecord picture = offlineFixtures::pictureRecord();
               // Makes the new record differ from the one already in the file, since the test
               // demands that a successful write changes the bytes.
               picture.temperatureLines.assign(64, '\x43');
               const OfflinePictureOutput output = toOfflinePictureRecord(picture);
               return output.record && writeOfflinePicture(output.record.get(), t.toStdString());
           })
        << Whole([](const QByteArray &b) {
               auto record = std::make_unique<OFFLINE_PIC_INFO>();
               QByteArray copy = b;
               return decomposeOfflinePicture(record.get(), 3, copy.constData(), copy.size());
           })
        << false;

    // The source is written here, by the parent and without a limit. The child only reads it, so
    // the limit can affect nothing but the copy.
    const QString source = dir + "source.bin";
    const QByteArray sourceBytes = patterned(6000, 9);
    fixtures::writeBytes(source, sourceBytes);
    QTest::newRow("copyFileOverwriting") << dir + "copy.bin" << patterned(4000, 4)
        << Writer([source](const QString &t) { return copyFileOverwriting(source, t, true); })
        << Whole([sourceBytes](const QByteArray &b) { return b == sourceBytes; }) << false;

    // A fresh cache hands out id 1, so the spill file's name is known.
    const QByteArray spilled = patterned(8000, 7);
    // The writer ignores the path it is handed because the cache picks the name, so the row has to
    // name that same file. The null old content means that no file may exist after a refused
    // write.
    QTest::newRow("SpilledArray") << LocationsSetting::cacheFolder() + "1.algo" << QByteArray()
        << Writer([spilled](const QString &) {
               auto *cache = new CommonFreeCache(16u << 20, 0u); // the child ends without freeing
               auto *array = new SpilledArray(cache, "test");
               return array->store(std::vector<char>(spilled.begin(), spilled.end()));
           })
        << Whole([spilled](const QByteArray &b) { return b == spilled; }) << false;

    const QString text = QStringLiteral("Pump housing, north tank: hot spot at the left bearing, 71.5 degrees");
    QTest::newRow("PDF export") << dir + "report.pdf" << patterned(5000, 11)
        << Writer([text](const QString &t) { return exportReport(t, text); }) << Whole(isWholePdf) << false;
    QTest::newRow("ODT export") << dir + "report.odt" << patterned(5000, 12)
        << Writer([text](const QString &t) { return exportReport(t, text); }) << Whole(isWholeOdt) << false;

    const QString templates = dir + "ReportTempaltes/";
    const QString newText = QStringLiteral("A much longer replacement text than the one saved before");
    QTest::newRow("report template save") << templates + "Pump.dat" << templateBytes(QStringLiteral("Old"))
        << Writer([templates, newText](const QString &) {
               ReportTemplateMgr store(templates, templates + "shipped/");
               // Runs the event loop until the model lists one template, the old Pump.dat, or five
               // seconds have passed, so the save meets a store that already knows the template it
               // replaces.
               QTest::qWaitFor([&store] { return store.templateModel()->rowCount() == 1; }, 5000);
               return store.saveTemplate(QStringLiteral("Pump"), textPage(newText).get());
           })
        << Whole([newText](const QByteArray &b) { return b == templateBytes(newText); }) << false;

    // The settings file of the program's own store, as Qt would name it.
    const QString settingsFile = qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('/')
                                 + QCoreApplication::organizationName() + QLatin1Char('/')
                                 + QCoreApplication::applicationName() + QStringLiteral(".conf");
    const QString library = longLibraryPath();
    // The old file holds a unit setting in another section. The check wants that value kept as
    // well as the new path, so a writer that stored only its own key would fail.
    QTest::newRow("settings write") << settingsFile
        << QByteArray("[international]\nLengthUnit=1\ntempUnit=2\n\n[locations]\nmanagePath=/data/old library\n")
        << Writer([library](const QString &) { return LocationsSetting().setManagePath(library); })
        << Whole([library](const QByteArray &b) {
               const QSettings::SettingsMap map = iniMap(b);
               return map.value("locations/managePath").toString() == library
                      && map.value("international/tempUnit").toInt() == 2;
           })
        << false;

    // A library database from the built template, then 300 rows at once.
    const QString templateFolder = qEnvironmentVariable("KORVESSA_BIN_DIR") + QLatin1Char('/');
    // Removing any leftover first keeps rows from an earlier run out of the old content. The bytes
    // are read only after close(), when the database is no longer in use.
    QFile::remove(LocationsSetting::databaseFilePath(databaseName()));
    QByteArray emptyLibrary;
    {
        FileMgmtDatabase database;
        if (database.open(templateFolder.toStdString(), databaseName().toStdString()))
            database.close();
        emptyLibrary = readAll(LocationsSetting::databaseFilePath(databaseName()));
    }
    // The only row marked as in place: the database grows where it lies, so the limits are counted
    // from its old size. The inserted rows have to make the file larger for the check to accept
    // it.
    QTest::newRow("library database insert") << LocationsSetting::databaseFilePath(databaseName()) << emptyLibrary
        << Writer([templateFolder](const QString &) {
               FileMgmtDatabase database;
               if (!database.open(templateFolder.toStdString(), databaseName().toStdString()))
                   return false;
               std::vector<std::string> paths;
               for (int i = 0; i < 300; ++i)
                   paths.push_back(QStringLiteral("/pictures/site %1 with a long name.jpg").arg(i).toStdString());
               std::vector<int> ids;
               const bool inserted = database.insertNewMaterials(ids, paths, false);
               database.close();
               return inserted && ids.size() == paths.size();
           })
        << Whole([emptyLibrary](const QByteArray &b) { return b.startsWith("SQLite format 3") && b.size() > emptyLibrary.size(); })
        << true;
}

void TestAppAtomicWrites::lastPartFails()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, old);
    QFETCH(Writer, write);
    QFETCH(Whole, whole);
    QFETCH(bool, inPlace);
    // Null means that there is no old file. An array that is empty but not null comes from a
    // fixture that could not be built, and comparing against it would prove little.
    QVERIFY(old.isNull() || !old.isEmpty());
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    const QDir folder(QFileInfo(target).path());

    QVERIFY(placeOld(target, old));
    // The run without a limit proves that the writer works at all and shows how large the new file
    // is, from which the limits below are worked out.
    QCOMPARE(runInChild(write, target, 0), Answered);
    const QByteArray written = readAll(target);
    QVERIFY(whole(written));
    // If old and new were equal, finding the old bytes after a refused write would not show that
    // the file had been left alone.
    QVERIFY(written != old);

    // A writer that changes the file where it lies needs room only for
    // what it adds; one that replaces it, for the whole new file.
    const qint64 base = inPlace ? old.size() : 0;
    // A new file of 9000 bytes is tried with limits of 4500 and 8999. An in-place file growing
    // from 40000 to 60000 bytes is tried with 50000 and 59999. A limit of exactly `need` would let
    // the write succeed.
    const qint64 need = written.size();
    for (const qint64 limit : {base + (need - base) / 2, need - 1}) {
        QVERIFY(placeOld(target, old));
        // Taken after the old file is back in place, so the list must come out the same after the
        // refused write. Hidden files are included because a temporary file's name may begin with
        // a dot.
        const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(runInChild(write, target, limit), Refused);
        // Checked apart from the contents, because an empty file and a missing one would both
        // compare equal to a null `old`.
        QCOMPARE(QFileInfo::exists(target), !old.isNull());
        QCOMPARE(readAll(target), old);
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), before); // no temporary file left
    }
    QFile::remove(target);
}

// A picture with two rules whose points carry the save's number.
bool saveWithRules(const std::string &path, int number)
{
    VexoPictureRecord record = {};
    fixtures::fillEveryField(record, fixtures::plainJpeg(64, 48));
    record.temperature.rules[0].points[0] = number;
    record.temperature.rules[1].points[0] = number;
    const bool ok = writeZerfData(&record, path);
    fixtures::freeRecord(record);
    return ok;
}

// The save number the file's rules carry; -1 when it does not read or its
// two rules disagree.
int savedNumber(const QByteArray &bytes)
{
    // Starts at zero and is freed at the end on every path. The rule count is tested before the
    // points, so the two rules are compared only when the file really holds two.
    VexoPictureRecord record = {};
    int number = -1;
    if (getAllPictureDataStream(bytes.constData(), bytes.size(), &record, &record.display, &record.temperature,
                                &record.parameter)
            == VEXO_OK
        && record.temperature.ruleCount == 2
        && record.temperature.rules[0].points[0] == record.temperature.rules[1].points[0])
        number = int(record.temperature.rules[0].points[0]);
    fixtures::freeRecord(record);
    return number;
}

// Each round forks a child that saves the same file over and over, kills it and compares what the
// file holds with the saves the child reported. SIGKILL cannot be caught, so the child gets no
// chance to tidy up and the file must be whole at every moment.
void TestAppAtomicWrites::killedWhileSaving()
{
    const QDir folder(m_dir.filePath(QStringLiteral("kills")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    const QString target = folder.filePath(QStringLiteral("saved again.jpg"));
    QVERIFY(saveWithRules(target.toStdString(), 0));
    // What the file held before a round: a round killed before its first save
    // finished leaves it.
    int before = 0;
    // Round k is killed 3000 + 2100 * k microseconds after the fork: 3 ms in the first round, 32.4
    // ms in the last. The loop variable hides the function of the same name, which is why the call
    // is written ::kill.
    for (int kill = 0; kill < 15; ++kill) {
        // Reports already written to the pipe stay readable after the child is dead, so the parent
        // can collect them once the kill is done.
        int finished[2];
        QVERIFY(pipe(finished) == 0);
        const pid_t pid = fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            close(finished[0]);
            // Saves again and again; reports each save that returned.
            for (int number = 1;; ++number) {
                if (!saveWithRules(target.toStdString(), number))
                    _exit(1);
                if (write(finished[1], &number, sizeof number) != sizeof number)
                    _exit(1);
            }
        }
        // The parent must give up its own writing end. Otherwise the read loop below would never
        // see the end of the pipe and would wait forever after the last report.
        close(finished[1]);
        // The kills fall at many moments of a save, early and late.
        QThread::usleep(3000 + kill * 2100);
        ::kill(pid, SIGKILL);
        int status = 0;
        // Once the child has been waited for, no further save can change the file while it is
        // being checked.
        QCOMPARE(waitpid(pid, &status, 0), pid);
        int last = 0;
        int number = 0;
        while (read(finished[0], &number, sizeof number) == sizeof number)
            last = number;
        close(finished[0]);
        // The last finished save, or the one under way: never a mix.
        const int saved = savedNumber(readAll(target));
        // With 5 as the last report, the file may hold 5, or 6 if the kill came between the
        // replacement and its report. With no report, it may hold what it had before the round, or
        // 1. An unreadable or mixed file gives -1, which matches neither.
        const int finishedSave = last > 0 ? last : before;
        QVERIFY2(saved == finishedSave || saved == last + 1,
                 qPrintable(QStringLiteral("saved %1, last finished %2").arg(saved).arg(finishedSave)));
        before = saved;
        // A temporary file cut by the kill may stay; the next round starts
        // from the picture alone.
        for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden)) {
            if (name != QFileInfo(target).fileName())
                QFile::remove(folder.filePath(name));
        }
    }
}

QTEST_MAIN(TestAppAtomicWrites)
#include "tst_app_atomic_writes.moc"
