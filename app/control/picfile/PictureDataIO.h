#ifndef APP_CONTROL_PICFILE_PICTUREDATAIO_H
#define APP_CONTROL_PICFILE_PICTUREDATAIO_H

#include "platform/vexojpeg/VexoJpeg.h"

#include <string>

namespace Ovrana {

// Readers and writers of the camera picture-data record. Paths are UTF-8;
// each answers true only when the picture-data layer succeeded, and false
// at once for a null record, an empty path, a null buffer or no length.
bool readZerfData(VexoPictureRecord *record, const std::string &path);
bool readZerfDataStream(VexoPictureRecord *record, const char *data, int length);
bool readPictureData(VexoPictureRecord *record, const std::string &path);
bool readPictureDataStream(VexoPictureRecord *record, const char *data, int length);
bool writeZerfData(VexoPictureRecord *record, const std::string &path);
bool writePictureData(VexoPictureRecord *record, const std::string &path);
// `*outLength` is the capacity of `out` on entry and the stream's length after.
bool writePictureDataStream(char *out, int *outLength, VexoPictureRecord *record);
bool writeImageDescription(const std::string &path, const std::string &text);

// Single facts of a JPEG; empty when there is none.
std::string imageDescriptionOfStream(const char *data, int length);
std::string dateTimeOfStream(const char *data, int length);
std::string imageDescriptionOfFile(const std::string &path);
// The EXIF capture date as "yyyy-MM-dd".
std::string exifCaptureDate(const std::string &path);

} // namespace Ovrana

#endif // APP_CONTROL_PICFILE_PICTUREDATAIO_H
