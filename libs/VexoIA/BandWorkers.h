#ifndef VEXOIA_BANDWORKERS_H
#define VEXOIA_BANDWORKERS_H

#include <cstddef>
#include <functional>

namespace vexoia {

// A few long-lived threads that share the pieces of one job with its caller,
// so that bands of a frame's rows are worked on at once. Calls from several
// threads at a time each get all their pieces done; a caller whose helpers
// are busy with another job works its pieces itself.
class BandWorkers
{
public:
    // Threads a job can run on, the caller's included.
    static std::size_t threads();
    // Runs piece(0) ... piece(count - 1), each once, and returns when all are
    // done. The pieces must not throw.
    static void run(std::size_t count, const std::function<void(std::size_t)> &piece);
};

} // namespace vexoia

#endif
