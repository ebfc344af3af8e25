#ifndef APP_CONTROL_TAKEDMATERIAL_THREADARELEASE_H
#define APP_CONTROL_TAKEDMATERIAL_THREADARELEASE_H

#include <functional>
#include <memory>
#include <vector>

namespace Ovrana {

// Large frees and long destructors of the picture model run on thread A so
// that the GUI thread never waits for them.

// True on the application object's thread.
bool onGuiThread();
// Hands the task to thread A; runs it at once when thread A is not up.
void runOnThreadA(std::function<void()> task);

// Empties `bytes`; on the GUI thread its buffer is freed on thread A.
template<class T>
void releaseVector(std::vector<T> &bytes)
{
    if (bytes.capacity() == 0)
        return;
    if (!onGuiThread()) {
        std::vector<T>().swap(bytes);
        return;
    }
    // The task owns the buffer: freed where it runs, or with the task should
    // thread A stop before it runs.
    auto parked = std::make_shared<std::vector<T>>();
    parked->swap(bytes);
    runOnThreadA([parked]() mutable { parked.reset(); });
}

template<class T>
void deleteOnThreadA(T *object)
{
    if (object)
        runOnThreadA([object] { delete object; });
}

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_THREADARELEASE_H
