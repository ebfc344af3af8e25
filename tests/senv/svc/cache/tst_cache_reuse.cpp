// The cache reuses the memory of a block that left for the next block read
// back or copied in: the block handed out must hold exactly its own bytes,
// never any of the block whose memory it took. Spill files pass through one
// buffer the cache keeps; a block written or read after another must not
// carry any of the other's bytes.
#include "senv/svc/cache/CommonFreeCache.h"
#include "tests/senv/svc/cache/CacheFolderFixture.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

using Ovrana::CommonFreeCache;

namespace {

std::vector<char> pattern(int size, char seed)
{
    std::vector<char> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[size_t(i)] = char(seed + i * 7);
    return bytes;
}

const QRegularExpression makingRoom(QStringLiteral("^call (insert|getResource|replace)"));

} // namespace

class TestCacheReuse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void readBackIntoMemoryThatLeft_data();
    void readBackIntoMemoryThatLeft();
    void copiedIntoMemoryThatLeft_data();
    void copiedIntoMemoryThatLeft();
    void failedReadBackHandsOutNothing();
    void spillsThroughTheKeptBuffer_data();
    void spillsThroughTheKeptBuffer();

private:
    QString m_folder;
};

void TestCacheReuse::initTestCase()
{
    m_folder = cacheFixtures::programCacheFolder();
    QVERIFY(m_folder.startsWith(QString::fromLocal8Bit(qgetenv("HOME"))));
}

void TestCacheReuse::init()
{
    QVERIFY(cacheFixtures::emptyFolder(m_folder));
}

void TestCacheReuse::readBackIntoMemoryThatLeft_data()
{
    QTest::addColumn<int>("taken");   // the block read back
    QTest::addColumn<int>("leaving"); // the block that left memory last before it

    QTest::newRow("smaller after a bigger one left") << 40 << 60;
    QTest::newRow("bigger after a smaller one left") << 60 << 40;
    QTest::newRow("same size") << 50 << 50;
    QTest::newRow("far smaller than the one that left") << 10 << 90;
}

void TestCacheReuse::readBackIntoMemoryThatLeft()
{
    QFETCH(int, taken);
    QFETCH(int, leaving);

    CommonFreeCache cache(100, 1000);
    cache.setStoragePath(m_folder);
    QCOMPARE(cache.insertData(pattern(taken, 't')), 1);
    QCOMPARE(cache.insertData(pattern(leaving, 'l')), 2);
    // A full block spills both, the taken one first.
    QTest::ignoreMessage(QtWarningMsg, makingRoom);
    QCOMPARE(cache.insertData(pattern(100, 'f')), 3);
    QCOMPARE(QDir(m_folder).entryList(QDir::Files), QStringList({"1.dat", "2.dat"}));

    std::vector<char> out;
    QTest::ignoreMessage(QtWarningMsg, makingRoom);
    QVERIFY(cache.getResource(1, out));
    QCOMPARE(out, pattern(taken, 't'));
    // A small block must not pin the memory of a much larger one.
    QVERIFY(out.capacity() <= size_t(2 * taken));
    QVERIFY(cache.replace(1, out));

    // Every block, wherever it went meanwhile, comes back as it was stored.
    const QVector<std::vector<char>> expected = {pattern(taken, 't'), pattern(leaving, 'l'), pattern(100, 'f')};
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    for (int id = 1; id <= 3; ++id) {
        std::vector<char> bytes;
        QVERIFY(cache.getResource(id, bytes));
        QCOMPARE(bytes, expected.at(id - 1));
        QVERIFY(cache.replace(id, bytes));
    }
}

void TestCacheReuse::copiedIntoMemoryThatLeft_data()
{
    QTest::addColumn<unsigned>("disk"); // 0: blocks that leave are dropped
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("copied");

    QTest::newRow("dropped, smaller copy") << 0u << 60 << 30 << 50;
    QTest::newRow("dropped, far smaller copy") << 0u << 90 << 5 << 20;
    QTest::newRow("spilled, smaller copy") << 1000u << 60 << 30 << 50;
    QTest::newRow("spilled, bigger copy") << 1000u << 45 << 40 << 60;
}

