// The EXIF reader: a JPEG's APP1 block, and the same bytes as a bare EXIF block.
#include "app/control/offlinePic/ExifAnalysis/ExifAnalysis.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Ovrana::ExifAnalysis jpeg;
    jpeg.parseJpeg(data, size);
    Ovrana::ExifAnalysis exif;
    exif.parseExif(data, size);
    return 0;
}
