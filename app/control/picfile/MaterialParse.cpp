#include "app/control/picfile/MaterialParse.h"

#include "app/control/material/MaterialEnums.h"
#include "app/control/material/MaterialInfo.h"
#include "app/control/offlinePic/OfflinePictureIO.h"
#include "app/control/offlinePic/Offline_Engine.h"
#include "app/control/picfile/PictureDataIO.h"
#include "app/control/picfile/PictureReadCheck.h"
#include "app/control/picfile/PictureType.h"
#include "app/control/picfile/VexoRecordConversion.h"
#include "platform/vexojpeg/VexoJpeg.h"
#include "senv/svc/util/CodeTables.h"
#include "senv/svc/util/DateTimeText.h"

#include <QDebug>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace Ovrana {

namespace {

const char sentinelShootText[] = "21060101010101";

const unsigned char *bytesOf(const char *data)
{
    return reinterpret_cast<const unsigned char *>(data);
}

std::int64_t shootTimeOfText(std::string text)
{
    if (text.empty() || text >= sentinelShootText)
        return UnknownShootTime;
    const std::int64_t time = compactTimeToTime(text);
    return time <= 0 ? UnknownShootTime : time;
}

// Whether the picture reads as the open reads it: a radiometric file cut
// short keeps its JPEG start and its kind, but not its temperatures; one cut
// before its end marker has lost its trailer as well, so it passes for a plain
// JPEG whose image does not decode.
bool readsAsOpened(const char *data, int length, int type)
{
    if (type == OfflinePicture) {
        auto record = std::make_unique<OFFLINE_PIC_INFO>();
        return decomposeOfflinePicture(record.get(), type, data, length);
    }
    if (type == CameraPicture) {
        VexoPictureRecordPtr record = newVexoPictureRecord();
        return readZerfDataStream(record.get(), data, length);
    }
    if (type == PlainJpeg) {
        VexoPictureRecordPtr record = newVexoPictureRecord();
        return jpegImageDecodes(QByteArray::fromRawData(data, length))
               && readPictureDataStream(record.get(), data, length);
    }
    return true;
}

} // namespace

void MaterialParse::readLibraryInfo(MaterialInfo &info, const std::string &path)
{
    QString normalised = QString::fromStdString(path);
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    info.file_dir = normalised.toStdString();
    info.file_name = normalised.section(QLatin1Char('/'), -1).toStdString();

    const int type = detectPictureType(info.file_dir);
    if (type == CannotBeOpened) {
        info.type = CannotBeOpened;
        info.material_flag = 3;
        return;
    }
    if (type == NotAPicture) {
        info.type = NotAPicture;
        info.material_flag = 2;
        return;
    }
    QFile file(normalised);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0 || file.size() > 0x7fffffff)
        return;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return;
    const char *data = bytes.constData();
    const int length = bytes.size();

    if (readAudioInfo(info.voiceRemark, data, length, type))
        info.annotation_flag = 2;
    if (readTextRemark(info.textRemark, data, length, type))
        info.annotation_flag = info.annotation_flag == 2 ? 3 : 1;
    info.device_serial = readInstrumentNumber(data, length, type);
    info.color = colorTagFromName(imageDescriptionOfStream(data, length));
    info.shoot_time = shootTimeOfText(dateTimeOfStream(data, length));
    const QSize size = QImageReader(normalised).size();
    info.pixel_width = size.width();
    info.pixel_height = size.height();
    info.type = type;
    // A damaged picture keeps its kind, but is no good picture: it gets no
    // thumbnail and says so before anyone opens it.
    info.material_flag = readsAsOpened(data, length, type) ? MaterialFlagNormal : MaterialFlagUnreadable;
}

bool MaterialParse::readAudioInfo(VoiceRemarkBlock &out, const char *data, int length, int type)
{
    if (type != OfflinePicture || !data || length <= 0)
        return false;
    OFFLINE_AUDIO_REMARK_INFO audio = {};
    if (Offline_Pic_Get_Additional_Info(bytesOf(data), length, OFFLINE_ADDITIONAL_AUDIO_REMARK, &audio) != 0) {
        qWarning() << "AudioInfo Parsed failed.";
        return false;
    }
    if (audio.audio_file_length == 0 || !audio.audio_file_address) {
        qDebug() << "AudioInfo is null.";
        return false;
    }
    std::memcpy(out.header, &audio.audio_info, 3);
    const char *audioBytes = reinterpret_cast<const char *>(audio.audio_file_address);
    out.data.assign(audioBytes, audioBytes + audio.audio_file_length);
    return true;
}

bool MaterialParse::readTextRemark(TextRemarkRecord &out, const char *data, int length, int type)
{
    if (!data || length <= 0)
        return false;
    if (type == OfflinePicture) {
        OFFLINE_TEXT_REMARK_INFO text = {};
        if (Offline_Pic_Get_Additional_Info(bytesOf(data), length, OFFLINE_ADDITIONAL_TEXT_REMARK, &text) != 0
            || text.text_file_length == 0)
            return false;
        out.kind = text.text_info.CharacterSet;
        if ((out.kind == 0 || out.kind == 7) && text.text_file_address)
            out.text.assign(reinterpret_cast<const char *>(text.text_file_address), text.text_file_length);
        else
            out.text.clear();
        return true;
    }
    if (type == CameraPicture) {
        int code = 0;
        int textLength = 0;
        char *comment = getUserCommentDataStream(data, length, &code, &textLength);
        if (!comment)
            return false;
        out.kind = 7;
        if (code != 0)
            out.text.clear();
        else
            out.text.assign(comment, ::strnlen(comment, std::size_t(std::max(textLength, 0))));
        freeDataSpace(comment);
        return true;
    }
    return false;
}

std::string MaterialParse::readInstrumentNumber(const char *data, int length, int type)
{
    if (!data || length <= 0)
        return std::string();
    if (type == OfflinePicture) {
        OFFLINE_DEVICE_INFO device = {};
        if (Offline_Pic_Get_Additional_Info(bytesOf(data), length, OFFLINE_ADDITIONAL_DEVICE_INFO, &device) != 0)
            return std::string();
        // The serial number field runs 60 bytes from offset 64, to the record's end.
        const char *serial = reinterpret_cast<const char *>(&device) + offsetof(OFFLINE_DEVICE_INFO, dev_serialno);
        static_assert(offsetof(OFFLINE_DEVICE_INFO, dev_serialno) + 60 == sizeof(OFFLINE_DEVICE_INFO),
                      "serial number runs to the end of the device record");
        return std::string(serial, ::strnlen(serial, 60));
    }
    int textLength = 0;
    char *serial = getInstrumentNumbertDataStream(data, length, &textLength);
    if (!serial)
        return std::string();
    const std::string text(serial, ::strnlen(serial, std::size_t(std::max(textLength, 0))));
    freeDataSpace(serial);
    return text;
}

} // namespace Ovrana
