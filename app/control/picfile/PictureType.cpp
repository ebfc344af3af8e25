#include "app/control/picfile/PictureType.h"

#include "app/control/offlinePic/Offline_Engine.h"
#include "platform/vexojpeg/VexoJpeg.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstring>
#include <fstream>
#include <vector>

namespace Ovrana {

namespace {

constexpr int TrailerSize = 16;
const char radiometricTrailer[TrailerSize + 1] = "RADIOMETRICIMAGE";

// Whether Qt's image reader is sure to accept a file of this name that starts
// with FF D8: its JPEG reader is there and the name's suffix picks no other
// reader. Asked once, since Qt probes under one process-wide lock.
bool qtReadsJpegNamed(const QString &name)
{
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    if (!formats.contains("jpeg"))
        return false;
    const QByteArray suffix = QFileInfo(name).suffix().toLower().toLatin1();
    return suffix.isEmpty() || suffix == "jpg" || suffix == "jpeg" || !formats.contains(suffix);
}

} // namespace

bool isVexoTrailer(const char *bytes16)
{
    return bytes16 && std::memcmp(bytes16, vexoTrailer, TrailerSize) == 0;
}

bool isRadiometricTrailer(const char *bytes16)
{
    return bytes16 && std::memcmp(bytes16, radiometricTrailer, TrailerSize) == 0;
}

int readPictureTrailer(std::istream &stream)
{
    char bytes[TrailerSize];
    stream.clear();
    if (!stream.seekg(-TrailerSize, std::ios::end) || !stream.read(bytes, TrailerSize))
        return CannotBeOpened;
    if (isVexoTrailer(bytes))
        return CameraPicture;
    if (isRadiometricTrailer(bytes))
        return OfflinePicture;
    return CannotBeOpened;
}

std::string fileNameOfPath(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

std::string localPath(const std::string &utf8Path)
{
    return QFile::encodeName(QString::fromStdString(utf8Path)).toStdString();
}

int detectPictureType(const std::string &path)
{
    if (path.empty())
        return CannotBeOpened;
    const QString name = QString::fromStdString(path);
    if (!QFileInfo::exists(name)) {
        qDebug().noquote() << name << "not exists.";
        return NotAPicture;
    }
    // The first bytes decide for a JPEG what Qt's probe would; Qt is asked
    // only about other files, where its answer decides the message.
    std::ifstream file(localPath(path), std::ios::binary);
    unsigned char start[2] = {};
    const bool jpegStart =
        file.is_open() && file.read(reinterpret_cast<char *>(start), 2) && start[0] == 0xff && start[1] == 0xd8;
    file.clear();
    if (!jpegStart || !qtReadsJpegNamed(name)) {
        QImageReader reader(name);
        if (!reader.canRead()) {
            qDebug().noquote() << name << "not a pictrue.";
            return NotAPicture;
        }
    }
    if (!file.is_open())
        return CannotBeOpened;
    if (!file.seekg(0, std::ios::end))
        return NotAPicture;
    const std::streamoff size = file.tellg();
    if (size <= 0)
        return NotAPicture;
    file.seekg(0, std::ios::beg);
    if (!file.read(reinterpret_cast<char *>(start), 2) || start[0] != 0xff || start[1] != 0xd8)
        return NotAPicture;
    if (size >= TrailerSize) {
        const int trailer = readPictureTrailer(file);
        if (trailer == CameraPicture || trailer == OfflinePicture)
            return trailer;
    }
    if (size > 0x7fffffff)
        return PlainJpeg;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.clear();
    file.seekg(0, std::ios::beg);
    if (!file.read(reinterpret_cast<char *>(bytes.data()), size))
        return CannotBeOpened;
    return Offline_Pic_Identification(bytes.data(), int(size)) ? OfflinePicture : PlainJpeg;
}

} // namespace Ovrana
