// Every writer that replaces a file, run in a child process under a
// file-size limit that makes the last part of its write fail: it answers
// false and the old file stays byte for byte. Without the limit it answers
// true and the new file is whole.
#include "app/FileCopy.h"
#include "app/control/algo/SpilledArray.h"
#include "app/control/offlinePic/OfflinePictureIO.h"
#include "app/control/picfile/PictureDataIO.h"
#include "platform/atomicfile/AtomicFileWriter.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "tests/app/control/offlinePic/OfflineFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Ovrana;

// Writes the new content to the target; answers what the writer answered.
using Writer = std::function<bool(const QString &target)>;
// Whether the bytes are the whole new content.
using Whole = std::function<bool(const QByteArray &bytes)>;
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Whole)

namespace {

enum ChildResult { Answered = 0, Refused = 1, NotRun = 2 };

// Runs the writer in a child process, under a file-size limit of `limit`
// bytes when it is positive (SIGXFSZ ignored, so writes past it fail).
ChildResult runInChild(const Writer &write, const QString &target, qint64 limit)
{
    const pid_t pid = fork();
    if (pid < 0)
        return NotRun;
    if (pid == 0) {
        if (limit > 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit size = {rlim_t(limit), rlim_t(limit)};
            if (setrlimit(RLIMIT_FSIZE, &size) != 0)
                _exit(NotRun);
        }
        _exit(write(target) ? Answered : Refused);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return NotRun;
    return ChildResult(WEXITSTATUS(status));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts the old content in place; a null array means no file.
bool placeOld(const QString &path, const QByteArray &old)
{
    QFile::remove(path);
    return old.isNull() || fixtures::writeBytes(path, old);
}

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
    int length = out.size();
    const int rc = setAllPictureDataStream(out.data(), &length, &record, &record.display, &record.temperature,
                                           &record.parameter);
    fixtures::freeRecord(record);
    out.resize(rc == VEXO_OK ? length : 0);
    return out;
}

bool readsAsCameraFile(const QByteArray &bytes, quint32 width)
{
    VexoPictureRecord record = {};
    const bool ok = getAllPictureDataStream(bytes.constData(), bytes.size(), &record, &record.display,
                                            &record.temperature, &record.parameter)
                    == VEXO_OK;
    QImage image;
    const bool picture = ok && image.loadFromData(QByteArray(record.picture.pictureBytes,
                                                             int(record.picture.pictureLength)));
    fixtures::freeRecord(record);
    return picture && quint32(image.width()) == width;
}

} // namespace

class TestAppAtomicWrites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lastPartFails_data();
    void lastPartFails();

private:
    QTemporaryDir m_dir;
};

void TestAppAtomicWrites::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestAppAtomicWrites::lastPartFails_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<Writer>("write");
    QTest::addColumn<Whole>("whole");

    const QString dir = m_dir.path() + QLatin1Char('/');
    const QByteArray payload = patterned(9000, 3);
    QTest::newRow("atomic writer, small file") << dir + "plain.bin" << patterned(7000, 1)
        << Writer([payload](const QString &t) { return atomicfile::AtomicFileWriter::writeFile(t, payload); })
        << Whole([payload](const QByteArray &b) { return b == payload; });
    const QByteArray large = patterned(300000, 5);
    QTest::newRow("atomic writer, large file") << dir + "large.bin" << patterned(200000, 2)
        << Writer([large](const QString &t) { return atomicfile::AtomicFileWriter::writeFile(t, large); })
        << Whole([large](const QByteArray &b) { return b == large; });

    QTest::newRow("writeZerfData") << dir + "camera.jpg" << cameraFile(32, 24)
        << Writer([](const QString &t) {
               VexoPictureRecord record = {};
               fixtures::fillEveryField(record, fixtures::plainJpeg(48, 40));
               const bool ok = writeZerfData(&record, t.toStdString());
               fixtures::freeRecord(record);
               return ok;
           })
        << Whole([](const QByteArray &b) { return readsAsCameraFile(b, 48); });

    QTest::newRow("writeImageDescription") << dir + "described.jpg" << cameraFile(32, 24)
        << Writer([](const QString &t) { return writeImageDescription(t.toStdString(), "A much longer remark"); })
        << Whole([](const QByteArray &b) {
               return imageDescriptionOfStream(b.constData(), b.size()) == "A much longer remark"
                      && readsAsCameraFile(b, 32);
           });

    QTest::newRow("writeOfflinePicture") << dir + "offline.jpg"
        << offlineFixtures::containerBytes(offlineFixtures::pictureRecord())
        << Writer([](const QString &t) {
               OfflinePicTakedMaterialRecord picture = offlineFixtures::pictureRecord();
               picture.temperatureLines.assign(64, '\x43');
               const OfflinePictureOutput output = toOfflinePictureRecord(picture);
               return output.record && writeOfflinePicture(output.record.get(), t.toStdString());
           })
        << Whole([](const QByteArray &b) {
               auto record = std::make_unique<OFFLINE_PIC_INFO>();
               QByteArray copy = b;
               return decomposeOfflinePicture(record.get(), 3, copy.constData(), copy.size());
           });

    const QString source = dir + "source.bin";
    const QByteArray sourceBytes = patterned(6000, 9);
    fixtures::writeBytes(source, sourceBytes);
    QTest::newRow("copyFileOverwriting") << dir + "copy.bin" << patterned(4000, 4)
        << Writer([source](const QString &t) { return copyFileOverwriting(source, t, true); })
        << Whole([sourceBytes](const QByteArray &b) { return b == sourceBytes; });

    // A fresh cache hands out id 1, so the spill file's name is known.
    const QByteArray spilled = patterned(8000, 7);
    QTest::newRow("SpilledArray") << LocationsSetting::cacheFolder() + "1.algo" << QByteArray()
        << Writer([spilled](const QString &) {
               auto *cache = new CommonFreeCache(16u << 20, 0u); // the child ends without freeing
               auto *array = new SpilledArray(cache, "test");
               return array->store(std::vector<char>(spilled.begin(), spilled.end()));
           })
        << Whole([spilled](const QByteArray &b) { return b == spilled; });
}

void TestAppAtomicWrites::lastPartFails()
{
    QFETCH(QString, target);
    QFETCH(QByteArray, old);
    QFETCH(Writer, write);
    QFETCH(Whole, whole);
    QVERIFY(old.isNull() || !old.isEmpty());
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    const QDir folder(QFileInfo(target).path());

    QVERIFY(placeOld(target, old));
    QCOMPARE(runInChild(write, target, 0), Answered);
    const QByteArray written = readAll(target);
    QVERIFY(whole(written));
    QVERIFY(written != old);

    QVERIFY(placeOld(target, old));
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(runInChild(write, target, written.size() / 2), Refused);
    QCOMPARE(QFileInfo::exists(target), !old.isNull());
    QCOMPARE(readAll(target), old);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), before); // no temporary file left
    QFile::remove(target);
}

QTEST_GUILESS_MAIN(TestAppAtomicWrites)
#include "tst_app_atomic_writes.moc"
