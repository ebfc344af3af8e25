#ifndef APP_FRAME_COVERPAGE_H
#define APP_FRAME_COVERPAGE_H

#include <QFuture>
#include <QFutureWatcher>
#include <QMutex>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QGridLayout;

namespace TesselControl {
class CRoundProgressBar;
}

namespace Ovrana {

// Busy cover of the main window: while one task runs on the thread pool, a
// translucent sheet with a round progress bar keeps the mouse off the window.
// The task's start and end are reported as it begins and returns; the task
// reports its progress, and may end the cover early, through the progress
// operations, which may be called from its worker thread.
class CoverPage : public QWidget
{
    Q_OBJECT

public:
    explicit CoverPage(QWidget *parent = nullptr);
    ~CoverPage() override;

    // Runs `task` on the pool under the cover. While another task is under
    // the cover, or without a pool, the task is dropped and the returned
    // future is already finished and cancelled.
    QFuture<void> runTask(std::function<void()> task);

    void reportStarted();
    void reportFinished();
    // Up to 100 sets the progress; anything larger ends the task.
    void setProgress(unsigned int value);
    // Adds to the progress, capped at 100.
    void addProgress(unsigned int step);
    // 0 when no task is under the cover.
    int progress() const;

    // True from runTask until the task's end has reached the GUI thread.
    bool isBusy() const;

private:
    void setupUi();
    void onWatcherFinished();
    std::shared_ptr<QFutureInterface<void>> currentInterface() const;

    QGridLayout *m_gridLayout = nullptr;
    TesselControl::CRoundProgressBar *m_progressBar = nullptr;
    QFutureWatcher<void> m_watcher;
    // Replaced by each new task; workers of a finished task may still hold it.
    mutable QMutex m_interfaceMutex;
    std::shared_ptr<QFutureInterface<void>> m_interface;
    // Mirrors "the watcher has not reported finished" for the worker threads.
    std::atomic<bool> m_busy{false};
};

} // namespace Ovrana

#endif // APP_FRAME_COVERPAGE_H
