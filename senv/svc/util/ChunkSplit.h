#ifndef SENV_SVC_UTIL_CHUNKSPLIT_H
#define SENV_SVC_UTIL_CHUNKSPLIT_H

#include <cstddef>
#include <iterator>
#include <vector>

namespace Ovrana {

// Cuts `items` into `n` runs in order for n pool tasks: the first n - 1 take
// count / n items each, the last one the rest. Fewer items than n, or n = 0,
// give a single run with everything (also for an empty list).
template <typename T>
std::vector<std::vector<T>> chunkEvenly(const std::vector<T> &items, std::size_t n)
{
    std::vector<std::vector<T>> chunks;
    const std::size_t count = items.size();
    if (n == 0 || count < n) {
        chunks.push_back(items);
        return chunks;
    }
    const std::size_t per = count / n;
    chunks.reserve(n);
    auto begin = items.begin();
    for (std::size_t i = 1; i < n; ++i) {
        chunks.emplace_back(begin, begin + std::ptrdiff_t(per));
        begin += std::ptrdiff_t(per);
    }
    chunks.emplace_back(begin, items.end());
    return chunks;
}

} // namespace Ovrana

#endif // SENV_SVC_UTIL_CHUNKSPLIT_H
