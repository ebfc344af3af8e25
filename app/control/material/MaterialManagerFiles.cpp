// File operations of the picture manager: copies into the library folder, a
// change of library folder, deletions and renames.

#include "app/control/material/MaterialManager.h"

#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/Material.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "platform/atomicfile/AtomicFileWriter.h"
#include "senv/svc/task/MainThreadRunner.h"
#include "senv/svc/util/FileHelpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace Ovrana {

namespace {

bool fileExists(const std::string &path)
{
    return QFileInfo::exists(QString::fromStdString(path));
}

// Through a temporary file, so a failed copy leaves nothing behind; the
// reason is the system's (a full disk, a folder without write access). A
// copy whose `stop` is raised ends early, as a failed one.
bool copyFile(const std::string &source, const std::string &target, std::string *reason = nullptr,
              const std::atomic<bool> *stop = nullptr)
{
    QFile in(QString::fromStdString(source));
    atomicfile::AtomicFileWriter out(QString::fromStdString(target));
    const auto fail = [reason](const QString &why) {
        if (reason)
            *reason = why.toStdString();
        return false;
    };
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    if (!out.open())
        return fail(out.errorString());
    QByteArray block(1 << 16, Qt::Uninitialized);
    for (;;) {
        if (stop && stop->load()) {
            out.cancel();
            return fail(QStringLiteral("stopped"));
        }
        const qint64 read = in.read(block.data(), block.size());
        if (read < 0) {
            out.cancel();
            return fail(in.errorString());
        }
        if (read == 0)
            break;
        if (!out.write(block.constData(), read)) {
            const QString why = out.errorString();
            out.cancel();
            return fail(why);
        }
    }
    if (!out.commit())
        return fail(out.errorString());
    QFile::setPermissions(QString::fromStdString(target), in.permissions());
    return true;
}

std::string withoutTrailingSeparators(std::string folder)
{
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    return folder;
}

// For each path in order: a file that exists and cannot be removed stops it.
bool deleteFiles(const std::vector<std::string> &paths)
{
    for (const std::string &path : paths) {
        const QString file = QString::fromStdString(path);
        if (QFile::exists(file) && !QFile::remove(file))
            return false;
    }
    return true;
}

// Deletes only the files that lie in `folder`: a path elsewhere may name a
// file of the user's that the library never owned.
void deleteFilesIn(const std::string &folder, const std::vector<std::string> &paths)
{
    std::vector<std::string> owned;
    for (const std::string &path : paths) {
        if (MaterialManager::isInFolder(path, folder))
            owned.push_back(path);
        else
            qWarning().noquote() << "Not a file of the folder" << QString::fromStdString(folder)
                                 << "; kept:" << QString::fromStdString(path);
    }
    if (!deleteFiles(owned))
        qWarning().noquote() << "Some files in" << QString::fromStdString(folder) << "could not be deleted.";
}

bool sameBytes(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd()) {
        if (first.read(1 << 16) != second.read(1 << 16))
            return false;
    }
    return true;
}

// Removes from `folder` the copies of the library's files a move made
// there, whole or still being written; any other file stays.
void removeCopiesOfLibraryFiles(const std::vector<MaterialInfo> &rows, const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    for (const MaterialInfo &row : rows) {
        if (row.is_reference || row.file_dir.empty())
            continue;
        const QString original = QString::fromStdString(row.file_dir);
        const QString name = QString::fromStdString(MaterialManager::fileNameOfPath(row.file_dir));
        const QString copy = dir.filePath(name);
        if (QFileInfo(copy).isFile() && !isSameFile(copy, original) && sameBytes(copy, original))
            QFile::remove(copy);
        // A copy cut short is its temporary file: the name and six letters.
        for (const QString &partial : dir.entryList({name + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden))
            QFile::remove(dir.filePath(partial));
    }
}

// Deletes the membership rows of the given pictures from every collection.
bool removeMembershipsOf(FileMgmtDatabase &database, const std::vector<int> &ids)
{
    std::vector<CollectionInfo> collections;
    if (!database.getCollections(collections))
        return false;
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    bool ok = true;
    for (const CollectionInfo &collection : collections) {
        std::vector<int> members;
        for (int id : collection.materialIds) {
            if (std::binary_search(sorted.begin(), sorted.end(), id))
                members.push_back(id);
        }
        if (!members.empty() && !database.removeCollectionMaterials(collection.id, members))
            ok = false;
    }
    return ok;
}

} // namespace

