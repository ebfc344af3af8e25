/*
 * Drives Ovrana::Material through thumbnail loading, caching, deletion, record updates and file
 * state checks, using real image files in a fixture folder. A call to thumbnail() returns a pixmap
 * at once. Where a background load follows, signalImageScaled announces its end and the result
 * sits in the server's pixmap cache under a key made from the material's id. The tests therefore
 * set path, type and flag first, attach a signal spy, ask for the thumbnail and then wait for both
 * effects. The cache and the work group outlive each test, so materials take their ids from one
 * running counter.
 */
#include "LibraryFixture.h"

#include "app/TServer.h"
#include "app/control/material/Material.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using Ovrana::Material;
using Ovrana::MaterialInfo;

namespace {

// Going through QPixmap gives the expected image the same pixmap-to-image conversion as the
// thumbnail it is compared with.
QImage placeholderImage(const QString &name)
{
    return QPixmap(QStringLiteral(":/Editor/Default/Images/Default/") + name).toImage();
}

Ovrana::PixmapKeyCache &cache()
{
    return Ovrana::TServer::instance()->thumbnailCache();
}

// Looks the key up without calling thumbnail(), which could itself start a load and so change what
// is being checked.
bool cached(const Material &material)
{
    return cache().contains(Ovrana::PictureCacheKey(material.getId()));
}

} // namespace

// Qt Test runs the slots in declaration order on one object, and runs a slot once for each row of
// the function with the same name plus _data. Members keep their values between rows and tests.
class TestMaterialPicture : public QObject
{
    Q_OBJECT

private slots:
    void placeholdersByType_data();
    void placeholdersByType();
    void thumbnailLoadsOnceThenComesFromTheCache();
    void unreadableFileKeepsThePlaceholderAndAllowsARetry();
    void deletingWhileTheLoadWaitsDoesNotWaitForThePool();
    void lostPictureDropsItsThumbnail();
    void recordTakeOver_data();
    void recordTakeOver();
    void fileState_data();
    void fileState();

private:
    LibraryFixture m_fixture;
    // Incremented before use, so the first material gets 1001. Reusing an id could find the
    // thumbnail an earlier test left in the cache.
    int m_nextId = 1000;
};

void TestMaterialPicture::placeholdersByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<bool>("loads");
    QTest::newRow("not a picture") << 0 << 0 << "default_picture_error.svg" << false;
    QTest::newRow("not yet read") << 1 << 0 << "default_picture.svg" << true;
    QTest::newRow("camera format") << 2 << 0 << "default_electhermal_image.svg" << true;
    QTest::newRow("offline container") << 3 << 0 << "default_offline_image.svg" << true;
    QTest::newRow("plain JPEG") << 4 << 0 << "default_picture.svg" << true;
    // Its image decodes, but the picture is damaged: it is marked as such.
    QTest::newRow("damaged offline container") << 3 << 2 << "default_picture_error.svg" << false;
}

void TestMaterialPicture::placeholdersByType()
{
    QFETCH(int, type);
    QFETCH(int, flag);
    QFETCH(QString, placeholder);
    QFETCH(bool, loads);

    // The file is a good JPEG in every row, so when no load happens the type or flag is the cause,
    // not the content.
    const QString path = m_fixture.writeJpeg(QStringLiteral("type%1.jpg").arg(type));
    Material material(++m_nextId);
    material.setFileDir(path.toStdString());
    material.setType(type);
    material.setMaterialFlag(flag);
    // Attached before thumbnail() is called, so that no early signal is missed.
    QSignalSpy scaled(&material, &Material::signalImageScaled);

    const QPixmap shown = material.thumbnail();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.size(), QSize(180, 136));
    QCOMPARE(shown.toImage(), placeholderImage(placeholder));

    if (loads) {
        QVERIFY(LibraryFixture::waitFor([&] { return scaled.count() == 1; }));
        QVERIFY(cached(material));
    } else {
        // A signal that must not come cannot be waited for, so a stray load gets 100 ms to show
        // itself before the count is read.
        QTest::qWait(100);
        LibraryFixture::settle();
        QCOMPARE(scaled.count(), 0);
        QVERIFY(!cached(material));
    }
}

void TestMaterialPicture::thumbnailLoadsOnceThenComesFromTheCache()
{
    const QString path = m_fixture.writeJpeg(QStringLiteral("blue.jpg"), QSize(640, 480), Qt::blue);
    Material material(++m_nextId);
    material.setFileDir(path.toStdString());
    QSignalSpy scaled(&material, &Material::signalImageScaled);

    const QImage placeholder = placeholderImage(QStringLiteral("default_picture.svg"));
    QCOMPARE(material.thumbnail().toImage(), placeholder);
    // A repaint while the load runs starts no second load.
    QCOMPARE(material.thumbnail().toImage(), placeholder);
    // Accepts more than one signal so that a second load fails at the exact count below, not as a
    // timeout here.
    QVERIFY(LibraryFixture::waitFor([&] { return scaled.count() >= 1; }));
    QTest::qWait(100);
    LibraryFixture::settle();
    QCOMPARE(scaled.count(), 1);

    const QImage thumbnail = material.thumbnail().toImage();
    QCOMPARE(thumbnail.size(), QSize(180, 136));
    // The middle of 180 x 136. The 4:3 source would be 135 high at width 180, so the edges could
    // depend on how it is fitted, while the centre does not. The colour limits leave room for JPEG
    // loss.
    const QColor centre = thumbnail.pixelColor(90, 68);
    QVERIFY2(centre.blue() > 200 && centre.red() < 60, qPrintable(centre.name()));
}

