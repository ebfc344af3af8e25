/*
 * Pins down how the byte cache shares blocks between a memory budget and a disk budget. Blocks are
 * numbered as they are stored; when memory runs short the oldest is spilled to a numbered .dat
 * file, or dropped if the disk budget can't take it. Each test builds its own cache, most of them
 * on the program's cache folder, which init() empties first. Blocks are filled with predictable
 * bytes, so a test can tell from the content alone which block came back. Expected warnings are
 * either announced before the call that causes them or silenced for the whole scenario.
 */
#include "senv/svc/cache/CommonFreeCache.h"
#include "tests/senv/svc/cache/CacheFolderFixture.h"
#include "senv/svc/task/IdleProcesser.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <thread>

using Ovrana::CommonFreeCache;

namespace {

// Fills the block with values counting up from first, so block(3, 'a') holds a, b, c. Long blocks
// wrap round the range of char; blocks with different first bytes still differ.
std::vector<char> block(int size, char first)
{
    std::vector<char> bytes(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        bytes[size_t(i)] = char(first + i);
    return bytes;
}

// A file that can't be opened gives an empty array, so a comparison with real bytes fails instead
// of the test stopping here.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the warnings of a scenario out of the test output.
class MessageSilencer
{
public:
    // While it lives, messages don't reach the test library either, so QTest::ignoreMessage can't
    // be combined with it.
    MessageSilencer()
        : m_previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {}))
    {
    }
    ~MessageSilencer() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous;
};

// Sorted as text, so 10.dat would come before 2.dat.
QStringList spillFiles(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

// Stores 60, 30 and 50 bytes: in a 100-byte cache the third makes room.
int storeThreeBlocks(CommonFreeCache &cache)
{
    // 60 and 30 make 90 and fit in 100. The third block would make 140, so block 1 has to leave,
    // and 30 plus 50 make 80.
    cache.insertData(block(60, 'a'));
    cache.insertData(block(30, 'b'));
    // Has to be announced before the call; the test fails if the warning doesn't come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^call insert")));
    return cache.insertData(block(50, 'c'));
}

} // namespace

class TestCacheBytes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void budgets_data();
    void budgets();
    void spillFileRoundTrip();
    void callsThatAreRefused();
    void replaceWithCopy_data();
    void replaceWithCopy();
    void unreadableSpillFile_data();
    void unreadableSpillFile();
    void failedSpillKeepsTheBlockFirstInLine_data();
    void failedSpillKeepsTheBlockFirstInLine();
    void lateDeletionSparesANewerSpill();
    void clearStaysInsideItsFolder_data();
    void clearStaysInsideItsFolder();
    void usableFromSeveralThreads();

private:
    QString m_folder;
};

void TestCacheBytes::initTestCase()
{
    m_folder = cacheFixtures::programCacheFolder();
    // init() deletes this folder with everything in it, so the run stops here unless the path lies
    // under the test's own HOME.
    QVERIFY(m_folder.startsWith(QString::fromLocal8Bit(qgetenv("HOME"))));
}

void TestCacheBytes::init()
{
    QVERIFY(cacheFixtures::emptyFolder(m_folder));
}