std::string MaterialManager::libraryFolder()
{
    return withoutTrailingSeparators(LocationsSetting().ensureFolder().toStdString());
}

std::string MaterialManager::fileNameOfPath(const std::string &path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string MaterialManager::makeUniqueName(const std::string &name) const
{
    if (!isNameUsed(name))
        return name;
    const std::size_t dot = name.find('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string rest = dot == std::string::npos ? std::string() : name.substr(dot);
    for (int n = 2;; ++n) {
        const std::string candidate = stem + " (" + std::to_string(n) + ")" + rest;
        if (!isNameUsed(candidate))
            return candidate;
    }
}

namespace {

// Where a file name's extension starts; a dot in a folder name is no extension.
std::size_t extensionStart(const std::string &name)
{
    const std::size_t separator = name.find_last_of("/\\");
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot < nameStart ? name.size() : dot;
}

// name with "_n" before its extension.
std::string numberedName(const std::string &name, int n)
{
    const std::size_t dot = extensionStart(name);
    return name.substr(0, dot) + "_" + std::to_string(n) + name.substr(dot);
}

} // namespace

std::string MaterialManager::timestampName(const std::string &name)
{
    if (name.empty())
        return name;
    const std::size_t dot = extensionStart(name);
    const std::string stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")).toStdString();
    return name.substr(0, dot) + stamp + name.substr(dot);
}

// ---------------------------------------------------------------------------
// Copies into the library folder

bool MaterialManager::copyMaterialFilesTask(const IdList &ids, const std::vector<std::string> &paths,
                                            std::map<int, std::string> &copies, std::map<int, std::string> *failures)
{
    if (paths.size() < ids.size())
        return false;
    // Copies go on side by side; a library folder change waits for them and
    // they for it, so none lands in a folder being left.
    std::shared_lock<std::shared_mutex> folderLock(libraryFolderLock);
    const std::string folder = libraryFolder();
    if (folder.empty()) {
        qWarning("copyMaterialFilesTask: no library folder set; nothing copied.");
        return false;
    }
    // Copies run on several threads at once: the lock covers only the choice
    // of a target, and a target still being written counts as taken, as a
    // finished copy would.
    const std::shared_ptr<PendingDirs> pending = m_pendingDirs;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        std::string target = folder + "/" + fileNameOfPath(paths[i]);
        {
            std::lock_guard<std::mutex> lock(pending->mutex);
            const auto taken = [&pending](const std::string &name) {
                return pending->copying.count(name) > 0 || fileExists(name);
            };
            // Several files of one name may come within one second: the
            // stamp alone would give them one target.
            if (taken(target)) {
                const std::string stamped = timestampName(target);
                target = stamped;
                for (int n = 2; taken(target); ++n)
                    target = numberedName(stamped, n);
            }
            pending->copying.insert(target);
        }
        std::string reason;
        const bool copied = copyFile(paths[i], target, &reason);
        {
            std::lock_guard<std::mutex> lock(pending->mutex);
            pending->copying.erase(pending->copying.find(target));
        }
        if (copied) {
            copies[ids[i]] = target;
            std::lock_guard<std::mutex> lock(pending->mutex);
            pending->landed[ids[i]] = target;
        } else if (failures)
            (*failures)[ids[i]] = reason;
    }
    return true;
}

bool MaterialManager::modBatchMaterialDir(const IdList &ids, const std::vector<std::string> &paths)
{
    if (ids.empty() || paths.size() < ids.size())
        return false;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (Material *material = findMaterial(ids[i]))
            material->setFileDir(paths[i]);
    }
    if (!updateBatchMaterialDir(ids, paths)) {
        qWarning() << "size" << ids.size();
        return false;
    }
    emit signalMaterialFilesMoved(ids);
    return true;
}

