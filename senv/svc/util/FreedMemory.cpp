#include "senv/svc/util/FreedMemory.h"

#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/DelayedProcesser.h"

#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Ovrana {

namespace {

#ifdef __GLIBC__
// The steps the free top of an arena is taken in, and at most how many:
// the allocator keeps no more than twice its largest mapped block (32 MiB)
// free at a top.
constexpr std::size_t kTopStep = std::size_t(1) << 20;
constexpr int kMostTopSteps = 64;

// Drops the pages of a block taken from the allocator, all but the first
// and last partial ones (the allocator's own words lie next to them).
void dropPages(void *block, std::size_t size)
{
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto begin = (std::uintptr_t(block) + page - 1) & ~(page - 1);
    const auto end = (std::uintptr_t(block) + size) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
}

// Runs `task` on `count` threads at once: each waits until all have
// started, so that none runs on a thread another one already used, but no
// longer than a moment: a pool busy with other work is not held up.
template<class Start>
void onSeparateThreads(int count, Start start)
{
    struct Gate
    {
        std::mutex mutex;
        std::condition_variable allThere;
        int waiting = 0;
    };
    auto gate = std::make_shared<Gate>();
    for (int i = 0; i < count; ++i) {
        start([gate, count] {
            {
                std::unique_lock<std::mutex> lock(gate->mutex);
                if (++gate->waiting == count)
                    gate->allThere.notify_all();
                else
                    gate->allThere.wait_for(lock, std::chrono::milliseconds(250), [&] { return gate->waiting >= count; });
            }
            returnThreadsFreeTop();
        });
    }
}

// A thread that ended leaves its arena to the next thread made, top and all:
// the writes of an export end on threads of their own. Threads made now
// take those arenas, the last left first, and give back their tops.
constexpr int kEndedThreadArenas = 4;

void returnEndedThreadsTops()
{
    std::vector<std::thread> threads;
    onSeparateThreads(kEndedThreadArenas, [&threads](std::function<void()> task) {
        try {
            threads.emplace_back(std::move(task));
        } catch (const std::system_error &) {
        }
    });
    for (std::thread &thread : threads)
        thread.join();
}

// A Qt pool's threads each give back their top; its tasks cannot be sent
// to a given thread.
void returnPoolTops(QThreadPool *pool)
{
    if (pool && pool->maxThreadCount() > 0)
        onSeparateThreads(pool->maxThreadCount(), [pool](std::function<void()> task) { pool->start(std::move(task)); });
}
#endif

std::mutex ownPoolsMutex;
std::vector<QThreadPool *> ownPools;

} // namespace

void returnThreadsFreeTop()
{
#ifdef __GLIBC__
    // Taken in steps until the arena would have to grow or a step would be
    // mapped on its own: then the free top is used up. What the steps took
    // from the arena's inside was free as well. The allocator's figures are
    // the whole program's: one thread at a time, so that its own arena's
    // growth is the one they show.
    static std::mutex oneAtATime;
    std::lock_guard<std::mutex> lock(oneAtATime);
    std::vector<void *> taken;
    taken.reserve(kMostTopSteps);
    const struct mallinfo2 before = mallinfo2();
    for (int step = 0; step < kMostTopSteps; ++step) {
        void *block = std::malloc(kTopStep);
        if (!block)
            break;
        const struct mallinfo2 now = mallinfo2();
        if (now.arena != before.arena || now.hblkhd != before.hblkhd) {
            std::free(block);
            break;
        }
        taken.push_back(block);
    }
    for (void *block : taken)
        dropPages(block, kTopStep);
    for (void *block : taken)
        std::free(block);
#endif
}

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
    returnThreadsFreeTop();
    if (cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance())
        pool->runOnEveryWorker([] { returnThreadsFreeTop(); });
    returnPoolTops(QThreadPool::globalInstance());
    std::vector<QThreadPool *> pools;
    {
        std::lock_guard<std::mutex> lock(ownPoolsMutex);
        pools = ownPools;
    }
    for (QThreadPool *pool : pools)
        returnPoolTops(pool);
    returnEndedThreadsTops();
#endif
}

void returnFreedMemoryAlsoOn(QThreadPool *pool)
{
    std::lock_guard<std::mutex> lock(ownPoolsMutex);
    if (pool && std::find(ownPools.begin(), ownPools.end(), pool) == ownPools.end())
        ownPools.push_back(pool);
}

void returnFreedMemoryLater()
{
    if (DelayedProcesser *runner = DelayedProcesser::instance()) {
        emit runner->signalTaskComing([] { returnFreedMemory(); });
        return;
    }
    returnFreedMemory();
}

} // namespace Ovrana
