#include "TakedTestFiles.h"
#include "TakedTestPicture.h"
#include "TakedTestServer.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {

// Holds every load back until released, and tells when one has started.
class LoadGate
{
public:
    LoadGate()
    {
        TestPicture::loadHook() = [this] {
            m_started.release();
            m_open.acquire();
        };
    }
    ~LoadGate()
    {
        TestPicture::loadHook() = nullptr;
        m_open.release(100);
    }
    bool waitStarted() { return m_started.tryAcquire(1, 30000); }
    void open(int loads = 1) { m_open.release(loads); }

private:
    QSemaphore m_started;
    QSemaphore m_open;
};

} // namespace

class TestTakedJobs : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void queuedJobsShareOneRefresh();
    void emptyJobStartsNothing();
    void jobQueuedByJobRunsInSamePass();
    void cancelKeepsJobsForNextRefresh();
    void failedRefreshKeepsJobsQueued();
    void deletionWaitsForRefreshAndDropsJobs();

    void postTaskResult_data();
    void postTaskResult();
    void postTaskOnRemovedPictureNeverCallsDone();
    void postTaskWithEmptyCallbackIsIgnored();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

void TestTakedJobs::init()
{
    TestPicture::counters().reset();
    TestPicture::loadHook() = nullptr;
    m_path = m_dir.filePath("picture.jpg");
    QVERIFY(writeTestFile(m_path, "file bytes"));
}

void TestTakedJobs::queuedJobsShareOneRefresh()
{
    TestPicture picture(m_path.toStdString(), 2);
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    LoadGate gate;
    for (int i = 1; i <= 3; ++i) {
        picture.queueTask([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
            // The job sees the refreshed data.
            QCOMPARE(picture.getTextRemark().text, std::string("remark"));
        });
    }
    QVERIFY(gate.waitStarted());
    QVERIFY(picture.isRefreshRunning());
    gate.open();
    QTRY_COMPARE(order.size(), std::size_t(3));
    QCOMPARE(order, (std::vector<int>{1, 2, 3}));
    QCOMPARE(TestPicture::counters().loads.load(), 1);
    QCOMPARE(TestPicture::counters().replaces.load(), 1);
    for (const std::thread::id id : threads)
        QCOMPARE(id, std::this_thread::get_id());
    QVERIFY(picture.refreshedOn != std::this_thread::get_id());
    QCOMPARE(picture.replacedOn, std::this_thread::get_id());
    QCOMPARE(picture.queuedJobCount(), 0);
    QTRY_VERIFY(!picture.isRefreshRunning());
}

void TestTakedJobs::emptyJobStartsNothing()
{
    TestPicture picture(m_path.toStdString(), 2);
    picture.queueTask({});
    QCOMPARE(picture.queuedJobCount(), 0);
    QVERIFY(!picture.isRefreshRunning());
    QTest::qWait(50);
    QCOMPARE(TestPicture::counters().loads.load(), 0);
}

void TestTakedJobs::jobQueuedByJobRunsInSamePass()
{
    TestPicture picture(m_path.toStdString(), 2);
    std::vector<QString> ran;
    picture.queueTask([&] {
        ran.push_back("outer");
        picture.queueTask([&] { ran.push_back("inner"); });
    });
    QTRY_COMPARE(ran.size(), std::size_t(2));
    QCOMPARE(ran.back(), QStringLiteral("inner"));
    QCOMPARE(picture.queuedJobCount(), 0);
}

void TestTakedJobs::cancelKeepsJobsForNextRefresh()
{
    TestPicture picture(m_path.toStdString(), 2);
    std::vector<int> order;
    {
        LoadGate gate;
        picture.queueTask([&] { order.push_back(1); });
        QVERIFY(gate.waitStarted());
        picture.cancelRunningTask();
        gate.open();
        QTRY_VERIFY(!picture.isRefreshRunning());
    }
    QTest::qWait(50);
    QVERIFY(order.empty());
    QCOMPARE(picture.queuedJobCount(), 1);
    QCOMPARE(TestPicture::counters().replaces.load(), 0);

    picture.queueTask([&] { order.push_back(2); });
    QTRY_COMPARE(order, (std::vector<int>{1, 2}));
    QCOMPARE(TestPicture::counters().loads.load(), 2);
}

void TestTakedJobs::failedRefreshKeepsJobsQueued()
{
    TestPicture picture(m_dir.filePath("missing.jpg").toStdString(), 2);
    bool ran = false;
    picture.queueTask([&] { ran = true; });
    QTRY_VERIFY(!picture.isRefreshRunning());
    QTest::qWait(50);
    QVERIFY(!ran);
    QCOMPARE(picture.queuedJobCount(), 1);
    QCOMPARE(TestPicture::counters().replaces.load(), 0);
}

void TestTakedJobs::deletionWaitsForRefreshAndDropsJobs()
{
    bool ran = false;
    {
        LoadGate gate;
        auto *picture = new TestPicture(m_path.toStdString(), 2);
        picture->queueTask([&] { ran = true; });
        QVERIFY(gate.waitStarted());
        std::thread opener([&gate] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            gate.open();
        });
        delete picture; // waits for the refresh to end
        opener.join();
        QCOMPARE(TestPicture::counters().loads.load(), 1);
    }
    QTest::qWait(50);
    QVERIFY(!ran);
    QCOMPARE(TestPicture::counters().replaces.load(), 0);
    // The fresh copy and the picture are both gone.
    QTRY_COMPARE(TestPicture::counters().destroyed.load(), 2);
}

void TestTakedJobs::postTaskResult_data()
{
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<bool>("taken");
    QTest::newRow("parses") << QByteArray("new bytes") << true;
    QTest::newRow("zero length") << QByteArray() << false;
}

void TestTakedJobs::postTaskResult()
{
    QFETCH(QByteArray, fileBytes);
    QFETCH(bool, taken);
    QVERIFY(writeTestFile(m_path, fileBytes));
    TestPicture picture(m_path.toStdString(), 1);
    int calls = 0;
    bool result = !taken;
    picture.postTask([&](bool ok) {
        ++calls;
        result = ok;
    });
    QTRY_COMPARE(calls, 1);
    QCOMPARE(result, taken);
    QCOMPARE(TestPicture::counters().replaces.load(), taken ? 1 : 0);
    QCOMPARE(picture.pictureType(), taken ? 2 : 1);
    QCOMPARE(picture.isValid(), taken);
    QTest::qWait(20);
    QCOMPARE(calls, 1);
}

void TestTakedJobs::postTaskOnRemovedPictureNeverCallsDone()
{
    bool called = false;
    {
        LoadGate gate;
        auto *picture = new TestPicture(m_path.toStdString(), 1);
        picture->postTask([&](bool) { called = true; });
        QVERIFY(gate.waitStarted());
        delete picture;
        gate.open();
        QTRY_COMPARE(TestPicture::counters().destroyed.load(), 2);
    }
    QTest::qWait(50);
    QVERIFY(!called);
    QCOMPARE(TestPicture::counters().replaces.load(), 0);
}

void TestTakedJobs::postTaskWithEmptyCallbackIsIgnored()
{
    TestPicture picture(m_path.toStdString(), 1);
    picture.postTask({});
    QTest::qWait(50);
    QCOMPARE(TestPicture::counters().loads.load(), 0);
    QCOMPARE(picture.pictureType(), 1);
}

int main(int argc, char *argv[])
{
    TestTakedJobs test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_taked_jobs.moc"
