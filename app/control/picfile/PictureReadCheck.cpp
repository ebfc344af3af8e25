#include "app/control/picfile/PictureReadCheck.h"

#include "app/control/picfile/MaterialParseFactory.h"
#include "app/control/picfile/PictureType.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

namespace Ovrana {

bool jpegImageDecodes(const std::string &utf8Path)
{
    QImageReader reader(QString::fromStdString(utf8Path), "jpeg");
    const QSize size = reader.size();
    if (!size.isValid())
        return false;
    // Decoded at an eighth: every block of the file is still read, many
    // times faster for a large photo.
    if (size.width() >= 64 && size.height() >= 64)
        reader.setScaledSize(size / 8);
    return !reader.read().isNull();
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
    // The parse the open makes: its records are dropped, the picture is
    // made by the open itself.
    const ParsedPictureRecord parsed = MaterialParseFactory().parseTakedMaterialRecord(utf8Path);
    switch (parsed.type) {
    case CameraPicture:
    case OfflinePicture:
        if (parsed.camera || parsed.offline)
            return PictureProblem::None;
        return QImageReader(file.filePath(), "jpeg").size().isValid() ? PictureProblem::DamagedData
                                                                       : PictureProblem::CannotDecode;
    case PlainJpeg:
        if (parsed.plain)
            return PictureProblem::None;
        return jpegImageDecodes(utf8Path) ? PictureProblem::DamagedData : PictureProblem::CannotDecode;
    case CannotBeOpened:
        return PictureProblem::CannotRead;
    default:
        return PictureProblem::NotAPicture;
    }
}

} // namespace Ovrana