bool MaterialManager::modMaterialDir(int id, const std::string &path)
{
    Material *material = findMaterial(id);
    if (!material)
        return false;
    material->setFileDir(path);
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database || !database->updateMaterialDir(id, path))
        qWarning() << "ID:" << id << " newDir:" << QString::fromStdString(path);
    return true;
}

bool MaterialManager::updateBatchMaterialDir(const IdList &ids, const std::vector<std::string> &paths)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    return database && database->updateBatchMaterialDir(ids, paths);
}

bool MaterialManager::updateBatchMaterialName(const IdList &ids, const std::vector<std::string> &names)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    return database && database->upDateBatchMaterialNameToDB(ids, names);
}

// ---------------------------------------------------------------------------
// Library folder change

bool MaterialManager::originalPathsSnapshot(std::map<int, std::string> &paths, bool *importing) const
{
    auto take = [this, &paths, importing] {
        if (importing)
            *importing = !m_awaitingCopy.empty();
        for (int id : getOriginalMaterialIds()) {
            Material *material = findMaterial(id);
            if (!material) {
                qWarning() << "id = " << id << "is NULL.";
                continue;
            }
            // Until its copy lands an imported picture names the user's own
            // file: the import brings it into the library folder. A copy
            // that landed is the library's and moves with it.
            if (isAwaitingCopy(id)) {
                const std::string copy = importedCopyPath(id);
                if (!copy.empty())
                    paths[id] = copy;
                continue;
            }
            paths[id] = material->getFileDir();
        }
    };
    // Pictures change on the GUI thread only; a worker asks it for a copy.
    return m_moveControl->callOnGuiThread(const_cast<MaterialManager *>(this), take);
}

bool MaterialManager::changeLibraryDirectory(const QString &newFolder, ProgressCallback progress, int total,
                                             MoveFinishedCallback finished)
{
    if (newFolder.isEmpty())
        return false;
    std::lock_guard<std::shared_mutex> lock(libraryFolderLock);
    // The program quits: no move begins, and a running one is stopped.
    const std::shared_ptr<LibraryMoveControl> control = m_moveControl;
    if (!control->begin())
        return false;
    struct Ended
    {
        LibraryMoveControl &control;
        ~Ended() { control.end(); }
    } ended{*control};
    const std::string current = libraryFolder();
    const std::string target = withoutTrailingSeparators(QDir::fromNativeSeparators(newFolder).toStdString());
    if (current == target)
        return false;

    bool importing = false;
    std::map<int, std::string> oldPaths;
    if (!originalPathsSnapshot(oldPaths, &importing))
        return false;
    std::map<int, std::string> newPaths;
    // With only imports whose copies have not landed there is nothing to
    // move: the library changes folder and their copies land there.
    const bool onlyImports = oldPaths.empty() && importing;
    // Named before the first copy: a start after a kill finds where the
    // library is by its rows, and takes away copies the rows never named.
    if (!oldPaths.empty() && !LocationsSetting().setLibraryMoveTarget(QString::fromStdString(target))) {
        qWarning("The library folder setting cannot be written; the library stays where it is.");
        return false;
    }
    if (!onlyImports && !copyOrigMgmtMaterialsToNew(newPaths, oldPaths, target, false, progress, total)) {
        qWarning().noquote() << "copyOrigMgmtMaterialsToNew failed. ori: " << QString::fromStdString(current)
                             << " new: " << newFolder;
        if (!oldPaths.empty())
            LocationsSetting().setLibraryMoveTarget(QString());
        return false;
    }
    // The rows, the setting and the old files change while the lock keeps
    // imports' copies waiting, so none lands in the folder being left.
    const LifeGuardObserver guard = m_guard.observer();
    bool finishedMove = false;
    const auto finish = [this, guard, &newPaths, &oldPaths, &progress, total, &current, &target, &finished,
                         &finishedMove] {
        if (!guard.isAlive())
            return;
        finishLibraryMove(newPaths, oldPaths, progress, total, current, target, finished);
        finishedMove = true;
    };
    control->callOnGuiThread(this, finish);
    if (!finishedMove) {
        qWarning().noquote() << "The library move to" << QString::fromStdString(target)
                             << "was stopped as the program quit; the library stays in"
                             << QString::fromStdString(current);
        undoLibraryMoveCopies(newPaths, target, !oldPaths.empty());
        return false;
    }
    return true;
}