void TestMaterialPicture::unreadableFileKeepsThePlaceholderAndAllowsARetry()
{
    // The explicit length takes in the two JPEG start bytes, the 11 characters of text and the
    // literal's closing zero: 14 bytes that begin like a JPEG but hold no image.
    const QString path = m_fixture.writeBytes(QStringLiteral("broken.jpg"), QByteArray("\xFF\xD8 not a jpeg", 14));
    Material material(++m_nextId);
    material.setFileDir(path.toStdString());
    QSignalSpy scaled(&material, &Material::signalImageScaled);

    material.thumbnail();
    QTest::qWait(200);
    LibraryFixture::settle();
    QCOMPARE(scaled.count(), 0);
    QVERIFY(!cached(material));

    // The failed load cleared its flag: once the file is readable the next
    // request loads it.
    QVERIFY(!m_fixture.writeJpeg(path).isEmpty());
    material.thumbnail();
    QVERIFY(LibraryFixture::waitFor([&] { return scaled.count() == 1; }));
    QVERIFY(cached(material));

    // A picture marked unreadable keeps the placeholder whatever the file holds.
    Material unreadable(++m_nextId);
    // The load above has just shown that this path holds a good JPEG, so only the flag can stop
    // this one.
    unreadable.setFileDir(path.toStdString());
    unreadable.setMaterialFlag(Ovrana::MaterialFlagUnreadable);
    QSignalSpy unreadableScaled(&unreadable, &Material::signalImageScaled);
    unreadable.thumbnail();
    QTest::qWait(200);
    LibraryFixture::settle();
    QCOMPARE(unreadableScaled.count(), 0);
}

// Every worker is held busy until the picture is deleted (or a generous
// limit passes): deleting must not wait for the queued load.
void TestMaterialPicture::deletingWhileTheLoadWaitsDoesNotWaitForThePool()
{
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    QVERIFY(pool && pool->workerCount() > 0);
    // Shared by the blocking jobs and the opener thread. Each job copies the shared_ptr, so the
    // gate lives until the last job ends, even if the test function has returned. The mutex guards
    // open; held is atomic because it is counted and read without the lock.
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        std::atomic<int> held{0};
    };
    auto gate = std::make_shared<Gate>();
    const int workers = pool->workerCount();
    // A blocked job keeps its worker, so one job per worker fills the pool: with 4 workers, held
    // reaches 4 only when all 4 are stuck.
    for (int i = 0; i < workers; ++i) {
        pool->enqueue([gate] {
            ++gate->held;
            std::unique_lock<std::mutex> lock(gate->mutex);
            // The predicate covers spurious wake-ups and a gate opened before the job begins to
            // wait.
            gate->opened.wait(lock, [&] { return gate->open; });
        });
    }
    // Without this wait a worker could still be free to take the load, and the deletion would
    // prove nothing.
    QVERIFY(LibraryFixture::waitFor([&] { return gate->held.load() == workers; }));

    std::atomic<bool> deleted{false};
    std::atomic<bool> openedByLimit{false};
    // Turns a possible deadlock into a failed check. If deletion waited for the queued load,
    // nothing else would free the workers, so after 20 seconds the gate opens anyway and
    // openedByLimit records it. The thread uses locals by reference and must be joined before they
    // go.
    std::thread opener([&] {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!deleted.load() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        openedByLimit.store(!deleted.load());
        std::lock_guard<std::mutex> lock(gate->mutex);
        gate->open = true;
        gate->opened.notify_all();
    });

    const QString path = m_fixture.writeJpeg(QStringLiteral("deleted.jpg"));
    // Kept apart from the material because the cache is checked by id after the object is gone.
    const int id = ++m_nextId;
    auto material = std::make_unique<Material>(id);
    material->setFileDir(path.toStdString());
    material->thumbnail();
    material.reset();
    deleted.store(true);
    opener.join();
    QVERIFY(!openedByLimit.load());

    // The load runs after all and drops its image: the picture is gone.
    QVERIFY(LibraryFixture::waitFor([&] { return pool->busyCount() == 0 && pool->queuedCount() == 0; }));
    LibraryFixture::settle();
    QVERIFY(!cache().contains(Ovrana::PictureCacheKey(id)));
}

