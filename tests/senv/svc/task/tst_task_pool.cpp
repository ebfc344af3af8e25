#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/GeneralTaskHandle.h"
#include "senv/svc/task/ReadWriteSpinLock.h"
#include "senv/svc/task/TaskCancellation.h"
#include "senv/svc/task/ThreadException.h"

#include "TaskJournal.h"

#include <QRegularExpression>
#include <QtTest>

#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>

using namespace cplusplusx;

namespace {

const int WaitMs = TaskJournal::WaitMs;

// Keeps every worker of a pool busy until released, so that later posts
// queue up behind them.
class HeldWorkers
{
public:
    HeldWorkers(BackgroundWorkGroup &pool, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_gates.emplace_back();
            std::shared_future<void> gate = m_gates.back().get_future().share();
            pool.enqueue(makePriorityHandle(100), [gate, this] {
                gate.wait();
                ++m_finished;
            });
        }
        m_held = QTest::qWaitFor([&] { return pool.busyCount() == count && pool.queuedCount() == 0; }, WaitMs);
    }
    ~HeldWorkers() { releaseAll(); }

    bool held() const { return m_held; }
    int finished() const { return m_finished.load(); }
    void release(int index)
    {
        if (!m_released[index]) {
            m_released[index] = true;
            m_gates[index].set_value();
        }
    }
    void releaseAll()
    {
        for (size_t i = 0; i < m_gates.size(); ++i)
            release(int(i));
    }

private:
    std::deque<std::promise<void>> m_gates;
    std::map<int, bool> m_released;
    std::atomic<int> m_finished{0};
    bool m_held = false;
};

using Journal = TaskJournal;

std::shared_ptr<TaskHandle> handleOfKind(const QString &kind)
{
    if (kind == "priority")
        return makePriorityHandle(7);
    if (kind.startsWith("general"))
        return makeGeneralTaskHandle(3);
    return {};
}

} // namespace

class TaskPoolTest : public QObject
{
    Q_OBJECT

private slots:
    void workerCountRule_data();
    void workerCountRule();
    void constructedWorkers_data();
    void constructedWorkers();
    void instanceFollowsLifetime();
    void priorityOrder();
    void taskForEveryWorkerRunsOnEachOnce();
    void cancellationPoint_data();
    void cancellationPoint();
    void failingTaskDoesNotStopWorker_data();
    void failingTaskDoesNotStopWorker();
    void waitableTaskOutcomes_data();
    void waitableTaskOutcomes();
    void cancelWaitsForRunningTask();
    void cancelFromOwnTaskDoesNotWait();
    void callablesWithArgumentsAndMoveOnly();
    void emptyTasksAreDropped();
    void waitingFormsRefusedOnWorker();
    void stopDropsQueuedAndFinishesRunning();
    void stopFromInsideTask();
    void destructorStopsPool();
    void spinLockCounts();
    void spinLockUnlockMismatch();
    void spinLockExcludesWriters();
};

void TaskPoolTest::workerCountRule_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("hardware");
    QTest::addColumn<int>("expected");

    QTest::newRow("0 on 8 threads") << 0 << 8 << 7;
    QTest::newRow("1") << 1 << 8 << 2;
    QTest::newRow("100") << 100 << 8 << 32;
    QTest::newRow("-5") << -5 << 8 << 2;
    QTest::newRow("6") << 6 << 8 << 6;
    QTest::newRow("0 on unknown hardware") << 0 << 0 << 2;
    QTest::newRow("hardware-2 on 1 thread") << -1 << 1 << 2;
    QTest::newRow("hardware-2 on 40 threads") << 38 << 40 << 32;
}

void TaskPoolTest::workerCountRule()
{
    QFETCH(int, requested);
    QFETCH(int, hardware);
    QFETCH(int, expected);
    QCOMPARE(BackgroundWorkGroup::workerCountFor(requested, hardware), expected);
}

void TaskPoolTest::constructedWorkers_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");

    QTest::newRow("1") << 1 << 2;
    QTest::newRow("100") << 100 << 32;
    QTest::newRow("-5") << -5 << 2;
    QTest::newRow("0") << 0
                       << BackgroundWorkGroup::workerCountFor(0, int(std::thread::hardware_concurrency()));
}