void TestCacheReuse::copiedIntoMemoryThatLeft()
{
    QFETCH(unsigned, disk);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, copied);

    CommonFreeCache cache(100, disk);
    cache.setStoragePath(m_folder);
    cache.insertData(pattern(first, 'a'));
    cache.insertData(pattern(second, 'b'));
    QTest::ignoreMessage(QtWarningMsg, makingRoom);
    QCOMPARE(cache.insertData(pattern(copied, 'c')), 3);
    QCOMPARE(cache.contains(1), disk != 0);

    std::vector<char> out;
    QVERIFY(cache.takeResource(3, out));
    QCOMPARE(out, pattern(copied, 'c'));
    QVERIFY(out.capacity() <= size_t(2 * copied));
    // The cache's own bytes are the block too, not what the memory held before.
    std::vector<char> kept;
    QVERIFY(cache.getResource(3, kept));
    QCOMPARE(kept, pattern(copied, 'c'));
    QVERIFY(kept.capacity() <= size_t(2 * copied));
    QVERIFY(cache.getResource(2, out));
    QCOMPARE(out, pattern(second, 'b'));
}

void TestCacheReuse::failedReadBackHandsOutNothing()
{
    CommonFreeCache cache(100, 1000);
    cache.setStoragePath(m_folder);
    cache.insertData(pattern(45, 'a'));
    cache.insertData(pattern(50, 'b'));
    QTest::ignoreMessage(QtWarningMsg, makingRoom);
    cache.insertData(pattern(100, 'f'));
    QVERIFY(QFile::resize(m_folder + QStringLiteral("1.dat"), 4 + 20));

    std::vector<char> out = pattern(3, 'z');
    QTest::ignoreMessage(QtWarningMsg, "open file failed");
    QVERIFY(!cache.getResource(1, out));
    QCOMPARE(out, pattern(3, 'z'));

    // The memory kept from the last block that left still takes the next
    // copy whole.
    std::vector<char> full;
    QVERIFY(cache.getResource(3, full));
    QCOMPARE(full, pattern(100, 'f'));
    QCOMPARE(cache.insertData(pattern(45, 'n')), 4);
    QVERIFY(cache.takeResource(4, out));
    QCOMPARE(out, pattern(45, 'n'));
    std::vector<char> other;
    QVERIFY(cache.getResource(2, other));
    QCOMPARE(other, pattern(50, 'b'));
}

void TestCacheReuse::spillsThroughTheKeptBuffer_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");

    const int buffer = 256 * 1024;
    QTest::newRow("header and block fill the buffer") << buffer - 4 << 3;
    QTest::newRow("one byte over the buffer") << buffer - 3 << buffer + 1;
    QTest::newRow("several buffers, then a smaller block") << 3 * buffer + 5 << buffer / 2 + 1;
    QTest::newRow("small, then several buffers") << 7 << 2 * buffer;
}

void TestCacheReuse::spillsThroughTheKeptBuffer()
{
    QFETCH(int, first);
    QFETCH(int, second);

    const int largest = std::max(first, second);
    CommonFreeCache cache(unsigned(largest), 16u * 1024 * 1024);
    cache.setStoragePath(m_folder);
    const QVector<std::vector<char>> blocks = {pattern(first, 'a'), pattern(second, 'b'), pattern(largest, 'c')};
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    for (const std::vector<char> &bytes : blocks)
        cache.insertData(bytes);

    // The first two spilled, each file exactly its id and its own bytes.
    for (int id = 1; id <= 2; ++id) {
        QFile file(m_folder + QStringLiteral("%1.dat").arg(id));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray expected = QByteArray("\x00\x00\x00", 3) + char(id)
                                    + QByteArray(blocks.at(id - 1).data(), int(blocks.at(id - 1).size()));
        QVERIFY(file.readAll() == expected);
    }
    // Read back in the other order, each spilling the block in memory again.
    for (int id : {2, 1, 3}) {
        std::vector<char> out;
        QVERIFY(cache.getResource(id, out));
        QVERIFY(out == blocks.at(id - 1));
        QVERIFY(cache.replace(id, out));
    }
}

QTEST_GUILESS_MAIN(TestCacheReuse)
#include "tst_cache_reuse.moc"