// The expected ids list the blocks in memory from oldest to newest, followed by the spilled ones.
void TestCacheBytes::budgets_data()
{
    QTest::addColumn<int>("memory");
    QTest::addColumn<int>("disk");
    QTest::addColumn<QVector<int>>("sizes");
    QTest::addColumn<QVector<int>>("returned");
    QTest::addColumn<QVector<int>>("ids");
    QTest::addColumn<QStringList>("files");

    // Without a disk budget block 1 is lost and no file appears.
    QTest::newRow("oldest dropped") << 100 << 0 << QVector<int>{60, 30, 50} << QVector<int>{1, 2, 3}
                                    << QVector<int>{2, 3} << QStringList();
    QTest::newRow("oldest spilled") << 100 << 1000 << QVector<int>{60, 30, 50} << QVector<int>{1, 2, 3}
                                    << QVector<int>{2, 3, 1} << QStringList{"1.dat"};
    // After the third block 30 and 50 are in memory; 40 more would make 120, so block 2 follows
    // block 1 to disk and 90 bytes stay.
    QTest::newRow("two spilled") << 100 << 1000 << QVector<int>{60, 30, 50, 40} << QVector<int>{1, 2, 3, 4}
                                 << QVector<int>{3, 4, 1, 2} << QStringList{"1.dat", "2.dat"};
    // Block 1 takes 60 of the 70 bytes on disk. Block 2 would make 90, so the file of block 1 is
    // given up for it.
    QTest::newRow("full disk drops oldest spill") << 100 << 70 << QVector<int>{60, 30, 50, 40}
                                                  << QVector<int>{1, 2, 3, 4} << QVector<int>{3, 4, 2}
                                                  << QStringList{"2.dat"};
    // A 60-byte block doesn't go into a disk budget of 60: it has to be smaller than the budget,
    // not equal to it.
    QTest::newRow("block as large as disk budget dropped") << 100 << 60 << QVector<int>{60, 30, 50}
                                                           << QVector<int>{1, 2, 3} << QVector<int>{2, 3}
                                                           << QStringList();
    // 100 bytes may fill the memory budget exactly; a single byte more pushes the block out.
    QTest::newRow("exactly the budget") << 100 << 0 << QVector<int>{100, 1} << QVector<int>{1, 2}
                                        << QVector<int>{2} << QStringList();
    // The refused block gets 0 and uses up no number, so the next block is still 1.
    QTest::newRow("larger than the budget") << 100 << 1000 << QVector<int>{101, 40} << QVector<int>{0, 1}
                                            << QVector<int>{1} << QStringList();
}

void TestCacheBytes::budgets()
{
    QFETCH(int, memory);
    QFETCH(int, disk);
    QFETCH(QVector<int>, sizes);
    QFETCH(QVector<int>, returned);
    QFETCH(QVector<int>, ids);
    QFETCH(QStringList, files);

    CommonFreeCache cache{unsigned(memory), unsigned(disk)};
    cache.setStoragePath(m_folder);
    const MessageSilencer silencer;
    QVector<int> got;
    // Each block starts with its own position in the row, which lets the loop below work out what
    // every id should hold.
    for (int size : sizes)
        got << cache.insertData(block(size, char(got.size())));
    QCOMPARE(got, returned);
    QCOMPARE(cache.ids(), ids);
    QCOMPARE(spillFiles(m_folder), files);
    // Contents are checked last because takeResource reorders the ids and can move blocks to and
    // from disk. The loop therefore runs over the expected list, not the cache's own.
    for (int id : ids) {
        QVERIFY(cache.contains(id));
        QVERIFY(cache.hasData(id));
        std::vector<char> out;
        QVERIFY(cache.takeResource(id, out));
        const int index = returned.indexOf(id);
        QCOMPARE(out, block(sizes.at(index), char(index)));
    }
}