void TaskPoolTest::constructedWorkers()
{
    QFETCH(int, requested);
    QFETCH(int, expected);

    BackgroundWorkGroup pool(requested);
    QCOMPARE(pool.workerCount(), expected);
    // Every worker really takes tasks: hold them all at once.
    HeldWorkers held(pool, expected);
    QVERIFY(held.held());
}

void TaskPoolTest::instanceFollowsLifetime()
{
    QVERIFY(!BackgroundWorkGroup::instance());
    {
        BackgroundWorkGroup first(2);
        QCOMPARE(BackgroundWorkGroup::instance(), &first);
        {
            BackgroundWorkGroup second(2);
            QCOMPARE(BackgroundWorkGroup::instance(), &second);
        }
        QVERIFY(!BackgroundWorkGroup::instance());
    }
    QVERIFY(!BackgroundWorkGroup::instance());
}

void TaskPoolTest::priorityOrder()
{
    BackgroundWorkGroup pool(2);
    HeldWorkers held(pool, 2);
    QVERIFY(held.held());

    Journal journal;
    pool.enqueue(makePriorityHandle(1), [&] { journal.add("1"); });
    pool.enqueue(makePriorityHandle(5), [&] { journal.add("5"); });
    pool.enqueue([&] { journal.add("3"); });
    pool.enqueue(makeGeneralTaskHandle(4), [&] { journal.add("4"); });
    pool.enqueue(makePriorityHandle(-2), [&] { journal.add("-2"); });
    QCOMPARE(pool.queuedCount(), 5);

    // One worker drains the queue alone, so the order it takes is visible.
    held.release(0);
    QVERIFY(journal.waitForSize(5));
    QCOMPARE(journal.entries(), QStringList({"5", "4", "3", "1", "-2"}));
}

// Each worker runs it on its own thread, once a call: an idle one at once,
// a busy one after its task and before the task queued meanwhile.
void TaskPoolTest::taskForEveryWorkerRunsOnEachOnce()
{
    constexpr int kWorkers = 3;
    BackgroundWorkGroup pool(kWorkers);
    std::mutex mutex;
    std::map<std::thread::id, int> runs;
    Journal journal;
    auto note = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        ++runs[std::this_thread::get_id()];
        journal.add("every");
    };
    HeldWorkers held(pool, kWorkers);
    QVERIFY(held.held());
    pool.enqueue([&] { journal.add("queued"); });
    pool.runOnEveryWorker(note);
    QTest::qWait(50);
    QVERIFY(journal.entries().isEmpty());

    // The one worker let go runs it before the task queued earlier.
    held.release(0);
    QVERIFY(journal.waitForSize(2));
    QCOMPARE(journal.entries(), QStringList({"every", "queued"}));
    held.releaseAll();
    QVERIFY(journal.waitForSize(kWorkers + 1));
    QTest::qWait(50);
    {
        std::lock_guard<std::mutex> lock(mutex);
        QCOMPARE(int(runs.size()), kWorkers);
        for (const auto &entry : runs)
            QCOMPARE(entry.second, 1);
        QVERIFY(runs.count(std::this_thread::get_id()) == 0);
    }
    QCOMPARE(journal.entries().size(), kWorkers + 1);

    // A second call is a round of its own.
    pool.runOnEveryWorker(note);
    QVERIFY(journal.waitForSize(2 * kWorkers + 1));
    std::lock_guard<std::mutex> lock(mutex);
    for (const auto &entry : runs)
        QCOMPARE(entry.second, 2);
}

void TaskPoolTest::cancellationPoint_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("cancelBeforeStart");
    QTest::addColumn<bool>("unwound");

    QTest::newRow("no handle") << "none" << true << false;
    QTest::newRow("priority handle") << "priority" << true << false;
    QTest::newRow("general, not cancelled") << "general" << false << false;
    QTest::newRow("general, cancelled before start") << "general" << true << true;
}