void TestMaterialPicture::lostPictureDropsItsThumbnail()
{
    Material material(++m_nextId);
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::green);
    QSignalSpy scaled(&material, &Material::signalImageScaled);
    // Needs no file or worker: the signal and the cache entry are expected as soon as the call
    // returns.
    material.setImage(image);
    QCOMPARE(scaled.count(), 1);
    QVERIFY(cached(material));
    QCOMPARE(material.thumbnail().size(), QSize(180, 136));

    material.setMaterialFlag(Ovrana::MaterialFlagLost);
    QVERIFY(!cached(material));

    // A null image caches nothing but is still announced.
    material.setImage(QImage());
    QCOMPARE(scaled.count(), 2);
    QVERIFY(!cached(material));
}

void TestMaterialPicture::recordTakeOver_data()
{
    QTest::addColumn<bool>("sameValues");
    QTest::newRow("same tag, remark state and shoot time") << true;
    QTest::newRow("all three changed") << false;
}

void TestMaterialPicture::recordTakeOver()
{
    QFETCH(bool, sameValues);

    Material material(++m_nextId);
    MaterialInfo first;
    first.file_name = "IR_0001.jpg";
    first.file_dir = "/pics/IR_0001.jpg";
    first.device_serial = "SN1";
    first.pixel_width = 640;
    first.pixel_height = 480;
    first.shoot_time = 1000;
    first.color = Ovrana::ColorTagRed;
    first.annotation_flag = Ovrana::AnnotationText;
    first.rowid = 77;
    // Applied before the spies exist, so they count only what the second record causes.
    material.setMaterialInfo({first, QImage()});

    QSignalSpy tag(&material, &Material::signalColorTagChanged);
    QSignalSpy remark(&material, &Material::signalAnnotationChanged);
    QSignalSpy shoot(&material, &Material::signalShootTimeChanged);
    QSignalSpy refreshed(&material, &Material::signalRemanentInfoRefreshed);

    MaterialInfo second = first;
    second.file_name.clear();
    second.file_dir.clear();
    second.device_serial.clear();
    second.pixel_width = 0;
    // The row id moves from 77 to 99, yet getId() must still return the id given to the
    // constructor.
    second.rowid = 99;
    if (!sameValues) {
        second.shoot_time = 2000;
        second.color = Ovrana::ColorTagGreen;
        second.annotation_flag = Ovrana::AnnotationTextAndVoice;
    }
    material.setMaterialInfo({second, QImage()});

    // Empty texts and a zero size keep what the picture had.
    QCOMPARE(material.fileName(), std::string("IR_0001.jpg"));
    QCOMPARE(material.getFileDir(), std::string("/pics/IR_0001.jpg"));
    QCOMPARE(material.getDeviceSerial(), std::string("SN1"));
    QCOMPARE(material.getPixelWidth(), 640);
    QCOMPARE(material.getId(), m_nextId);
    // The refresh is announced once per record even when nothing changed, unlike the three signals
    // below, which need a new value.
    QCOMPARE(refreshed.count(), 1);
    QCOMPARE(tag.count(), sameValues ? 0 : 1);
    QCOMPARE(remark.count(), sameValues ? 0 : 1);
    QCOMPARE(shoot.count(), sameValues ? 0 : 1);
    // The spies are empty in the unchanged case, so first() may be called only here. The signals
    // carry the new value first, then the old one: 2000, then 1000 for the shoot time.
    if (!sameValues) {
        QCOMPARE(tag.first().at(0).value<Ovrana::ColorTag>(), Ovrana::ColorTagGreen);
        QCOMPARE(tag.first().at(1).value<Ovrana::ColorTag>(), Ovrana::ColorTagRed);
        QCOMPARE(shoot.first().at(0).value<time_t>(), time_t(2000));
        QCOMPARE(shoot.first().at(1).value<time_t>(), time_t(1000));
    }
}

void TestMaterialPicture::fileState_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<int>("state");
    // Flag 3 with the file present gives 1 for type 4 two rows below, but 2 here, so the missing
    // picture type decides first. For type 4, 1 means that flag and file disagree, in either
    // direction, and 0 that a lost picture is still missing.
    QTest::newRow("no picture type") << 0 << 3 << true << 2;
    QTest::newRow("ordinary, file missing") << 4 << 1 << false << 1;
    QTest::newRow("lost, file back") << 4 << 3 << true << 1;
    QTest::newRow("lost, still missing") << 4 << 3 << false << 0;
}

void TestMaterialPicture::fileState()
{
    QFETCH(int, type);
    QFETCH(int, flag);
    QFETCH(bool, fileThere);
    QFETCH(int, state);

    // The new id makes the name unique, so no earlier row can have left a file where one must be
    // missing. In a full run the first row uses state1014.jpg, and the material below takes the
    // same id without a further increment.
    const QString path = m_fixture.folder() + QStringLiteral("/state%1.jpg").arg(++m_nextId);
    if (fileThere)
        QVERIFY(!m_fixture.writeJpeg(path).isEmpty());
    Material material(m_nextId);
    material.setFileDir(path.toStdString());
    material.setType(type);
    material.setMaterialFlag(flag);
    QCOMPARE(material.checkFileState(), state);
}

int main(int argc, char *argv[])
{
    TestMaterialPicture test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_material_picture.moc"
