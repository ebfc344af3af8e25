#ifndef OVRANA_REPORTWORKPOOL_H
#define OVRANA_REPORTWORKPOOL_H

#include <functional>

class QThreadPool;

namespace Ovrana {

// The threads the report writer lays out and prints its pages on. Qt's
// global pool is left to Qt: the GUI thread waits on it for the slices of an
// image conversion while it paints a page, and an export's long layout and
// print tasks queued there held every paint up until they had run.
class ReportWorkPool
{
public:
    // As many threads as the global pool has; they end after a while unused.
    static QThreadPool *instance();
    // Runs work(0) to work(count - 1) on the pool, the calling thread taking
    // the ones no thread has started, and returns when all have ended. Not
    // for a thread of the pool itself.
    static void runEach(int count, const std::function<void(int)> &work);
};

} // namespace Ovrana

#endif // OVRANA_REPORTWORKPOOL_H