void TestCacheBytes::spillFileRoundTrip()
{
    CommonFreeCache cache(100, 1000);
    cache.setStoragePath(m_folder);
    QVERIFY(cache.isDiskSpaceEnough());
    QVERIFY(cache.fitsOnDisk(100));
    QVERIFY(!cache.fitsOnDisk(1001));

    const std::vector<char> first = block(60, 'a');
    QCOMPARE(cache.insertData(first), 1);
    QCOMPARE(cache.insertData(block(30, 'b')), 2);
    // The message names the two blocks held before the call and the 50 bytes about to be added.
    QTest::ignoreMessage(QtWarningMsg, "call insert++++++++ id queue: 2 data size: 50 limit size 100");
    QCOMPARE(cache.insertData(block(50, 'c')), 3);

    const QString spill = m_folder + QStringLiteral("1.dat");
    QCOMPARE(spill, QString::fromLocal8Bit(qgetenv("HOME")) + QStringLiteral("/Public/Korvessa/Cache/1.dat"));
    const QByteArray bytes = fileBytes(spill);
    // The 60 bytes of the block follow a header of 4 bytes, stored with its highest byte first.
    QCOMPARE(bytes.size(), 64);
    QCOMPARE(bytes.left(4), QByteArray("\x00\x00\x00\x01", 4));
    QCOMPARE(bytes.mid(4), QByteArray(first.data(), 60));
    QVERIFY(cache.contains(1));
    QVERIFY(cache.hasData(1));
    // 60 of 1000 bytes are in use, so 941 more would come to 1001.
    QVERIFY(!cache.fitsOnDisk(941));

    std::vector<char> out;
    // Reading block 1 back needs 60 bytes beside the 80 in memory. Spilling block 2 still leaves
    // 110, so block 3 has to go as well.
    QTest::ignoreMessage(QtWarningMsg, "call getResource++++++++ id queue: 2 data size: 60 limit size 100");
    QVERIFY(cache.getResource(1, out));
    QCOMPARE(out, first);
    QCOMPARE(spillFiles(m_folder), QStringList({"2.dat", "3.dat"})); // making room spilled 2 and 3
    QVERIFY(cache.contains(1));
    // getResource hands the bytes over and keeps only the id, so a second call finds nothing to
    // return.
    QVERIFY(!cache.hasData(1));
    std::vector<char> again;
    QVERIFY(!cache.getResource(1, again));

    // Gives the bytes back under the same id; the vector is taken over and comes back empty.
    QVERIFY(cache.replace(1, out));
    QVERIFY(out.empty());
    QVERIFY(cache.hasData(1));
    QCOMPARE(cache.ids(), QVector<int>({1, 2, 3}));

    // takeResource copies and keeps; the id becomes the newest.
    QVERIFY(cache.takeResource(2, out));
    QCOMPARE(out, block(30, 'b'));
    QVERIFY(cache.hasData(2));
    QVERIFY(cache.remove(1));
    QVERIFY(!cache.contains(1));
    QVERIFY(cache.remove(3));
    // No idle thread exists in this test, so spill files have to be gone as soon as the calls
    // return.
    QCOMPARE(spillFiles(m_folder), QStringList());
}

void TestCacheBytes::callsThatAreRefused()
{
    CommonFreeCache cache(100, 0);
    QVERIFY(!cache.remove(0));
    QVERIFY(!cache.remove(7));
    QVERIFY(!cache.removeFromDisk(7));
    QVERIFY(!cache.dropOldestSpilled());

    std::vector<char> data = block(10, 'x');
    // A refused replace neither creates the id nor touches the caller's bytes.
    QVERIFY(!cache.replace(5, data));
    QCOMPARE(data, block(10, 'x'));
    QVERIFY(!cache.contains(5));

    std::vector<char> large = block(101, 'y');
    // insert() empties the caller's vector only when it accepts the block, whereas insertData()
    // leaves its argument as it was.
    QCOMPARE(cache.insert(large), 0);
    QCOMPARE(large, block(101, 'y'));
    QCOMPARE(cache.insertData(large), 0);
    QVERIFY(cache.ids().isEmpty());

    const int id = cache.insert(data);
    // The two refusals above used up no id.
    QCOMPARE(id, 1);
    QVERIFY(data.empty());
    // 101 bytes exceed the budget of 100; the call fails and the 10 bytes already stored stay
    // available.
    QVERIFY(!cache.replace(id, large));
    QCOMPARE(large.size(), size_t(101));
    std::vector<char> out;
    QVERIFY(cache.getResource(id, out));
    QCOMPARE(out, block(10, 'x'));
}

void TestCacheBytes::replaceWithCopy_data()
{
    QTest::addColumn<int>("other");          // a second block stored after the first (0: none)
    QTest::addColumn<bool>("spilled");       // the first block is on disk when its bytes are replaced
    QTest::addColumn<int>("id");             // the id replaced
    QTest::addColumn<int>("size");           // bytes copied in
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("spills"); // spill files afterwards
    QTest::addColumn<QString>("fill");       // the byte copied in; the first block holds 'a'

    QTest::newRow("same size in place") << 30 << false << 1 << 40 << true << QStringList() << QStringLiteral("n");
    QTest::newRow("same bytes again") << 30 << false << 1 << 40 << true << QStringList() << QStringLiteral("a");
    // Only the first character and the ending of this text are used: bytes counting up from 'a',
    // with the last one set to 'b'. It shows that a change in the final byte alone is stored.
    QTest::newRow("same size, one byte differs") << 30 << false << 1 << 40 << true << QStringList()
                                                 << QStringLiteral("a, last b");
    QTest::newRow("smaller in place") << 30 << false << 1 << 10 << true << QStringList() << QStringLiteral("n");
    QTest::newRow("larger, room left") << 30 << false << 1 << 70 << true << QStringList() << QStringLiteral("n");
    // 40 and 50 fit together, but 80 and 50 make 130, so the other block is spilled.
    QTest::newRow("larger, the other spilled") << 50 << false << 1 << 80 << true << QStringList{"2.dat"} << QStringLiteral("n");
    // Block 1 was pushed out by a 90-byte block. Its new 40 bytes go to memory, which in turn
    // spills block 2, and the outdated 1.dat has to disappear.
    QTest::newRow("spilled block comes back") << 0 << true << 1 << 40 << true << QStringList{"2.dat"} << QStringLiteral("n");
    // Zero bytes are accepted: the id stays known but counts as having no data.
    QTest::newRow("empty bytes") << 0 << false << 1 << 0 << true << QStringList() << QStringLiteral("n");
    QTest::newRow("unknown id") << 30 << false << 9 << 40 << false << QStringList() << QStringLiteral("n");
    QTest::newRow("larger than the budget") << 0 << false << 1 << 101 << false << QStringList() << QStringLiteral("n");
}

