#ifndef APP_CONTROL_MATERIAL_MATERIALMANAGER_H
#define APP_CONTROL_MATERIAL_MATERIALMANAGER_H

#include "app/control/material/LibraryMoveControl.h"
#include "app/control/material/LibraryMoveResult.h"
#include "app/control/material/MaterialEnums.h"
#include "app/control/material/MaterialInfo.h"
#include "app/control/material/MaterialInfoWithImage.h"
#include "app/control/material/MaterialRefreshParam.h"
#include "senv/svc/cache/LifeGuard.h"

#include <QObject>
#include <QString>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

namespace Ovrana {

class FileMgmtDatabase;
class Material;

// Owner of every library picture, kept in step with the `materials` table.
// It keeps two id lists in picture order (later shoot time first, the larger
// id first on equal times): the pictures in the library and those in the
// trash. Lives on the GUI thread; its pool tasks hand their results back
// through queued calls.
class MaterialManager : public QObject
{
    Q_OBJECT

public:
    // Progress of a library folder change, in increments.
    using ProgressCallback = std::function<void(int)>;
    // Told on the GUI thread when a library folder change has ended.
    using MoveFinishedCallback = std::function<void(const LibraryMoveResult &)>;
    using IdList = std::vector<int>;

    // Whatever the parent, the manager becomes a child of the application object.
    explicit MaterialManager(QObject *parent = nullptr);
    ~MaterialManager() override;

    // Held by whoever writes into the library folder or changes it: copies
    // share it, a library folder change holds it alone.
    static std::shared_mutex libraryFolderLock;

    bool loadMaterials();

    Material *findMaterial(int id) const;
    bool hasMaterial(int id) const;
    Material *findMaterialByName(const std::string &fileName) const;
    int findIdByName(const std::string &fileName) const;
    bool isNameUsed(const std::string &fileName) const;
    const IdList *allMaterialIds() const { return &m_allIds; }
    const IdList *trashMaterialIds() const { return &m_trashIds; }
    IdList getOriginalMaterialIds() const;
    IdList idsWithColorTag(ColorTag tag) const;
    // False only for an empty path. Any thread.
    bool readFileInfo(MaterialInfo &info, const std::string &path) const;
    // The file's facts with the picture's id and a name unique in the library.
    bool readMaterialFileInfo(MaterialInfo &info, int id) const;

    // Lists in picture order.
    bool isBefore(int a, int b) const;
    bool findInIdList(const IdList &list, int id, int start, int &position) const;
    bool insertIntoIdList(IdList &list, int id, int start, int &position) const;
    bool insertIntoIdList(IdList &list, int id) const;
    void insertIdsIntoList(IdList &list, const IdList &ids) const;
    bool removeFromIdList(IdList &list, int id) const;
    int sortIdList(IdList &list) const;
    void sortAllLists();
    // Moves one id whose shoot time changed to its place; the rest of the
    // list must be in order. False when the id is not in the list.
    bool repositionInIdList(IdList &list, int id) const;

    // Import.
    bool addBatchNewMaterial(IdList &ids, const std::vector<std::string> &paths, bool isReference);
    Material *createMaterial(int id, const std::string &path, bool isReference);
    bool replaceMaterialInfo(int id, const MaterialInfoWithImage &source);
    void setMaterialImage(int id, const QImage &image);

    // Batch edits: memory first, then the database.
    bool modBatchMaterialColorTag(const IdList &ids, int colorTag);
    bool upDateBatchMterialColorTagToDB(const IdList &ids, int colorTag);
    bool setBatchMaterialFlag(const IdList &ids, const int &flag);
    bool modBatchMaterialFlag(const IdList &ids, const int &flag);
    bool setAnnotationFlag(int id, AnnotationFlag flag);
    bool modBatchReference(const IdList &ids, bool isReference);
    bool updateBatchReference(const IdList &ids, bool isReference);
    bool updateBatchMaterialInfo(const IdList &ids);

