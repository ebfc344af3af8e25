#include "platform/vexojpeg/VexoJpegFile.h"

#include "platform/atomicfile/AtomicFileWriter.h"
#include "platform/vexojpeg/VexoJpeg.h"

#include <QFile>

#include <cstring>

namespace vexojpeg {

namespace {

QString fileNameOf(const char *path)
{
    return QFile::decodeName(QByteArray(path));
}

quint8 byteAt(const QByteArray &bytes, int index)
{
    return quint8(bytes.at(index));
}

int segmentLength(const QByteArray &bytes, int position)
{
    return (byteAt(bytes, position + 2) << 8) | byteAt(bytes, position + 3);
}

bool isStandalone(quint8 marker)
{
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8);
}

// Walks the marker segments ahead of the scan, skipping fill bytes. visit
// gets each marker, its position and its length (0 for a standalone marker)
// and answers whether to go on. Returns where the walk stopped: at the scan,
// the end of the picture, a length that does not fit, or what visit refused.
template<typename Visit>
int walkSegments(const QByteArray &jpeg, Visit visit)
{
    int position = 2;
    while (position + 4 <= jpeg.size() && byteAt(jpeg, position) == 0xff) {
        const quint8 marker = byteAt(jpeg, position + 1);
        if (marker == 0xff) {
            ++position;
            continue;
        }
        if (isStandalone(marker)) {
            if (!visit(marker, position, 0))
                break;
            position += 2;
            continue;
        }
        if (marker == 0xda || marker == 0xd9)
            break;
        const int length = segmentLength(jpeg, position);
        if (length < 2 || position + 2 + length > jpeg.size() || !visit(marker, position, length))
            break;
        position += 2 + length;
    }
    return position;
}

bool startsAsJpeg(const QByteArray &bytes)
{
    return bytes.size() >= 4 && byteAt(bytes, 0) == 0xff && byteAt(bytes, 1) == 0xd8;
}

} // namespace

bool readWholeFile(const char *path, QByteArray *bytes)
{
    QFile file(fileNameOf(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return !bytes->isEmpty();
}

bool replaceFile(const char *path, const QByteArray &bytes)
{
    return atomicfile::AtomicFileWriter::writeFile(fileNameOf(path), bytes);
}

bool hasCameraTrailer(const QByteArray &bytes)
{
    return bytes.size() >= VEXO_TRAILER_SIZE
           && std::memcmp(bytes.constData() + bytes.size() - VEXO_TRAILER_SIZE, vexoTrailer,
                          VEXO_TRAILER_SIZE)
                  == 0;
}

QByteArray withoutCameraTrailer(const QByteArray &bytes)
{
    return hasCameraTrailer(bytes) ? bytes.left(bytes.size() - VEXO_TRAILER_SIZE) : bytes;
}

QByteArray withoutZerfSegments(const QByteArray &jpeg)
{
    if (!startsAsJpeg(jpeg))
        return jpeg;
    QByteArray kept;
    kept.reserve(jpeg.size());
    kept.append(jpeg.constData(), 2);
    const int stop = walkSegments(jpeg, [&](quint8 marker, int position, int length) {
        const bool zerf = (marker == 0xe1 || marker == 0xe2) && length >= 6
                          && std::memcmp(jpeg.constData() + position + 4, "Zerf", 4) == 0;
        if (!zerf)
            kept.append(jpeg.constData() + position, 2 + length);
        return true;
    });
    kept.append(jpeg.constData() + stop, jpeg.size() - stop);
    return kept;
}

bool jpegFrameSize(const QByteArray &jpeg, quint32 *width, quint32 *height)
{
    if (!startsAsJpeg(jpeg))
        return false;
    bool found = false;
    walkSegments(jpeg, [&](quint8 marker, int position, int length) {
        const bool startOfFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8
                                  && marker != 0xcc;
        if (!startOfFrame || length < 7)
            return true;
        *height = quint32(segmentLength(jpeg, position + 3));
        *width = quint32(segmentLength(jpeg, position + 5));
        found = true;
        return false;
    });
    return found;
}

} // namespace vexojpeg
