#include "app/control/takedMaterial/GenericTakedMaterial.h"

#include "app/control/picfile/MaterialParseFactory.h"
#include "app/control/picfile/PictureDataIO.h"
#include "app/control/picfile/PictureFileReader.h"
#include "app/control/picfile/PictureType.h"
#include "app/control/picfile/VexoRecordConversion.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/task/TaskCancellation.h"

namespace Ovrana {

GenericTakedMaterial::GenericTakedMaterial(const std::string &path, int takedId)
    : TakedMaterial(path, takedId)
{
    setPictureType(PlainJpeg);
}

GenericTakedMaterial::GenericTakedMaterial(TakedMaterialRecord &&record)
    : TakedMaterial(std::move(record))
{
}

GenericTakedMaterial::GenericTakedMaterial(const TakedMaterialRecord &record)
    : TakedMaterial(record)
{
}

GenericTakedMaterial::~GenericTakedMaterial()
{
    finishRunningTask();
}

std::shared_ptr<TakedMaterial> GenericTakedMaterial::loadPicture(const std::string &path)
{
    if (path.empty())
        return nullptr;
    // The copy carries its path and type too, so that a light picture that
    // takes it over knows what it is.
    TakedMaterialRecord record;
    if (!parseGenericPictureRecord(path, record))
        return nullptr;
    cplusplusx::checkTaskCancelled();
    return std::make_shared<GenericTakedMaterial>(std::move(record));
}

std::shared_ptr<TakedMaterial> GenericTakedMaterial::loadFromFile(const std::string &path)
{
    return loadPicture(path);
}

void GenericTakedMaterial::replaceWith(std::shared_ptr<TakedMaterial> fresh)
{
    if (!fresh)
        return;
    assignFrom(*fresh);
    fresh.reset();
    releaseMemory(2);
    cacheMemory();
}

void GenericTakedMaterial::refreshFrom(std::shared_ptr<TakedMaterial> fresh)
{
    postSwap(std::move(fresh));
}

void GenericTakedMaterial::reloadData(int)
{
    if (!fileHoldsThisPicture())
        return;
    VexoPictureRecordPtr record = newVexoPictureRecord();
    CommonFreeCache *cache = commonCache();
    QByteArray file;
    if (!cache || !PictureFileReader::readWhole(fullPath(), file)
        || !readPictureDataStream(record.get(), file.constData(), file.size()) || !record->picture.pictureBytes)
        return;
    const char *bytes = record->picture.pictureBytes;
    std::vector<char> copy(bytes, bytes + record->picture.pictureLength);
    if (pictureBytesCacheId() != 0)
        cache->remove(pictureBytesCacheId());
    setPictureBytesCacheId(cache->insert(copy));
}

} // namespace Ovrana
