#ifndef APP_CONTROL_ALGO_SPILLEDARRAY_H
#define APP_CONTROL_ALGO_SPILLEDARRAY_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Ovrana {

class CommonFreeCache;

// One large input array of an algorithm object: kept in the common free
// cache under cacheId, and written once to "<Cache folder><cacheId>.algo"
// (the raw bytes, nothing else) so that it survives the cache dropping it.
// While the cache refuses the array (cacheId 0) the object holds the bytes.
class SpilledArray
{
public:
    SpilledArray() = default;
    // owner names the algorithm in the log line of a file that cannot be written.
    SpilledArray(CommonFreeCache *cache, const char *owner);
    ~SpilledArray();
    SpilledArray(const SpilledArray &) = delete;
    SpilledArray &operator=(const SpilledArray &) = delete;

    // Takes the bytes over: cache entry first, then the spill file named by
    // its id, then the bytes into the entry. False when no file was written;
    // the object then holds the bytes itself.
    bool store(std::vector<char> &&bytes);
    // Hands bytes still held by the object to the cache (and writes the file
    // when the object has none yet); nothing when the cache already has them.
    void cacheHeldBytes();
    // A copy of exactly `size` bytes into dest; false when the array is lost
    // (cache and file both gone), truncated or of another size.
    bool fetchInto(void *dest, std::size_t size);
    // Hands use the exactly `size` bytes where they lie, without a copy, for
    // the time of the call (the cache entry is taken out meanwhile); false as
    // fetchInto, and use is not called then.
    bool readInPlace(std::size_t size, const std::function<void(const char *)> &use);
    // A copy of exactly count elements; false as fetchInto.
    template<typename T>
    bool fetchVector(std::vector<T> &out, std::size_t count)
    {
        std::vector<T> values(count);
        if (count == 0 || !fetchInto(values.data(), count * sizeof(T)))
            return false;
        out.swap(values);
        return true;
    }
    // Deletes the spill file and the cache entry.
    void remove();

    std::size_t size() const { return m_size; }
    int cacheId() const { return m_cacheId; }
    void setCacheId(int id) { m_cacheId = id; }
    const std::string &spillPath() const { return m_spillPath; }

private:
    bool writeSpillFile(const std::vector<char> &bytes);
    bool readSpillFile(std::vector<char> &bytes) const;
    void putIntoCache(std::vector<char> &bytes);
    void keepUnwritten(std::vector<char> &bytes);

    CommonFreeCache *m_cache = nullptr;
    const char *m_owner = "";
    int m_cacheId = 0;
    std::string m_spillPath;
    std::vector<char> m_held;
    std::size_t m_size = 0;
};

} // namespace Ovrana

#endif // APP_CONTROL_ALGO_SPILLEDARRAY_H
