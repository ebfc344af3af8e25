#include "app/control/picfile/MaterialParseFactory.h"

#include "app/control/offlinePic/OfflinePictureIO.h"
#include "app/control/picfile/MaterialParse.h"
#include "app/control/picfile/PictureDataIO.h"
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

} // namespace

bool parseVexoPictureRecord(const std::string &path, HotPicTakedMaterialRecord &out,
                            PictureCapability &capability)
{
    MaterialParse parse;
    VexoPictureRecordPtr record = newVexoPictureRecord();
    if (!readZerfData(record.get(), path) || !fillHotPicRecord(out, capability, *record))
        return false;
    setIdentity(out.info, path, CameraPicture);
    return true;
}

bool parseGenericPictureRecord(const std::string &path, TakedMaterialRecord &out)
{
    // A plain JPEG is nothing but its image: one that cannot be decoded
    // would open as an empty picture.
    if (!jpegImageDecodes(path))
        return false;
    MaterialParse parse;
    VexoPictureRecordPtr record = newVexoPictureRecord();
    if (!readPictureData(record.get(), path))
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
    parsed.type = detectPictureType(path);
    switch (parsed.type) {
    case CameraPicture:
        parsed.camera = std::make_unique<HotPicTakedMaterialRecord>();
        if (!parseVexoPictureRecord(path, *parsed.camera, parsed.capability))
            parsed.camera.reset();
        break;
    case OfflinePicture:
        parsed.offline = std::make_unique<OfflinePicTakedMaterialRecord>();
        if (!loadOfflinePicture(*parsed.offline, parsed.capability, path))
            parsed.offline.reset();
        break;
    case PlainJpeg:
        parsed.plain = std::make_unique<TakedMaterialRecord>();
        if (!parseGenericPictureRecord(path, *parsed.plain))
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
    type = detectPictureType(path);
    switch (type) {
    case CameraPicture:
        picture = parseVexoPicture(path);
        break;
    case OfflinePicture:
        picture = parseOfflinePicture(path);
        break;
    case PlainJpeg: {
        TakedMaterialRecord record;
        if (parseGenericPictureRecord(path, record))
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
