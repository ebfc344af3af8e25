// Import into the library: the import command, drops, the common import
// routine with its same-name questions and limits, the background reading and
// copying, the batched database update and the closing step.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/ICollectionDelegate.h"
#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialEnums.h"
#include "app/control/material/MaterialManager.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/DelayedProcesser.h"
#include "senv/svc/task/MainThreadRunner.h"
#include "senv/svc/util/FileChooser.h"
#include "senv/svc/util/FileHelpers.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeData>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace Ovrana {

namespace {

// Brings picture files into the library in stages that run on several threads. importFiles checks
// space and limits, parts new names from used ones and has addBatchMaterials register the pictures
// and queue their reading. Each result comes back to onMaterialAnalyzeFinished, which shows the
// picture and queues its copy; finished copies gather as pending records and go to the database in
// batches. Shared counters drive the progress bar and the closing signal. onReMoveOrignalPath is
// the closing step: it reports the outcome and removes the sources of a cut.
constexpr int UserCollectionType = 5;
constexpr int TrashType = 3;
constexpr int ManagedId = -3;
constexpr int UnmanagedId = -4;
// Both limits may be reached exactly; importFiles refuses only what would go beyond them.
constexpr int CollectionLimit = 256;
constexpr int LibraryLimit = 10240;
// pasteFiles tests for the same 5 as a plain number, so the two have to change together.
constexpr int CopyEffect = 5;
// How long written copies' records may wait to go to the database together.
constexpr int ImportFlushDelayMs = 25;

// Iterates in descending locale-aware order of the file names.
struct DescendingLocaleAware
{
    // Names that compare as equal share one key in the map, so one of them replaces the other.
    bool operator()(const QString &a, const QString &b) const { return QString::localeAwareCompare(a, b) > 0; }
};

// A fixed key of its own keeps the flush apart from tasks posted from other places.
std::string flushCallSite()
{
    return std::string(__FILE__) + ":flush";
}

// Reads the setting at each call, so a library moved in the meantime is seen at once.
QString libraryFolderSetting()
{
    QString path = LocationsSetting().managePath();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

// True means that the import was refused and the user has been told, so the caller just returns.
// The text depends on whether no library is set or its folder cannot be reached.
bool MaterialsMgmt::refuseImportWithoutLibrary()
{
    if (isLibraryFolderPresent())
        return false;
    showModalTip(TesselControl::CModalTipDialog::NoticeModel, libraryFolderSetting().isEmpty()
                                                                  ? tr("NoLibraryToImportInto")
                                                                  : tr("FailedToAccessTheLibzZKTrWi"));
    return true;
}

void MaterialsMgmt::onLead()
{
    if (refuseImportWithoutLibrary())
        return;
    Collection *target = m_collectionColumn ? m_collectionColumn->currentCollection() : nullptr;
    if (!target)
        return;
    const QStringList chosen = FileChooser::getOpenFileNames(
        this, tr("SelectUploadMaterial"), nearestExistingFolder(LocationsSetting().leadPath()),
        tr("LEjvqbsgUccSrriHvS").arg(QStringLiteral(".jpg"), QStringLiteral(".jpeg")));
    if (chosen.isEmpty())
        return;
    // Only a collection of the user's own is passed on. For any other the pictures go to the
    // library alone.
    importFiles(chosen, target->getType() == UserCollectionType ? target : nullptr, false);
}

// Drops are refused with a message on two of the fixed buttons and on the trash. The buttons are
// tested first, before the current collection is looked at.
void MaterialsMgmt::onDragMaterials(QStringList materialsList)
{
    if (materialsList.isEmpty())
        return;
    if (refuseImportWithoutLibrary())
        return;
    const int fixedId = checkedSystemButtonId();
    if (fixedId == ManagedId) {
        showMessageTip(this, 2, tr("TheManagedMaterialCaOhYPhcNb"));
        return;
    }
    if (fixedId == UnmanagedId) {
        showMessageTip(this, 2, tr("MaterialsCannotBeImpAUDxZsu"));
        return;
    }
    Collection *target = m_collectionColumn ? m_collectionColumn->currentCollection() : nullptr;
    if (!target)
        return;
    if (target->getType() == TrashType) {
        showMessageTip(this, 2, tr("RecycleBinCannotImpofJZSRaB"));
        return;
    }
    importFiles(materialsList, target->getType() == UserCollectionType ? target : nullptr, false);
}

// Returns true once pictures are registered, not when they are copied: reading, copying and
// storing go on after the return. A null `target` means the library alone. With `reference` the
// files stay where they are, so neither the library folder nor the disk space is checked.
bool MaterialsMgmt::importFiles(const QStringList &paths, Collection *target, bool reference)
{
    if (paths.isEmpty())
        return false;
    if (!reference) {
        if (refuseImportWithoutLibrary())
            return false;
        quint64 total = 0;
        // A negative size cast to an unsigned type would become a huge number, so it counts as 0.
        for (const QString &path : paths)
            total += quint64(std::max<qint64>(0, QFileInfo(path).size()));
        switch (diskSpaceFor(libraryFolderSetting(), total)) {
        case DiskSpace::Enough:
            break;
        case DiskSpace::Short:
            showMessageTip(this, 2, tr("TheDirectoryWhereThebvlNlNxH"));
            return false;
        // Unknown space is refused like too little, as copies could fail halfway through.
        case DiskSpace::Unknown:
            showMessageTip(this, 2, tr("LibraryDiskSpaceUnknown"));
            return false;
        }
    }
    // Counts the paths as given, before equal file names fall together further down, so the limits
    // are tested against the largest possible number.
    const int count = paths.size();
    if (target) {
        // With 250 pictures in the collection 6 places are free: 6 files leave 0 and pass, 7 leave
        // -1 and are refused. The message shows at least 0 even for a collection that is over its
        // limit.
        const int free = CollectionLimit - target->getMaterialCount();
        if (free - count < 0) {
            showMessageTip(this, 2,
                           tr("TheUpperLimitOfTheMaSpYNaOiI", nullptr, count)
                               .arg(QString::fromStdString(target->getName()), QString::number(CollectionLimit),
                                    tr("MorePictureCount", nullptr, std::max(0, free))));
            return false;
        }
    }
    CollectionManager *collections = findCollectionManager();
    Collection *all = collections ? collections->getAllCollection() : nullptr;
    if (!all)
        return false;
    // Tested for a user's collection too, since each imported picture also counts in the library.
    const int libraryFree = LibraryLimit - all->getMaterialCount();
    if (libraryFree - count < 0) {
        showMessageTip(this, 2,
                       tr("GGqPTwWMdNMZsxsygE", nullptr, count)
                           .arg(tr("MorePictureCount", nullptr, std::max(0, libraryFree))));
        return false;
    }

    const QFileInfo first(paths.first());
    // For "/home/pics/a.jpg" the name starts at 11 and the folder "/home/pics" has 10 characters,
    // so left(11) keeps all of it. It becomes the folder that onLead opens next time.
    const int at = first.absoluteFilePath().indexOf(first.fileName(), 0, Qt::CaseSensitive);
    if (at != -1)
        LocationsSetting().setLeadPath(first.absolutePath().left(at));

    MaterialManager *materials = findMaterialManager();
    if (!materials)
        return false;

    if (m_cutImportPending) {
        // Remember what was pasted: the closing step must never act on
        // whatever the clipboard holds by then.
        m_cutImportSources.clear();
        m_cutImportIds.clear();
        // Uses the same forward slashes as the paths registered below; otherwise removeCutSources
        // would not find the ids by path.
        for (QString path : paths)
            m_cutImportSources.push_back(path.replace(QLatin1Char('\\'), QLatin1Char('/')).toStdString());
        const int effect = clipboardDropEffect();
        // No known effect and the copy effect both mean that the sources stay.
        m_cutImportIsCut = effect != -1 && effect != CopyEffect;
    }

    // Keyed by file name: of "/a/x.jpg" and "/b/x.jpg" the later path takes the place of the
    // earlier, and one picture is imported.
    std::map<QString, QString, DescendingLocaleAware> names;
    for (QString path : paths) {
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        names[path.section(QLatin1Char('/'), -1)] = path;
    }
    std::vector<std::string> newPaths;
    // Maps the path to the name, so the questions come in the order of the paths.
    std::map<std::string, std::string> sameNames;
    for (const auto &entry : names) {
        const std::string name = entry.first.toStdString();
        if (materials->isNameUsed(name))
            sameNames[entry.second.toStdString()] = name;
        else
            newPaths.push_back(entry.second.toStdString());
    }
    if (newPaths.empty() && sameNames.empty())
        return false;

    int imported = 0;
    if (!newPaths.empty()) {
        std::vector<unsigned int> ids;
        // A failure here ends the import only if there are no used names to ask about. Otherwise
        // the questions follow, with nothing imported so far.
        if (!addBatchMaterials(ids, newPaths, target, reference)) {
            qWarning() << "addBatchUnRepetMaterials failed.";
            if (sameNames.empty())
                return false;
        }
        imported = int(ids.size());
    }
    if (sameNames.empty())
        return true;

    askSameNameQuestions(sameNames, target, reference, imported);
    // Must be reset before the call below, because finishImportBatchIfDone holds back while
    // questions are still open.
    m_resolvingDuplicates = false;
    m_duplicateAccepted = 0;
    // Pictures written while the questions were open closed nothing yet.
    if (imported > 0)
        finishImportBatchIfDone();
    return imported > 0;
}

// Asks what to do with each file whose name the library already uses and registers the accepted
// ones. `imported` grows with them. The dialogs let other events through, so results of the first
// batch can arrive in the middle of this loop.
void MaterialsMgmt::askSameNameQuestions(const std::map<std::string, std::string> &sameNames, Collection *target,
                                         bool reference, int &imported)
{
    MaterialManager *materials = findMaterialManager();
    if (!materials)
        return;
    m_resolvingDuplicates = true;
    m_duplicateAccepted = 0;
    int remaining = int(sameNames.size());
    std::map<std::string, std::string> open = sameNames;
    for (const auto &pair : sameNames) {
        const std::string &path = pair.first;
        const QString name = QString::fromStdString(pair.second);
        // Serves the question only; addBatchMaterials receives the path and not this name.
        const QString newName = QString::fromStdString(materials->makeUniqueName(pair.second));
        CheckBoxDialogWithButton question(false, this);
        if (remaining == 1) {
            question.setTipIcon(CheckBoxDialogWithButton::Information);
            question.setCheckBoxInfo(false, QString());
            question.setChecked(false);
            question.setMessage(tr("SameNameMaterialAlreSTufXIHE").arg(name, newName));
            if (question.exec() == 0)
                continue;
            // This was the last question. From here on the batch may close although
            // m_resolvingDuplicates is still set.
            m_duplicateAccepted = 1;
            std::vector<unsigned int> ids;
            if (addBatchMaterials(ids, {path}, target, reference))
                ++imported;
            else
                showMessageTip(this, 1, name + tr("ImportFailure"));
            continue;
        }
        // Names the files after this one: three used names give 2, then 1, and the last question
        // comes without a check box.
        --remaining;
        question.setTipIcon(CheckBoxDialogWithButton::Question);
        question.setCheckBoxInfo(true, tr("DoThisForTheNextStorcWfxqrsL", nullptr, remaining));
        question.setChecked(false);
        question.setMessage(tr("SameNameMaterialAlreSTufXIHE").arg(name, newName));
        // Refusing while others follow declines all of them. In the last question above it
        // declines just the one file.
        if (question.exec() == 0)
            return;
        if (question.isChecked()) {
            // The answer holds for all the others, so no question follows and the batch may close.
            m_duplicateAccepted = 1;
            std::vector<std::string> rest;
            // The current file is still in `open` and is registered with the others.
            for (const auto &left : open)
                rest.push_back(left.first);
            std::vector<unsigned int> ids;
            // Only a registered batch counts as imported.
            if (addBatchMaterials(ids, rest, target, reference))
                imported += int(ids.size());
            else
                qWarning() << "addBatchRepetMaterials failed.";
            return;
        }
        std::vector<unsigned int> ids;
        if (addBatchMaterials(ids, {path}, target, reference))
            ++imported;
        else
            showMessageTip(this, 1, tr("MaterialImportFailedheDVwiQJ").arg(name));
        // Taken out even after a failure, so that a later "do this for the rest" does not try it
        // again.
        open.erase(path);
    }
}

// Registers the whole batch first, so that each picture has its id before its file is read, and
// then queues one read for each. True means registered; files may still fail afterwards. `ids` is
// emptied before it is filled.
bool MaterialsMgmt::addBatchMaterials(std::vector<unsigned int> &ids, const std::vector<std::string> &paths,
                                      Collection *target, bool reference)
{
    if (paths.empty()) {
        qWarning() << "strPathList is empty.";
        return false;
    }
    MaterialManager *materials = findMaterialManager();
    if (!materials) {
        qWarning() << "Null MaterialManager.";
        return false;
    }
    ids.clear();
    MaterialManager::IdList newIds;
    if (!materials->addBatchNewMaterial(newIds, paths, reference)) {
        qWarning() << "addBatchNewMaterial failed.";
        return false;
    }
    ids.assign(newIds.begin(), newIds.end());
    m_pendingImportCount = int(ids.size());
    // Comes before the reads are queued, so that the totals are in place when the first result
    // arrives.
    showImportProgress(m_pendingImportCount, target);
    if (target) {
        // The delegate may be gone, or may refuse the pictures. That is logged, and they are still
        // imported into the library.
        const std::shared_ptr<ICollectionDelegate> stored = target->getPermenantDelegate().lock();
        if (!stored || !stored->addMaterials(newIds))
            qDebug() << "copyto database failed.";
    }
    if (m_cutImportPending) {
        // Ties each pasted path to its picture. removeCutSources needs this to find out whether a
        // source has a stored copy.
        for (std::size_t i = 0; i < newIds.size() && i < paths.size(); ++i)
            m_cutImportIds[paths[i]] = newIds[i];
    }

    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    const QPointer<MaterialsMgmt> self(this);
    const bool needCopy = !reference;
    const Collection *collection = target;
    for (std::size_t i = 0; i < newIds.size() && i < paths.size(); ++i) {
        // The task can outlive this loop, so it gets its own copies of the id and the path.
        const int id = newIds[i];
        const std::string path = paths[i];
        auto read = [self, materials, id, path, needCopy, collection] {
            MaterialInfo info;
            if (!materials->readFileInfo(info, path))
                return;
            if (needCopy)
                info.is_reference = false;
            info.rowid = id;
            // The tab may be gone when the read ends: the result is handed
            // over on the GUI thread, where the guard can be trusted.
            runOnMainThread([self, collection, info, id, needCopy] {
                if (self)
                    emit self->signalMaterialAnalyzeFinished(collection, info, id, needCopy);
            });
        };
        // Without a pool the files are read here one after the other; the import still works, but
        // this call takes that much longer.
        if (pool)
            pool->enqueue(std::move(read));
        else
            read();
    }
    return true;
}

// The second stage of an import. It enters what was read, shows the picture and sends off the
// copy, whose outcome leads either to a pending record or to dropUncopiedPicture.
void MaterialsMgmt::onMaterialAnalyzeFinished(const Collection *pCustomCollection, MaterialInfo materialInfo, int id,
                                              bool bNeedCopyFile)
{
    MaterialManager *materials = findMaterialManager();
    if (!materials)
        return;
    materials->replaceMaterialInfo(id, MaterialInfoWithImage{materialInfo, QImage()});
    Material *material = materials->findMaterial(id);
    CollectionManager *collections = findCollectionManager();
    Collection *all = collections ? collections->getAllCollection() : nullptr;
    if (!material || !all) {
        // Gone meanwhile: the batch must still close.
        importPicturesDone(1);
        return;
    }
    // The record takes the name the picture is registered under, so one that was given a new name
    // is not stored under that of its source.
    if (materialInfo.file_name != material->fileName())
        materialInfo.file_name = material->fileName();

    // Failing to show the picture in a list is logged, but does not stop its copy.
    const std::shared_ptr<ICollectionDelegate> allShown = all->getPowerLossDelegate().lock();
    if (!allShown || !allShown->addMaterials({id}))
        qWarning() << "allPowerLossDelegater add failed: id " << id << " collection: "
                   << QString::fromStdString(all->getName());
    // Pictures read again outside an import come through here as well and must not move the bar.
    if (m_importTotal > 0) {
        ++m_importShown;
        refreshImportBar();
    }
    if (pCustomCollection) {
        const std::shared_ptr<ICollectionDelegate> shown = pCustomCollection->getPowerLossDelegate().lock();
        if (!shown || !shown->addMaterials({id}))
            qWarning() << "copyToCollection failed: id " << id << " collection: "
                       << QString::fromStdString(pCustomCollection->getName());
    }
    // The record waits for its copy: a batch counts as written only once
    // its files are in the library folder, so the closing step never acts
    // on a source whose copy is still to come.
    const QPointer<MaterialsMgmt> self(this);
    const QPointer<MaterialManager> manager(materials);
    auto copy = [self, manager, id, materialInfo, bNeedCopyFile] {
        // `copied` turns true only when there really is a copy. removeImportCopies goes by it,
        // since the path in a record without a copy is that of the user's own file.
        ImportedRecord imported{materialInfo, false};
        bool failed = false;
        QString reason;
        if (bNeedCopyFile) {
            MaterialManager *owner = manager.data();
            std::map<int, std::string> copies;
            std::map<int, std::string> failures;
            // Three outcomes: false means that the task could not run at all, an entry in
            // `failures` carries the reason for this file, and an entry in `copies` holds the path
            // of the new file.
            if (!owner || !owner->copyMaterialFilesTask({id}, {materialInfo.file_dir}, copies, &failures)) {
                failed = true;
                reason = tr("TheLibraryFolderIsNotSet");
            } else if (!failures.empty()) {
                failed = true;
                reason = QString::fromStdString(failures.begin()->second);
            } else if (!copies.empty()) {
                imported.record.file_dir = copies.begin()->second;
                imported.copied = true;
            }
        }
        // The counters and the pending list belong to the window, so the outcome is handed back
        // and not entered from the thread that copies.
        runOnMainThread([self, imported, id, failed, reason] {
            if (!self) {
                // The window went first: its copy must not stay behind
                // without a row naming it.
                removeImportCopies({imported});
                return;
            }
            // A row must never point at the file it was imported from.
            if (failed) {
                self->dropUncopiedPicture(id, reason);
                return;
            }
            self->m_pendingImportRecords.push_back(imported);
            self->scheduleImportRecordsFlush();
        });
    };
    // Copies wait mostly for the disk; several at once keep it busy.
    if (cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance())
        pool->enqueue(std::move(copy));
    else if (DelayedProcesser *runner = DelayedProcesser::instance())
        emit runner->signalTaskComing(std::move(copy));
    else
        copy();
}

// Removes the picture and counts it as done, because no record will follow for it. Only the latest
// reason is kept, and reportImportResult shows it for all failed copies together.
void MaterialsMgmt::dropUncopiedPicture(int id, const QString &reason)
{
    ++m_failedCopyCount;
    m_failedCopyReason = reason;
    CollectionManager *collections = findCollectionManager();
    // A row that cannot go names no file; the next start clears it.
    if (!collections || !collections->dropUnfinishedImports({id}))
        qWarning() << "The row of picture" << id << "without its copy is left for the next start.";
    importPicturesDone(1);
}

// Chooses between writing now and waiting. With three pictures still open the first record starts
// the timer, the second joins it, and the third makes 3 >= 3 and is written at once with the
// others.
void MaterialsMgmt::scheduleImportRecordsFlush()
{
    // The batch's last record is written at once; earlier ones gather for a
    // moment, so a thousand copies make a few transactions, not a thousand.
    if (int(m_pendingImportRecords.size()) >= m_pendingImportCount) {
        // The window may close before the task runs, so the task holds a guarded pointer.
        postTaskWithLocation(flushCallSite(), [self = QPointer<MaterialsMgmt>(this)] {
            if (self)
                self->flushPendingImportRecords();
        });
        return;
    }
    if (!m_importFlushTimer) {
        m_importFlushTimer = new QTimer(this);
        m_importFlushTimer->setSingleShot(true);
        m_importFlushTimer->setInterval(ImportFlushDelayMs);
        connect(m_importFlushTimer, &QTimer::timeout, this, &MaterialsMgmt::flushPendingImportRecords);
    }
    // A running timer is not started again. Otherwise a steady stream of copies could put off the
    // writing again and again.
    if (!m_importFlushTimer->isActive())
        m_importFlushTimer->start();
}

// Called by the timer and by the posted task. Whichever comes second finds the list empty and
// returns.
void MaterialsMgmt::flushPendingImportRecords()
{
    if (m_importFlushTimer)
        m_importFlushTimer->stop();
    if (m_pendingImportRecords.empty())
        return;
    // Empties the list before anything is stored. finishImportBatchIfDone, reached at the end,
    // does not close a batch while records are waiting.
    const std::vector<ImportedRecord> batch = std::exchange(m_pendingImportRecords, {});
    QString reason;
    if (storeImportRecords(batch, reason)) {
        // Files that are no pictures stay in the library as invalid
        // pictures, but the closing step does not call them pictures.
        for (const ImportedRecord &imported : batch) {
            if (imported.record.type == MaterialNotPicture) {
                ++m_storedNotPictureCount;
                continue;
            }
            // Damaged pictures are counted twice on purpose: five stored with one unreadable give
            // 5 stored and 1 damaged.
            ++m_storedCount;
            if (imported.record.material_flag == MaterialFlagUnreadable)
                ++m_storedDamagedCount;
        }
    } else
        dropUnstoredPictures(batch, reason);
    // Stored or dropped, these pictures are done with.
    importPicturesDone(int(batch.size()));
}

// Stores the batch with a single database call that counts as a success or a failure for all its
// records. Only after a success do the pictures point at their copies, because removeCutSources
// takes a changed path as the sign that copy and record both exist.
bool MaterialsMgmt::storeImportRecords(const std::vector<ImportedRecord> &batch, QString &reason)
{
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database) {
        reason = tr("TheLibraryDatabaseIsNotOpen");
        return false;
    }
    MaterialManager *materials = findMaterialManager();
    std::vector<MaterialInfo> records;
    records.reserve(batch.size());
    for (const ImportedRecord &imported : batch) {
        records.push_back(imported.record);
        // A rename or colour tag given while the copy was on its way stays.
        if (materials && imported.copied)
            materials->carryIntoImportedCopy(records.back());
    }
    if (!database->updateBatchPathAndRemanentInfo(records)) {
        reason = QString::fromStdString(database->lastError());
        qWarning() << "Records of" << batch.size() << "imported pictures not stored:" << reason;
        return false;
    }
    if (materials) {
        for (const MaterialInfo &record : records)
            materials->setImportedCopy(record.rowid, record.file_dir);
    }
    return true;
}

// Takes back a batch the database did not accept: the copies are deleted and the rows dropped. The
// count and the reason wait for reportImportResult, and the caller still counts the pictures as
// done.
void MaterialsMgmt::dropUnstoredPictures(const std::vector<ImportedRecord> &batch, const QString &reason)
{
    m_failedStoreCount += int(batch.size());
    m_failedStoreReason = reason;
    removeImportCopies(batch);
    std::vector<int> ids;
    for (const ImportedRecord &imported : batch)
        ids.push_back(imported.record.rowid);
    // Rows that cannot go now name no file; the next start clears them.
    CollectionManager *collections = findCollectionManager();
    if (!collections || !collections->dropUnfinishedImports(ids))
        qWarning() << "The rows of" << ids.size() << "pictures without their records could not be removed.";
}

// Writes the waiting records directly, without a timer or a posted task that might no longer run.
// It touches no counters and shows no message. If storing fails, only the copies are removed.
void MaterialsMgmt::storeImportRecordsAtExit()
{
    if (m_importFlushTimer)
        m_importFlushTimer->stop();
    const std::vector<ImportedRecord> batch = std::exchange(m_pendingImportRecords, {});
    QString reason;
    if (batch.empty() || storeImportRecords(batch, reason))
        return;
    // The rows name no file yet: the next start clears them.
    removeImportCopies(batch);
}

// Uses no member of the window, and it has to stay that way: a finished copy calls it when the
// window is already gone.
void MaterialsMgmt::removeImportCopies(const std::vector<ImportedRecord> &batch)
{
    MaterialManager *materials = findMaterialManager();
    for (const ImportedRecord &imported : batch) {
        // Without a copy the record names the source file, which must not be deleted.
        if (!imported.copied)
            continue;
        // Where a library move took it, else where it landed.
        const std::string moved = materials ? materials->importedCopyPath(imported.record.rowid) : std::string();
        const QString copy = QString::fromStdString(moved.empty() ? imported.record.file_dir : moved);
        if (!QFile::remove(copy))
            qWarning() << "Copy without a record left in the library folder:" << copy;
    }
}

// Stored, dropped and vanished pictures are all counted here, and each call tests whether the
// batch can close. The bar moves only during an import.
void MaterialsMgmt::importPicturesDone(int count)
{
    m_pendingImportCount -= count;
    if (m_importTotal > 0) {
        m_importDone += count;
        refreshImportBar();
    }
    finishImportBatchIfDone();
}

// Sends the closing signal when an import is open, the count stands at zero and no record waits.
// While used names are being asked about, m_duplicateAccepted must be 1, which says that no
// further question will come.
void MaterialsMgmt::finishImportBatchIfDone()
{
    // Re-read pictures of a refresh pass here too; only an import closes.
    if (m_importTotal > 0 && m_pendingImportCount == 0 && m_pendingImportRecords.empty()
        && (!m_resolvingDuplicates || m_duplicateAccepted == 1))
        emit signalMaterialUpdated();
}

// A total of 0 marks a new import. Batches added before it closes, such as accepted files with
// used names, join the same total: 8 new pictures and 2 renamed ones give 10.
void MaterialsMgmt::showImportProgress(int added, Collection *target)
{
    if (m_importTotal == 0) {
        // A new import: earlier re-reads are not its pictures.
        m_storedCount = 0;
        m_storedNotPictureCount = 0;
        m_storedDamagedCount = 0;
        m_importDone = 0;
        m_importShown = 0;
        m_importTarget = target;
    } else if (m_importTarget != target) {
        // Batches with different targets have no common destination, so importDestinationName
        // falls back to the library.
        m_importTarget = nullptr;
    }
    m_importTotal += added;
    if (!m_importProgress) {
        // Made once and used again for later imports; the tab widget is its parent and owns it.
        m_importProgress = new ProgressWidget(previewTabWidget);
        m_importProgress->setObjectName(QStringLiteral("ImportProgress"));
    }
    m_importProgress->setBusy(false);
    m_importProgress->setText(tr("ImportingPictures"));
    refreshImportBar();
    m_importProgress->showOverParent();
    m_importProgress->raise();
}

void MaterialsMgmt::refreshImportBar()
{
    if (!m_importProgress || m_importTotal <= 0)
        return;
    // A picture dropped before it was shown counts both steps.
    const int done = std::min(m_importDone, m_importTotal);
    const int shown = std::min(std::max(m_importShown, done), m_importTotal);
    // Each picture counts twice, once when shown and once when done. With 10 pictures, 6 shown and
    // 4 done, the bar stands at 10 of 20.
    m_importProgress->setTotal(2 * m_importTotal);
    m_importProgress->setProgress(shown + done);
}

// The zero total also marks the import as ended: finishImportBatchIfDone sends no more signals,
// and the next batch starts counting afresh. The stored counts stay for the report.
void MaterialsMgmt::hideImportProgress()
{
    m_importTotal = 0;
    m_importDone = 0;
    m_importShown = 0;
    if (m_importProgress)
        m_importProgress->resetAndHide();
}

// Reads the counters and resets them in one step, so each result is reported once. Failures get
// messages of their own before the success text; an empty `successText` leaves only those.
void MaterialsMgmt::reportImportResult(const QString &successText)
{
    const int uncopied = std::exchange(m_failedCopyCount, 0);
    const int unstored = std::exchange(m_failedStoreCount, 0);
    const int stored = std::exchange(m_storedCount, 0);
    const int notPictures = std::exchange(m_storedNotPictureCount, 0);
    const int damaged = std::exchange(m_storedDamagedCount, 0);
    if (uncopied > 0)
        showMessageTip(this, 1, tr("PicturesCouldNotBeCopied", nullptr, uncopied).arg(m_failedCopyReason));
    if (unstored > 0)
        showMessageTip(this, 1, tr("PicturesCouldNotBeRecorded", nullptr, unstored).arg(m_failedStoreReason));
    m_failedCopyReason.clear();
    m_failedStoreReason.clear();
    // If something failed and nothing was stored, a success text would be wrong.
    if (successText.isEmpty() || (uncopied + unstored > 0 && stored + notPictures == 0))
        return;
    QString text = successText;
    if (damaged > 0)
        text += QLatin1Char(' ') + tr("ImportedPicturesAreDamaged", nullptr, damaged);
    if (notPictures > 0)
        text += QLatin1Char(' ') + tr("ImportedFilesAreNotPictures", nullptr, notPictures);
    // Damaged files or files that are no pictures turn the success into the same kind of message
    // the failures use.
    showMessageTip(this, damaged + notPictures > 0 ? 1 : 0, text);
}

void MaterialsMgmt::onReMoveOrignalPath()
{
    hideImportProgress();
    // Read before reportImportResult sets the counter back to zero.
    const int imported = m_storedCount;
    if (tabWidget && tabWidget->currentIndex() != 0) {
        reportImportResult(tr("ImportingSucceeded", nullptr, imported));
        return;
    }
    if (m_cutImportPending) {
        m_cutImportPending = false;
        removeCutSources();
    }
    const QString name = importDestinationName();
    if (!name.isEmpty())
        reportImportResult(tr("SelectedFootageImporEkxnogdc", nullptr, imported).arg(name));
    else
        reportImportResult(QString());
}

// Gives the name of the collection all batches went to, else that of the library. The collection
// found under the name must also be the same object, so a new one that took over the name does not
// pass.
QString MaterialsMgmt::importDestinationName() const
{
    const Collection *target = m_importTarget.data();
    CollectionManager *collections = findCollectionManager();
    // A collection deleted meanwhile holds none of them; the library does.
    if (target && collections
        && collections->findCollection(CollectionManager::CustomKind, target->getName()) == target)
        return QString::fromStdString(target->getName());
    return m_collectionColumn ? m_collectionColumn->libraryName() : QString();
}

// Deletes the originals of a cut and paste, but only those that are proved to have a copy in the
// library.
void MaterialsMgmt::removeCutSources()
{
    const std::vector<std::string> sources = std::move(m_cutImportSources);
    const std::map<std::string, int> ids = std::move(m_cutImportIds);
    // A moved-from container may still hold something, so both are cleared to keep these sources
    // out of the next paste.
    m_cutImportSources.clear();
    m_cutImportIds.clear();
    if (sources.empty() || !m_cutImportIsCut)
        return;
    MaterialManager *materials = findMaterialManager();
    if (!materials)
        return;
    // Only a picture whose copy and record are stored points at its copy:
    // every other source stays.
    std::vector<std::string> copied;
    for (const std::string &source : sources) {
        const auto id = ids.find(source);
        // A source without an id was never registered, for instance because its question was
        // declined. It stays.
        const Material *material = id == ids.end() ? nullptr : materials->findMaterial(id->second);
        if (!material)
            continue;
        const std::string copy = material->getFileDir();
        // While the picture still names "/dl/a.jpg" its copy is not recorded and the source stays.
        // Once it names another path, that file must also be there.
        if (copy != source && QFileInfo(QString::fromStdString(copy)).isFile())
            copied.push_back(source);
    }
    std::vector<std::string> removed;
    removeLocalFiles(removed, copied);

    // A clipboard that still lists the pasted files is stale now; a later one
    // belongs to the user.
    std::vector<std::string> listed = clipboardLocalFiles();
    std::vector<std::string> pasted = sources;
    // Sorted, because only the set of files matters and not their order.
    std::sort(listed.begin(), listed.end());
    std::sort(pasted.begin(), pasted.end());
    if (m_clipboard && !listed.empty() && listed == pasted)
        m_clipboard->clear(QClipboard::Clipboard);
}

// Goes through the file model where it knows the path, so that the view follows, and otherwise
// straight to the disk, for plain files only. `removed` receives what is really gone; failures are
// logged and the rest goes on.
void MaterialsMgmt::removeLocalFiles(std::vector<std::string> &removed, const std::vector<std::string> &paths)
{
    for (const std::string &path : paths) {
        const QString file = QString::fromStdString(path);
        bool ok = false;
        const QModelIndex index = m_fileSystemModel ? m_fileSystemModel->index(file) : QModelIndex();
        if (index.isValid())
            ok = m_fileSystemModel->remove(index);
        else if (QFileInfo(file).isFile())
            ok = QFile::remove(file);
        if (ok)
            removed.push_back(path);
        else
            qDebug() << file << "removed failed";
    }
}

// Waits until the dialog is closed and returns its result. The number is cast without a check, so
// callers must pass one of the dialog's own models.
int MaterialsMgmt::showModalTip(int dialogModel, const QString &text)
{
    TesselControl::CModalTipDialog tip(this);
    tip.setDialogModel(TesselControl::CModalTipDialog::ModalTipDialogModel(dialogModel));
    tip.setContentText(text);
    return tip.exec();
}

} // namespace Ovrana
