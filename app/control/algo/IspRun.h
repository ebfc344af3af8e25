#ifndef APP_CONTROL_ALGO_ISPRUN_H
#define APP_CONTROL_ALGO_ISPRUN_H

#include "app/control/algo/IspRunRecord.h"

#include <cstdint>
#include <vector>

namespace Ovrana {

// One run of the infrared image processor over a 14-bit frame: set-up from
// the default-parameter file, the record's keys, processing, the grey
// lookup and the key read-back. The instance lives for this call only.
class IspRun
{
public:
    enum class Source { CameraMap, OfflineFrame };

    // values: width x height 14-bit values. On success the record's lookup
    // and read-back values are written and display holds the processor's
    // display image (width x height); on failure the record is untouched.
    static bool run(Source source, const std::vector<std::uint16_t> &values, std::uint32_t width,
                    std::uint32_t height, IspRunRecord &record, std::vector<std::uint8_t> &display);
    // True when runs of `a` and `b` over the same frame give the same
    // outputs: the range limits count only where the processor maps between
    // them, elsewhere only whether it takes them.
    static bool sameOutputs(const IspRunRecord &a, const IspRunRecord &b);
};

} // namespace Ovrana

#endif // APP_CONTROL_ALGO_ISPRUN_H
