// Files as files: cut, copy and paste between the local folders, the library
// and the system file browser, copying a path and showing an entry in the
// file browser.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/control/collection/Collection.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/LocalTabPreview.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/CTreeView.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/DesktopOpening.h"

#include <QAction>
#include <QClipboard>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QTabWidget>

#include <set>

namespace Ovrana {

namespace {

// Moves files between the clipboard, the local folders and the library, and opens entries in the
// system file browser. Copy and cut differ only in the flag that goes on the clipboard with the
// paths; pasteFiles reads both back and goes one of two ways. On tab 1 copyLocalFiles writes into
// the selected or shown folder, first the files whose names are free, then those that need a
// question, and a cut removes only sources whose copy was written. Otherwise the files go to
// importFiles, with the paste marked as pending beforehand. The small helpers work on paths with
// forward slashes.
QString toQ(const std::string &text)
{
    return QString::fromStdString(text);
}

// Takes what follows the last slash: "/pics/a.jpg" gives "a.jpg", and a path without a slash comes
// back whole. Backslashes do not split, so they must be replaced before the call.
std::string fileNameOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The counterpart of fileNameOf: "/pics/a.jpg" gives "/pics", without the slash. A path that has
// no slash gives an empty string.
std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// An invalid index has no data, so it gives an empty path and not an error.
QString pathOf(const QModelIndex &index)
{
    return index.data(QFileSystemModel::FilePathRole).toString();
}

// The selected entries of the local view, one index a row, in selection order.
QModelIndexList selectedLocalEntries(const QItemSelectionModel *selection)
{
    QModelIndexList entries;
    // The selection holds one index for each cell, so a selected row with four columns arrives
    // four times. Column 0 stands for the row, and the set of paths lets it in once.
    QSet<QString> seen;
    for (const QModelIndex &index : selection->selectedIndexes()) {
        const QModelIndex entry = index.siblingAtColumn(0);
        const QString path = pathOf(entry);
        if (!seen.contains(path)) {
            seen.insert(path);
            entries.append(entry);
        }
    }
    return entries;
}

// The files of the folder on disk, for names the file model has not seen yet.
std::set<std::string> filesOnDisk(const std::string &folder)
{
    std::set<std::string> names;
    // Hidden and system entries occupy a name just as well. Left out, such a name would look free
    // and the copy onto it would fail.
    for (const QString &name : QDir(toQ(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System))
        names.insert(name.toStdString());
    return names;
}

} // namespace

void MaterialsMgmt::copyLocalSelection()
{
    putLocalSelectionOnClipboard(true);
}

void MaterialsMgmt::cutLocalSelection()
{
    putLocalSelectionOnClipboard(false);
}

// Both clipboard commands end here. Whether the files may be read is tested once, on the folder of
// the first entry, before any path is collected.
void MaterialsMgmt::putLocalSelectionOnClipboard(bool isCopy)
{
    QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
    if (!selection || !selection->hasSelection())
        return;
    // The test for a selection above guarantees at least one entry, which entries.first() needs.
    const QModelIndexList entries = selectedLocalEntries(selection);
    QString folder = pathOf(entries.first()).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "/pics/a.jpg" becomes "/pics". For "/a.jpg" nothing is left, so the next test puts "/" in
    // its place; QDir takes an empty path for the current directory.
    folder = folder.left(folder.lastIndexOf(QLatin1Char('/')));
    if (!QDir(folder.isEmpty() ? QStringLiteral("/") : folder).isReadable()) {
        showMessageTip(this, 2, tr("YouNeedPermissionToDOtaarHmj"));
        return;
    }
    std::vector<std::string> paths;
    for (const QModelIndex &entry : entries) {
        const QString path = pathOf(entry);
        // Folders are left out, so a selection of folders alone hands over an empty list.
        if (!QFileInfo(path).isDir())
            paths.push_back(path.toStdString());
    }
    putFilesOnClipboard(isCopy, paths);
}

void MaterialsMgmt::pasteFiles()
{
    const std::vector<std::string> paths = clipboardLocalFiles();
    const int effect = clipboardDropEffect();
    if (paths.empty() || effect == -1)
        return;
    // An effect of 5 is a copy. Whatever else gets past the test for -1 is handled as a cut, which
    // may remove the sources.
    const bool isCopy = effect == 5;
    // The folder of the first file stands for all of them in both same-folder tests below.
    const QString sourceFolder = toQ(folderOf(paths.front()));

    if (tabWidget && tabWidget->currentIndex() == 1) {
        QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
        if (!selection)
            return;
        // A selected folder takes the files; a selected file leaves them in
        // the folder shown.
        QModelIndex target;
        if (selection->hasSelection()) {
            // With several entries selected, the current one decides about the target.
            const QModelIndex current = selection->currentIndex().siblingAtColumn(0);
            if (QFileInfo(pathOf(current)).isDir())
                target = current;
        }
        if (!target.isValid())
            target = shownLocalFolder();
        if (!target.isValid())
            return;
        // Without this stop a cut into its own folder would run as an in-place copy and then
        // remove the source: "a.jpg" would end up as "a-copy.jpg". A copy may go on, because it
        // gets a new name there.
        if (!isCopy && QDir(sourceFolder) == QDir(pathOf(target))) {
            showMessageTip(this, 1, tr("TheDestinationPathIsbHairae"));
            m_localFileView->deselectAll();
            return;
        }
        const std::vector<std::string> written = copyLocalFiles(paths, isCopy, target);
        if (written.empty()) {
            showMessageTip(this, 2, tr("FailedToPastedgJnsHTRnz"));
        } else {
            const QString root = m_fileSystemModel ? m_fileSystemModel->rootPath() : QString();
            const int count = int(written.size());
            const QString text = isCopy ? tr("LocalCopyWasSuccessfUJeVaMhV", nullptr, count)
                                        : tr("LocalFootageWasSuccezVMhACMa", nullptr, count);
            showMessageTip(this, 0, text.arg(root));
        }
        m_localFileView->deselectAll();
        // Copied files stay on the clipboard for further pastes; a cut list serves one paste.
        if (!isCopy && m_clipboard)
            m_clipboard->clear(QClipboard::Clipboard);
        return;
    }

    Collection *collection = m_collectionColumn ? m_collectionColumn->currentCollection() : nullptr;
    if (!collection)
        return;
    const QString library = LocationsSetting().managePath().replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An import copies into the library folder, so files cut from that very folder have nowhere to
    // go.
    if (!isCopy && QDir(sourceFolder) == QDir(library)) {
        QString name = m_collectionColumn->allCollectionText();
        // Cuts the text at the last opening bracket: "Pictures (12)" gives "Pictures". Without a
        // bracket the index is -1 and left() keeps the whole text.
        name = name.left(name.lastIndexOf(QLatin1Char('('))).trimmed();
        showMessageTip(this, 2, tr("FilesToBeClippedAlreWVyLvgpJ").arg(name));
        return;
    }
    QStringList files;
    for (const std::string &path : paths)
        files.append(toQ(path));
    // Must be set before the call, because importFiles looks at the flag when it records the
    // pasted sources and whether they were cut. It is set for copies too. A failed import takes it
    // back, so that the next import is not handled as a paste.
    setCutImportPending(true);
    // Other kinds of collection pass null, and the pictures then go to the library alone.
    Collection *target = collection->getType() == Collection::CustomType ? collection : nullptr;
    if (!importFiles(files, target, false)) {
        qDebug() << "refreshCurCollectionList failed.";
        setCutImportPending(false);
    }
}

// The current folder of the tree comes first; the file view is asked when there is no tree or
// nothing is current in it. The result may be invalid, so callers have to test it.
QModelIndex MaterialsMgmt::shownLocalFolder() const
{
    if (m_localTree && m_localTree->tree()) {
        const QModelIndex current = m_localTree->tree()->currentIndex();
        if (current.isValid())
            return current;
    }
    return m_localFileView ? m_localFileView->shownFolder() : QModelIndex();
}

// Asks the file view for a name first and the disk after it. copyLocalFiles reads an unchanged
// name as "no conflict", and copyConflictingFiles calls this again just before it writes.
std::string MaterialsMgmt::freeLocalName(const std::string &name, const std::string &targetDir)
{
    std::string unique;
    if (m_localFileView && m_fileSystemModel)
        unique = m_localFileView->makeUniqueFileName(name, m_fileSystemModel->index(toQ(targetDir)));
    // The file model learns of new files late; the disk has the last word.
    if (unique.empty() || QFileInfo::exists(toQ(targetDir + "/" + unique)))
        unique = LocalFileView::uniqueNameAmong(name, filesOnDisk(targetDir));
    return unique;
}

// Returns the paths of the written copies. An empty result means that nothing was pasted, and
// pasteFiles reports it as a failure.
std::vector<std::string> MaterialsMgmt::copyLocalFiles(const std::vector<std::string> &paths, bool isCopy,
                                                       const QModelIndex &targetFolder)
{
    std::vector<std::string> result;
    if (paths.empty() || !targetFolder.isValid())
        return result;
    const std::string targetDir = pathOf(targetFolder).toStdString();
    std::vector<std::string> plain;
    std::vector<std::string> conflicts;
    // In the source folder each name is taken by the source itself, so the test below would ask
    // about every file. copyFilesPlain makes "-copy" names there without asking.
    if (QDir(toQ(folderOf(paths.front()))) == QDir(toQ(targetDir))) {
        plain = paths;
    } else {
        for (const std::string &path : paths) {
            const std::string name = fileNameOf(path);
            (freeLocalName(name, targetDir) != name ? conflicts : plain).push_back(path);
        }
    }
    if (plain.empty() && conflicts.empty())
        return result;

    if (!plain.empty()) {
        std::vector<std::string> copied;
        const bool allCopied = copyFilesPlain(copied, plain, targetDir);
        // Copies run in order, so the written ones are the first sources.
        const std::vector<std::string> copiedSources(plain.begin(), plain.begin() + std::ptrdiff_t(copied.size()));
        // If the third of five copies fails, `copied` holds two paths, and a cut removes the first
        // two sources and no more.
        if (!isCopy) {
            std::vector<std::string> removed;
            removeLocalFiles(removed, copiedSources);
        }
        result = copied;
        // A failed plain copy ends the paste before any question is asked. What was written so far
        // is still returned.
        if (!allCopied) {
            qDebug() << "copyLocalFiles failed.";
            return result;
        }
    }
    if (!conflicts.empty()) {
        std::vector<std::string> sources;
        // `sources` receives only files that were accepted and copied, so a cut leaves the
        // declined ones where they are.
        copyConflictingFiles(sources, result, conflicts, targetDir);
        if (!isCopy) {
            std::vector<std::string> removed;
            removeLocalFiles(removed, sources);
        }
    }
    return result;
}

// Copies in the given order and stops at the first failure, so `copied` matches the beginning of
// `paths` one to one. copyLocalFiles relies on this when it removes the sources of a cut; skipping
// a failed file here would make it remove the wrong ones.
bool MaterialsMgmt::copyFilesPlain(std::vector<std::string> &copied, const std::vector<std::string> &paths,
                                   const std::string &targetDir)
{
    if (paths.empty())
        return false;
    const bool inPlace = QDir(toQ(folderOf(paths.front()))) == QDir(toQ(targetDir));
    std::set<std::string> names;
    if (inPlace) {
        const QModelIndex folder = m_fileSystemModel ? m_fileSystemModel->index(toQ(targetDir)) : QModelIndex();
        for (const std::string &name : folderFileNames(folder))
            names.insert(name);
        const std::set<std::string> onDisk = filesOnDisk(targetDir);
        names.insert(onDisk.begin(), onDisk.end());
    }
    for (const std::string &path : paths) {
        std::string name = fileNameOf(path);
        if (inPlace) {
            // The last dot splits the name: "a.tar.gz" becomes "a.tar-copy.gz".
            const std::size_t dot = name.rfind('.');
            const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
            const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
            name = base + "-copy" + ext;
            // Tries "a-copy.jpg", then "a-copy (2).jpg", "a-copy (3).jpg" and so on until a name
            // is free.
            for (int k = 2; names.count(name); ++k)
                name = base + "-copy (" + std::to_string(k) + ")" + ext;
        }
        const std::string target = targetDir + "/" + name;
        // QFile::copy does not overwrite. A name taken since the check makes the copy fail and
        // leaves the existing file as it was.
        if (!QFile::copy(toQ(path), toQ(target))) {
            qDebug() << toQ(path) << "copy failed";
            return false;
        }
        // Also reserves the name against the sources still to come in this run.
        names.insert(name);
        copied.push_back(target);
    }
    return true;
}

// Asks about one file after the other and fills the two lists in step. Refusing a question ends
// the run while more files follow, but skips just the one file when it is the last. A copy that
// fails is logged and the others go on.
void MaterialsMgmt::copyConflictingFiles(std::vector<std::string> &copiedSources,
                                         std::vector<std::string> &copiedTargets,
                                         const std::vector<std::string> &conflicts, const std::string &targetDir)
{
    std::size_t remaining = conflicts.size();
    std::set<std::string> open(conflicts.begin(), conflicts.end());
    const auto copyOne = [&](const std::string &path) {
        // The name is worked out anew, not taken from the question: an earlier copy or another
        // program may have used it while the dialog was open.
        const std::string target = targetDir + "/" + freeLocalName(fileNameOf(path), targetDir);
        if (!QFile::copy(toQ(path), toQ(target))) {
            qDebug() << toQ(path) << "copy failed";
            return;
        }
        copiedSources.push_back(path);
        copiedTargets.push_back(target);
    };
    for (const std::string &path : conflicts) {
        const std::string unique = freeLocalName(fileNameOf(path), targetDir);
        const QString message = tr("TheFileAlreadyExistsNziQHfbp").arg(toQ(path), toQ(targetDir), toQ(unique));
        CheckBoxDialogWithButton question(false, this);
        question.setMessage(message);
        question.setChecked(false);
        if (remaining > 1) {
            // Counted down first, so the check box names the files after this one: with three
            // conflicts it says 2, then 1, and the third question has no check box.
            --remaining;
            question.setTipIcon(CheckBoxDialogWithButton::Question);
            question.setCheckBoxInfo(true, tr("DoThisForTheNextStorcWfxqrsL", nullptr, int(remaining)));
            if (question.exec() == 0)
                return;
            if (question.isChecked()) {
                // The current file has not left `open` yet, so it is copied together with all the
                // unanswered ones.
                for (const std::string &left : open)
                    copyOne(left);
                return;
            }
            open.erase(path);
            copyOne(path);
        } else {
            question.setTipIcon(CheckBoxDialogWithButton::Information);
            question.setCheckBoxInfo(false, QString());
            if (question.exec() != 0)
                copyOne(path);
            open.erase(path);
        }
    }
}

// Knows only the entries the file model has loaded so far, which is why copyFilesPlain adds the
// names found on disk.
std::vector<std::string> MaterialsMgmt::folderFileNames(const QModelIndex &folder) const
{
    std::vector<std::string> names;
    if (!m_fileSystemModel || !folder.isValid())
        return names;
    // The lookup by path gives an index in column 0; QFileSystemModel reports no rows below any
    // other column.
    const QModelIndex parent = m_fileSystemModel->index(pathOf(folder));
    const int rows = m_fileSystemModel->rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex entry = m_fileSystemModel->index(row, 0, parent);
        if (QFileInfo(pathOf(entry)).isFile())
            names.push_back(entry.data(QFileSystemModel::FileNameRole).toString().toStdString());
    }
    return names;
}

void MaterialsMgmt::copyLocalPath()
{
    QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
    if (!selection)
        return;
    // Without a selection the path of the shown folder is copied.
    const QModelIndex index =
        selection->hasSelection() ? selection->currentIndex().siblingAtColumn(0) : shownLocalFolder();
    if (index.isValid())
        setClipboardText(pathOf(index));
}

// On tab 1 this shows the last selected entry, or the shown folder if nothing is selected.
// Elsewhere it shows the last checked picture, or the library folder if none is checked.
void MaterialsMgmt::showInFolder()
{
    if (tabWidget && tabWidget->currentIndex() == 1) {
        QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
        if (!selection)
            return;
        const QModelIndex shown = shownLocalFolder();
        if (!shown.isValid())
            return;
        if (!selection->hasSelection()) {
            // The folder itself, selected in its parent.
            if (shown.parent().isValid())
                showPathInFileManager(pathOf(shown));
            return;
        }
        const QModelIndexList entries = selectedLocalEntries(selection);
        showPathInFileManager(pathOf(entries.last()));
        return;
    }

    const std::vector<int> checked = m_listModel->checkedMaterialIds();
    if (checked.empty()) {
        const QString library = LocationsSetting().managePath().replace(QLatin1Char('\\'), QLatin1Char('/'));
        showPathInFileManager(library);
        return;
    }
    MaterialManager *manager = findMaterialManager();
    const Material *material = manager ? manager->findMaterial(checked.back()) : nullptr;
    if (!material) {
        qCritical() << "[FAIL]" << "Null Pointer.";
        return;
    }
    switch (material->checkFileState()) {
    case 2: showMessageTip(this, 1, tr("IsInvalidMaterialKaODWzboYK").arg(toQ(material->fileName()))); return;
    case 0: showMessageTip(this, 1, tr("NlPQrJleNceWqEeFB").arg(toQ(material->fileName()))); return;
    default: break;
    }
    // "/lib//a.jpg" splits into "lib" and "a.jpg" and is joined again as "/lib/a.jpg".
    const QStringList parts =
        toQ(material->getFileDir()).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'),
                                                                                      Qt::SkipEmptyParts);
    // The sections are joined again without the empty ones; a Linux path keeps its root.
    const QString path = QLatin1Char('/') + parts.join(QLatin1Char('/'));
    showPathInFileManager(path);
}

void MaterialsMgmt::showPathInFileManager(const QString &path)
{
    // The callback brings the reason for a failure back to this window as a message.
    DesktopOpening::showInFolder(path, this, [this](const QString &why) { showMessageTip(this, 1, why); });
}

void MaterialsMgmt::setLocalActionsVisible(bool visible)
{
    for (int id : {3, 4, 6, 8, 7, 9, 11, 22}) {
        // An id without an action gives null here and is passed over.
        if (QAction *action = m_fileActions.value(id))
            action->setVisible(visible);
    }
}

// Keeps folders in the list, unlike putLocalSelectionOnClipboard.
QStringList MaterialsMgmt::selectedLocalEntryPaths() const
{
    QStringList paths;
    QItemSelectionModel *selection = m_localFileView ? m_localFileView->itemSelectionModel() : nullptr;
    if (!selection)
        return paths;
    for (const QModelIndex &entry : selectedLocalEntries(selection)) {
        const QString path = pathOf(entry);
        if (!path.isEmpty())
            paths << path;
    }
    return paths;
}

} // namespace Ovrana
