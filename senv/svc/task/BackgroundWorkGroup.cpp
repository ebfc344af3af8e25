#include "senv/svc/task/BackgroundWorkGroup.h"

#include "senv/svc/task/GuardedTask.h"
#include "senv/svc/task/TaskCancellation.h"
#include "senv/svc/task/ThreadException.h"

#include <QtGlobal>

#include <algorithm>
#include <bitset>
#include <stdexcept>
#include <system_error>

namespace cplusplusx {

namespace {

std::atomic<BackgroundWorkGroup *> s_instance{nullptr};
thread_local const BackgroundWorkGroup *t_workerOf = nullptr;

constexpr int MinWorkers = 2;
constexpr int MaxWorkers = 32; // one bit of the busy word each

int priorityOf(const std::shared_ptr<TaskHandle> &handle)
{
    return handle ? handle->priority() : TaskHandle::DefaultPriority;
}

} // namespace

BackgroundWorkGroup::BackgroundWorkGroup(int count)
{
    startWorkers(workerCountFor(count, static_cast<int>(std::thread::hardware_concurrency())));
    s_instance.store(this);
}

BackgroundWorkGroup::~BackgroundWorkGroup()
{
    stop();
    waitForDetachedWorkers();
    BackgroundWorkGroup *self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

BackgroundWorkGroup *BackgroundWorkGroup::instance()
{
    return s_instance.load();
}

int BackgroundWorkGroup::workerCountFor(int requested, int hardwareThreads)
{
    int count = requested;
    if (count == 0)
        count = hardwareThreads - 1;
    return std::max(MinWorkers, std::min(MaxWorkers, count));
}

void BackgroundWorkGroup::startWorkers(int count)
{
    for (int i = 0; i < count; ++i) {
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            ++m_liveWorkers;
        }
        m_workersLock.writeLock();
        try {
            m_workers.emplace_back(&BackgroundWorkGroup::run, this);
        } catch (const std::system_error &error) {
            qCritical("BackgroundWorkGroup: cannot start worker %d: %s", i, error.what());
            std::lock_guard<std::mutex> lock(m_queueMutex);
            --m_liveWorkers;
        }
        m_workersLock.writeUnlock();
    }
}

std::function<void()> BackgroundWorkGroup::completingTask(std::shared_ptr<std::promise<void>> promise,
                                                          std::function<void()> task)
{
    return [promise, task] {
        try {
            if (task)
                task();
            promise->set_value();
        } catch (const ThreadException &) {
            // A cancelled task has ended too; its waiters go on.
            promise->set_value();
            throw;
        } catch (const std::exception &error) {
            qWarning("BackgroundWorkGroup: waitable task failed: %s", error.what());
            promise->set_exception(std::current_exception());
        } catch (...) {
            qWarning("BackgroundWorkGroup: waitable task failed with an unknown exception.");
            promise->set_exception(std::current_exception());
        }
    };
}

bool BackgroundWorkGroup::runsBefore(const Entry &lower, const Entry &higher)
{
    return priorityOf(lower.handle) < priorityOf(higher.handle);
}

void BackgroundWorkGroup::push(std::shared_ptr<TaskHandle> handle, std::function<void()> function)
{
    if (!function) {
        qWarning("BackgroundWorkGroup: empty task dropped.");
        return;
    }
    if (m_stopped.load())
        return;
    std::unique_lock<std::mutex> lock(m_queueMutex);
    // Checked again under the mutex: stop() may have emptied the queue since.
    if (m_stopped.load()) {
        lock.unlock();
        return; // the entry is released outside the lock
    }
    m_queue.push_back(Entry{std::move(handle), std::move(function)});
    std::push_heap(m_queue.begin(), m_queue.end(), &BackgroundWorkGroup::runsBefore);
    m_wakeUp.notify_one();
}

void BackgroundWorkGroup::checkEnqueueWithWait()
{
    if (m_stopped.load())
        throw std::runtime_error("enqueue on stopped threadpool");
    if (t_workerOf == this)
        throw std::runtime_error("sub thread enqueue Task with wait");
}

int BackgroundWorkGroup::workerCount()
{
    if (m_stopped.load())
        return 0;
    m_workersLock.readLock();
    const int count = static_cast<int>(m_workers.size());
    m_workersLock.readUnlock();
    return count;
}

int BackgroundWorkGroup::queuedCount()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return static_cast<int>(m_queue.size());
}

int BackgroundWorkGroup::busyCount() const
{
    return static_cast<int>(std::bitset<32>(m_busy.load()).count());
}

void BackgroundWorkGroup::run()
{
    t_workerOf = this;
    const int index = m_nextWorkerIndex.fetch_add(1);
    const std::uint32_t busyBit = std::uint32_t(1) << index;
    std::uint64_t everyWorkerRound = 0;
    {
        // A worker started later has nothing of an earlier round to do.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        everyWorkerRound = m_everyWorkerRound;
    }
    for (;;) {
        std::shared_ptr<TaskHandle> handle;
        std::function<void()> function;
        std::shared_ptr<const std::function<void()>> ownTask;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_wakeUp.wait(lock, [this, &everyWorkerRound] {
                return m_stopped.load() || !m_queue.empty() || everyWorkerRound != m_everyWorkerRound;
            });
            if (m_stopped.load())
                break;
            if (everyWorkerRound != m_everyWorkerRound) {
                everyWorkerRound = m_everyWorkerRound;
                ownTask = m_everyWorkerTask;
            } else {
                handle = m_queue.front().handle;
                setCurrentTaskHandle(handle.get());
                if (!handle || handle->onRunStage(1)) {
                    m_busy.fetch_or(busyBit);
                    function = std::move(m_queue.front().function);
                }
                std::pop_heap(m_queue.begin(), m_queue.end(), &BackgroundWorkGroup::runsBefore);
                m_queue.pop_back();
            }
        }
        if (ownTask) {
            runGuardedTask(*ownTask, "BackgroundWorkGroup");
            continue;
        }
        if (function)
            runGuardedTask(function, "BackgroundWorkGroup");
        if (handle)
            handle->onRunStage(2);
        m_busy.fetch_and(~busyBit);
        setCurrentTaskHandle(nullptr);
    }
    std::lock_guard<std::mutex> lock(m_queueMutex);
    --m_liveWorkers;
    m_workerLeft.notify_all();
}

void BackgroundWorkGroup::runOnEveryWorker(std::function<void()> task)
{
    if (!task || m_stopped.load())
        return;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_everyWorkerTask = std::make_shared<const std::function<void()>>(std::move(task));
    ++m_everyWorkerRound;
    m_wakeUp.notify_all();
}

void BackgroundWorkGroup::stop()
{
    m_stopped.store(true);
    std::vector<Entry> dropped;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        dropped.swap(m_queue);
        m_wakeUp.notify_all();
    }
    // Released outside the lock: a task's captures may post again on destruction.
    dropped.clear();

    std::vector<std::thread> workers;
    m_workersLock.writeLock();
    workers.swap(m_workers);
    m_workersLock.writeUnlock();
    for (std::thread &worker : workers) {
        if (!worker.joinable())
            continue;
        try {
            worker.join();
        } catch (const std::system_error &) {
            // stop() called from inside a task: this worker leaves on its own.
            worker.detach();
        }
    }
}

void BackgroundWorkGroup::waitForDetachedWorkers()
{
    const int own = (t_workerOf == this) ? 1 : 0;
    std::unique_lock<std::mutex> lock(m_queueMutex);
    m_workerLeft.wait(lock, [this, own] { return m_liveWorkers <= own; });
}

} // namespace cplusplusx
