#ifndef SENV_SVC_UTIL_CHUNKSPLIT_H
#define SENV_SVC_UTIL_CHUNKSPLIT_H

#include <cstddef>
#include <vector>

namespace Ovrana {

// Where runs of `count` items start for n pool tasks, followed by `count`:
// the first n - 1 runs take count / n items each, the last one the rest.
// Fewer items than n, or n = 0, give a single run with everything (also for
// an empty list).
inline std::vector<std::size_t> chunkBounds(std::size_t count, std::size_t n)
{
    if (n == 0 || count < n)
        return {0, count};
    const std::size_t per = count / n;
    std::vector<std::size_t> bounds;
    bounds.reserve(n + 1);
    for (std::size_t i = 0; i < n; ++i)
        bounds.push_back(i * per);
    bounds.push_back(count);
    return bounds;
}

// Cuts `items` into runs in order, as `chunkBounds` places them.
template <typename T>
std::vector<std::vector<T>> chunkEvenly(const std::vector<T> &items, std::size_t n)
{
    const std::vector<std::size_t> bounds = chunkBounds(items.size(), n);
    std::vector<std::vector<T>> chunks;
    chunks.reserve(bounds.size() - 1);
    for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
        chunks.emplace_back(items.begin() + std::ptrdiff_t(bounds[i]), items.begin() + std::ptrdiff_t(bounds[i + 1]));
    return chunks;
}

} // namespace Ovrana

#endif // SENV_SVC_UTIL_CHUNKSPLIT_H
