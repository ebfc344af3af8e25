#pragma once

#include "senv/svc/task/ReadWriteSpinLock.h"
#include "senv/svc/task/SynableTaskHandle.h"
#include "senv/svc/task/TaskHandle.h"
#include "senv/svc/task/TaskPriorityHandle.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace cplusplusx {

// The process-wide thread pool. Tasks run on the workers in priority order
// (largest number first; a task without a handle counts as 3).
class BackgroundWorkGroup
{
public:
    // 0 asks for hardware threads - 1; the result is kept within 2..32.
    explicit BackgroundWorkGroup(int count);
    virtual ~BackgroundWorkGroup();

    BackgroundWorkGroup(const BackgroundWorkGroup &) = delete;
    BackgroundWorkGroup &operator=(const BackgroundWorkGroup &) = delete;

    static BackgroundWorkGroup *instance();
    static int workerCountFor(int requested, int hardwareThreads);

    // Queues f(args...) with `handle` (may be empty). Does nothing after stop()
    // or for an empty callable. Move-only callables are accepted.
    template<class F, class... Args>
    void enqueue(std::shared_ptr<TaskHandle> handle, F &&f, Args &&... args)
    {
        push(std::move(handle), makeTask(std::forward<F>(f), std::forward<Args>(args)...));
    }

    template<class F, class... Args,
             std::enable_if_t<!std::is_convertible<std::decay_t<F>, std::shared_ptr<TaskHandle>>::value, int> = 0>
    void enqueue(F &&f, Args &&... args)
    {
        push({}, makeTask(std::forward<F>(f), std::forward<Args>(args)...));
    }

    // Queues f(args...) at priority 3 and returns a handle to cancel it or to
    // wait for its end; an exception of the task reaches wait().
    template<class F, class... Args>
    std::shared_ptr<SynableTaskHandle<void>> enqueueSynable(F &&f, Args &&... args)
    {
        checkEnqueueWithWait();
        auto promise = std::make_shared<std::promise<void>>();
        auto future = std::make_shared<std::future<void>>(promise->get_future());
        std::shared_ptr<SynableTaskHandle<void>> handle = makeSynableTaskHandle(future, TaskHandle::DefaultPriority);
        push(handle, completingTask(std::move(promise), makeTask(std::forward<F>(f), std::forward<Args>(args)...)));
        return handle;
    }

    template<class F, class... Args>
    std::future<std::invoke_result_t<std::decay_t<F> &, std::decay_t<Args> &...>>
    enqueueWithFuture(int priority, F &&f, Args &&... args)
    {
        using Result = std::invoke_result_t<std::decay_t<F> &, std::decay_t<Args> &...>;
        checkEnqueueWithWait();
        auto task = std::make_shared<std::packaged_task<Result()>>(
            makeInvoker(std::forward<F>(f), std::forward<Args>(args)...));
        std::future<Result> future = task->get_future();
        push(makePriorityHandle(priority), [task] { (*task)(); });
        return future;
    }

    // Throws std::runtime_error after stop() or on one of the pool's workers,
    // where waiting for another task could starve the pool.
    void checkEnqueueWithWait();

    // Has every worker run `task` once on its own thread, each as soon as it
    // is free, before the next queued task; for work that only the thread
    // itself can do. A later call replaces a task some workers have not run.
    void runOnEveryWorker(std::function<void()> task);

    int workerCount();
    int queuedCount();
    int busyCount() const;

    // Drops the queued tasks, lets running ones finish and joins the workers.
    void stop();

private:
    struct Entry
    {
        std::shared_ptr<TaskHandle> handle;
        std::function<void()> function;
    };

    template<class F, class... Args>
    static auto makeInvoker(F &&f, Args &&... args)
    {
        // Held through a shared pointer so that move-only callables fit into a
        // copyable std::function.
        auto bound = std::make_shared<std::tuple<std::decay_t<F>, std::decay_t<Args>...>>(
            std::forward<F>(f), std::forward<Args>(args)...);
        return [bound]() -> decltype(auto) {
            return std::apply([](auto &function, auto &... arguments) -> decltype(auto) {
                return std::invoke(function, arguments...);
            }, *bound);
        };
    }

    template<class F, class... Args>
    static std::function<void()> makeTask(F &&f, Args &&... args)
    {
        if (isEmptyCallable(f))
            return {};
        if constexpr (sizeof...(Args) == 0 && std::is_constructible<std::function<void()>, F &&>::value
                      && std::is_copy_constructible<std::decay_t<F>>::value) {
            return std::function<void()>(std::forward<F>(f));
        } else {
            return std::function<void()>(makeInvoker(std::forward<F>(f), std::forward<Args>(args)...));
        }
    }

    template<class Signature>
    static bool isEmptyCallable(const std::function<Signature> &f) { return !f; }
    template<class T>
    static bool isEmptyCallable(T *f) { return f == nullptr; }
    template<class T>
    static bool isEmptyCallable(const T &) { return false; }

    static std::function<void()> completingTask(std::shared_ptr<std::promise<void>> promise,
                                                std::function<void()> task);
    static bool runsBefore(const Entry &lower, const Entry &higher);

    void push(std::shared_ptr<TaskHandle> handle, std::function<void()> function);
    void startWorkers(int count);
    void run();
    void waitForDetachedWorkers();

    std::vector<std::thread> m_workers;
    ReadWriteSpinLock m_workersLock{true};
    std::vector<Entry> m_queue;
    std::mutex m_queueMutex;
    std::condition_variable m_wakeUp;
    std::condition_variable m_workerLeft;
    int m_liveWorkers = 0; // guarded by m_queueMutex
    // The task every worker runs once, and its round. Guarded by m_queueMutex.
    std::shared_ptr<const std::function<void()>> m_everyWorkerTask;
    std::uint64_t m_everyWorkerRound = 0;
    std::atomic<bool> m_stopped{false};
    std::atomic<int> m_nextWorkerIndex{0};
    std::atomic<std::uint32_t> m_busy{0};
};

} // namespace cplusplusx
