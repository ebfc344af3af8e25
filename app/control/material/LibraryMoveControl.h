#ifndef APP_CONTROL_MATERIAL_LIBRARYMOVECONTROL_H
#define APP_CONTROL_MATERIAL_LIBRARYMOVECONTROL_H

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace Ovrana {

// What a library move on a worker shares with the GUI thread. The move's
// calls to the GUI thread wait only while the GUI thread takes them: when
// the program quits, the GUI thread stops the move and, while it waits for
// the move to end, runs the call the move waits for itself. So neither
// thread ever waits for one that has stopped.
class LibraryMoveControl : public std::enable_shared_from_this<LibraryMoveControl>
{
public:
    // Worker: a move begins; false once stop() was asked.
    bool begin();
    // Worker: the move has ended and calls nothing on the GUI thread any more.
    void end();
    bool isStopping() const { return m_stopping.load(); }
    // For copies that end early when the move stops.
    const std::atomic<bool> &stopping() const { return m_stopping; }
    // Runs `call` on `context`'s thread and waits for it; false, without
    // running it, once stop() was asked. On that thread itself it runs at once.
    bool callOnGuiThread(QObject *context, std::function<void()> call);
    // GUI thread: no move begins from now on; waits for a running move to
    // end, running its calls to the GUI thread meanwhile.
    void stop();

private:
    // The waiting call, if any; `lock` is held on entry and on return.
    void runWaitingCall(std::unique_lock<std::mutex> &lock);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<bool> m_stopping{false};
    bool m_running = false;
    // Waiting to run on the GUI thread; the worker waits until it ran.
    std::function<void()> m_call;
    bool m_callDone = true;
};

} // namespace Ovrana

#endif // APP_CONTROL_MATERIAL_LIBRARYMOVECONTROL_H
