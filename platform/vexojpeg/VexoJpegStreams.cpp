#include "platform/vexojpeg/VexoJpegStreams.h"

#include "platform/vexojpeg/VexoJpegFile.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>
#include "zerf.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vexojpeg {

namespace {

// Stream tags; the hex-text forms of the embedded variant add HexTagOffset.
enum StreamTag : quint32 {
    PictureFieldsTag = 0x5601,
    TemperatureMapTag = 0x5602,
    RuleEntriesTag = 0x5603,
    ParameterPartTag = 0x5604,
    DisplayPartTag = 0x5605,
    HexTagOffset = 0x10
};

constexpr quint32 NoBytes = 0xffffffffu;
constexpr quint32 PictureFieldsVersion = 1;

constexpr ExifTag TagDescription = ExifTag(0x010e);
constexpr ExifTag TagDateTime = ExifTag(0x0132);
constexpr ExifTag TagDateTimeOriginal = ExifTag(0x9003);
constexpr ExifTag TagUserComment = ExifTag(0x9286);
constexpr ExifTag TagBodySerialNumber = ExifTag(0xa431);

const char asciiCode[8] = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};
const char undefinedCode[8] = {0, 0, 0, 0, 0, 0, 0, 0};

struct ZerfDeleter
{
    void operator()(ZerfData *data) const { zerf_data_free(data); }
};
using ZerfHandle = std::unique_ptr<ZerfData, ZerfDeleter>;

struct ExifDeleter
{
    void operator()(ExifData *data) const { exif_data_unref(data); }
};

ZerfHandle zerfOf(const QByteArray &jpeg)
{
    return ZerfHandle(zerf_data_new_from_data(reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                              quint32(jpeg.size())));
}

// ---- little-endian fields --------------------------------------------------

class FieldWriter
{
public:
    void word(quint32 value)
    {
        char bytes[4];
        for (int i = 0; i < 4; ++i)
            bytes[i] = char((value >> (8 * i)) & 0xff);
        m_out.append(bytes, 4);
    }
    void raw(const void *bytes, int count) { m_out.append(static_cast<const char *>(bytes), count); }
    template<typename T>
    void value(const T &field)
    {
        raw(&field, int(sizeof(T)));
    }
    // NoBytes marks a null buffer, so null and empty stay apart.
    void blob(const char *bytes, quint32 count)
    {
        if (!bytes) {
            word(NoBytes);
            return;
        }
        word(count);
        raw(bytes, int(count));
    }
    const QByteArray &bytes() const { return m_out; }

private:
    QByteArray m_out;
};

class FieldReader
{
public:
    explicit FieldReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool word(quint32 *value)
    {
        if (!take(4))
            return false;
        const auto *p = reinterpret_cast<const quint8 *>(m_bytes.constData() + m_position - 4);
        *value = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
        return true;
    }
    template<typename T>
    bool value(T *field)
    {
        if (!take(int(sizeof(T))))
            return false;
        std::memcpy(field, m_bytes.constData() + m_position - int(sizeof(T)), sizeof(T));
        return true;
    }
    // A malloc'd copy with a zero byte after it (null for a null buffer).
    bool blob(char **bytes, quint32 *count)
    {
        quint32 size = 0;
        if (!word(&size))
            return false;
        *bytes = nullptr;
        if (count)
            *count = 0;
        if (size == NoBytes)
            return true;
        if (size > quint32(m_bytes.size() - m_position))
            return false;
        char *copy = static_cast<char *>(std::malloc(std::size_t(size) + 1));
        if (!copy)
            return false;
        std::memcpy(copy, m_bytes.constData() + m_position, size);
        copy[size] = 0;
        m_position += int(size);
        *bytes = copy;
        if (count)
            *count = size;
        return true;
    }

private:
    bool take(int count)
    {
        if (count > m_bytes.size() - m_position)
            return false;
        m_position += count;
        return true;
    }

