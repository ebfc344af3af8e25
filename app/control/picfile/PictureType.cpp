#include "app/control/picfile/PictureType.h"

#include "app/control/offlinePic/Offline_Engine.h"
#include "app/control/picfile/PictureFileReader.h"
#include "platform/vexojpeg/VexoJpeg.h"

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The first bytes of a file, as many as the sniffing below looks at.
constexpr std::size_t HeadSize = 4096;
// Files up to this size are read whole at once.
constexpr std::size_t WholeReadSize = 16384;

bool headContains(const unsigned char *head, std::size_t size, const char *text)
{
    const std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i + length <= size; ++i)
        if (std::memcmp(head + i, text, length) == 0)
            return true;
    return false;
}

bool startsWith(const unsigned char *head, std::size_t size, const char *text, std::size_t length)
{
    return size >= length && std::memcmp(head, text, length) == 0;
}

// Whether a reader of `format` could possibly accept a file that starts with
// these bytes. Each test is looser than the format's own signature: a "yes"
// only means Qt is asked. Formats missing here are always asked.
bool formatMayRead(const QByteArray &format, const unsigned char *head, std::size_t size)
{
    if (format == "jpeg" || format == "jpg")
        return startsWith(head, size, "\xff\xd8", 2);
    if (format == "png")
        return startsWith(head, size, "\x89P", 2);
    if (format == "bmp")
        return startsWith(head, size, "BM", 2);
    if (format == "gif")
        return startsWith(head, size, "GIF", 3);
    if (format == "ico" || format == "cur")
        return startsWith(head, size, "\0\0", 2);
    if (format == "pbm" || format == "pgm" || format == "ppm") {
        std::size_t i = 0;
        while (i < size && std::isspace(head[i]))
            ++i;
        return i < size && head[i] == 'P';
    }
    if (format == "xbm")
        return headContains(head, size, "#");
    if (format == "xpm")
        return headContains(head, size, "XPM") || headContains(head, size, "xpm");
    if (format == "svg" || format == "svgz")
        return startsWith(head, size, "\x1f\x8b", 2) || headContains(head, size, "<");
    if (format == "tif" || format == "tiff")
        return startsWith(head, size, "II", 2) || startsWith(head, size, "MM", 2);
    if (format == "webp")
        return startsWith(head, size, "RIFF", 4);
    if (format == "icns")
        return startsWith(head, size, "icns", 4);
    return true;
}

// Whether any reader Qt has could accept these first bytes. Qt's own probe
// runs under one process-wide lock, so it is left to the files that pass this.
bool qtMayReadHead(const unsigned char *head, std::size_t size)
{
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats)
        if (formatMayRead(format, head, size))
            return true;
    return false;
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

int trailerPictureType(const char *bytes16)
{
    if (isVexoTrailer(bytes16))
        return CameraPicture;
    if (isRadiometricTrailer(bytes16))
        return OfflinePicture;
    return CannotBeOpened;
}

int readPictureTrailer(std::istream &stream)
{
    char bytes[TrailerSize];
    stream.clear();
    if (!stream.seekg(-TrailerSize, std::ios::end) || !stream.read(bytes, TrailerSize))
        return CannotBeOpened;
    return trailerPictureType(bytes);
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

namespace {

// Up to size bytes from offset, retried over short reads; -1 on an error.
long long readAt(int fd, unsigned char *to, std::size_t size, off_t offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, to + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += std::size_t(n);
    }
    return static_cast<long long>(done);
}

// Closes the descriptor on every way out.
struct FileDescriptor
{
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    const int fd;
};

} // namespace

