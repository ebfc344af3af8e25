#include "senv/svc/util/FreedMemory.h"

#include "senv/svc/task/DelayedProcesser.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace Ovrana {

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