    const QByteArray &m_bytes;
    int m_position = 0;
};

quint32 zeroTerminatedSize(const char *text)
{
    return text ? quint32(std::strlen(text) + 1) : 0;
}

QByteArray pictureFields(const VexoPicturePart &picture)
{
    FieldWriter out;
    out.word(PictureFieldsVersion);
    out.value(picture.width);
    out.value(picture.height);
    out.value(picture.sizeWord);
    out.value(picture.paletteIndex);
    out.value(picture.captureByteValue);
    out.value(picture.digitalZoom);
    out.value(picture.captureValueLength);
    out.blob(picture.captureValueText,
             picture.captureValueLength == NoBytes ? 0 : picture.captureValueLength);
    out.raw(picture.serialNumber, int(sizeof(picture.serialNumber)));
    out.value(picture.firstDeviceTextSize);
    out.blob(picture.firstDeviceText, zeroTerminatedSize(picture.firstDeviceText));
    out.value(picture.serialTextSize);
    out.blob(picture.serialText, zeroTerminatedSize(picture.serialText));
    out.value(picture.deviceModelSize);
    out.blob(picture.deviceModel, zeroTerminatedSize(picture.deviceModel));
    out.value(picture.longitude);
    out.value(picture.latitude);
    out.value(picture.altitude);
    out.value(picture.azimuth);
    out.value(picture.secondLength);
    out.blob(picture.secondBytes, picture.secondLength == NoBytes ? 0 : picture.secondLength);
    return out.bytes();
}

// A block's length word must be backed by the bytes read after it: readers
// size and copy by the word. A null block has no bytes.
bool blockAgrees(quint32 length, const char *bytes, quint32 count)
{
    if (!bytes)
        return length == 0 || length == NoBytes;
    return length == count || (length == NoBytes && count == 0);
}

// A text's size counts its zero; it may not reach past the bytes read.
bool textAgrees(quint32 size, const char *text, quint32 count)
{
    if (!text)
        return size == 0 || size == NoBytes;
    return size <= count || size == NoBytes;
}

bool readPictureFields(const QByteArray &bytes, VexoPicturePart *picture)
{
    FieldReader in(bytes);
    quint32 version = 0, valueCount = 0, firstCount = 0, serialCount = 0, modelCount = 0, secondCount = 0;
    return in.word(&version) && version == PictureFieldsVersion && in.value(&picture->width)
           && in.value(&picture->height) && in.value(&picture->sizeWord) && in.value(&picture->paletteIndex)
           && in.value(&picture->captureByteValue) && in.value(&picture->digitalZoom)
           && in.value(&picture->captureValueLength) && in.blob(&picture->captureValueText, &valueCount)
           && in.value(&picture->serialNumber) && in.value(&picture->firstDeviceTextSize)
           && in.blob(&picture->firstDeviceText, &firstCount) && in.value(&picture->serialTextSize)
           && in.blob(&picture->serialText, &serialCount) && in.value(&picture->deviceModelSize)
           && in.blob(&picture->deviceModel, &modelCount) && in.value(&picture->longitude)
           && in.value(&picture->latitude) && in.value(&picture->altitude) && in.value(&picture->azimuth)
           && in.value(&picture->secondLength) && in.blob(&picture->secondBytes, &secondCount)
           && blockAgrees(picture->captureValueLength, picture->captureValueText, valueCount)
           && blockAgrees(picture->secondLength, picture->secondBytes, secondCount)
           && textAgrees(picture->firstDeviceTextSize, picture->firstDeviceText, firstCount)
           && textAgrees(picture->serialTextSize, picture->serialText, serialCount)
           && textAgrees(picture->deviceModelSize, picture->deviceModel, modelCount);
}

