#include "senv/svc/util/FreedMemory.h"

#include "senv/svc/task/DelayedProcesser.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Ovrana {

namespace {

#ifdef __GLIBC__
// Blocks of a picture's size and more get mappings of their own; smaller
// ones stay in the arenas, where a parse reuses them without page faults.
constexpr int kMappedBlockThreshold = 1024 * 1024;
#endif

} // namespace

void keepLargeBlocksMapped()
{
#ifdef __GLIBC__
    // Setting it also stops the allocator from raising it, and from raising
    // the size of free space it keeps at an arena's top with it.
    mallopt(M_MMAP_THRESHOLD, kMappedBlockThreshold);
    mallopt(M_TRIM_THRESHOLD, 2 * kMappedBlockThreshold);
#endif
}

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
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
