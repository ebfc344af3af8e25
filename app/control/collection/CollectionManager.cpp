#include "app/control/collection/CollectionManager.h"

#include "app/control/collection/AllCollection.h"
#include "app/control/collection/CustomCollection.h"
#include "app/control/collection/ICollectionDelegate.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/collection/TrashCollection.h"
#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/MaterialManager.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>

namespace Ovrana {

namespace {

const char *const AllName = "AllCollection";
const char *const TrashName = "TrashCollection";
const char *const WorkName = "WorkCollection";
const char *const ReportName = "ReportCollection";
const char *const BasicReportName = "BasicReportCollection";

} // namespace

QString collectionManagerObjectName()
{
    return QStringLiteral("CollectionManager");
}

CollectionManager *findCollectionManager()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    return application->findChild<CollectionManager *>(collectionManagerObjectName(), Qt::FindDirectChildrenOnly);
}

CollectionManager::CollectionManager(QObject *)
    : QObject(QCoreApplication::instance())
{
    setObjectName(collectionManagerObjectName());
}

CollectionManager::~CollectionManager()
{
    m_systemCollections.clear();
    m_customCollections.clear();
}

bool CollectionManager::loadCollections()
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    std::vector<CollectionInfo> rows;
    if (!database || !database->getCollections(rows))
        return false;
    MaterialManager *materials = findMaterialManager();
    for (CollectionInfo &row : rows) {
        if (m_customCollections.count(row.name))
            continue;
        // A row the picture manager left out (an import that did not finish)
        // is no member either.
        if (materials)
            row.materialIds.erase(std::remove_if(row.materialIds.begin(), row.materialIds.end(),
                                                 [materials](int id) { return !materials->hasMaterial(id); }),
                                  row.materialIds.end());
        auto collection = std::make_unique<CustomCollection>(row.id, row.name, row.createTime, row.modifyTime,
                                                             Collection::CustomType, row.materialIds);
        m_customCollections.emplace(row.name, collection.get());
        m_owned.push_back(std::move(collection));
    }

    if (!materials) {
        qWarning("materialMgr is null!");
        return false;
    }
    putSystemCollection(std::make_unique<AllCollection>(Collection::AllId, AllName, 0, 0, Collection::AllType,
                                                        *materials->allMaterialIds()));
    putSystemCollection(std::make_unique<TrashCollection>(Collection::TrashId, TrashName, 0, 0,
                                                          Collection::TrashType, *materials->trashMaterialIds()));
    return createTakedCollections(0);
}

bool CollectionManager::createTakedCollections(std::int64_t create, std::int64_t modify)
{
    putSystemCollection(std::make_unique<TakedCollection>(Collection::WorkId, WorkName, create, modify));
    putSystemCollection(std::make_unique<TakedCollection>(Collection::ReportId, ReportName, create, modify));
    putSystemCollection(
        std::make_unique<TakedCollection>(Collection::BasicReportId, BasicReportName, create, modify));
    return getWorkCollection() && getReportCollection() && getBasicReportCollection();
}

void CollectionManager::putSystemCollection(std::unique_ptr<Collection> collection)
{
    const std::string name = collection->getName();
    // A second start-up keeps the collections the views already follow.
    if (m_systemCollections.count(name))
        return;
    m_systemCollections.emplace(name, collection.get());
    m_owned.push_back(std::move(collection));
}

Collection *CollectionManager::systemCollection(const std::string &name) const
{
    auto found = m_systemCollections.find(name);
    return found == m_systemCollections.end() ? nullptr : found->second;
}

Collection *CollectionManager::getAllCollection() const
{
    return systemCollection(AllName);
}

Collection *CollectionManager::getTrashCollection() const
{
    return systemCollection(TrashName);
}

TakedCollection *CollectionManager::getWorkCollection() const
{
    return qobject_cast<TakedCollection *>(systemCollection(WorkName));
}

TakedCollection *CollectionManager::getReportCollection() const
{
    return qobject_cast<TakedCollection *>(systemCollection(ReportName));
}

TakedCollection *CollectionManager::getBasicReportCollection() const
{
    return qobject_cast<TakedCollection *>(systemCollection(BasicReportName));
}

Collection *CollectionManager::findCollection(int kind, const std::string &name) const
{
    if (kind == SystemKind)
        return systemCollection(name);
    if (kind == CustomKind) {
        auto found = m_customCollections.find(name);
        return found == m_customCollections.end() ? nullptr : found->second;
    }
    return nullptr;
}

