#include "app/report/output/ReportWorkPool.h"

#include "senv/svc/util/FreedMemory.h"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <vector>

namespace Ovrana {

QThreadPool *ReportWorkPool::instance()
{
    static QThreadPool *pool = [] {
        auto *made = new QThreadPool;
        made->setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
        // What an export freed on these threads goes back with the rest.
        returnFreedMemoryAlsoOn(made);
        return made;
    }();
    return pool;
}

void ReportWorkPool::runEach(int count, const std::function<void(int)> &work)
{
    QThreadPool *pool = instance();
    std::vector<QFuture<void>> started;
    started.reserve(size_t(qMax(0, count)));
    for (int i = 0; i < count; ++i)
        started.push_back(QtConcurrent::run(pool, [&work, i] { work(i); }));
    // A task not started yet is run here by the wait.
    for (QFuture<void> &task : started)
        task.waitForFinished();
}

} // namespace Ovrana
