#include "app/control/picfile/PictureReadCheck.h"

#include "app/control/picfile/DecodedPictureCache.h"
#include "app/control/picfile/MaterialParseFactory.h"
#include "app/control/picfile/ParsedPictureHandOver.h"
#include "app/control/picfile/PictureFileReader.h"
#include "app/control/picfile/PictureType.h"
#include "app/control/takedMaterial/TakedMaterial.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <memory>

namespace Ovrana {

namespace {

bool decodes(QImageReader &reader, const std::string &utf8Path)
{
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    // Decoded at an eighth: every block of the file is still read, many
    // times faster for a large photo.
    if (size.width() >= 64 && size.height() >= 64)
        reader.setScaledSize(size / 8);
    const QImage image = reader.read();
    // The views that show the photo next take it from here when it is as
    // large as they need: a very large photo is decoded once for its open.
    if (!utf8Path.empty())
        DecodedPictureCache::instance().put(utf8Path, image);
    return !image.isNull();
}

} // namespace

bool jpegImageDecodes(const std::string &utf8Path)
{
    QImageReader reader(QString::fromStdString(utf8Path), "jpeg");
    PictureFileReader::noteRead(utf8Path);
    return decodes(reader, utf8Path);
}

bool jpegImageDecodes(const QByteArray &bytes, const std::string &utf8Path)
{
    QByteArray view = bytes;
    QBuffer buffer(&view);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QImageReader reader(&buffer, "jpeg");
    return decodes(reader, utf8Path);
}

PictureProblem pictureProblem(const std::string &utf8Path)
{
    if (utf8Path.empty())
        return PictureProblem::CannotRead;
    const QFileInfo file(QString::fromStdString(utf8Path));
    if (!file.exists())
        return PictureProblem::Missing;
    if (!file.isFile() || !file.isReadable())
        return PictureProblem::CannotRead;
    // A picture parsed for an open that has not come yet is still good.
    ParsedPictureHandOver &handOver = ParsedPictureHandOver::instance();
    if (handOver.holds(utf8Path))
        return PictureProblem::None;
    // The parse the open makes: the picture is kept for the open, which
    // then reads nothing again.
    int type = 0;
    std::unique_ptr<TakedMaterial> picture(MaterialParseFactory().parseTakedMaterial(utf8Path, type));
    if (picture) {
        handOver.put(utf8Path, std::move(picture));
        return PictureProblem::None;
    }
    switch (type) {
    case CameraPicture:
    case OfflinePicture:
        return QImageReader(file.filePath(), "jpeg").size().isValid() ? PictureProblem::DamagedData
                                                                       : PictureProblem::CannotDecode;
    case PlainJpeg:
        return jpegImageDecodes(utf8Path) ? PictureProblem::DamagedData : PictureProblem::CannotDecode;
    case CannotBeOpened:
        return PictureProblem::CannotRead;
    default:
        return PictureProblem::NotAPicture;
    }
}

} // namespace Ovrana
