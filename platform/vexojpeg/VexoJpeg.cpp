#include "platform/vexojpeg/VexoJpeg.h"

#include "platform/vexojpeg/VexoJpegFile.h"
#include "platform/vexojpeg/VexoJpegStreams.h"

#include <cstdlib>
#include <cstring>

using namespace vexojpeg;

namespace {

bool recordArgumentsValid(const VexoPictureRecord *record, const VexoDisplayPart *display,
                          const VexoTemperaturePart *temperature, const VexoParameterPart *parameter)
{
    return record && display == &record->display && temperature == &record->temperature
           && parameter == &record->parameter;
}

template<typename T>
void freeAndNull(T *&pointer)
{
    std::free(pointer);
    pointer = nullptr;
}

char *textCopy(const std::string &text, int *length)
{
    if (length)
        *length = 0;
    if (text.empty())
        return nullptr;
    char *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = 0;
    if (length)
        *length = int(text.size());
    return copy;
}

} // namespace

extern "C" {

const unsigned char vexoTrailer[VEXO_TRAILER_SIZE] = {0x37, 0x66, 0x07, 0x1a, 0x12, 0x3a, 0x4c, 0x9f,
                                                      0xa9, 0x5d, 0x21, 0xd2, 0xda, 0x7d, 0x26, 0xbc};

int initStructs(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                VexoParameterPart *parameter)
{
    if (!recordArgumentsValid(record, display, temperature, parameter))
        return VEXO_ERR_ARGUMENT;
    // A record filled for writing names its palette, so the name must count
    // when the file is read again.
    display->paletteNameFlags[0] = 1;
    display->paletteNameFlags[1] = 1;
    return VEXO_OK;
}

void *mallocDataSpace(int size)
{
    if (size <= 0)
        return nullptr;
    return std::calloc(1, std::size_t(size));
}

void freeDataSpace(void *buffer)
{
    std::free(buffer);
}

int freeAllDataSpace(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                     VexoParameterPart *parameter)
{
    if (!recordArgumentsValid(record, display, temperature, parameter))
        return VEXO_ERR_ARGUMENT;
    VexoPicturePart &picture = record->picture;
    freeAndNull(picture.remarkText);
    freeAndNull(picture.secondBytes);
    freeAndNull(picture.pictureBytes);
    freeAndNull(picture.captureValueText);
    freeAndNull(picture.userComment);
    freeAndNull(picture.firstDeviceText);
    freeAndNull(picture.serialText);
    freeAndNull(picture.deviceModel);
    freeAndNull(temperature->map);
    freeAndNull(temperature->rules);
    return VEXO_OK;
}

int getAllZERFData(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                   VexoParameterPart *parameter, const char *path)
{
    if (!recordArgumentsValid(record, display, temperature, parameter) || !path || !*path)
        return VEXO_ERR_ARGUMENT;
    QByteArray file;
    if (!readWholeFile(path, &file))
        return VEXO_ERR_OPEN;
    return readCameraFile(file, record, StorageKind::CameraFile);
}

int getAllZERFDataStream(const char *data, int length, VexoPictureRecord *record, VexoDisplayPart *display,
                         VexoTemperaturePart *temperature, VexoParameterPart *parameter)
{
    if (!recordArgumentsValid(record, display, temperature, parameter) || !data || length <= 0)
        return VEXO_ERR_ARGUMENT;
    return readCameraFile(QByteArray::fromRawData(data, length), record, StorageKind::CameraFile);
}

int setAllZERFData(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                   VexoParameterPart *parameter, const char *path)
{
    if (!recordArgumentsValid(record, display, temperature, parameter) || !path || !*path)
        return VEXO_ERR_ARGUMENT;
    QByteArray out;
    const int rc = buildCameraFile(*record, StorageKind::CameraFile, &out);
    if (rc != VEXO_OK)
        return rc;
    return replaceFile(path, out) ? VEXO_OK : VEXO_ERR_WRITE;
}

int getAllPictureData(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                      VexoParameterPart *parameter, const char *path)
{
    if (!recordArgumentsValid(record, display, temperature, parameter) || !path || !*path)
        return VEXO_ERR_ARGUMENT;
    QByteArray file;
    if (!readWholeFile(path, &file))
        return VEXO_ERR_OPEN;
    return readPlainPicture(file, record);
}

int setAllPictureData(VexoPictureRecord *record, VexoDisplayPart *display, VexoTemperaturePart *temperature,
                      VexoParameterPart *parameter, const char *path)
{
    return setAllZERFData(record, display, temperature, parameter, path);
}

int getAllPictureDataStream(const char *data, int length, VexoPictureRecord *record, VexoDisplayPart *display,
                            VexoTemperaturePart *temperature, VexoParameterPart *parameter)
{
    if (!recordArgumentsValid(record, display, temperature, parameter) || !data || length <= 0)
        return VEXO_ERR_ARGUMENT;
    return readPlainPicture(QByteArray::fromRawData(data, length), record);
}

int setAllPictureDataStream(char *out, int *length, VexoPictureRecord *record, VexoDisplayPart *display,
                            VexoTemperaturePart *temperature, VexoParameterPart *parameter)
{
    if (!recordArgumentsValid(record, display, temperature, parameter) || !out || !length || *length <= 0)
        return VEXO_ERR_ARGUMENT;
    QByteArray stream;
    const int rc = buildCameraFile(*record, StorageKind::EmbeddedStream, &stream);
    if (rc != VEXO_OK)
        return rc;
    if (stream.size() > *length)
        return VEXO_ERR_CAPACITY;
    std::memcpy(out, stream.constData(), std::size_t(stream.size()));
    *length = stream.size();
    return VEXO_OK;
}

char *getImageDescription(const char *path, int *length)
{
    if (length)
        *length = 0;
    QByteArray file;
    if (!path || !*path || !readWholeFile(path, &file))
        return nullptr;
    return textCopy(exifFacts(file).description, length);
}

char *getImageDescriptionStream(const char *data, int length, int *textLength)
{
    if (textLength)
        *textLength = 0;
    if (!data || length <= 0)
        return nullptr;
    return textCopy(exifFacts(QByteArray::fromRawData(data, length)).description, textLength);
}

char *getDateTimeDataStream(const char *data, int length, int *textLength)
{
    if (textLength)
        *textLength = 0;
    if (!data || length <= 0)
        return nullptr;
    return textCopy(exifFacts(QByteArray::fromRawData(data, length)).compactTime, textLength);
}

char *getInstrumentNumbertDataStream(const char *data, int length, int *textLength)
{
    if (textLength)
        *textLength = 0;
    if (!data || length <= 0)
        return nullptr;
    const QByteArray bytes = QByteArray::fromRawData(data, length);
    std::string serial = cameraSerialNumber(bytes);
    if (serial.empty())
        serial = exifFacts(bytes).serialNumber;
    return textCopy(serial, textLength);
}

char *getUserCommentDataStream(const char *data, int length, int *code, int *textLength)
{
    if (textLength)
        *textLength = 0;
    if (code)
        *code = 0;
    if (!data || length <= 0)
        return nullptr;
    const ExifFacts facts = exifFacts(QByteArray::fromRawData(data, length));
    if (!facts.hasUserComment)
        return nullptr;
    if (code)
        *code = facts.userCommentCode;
    char *copy = static_cast<char *>(std::malloc(facts.userComment.size() + 1));
    if (!copy)
        return nullptr;
    std::memcpy(copy, facts.userComment.data(), facts.userComment.size());
    copy[facts.userComment.size()] = 0;
    if (textLength)
        *textLength = int(facts.userComment.size());
    return copy;
}

int setImageDescription(const char *path, const char *text, int length)
{
    if (!path || !*path || (!text && length > 0) || length < 0)
        return VEXO_ERR_ARGUMENT;
    QByteArray file;
    if (!readWholeFile(path, &file))
        return VEXO_ERR_OPEN;
    QByteArray out;
    const int rc = rewriteDescription(file, std::string(text ? text : "", std::size_t(length)), &out);
    if (rc != VEXO_OK)
        return rc;
    return replaceFile(path, out) ? VEXO_OK : VEXO_ERR_WRITE;
}

} // extern "C"