void TestCacheBytes::replaceWithCopy()
{
    QFETCH(int, other);
    QFETCH(bool, spilled);
    QFETCH(int, id);
    QFETCH(int, size);
    QFETCH(bool, accepted);
    QFETCH(QStringList, spills);
    QFETCH(QString, fill);

    CommonFreeCache cache(100, 1000);
    cache.setStoragePath(m_folder);
    const MessageSilencer silencer;
    QCOMPARE(cache.insertData(block(40, 'a')), 1);
    if (other > 0)
        QCOMPARE(cache.insertData(block(other, 'o')), 2);
    if (spilled) {
        // 40 and 90 make 130, over the budget of 100.
        QCOMPARE(cache.insertData(block(90, 's')), 2); // makes room: 1 goes to disk
        QCOMPARE(spillFiles(m_folder), QStringList{"1.dat"});
    }

    std::vector<char> bytes = block(size, fill.at(0).toLatin1());
    if (fill.endsWith(QLatin1String("last b")))
        bytes.back() = 'b';
    QCOMPARE(cache.replaceWithCopy(id, bytes.data(), bytes.size()), accepted);
    QCOMPARE(spillFiles(m_folder).filter(QRegularExpression(QStringLiteral("\\.dat$"))), spills);
    QVERIFY(!cache.contains(9));
    std::vector<char> out;
    // An emptied block can't be taken, so this row checks the id and its missing data instead.
    if (size == 0) {
        QVERIFY(cache.contains(1));
        QVERIFY(!cache.hasData(1));
    } else {
        QVERIFY(cache.takeResource(1, out));
        // After a refusal, whether for an unknown id or for the size, block 1 still has to hold
        // its first 40 bytes.
        QCOMPARE(out, accepted ? bytes : block(40, 'a'));
    }
    if (other > 0) {
        QVERIFY(cache.takeResource(2, out));
        QCOMPARE(out, block(other, 'o'));
    }
}

void TestCacheBytes::unreadableSpillFile_data()
{
    QTest::addColumn<int>("keepBytes"); // -1: the file is removed

    QTest::newRow("shorter than its header") << 2;
    // The header is intact, but only 26 of the 60 data bytes are left.
    QTest::newRow("shorter than the block") << 30;
    QTest::newRow("removed from outside") << -1;
}

void TestCacheBytes::unreadableSpillFile()
{
    QFETCH(int, keepBytes);

    CommonFreeCache cache(100, 1000);
    cache.setStoragePath(m_folder);
    storeThreeBlocks(cache);
    const QString spill = m_folder + QStringLiteral("1.dat");
    QVERIFY(QFile::exists(spill));
    if (keepBytes < 0)
        QVERIFY(QFile::remove(spill));
    else
        QVERIFY(QFile::resize(spill, keepBytes));

    // Filled beforehand to show that a failed read leaves the caller's vector alone.
    std::vector<char> out = block(3, 'z');
    QTest::ignoreMessage(QtWarningMsg, "open file failed");
    QVERIFY(!cache.getResource(1, out));
    QCOMPARE(out, block(3, 'z'));
    QVERIFY(cache.contains(1));
    // The failed read changed no order and pushed nothing out of memory to make room.
    QCOMPARE(cache.ids(), QVector<int>({2, 3, 1}));
    // With the file gone, hasData() reports the failed open as well; a shortened file still opens.
    if (keepBytes < 0)
        QTest::ignoreMessage(QtWarningMsg, "open file failed");
    // hasData() doesn't compare the length with the block: 30 bytes are more than the header, so
    // it answers true although the read above failed.
    QCOMPARE(cache.hasData(1), keepBytes > 4);
}

