#ifndef TESTS_APP_UI_MATERIALTAKEDANALYZE_DOCK_PICTUREINFO_INFODOCKFIXTURE_H
#define TESTS_APP_UI_MATERIALTAKEDANALYZE_DOCK_PICTUREINFO_INFODOCKFIXTURE_H

#include "../../ResultDockFixture.h"
#include "../../../../control/offlinePic/OfflineFixtures.h"

#include "app/control/offlinePic/OfflinePictureIO.h"
#include "app/control/picfile/TakedMaterialConversion.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <vector>

// Offline-container pictures written to a file and read back, optionally
// with a voice remark, and the AAC fixtures of the decoder.
namespace infoDockFixture {

inline QByteArray readSourceFile(const QString &relative)
{
    QFile file(qEnvironmentVariable("KORVESSA_SOURCE_DIR") + QLatin1Char('/') + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QByteArray monoFixture()
{
    return readSourceFile(QStringLiteral("tests/fixtures/aac/mono32k.aac"));
}

// The ADTS frames of a stream, by the frame length of each header.
inline QList<QByteArray> adtsFrames(const QByteArray &stream)
{
    QList<QByteArray> frames;
    int offset = 0;
    while (offset + 7 <= stream.size()) {
        const auto *b = reinterpret_cast<const unsigned char *>(stream.constData() + offset);
        if (b[0] != 0xFF || (b[1] & 0xF0) != 0xF0)
            break;
        const int length = ((b[3] & 3) << 11) | (b[4] << 3) | (b[5] >> 5);
        if (length < 7 || offset + length > stream.size())
            break;
        frames << stream.mid(offset, length);
        offset += length;
    }
    return frames;
}

// A type-3 picture as the program reads the container file at `path`.
inline Ovrana::TakedMaterial *readOfflinePicture(const std::string &path)
{
    Ovrana::OfflinePicTakedMaterialRecord read;
    Ovrana::PictureCapability capability = {};
    if (!Ovrana::loadOfflinePicture(read, capability, path))
        return nullptr;
    Ovrana::OfflinePicTakedMaterial *picture = Ovrana::newOfflinePicture(std::move(read), capability);
    Ovrana::TakedMaterialInfo info = picture->getInfo();
    info.fullPath = path;
    info.fileName = QFileInfo(QString::fromStdString(path)).fileName().toStdString();
    info.pictureType = 3;
    picture->setInfo(info);
    return picture;
}

// A type-3 picture read back from a container file at `path`.
inline Ovrana::TakedMaterial *offlinePicture(const std::string &path, const QByteArray &voice)
{
    Ovrana::OfflinePicTakedMaterialRecord record = offlineFixtures::pictureRecord();
    record.voiceRemark.data.assign(voice.begin(), voice.end());
    if (voice.isEmpty())
        record.voiceRemark = Ovrana::VoiceRemarkBlock();
    const QByteArray bytes = offlineFixtures::containerBytes(record);
    QFile file(QString::fromStdString(path));
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return nullptr;
    file.close();
    return readOfflinePicture(path);
}

} // namespace infoDockFixture

#endif // TESTS_APP_UI_MATERIALTAKEDANALYZE_DOCK_PICTUREINFO_INFODOCKFIXTURE_H
