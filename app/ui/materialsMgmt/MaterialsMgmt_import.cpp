// Import into the library: the import command, drops, the common import
// routine with its same-name questions and limits, the background reading and
// copying, the batched database update and the closing step.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/ICollectionDelegate.h"
#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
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

constexpr int UserCollectionType = 5;
constexpr int TrashType = 3;
constexpr int ManagedId = -3;
constexpr int UnmanagedId = -4;
constexpr int CollectionLimit = 256;
constexpr int LibraryLimit = 10240;
constexpr int CopyEffect = 5;
// How long written copies' records may wait to go to the database together.
constexpr int ImportFlushDelayMs = 25;

// Iterates in descending locale-aware order of the file names.
struct DescendingLocaleAware
{
    bool operator()(const QString &a, const QString &b) const { return QString::localeAwareCompare(a, b) > 0; }
};

std::string flushCallSite()
{
    return std::string(__FILE__) + ":flush";
}

QString libraryFolderSetting()
{
    QString path = LocationsSetting().managePath();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

void MaterialsMgmt::onLead()
{
    if (!isLibraryFolderPresent()) {
        showModalTip(TesselControl::CModalTipDialog::NoticeModel, tr("FailedToAccessTheLibzZKTrWi"));
        return;
    }
    Collection *target = m_collectionColumn ? m_collectionColumn->currentCollection() : nullptr;
    if (!target)
        return;
    const QStringList chosen = FileChooser::getOpenFileNames(
        this, tr("SelectUploadMaterial"), LocationsSetting().leadPath(),
        tr("LEjvqbsgUccSrriHvS").arg(QStringLiteral(".jpg"), QStringLiteral(".jpeg")));
    if (chosen.isEmpty())
        return;
    importFiles(chosen, target->getType() == UserCollectionType ? target : nullptr, false);
}

void MaterialsMgmt::onDragMaterials(QStringList materialsList)
{
    if (materialsList.isEmpty())
        return;
    if (!isLibraryFolderPresent()) {
        showModalTip(TesselControl::CModalTipDialog::NoticeModel, tr("FailedToAccessTheLibzZKTrWi"));
        return;
    }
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

bool MaterialsMgmt::importFiles(const QStringList &paths, Collection *target, bool reference)
{
    if (paths.isEmpty())
        return false;
    if (!reference) {
        quint64 total = 0;
        for (const QString &path : paths)
            total += quint64(std::max<qint64>(0, QFileInfo(path).size()));
        if (!hasEnoughDiskSpace(libraryFolderSetting(), total)) {
            showMessageTip(this, 2, tr("TheDirectoryWhereThebvlNlNxH"));
            return false;
        }
    }
    const int count = paths.size();
    if (target) {
        const int free = CollectionLimit - target->getMaterialCount();
        if (free - count < 0) {
            showMessageTip(this, 2,
                           tr("TheUpperLimitOfTheMaSpYNaOiI")
                               .arg(QString::fromStdString(target->getName()), QString::number(CollectionLimit),
                                    QString::number(free), QString::number(count)));
            return false;
        }
    }
    CollectionManager *collections = findCollectionManager();
    Collection *all = collections ? collections->getAllCollection() : nullptr;
    if (!all)
        return false;
    const int libraryFree = LibraryLimit - all->getMaterialCount();
    if (libraryFree - count < 0) {
        showMessageTip(this, 2,
                       tr("GGqPTwWMdNMZsxsygE").arg(QString::number(libraryFree), QString::number(count)));
        return false;
    }

    const QFileInfo first(paths.first());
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
        for (QString path : paths)
            m_cutImportSources.push_back(path.replace(QLatin1Char('\\'), QLatin1Char('/')).toStdString());
        const int effect = clipboardDropEffect();
        m_cutImportIsCut = effect != -1 && effect != CopyEffect;
    }

    std::map<QString, QString, DescendingLocaleAware> names;
    for (QString path : paths) {
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
        names[path.section(QLatin1Char('/'), -1)] = path;
    }
    std::vector<std::string> newPaths;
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
    m_resolvingDuplicates = false;
    m_duplicateAccepted = 0;
    return imported > 0;
}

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
        const QString newName = QString::fromStdString(materials->makeUniqueName(pair.second));
        CheckBoxDialogWithButton question(false, this);
        if (remaining == 1) {
            question.setTipIcon(CheckBoxDialogWithButton::Information);
            question.setCheckBoxInfo(false, QString());
            question.setChecked(false);
            question.setMessage(tr("SameNameMaterialAlreSTufXIHE").arg(name, newName));
            if (question.exec() == 0)
                continue;
            m_duplicateAccepted = 1;
            std::vector<unsigned int> ids;
            if (addBatchMaterials(ids, {path}, target, reference))
                ++imported;
            else
                showMessageTip(this, 1, name + tr("ImportFailure"));
            continue;
        }
        --remaining;
        question.setTipIcon(CheckBoxDialogWithButton::Question);
        question.setCheckBoxInfo(true, tr("DoThisForTheNextStorcWfxqrsL").arg(remaining));
        question.setChecked(false);
        question.setMessage(tr("SameNameMaterialAlreSTufXIHE").arg(name, newName));
        if (question.exec() == 0)
            return;
        if (question.isChecked()) {
            m_duplicateAccepted = 1;
            std::vector<std::string> rest;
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
        open.erase(path);
    }
}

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
    if (target) {
        const std::shared_ptr<ICollectionDelegate> stored = target->getPermenantDelegate().lock();
        if (!stored || !stored->addMaterials(newIds))
            qDebug() << "copyto database failed.";
    }
    if (m_cutImportPending) {
        for (std::size_t i = 0; i < newIds.size() && i < paths.size(); ++i)
            m_cutImportIds[paths[i]] = newIds[i];
    }

    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    const QPointer<MaterialsMgmt> self(this);
    const bool needCopy = !reference;
    const Collection *collection = target;
    for (std::size_t i = 0; i < newIds.size() && i < paths.size(); ++i) {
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
        if (pool)
            pool->enqueue(std::move(read));
        else
            read();
    }
    return true;
}

