#include "app/control/offlinePic/OfflinePictureIO.h"

#include "app/control/offlinePic/OfflineRecordConversion.h"
#include "app/control/picfile/MaterialParse.h"
#include "app/control/picfile/PictureFileReader.h"
#include "app/control/picfile/PictureType.h"
#include "platform/atomicfile/AtomicFileWriter.h"

#include <QFile>

#include <memory>
#include <vector>

namespace Ovrana {

bool decomposeOfflinePicture(OFFLINE_PIC_INFO *record, int type, const char *data, int length)
{
    if (type != OfflinePicture || !record || !data || length <= 0)
        return false;
    return Offline_Pic_Decompose_V2(reinterpret_cast<const unsigned char *>(data), length, record) == 0;
}

bool writeOfflinePicture(const OFFLINE_PIC_INFO *record, const std::string &path)
{
    if (!record || path.empty())
        return false;
    int size = 0;
    if (Offline_Pic_Get_Size(record, &size) != 0 || size <= 0)
        return false;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(size));
    int length = size;
    if (Offline_Pic_Generate_V2(record, buffer.data(), &length) != 0 || length <= 0 || length > size)
        return false;
    // A record without the parts every reader needs (temperature block, raw
    // section) generates a file that would not open again: refuse it.
    auto check = std::make_unique<OFFLINE_PIC_INFO>();
    if (Offline_Pic_Decompose_V2(buffer.data(), length, check.get()) != 0)
        return false;
    return atomicfile::AtomicFileWriter::writeFile(
        QString::fromStdString(path), QByteArray::fromRawData(reinterpret_cast<const char *>(buffer.data()), length));
}

bool loadOfflinePicture(OfflinePicTakedMaterialRecord &out, PictureCapability &capability,
                        const std::string &path)
{
    QByteArray bytes;
    return PictureFileReader::readWhole(path, bytes) && loadOfflinePicture(out, capability, path, bytes);
}

bool loadOfflinePicture(OfflinePicTakedMaterialRecord &out, PictureCapability &capability,
                        const std::string &path, const QByteArray &bytes)
{
    MaterialParse parse;
    if (path.empty() || bytes.isEmpty())
        return false;
    auto record = std::make_unique<OFFLINE_PIC_INFO>();
    if (!decomposeOfflinePicture(record.get(), OfflinePicture, bytes.constData(), bytes.size())
        || !fromOfflinePictureRecord(out, capability, record.get()))
        return false;
    out.info.fullPath = path;
    out.info.fileName = fileNameOfPath(path);
    out.info.pictureType = OfflinePicture;
    out.info.extraValue = bytes.size();
    return true;
}

} // namespace Ovrana