void TaskPoolTest::cancellationPoint()
{
    QFETCH(QString, kind);
    QFETCH(bool, cancelBeforeStart);
    QFETCH(bool, unwound);

    BackgroundWorkGroup pool(2);
    HeldWorkers held(pool, 2);
    QVERIFY(held.held());

    Journal journal;
    std::shared_ptr<TaskHandle> handle = handleOfKind(kind);
    pool.enqueue(handle, [&] {
        journal.add("started");
        checkTaskCancelled();
        journal.add("passed");
    });
    pool.enqueue(makePriorityHandle(-1), [&] { journal.add("next"); });
    if (cancelBeforeStart && handle)
        handle->cancel();

    held.release(0);
    QVERIFY(journal.waitForSize(unwound ? 2 : 3));
    const QStringList expected = unwound ? QStringList({"started", "next"})
                                         : QStringList({"started", "passed", "next"});
    QCOMPARE(journal.entries(), expected);
}

void TaskPoolTest::failingTaskDoesNotStopWorker_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("logged");

    QTest::newRow("std exception") << "runtime" << "task failed with exception: picture gone";
    QTest::newRow("foreign exception") << "int" << "task failed with an unknown exception";
    QTest::newRow("cancellation") << "cancel" << QString();
}

void TaskPoolTest::failingTaskDoesNotStopWorker()
{
    QFETCH(QString, failure);
    QFETCH(QString, logged);

    BackgroundWorkGroup pool(2);
    HeldWorkers held(pool, 2);
    QVERIFY(held.held());

    if (!logged.isEmpty())
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(logged)));
    Journal journal;
    pool.enqueue(makePriorityHandle(2), [failure] {
        if (failure == "runtime")
            throw std::runtime_error("picture gone");
        if (failure == "int")
            throw 42;
        throw ThreadException();
    });
    pool.enqueue(makePriorityHandle(1), [&] { journal.add("next"); });

    // The same worker that saw the failure runs the next task.
    held.release(0);
    QVERIFY(journal.waitForSize(1));
    QVERIFY(QTest::qWaitFor([&] { return pool.busyCount() == 1; }, WaitMs));
    QCOMPARE(pool.workerCount(), 2);
}

void TaskPoolTest::waitableTaskOutcomes_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("ran");
    QTest::addColumn<bool>("throws");

    QTest::newRow("finished") << "finish" << true << false;
    QTest::newRow("failed") << "throw" << true << true;
    QTest::newRow("cancelled before start") << "cancel" << false << false;
}

void TaskPoolTest::waitableTaskOutcomes()
{
    QFETCH(QString, outcome);
    QFETCH(bool, ran);
    QFETCH(bool, throws);

    BackgroundWorkGroup pool(2);
    HeldWorkers held(pool, 2);
    QVERIFY(held.held());

    if (throws)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("waitable task failed: bad frame"));
    std::atomic<bool> didRun{false};
    auto handle = pool.enqueueSynable([&didRun, outcome] {
        checkTaskCancelled();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        didRun = true;
        if (outcome == "throw")
            throw std::runtime_error("bad frame");
    });
    QVERIFY(handle);
    QCOMPARE(handle->priority(), 3);
    if (outcome == "cancel")
        QVERIFY(handle->cancel());

    held.release(0);
    for (int round = 0; round < 2; ++round) {
        if (throws)
            QVERIFY_EXCEPTION_THROWN(handle->wait(), std::runtime_error);
        else
            handle->wait();
        QCOMPARE(didRun.load(), ran);
    }
}

void TaskPoolTest::cancelWaitsForRunningTask()
{
    BackgroundWorkGroup pool(2);
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    auto handle = pool.enqueueSynable([&] {
        auto *self = dynamic_cast<GeneralTaskHandle *>(currentTaskHandle());
        if (!self)
            return;
        self->transitState(nullptr, TaskHandle::TaskRunning);
        started = true;
        while (currentTaskHandle()->state() != TaskHandle::TaskCancelRequested)
            std::this_thread::yield();
        // Clean-up after the request still belongs to the task.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        finished = true;
    });
    QVERIFY(QTest::qWaitFor([&] { return started.load(); }, WaitMs));
    QVERIFY(handle->cancel());
    QVERIFY(finished.load());
    QVERIFY(!handle->cancel());
}

