#ifndef VEXOIA_SCRATCHMEMORY_H
#define VEXOIA_SCRATCHMEMORY_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "alignkit.h"

namespace vexoia {

// Working memory of one export call. Frame-sized buffers are kept between
// calls: fresh pages of that size cost more to map and fault in than the
// work done on them. A call leases one object for its whole duration, so no
// two calls ever share a buffer; contents are undefined on lease, and every
// step fills or clears what it reads.
class ScratchMemory
{
public:
    enum Slot {
        CopyFirst,      // private input copies of the const exports
        CopySecond,
        ColourSpare,    // the output kind a pseudo colouring does not return
        RawValues,      // colour highlight: 14-bit values
        ZeroPlane,
        BiasPlane,
        LevelImage,
        LevelDisplay,
        LevelTable,
        AlarmSource,
        AlarmImage,
        SlotCount
    };

    // Scoped use of one pooled object; a few idle ones are kept process-wide.
    class Lease
    {
    public:
        Lease();
        ~Lease();
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        ScratchMemory &memory() { return *m_memory; }

    private:
        std::unique_ptr<ScratchMemory> m_memory;
    };

    ScratchMemory() = default;
    ~ScratchMemory();
    ScratchMemory(const ScratchMemory &) = delete;
    ScratchMemory &operator=(const ScratchMemory &) = delete;

    // At least size bytes for the slot, contents undefined; throws
    // std::bad_alloc when they cannot be had.
    std::uint8_t *bytes(Slot slot, std::size_t size);
    template<typename T>
    T *items(Slot slot, std::size_t count)
    {
        return reinterpret_cast<T *>(bytes(slot, count * sizeof(T)));
    }

    // The matching library's block: size bytes at a multiple of alignment,
    // allocated the way the aligned memory routines do; null when that fails.
    // The block stays with this object and is reused by later calls.
    void *alignedBlock(std::uint32_t size, std::uint32_t alignment);

    // The matching instance last created in the block for these sizes, or
    // null; it lives as long as the block does.
    MP_Handle matchInstance(const MP_Param &param) const;
    void keepMatchInstance(const MP_Param &param, MP_Handle handle);

    // The default-parameter file as last read, with what identified the file
    // then; read again once any of it differs.
    struct ParamFile {
        bool valid = false;
        std::string path;
        std::uint64_t device = 0, inode = 0, size = 0;
        std::int64_t modified = 0, changed = 0;   // nanoseconds
        std::vector<std::uint8_t> bytes;
        std::uint32_t length = 0;
    };
    ParamFile &paramFile() { return m_paramFile; }

private:
    struct Buffer {
        std::unique_ptr<std::uint8_t[]> data;
        std::size_t capacity = 0;
    };
    Buffer m_slots[SlotCount];
    void *m_block = nullptr;
    std::uint32_t m_blockSize = 0;
    std::uint32_t m_blockAlignment = 0;
    MP_Param m_matchParam{};
    MP_Handle m_matchHandle = nullptr;
    ParamFile m_paramFile;
};

} // namespace vexoia

#endif