void TestCacheBytes::failedSpillKeepsTheBlockFirstInLine_data()
{
    QTest::addColumn<bool>("folderMissing"); // else the disk is full

    QTest::newRow("cache folder missing") << true;
    QTest::newRow("short write") << false;
}

void TestCacheBytes::failedSpillKeepsTheBlockFirstInLine()
{
    QFETCH(bool, folderMissing);

    CommonFreeCache cache(100, 1000);
    cache.setStoragePath(m_folder);
    const QString spill = m_folder + QStringLiteral("1.dat");
    if (folderMissing) {
        QVERIFY(QDir(m_folder).removeRecursively());
    } else {
        if (!QFile::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full to stand for a full disk");
        // Opening the spill file follows the link to a device on which every write fails for lack
        // of space, so the open succeeds and the write doesn't.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), spill));
    }

    // The insert still succeeds, leaving 140 bytes in memory against a budget of 100.
    QCOMPARE(storeThreeBlocks(cache), 3);
    // The spill of 1 failed: it stays in memory, over budget, nothing half written.
    QCOMPARE(cache.ids(), QVector<int>({1, 2, 3}));
    // exists() follows links, so the link itself is checked separately.
    QVERIFY(!QFileInfo(spill).exists() && !QFileInfo(spill).isSymLink());

    // Once spilling works again, block 1 is the first to go.
    QFile::remove(spill);
    QVERIFY(QDir().mkpath(m_folder));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^call insert")));
    // 10 more bytes make 150; spilling block 1 brings that down to 90, so one spill is enough.
    QCOMPARE(cache.insertData(block(10, 'd')), 4);
    QCOMPARE(fileBytes(spill).mid(4), QByteArray(block(60, 'a').data(), 60));
    std::vector<char> out;
    QVERIFY(cache.getResource(2, out));
    QCOMPARE(out, block(30, 'b'));
}

void TestCacheBytes::lateDeletionSparesANewerSpill()
{
    QThread threadB;
    auto *idle = new Ovrana::IdleProcesser;
    idle->moveToThread(&threadB);
    QObject::connect(&threadB, &QThread::finished, idle, &QObject::deleteLater);
    threadB.start(QThread::IdlePriority);
    QSemaphore hold;
    // Releases before waiting, because thread B may still be blocked. It also runs when a check
    // fails early; a second release after the normal one does no harm.
    const auto stopThreadB = qScopeGuard([&] {
        hold.release();
        threadB.quit();
        threadB.wait();
    });
    const auto drainThreadB = [idle] { QMetaObject::invokeMethod(idle, [] {}, Qt::BlockingQueuedConnection); };
    // Blocks the idle thread first, so any deletion handed to it later has to wait.
    emit idle->signalTaskComing([&hold] { hold.acquire(); });

    CommonFreeCache cache(100, 1000);
    cache.setStoragePath(m_folder);
    storeThreeBlocks(cache);

    // Take block 1 back (its file's deletion waits on the held thread B),
    // then make it spill again with new bytes.
    std::vector<char> out;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^call getResource")));
    // Making room for these 60 bytes spills blocks 2 and 3, which leaves block 1 alone in memory.
    QVERIFY(cache.getResource(1, out));
    std::vector<char> newer = block(60, 'n');
    QVERIFY(cache.replace(1, newer));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^call insert")));
    // 60 and 50 make 110, so block 1 is written to 1.dat again while the deletion of its earlier
    // file is still waiting.
    QCOMPARE(cache.insertData(block(50, 'e')), 4);
    QCOMPARE(fileBytes(m_folder + QStringLiteral("1.dat")).mid(4), QByteArray(block(60, 'n').data(), 60));

    hold.release();
    drainThreadB();
    // The late deletion has run by now and has to have left the new file in place.
    QVERIFY(cache.hasData(1));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^call getResource")));
    QVERIFY(cache.getResource(1, out));
    QCOMPARE(out, block(60, 'n'));
    drainThreadB();
    // Block 4 was spilled to make room for block 1. The missing 1.dat shows that deletions are
    // carried out when no newer spill has claimed the name.
    QCOMPARE(spillFiles(m_folder), QStringList({"2.dat", "3.dat", "4.dat"}));
}

void TestCacheBytes::clearStaysInsideItsFolder_data()
{
    QTest::addColumn<QString>("storage"); // relative to the temporary folder, which is also the working folder
    QTest::addColumn<bool>("absolute");
    QTest::addColumn<bool>("emptied");

    QTest::newRow("absolute folder") << "Cache" << true << true;
    // The name leads to the same folder through the working folder, yet clear() has to leave a
    // relative path alone.
    QTest::newRow("relative folder") << "Cache" << false << false;
    // A null string means that setStoragePath is not called at all.
    QTest::newRow("never set") << QString() << false << false;
}

void TestCacheBytes::clearStaysInsideItsFolder()
{
    QFETCH(QString, storage);
    QFETCH(bool, absolute);
    QFETCH(bool, emptied);

    QTemporaryDir dir;
    const QString saved = QDir::currentPath();
    // Makes the temporary folder the working folder, so a clear() that strayed there would hit
    // "beside" and not real files.
    QDir::setCurrent(dir.path());
    QVERIFY(QDir().mkpath(QStringLiteral("Cache/sub")));
    // Opening creates an empty file, and the temporary object closes it at once.
    QFile(QStringLiteral("Cache/1.dat")).open(QIODevice::WriteOnly);
    QFile(QStringLiteral("Cache/sub/x")).open(QIODevice::WriteOnly);
    QFile(QStringLiteral("beside")).open(QIODevice::WriteOnly);
    {
        CommonFreeCache cache(100, 1000);
        if (!storage.isNull())
            cache.setStoragePath(absolute ? dir.filePath(storage) : storage);
        cache.insertData(block(10, 'a'));
        cache.clear();
        QVERIFY(cache.ids().isEmpty());
        // clear() also restarts the numbering, so the next block is 1 again.
        QCOMPARE(cache.insertData(block(10, 'a')), 1);
    }
    const QStringList left = QDir(dir.filePath(QStringLiteral("Cache"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The working folder is restored before the checks, since a failing check leaves the function.
    QDir::setCurrent(saved);
    QCOMPARE(left.isEmpty(), emptied);
    // The file next to the cache folder has to survive in every row.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("beside"))));
}

void TestCacheBytes::usableFromSeveralThreads()
{
    // Memory holds only a few blocks, so the threads keep pushing each other's blocks to disk. The
    // disk budget of 1,048,576 bytes exceeds the 299,400 bytes stored in all, so no block has to
    // be dropped.
    CommonFreeCache cache(4096, 1 << 20);
    cache.setStoragePath(m_folder);
    const MessageSilencer silencer;
    // Failures are counted in the workers and checked after the join, because the test macros
    // belong on the main thread.
    std::atomic<int> mismatches{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&cache, &mismatches, t] {
            for (int round = 0; round < 300; ++round) {
                const std::vector<char> bytes = block(100 + (round % 7) * 50, char(t * 16 + round));
                std::vector<char> data = bytes;
                // insert() empties data, so bytes keeps the copy to compare with.
                const int id = cache.insert(data);
                std::vector<char> out;
                if (!cache.getResource(id, out) || out != bytes)
                    ++mismatches;
                // Between the two calls the id has no data, but it has to stay known whatever the
                // other threads store meanwhile.
                if (!cache.replace(id, out))
                    ++mismatches;
                // Every third block is removed, which leaves 200 of 300 per thread for the check
                // at the end.
                if (round % 3 == 0 && !cache.remove(id))
                    ++mismatches;
            }
        });
    }
    for (std::thread &worker : workers)
        worker.join();
    QCOMPARE(mismatches.load(), 0);
    for (int id : cache.ids())
        QVERIFY(cache.hasData(id));
}

QTEST_GUILESS_MAIN(TestCacheBytes)
#include "tst_cache_bytes.moc"