std::vector<std::string> CollectionManager::getCustomCollectionNames() const
{
    std::vector<std::string> names;
    for (const auto &entry : m_customCollections)
        names.push_back(entry.first);
    return names;
}

std::vector<Collection *> CollectionManager::getSystemCollections() const
{
    std::vector<Collection *> collections;
    for (const auto &entry : m_systemCollections)
        collections.push_back(entry.second);
    return collections;
}

bool CollectionManager::addCustomCollection(int *id, const std::string &name)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!id || m_customCollections.count(name) || !database)
        return false;
    if (!database->insertCollection(*id, name))
        return false;
    // The row id may be one a removed collection had; its members are not
    // this collection's.
    if (!database->deleteCollectionMaterials(*id))
        qWarning() << "addCustomCollection: old members of" << *id << "left behind.";
    qint64 createTime = 0;
    if (!database->getCollectionCreateTime(createTime, name))
        createTime = 0;
    auto collection = std::make_unique<CustomCollection>(*id, name, createTime, 0, Collection::CustomType,
                                                         std::vector<int>());
    m_customCollections.emplace(name, collection.get());
    m_owned.push_back(std::move(collection));
    return true;
}

bool CollectionManager::removeCustomCollection(const std::string &name)
{
    auto found = m_customCollections.find(name);
    if (found == m_customCollections.end())
        return false;
    const int id = found->second->getId();
    m_customCollections.erase(found);
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database)
        return false;
    // Without this the rows would come back as members of a later
    // collection that gets the same row id.
    if (!database->deleteCollectionMaterials(id))
        qWarning() << "removeCustomCollection: members of" << id << "left behind.";
    return database->deleteCollection(name);
}

bool CollectionManager::renameCustomCollection(const std::string &newName, const std::string &oldName)
{
    auto found = m_customCollections.find(oldName);
    if (found == m_customCollections.end())
        return false;
    // Two user collections of one name would share a row name and a map key.
    if (newName != oldName && m_customCollections.count(newName))
        return false;
    CustomCollection *collection = found->second;
    if (!collection->rename(newName))
        return false;
    m_customCollections.erase(found);
    m_customCollections.emplace(newName, collection);
    return true;
}

bool CollectionManager::copyToCollection(const std::vector<int> &ids, const std::string &name, int kind)
{
    Collection *collection = findCollection(kind, name);
    return collection && collection->addMaterials(ids);
}

bool CollectionManager::removeFromCustomCollections(const std::vector<int> &ids)
{
    for (const auto &entry : m_customCollections) {
        const std::vector<int> &members = entry.second->getMaterialIds();
        std::vector<int> held;
        for (int id : ids) {
            if (std::find(members.begin(), members.end(), id) != members.end())
                held.push_back(id);
        }
        if (!held.empty() && !entry.second->removeMaterials(held))
            return false;
    }
    return true;
}

bool CollectionManager::removeFromLibraryLists(const std::vector<int> &ids)
{
    if (ids.empty() || !removeFromCustomCollections(ids))
        return false;
    Collection *all = getAllCollection();
    if (!all) {
        qWarning("allCollection is nullptr!");
        return false;
    }
    return all->removeMaterials(ids);
}

bool CollectionManager::deleteMaterialsToTrash(const std::vector<int> &ids)
{
    if (!removeFromLibraryLists(ids))
        return false;
    Collection *trash = getTrashCollection();
    if (!trash) {
        qWarning("trashCollection is nullptr!");
        return false;
    }
    return trash->addMaterials(ids);
}

bool CollectionManager::deleteMaterialsCompletely(const std::vector<int> &ids)
{
    if (!removeFromLibraryLists(ids))
        return false;
    MaterialManager *materials = findMaterialManager();
    return materials && materials->deleteBatchMaterial(ids);
}

bool CollectionManager::dropUnfinishedImports(const std::vector<int> &ids)
{
    if (ids.empty())
        return false;
    std::vector<Collection *> lists{getAllCollection()};
    for (const auto &entry : m_customCollections)
        lists.push_back(entry.second);
    for (Collection *list : lists) {
        if (!list)
            continue;
        if (const std::shared_ptr<ICollectionDelegate> shown = list->getPowerLossDelegate().lock())
            shown->removeMaterials(ids);
    }
    MaterialManager *materials = findMaterialManager();
    return materials && materials->deleteBatchMaterial(ids);
}

} // namespace Ovrana
