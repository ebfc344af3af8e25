/*
 * Tests how ResourceManager stores report pictures as PNG files in the cache folder, finds them
 * again by URL and removes them. The tests make managers of their own, hand them a plain coloured
 * image with a size in centimetres, and check the URL, the file and the sizes that come back. File
 * numbers come from a counter that managers share, so the numbering test depends on running before
 * the others. The last test puts a file in place of the cache folder and has to restore the folder
 * afterwards.
 */
#include "app/report/output/ResourceManager.h"

#include "ReportTestEnvironment.h"

#include <QFile>
#include <QImageReader>
#include <QtTest>

using Ovrana::LocationsSetting;
using Ovrana::ResourceManager;

namespace {

QImage testImage(int width = 64, int height = 48)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40));
    return image;
}

// The name is appended with no separator, so this relies on cacheFolder() ending in one.
QString cachePath(const QString &name)
{
    return LocationsSetting::cacheFolder() + name;
}

} // namespace

class ResourceManagerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Runs first: the counter starts with the process.
    void locationsAreNumberedThroughTheRun();
    void scaledToCellSize_data();
    void scaledToCellSize();
    void unscaledPicturesScaleWhenRead();
    void unknownUrls();
    void filesGoWithTheManager();
    void unwritableCacheFolder();

private:
    ReportTestEnvironment *m_env = nullptr;
};

void ResourceManagerTest::initTestCase()
{
    m_env = new ReportTestEnvironment;
}

void ResourceManagerTest::cleanupTestCase()
{
    delete m_env;
}

void ResourceManagerTest::locationsAreNumberedThroughTheRun()
{
    QUrl second;
    {
        ResourceManager first;
        const QUrl url = first.addResource(QSizeF(2, 1), testImage());
        QCOMPARE(url, QUrl::fromLocalFile(cachePath(QStringLiteral("ReportPNG_1.png"))));
        QVERIFY(QFile::exists(url.toLocalFile()));
        QCOMPARE(first.addResource(QSizeF(2, 1), testImage()).fileName(), QStringLiteral("ReportPNG_2.png"));
    }
    // A new manager goes on at 3 instead of starting again, and newResourceUrl() takes 4 from the
    // same counter without a manager.
    ResourceManager next;
    QCOMPARE(next.addResource(QSizeF(2, 1), testImage()).fileName(), QStringLiteral("ReportPNG_3.png"));
    QCOMPARE(ResourceManager::newResourceUrl().fileName(), QStringLiteral("ReportPNG_4.png"));
}

void ResourceManagerTest::scaledToCellSize_data()
{
    QTest::addColumn<QSizeF>("sizeCm");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<bool>("written");

    // The expected pixels fit 96 per inch with the fraction cut off: 6.4 / 2.54 * 96 = 241.9 gives
    // 241, and -1 cm gives -37. Rounding to the nearest pixel would break every row.
    QTest::newRow("8.5 x 6.4 cm") << QSizeF(8.5, 6.4) << QSize(321, 241) << true;
    QTest::newRow("10 x 7.5 cm") << QSizeF(10, 7.5) << QSize(377, 283) << true;
    QTest::newRow("1 cm") << QSizeF(1, 1) << QSize(37, 37) << true;
    QTest::newRow("negative side") << QSizeF(-1, 5) << QSize(-37, 188) << false;
}

void ResourceManagerTest::scaledToCellSize()
{
    QFETCH(QSizeF, sizeCm);
    QFETCH(QSize, pixels);
    QFETCH(bool, written);

    ResourceManager manager;
    manager.setScaleToCellSize(true);
    // The 4:3 source is fitted to the cell without keeping its shape: the 1 cm row makes it 37 x
    // 37.
    const QUrl url = manager.addResource(sizeCm, testImage(800, 600));
    QCOMPARE(!url.isEmpty(), written);
    if (!written) {
        // Nothing encodable: no file and nothing recorded.
        const QUrl target = ResourceManager::newResourceUrl();
        QVERIFY(!manager.writeImageFile(sizeCm, testImage(), target));
        QVERIFY(!QFile::exists(target.toLocalFile()));
        QCOMPARE(ResourceManager::pixelSizeOfCm(sizeCm), pixels);
        return;
    }
    QCOMPARE(QImageReader(url.toLocalFile()).size(), pixels);
    QCOMPARE(manager.pixelSize(url), pixels);
    QCOMPARE(manager.imageForUrl(url).size(), pixels);
}

void ResourceManagerTest::unscaledPicturesScaleWhenRead()
{
    // Scaling is left off here, so the file keeps 64 x 48 and only imageForUrl() fits the picture
    // to its 8.5 x 6.4 cm cell.
    ResourceManager manager;
    const QUrl url = manager.addResource(QSizeF(8.5, 6.4), testImage(64, 48));
    QVERIFY(!url.isEmpty());
    QCOMPARE(manager.readImage(url).size(), QSize(64, 48));
    QCOMPARE(manager.imageForUrl(url).size(), QSize(321, 241));

    // A null image writes nothing.
    QVERIFY(manager.addResource(QSizeF(2, 2), QImage()).isEmpty());
}

void ResourceManagerTest::unknownUrls()
{
    ResourceManager manager;
    const QUrl never = QUrl::fromLocalFile(cachePath(QStringLiteral("ReportPNG_999999.png")));
    QVERIFY(!manager.isRecorded(never));
    QVERIFY(manager.readImage(never).isNull());
    QVERIFY(manager.imageForUrl(never).isNull());

    // Recorded, but the file went missing.
    const QUrl url = manager.addResource(QSizeF(1, 1), testImage());
    QVERIFY(QFile::remove(url.toLocalFile()));
    // isRecorded() goes by the manager's record and not by the disk, so only reading reveals the
    // loss.
    QVERIFY(manager.isRecorded(url));
    QVERIFY(manager.readImage(url).isNull());
}

void ResourceManagerTest::filesGoWithTheManager()
{
    QStringList paths;
    {
        ResourceManager manager;
        manager.setScaleToCellSize(true);
        for (int i = 0; i < 5; ++i)
            paths << manager.addResource(QSizeF(3, 2), testImage()).toLocalFile();
        for (const QString &path : paths)
            QVERIFY(QFile::exists(path));
    }
    // Polls for a while instead of checking once, so removal may finish a little after the
    // destructor has returned.
    for (const QString &path : paths)
        QTRY_VERIFY(!QFile::exists(path));
}

void ResourceManagerTest::unwritableCacheFolder()
{
    // A plain file where the folder should be: not even root can write there.
    const QString folder = LocationsSetting::cacheFolder();
    QVERIFY(QDir(folder).removeRecursively());
    // Dropping the last character takes off the trailing separator, which leaves the folder's own
    // path free for a file.
    QFile blocker(folder.chopped(1));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    {
        ResourceManager manager;
        QVERIFY(manager.addResource(QSizeF(2, 2), testImage()).isEmpty());
        QVERIFY(manager.addResource(QSizeF(2, 2), testImage()).isEmpty());
    }

    QVERIFY(QFile::remove(folder.chopped(1)));
    QVERIFY(QDir().mkpath(folder));
}

QTEST_MAIN(ResourceManagerTest)
#include "tst_report_resources.moc"
