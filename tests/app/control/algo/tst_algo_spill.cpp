// Spill files of the algorithm inputs: one raw file per array, read back
// when the cache has lost the array, deleted with the object.
#include "app/control/algo/HotPicTempAnlyzAlgo.h"
#include "app/control/algo/SpilledArray.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "tests/FileSizeLimit.h"

#include <QtTest>

#include <cstring>
#include <memory>

namespace {

Ovrana::HotTempInput smallMap(float base)
{
    Ovrana::HotTempInput input;
    input.width = 8;
    input.height = 4;
    for (int i = 0; i < 32; ++i)
        input.map.push_back(base + float(i) * 0.5f);
    return input;
}

QByteArray fileBytes(const std::string &path)
{
    QFile file(QString::fromLocal8Bit(path.c_str()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int valueAt(Ovrana::HotPicTempAnlyzAlgo &algo, int x, int y)
{
    std::pair<int, int> out{-1, -1};
    return algo.temperatureAt(out, x, y) ? out.first : -1;
}

} // namespace

class TstAlgoSpill : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void eachObjectWritesAndDeletesItsOwnFile();
    void droppedArrayComesBackFromTheFile();
    void lostOrDamagedFileFailsOnceTheCacheDropped_data();
    void lostOrDamagedFileFailsOnceTheCacheDropped();
    void refusedArrayStaysWithTheObject();
    void unwrittenArrayStaysWithTheObject();

private:
    std::unique_ptr<Ovrana::CommonFreeCache> m_cache;
};

void TstAlgoSpill::init()
{
    m_cache = std::make_unique<Ovrana::CommonFreeCache>(16u << 20, 0u);
}

void TstAlgoSpill::eachObjectWritesAndDeletesItsOwnFile()
{
    auto first = std::make_unique<Ovrana::HotPicTempAnlyzAlgo>(smallMap(10.0f), m_cache.get());
    Ovrana::HotPicTempAnlyzAlgo second(smallMap(50.0f), m_cache.get());
    QVERIFY(first->cacheId() != 0);
    QVERIFY(first->cacheId() != second.cacheId());
    QVERIFY(first->spillPath() != second.spillPath());
    QVERIFY(QString::fromStdString(first->spillPath()).endsWith(QString::number(first->cacheId()) + ".algo"));

    // The file is the raw little-endian floats, nothing before or after.
    const Ovrana::HotTempInput expected = smallMap(10.0f);
    const QByteArray bytes = fileBytes(first->spillPath());
    QCOMPARE(bytes.size(), 32 * 4);
    QVERIFY(std::memcmp(bytes.constData(), expected.map.data(), 32 * 4) == 0);

    const std::string firstPath = first->spillPath();
    const int firstId = first->cacheId();
    first.reset();
    QVERIFY(!QFile::exists(QString::fromStdString(firstPath)));
    QVERIFY(!m_cache->contains(firstId));
    QVERIFY(QFile::exists(QString::fromStdString(second.spillPath())));
    QCOMPARE(valueAt(second, 1, 0), 5050);
}

void TstAlgoSpill::droppedArrayComesBackFromTheFile()
{
    Ovrana::HotPicTempAnlyzAlgo algo(smallMap(10.0f), m_cache.get());
    const int oldId = algo.cacheId();
    QCOMPARE(valueAt(algo, 7, 3), 2550);

    m_cache->remove(oldId); // the cache drops the array
    QCOMPARE(valueAt(algo, 7, 3), 2550);
    QVERIFY(algo.cacheId() != 0);
    QVERIFY(algo.cacheId() != oldId);
    QVERIFY(m_cache->contains(algo.cacheId()));
    // The name stays the one the object was born with.
    QVERIFY(QString::fromStdString(algo.spillPath()).endsWith(QString::number(oldId) + ".algo"));
    std::vector<float> map;
    QVERIFY(algo.input(map));
    QCOMPARE(map, smallMap(10.0f).map);
}

void TstAlgoSpill::lostOrDamagedFileFailsOnceTheCacheDropped_data()
{
    QTest::addColumn<bool>("truncate");
    QTest::newRow("deleted by hand") << false;
    QTest::newRow("truncated") << true;
}

void TstAlgoSpill::lostOrDamagedFileFailsOnceTheCacheDropped()
{
    QFETCH(bool, truncate);
    Ovrana::HotPicTempAnlyzAlgo algo(smallMap(10.0f), m_cache.get());
    const QString path = QString::fromStdString(algo.spillPath());
    if (truncate) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(31 * 4));
    } else {
        QVERIFY(QFile::remove(path));
    }
    // While the cache holds the array nothing changes.
    QCOMPARE(valueAt(algo, 0, 0), 1000);