void MaterialsMgmt::onMaterialAnalyzeFinished(const Collection *pCustomCollection, MaterialInfo materialInfo, int id,
                                              bool bNeedCopyFile)
{
    MaterialManager *materials = findMaterialManager();
    if (!materials)
        return;
    materials->replaceMaterialInfo(id, MaterialInfoWithImage{materialInfo, QImage()});
    Material *material = materials->findMaterial(id);
    if (!material)
        return;
    if (materialInfo.file_name != material->fileName())
        materialInfo.file_name = material->fileName();

    CollectionManager *collections = findCollectionManager();
    Collection *all = collections ? collections->getAllCollection() : nullptr;
    if (!all)
        return;
    const std::shared_ptr<ICollectionDelegate> allShown = all->getPowerLossDelegate().lock();
    if (!allShown || !allShown->addMaterials({id}))
        qWarning() << "allPowerLossDelegater add failed: id " << id << " collection: "
                   << QString::fromStdString(all->getName());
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
        bool haveManager = true;
        bool copied = true;
        QString reason;
        if (bNeedCopyFile) {
            MaterialManager *owner = manager.data();
            haveManager = owner != nullptr;
            std::map<int, std::string> failures;
            if (owner && !owner->copyMaterialFilesTask({id}, {materialInfo.file_dir}, &failures)) {
                copied = false;
                reason = tr("TheLibraryFolderIsNotSet");
            } else if (!failures.empty()) {
                copied = false;
                reason = QString::fromStdString(failures.begin()->second);
            }
        }
        runOnMainThread([self, materialInfo, id, bNeedCopyFile, haveManager, copied, reason] {
            if (!self)
                return;
            // A row must never point at the file it was imported from.
            if (!copied) {
                self->dropUncopiedPicture(id, reason);
                return;
            }
            self->m_pendingImportRecords.push_back(materialInfo);
            if (bNeedCopyFile && haveManager)
                ++self->m_copiedCount;
            // Without a copy the record goes with a later flush.
            if (haveManager)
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

void MaterialsMgmt::dropUncopiedPicture(int id, const QString &reason)
{
    ++m_failedCopyCount;
    m_failedCopyReason = reason;
    CollectionManager *collections = findCollectionManager();
    if (!collections || !collections->deleteMaterialsCompletely({id}))
        qWarning() << "Picture" << id << "without its copy could not be removed from the library.";
    --m_pendingImportCount;
    finishImportBatchIfDone();
}

void MaterialsMgmt::scheduleImportRecordsFlush()
{
    // The batch's last record is written at once; earlier ones gather for a
    // moment, so a thousand copies make a few transactions, not a thousand.
    if (int(m_pendingImportRecords.size()) >= m_pendingImportCount) {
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
    if (!m_importFlushTimer->isActive())
        m_importFlushTimer->start();
}

void MaterialsMgmt::flushPendingImportRecords()
{
    if (m_pendingImportRecords.empty())
        return;
    // The copies of these records wrote their new paths before handing the
    // records over; they go first, so a finished batch never points at its
    // sources.
    if (MaterialManager *materials = findMaterialManager())
        materials->flushPendingDirs();
    FileMgmtDatabase *database = findFileMgmtDatabase();
    if (!database || !database->updateBatchRemanentInfoToDB(m_pendingImportRecords))
        return;
    m_pendingImportCount -= int(m_pendingImportRecords.size());
    m_pendingImportRecords.clear();
    finishImportBatchIfDone();
}

void MaterialsMgmt::finishImportBatchIfDone()
{
    if (m_pendingImportCount == 0 && m_pendingImportRecords.empty()
        && (!m_resolvingDuplicates || m_duplicateAccepted == 1))
        emit signalMaterialUpdated();
}

void MaterialsMgmt::reportImportResult(const QString &successText)
{
    const int failed = std::exchange(m_failedCopyCount, 0);
    const int copied = std::exchange(m_copiedCount, 0);
    if (failed > 0)
        showMessageTip(this, 1, tr("PicturesCouldNotBeCopied").arg(failed).arg(m_failedCopyReason));
    m_failedCopyReason.clear();
    if (!successText.isEmpty() && (failed == 0 || copied > 0))
        showMessageTip(this, 0, successText);
}

void MaterialsMgmt::onReMoveOrignalPath()
{
    if (tabWidget && tabWidget->currentIndex() != 0) {
        reportImportResult(tr("ImportingSucceeded"));
        return;
    }
    if (m_cutImportPending) {
        m_cutImportPending = false;
        removeCutSources();
    }
    const QString name =
        m_collectionColumn ? QString::fromStdString(m_collectionColumn->currentCollectionName()) : QString();
    if (!name.isEmpty())
        reportImportResult(tr("SelectedFootageImporEkxnogdc").arg(name));
    else
        reportImportResult(QString());
}

void MaterialsMgmt::removeCutSources()
{
    const std::vector<std::string> sources = std::move(m_cutImportSources);
    const std::map<std::string, int> ids = std::move(m_cutImportIds);
    m_cutImportSources.clear();
    m_cutImportIds.clear();
    if (sources.empty() || !m_cutImportIsCut)
        return;
    MaterialManager *materials = findMaterialManager();
    if (!materials)
        return;
    // Copies finished on thread A may still wait for their new paths.
    materials->flushPendingDirs();
    std::vector<std::string> copied;
    for (const std::string &source : sources) {
        const auto id = ids.find(source);
        const Material *material = id == ids.end() ? nullptr : materials->findMaterial(id->second);
        if (!material)
            continue;
        const std::string copy = material->getFileDir();
        if (copy != source && QFileInfo(QString::fromStdString(copy)).isFile())
            copied.push_back(source);
    }
    std::vector<std::string> removed;
    removeLocalFiles(removed, copied);

    // A clipboard that still lists the pasted files is stale now; a later one
    // belongs to the user.
    std::vector<std::string> listed = clipboardLocalFiles();
    std::vector<std::string> pasted = sources;
    std::sort(listed.begin(), listed.end());
    std::sort(pasted.begin(), pasted.end());
    if (m_clipboard && !listed.empty() && listed == pasted)
        m_clipboard->clear(QClipboard::Clipboard);
}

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

int MaterialsMgmt::showModalTip(int dialogModel, const QString &text)
{
    TesselControl::CModalTipDialog tip(this);
    tip.setDialogModel(TesselControl::CModalTipDialog::ModalTipDialogModel(dialogModel));
    tip.setContentText(text);
    return tip.exec();
}

} // namespace Ovrana
