#include "ScratchMemory.h"

#include <mutex>
#include <new>
#include <vector>

#include "AlignedMemory.h"

namespace vexoia {

namespace {

// Enough for the usual one or two concurrent callers; more idle objects
// would only hold memory.
constexpr std::size_t kIdleKept = 2;

std::mutex &poolMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::unique_ptr<ScratchMemory>> &idlePool()
{
    static std::vector<std::unique_ptr<ScratchMemory>> pool;
    return pool;
}

} // namespace

ScratchMemory::Lease::Lease()
{
    {
        std::lock_guard<std::mutex> lock(poolMutex());
        auto &pool = idlePool();
        if (!pool.empty()) {
            m_memory = std::move(pool.back());
            pool.pop_back();
        }
    }
    if (!m_memory)
        m_memory.reset(new ScratchMemory);
}

ScratchMemory::Lease::~Lease()
{
    std::lock_guard<std::mutex> lock(poolMutex());
    auto &pool = idlePool();
    if (pool.size() < kIdleKept) {
        try {
            pool.push_back(std::move(m_memory));
        } catch (const std::bad_alloc &) {
            // dropped with the lease
        }
    }
}

ScratchMemory::~ScratchMemory()
{
    freeAligned(m_block);
}

std::uint8_t *ScratchMemory::bytes(Slot slot, std::size_t size)
{
    Buffer &buffer = m_slots[slot];
    if (buffer.capacity < size || !buffer.data) {
        buffer.data.reset();
        buffer.capacity = 0;
        buffer.data.reset(new std::uint8_t[size ? size : 1]);
        buffer.capacity = size;
    }
    return buffer.data.get();
}

void *ScratchMemory::alignedBlock(std::uint32_t size, std::uint32_t alignment)
{
    if (m_block && size <= m_blockSize && alignment == m_blockAlignment)
        return m_block;
    freeAligned(m_block);
    m_matchHandle = nullptr;
    m_block = mallocAligned(size, alignment);
    m_blockSize = m_block ? size : 0;
    m_blockAlignment = alignment;
    return m_block;
}

MP_Handle ScratchMemory::matchInstance(const MP_Param &param) const
{
    const bool same = param.visibleWidth == m_matchParam.visibleWidth && param.visibleHeight == m_matchParam.visibleHeight
                      && param.thermalWidth == m_matchParam.thermalWidth
                      && param.thermalHeight == m_matchParam.thermalHeight;
    return same ? m_matchHandle : nullptr;
}

void ScratchMemory::keepMatchInstance(const MP_Param &param, MP_Handle handle)
{
    m_matchParam = param;
    m_matchHandle = handle;
}

} // namespace vexoia
