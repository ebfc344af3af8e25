#ifndef APP_CONTROL_COLLECTION_COLLECTIONMANAGER_H
#define APP_CONTROL_COLLECTION_COLLECTIONMANAGER_H

#include <QObject>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ovrana {

class Collection;
class CustomCollection;
class TakedCollection;

// Creates, owns and finds every collection: the system collections by their
// fixed names and the user collections by the user's names, and carries
// the operations that touch several collections at once. GUI thread only.
class CollectionManager : public QObject
{
    Q_OBJECT

public:
    // Kinds that pick a map.
    enum Kind { CustomKind = 5, SystemKind = 6 };

    // Whatever the parent, the manager becomes a child of the application
    // object. It loads nothing.
    explicit CollectionManager(QObject *parent = nullptr);
    ~CollectionManager() override;

    bool loadCollections();
    bool createTakedCollections(std::int64_t create, std::int64_t modify = 0);

    Collection *getAllCollection() const;
    Collection *getTrashCollection() const;
    // The collections of opened pictures; null when missing.
    TakedCollection *getWorkCollection() const;
    TakedCollection *getReportCollection() const;
    TakedCollection *getBasicReportCollection() const;
    Collection *findCollection(int kind, const std::string &name) const;
    std::vector<std::string> getCustomCollectionNames() const;
    std::vector<Collection *> getSystemCollections() const;

    bool addCustomCollection(int *id, const std::string &name);
    bool removeCustomCollection(const std::string &name);
    // False also when another user collection already bears the new name.
    bool renameCustomCollection(const std::string &newName, const std::string &oldName);
    bool copyToCollection(const std::vector<int> &ids, const std::string &name, int kind);
    bool deleteMaterialsToTrash(const std::vector<int> &ids);
    bool deleteMaterialsCompletely(const std::vector<int> &ids);
    // Pictures an import could not finish leave every shown list and memory
    // even when the database refuses; their rows go when it lets them. False
    // when the rows stay.
    bool dropUnfinishedImports(const std::vector<int> &ids);

private:
    Collection *systemCollection(const std::string &name) const;
    void putSystemCollection(std::unique_ptr<Collection> collection);
    bool removeFromCustomCollections(const std::vector<int> &ids);
    // Takes the ids out of the user collections and the all-pictures list.
    bool removeFromLibraryLists(const std::vector<int> &ids);

    std::map<std::string, Collection *> m_systemCollections;
    std::map<std::string, CustomCollection *> m_customCollections;
    // Every collection the manager made, removed user collections included;
    // they go with the manager.
    std::vector<std::unique_ptr<Collection>> m_owned;
};

QString collectionManagerObjectName();
// The application object's collection manager, or null.
CollectionManager *findCollectionManager();

} // namespace Ovrana

#endif // APP_CONTROL_COLLECTION_COLLECTIONMANAGER_H
