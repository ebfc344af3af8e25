// Deleting pictures (to the trash, out of a user collection, for good, and
// local files to the desktop trash), emptying the trash and refreshing the
// file states of the pictures shown.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/TServer.h"
#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/ICollectionDelegate.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/LocalTabPreview.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CTreeView.h"
#include "platform/win/WinRecycleBin.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/util/ChunkSplit.h"

#include <QAbstractProxyModel>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>

#include <future>
#include <stdexcept>

namespace Ovrana {

namespace {

// The most pictures the trash may hold; deleteValidMaterials measures the remaining room against
// it.
constexpr int TrashLimit = 10240;
// This and the next three are compared with checkedSystemButtonId() to tell which fixed group is
// shown.
constexpr int AllPicturesId = -2;
constexpr int ManagedId = -3;
constexpr int UnmanagedId = -4;
constexpr int TrashId = -5;
constexpr int FilePathRole = QFileSystemModel::FilePathRole;

// Ids of pictures whose file belongs to the library (may be erased).
std::vector<int> ownedFileIds(const MaterialManager &materials, const std::vector<int> &ids, bool *allFound)
{
    // An id without a picture clears allFound, but the remaining ids are still gathered; the
    // caller decides whether a gap matters. References are left out, so their files stay on disk.
    std::vector<int> files;
    *allFound = true;
    for (const int id : ids) {
        const Material *picture = materials.findMaterial(id);
        if (!picture)
            *allFound = false;
        else if (!picture->isReference())
            files.push_back(id);
    }
    return files;
}

// The library's yes/no question; true when confirmed.
bool ask(QWidget *parent, int icon, const QString &text, const QString &boxText = QString(), bool *boxChecked = nullptr)
{
    CheckBoxDialogWithButton question(false, parent);
    question.setTipIcon(icon);
    // The check box appears only if the caller passed a place for its answer.
    question.setCheckBoxInfo(boxChecked != nullptr, boxText);
    question.setChecked(false);
    question.setMessage(text);
    const bool accepted = question.exec() != 0;
    // Written on refusal too, so the caller must look at the return value first.
    if (boxChecked)
        *boxChecked = question.isChecked();
    return accepted;
}

} // namespace

// Puts a warning in front of a delete question when pictures about to go are open with unsaved
// changes. If none are, or the managers are missing, the question comes back unchanged.
QString MaterialsMgmt::withUnsavedOpenNote(const QString &question, const std::vector<int> &ids) const
{
    CollectionManager *collections = findCollectionManager();
    MaterialManager *materials = findMaterialManager();
    TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
    if (!work || !materials)
        return question;
    QStringList names;
    for (const int id : ids) {
        const Material *entry = materials->findMaterial(id);
        // A picture that is not open gives no TakedMaterial here, which the next test relies on.
        const TakedMaterial *open = work->getTakedMaterial(work->openedTakedIdOfLibraryPicture(id));
        if (entry && open && open->isModified())
            names << QString::fromStdString(entry->fileName());
    }
    if (names.isEmpty())
        return question;
    // The number of names picks the plural form and the joined names fill %1: two pictures give a
    // count of 2 and "a.jpg, b.jpg".
    return tr("OpenWithUnsavedChanges%1", nullptr, names.size()).arg(names.join(QStringLiteral(", ")))
           + QLatin1Char(' ') + question;
}

bool MaterialsMgmt::onDeletematerial(int id)
{
    return deleteMaterials({id});
}

// Splits the pictures by file state and treats the two groups differently: valid ones follow the
// rules of the group shown, invalid ones are deleted completely. False can mean a refused question
// as well as a failure.
bool MaterialsMgmt::deleteMaterials(const std::vector<int> &ids)
{
    if (ids.empty()) {
        showMessageTip(this, 2, tr("PleaseCheckTheMaterialFirst"));
        return false;
    }
    CollectionManager *collections = findCollectionManager();
    MaterialManager *materials = findMaterialManager();
    if (!collections || !materials)
        return false;
    std::vector<int> valid;
    std::vector<int> invalid;
    if (!splitByFileState(*materials, ids, true, valid, invalid))
        return false;
    // The valid ones go first, and their question may already mention the number of invalid ones.
    // Refusing it leaves the invalid pictures alone as well.
    if (!valid.empty() && !deleteValidMaterials(valid, int(invalid.size()))) {
        qDebug() << "deleteBatchMaterial failed.";
        return false;
    }
    if (invalid.empty())
        return true;
    // Invalid pictures never go to the trash.
    if (valid.empty()) {
        // Needed only when there are no valid pictures; otherwise the user has already answered in
        // deleteValidMaterials.
        const QString text = invalid.size() == 1 ? tr("TheSelectedInvalidMaLwsbEAfL")
                                                 : tr("InvalidMaterialWillBAWUVxkWD", nullptr, int(invalid.size()));
        if (!ask(this, CheckBoxDialogWithButton::Question, text))
            return false;
    }
    bool allFound = true;
    // allFound is not looked at here: a picture that cannot be found merely adds no file to erase.
    const std::vector<int> files = ownedFileIds(*materials, invalid, &allFound);
    // A file that cannot be erased is only logged, and the library entries are still removed
    // below.
    if (!files.empty() && !materials->deleteBatchOriginalFile(files))
        qDebug() << "deleteBatchOriginalFile failed.";
    if (!collections->deleteMaterialsCompletely(invalid)) {
        qDebug() << "deleteMaterialsCompletely failed.";
        return false;
    }
    return true;
}

// Checks the room in the trash, asks the question that fits the place shown, then acts. A user
// collection is tested before the fixed groups, and a group known to none of the branches returns
// false.
bool MaterialsMgmt::deleteValidMaterials(const std::vector<int> &ids, int invalidCount)
{
    CollectionManager *collections = findCollectionManager();
    if (!hasSystemButtonGroup() || !collections)
        return false;
    const int group = checkedSystemButtonId();
    Collection *current = m_collectionColumn->currentCollection();
    const int count = int(ids.size());

    if (group != TrashId) {
        Collection *trash = collections->getTrashCollection();
        // All or nothing: with 10230 pictures in the trash there is room for 10, so a request for
        // 12 is turned down whole and the message names the 10.
        const int room = TrashLimit - (trash ? trash->getMaterialCount() : 0);
        if (room <= 0) {
            showMessageTip(this, 2, tr("KbdlAiCKaBvlWuWkhV"));
            return false;
        }
        if (room < count) {
            showMessageTip(this, 2, tr("TheRemainingNumberOfsDTlntOI", nullptr, room));
            return false;
        }
    }

    if (current && current->getType() == Collection::CustomType) {
        const QString name = QString::fromStdString(current->getName());
        const QString text = invalidCount == 0 ? tr("ValidFootageWillBeRemxkFomVb", nullptr, count).arg(name)
                                               : tr("ValidFootageWillBeResATZAjqj", nullptr, count)
                                                     .arg(name, tr("InvalidPictureCount", nullptr, invalidCount));
        // Set by the check box in the question: ticked moves the pictures to the trash, unticked
        // only takes them out of this collection.
        bool toTrash = false;
        if (!ask(this, CheckBoxDialogWithButton::Information, text, tr("SimultaneouslyMoveTorwlNTUu"), &toTrash))
            return false;
        if (!toTrash) {
            // The pictures only leave this collection.
            if (current->removeMaterials(ids))
                return true;
            qDebug() << "removeMaterials failed.";
            return false;
        }
        if (collections->deleteMaterialsToTrash(ids))
            return true;
        qDebug() << "deleteMaterialsToTrash failed.";
        return false;
    }
    // From the trash the deletion is final, so this question carries the note about unsaved
    // changes, unlike the ones that only move pictures.
    if (group == TrashId) {
        if (!ask(this, CheckBoxDialogWithButton::Information, withUnsavedOpenNote(tr("TheMaterialInformatiUAPtGBqg"), ids)))
            return false;
        if (deleteMaterialsFromTrash(ids))
            return true;
        qDebug() << "deleteMaterialsFromTrash failed.";
        return false;
    }
    if (group == AllPicturesId || group == ManagedId || group == UnmanagedId) {
        const QString text = invalidCount > 0 ? tr("ValidFootageWillBeMoaMeXIUyS", nullptr, count)
                                                    .arg(tr("InvalidPictureCount", nullptr, invalidCount))
                                              : tr("ValidFootageWillBeMoRutHSuil", nullptr, count);
        if (!ask(this, CheckBoxDialogWithButton::Question, text))
            return false;
        if (collections->deleteMaterialsToTrash(ids))
            return true;
        qDebug() << "deleteMaterialsToTrash failed.";
        return false;
    }
    return false;
}

// Deletes for good without asking; the callers have asked before. The return value depends on
// removing the library records, while trouble with the delegate or the files is only logged.
bool MaterialsMgmt::deleteMaterialsFromTrash(const std::vector<int> &ids)
{
    MaterialManager *materials = findMaterialManager();
    if (!materials)
        return false;
    bool allFound = true;
    // Must come before the records are deleted, since findMaterial is what tells owned files from
    // references.
    const std::vector<int> files = ownedFileIds(*materials, ids, &allFound);
    Collection *current = m_collectionColumn ? m_collectionColumn->currentCollection() : nullptr;
    if (!current)
        return false;
    // The collection hands out only a weak pointer; locking it keeps the delegate alive for the
    // call. If it is already gone, that counts as a failed update and the deletion goes on.
    const std::shared_ptr<ICollectionDelegate> memory = current->getPowerLossDelegate().lock();
    if (!memory || !memory->removeMaterials(ids))
        qDebug() << "update trashCollection failed.";
    // The files go while the records for these ids still exist; deleteBatchMaterial removes those
    // next.
    if (!files.empty() && !materials->deleteBatchOriginalFile(files))
        qDebug() << "deleteBatchOriginalFile failed.";
    if (!materials->deleteBatchMaterial(ids)) {
        qDebug() << "deleteBatchMaterial failed.";
        return false;
    }
    refreshAfterRestore();
    return true;
}

void MaterialsMgmt::onClearnCollection()
{
    Collection *current = m_collectionColumn ? m_collectionColumn->currentCollection() : nullptr;
    if (!current)
        return;
    // A copy of its own, so the list stays the same while the deletion changes the collection.
    const std::vector<int> ids = current->getMaterialIds();
    if (ids.empty())
        return;
    if (!ask(this, CheckBoxDialogWithButton::Information, withUnsavedOpenNote(tr("TheRecycleBinWillBeEnkJXwxsf"), ids)))
        return;
    if (!deleteMaterialsFromTrash(ids))
        showMessageTip(this, 1, tr("FailedToEmptyTheRecydvwZcZYx"));
}

// Deletes the checked pictures for good from whichever group is shown, without the stop in the
// trash that deleteMaterials makes for valid ones.
void MaterialsMgmt::deleteCheckedCompletely()
{
    const std::vector<int> ids = m_listModel->checkedMaterialIds();
    if (ids.empty()) {
        showMessageTip(this, 2, tr("PleaseCheckTheMaterialFirst"));
        return;
    }
    if (!ask(this, CheckBoxDialogWithButton::Question, withUnsavedOpenNote(tr("TheMaterialInformatiUAPtGBqg"), ids)))
        return;
    CollectionManager *collections = findCollectionManager();
    MaterialManager *materials = findMaterialManager();
    if (!collections || !materials || !hasSystemButtonGroup())
        return;
    // Pictures already in the trash take the route that also updates the trash collection's
    // delegate and refreshes the view.
    if (checkedSystemButtonId() == TrashId) {
        deleteMaterialsFromTrash(ids);
        return;
    }
    bool allFound = true;
    const std::vector<int> files = ownedFileIds(*materials, ids, &allFound);
    // Stricter than deleteMaterials: one unknown id stops the whole action before a file is
    // erased.
    if (!allFound)
        return;
    if (!files.empty() && !materials->deleteBatchOriginalFile(files))
        qDebug() << "deleteBatchOriginalFile failed.";
    if (!collections->deleteMaterialsCompletely(ids))
        qDebug() << "deleteMaterialsCompletely failed.";
}

// Tab 0 is the library and goes to deleteMaterials. Otherwise local files are moved to the desktop
// trash by workers, with the progress widget shown until the finish function below runs.
void MaterialsMgmt::deleteSelection()
{
    if (tabWidget->currentIndex() == 0) {
        deleteMaterials(m_listModel->checkedMaterialIds());
        return;
    }
    if (!m_localTree || !m_localFileView || !m_fileSystemModel)
        return;
    const QString folder = m_localTree->tree()->currentIndex().data(FilePathRole).toString();
    if (!QDir(folder).isReadable()) {
        showMessageTip(this, 2, tr("YouNeedPermissionToDOtaarHmj"));
        return;
    }
    QItemSelectionModel *selection = m_localFileView->itemSelectionModel();
    // Without selected rows the files of the whole folder are checked instead, so the question
    // further down may cover more than one highlighted file.
    const bool checked = selection && selection->hasSelection() ? checkLocalSelection() : checkLocalFolderFiles();
    if (!checked)
        return;
    std::vector<QString> paths;
    for (const std::string &path : selectedLocalFilePaths())
        paths.push_back(QString::fromStdString(path));
    const QString question = tr("DoYouWantToMoveTheFoGHlOUrsQ", nullptr, int(paths.size()));
    if (!ask(this, CheckBoxDialogWithButton::Question, question))
        return;
    // Created on first use and kept for later deletions; previewTabWidget owns it.
    if (!m_progressWidget)
        m_progressWidget = new ProgressWidget(previewTabWidget);
    m_progressWidget->setBusy(true);
    m_progressWidget->showOverParent();

    // Nothing of the folder is watched while its files go.
    const QString root = m_fileSystemModel->rootPath();
    m_localFileView->showFolder(m_fileSystemModel->setRootPath(m_fileSystemModel->myComputer().toString()));

    // The workers may finish after this widget is gone; the guarded pointer is then null and
    // finish does nothing.
    const QPointer<MaterialsMgmt> self(this);
    // Touches widgets, so it may run only on the main thread: the waiting job posts it there, and
    // the fallback below calls it directly.
    const auto finish = [self, root](bool succeeded) {
        if (!self)
            return;
        self->m_localFileView->showFolder(self->m_fileSystemModel->setRootPath(root));
        if (self->m_progressWidget)
            self->m_progressWidget->resetAndHide();
        if (succeeded)
            self->showMessageTip(self, 0, tr("TheSelectedMaterialWYfqkgAA"));
        else
            self->showMessageTip(self, 2, tr("TheSelectedMaterialFyuVveJnZ"));
    };

    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    TServer *server = TServer::instance();
    try {
        // Throwing sends a missing pool or server down the same path as a pool that refuses the
        // work.
        if (!pool || !server)
            throw std::runtime_error("no pool");
        // Futures cannot be copied, and the list must outlive this method, so the waiting job
        // shares ownership of it.
        auto results = std::make_shared<std::vector<std::future<bool>>>();
        for (const std::vector<QString> &chunk : splitIntoChunks(paths, pool->workerCount()))
            results->push_back(pool->enqueueWithFuture(3, [chunk] { return deleteFilesToRecycleBin(chunk); }));
        // Waits in a worker, so the window stays responsive while the files go. It is queued after
        // the chunks it waits for.
        pool->enqueueWithFuture(3, [results, server, finish] {
            bool succeeded = true;
            // get() stands before the && on purpose: after one failed chunk the others are still
            // waited for, so the folder is not shown again while files are being moved.
            for (std::future<bool> &result : *results)
                succeeded = result.get() && succeeded;
            server->runOnMain([finish, succeeded] { finish(succeeded); });
        });
    } catch (const std::exception &) {
        // A stopped pool: the files go from here.
        finish(deleteFilesToRecycleBin(paths));
    }
}

std::vector<std::vector<QString>> MaterialsMgmt::splitIntoChunks(const std::vector<QString> &paths, int n)
{
    // A negative n becomes 0; converted directly to an unsigned size, -1 would turn into a huge
    // number of chunks.
    return chunkEvenly(paths, std::size_t(n > 0 ? n : 0));
}

// Called from worker threads without an instance, so it must not touch widgets.
bool MaterialsMgmt::deleteFilesToRecycleBin(const std::vector<QString> &paths)
{
    // Nothing to delete counts as success, so an empty chunk does not spoil the overall result.
    if (paths.empty())
        return true;
    QStringList list;
    for (const QString &path : paths)
        list << QDir::fromNativeSeparators(path.trimmed());
    return winplatform::deleteFileToCrash(list);
}

// Refreshes whichever tab is in front and scrolls it to the top on success. With nothing to
// refresh it returns without a message.
void MaterialsMgmt::refreshView()
{
    if (tabWidget->currentIndex() == 0) {
        if (!m_materialView)
            return;
        const std::vector<int> ids = m_materialView->getAllMaterialIds();
        if (ids.empty())
            return;
        if (refreshFileStates(ids)) {
            m_materialView->setScrollBarValue(0);
            showMessageTip(this, 0, tr("Refreshed"));
        } else {
            showMessageTip(this, 2, tr("RefreshFailed"));
        }
        return;
    }
    if (!m_localTree || !m_localFileView || !m_fileSystemModel)
        return;
    QModelIndex folder = m_localTree->tree()->currentIndex();
    // The tree may show the file system through a proxy. Its indexes are not valid for
    // m_fileSystemModel, so they are mapped back before rowCount is asked; the const_cast is there
    // because model() returns a const pointer.
    if (auto *proxy = qobject_cast<QAbstractProxyModel *>(const_cast<QAbstractItemModel *>(folder.model())))
        folder = proxy->mapToSource(folder);
    if (!folder.isValid() || folder.model() != m_fileSystemModel || m_fileSystemModel->rowCount(folder) == 0)
        return;
    if (m_localFileView->reloadThumbnails(folder.data(FilePathRole).toString())) {
        m_localFileView->setScrollValue(0);
        showMessageTip(this, 0, tr("Refreshed"));
    } else {
        showMessageTip(this, 2, tr("RefreshFailed"));
    }
}

// Compares the stored state of each picture with its file on disk. Newly lost files are flagged at
// once, while files that came back are read again by workers, so true does not mean that reading
// is done.
bool MaterialsMgmt::refreshFileStates(const std::vector<int> &ids)
{
    // Without any library there is no folder to miss; the pictures are
    // still looked at.
    QString path = LocationsSetting().managePath();
    // With one kind of slash the last part is the folder name: "D:\Pics\Lib" gives "Lib" for the
    // message.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!path.isEmpty() && !isLibraryFolderPresent()) {
        showLibraryFolderMissing(path.section(QLatin1Char('/'), -1), path);
        return false;
    }
    MaterialManager *materials = findMaterialManager();
    if (!materials || !hasSystemButtonGroup())
        return false;
    // In the trash only thumbnails are dropped and lost flags stay as they are. An unknown id ends
    // the loop here but still counts as success, whereas outside the trash it makes the refresh
    // fail.
    if (checkedSystemButtonId() == TrashId) {
        for (const int id : ids) {
            Material *picture = materials->findMaterial(id);
            if (!picture)
                break;
            if (!QFile::exists(QString::fromStdString(picture->getFileDir())) || picture->isThumbnailOutdated())
                picture->releaseThumbnail();
        }
        return true;
    }
    std::vector<int> lost;
    std::vector<Material *> back;
    bool thumbnailDropped = false;
    for (const int id : ids) {
        Material *picture = materials->findMaterial(id);
        if (!picture)
            return false;
        const bool present = QFile::exists(QString::fromStdString(picture->getFileDir()));
        // Only changes are collected: a picture already flagged lost whose file is still missing
        // needs no new write.
        if (!present && picture->getMaterialFlag() != MaterialFlagLost)
            lost.push_back(id);
        else if (present && picture->getMaterialFlag() == MaterialFlagLost)
            back.push_back(picture);
        // A file written behind the library's back gets a new thumbnail.
        if (present && picture->isThumbnailOutdated()) {
            picture->releaseThumbnail();
            thumbnailDropped = true;
        }
    }
    if (!lost.empty()) {
        // The flag is set by two calls, this one and then the one for the database; the second is
        // not tried if the first fails.
        if (!materials->setBatchMaterialFlag(lost, MaterialFlagLost))
            return false;
        if (!materials->modBatchMaterialFlag(lost, MaterialFlagLost)) {
            qDebug() << "modBatchMaterialFlag to FILELOSS in DB failed.";
            return false;
        }
    }
    if ((!lost.empty() && back.empty()) || thumbnailDropped) {
        // The list may have fewer rows than there are ids, so the smaller number counts: 5 ids and
        // 3 rows give 2 as the last row. If either is empty the result is -1 and no signal is
        // sent.
        const int last = qMin(int(ids.size()), m_listModel->rowCount()) - 1;
        if (last >= 0)
            emit m_listModel->dataChanged(m_listModel->index(0, 0), m_listModel->index(last, 0), {Qt::DisplayRole});
    }
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    TServer *server = TServer::instance();
    // Without workers the returned files are not read, but the states found so far stand, so the
    // refresh still succeeds.
    if (!pool || !server)
        return true;
    const QPointer<MaterialsMgmt> self(this);
    for (const Material *picture : back) {
        // Plain values are copied out because the picture may be gone by the time the job runs.
        const int id = picture->getId();
        const std::string path = picture->getFileDir();
        const bool isReference = picture->isReference();
        pool->enqueue([materials, server, self, id, path, isReference] {
            MaterialInfo info;
            // An unreadable file ends the job quietly, and the picture keeps its lost flag.
            if (!materials->readFileInfo(info, path))
                return;
            // The reader gets only a path, so the id and the reference mark are filled in from the
            // known picture; the result then belongs to the existing entry.
            info.rowid = id;
            info.is_reference = isReference;
            // The signal is sent from the main thread, where the guarded pointer can be tested
            // without the widget being destroyed in between.
            server->runOnMain([self, info, id] {
                if (self)
                    emit self->signalMaterialAnalyzeFinished(nullptr, info, id, false);
            });
        });
    }
    return true;
}

} // namespace Ovrana
