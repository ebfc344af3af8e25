// The camera picture-data reader: a whole camera file read into a record,
// and the text getters that read single EXIF fields from the same bytes.
// fuzz-links: vexojpeg
#include "platform/vexojpeg/VexoJpeg.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    const int length = int(size);
    VexoPictureRecord record = {};
    getAllPictureDataStream(bytes, length, &record, &record.display, &record.temperature, &record.parameter);
    freeAllDataSpace(&record, &record.display, &record.temperature, &record.parameter);

    int textLength = 0, code = 0;
    freeDataSpace(getImageDescriptionStream(bytes, length, &textLength));
    freeDataSpace(getDateTimeDataStream(bytes, length, &textLength));
    freeDataSpace(getInstrumentNumbertDataStream(bytes, length, &textLength));
    freeDataSpace(getUserCommentDataStream(bytes, length, &code, &textLength));
    return 0;
}