    m_cache->remove(algo.cacheId());
    if (!truncate)
        QTest::ignoreMessage(QtDebugMsg, "fopen error!!!\n");
    QCOMPARE(valueAt(algo, 0, 0), -1);
    Ovrana::RuleMeasureRecord record;
    record.shapeType = 2;
    record.pointCount = 1;
    if (!truncate)
        QTest::ignoreMessage(QtDebugMsg, "fopen error!!!\n");
    QVERIFY(!algo.measureRule(record));
}

void TstAlgoSpill::refusedArrayStaysWithTheObject()
{
    // A cache whose budget is smaller than the map refuses it.
    Ovrana::CommonFreeCache tiny(16, 0);
    Ovrana::HotPicTempAnlyzAlgo refused(smallMap(10.0f), &tiny);
    QCOMPARE(refused.cacheId(), 0);
    QCOMPARE(valueAt(refused, 2, 1), 1500);

    // Without any cache the object works from its own bytes and writes no file.
    Ovrana::HotPicTempAnlyzAlgo uncached(smallMap(10.0f), nullptr);
    QVERIFY(uncached.spillPath().empty());
    QCOMPARE(valueAt(uncached, 2, 1), 1500);

    // Handing the bytes over later gives the array an id and a file of its own.
    Ovrana::SpilledArray later(nullptr, "test");
    QVERIFY(!later.store(std::vector<char>(8, 'x')));
    Ovrana::SpilledArray array(m_cache.get(), "test");
    QVERIFY(array.store(std::vector<char>(8, 'y')));
    const std::string path = array.spillPath();
    array.remove();
    QVERIFY(!QFile::exists(QString::fromStdString(path)));
}

// A spill file that cannot be written (a full disk, a file-size limit): the
// object keeps the array itself, so that the cache dropping everything
// loses nothing; once files can be written again it spills as before.
void TstAlgoSpill::unwrittenArrayStaysWithTheObject()
{
    std::unique_ptr<Ovrana::HotPicTempAnlyzAlgo> algo;
    {
        FileSizeLimit full(64); // the map is 128 bytes
        algo = std::make_unique<Ovrana::HotPicTempAnlyzAlgo>(smallMap(10.0f), m_cache.get());
        QVERIFY(algo->spillPath().empty());
        algo->cacheInput();
        QVERIFY(algo->spillPath().empty());
    }
    for (int id : m_cache->ids())
        QVERIFY(m_cache->remove(id));
    QCOMPARE(valueAt(*algo, 7, 3), 2550);
    std::vector<float> map;
    QVERIFY(algo->input(map));
    QCOMPARE(map, smallMap(10.0f).map);

    algo->cacheInput();
    QVERIFY(!algo->spillPath().empty());
    QVERIFY(algo->cacheId() != 0);
    QCOMPARE(fileBytes(algo->spillPath()).size(), 32 * 4);
    m_cache->remove(algo->cacheId());
    QCOMPARE(valueAt(*algo, 0, 0), 1000);
}

QTEST_GUILESS_MAIN(TstAlgoSpill)
#include "tst_algo_spill.moc"