void TaskPoolTest::cancelFromOwnTaskDoesNotWait()
{
    BackgroundWorkGroup pool(2);
    std::promise<std::shared_ptr<SynableTaskHandle<void>>> handed;
    std::shared_future<std::shared_ptr<SynableTaskHandle<void>>> own = handed.get_future().share();
    Journal journal;
    auto handle = pool.enqueueSynable([&journal, own] {
        std::shared_ptr<SynableTaskHandle<void>> self = own.get();
        self->transitState(nullptr, TaskHandle::TaskRunning);
        journal.add(self->cancel() ? "cancelled" : "refused");
        checkTaskCancelled();
        journal.add("not unwound");
    });
    handed.set_value(handle);
    QVERIFY(journal.waitForSize(1));
    handle->wait();
    QCOMPARE(journal.entries(), QStringList({"cancelled"}));
}

void TaskPoolTest::callablesWithArgumentsAndMoveOnly()
{
    BackgroundWorkGroup pool(2);

    std::packaged_task<int()> packaged([] { return 42; });
    std::future<int> packagedResult = packaged.get_future();
    pool.enqueue(nullptr, std::move(packaged));
    QCOMPARE(packagedResult.wait_for(std::chrono::milliseconds(WaitMs)), std::future_status::ready);
    QCOMPARE(packagedResult.get(), 42);

    Journal journal;
    pool.enqueue(makeGeneralTaskHandle(3), [&journal](int count, const QString &name) {
        journal.add(name.repeated(count));
    }, 2, QStringLiteral("ab"));
    auto owned = std::make_unique<int>(7);
    pool.enqueue([&journal, value = std::move(owned)] { journal.add(QString::number(*value)); });
    QVERIFY(journal.waitForSize(2));
    QVERIFY(journal.entries().contains("abab"));
    QVERIFY(journal.entries().contains("7"));

    std::future<int> doubled = pool.enqueueWithFuture(5, [](int value) { return value * 2; }, 21);
    QCOMPARE(doubled.get(), 42);
    std::future<bool> failed = pool.enqueueWithFuture(1, []() -> bool { throw std::invalid_argument("no file"); });
    QVERIFY_EXCEPTION_THROWN(failed.get(), std::invalid_argument);
}

void TaskPoolTest::emptyTasksAreDropped()
{
    BackgroundWorkGroup pool(2);
    HeldWorkers held(pool, 2);
    QVERIFY(held.held());

    QTest::ignoreMessage(QtWarningMsg, "BackgroundWorkGroup: empty task dropped.");
    QTest::ignoreMessage(QtWarningMsg, "BackgroundWorkGroup: empty task dropped.");
    pool.enqueue(makePriorityHandle(9), std::function<void()>());
    void (*noFunction)() = nullptr;
    pool.enqueue(noFunction);
    QCOMPARE(pool.queuedCount(), 0);

    // A waitable empty task simply ends.
    auto handle = pool.enqueueSynable(std::function<void()>());
    held.releaseAll();
    handle->wait();
}

void TaskPoolTest::waitingFormsRefusedOnWorker()
{
    BackgroundWorkGroup pool(2);
    Journal journal;
    pool.enqueue([&] {
        const auto attempt = [&](const std::function<void()> &call) {
            try {
                call();
                journal.add("accepted");
            } catch (const std::runtime_error &error) {
                journal.add(QString::fromLatin1(error.what()));
            }
        };
        attempt([&] { pool.checkEnqueueWithWait(); });
        attempt([&] { pool.enqueueSynable([] {}); });
        attempt([&] { pool.enqueueWithFuture(3, [] { return 1; }); });
        // Posting without waiting stays allowed from a worker.
        pool.enqueue([&] { journal.add("follow-up"); });
    });
    QVERIFY(journal.waitForSize(4));
    const QString refused = QStringLiteral("sub thread enqueue Task with wait");
    QCOMPARE(journal.entries(), QStringList({refused, refused, refused, "follow-up"}));
    pool.checkEnqueueWithWait(); // this thread is no worker
}