void MaterialManager::undoLibraryMoveCopies(const std::map<int, std::string> &copies, const std::string &folder,
                                            bool targetNamed)
{
    std::vector<std::string> paths;
    for (const auto &entry : copies)
        paths.push_back(entry.second);
    deleteFilesIn(folder, paths);
    if (targetNamed && !LocationsSetting().setLibraryMoveTarget(QString()))
        qWarning("The move's target stays named; the next start takes its copies away.");
}

void MaterialManager::stopLibraryMove()
{
    m_moveControl->stop();
}

bool MaterialManager::copyOrigMgmtMaterialsToNew(std::map<int, std::string> &newPaths,
                                                 const std::map<int, std::string> &oldPaths,
                                                 const std::string &folder, bool overwrite,
                                                 const ProgressCallback &progress, int total)
{
    if (oldPaths.empty())
        return false;
    const QString targetDir = QString::fromStdString(folder);
    if (!QDir(targetDir).exists() && !QDir().mkdir(QFileInfo(targetDir).absoluteFilePath())) {
        qWarning().noquote() << "mkdir targetDir: " << targetDir << "failed.";
        return false;
    }
    const int step = total / int(oldPaths.size());
    int accumulated = 0;
    const std::atomic<bool> &stopping = m_moveControl->stopping();
    for (const auto &entry : oldPaths) {
        // The program quits: the copies made so far are taken away.
        if (stopping.load())
            break;
        std::string name = fileNameOfPath(entry.second);
        if (fileExists(folder + "/" + name)) {
            if (overwrite)
                QFile::remove(QString::fromStdString(folder + "/" + name));
            else
                name = timestampName(name);
        }
        accumulated += step;
        const std::string target = folder + "/" + name;
        if (copyFile(entry.second, target, nullptr, &stopping)) {
            newPaths[entry.first] = target;
            if (progress && accumulated > 100) {
                progress(accumulated / 100);
                accumulated %= 100;
            }
        } else if (!stopping.load()) {
            qWarning().noquote() << "copy materialDir: " << QString::fromStdString(entry.second) << "failed.";
        }
    }
    return true;
}

void MaterialManager::finishLibraryMove(const std::map<int, std::string> &newPaths,
                                        const std::map<int, std::string> &oldPaths, const ProgressCallback &progress,
                                        int total, const std::string &oldFolder, const std::string &folder,
                                        const MoveFinishedCallback &finished)
{
    LibraryMoveResult result;
    result.folder = folder;
    IdList ids;
    std::vector<std::string> paths;
    std::vector<std::string> oldFiles;
    for (const auto &entry : newPaths) {
        auto old = oldPaths.find(entry.first);
        if (old == oldPaths.end())
            continue;
        ids.push_back(entry.first);
        paths.push_back(entry.second);
        oldFiles.push_back(old->second);
    }
    // Memory as it was, for a move that does not go through.
    std::map<int, std::string> before;
    for (int id : ids) {
        if (const Material *material = findMaterial(id))
            before[id] = material->getFileDir();
    }
    if (oldPaths.empty()) {
        if (!LocationsSetting().completeLibraryMove(QString::fromStdString(folder)))
            qWarning("The library folder setting cannot be written.");
    } else if (ids.empty()) {
        LocationsSetting().setLibraryMoveTarget(QString());
    }
    if (!ids.empty() && storeLibraryMove(ids, paths, oldFiles, folder)) {
        {
            // Imports store their landed copies where they are now.
            std::lock_guard<std::mutex> lock(m_pendingDirs->mutex);
            for (std::size_t i = 0; i < ids.size(); ++i) {
                auto landed = m_pendingDirs->landed.find(ids[i]);
                if (landed != m_pendingDirs->landed.end())
                    landed->second = paths[i];
            }
        }
        deleteFilesIn(oldFolder, oldFiles);
        result.moved = ids;
    } else {
        for (const auto &entry : before) {
            if (Material *material = findMaterial(entry.first))
                material->setFileDir(entry.second);
        }
        deleteFilesIn(folder, paths);
    }
    // A picture whose copy failed keeps its old file and row.
    for (const auto &entry : oldPaths) {
        if (std::find(result.moved.begin(), result.moved.end(), entry.first) == result.moved.end())
            result.stayed.insert(entry);
    }
    if (progress)
        progress(total / 100);
    if (finished)
        finished(result);
}