QByteArray temperatureMapStream(const VexoTemperaturePart &temperature)
{
    const qint64 count = qint64(temperature.mapWidth) * temperature.mapHeight;
    if (!temperature.map || count == 0)
        return QByteArray();
    FieldWriter out;
    out.value(temperature.mapWidth);
    out.value(temperature.mapHeight);
    out.raw(temperature.map, int(count * 4));
    return out.bytes();
}

bool readTemperatureMap(const QByteArray &bytes, VexoTemperaturePart *temperature)
{
    FieldReader in(bytes);
    quint16 width = 0, height = 0;
    if (!in.value(&width) || !in.value(&height))
        return false;
    const qint64 count = qint64(width) * height;
    if (count == 0 || bytes.size() - 4 != count * 4)
        return false;
    auto *map = static_cast<float *>(std::malloc(std::size_t(count) * 4));
    if (!map)
        return false;
    std::memcpy(map, bytes.constData() + 4, std::size_t(count) * 4);
    temperature->mapWidth = width;
    temperature->mapHeight = height;
    temperature->map = map;
    return true;
}

QByteArray hexText(const QByteArray &bytes)
{
    return bytes.toHex();
}

// ---- libzerf streams --------------------------------------------------------

bool putStream(ZerfData *data, quint32 tag, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return true;
    ZerfFormatEntry *entry = zerf_format_entry_new();
    if (!entry)
        return false;
    auto *copy = static_cast<unsigned char *>(std::malloc(std::size_t(bytes.size())));
    if (!copy) {
        zerf_format_entry_unref(entry);
        return false;
    }
    std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
    entry->kind = ZERF_KIND_SUB_STREAM;
    entry->tag = tag;
    entry->format = EXIF_FORMAT_UNDEFINED;
    entry->components = quint32(bytes.size());
    entry->data = copy;
    entry->size = quint32(bytes.size());
    ZerfFormatEntry *streams[1] = {entry};
    const int rc = zerf_data_set_stream_data(data, streams, 1);
    zerf_format_entry_unref(entry);
    return rc == ZERF_OK;
}

// The stream's bytes in either storage form; null when it is absent.
bool takeStream(ZerfData *data, quint32 tag, QByteArray *bytes)
{
    for (const quint32 candidate : {tag, tag + HexTagOffset}) {
        ZerfFormatEntry *entry = zerf_data_get_single_stream_data(data, candidate);
        if (!entry)
            continue;
        const QByteArray stored(reinterpret_cast<const char *>(entry->data), int(entry->size));
        zerf_format_entry_unref(entry);
        *bytes = candidate == tag ? stored : QByteArray::fromHex(stored);
        return true;
    }
    return false;
}

bool setExifBytes(ZerfData *data, ExifTag tag, ExifFormat format, const QByteArray &bytes)
{
    if (bytes.isEmpty()) {
        zerf_data_remove_entry_data(data, tag, ZERF_KIND_EXIF);
        return true;
    }
    ZerfValueRecord *record = zerf_data_byte_data_new(bytes.constData(), quint32(bytes.size()),
                                                      ZERF_KIND_EXIF, tag, format);
    ZerfDataParam *param = zerf_data_param_new();
    if (!record || !param) {
        zerf_data_byte_data_free(record);
        zerf_data_param_free(param);
        return false;
    }
    if (zerf_data_param_apped_byte_data(param, record) != ZERF_OK) {
        zerf_data_byte_data_free(record);
        zerf_data_param_free(param);
        return false;
    }
    const int rc = zerf_data_set_entry_data(data, param);
    zerf_data_param_free(param);
    return rc == ZERF_OK;
}

QByteArray asciiValue(const char *text, int length)
{
    if (!text || length <= 0)
        return QByteArray();
    QByteArray value(text, length);
    value.append('\0');
    return value;
}