    // After the opened library picture with that id was saved or tagged;
    // the picture has written its own file, so no file is written here.
    void refreshMaterial(int id, const MaterialRefreshParam &request);
    bool refereshAllData(Material *material, const MaterialRefreshParam &request);
    bool refreshColorTag(Material *material, ColorTag tag);
    bool refreshTextRemarkInfo(Material *material, const TextRemarkRecord &remark);
    bool refreshAudioRemarkInfo(Material *material, const VoiceRemarkBlock &remark);
    bool refreshAnnotationFlag(Material *material, const MaterialRefreshParam &request);

    // Files and names.
    // Copies the files into the library folder; `copies` gets each copy's
    // path under the picture's id, for the caller to store with its record.
    // False only when nothing can be copied at all; a copy that fails adds,
    // with `failures`, the system's reason under the picture's id. Any thread.
    bool copyMaterialFilesTask(const IdList &ids, const std::vector<std::string> &paths,
                               std::map<int, std::string> &copies, std::map<int, std::string> *failures = nullptr);
    bool modBatchMaterialDir(const IdList &ids, const std::vector<std::string> &paths);
    bool modMaterialDir(int id, const std::string &path);
    bool updateBatchMaterialDir(const IdList &ids, const std::vector<std::string> &paths);
    bool updateBatchMaterialName(const IdList &ids, const std::vector<std::string> &names);
    // Moves the library's files; true when the move ran, and then `finished`
    // learns on the GUI thread which pictures moved and which stayed. A move
    // stopped by stopLibraryMove() before its rows changed leaves the library
    // where it was, without the copies it made, and gives false.
    bool changeLibraryDirectory(const QString &newFolder, ProgressCallback progress, int total,
                                MoveFinishedCallback finished = {});
    bool copyOrigMgmtMaterialsToNew(std::map<int, std::string> &newPaths, const std::map<int, std::string> &oldPaths,
                                    const std::string &folder, bool overwrite, const ProgressCallback &progress,
                                    int total);
    bool deleteBatchMaterial(const IdList &ids);
    // Deletes the pictures' files that lie in the library folder; a file
    // elsewhere is not the library's and stays.
    bool deleteBatchOriginalFile(const IdList &ids);
    // True when the file lies in the library folder itself.
    static bool isInLibraryFolder(const std::string &path);
    // True when the file lies in `folder` itself.
    static bool isInFolder(const std::string &path, const std::string &folder);
    // The library picture whose file `path` names, by any spelling or
    // link, or 0. A picture whose copy is still on its way names the user's
    // own file, which is not the library's.
    int findIdByFile(const std::string &path) const;
    // Whether an import is still copying the picture into the library
    // folder; until its copy lands it names the user's source file.
    bool isAwaitingCopy(int id) const { return m_awaitingCopy.count(id) != 0; }
    // The record an import stores once the picture's copy landed (its
    // file_dir) takes what the user gave the picture meanwhile, its name and
    // colour tag; the tag is written into the copy.
    void carryIntoImportedCopy(MaterialInfo &record) const;
    // The imported picture's copy has landed at `path`.
    void setImportedCopy(int id, const std::string &path);
    // Where an import's copy lies that landed but is not stored with its
    // record yet (a library move takes it along); empty when there is none.
    std::string importedCopyPath(int id) const;
    bool renameBatchMaterialById(const IdList &ids, const std::vector<std::string> &names);
    bool renameToSoleNewName(int id, const std::string &newName);
    bool renameWithSoleNewName(const std::string &oldName, const std::string &newName);
    std::string makeUniqueName(const std::string &name) const;
    static std::string timestampName(const std::string &name);
    static std::string fileNameOfPath(const std::string &path);

public slots:
    void onMaterialShootTimeChanged(time_t newShootTime, time_t oldShootTime);
    // GUI thread, as the program quits: a running library move ends now,
    // finished when it only waits for its last step, else stopped; no move
    // begins afterwards.
    void stopLibraryMove();

signals:
    // The files of these pictures lie elsewhere now, their rows say where.
    void signalMaterialFilesMoved(const std::vector<int> &ids);
    // These pictures leave the library for good, now: what is open of them
    // goes with them. Their records are still at hand, their files may be
    // gone already.
    void signalMaterialsDeleting(const std::vector<int> &ids);

private:
    struct FactSource
    {
        int id = 0;
        std::string path;
        bool isReference = true;
        // The library name given at load; the facts read keep it.
        std::string name;
    };