bool MaterialManager::storeLibraryMove(const IdList &ids, const std::vector<std::string> &paths,
                                       const std::vector<std::string> &oldFiles, const std::string &folder)
{
    // The move's target is named in the settings: a kill between the two
    // writes leaves the next start to take the folder the rows name.
    const QString target = QString::fromStdString(folder);
    if (!modBatchMaterialDir(ids, paths)) {
        LocationsSetting().setLibraryMoveTarget(QString());
        return false;
    }
    if (LocationsSetting().completeLibraryMove(target))
        return true;
    qWarning("The library folder setting cannot be written; the rows name the old files again.");
    if (!modBatchMaterialDir(ids, oldFiles))
        qWarning("The rows still name the new folder; the next start takes it as the library folder.");
    else
        LocationsSetting().setLibraryMoveTarget(QString());
    return false;
}

void MaterialManager::settleInterruptedLibraryMove(const std::vector<MaterialInfo> &rows)
{
    LocationsSetting locations;
    const QString target = locations.libraryMoveTarget();
    if (target.isEmpty())
        return;
    const std::string folder = target.toStdString();
    const bool rowsMoved = std::any_of(rows.begin(), rows.end(), [&folder](const MaterialInfo &row) {
        return !row.is_reference && !row.file_dir.empty() && isInFolder(row.file_dir, folder);
    });
    // Cut short before its rows: the copies it made go, so that the move
    // can be made again into that folder.
    if (!rowsMoved)
        removeCopiesOfLibraryFiles(rows, target);
    const bool stored = rowsMoved ? locations.completeLibraryMove(target) : locations.setLibraryMoveTarget(QString());
    if (!stored)
        qWarning().noquote() << "A library move to" << target << "was cut short; the setting could not be settled.";
}

// ---------------------------------------------------------------------------
// Deletions

bool MaterialManager::deleteBatchMaterial(const IdList &ids)
{
    emit signalMaterialsDeleting(ids);
    for (int id : ids) {
        removeFromIdList(m_allIds, id);
        removeFromIdList(m_trashIds, id);
        auto found = m_materials.find(id);
        if (found == m_materials.end())
            continue;
        Material *material = found->second;
        eraseName(material->fileName(), id);
        disconnect(material, nullptr, this, nullptr);
        material->deleteLater();
        m_materials.erase(found);
        m_awaitingCopy.erase(id);
    }
    {
        std::lock_guard<std::mutex> lock(m_pendingDirs->mutex);
        for (int id : ids)
            m_pendingDirs->landed.erase(id);
    }
    return deleteRows(ids);
}

bool MaterialManager::deleteRows(const IdList &ids)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database || !database->deleteMaterials(ids))
        return false;
    // Rows that named the deleted pictures would otherwise reach the
    // pictures that take their ids later.
    if (!database->deleteOrphanExtendData())
        qWarning("deleteBatchMaterial: rule rows of deleted pictures left behind.");
    if (!removeMembershipsOf(*database, ids))
        qWarning("deleteBatchMaterial: collection members of deleted pictures left behind.");
    return true;
}

bool MaterialManager::deleteBatchOriginalFile(const IdList &ids)
{
    if (ids.empty())
        return false;
    std::vector<std::string> paths;
    for (int id : ids) {
        Material *material = findMaterial(id);
        if (!material)
            return false;
        // A path elsewhere may name the user's own file: a picture whose
        // import was cut short still names its source in memory, and older
        // versions left such rows behind.
        const std::string path = material->getFileDir();
        if (isInLibraryFolder(path))
            paths.push_back(path);
        else
            qWarning().noquote() << "Not a file of the library folder; kept:" << QString::fromStdString(path);
    }
    return deleteFiles(paths);
}

bool MaterialManager::isInLibraryFolder(const std::string &path)
{
    return isInFolder(path, LocationsSetting().managePath().toStdString());
}