// "yyyyMMddhhmmss" to the EXIF form; empty when the text is not 14 digits.
QByteArray exifTimeOf(const char *compact)
{
    for (int i = 0; i < 14; ++i) {
        if (compact[i] < '0' || compact[i] > '9')
            return QByteArray();
    }
    const QByteArray t(compact, 14);
    return t.mid(0, 4) + ':' + t.mid(4, 2) + ':' + t.mid(6, 2) + ' ' + t.mid(8, 2) + ':' + t.mid(10, 2) + ':'
           + t.mid(12, 2) + '\0';
}

bool storeExifFacts(ZerfData *data, const VexoPicturePart &picture)
{
    bool ok = setExifBytes(data, TagDescription, EXIF_FORMAT_ASCII,
                           asciiValue(picture.remarkText, picture.remarkLength == NoBytes
                                                              ? 0
                                                              : int(picture.remarkLength)));
    const QByteArray time = exifTimeOf(picture.shootTime);
    ok = setExifBytes(data, TagDateTimeOriginal, EXIF_FORMAT_ASCII, time) && ok;
    ok = setExifBytes(data, TagDateTime, EXIF_FORMAT_ASCII, time) && ok;
    QByteArray comment;
    if (picture.userComment && picture.userCommentLength > 0 && picture.userCommentLength != NoBytes) {
        comment = QByteArray(asciiCode, 8);
        comment.append(picture.userComment, int(picture.userCommentLength));
    }
    return setExifBytes(data, TagUserComment, EXIF_FORMAT_UNDEFINED, comment) && ok;
}

// VEXO_OK, VEXO_ERR_UNREAD for a picture libzerf could not read to its end,
// else VEXO_ERR_MEMORY.
int saveZerf(ZerfData *data, QByteArray *out)
{
    unsigned char *buffer = nullptr;
    quint32 length = 0;
    const int rc = zerf_data_save_data(data, &buffer, &length);
    if (rc == ZERF_ERR_UNREAD)
        return VEXO_ERR_UNREAD;
    if (rc != ZERF_OK || !buffer)
        return VEXO_ERR_MEMORY;
    *out = QByteArray(reinterpret_cast<const char *>(buffer), int(length));
    std::free(buffer);
    return VEXO_OK;
}

// ---- EXIF facts --------------------------------------------------------------

std::string entryText(ExifData *exif, ExifTag tag)
{
    for (int ifd = EXIF_IFD_0; ifd < EXIF_IFD_COUNT; ++ifd) {
        ExifEntry *entry = exif_content_get_entry(exif->ifd[ifd], tag);
        if (entry && entry->data && entry->size > 0) {
            const char *text = reinterpret_cast<const char *>(entry->data);
            return std::string(text, ::strnlen(text, entry->size));
        }
    }
    return std::string();
}

std::string compactTimeOf(const std::string &exifTime)
{
    std::string digits;
    for (const char c : exifTime) {
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    }
    return digits.size() == 14 ? digits : std::string();
}

bool rationalTriple(ExifData *exif, ExifTag tag, double *value)
{
    ExifEntry *entry = exif_content_get_entry(exif->ifd[EXIF_IFD_GPS], tag);
    if (!entry || entry->format != EXIF_FORMAT_RATIONAL || entry->components < 1)
        return false;
    const ExifByteOrder order = exif_data_get_byte_order(exif);
    double total = 0;
    double scale = 1;
    for (unsigned long i = 0; i < entry->components && i < 3; ++i) {
        const ExifRational r = exif_get_rational(entry->data + 8 * i, order);
        if (r.denominator)
            total += double(r.numerator) / r.denominator / scale;
        scale *= 60;
    }
    *value = total;
    return true;
}

char gpsReference(ExifData *exif, int tag)
{
    ExifEntry *entry = exif_content_get_entry(exif->ifd[EXIF_IFD_GPS], ExifTag(tag));
    return entry && entry->data && entry->size > 0 ? char(entry->data[0]) : 0;
}

