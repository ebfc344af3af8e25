#ifndef APP_CONTROL_DATABASE_FILEMGMTDATABASE_H
#define APP_CONTROL_DATABASE_FILEMGMTDATABASE_H

#include "app/control/database/CollectionInfo.h"
#include "app/control/database/MaterialExtendData.h"
#include "app/control/material/MaterialInfo.h"
#include "platform/rowvane/SqlDatabase.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace Ovrana {

// The picture library's database "CollectionDatabase.db": pictures, custom
// collections with their members, the rule settings saved with pictures and
// the version row. The only code that issues SQL. Every value is bound, never
// spliced into a statement. Used on the GUI thread only; every operation
// answers false while the database is closed.
class FileMgmtDatabase : public QObject
{
    Q_OBJECT

public:
    enum DatabaseVersion { UnknownDatabaseVersion = 0, DatabaseVersion10 = 1, DatabaseVersion11 = 2 };
    enum UpgradeState { UnknownUpgradeState = 0, UpgradeFinished = 1, UpgradeUnfinished = 2 };

    // Without a parent the object becomes a child of the application object.
    explicit FileMgmtDatabase(QObject *parent = nullptr);
    ~FileMgmtDatabase() override;

    // Opens "<db folder>/<fileName>", first copying it from
    // "<templateFolder><fileName>" when it does not exist yet. An existing
    // database file is never replaced.
    bool open(std::string templateFolder, const std::string &fileName);
    bool close();
    bool isOpen() const;
    // The database's message for the last statement that failed.
    std::string lastError() const;
    // Whether open had to copy the template.
    bool isTemplateCopied() const;

    // Version row.
    bool getDatabaseVersion(int &version);
    bool getSoftwareVersion(std::string &version);
    bool setSoftwareVersion();
    static int parseDatabaseVersion(const std::string &text);
    static int parseUpgradeState(const std::string &text);
    bool getVersionRowCount(int &count);
    bool insertDefaultVersionRow();

    // Upgrade of a "1.0" database to "1.1".
    bool getUpgradeState(int &state);
    bool setUpgradeState(int state);
    bool setDatabaseVersion(int version);
    bool upgradeFrom10To11();

    // Picture rows. New ids are appended to `ids` in path order. A new
    // picture's id is above every id the library ever gave, so that an id
    // names one picture for the life of the library.
    bool insertNewMaterials(std::vector<int> &ids, const std::vector<std::string> &paths, bool isReference);
    // Every row, oldest shoot time first.
    bool getMaterials(std::vector<MaterialInfo> &materials);
    bool deleteMaterials(const std::vector<int> &ids);
    bool deleteMaterial(int id);
    bool getMaterialCreateTime(qint64 &time, int id);
    bool getMaterialModifyTime(qint64 &time, int id);

    bool updateMaterialName(int id, const std::string &name);
    bool updateMaterialDir(int id, const std::string &path);
    bool updateColorTag(int id, int colorTag);
    bool updateMaterialFlag(int id, int flag);
    bool updateAnnotationFlag(int id, int annotationFlag);
    bool updateReference(int id, bool isReference);
    bool updateMaterialNameByName(const std::string &oldName, const std::string &newName);

    // One value for every listed row.
    bool updateBatchColorTag(const std::vector<int> &ids, int colorTag);
    bool updateBatchMaterialFlag(const std::vector<int> &ids, int flag);
    bool updateBatchReference(const std::vector<int> &ids, int flag);

    // Value i for row ids[i]; the value list must be at least as long.
    bool updateBatchMaterialDir(const std::vector<int> &ids, const std::vector<std::string> &paths);
    bool upDateBatchMaterialNameToDB(const std::vector<int> &ids, const std::vector<std::string> &names);
    bool updateBatchAnnotationFlag(const std::vector<int> &ids, const std::vector<int> &annotationFlags);

    // Custom collections and their members.
    bool getCollections(std::vector<CollectionInfo> &collections);
    bool insertCollection(int &id, const std::string &name);
    bool getCollectionCreateTime(qint64 &time, const std::string &name);
    bool deleteCollection(const std::string &name);
    bool renameCollection(const std::string &newName, const std::string &oldName);
    bool addCollectionMaterials(int collectionId, const std::vector<int> &materialIds);
    bool removeCollectionMaterials(int collectionId, const std::vector<int> &materialIds);
    bool deleteCollectionMaterials(int collectionId);
    bool addCollectionMaterial(int collectionId, int materialId);
    bool removeCollectionMaterial(int collectionId, int materialId);

    // Rule rows of a picture.
    bool getMaterialExtendData(std::vector<MaterialExtendData> &rows, int materialId);
    bool deleteMaterialExtendData(int materialId);
    bool insertMaterialExtendData(int materialId, const std::vector<MaterialExtendData> &rows);
    bool deleteOrphanExtendData();

    // Whole-record writes of pictures' facts.
    bool updateBatchRemanentInfoToDB(const std::vector<MaterialInfo> &materials);
    // The same with each record's path, in one transaction: a picture is
    // stored whole or not at all.
    bool updateBatchPathAndRemanentInfo(const std::vector<MaterialInfo> &materials);
    bool updateBatchMaterialInfo(const std::vector<int> &ids, const std::vector<MaterialInfo> &materials);
    bool updateMaterialInfo(const MaterialInfo &material);
    bool insertMaterial(int &id, const MaterialInfo &material);

private:
    enum class CommitLog { None, FailCommitFailed, CommitFailedBang };

    bool runInTransaction(const std::vector<Rowvane::SqlStatement> &statements, CommitLog commitLog);
    bool execWhenOpen(const Rowvane::SqlStatement &statement);
    bool updateBatchOneValue(const char *column, const std::vector<int> &ids, int value);
    bool readVersionColumn(const char *column, int (*parse)(const std::string &), int &value);
    bool writeVersionColumn(const char *column, const std::string &text);
    bool selectLastInsertRowid(int &id);
    bool selectLargestMaterialRowid(int &rowid);
    // The largest picture id given so far: the mark or a row above it.
    bool selectLargestGivenMaterialId(int &largest);
    // Appends the statements that keep that id in the mark before rows go:
    // a database of an earlier program has no mark that knows it yet.
    bool appendLargestGivenMark(std::vector<Rowvane::SqlStatement> &statements);
    bool selectTime(const char *sql, const std::string *name, int id, qint64 &time);

    Rowvane::SqlDatabase m_connection;
    bool m_open = false;
    bool m_templateCopied = false;
};

// Object name of the library database under the application object.
QString fileMgmtDatabaseObjectName();
// The application object's library database, or null.
FileMgmtDatabase *findFileMgmtDatabase();

} // namespace Ovrana

#endif // APP_CONTROL_DATABASE_FILEMGMTDATABASE_H
