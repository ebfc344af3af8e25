#include "app/control/picfile/PictureDataIO.h"

#include "app/control/offlinePic/ExifAnalysis/ExifAnalysis.h"
#include "app/control/picfile/PictureType.h"
#include "senv/svc/util/DateTimeText.h"

#include <cstring>
#include <exception>

namespace Ovrana {

namespace {

// The layer's text, cut at its first zero byte, and the buffer released.
std::string takeText(char *text, int length)
{
    if (!text)
        return std::string();
    const std::string copy(text, ::strnlen(text, std::size_t(length > 0 ? length : 0)));
    freeDataSpace(text);
    return copy;
}

} // namespace

bool readZerfData(VexoPictureRecord *record, const std::string &path)
{
    if (!record || path.empty())
        return false;
    return getAllZERFData(record, &record->display, &record->temperature, &record->parameter,
                          localPath(path).c_str())
           == VEXO_OK;
}

bool readZerfDataStream(VexoPictureRecord *record, const char *data, int length)
{
    if (!record || !data || length <= 0)
        return false;
    return getAllZERFDataStream(data, length, record, &record->display, &record->temperature, &record->parameter)
           == VEXO_OK;
}

bool readPictureData(VexoPictureRecord *record, const std::string &path)
{
    if (!record || path.empty())
        return false;
    return getAllPictureData(record, &record->display, &record->temperature, &record->parameter,
                             localPath(path).c_str())
           == VEXO_OK;
}

bool readPictureDataStream(VexoPictureRecord *record, const char *data, int length)
{
    if (!record || !data || length <= 0)
        return false;
    return getAllPictureDataStream(data, length, record, &record->display, &record->temperature,
                                   &record->parameter)
           == VEXO_OK;
}

bool writeZerfData(VexoPictureRecord *record, const std::string &path)
{
    if (!record || path.empty())
        return false;
    return setAllZERFData(record, &record->display, &record->temperature, &record->parameter,
                          localPath(path).c_str())
           == VEXO_OK;
}

bool writePictureData(VexoPictureRecord *record, const std::string &path)
{
    if (!record || path.empty())
        return false;
    return setAllPictureData(record, &record->display, &record->temperature, &record->parameter,
                             localPath(path).c_str())
           == VEXO_OK;
}

bool writePictureDataStream(char *out, int *outLength, VexoPictureRecord *record)
{
    if (!record || !out || !outLength || *outLength <= 0)
        return false;
    return setAllPictureDataStream(out, outLength, record, &record->display, &record->temperature,
                                   &record->parameter)
           == VEXO_OK;
}

bool writeImageDescription(const std::string &path, const std::string &text)
{
    if (path.empty())
        return false;
    return setImageDescription(localPath(path).c_str(), text.data(), int(text.size())) == VEXO_OK;
}

std::string imageDescriptionOfStream(const char *data, int length)
{
    int textLength = 0;
    char *text = getImageDescriptionStream(data, length, &textLength);
    return takeText(text, textLength);
}

std::string dateTimeOfStream(const char *data, int length)
{
    int textLength = 0;
    char *text = getDateTimeDataStream(data, length, &textLength);
    return takeText(text, textLength);
}

std::string imageDescriptionOfFile(const std::string &path)
{
    if (path.empty())
        return std::string();
    int textLength = 0;
    char *text = getImageDescription(localPath(path).c_str(), &textLength);
    return takeText(text, textLength);
}

std::string exifCaptureDate(const std::string &path)
{
    if (path.empty())
        return std::string();
    try {
        ExifAnalysis reader;
        if (!reader.readFile(path))
            return std::string();
        return dashedDate(reader.captureDateTime).substr(0, 10);
    } catch (const std::exception &) {
        return std::string();
    }
}

} // namespace Ovrana