void readGps(ExifData *exif, ExifFacts *facts)
{
    double latitude = 0, longitude = 0, altitude = 0;
    if (rationalTriple(exif, ExifTag(EXIF_TAG_GPS_LATITUDE), &latitude)
        && rationalTriple(exif, ExifTag(EXIF_TAG_GPS_LONGITUDE), &longitude)) {
        facts->hasPosition = true;
        facts->latitude = gpsReference(exif, EXIF_TAG_GPS_LATITUDE_REF) == 'S' ? -latitude : latitude;
        facts->longitude = gpsReference(exif, EXIF_TAG_GPS_LONGITUDE_REF) == 'W' ? -longitude : longitude;
    }
    ExifEntry *entry = exif_content_get_entry(exif->ifd[EXIF_IFD_GPS], ExifTag(EXIF_TAG_GPS_ALTITUDE));
    if (entry && entry->format == EXIF_FORMAT_RATIONAL && entry->components >= 1) {
        const ExifRational r = exif_get_rational(entry->data, exif_data_get_byte_order(exif));
        altitude = r.denominator ? double(r.numerator) / r.denominator : 0;
        ExifEntry *ref = exif_content_get_entry(exif->ifd[EXIF_IFD_GPS], ExifTag(EXIF_TAG_GPS_ALTITUDE_REF));
        facts->altitude = ref && ref->data && ref->size > 0 && ref->data[0] == 1 ? -altitude : altitude;
    }
}

char *mallocCopy(const std::string &text)
{
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy) {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = 0;
    }
    return copy;
}

void fillFromExif(const ExifFacts &facts, VexoPicturePart *picture)
{
    if (!facts.description.empty()) {
        picture->remarkText = mallocCopy(facts.description);
        picture->remarkLength = picture->remarkText ? quint32(facts.description.size()) : 0;
    }
    if (!facts.compactTime.empty())
        std::memcpy(picture->shootTime, facts.compactTime.data(), 14);
    if (facts.hasUserComment && facts.userCommentCode == 0 && !facts.userComment.empty()) {
        picture->userComment = mallocCopy(facts.userComment);
        picture->userCommentLength = picture->userComment ? quint32(facts.userComment.size()) : 0;
    }
}

} // namespace

ExifFacts exifFacts(const QByteArray &jpeg)
{
    ExifFacts facts;
    std::unique_ptr<ExifData, ExifDeleter> exif(
        exif_data_new_from_data(reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                unsigned(jpeg.size())));
    if (!exif)
        return facts;
    facts.description = entryText(exif.get(), TagDescription);
    facts.compactTime = compactTimeOf(entryText(exif.get(), TagDateTimeOriginal));
    if (facts.compactTime.empty())
        facts.compactTime = compactTimeOf(entryText(exif.get(), TagDateTime));
    facts.serialNumber = entryText(exif.get(), TagBodySerialNumber);
    ExifEntry *comment = exif_content_get_entry(exif->ifd[EXIF_IFD_EXIF], TagUserComment);
    if (comment && comment->data && comment->size >= 8) {
        const char *code = reinterpret_cast<const char *>(comment->data);
        facts.hasUserComment = true;
        const bool plain = std::memcmp(code, asciiCode, 8) == 0 || std::memcmp(code, undefinedCode, 8) == 0;
        facts.userCommentCode = plain ? 0 : 1;
        const char *text = code + 8;
        facts.userComment.assign(text, ::strnlen(text, comment->size - 8));
    }
    readGps(exif.get(), &facts);
    return facts;
}