void TaskPoolTest::stopDropsQueuedAndFinishesRunning()
{
    BackgroundWorkGroup pool(2);
    HeldWorkers held(pool, 2);
    QVERIFY(held.held());

    std::atomic<bool> queuedRan{false};
    auto dropped = pool.enqueueSynable([&] { queuedRan = true; });
    pool.enqueue([&] { queuedRan = true; });

    std::thread stopper([&] { pool.stop(); });
    // stop() empties the queue at once and then waits for the running tasks.
    QVERIFY(QTest::qWaitFor([&] { return pool.queuedCount() == 0; }, WaitMs));
    QCOMPARE(held.finished(), 0);
    held.releaseAll();
    stopper.join();

    QCOMPARE(held.finished(), 2);
    dropped->wait(); // a dropped task counts as ended
    QVERIFY(!queuedRan.load());
    QCOMPARE(pool.workerCount(), 0);

    pool.enqueue([&] { queuedRan = true; });
    QCOMPARE(pool.queuedCount(), 0);
    const auto refusal = [](const std::function<void()> &call) {
        try {
            call();
        } catch (const std::runtime_error &error) {
            return QString::fromLatin1(error.what());
        }
        return QString();
    };
    QCOMPARE(refusal([&] { pool.enqueueSynable([] {}); }), QStringLiteral("enqueue on stopped threadpool"));
    QCOMPARE(refusal([&] { pool.enqueueWithFuture(3, [] { return 0; }); }),
             QStringLiteral("enqueue on stopped threadpool"));
    pool.stop(); // a second stop is harmless
    QVERIFY(!queuedRan.load());
}

void TaskPoolTest::stopFromInsideTask()
{
    auto pool = std::make_unique<BackgroundWorkGroup>(2);
    Journal journal;
    pool->enqueue([&] {
        pool->stop();
        journal.add("stopped");
    });
    QVERIFY(journal.waitForSize(1));
    QCOMPARE(pool->workerCount(), 0);
    pool.reset(); // waits for the worker that could not join itself
    QVERIFY(!BackgroundWorkGroup::instance());
}

void TaskPoolTest::destructorStopsPool()
{
    auto pool = std::make_unique<BackgroundWorkGroup>(2);
    HeldWorkers held(*pool, 2);
    QVERIFY(held.held());
    std::atomic<bool> queuedRan{false};
    pool->enqueue([&] { queuedRan = true; });

    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        held.releaseAll();
    });
    pool.reset();
    releaser.join();
    QCOMPARE(held.finished(), 2);
    QVERIFY(!queuedRan.load());
    QVERIFY(!BackgroundWorkGroup::instance());
}

void TaskPoolTest::spinLockCounts()
{
    ReadWriteSpinLock lock(true);
    QCOMPARE(lock.readLock(), 1);
    QCOMPARE(lock.readLock(), 2);
    QCOMPARE(lock.readUnlock(), 1);
    QCOMPARE(lock.readUnlock(), 0);

    QCOMPARE(lock.writeLock(), -1);
    QCOMPARE(lock.writeLock(), -1); // the owner may lock again
    QCOMPARE(lock.readLock(), -1);  // and read
    QCOMPARE(lock.readUnlock(), -1);
    QCOMPARE(lock.writeUnlock(), 0); // one unlock releases
    QCOMPARE(lock.readLock(), 1);
    QCOMPARE(lock.readUnlock(), 0);
}

void TaskPoolTest::spinLockUnlockMismatch()
{
    ReadWriteSpinLock lock(false);
    QVERIFY_EXCEPTION_THROWN(lock.writeUnlock(), std::runtime_error);

    lock.writeLock();
    QString message;
    std::thread other([&] {
        try {
            lock.writeUnlock();
        } catch (const std::runtime_error &error) {
            message = QString::fromLatin1(error.what());
        }
    });
    other.join();
    QCOMPARE(message, QStringLiteral("writeLock/Unlock mismatch"));
    QCOMPARE(lock.writeUnlock(), 0);
}

void TaskPoolTest::spinLockExcludesWriters()
{
    for (bool writerPreferring : {true, false}) {
        ReadWriteSpinLock lock(writerPreferring);
        long counter = 0;
        std::atomic<bool> readerSawWriter{false};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&] {
                for (int i = 0; i < 2000; ++i) {
                    lock.writeLock();
                    const long before = counter;
                    counter = before + 1;
                    lock.writeUnlock();
                    if (lock.readLock() < 1)
                        readerSawWriter = true;
                    lock.readUnlock();
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(counter, 8000L);
        QVERIFY(!readerSawWriter.load());
    }
}

QTEST_GUILESS_MAIN(TaskPoolTest)
#include "tst_task_pool.moc"
