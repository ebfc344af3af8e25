#ifndef TESTS_APP_CONTROL_PICFILE_PICTUREFIXTURES_H
#define TESTS_APP_CONTROL_PICFILE_PICTUREFIXTURES_H

#include "platform/vexojpeg/VexoJpeg.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdlib>
#include <cstring>

// Small pictures and records shared by the picture-file tests.
namespace fixtures {

inline QByteArray plainJpeg(int width = 32, int height = 24)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x + y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline char *copyOf(const QByteArray &bytes, bool withZero = false)
{
    char *copy = static_cast<char *>(mallocDataSpace(bytes.size() + (withZero ? 1 : 0)));
    std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
    return copy;
}

// The 9-byte second block of fillEveryField.
inline QByteArray secondBlock()
{
    return QByteArray("\x00\xff\xd9second", 9);
}

// A record with every field of the camera format set.
inline void fillEveryField(VexoPictureRecord &record, const QByteArray &jpeg)
{
    VexoPicturePart &p = record.picture;
    p.width = 640;
    p.height = 512;
    p.remarkText = copyOf("Yellow");
    p.remarkLength = 6;
    p.secondBytes = copyOf(secondBlock());
    p.secondLength = 9;
    p.sizeWord = 123456;
    p.paletteIndex = 7;
    p.pictureBytes = copyOf(jpeg);
    p.pictureLength = quint32(jpeg.size());
    std::memcpy(p.shootTime, "20230405060708", 14);
    p.captureByteValue = 3.0f;
    p.digitalZoom = 1.5f;
    p.captureValueText = copyOf("2.25");
    p.captureValueLength = 4;
    p.userComment = copyOf("a remark");
    p.userCommentLength = 8;
    std::strcpy(p.serialNumber, "SN-0042");
    p.firstDeviceText = copyOf("first", true);
    p.firstDeviceTextSize = 6;
    p.serialText = copyOf("SN-TEXT", true);
    p.serialTextSize = 8;
    p.deviceModel = copyOf("Model X", true);
    p.deviceModelSize = 8;
    p.azimuth = 123.5f;
    p.latitude = 31.25;
    p.longitude = 121.5;
    p.altitude = 8.75f;

    VexoTemperaturePart &t = record.temperature;
    t.mapWidth = 4;
    t.mapHeight = 3;
    t.map = static_cast<float *>(mallocDataSpace(12 * 4));
    for (int i = 0; i < 12; ++i)
        t.map[i] = 20.0f + i * 0.5f;
    t.ruleCount = 2;
    t.rules = static_cast<VexoRuleEntry *>(mallocDataSpace(2 * int(sizeof(VexoRuleEntry))));
    t.rules[0].sequence = 1;
    t.rules[0].shape = 1;
    t.rules[0].enabled = 1;
    std::strcpy(t.rules[0].name, "P1");
    t.rules[0].points[0] = 100;
    t.rules[0].points[1] = 200;
    t.rules[0].pointCount = 1;
    t.rules[1].sequence = 2;
    t.rules[1].shape = 5;
    t.rules[1].enabled = 1;
    std::strcpy(t.rules[1].name, "Ep1");
    t.rules[1].points[0] = 500;
    t.rules[1].points[1] = 400;
    t.rules[1].points[2] = 100;
    t.rules[1].points[5] = 50;
    t.rules[1].pointCount = 3;

    VexoParameterPart &m = record.parameter;
    m.emissivity = 0.95f;
    m.ambientTemperature = 22.5f;
    m.distance = 2.0f;
    m.humidity = 55;
    m.reflectedTemperature = 21.0f;
    m.rangeLow = -20.0f;
    m.rangeHigh = 150.0f;
    m.reserved20[7] = 0x5a; // bytes the program never reads travel too

    VexoDisplayPart &d = record.display;
    d.imageMode = 2;
    std::memcpy(d.rangeModeText, "Manual-TempRange", 16);
    d.levelHigh = 40.0f;
    d.levelLow = 10.0f;
    d.adjustment1 = 3;
    d.adjustment2 = 4;
    d.adjustment3 = 55;
    d.adjustment4 = 128;
    d.adjustment5 = 60;
    d.adjustment6 = 70;
    d.paletteNameFlags[0] = d.paletteNameFlags[1] = 1;
    std::strcpy(d.paletteName, "IRONRED2");
    d.highlightMode = 2;
    d.highlightThreshold2 = 3550;
}

// A record with every numeric word absent and no buffers but the picture.
inline void fillAbsent(VexoPictureRecord &record, const QByteArray &jpeg)
{
    std::memset(&record.parameter, 0xff, sizeof(record.parameter));
    std::memset(&record.display, 0xff, sizeof(record.display));
    VexoPicturePart &p = record.picture;
    std::memset(&p.width, 0xff, 4);
    std::memset(&p.height, 0xff, 4);
    std::memset(&p.sizeWord, 0xff, 4);
    std::memset(&p.captureByteValue, 0xff, 4);
    std::memset(&p.digitalZoom, 0xff, 4);
    std::memset(&p.azimuth, 0xff, 4);
    std::memset(&p.latitude, 0xff, 8);
    std::memset(&p.longitude, 0xff, 8);
    std::memset(&p.altitude, 0xff, 4);
    std::memset(&p.firstDeviceTextSize, 0xff, 4);
    std::memset(&p.deviceModelSize, 0xff, 4);
    std::memset(&p.serialTextSize, 0xff, 4);
    std::memset(&p.captureValueLength, 0xff, 4);
    p.paletteIndex = -1;
    p.pictureBytes = copyOf(jpeg);
    p.pictureLength = quint32(jpeg.size());
}

// The camera file with the length word in front of a block of the picture
// fields (the word, then the block's own count and bytes) changed to
// newLength: a length the bytes present do not back. Null when not found.
inline QByteArray withLengthWord(const QByteArray &file, const QByteArray &block, quint32 newLength)
{
    auto word = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char((v >> (8 * i)) & 0xff);
        return b;
    };
    const QByteArray count = word(quint32(block.size()));
    const int at = file.indexOf(count + count + block);
    if (at < 0)
        return QByteArray();
    QByteArray out = file;
    out.replace(at, 4, word(newLength));
    return out;
}

inline void freeRecord(VexoPictureRecord &record)
{
    freeAllDataSpace(&record, &record.display, &record.temperature, &record.parameter);
}

} // namespace fixtures

#endif // TESTS_APP_CONTROL_PICFILE_PICTUREFIXTURES_H
