// Side-by-side timing for benches that compare our code with a peer on a
// shared, loaded machine: both run in turns within one process, each turn is
// timed in CPU seconds of this thread, and the median turn counts.
#ifndef KORVESSA_BENCH_MEDIAN_H
#define KORVESSA_BENCH_MEDIAN_H

#include <algorithm>
#include <time.h>
#include <vector>

namespace BenchMedian {

inline double threadSeconds()
{
    timespec t = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0)
        return 0.0;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Pair
{
    double ours = 0.0; // median seconds per call
    double peer = 0.0;
    // Above 1 when ours is faster.
    double ratio() const { return ours > 0.0 ? peer / ours : 0.0; }
};

// Runs `calls` calls of ours, then of the peer, `rounds` times (after one
// warm-up call of each), and returns the median seconds per call of each.
template<class Ours, class Peer>
Pair compare(int rounds, int calls, Ours &&ours, Peer &&peer)
{
    ours();
    peer();
    std::vector<double> a, b;
    for (int r = 0; r < rounds; ++r) {
        double start = threadSeconds();
        for (int i = 0; i < calls; ++i)
            ours();
        a.push_back((threadSeconds() - start) / calls);
        start = threadSeconds();
        for (int i = 0; i < calls; ++i)
            peer();
        b.push_back((threadSeconds() - start) / calls);
    }
    Pair p;
    p.ours = median(a);
    p.peer = median(b);
    return p;
}

} // namespace BenchMedian

#endif