    // The pictures of a start-up load into empty lists, as (shoot time, id).
    struct LoadedOrder
    {
        std::vector<std::pair<std::int64_t, int>> all;
        std::vector<std::pair<std::int64_t, int>> trash;
        static IdList sorted(std::vector<std::pair<std::int64_t, int>> &entries);
    };
    // Into the lists directly, or into `order` when given.
    void registerLoadedMaterial(Material *material, LoadedOrder *order);
    void nameUnreadPictures(std::vector<FactSource> &sources);
    // Pool tasks: they touch the owner only through guarded GUI-thread calls.
    static bool analysisMaterialBroken(MaterialManager *owner, LifeGuardObserver guard,
                                       const std::vector<FactSource> &sources);
    static bool refreshRemarksTask(MaterialManager *owner, LifeGuardObserver guard,
                                   const std::vector<MaterialInfo> &records);
    void applyMaterialInfo(const MaterialInfo &record);
    void applyRemarks(const MaterialInfo &record, bool flagChanged);
    void flushAnnotationFlags();
    static void writeColorTagToFiles(const std::vector<std::string> &paths, int colorTag);
    // The tag in memory and, posted, in the database; no file is written.
    void storeColorTag(const IdList &ids, int colorTag);
    // The library folder setting without a trailing separator; created
    // when missing, empty when not set.
    static std::string libraryFolder();
    void finishLibraryMove(const std::map<int, std::string> &newPaths, const std::map<int, std::string> &oldPaths,
                           const ProgressCallback &progress, int total, const std::string &oldFolder,
                           const std::string &folder, const MoveFinishedCallback &finished);
    // Stores the moved paths and the new library folder; false when either
    // was refused, and then the rows name the old files again.
    bool storeLibraryMove(const IdList &ids, const std::vector<std::string> &paths,
                          const std::vector<std::string> &oldFiles, const std::string &folder);
    // The files of the pictures in the library folder; `importing` tells
    // whether imports' copies are still on their way. False when a worker
    // cannot have them because the move was stopped.
    bool originalPathsSnapshot(std::map<int, std::string> &paths, bool *importing = nullptr) const;
    // A move stopped before its rows changed: its copies go and the library
    // stays where it is.
    static void undoLibraryMoveCopies(const std::map<int, std::string> &copies, const std::string &folder,
                                      bool targetNamed);
    // A move cut short between its rows and the library folder setting:
    // the rows say which folder the library is in.
    static void settleInterruptedLibraryMove(const std::vector<MaterialInfo> &rows);
    void eraseName(const std::string &name, int id);
    // The rows of the pictures, with their rule rows and memberships.
    static bool deleteRows(const IdList &ids);

    std::map<int, Material *> m_materials;
    std::map<std::string, int> m_names;
    // The targets copies are writing right now. Shared with the pool tasks.
    struct PendingDirs
    {
        std::mutex mutex;
        std::multiset<std::string> copying;
        // Imports' copies that landed, by picture id, until their records
        // are stored.
        std::map<int, std::string> landed;
    };
    std::shared_ptr<PendingDirs> m_pendingDirs = std::make_shared<PendingDirs>();
    // Shared with a running library move's worker.
    const std::shared_ptr<LibraryMoveControl> m_moveControl = std::make_shared<LibraryMoveControl>();
    IdList m_allIds;
    IdList m_trashIds;
    IdList m_annotationQueue;
    // Imported pictures whose copy has not landed yet.
    std::set<int> m_awaitingCopy;
    LifeGuard m_guard;
    // Set while loadMaterials fills the lists, which it sorts once at the end.
    bool m_loadingRows = false;
};

QString materialManagerObjectName();
// The application object's picture manager, or null (tool mode).
MaterialManager *findMaterialManager();

// Queued execution on the GUI thread under a call-site key (the source file
// followed by the line); of a burst with one key only the latest task runs.
void postTaskWithLocation(const std::string &location, std::function<void()> task);

// The position of `id` in a list in picture order, through the picture manager.
bool searchIdPosition(const std::vector<int> &list, int id, int start, int &position);

} // namespace Ovrana

#endif // APP_CONTROL_MATERIAL_MATERIALMANAGER_H
