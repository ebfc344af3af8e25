#include "app/control/takedMaterial/TakedLibraryLink.h"

#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/takedMaterial/TakedRuleRows.h"

namespace Ovrana {

bool findLibraryPicture(int materialId, LibraryPictureFacts &out)
{
    MaterialManager *manager = findMaterialManager();
    Material *material = manager ? manager->findMaterial(materialId) : nullptr;
    if (!material)
        return false;
    out.fullPath = material->getFileDir();
    out.fileName = material->fileName();
    out.pictureType = material->getType();
    out.awaitingCopy = manager->isAwaitingCopy(materialId);
    return true;
}

int libraryIdOfFile(const std::string &path)
{
    MaterialManager *manager = findMaterialManager();
    return manager ? manager->findIdByFile(path) : 0;
}

bool refreshLibraryPicture(int materialId, LibraryRefreshKind kind, const std::string texts[2],
                           const TextRemarkRecord &remark, const VoiceRemarkBlock &voice,
                           const TakedDataBlock &pictureBytes)
{
    MaterialManager *manager = findMaterialManager();
    if (!manager)
        return false;
    MaterialRefreshParam request;
    request.kind = int(kind);
    request.descriptionTexts[0] = texts[0];
    request.descriptionTexts[1] = texts[1];
    request.textRemark = remark;
    request.voiceRemark = voice;
    request.pictureBytes = pictureBytes;
    manager->refreshMaterial(materialId, request);
    return true;
}

LibraryStep applyLibraryRuleRows(int materialId, const std::vector<Rule *> &rules)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database)
        return LibraryStep::Skipped;
    return TakedRuleRows::applyStoredRows<MaterialExtendData>(*database, materialId, rules) ? LibraryStep::Done
                                                                                          : LibraryStep::Failed;
}

LibraryStep replaceLibraryRuleRows(int materialId, const std::vector<Rule *> &rules)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database)
        return LibraryStep::Skipped;
    return TakedRuleRows::replaceStoredRows<MaterialExtendData>(*database, materialId, rules) ? LibraryStep::Done
                                                                                            : LibraryStep::Failed;
}

} // namespace Ovrana
