#include "BandWorkers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace vexoia {

namespace {

struct Job {
    const std::function<void(std::size_t)> *piece = nullptr;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    std::mutex mutex;
    std::condition_variable done;
};

// Takes pieces until none is left; whoever finishes the last one wakes the
// caller. A helper that comes late finds nothing left to take.
void work(Job &job)
{
    for (std::size_t i = job.next.fetch_add(1); i < job.count; i = job.next.fetch_add(1)) {
        (*job.piece)(i);
        if (job.finished.fetch_add(1) + 1 == job.count) {
            std::lock_guard<std::mutex> lock(job.mutex);
            job.done.notify_all();
        }
    }
}

class Pool
{
public:
    explicit Pool(std::size_t helpers) : m_helpers(helpers)
    {
        // The threads live as long as the process: they only ever wait here.
        for (std::size_t i = 0; i < helpers; ++i)
            std::thread([this] { serve(); }).detach();
    }

    std::size_t helpers() const { return m_helpers; }

    void post(const std::shared_ptr<Job> &job, std::size_t helpers)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (std::size_t i = 0; i < helpers; ++i)
                m_jobs.push_back(job);
        }
        if (helpers == 1)
            m_wake.notify_one();
        else
            m_wake.notify_all();
    }

private:
    void serve()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            work(*job);
        }
    }

    const std::size_t m_helpers;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_jobs;
};

// Three helpers at most: a frame's bands are memory-bound beyond that.
Pool &pool()
{
    static Pool *const shared = new Pool(std::min<std::size_t>(3, std::max(1u, std::thread::hardware_concurrency()) - 1));
    return *shared;
}

} // namespace

std::size_t BandWorkers::threads()
{
    return pool().helpers() + 1;
}

void BandWorkers::run(std::size_t count, const std::function<void(std::size_t)> &piece)
{
    if (count == 0)
        return;
    if (count == 1 || pool().helpers() == 0) {
        for (std::size_t i = 0; i < count; ++i)
            piece(i);
        return;
    }
    auto job = std::make_shared<Job>();
    job->piece = &piece;
    job->count = count;
    pool().post(job, std::min(count - 1, pool().helpers()));
    work(*job);
    std::unique_lock<std::mutex> lock(job->mutex);
    job->done.wait(lock, [&job] { return job->finished.load() == job->count; });
}

} // namespace vexoia