int readCameraFile(const QByteArray &file, VexoPictureRecord *record, StorageKind kind)
{
    const QByteArray jpeg = kind == StorageKind::CameraFile ? withoutCameraTrailer(file) : file;
    if (jpeg.size() < 4 || quint8(jpeg[0]) != 0xff || quint8(jpeg[1]) != 0xd8)
        return VEXO_ERR_OPEN;
    ZerfHandle data = zerfOf(jpeg);
    if (!data)
        return VEXO_ERR_MEMORY;
    QByteArray fields, parameter, display;
    if (!takeStream(data.get(), PictureFieldsTag, &fields) || !takeStream(data.get(), ParameterPartTag, &parameter)
        || !takeStream(data.get(), DisplayPartTag, &display) || parameter.size() != int(sizeof(VexoParameterPart))
        || display.size() != int(sizeof(VexoDisplayPart)))
        return VEXO_ERR_NO_DATA;
    if (!readPictureFields(fields, &record->picture))
        return VEXO_ERR_NO_DATA;
    std::memcpy(&record->parameter, parameter.constData(), sizeof(VexoParameterPart));
    std::memcpy(&record->display, display.constData(), sizeof(VexoDisplayPart));

    QByteArray map, rules;
    if (takeStream(data.get(), TemperatureMapTag, &map) && !readTemperatureMap(map, &record->temperature))
        return VEXO_ERR_NO_DATA;
    if (takeStream(data.get(), RuleEntriesTag, &rules)) {
        if (rules.isEmpty() || rules.size() % int(sizeof(VexoRuleEntry)) != 0)
            return VEXO_ERR_NO_DATA;
        record->temperature.rules = static_cast<VexoRuleEntry *>(std::malloc(std::size_t(rules.size())));
        if (!record->temperature.rules)
            return VEXO_ERR_MEMORY;
        std::memcpy(record->temperature.rules, rules.constData(), std::size_t(rules.size()));
        record->temperature.ruleCount = rules.size() / int(sizeof(VexoRuleEntry));
    }
    fillFromExif(exifFacts(jpeg), &record->picture);

    const QByteArray picture = withoutZerfSegments(jpeg);
    record->picture.pictureBytes = static_cast<char *>(std::malloc(std::size_t(picture.size())));
    if (!record->picture.pictureBytes)
        return VEXO_ERR_MEMORY;
    std::memcpy(record->picture.pictureBytes, picture.constData(), std::size_t(picture.size()));
    record->picture.pictureLength = quint32(picture.size());
    return VEXO_OK;
}

int readPlainPicture(const QByteArray &file, VexoPictureRecord *record)
{
    const QByteArray jpeg = withoutCameraTrailer(file);
    if (jpeg.size() < 4 || quint8(jpeg[0]) != 0xff || quint8(jpeg[1]) != 0xd8)
        return VEXO_ERR_OPEN;
    {
        ZerfHandle data = zerfOf(jpeg);
        QByteArray fields;
        if (data && takeStream(data.get(), PictureFieldsTag, &fields))
            return readCameraFile(file, record, StorageKind::CameraFile);
    }
    const ExifFacts facts = exifFacts(jpeg);
    fillFromExif(facts, &record->picture);
    VexoPicturePart &picture = record->picture;
    quint32 width = 0, height = 0;
    if (jpegFrameSize(jpeg, &width, &height)) {
        picture.width = width;
        picture.height = height;
    }
    if (!facts.serialNumber.empty()) {
        picture.serialText = mallocCopy(facts.serialNumber);
        picture.serialTextSize = picture.serialText ? quint32(facts.serialNumber.size() + 1) : 0;
    }
    if (facts.hasPosition) {
        picture.longitude = facts.longitude;
        picture.latitude = facts.latitude;
    }
    picture.altitude = float(facts.altitude);
    picture.pictureBytes = static_cast<char *>(std::malloc(std::size_t(jpeg.size())));
    if (!picture.pictureBytes)
        return VEXO_ERR_MEMORY;
    std::memcpy(picture.pictureBytes, jpeg.constData(), std::size_t(jpeg.size()));
    picture.pictureLength = quint32(jpeg.size());
    return VEXO_OK;
}