bool MaterialManager::isInFolder(const std::string &path, const std::string &in)
{
    QString folder = QString::fromStdString(in);
    QString file = QString::fromStdString(path);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.isEmpty() || file.isEmpty())
        return false;
    // Through links where the folders are there; as written where not.
    return fileIdentity(QFileInfo(file).absolutePath()) == fileIdentity(folder);
}

int MaterialManager::findIdByFile(const std::string &path) const
{
    const QString file = fileIdentity(QString::fromStdString(path));
    if (file.isEmpty())
        return 0;
    const QString name = QFileInfo(file).fileName();
    for (const auto &entry : m_materials) {
        const Material *material = entry.second;
        const QString dir = QString::fromStdString(material->getFileDir());
        // Only a file of that name can be it; the rest is not looked up on disk.
        if (dir.isEmpty() || QFileInfo(dir).fileName() != name || material->getMaterialFlag() == MaterialFlagRemoved
            || isAwaitingCopy(entry.first))
            continue;
        if (fileIdentity(dir) == file)
            return entry.first;
    }
    return 0;
}

void MaterialManager::carryIntoImportedCopy(MaterialInfo &record) const
{
    const Material *material = findMaterial(record.rowid);
    if (!material || !isAwaitingCopy(record.rowid))
        return;
    // A library move may have taken the copy along.
    const std::string copy = importedCopyPath(record.rowid);
    if (!copy.empty())
        record.file_dir = copy;
    record.file_name = material->fileName();
    if (material->getColorTag() != record.color) {
        record.color = material->getColorTag();
        writeColorTagToFiles({record.file_dir}, record.color);
    }
}

void MaterialManager::setImportedCopy(int id, const std::string &path)
{
    if (Material *material = findMaterial(id))
        material->setFileDir(path);
    m_awaitingCopy.erase(id);
    {
        std::lock_guard<std::mutex> lock(m_pendingDirs->mutex);
        m_pendingDirs->landed.erase(id);
    }
    // A picture opened while its copy was on its way goes on in the copy.
    emit signalMaterialFilesMoved({id});
}

std::string MaterialManager::importedCopyPath(int id) const
{
    std::lock_guard<std::mutex> lock(m_pendingDirs->mutex);
    const auto found = m_pendingDirs->landed.find(id);
    return found == m_pendingDirs->landed.end() ? std::string() : found->second;
}

// ---------------------------------------------------------------------------
// Renames of the shown name; files keep theirs

bool MaterialManager::renameBatchMaterialById(const IdList &ids, const std::vector<std::string> &names)
{
    if (ids.empty() || names.size() < ids.size())
        return false;
    // The name table follows, so later imports and renames see the new names;
    // all old names go first, as the batch may pass names among itself.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (const Material *material = findMaterial(ids[i]))
            eraseName(material->fileName(), ids[i]);
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (Material *material = findMaterial(ids[i])) {
            material->setFileName(names[i]);
            m_names.emplace(material->fileName(), ids[i]);
        }
    }
    if (!updateBatchMaterialName(ids, names))
        qWarning("upDateBatchMaterialNameToDB failed.");
    return true;
}

bool MaterialManager::renameToSoleNewName(int id, const std::string &newName)
{
    Material *material = findMaterial(id);
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (material)
        material->setFileName(newName);
    if (!material || !database || !database->updateMaterialName(id, newName)) {
        qWarning().noquote() << "ID:" << id << " soleNewName:" << QString::fromStdString(newName);
        return false;
    }
    return true;
}

bool MaterialManager::renameWithSoleNewName(const std::string &oldName, const std::string &newName)
{
    if (isNameUsed(newName) || oldName == newName)
        return false;
    auto found = m_names.find(oldName);
    if (found == m_names.end())
        return false;
    const int id = found->second;
    Material *material = findMaterial(id);
    if (!material)
        return false;
    const std::string name = makeUniqueName(newName);
    material->setFileName(name);
    m_names.erase(found);
    m_names.emplace(name, id);
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database || !database->updateMaterialName(id, name))
        qWarning().noquote() << "ID:" << id << " soleNewName:" << QString::fromStdString(name);
    return true;
}

} // namespace Ovrana
