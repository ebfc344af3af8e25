#include "app/control/material/LibraryMoveControl.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace Ovrana {

bool LibraryMoveControl::begin()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping.load())
        return false;
    m_running = true;
    return true;
}

void LibraryMoveControl::end()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    m_changed.notify_all();
}

bool LibraryMoveControl::callOnGuiThread(QObject *context, std::function<void()> call)
{
    if (!context || !call)
        return false;
    if (QThread::currentThread() == context->thread()) {
        if (m_stopping.load())
            return false;
        call();
        return true;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_stopping.load())
        return false;
    m_call = std::move(call);
    m_callDone = false;
    // A stop() already waiting runs it; otherwise the GUI thread's loop does.
    m_changed.notify_all();
    const std::weak_ptr<LibraryMoveControl> self = weak_from_this();
    QMetaObject::invokeMethod(
        context,
        [self] {
            if (const std::shared_ptr<LibraryMoveControl> control = self.lock()) {
                std::unique_lock<std::mutex> held(control->m_mutex);
                control->runWaitingCall(held);
            }
        },
        Qt::QueuedConnection);
    m_changed.wait(lock, [this] { return m_callDone; });
    return true;
}

void LibraryMoveControl::stop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopping.store(true);
    while (m_running) {
        if (m_call)
            runWaitingCall(lock);
        else
            m_changed.wait(lock);
    }
}

void LibraryMoveControl::runWaitingCall(std::unique_lock<std::mutex> &lock)
{
    if (!m_call)
        return;
    const std::function<void()> call = std::move(m_call);
    m_call = nullptr;
    // The worker learns that the call is over however it ended.
    struct Done
    {
        LibraryMoveControl &control;
        std::unique_lock<std::mutex> &lock;
        ~Done()
        {
            lock.lock();
            control.m_callDone = true;
            control.m_changed.notify_all();
        }
    };
    lock.unlock();
    Done done{*this, lock};
    call();
}

} // namespace Ovrana