int buildCameraFile(const VexoPictureRecord &record, StorageKind kind, QByteArray *out)
{
    const VexoPicturePart &picture = record.picture;
    if (!picture.pictureBytes || picture.pictureLength == 0 || picture.pictureLength == NoBytes
        || picture.pictureLength > quint32(INT32_MAX))
        return VEXO_ERR_ARGUMENT;
    const QByteArray given(picture.pictureBytes, int(picture.pictureLength));
    const QByteArray jpeg = withoutZerfSegments(withoutCameraTrailer(given));
    if (jpeg.size() < 4 || quint8(jpeg[0]) != 0xff || quint8(jpeg[1]) != 0xd8)
        return VEXO_ERR_ARGUMENT;
    const VexoTemperaturePart &temperature = record.temperature;
    if (temperature.ruleCount > 0 && !temperature.rules)
        return VEXO_ERR_ARGUMENT;

    // EXIF that is read back gains its required entries and has them in
    // tag order; storing the facts through two read-backs first makes a
    // picture written twice come out byte for byte the same.
    QByteArray withFacts = jpeg;
    for (int pass = 0; pass < 2; ++pass) {
        ZerfHandle facts = zerfOf(withFacts);
        if (!facts || !storeExifFacts(facts.get(), picture))
            return VEXO_ERR_MEMORY;
        const int rc = saveZerf(facts.get(), &withFacts);
        if (rc != VEXO_OK)
            return rc;
    }
    ZerfHandle data = zerfOf(withFacts);
    if (!data || !storeExifFacts(data.get(), picture))
        return VEXO_ERR_MEMORY;

    const bool hex = kind == StorageKind::EmbeddedStream;
    const quint32 offset = hex ? quint32(HexTagOffset) : 0;
    auto put = [&](quint32 tag, const QByteArray &bytes) {
        return putStream(data.get(), tag + offset, hex ? hexText(bytes) : bytes);
    };
    QByteArray rules;
    if (temperature.ruleCount > 0)
        rules = QByteArray(reinterpret_cast<const char *>(temperature.rules),
                           temperature.ruleCount * int(sizeof(VexoRuleEntry)));
    const bool stored =
        put(PictureFieldsTag, pictureFields(picture)) && put(TemperatureMapTag, temperatureMapStream(temperature))
        && put(RuleEntriesTag, rules)
        && put(ParameterPartTag,
               QByteArray(reinterpret_cast<const char *>(&record.parameter), int(sizeof(VexoParameterPart))))
        && put(DisplayPartTag,
               QByteArray(reinterpret_cast<const char *>(&record.display), int(sizeof(VexoDisplayPart))));
    if (!stored)
        return VEXO_ERR_MEMORY;
    const int rc = saveZerf(data.get(), out);
    if (rc != VEXO_OK)
        return rc;
    if (kind == StorageKind::CameraFile)
        out->append(reinterpret_cast<const char *>(vexoTrailer), VEXO_TRAILER_SIZE);
    return VEXO_OK;
}

std::string cameraSerialNumber(const QByteArray &file)
{
    ZerfHandle data = zerfOf(withoutCameraTrailer(file));
    QByteArray fields;
    if (!data || !takeStream(data.get(), PictureFieldsTag, &fields))
        return std::string();
    VexoPictureRecord record = {};
    std::string serial;
    if (readPictureFields(fields, &record.picture))
        serial.assign(record.picture.serialNumber, ::strnlen(record.picture.serialNumber, 32));
    freeAllDataSpace(&record, &record.display, &record.temperature, &record.parameter);
    return serial;
}

int rewriteDescription(const QByteArray &file, const std::string &text, QByteArray *out)
{
    if (file.size() < 4 || quint8(file[0]) != 0xff || quint8(file[1]) != 0xd8)
        return VEXO_ERR_OPEN;
    ZerfHandle data = zerfOf(file);
    if (!data)
        return VEXO_ERR_MEMORY;
    if (!setExifBytes(data.get(), TagDescription, EXIF_FORMAT_ASCII,
                      asciiValue(text.data(), int(text.size()))))
        return VEXO_ERR_MEMORY;
    return saveZerf(data.get(), out);
}

} // namespace vexojpeg
