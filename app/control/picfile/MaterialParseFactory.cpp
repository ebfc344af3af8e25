#include "app/control/picfile/MaterialParseFactory.h"

#include "app/control/offlinePic/OfflinePictureIO.h"
#include "app/control/picfile/MaterialParse.h"
#include "app/control/picfile/PictureDataIO.h"
#include "app/control/picfile/PictureFileReader.h"
#include "app/control/picfile/PictureReadCheck.h"
#include "app/control/picfile/PictureType.h"
#include "app/control/picfile/TakedMaterialConversion.h"
#include "app/control/picfile/VexoRecordConversion.h"
#include "app/control/takedMaterial/GenericTakedMaterial.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"

namespace Ovrana {

namespace {

void setIdentity(TakedMaterialInfo &info, const std::string &path, int type)
{
    info.fullPath = path;
    if (path.find('/') != std::string::npos)
        info.fileName = fileNameOfPath(path);
    info.pictureType = type;
}

// The whole file, read once; its type is judged on those bytes. A file that
// cannot be read whole gets the type a look at it gives.
int readPictureFile(const std::string &path, QByteArray &bytes)
{
    if (PictureFileReader::readWhole(path, bytes))
        return pictureTypeOfBytes(path, bytes.constData(), std::size_t(bytes.size()));
    return detectPictureType(path);
}

} // namespace

bool parseVexoPictureRecord(const std::string &path, HotPicTakedMaterialRecord &out,
                            PictureCapability &capability)
{
    QByteArray bytes;
    return PictureFileReader::readWhole(path, bytes) && parseVexoPictureRecord(path, bytes, out, capability);
}

bool parseVexoPictureRecord(const std::string &path, const QByteArray &bytes, HotPicTakedMaterialRecord &out,
                            PictureCapability &capability)
{
    MaterialParse parse;
    VexoPictureRecordPtr record = newVexoPictureRecord();
    if (!readZerfDataStream(record.get(), bytes.constData(), bytes.size())
        || !fillHotPicRecord(out, capability, *record))
        return false;
    setIdentity(out.info, path, CameraPicture);
    return true;
}

bool parseGenericPictureRecord(const std::string &path, TakedMaterialRecord &out)
{
    QByteArray bytes;
    return PictureFileReader::readWhole(path, bytes) && parseGenericPictureRecord(path, bytes, out);
}

bool parseGenericPictureRecord(const std::string &path, const QByteArray &bytes, TakedMaterialRecord &out)
{
    // A plain JPEG is nothing but its image: one that cannot be decoded
    // would open as an empty picture.
    if (!jpegImageDecodes(bytes, path))
        return false;
    MaterialParse parse;
    VexoPictureRecordPtr record = newVexoPictureRecord();
    if (!readPictureDataStream(record.get(), bytes.constData(), bytes.size()))
        return false;
    fillGenericRecord(out, *record);
    setIdentity(out.info, path, PlainJpeg);
    return true;
}

ParsedPictureRecord MaterialParseFactory::parseTakedMaterialRecord(const std::string &path)
{
    ParsedPictureRecord parsed;
    if (path.empty())
        return parsed;
    MaterialParse parse;
    QByteArray bytes;
    parsed.type = readPictureFile(path, bytes);
    switch (parsed.type) {
    case CameraPicture:
        parsed.camera = std::make_unique<HotPicTakedMaterialRecord>();
        if (!parseVexoPictureRecord(path, bytes, *parsed.camera, parsed.capability))
            parsed.camera.reset();
        break;
    case OfflinePicture:
        parsed.offline = std::make_unique<OfflinePicTakedMaterialRecord>();
        if (!loadOfflinePicture(*parsed.offline, parsed.capability, path, bytes))
            parsed.offline.reset();
        break;
    case PlainJpeg:
        parsed.plain = std::make_unique<TakedMaterialRecord>();
        if (!parseGenericPictureRecord(path, bytes, *parsed.plain))
            parsed.plain.reset();
        break;
    default:
        break;
    }
    return parsed;
}

TakedMaterial *MaterialParseFactory::parseTakedMaterial(const std::string &path)
{
    int type = 0;
    return parseTakedMaterial(path, type);
}

TakedMaterial *MaterialParseFactory::parseTakedMaterial(const std::string &path, int &type)
{
    type = 0;
    if (path.empty())
        return nullptr;
    MaterialParse parse;
    TakedMaterial *picture = nullptr;
    // One read of the file serves its type and its parse.
    QByteArray bytes;
    type = readPictureFile(path, bytes);
    PictureCapability capability = {};
    switch (type) {
    case CameraPicture: {
        HotPicTakedMaterialRecord record;
        if (parseVexoPictureRecord(path, bytes, record, capability))
            picture = newHotPicTakedMaterial(std::move(record), capability);
        break;
    }
    case OfflinePicture: {
        OfflinePicTakedMaterialRecord record;
        if (loadOfflinePicture(record, capability, path, bytes))
            picture = newOfflinePicture(std::move(record), capability);
        break;
    }
    case PlainJpeg: {
        TakedMaterialRecord record;
        if (parseGenericPictureRecord(path, bytes, record))
            picture = new GenericTakedMaterial(std::move(record));
        break;
    }
    default:
        break;
    }
    if (picture)
        picture->cacheMemory();
    return picture;
}

} // namespace Ovrana