// Plain descriptor reads: many of these run at once on the pool, and stream
// objects would share the process's locale and allocate a buffer per file.
int detectPictureType(const std::string &path)
{
    if (path.empty())
        return CannotBeOpened;
    const QString name = QString::fromStdString(path);
    const FileDescriptor file(::open(localPath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (file.fd < 0 && !QFileInfo::exists(name)) {
        qDebug().noquote() << name << "not exists.";
        return NotAPicture;
    }
    if (file.fd >= 0)
        PictureFileReader::noteRead(path);
    // One read takes the first bytes, or a small file whole; a size only
    // bounds it, so the end of the file needs no read of its own.
    struct stat info {};
    const bool regular = file.fd >= 0 && ::fstat(file.fd, &info) == 0 && S_ISREG(info.st_mode);
    const std::size_t wanted =
        regular ? std::size_t(std::min<long long>(std::max<long long>(info.st_size, 0), WholeReadSize)) : HeadSize;
    unsigned char bytesRead[WholeReadSize];
    std::size_t readSize = 0;
    if (file.fd >= 0) {
        const long long n = readAt(file.fd, bytesRead, wanted, 0);
        readSize = n > 0 ? std::size_t(n) : 0;
    }
    // The first bytes decide what Qt's probe would for a JPEG and for a file
    // that no reader Qt has could take; Qt is asked only about the rest.
    const unsigned char *head = bytesRead;
    const std::size_t headSize = std::min(readSize, HeadSize);
    const bool jpegStart = headSize >= 2 && head[0] == 0xff && head[1] == 0xd8;
    const bool askQt = jpegStart ? !qtReadsJpegNamed(name) : qtMayReadHead(head, headSize);
    if (askQt ? !QImageReader(name).canRead() : !jpegStart) {
        qDebug().noquote() << name << "not a pictrue.";
        return NotAPicture;
    }
    if (file.fd < 0)
        return CannotBeOpened;
    if (!regular || info.st_size <= 0)
        return NotAPicture;
    const long long size = info.st_size;
    if (!jpegStart)
        return NotAPicture;
    // A file read whole is judged on those bytes alone.
    const bool whole = size <= static_cast<long long>(readSize);
    if (size >= TrailerSize) {
        char trailer[TrailerSize];
        const bool read = whole ? (std::memcpy(trailer, bytesRead + size - TrailerSize, TrailerSize), true)
                                : readAt(file.fd, reinterpret_cast<unsigned char *>(trailer), TrailerSize,
                                         off_t(size - TrailerSize)) == TrailerSize;
        const int type = read ? trailerPictureType(trailer) : CannotBeOpened;
        if (type == CameraPicture || type == OfflinePicture)
            return type;
    }
    if (size > 0x7fffffff)
        return PlainJpeg;
    if (whole)
        return Offline_Pic_Identification(bytesRead, int(size)) ? OfflinePicture : PlainJpeg;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    if (readAt(file.fd, bytes.data(), bytes.size(), 0) != size)
        return CannotBeOpened;
    return Offline_Pic_Identification(bytes.data(), int(size)) ? OfflinePicture : PlainJpeg;
}

// The judgement of detectPictureType on a file already read whole.
int pictureTypeOfBytes(const std::string &path, const char *data, std::size_t size)
{
    if (!data || size == 0)
        return NotAPicture;
    const QString name = QString::fromStdString(path);
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    const bool jpegStart = size >= 2 && bytes[0] == 0xff && bytes[1] == 0xd8;
    bool readable = jpegStart;
    if (jpegStart && !qtReadsJpegNamed(name)) {
        QByteArray view = QByteArray::fromRawData(data, int(std::min<std::size_t>(size, 0x7fffffff)));
        QBuffer buffer(&view);
        buffer.open(QIODevice::ReadOnly);
        readable = QImageReader(&buffer, QFileInfo(name).suffix().toLower().toLatin1()).canRead();
    }
    if (!readable) {
        qDebug().noquote() << name << "not a pictrue.";
        return NotAPicture;
    }
    if (size >= std::size_t(TrailerSize)) {
        const int type = trailerPictureType(data + size - TrailerSize);
        if (type == CameraPicture || type == OfflinePicture)
            return type;
    }
    if (size > 0x7fffffff)
        return PlainJpeg;
    return Offline_Pic_Identification(bytes, int(size)) ? OfflinePicture : PlainJpeg;
}

} // namespace Ovrana
