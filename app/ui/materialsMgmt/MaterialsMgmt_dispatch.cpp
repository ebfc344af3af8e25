// The File-menu command dispatcher of the library tab, the enabled and
// visible state of its actions by column, collection and selection, and the
// path bar's edit commands.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/LocalTabPreview.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/CusEditComboBox.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CustomDialog.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CTreeView.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAction>
#include <QClipboard>
#include <QDebug>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPointer>
#include <QTabWidget>

#include <memory>

namespace Ovrana {

namespace {

// Runs the command that belongs to a number and works out which commands can be used at the
// moment. Changes of selection, checks, tab or folder contents meet in refreshActions, which
// passes them to the rules of the column shown. The library rules go by the number of checked
// pictures and the current collection; the local rules read the selection afresh and judge it by
// its folders. Local commands first run a check that may widen the selection, and the action then
// reads that selection again, so the check has to come first. Edits of the path bar have a small
// dispatcher of their own.
constexpr int LibraryColumn = 0;
constexpr int LocalFilesColumn = 1;
// Compared with a collection's getType(), not with the negative ids of the column's buttons.
constexpr int TrashType = 3;
constexpr int UserCollectionType = 5;

// These are hidden while another column is shown. Whether they are enabled is worked out
// separately, so an entry here changes visibility only.
const QList<int> LibraryOnlyActions{MaterialsMgmt::NewCollectionAction, MaterialsMgmt::ImportAction,
                                    MaterialsMgmt::DeleteTagAction,     MaterialsMgmt::DeleteCollectionAction,
                                    MaterialsMgmt::DeleteCompletelyAction, MaterialsMgmt::RenameAction};

} // namespace

// The number is the whole contract with the callers, so an existing case must keep its value.
void MaterialsMgmt::executeFileCommand(int code)
{
    switch (code) {
    case 0:
        if (m_collectionColumn)
            m_collectionColumn->addCollectionAndEdit();
        break;
    case 1:
        onLead();
        break;
    case 2:
        // The check comes first because it adds the files inside selected folders to the
        // selection, or takes the shown folder's files when nothing is selected. The import then
        // reads the result.
        if (checkLocalSelectionForImport())
            importLocalSelection(nullptr);
        break;
    case 3:
        if (checkLocalSelectionForImport())
            importLocalSelectionToCollection();
        break;
    case 4:
        analyseSelection();
        break;
    case 5:
    case 6:
    case 7:
    case 8: {
        // 5 and 6 need a selection, while 7 and 8 fall back on the shown folder. Within each pair
        // the first cuts and the second copies: 8 with nothing selected copies the shown folder's
        // files.
        const bool holdsPictures = code <= 6 ? checkLocalSelection() : checkLocalFolderFiles();
        if (!holdsPictures)
            showMessageTip(this, 2, tr("TheSelectedLocalMatezrJOrpji"));
        else if (code == 5 || code == 7)
            cutLocalSelection();
        else
            copyLocalSelection();
        break;
    }
    case 9:
        pasteFiles();
        break;
    case 11:
        copyLocalPath();
        break;
    case 14:
        showInFolder();
        break;
    case 17:
        analyseSelected();
        break;
    case 18:
        analyseAll();
        break;
    case 19:
        reportSelection();
        break;
    case 20:
        refreshView();
        break;
    case 21:
    case 22:
        deleteSelection();
        break;
    case 23:
        deleteCheckedCompletely();
        break;
    case 24:
        if (Collection *collection = m_collectionColumn ? m_collectionColumn->currentCollection() : nullptr)
            m_collectionColumn->deleteCustomCollection(collection);
        break;
    case 25:
        clearColorTag();
        break;
    case 26:
        renameSelection();
        break;
    default:
        // 10, 12, 13, 15, 16 and anything above 26 name no command.
        break;
    }
}

// The paths are gathered here and not handed in, so callers must have run the selection check
// before. A null target, as command 2 passes, names no collection; an empty selection ends
// quietly.
void MaterialsMgmt::importLocalSelection(Collection *target)
{
    QStringList paths;
    for (const std::string &path : selectedLocalFilePaths())
        paths << QString::fromStdString(path);
    if (paths.isEmpty())
        return;
    if (!importFiles(paths, target, false))
        qDebug() << (target ? "refreshCurCollectionList failed." : "refreshCurCollectionList failed");
}

void MaterialsMgmt::importLocalSelectionToCollection()
{
    if (!m_collectionColumn || !m_collectionColumn->collectionModel)
        return;
    // The dialog has this widget as its Qt parent, yet the unique_ptr deletes it first on each way
    // out; a deleted child leaves its parent's list, so it is not deleted twice.
    auto dialog = std::make_unique<CustomDialog>(m_collectionColumn->collectionModel, this);
    CustomDialog *chooser = dialog.get();
    // Adding a collection keeps the dialog open; its first row goes into editing only if the
    // collection was really created.
    connect(chooser, &CustomDialog::signalAddNewCollection, this, [this, chooser] {
        if (m_collectionColumn->createCustomCollection())
            chooser->editFirstRow();
    });
    if (TesselControl::runModal(chooser) != QDialog::Accepted)
        return;
    // The name is copied out before the reset, since chooser dangles afterwards. The reset takes
    // the dialog away before the import starts.
    const std::string name = chooser->selectedCollectionName().toStdString();
    dialog.reset();
    QStringList paths;
    for (const std::string &path : selectedLocalFilePaths())
        paths << QString::fromStdString(path);
    if (paths.isEmpty())
        return;
    CollectionManager *collections = findCollectionManager();
    if (!collections)
        return;
    // The dialog yields only a name, so the collection is looked up again among the custom ones.
    // If none has that name, nothing is imported.
    Collection *target = collections->findCollection(Collection::CustomType, name);
    if (!target)
        return;
    importLocalSelection(target);
}

// Any tab other than these two leaves the action states as they are.
void MaterialsMgmt::refreshActions(int selectedCount)
{
    if (!tabWidget)
        return;
    if (tabWidget->currentIndex() == LibraryColumn)
        refreshLibraryActions(selectedCount);
    else if (tabWidget->currentIndex() == LocalFilesColumn)
        refreshLocalActions(selectedCount);
}

// The two columns count different things: selected entries, folders included, for the local files,
// and checked pictures for the library.
int MaterialsMgmt::selectionCount() const
{
    if (!tabWidget)
        return 0;
    if (tabWidget->currentIndex() == LocalFilesColumn)
        return selectedLocalEntryPaths().size();
    return checkedMaterialCount();
}

void MaterialsMgmt::refreshCommandStates()
{
    refreshActions(selectionCount());
}

// Gives the folders whose contents decide the local commands. With nothing selected that is the
// folder shown in the tree, with only folders selected it is those, and with a file among them the
// list is empty: A, B and x.png give none. An empty list can also mean that no folder is shown, so
// callers look at the selection to tell the two apart.
QStringList MaterialsMgmt::judgedLocalFolders() const
{
    const QStringList selected = selectedLocalEntryPaths();
    if (selected.isEmpty()) {
        const QModelIndex current = m_localTree ? m_localTree->tree()->currentIndex() : QModelIndex();
        const QString shown = current.data(QFileSystemModel::FilePathRole).toString();
        return shown.isEmpty() ? QStringList() : QStringList{shown};
    }
    QStringList folders;
    for (const QString &path : selected) {
        // A selected file decides the commands on its own.
        if (!QFileInfo(path).isDir())
            return {};
        folders << path;
    }
    return folders;
}

// The folders are waited for before the states are worked out, because folderHasFiles decides most
// local commands and the menu is about to show them.
void MaterialsMgmt::onCommandMenuAboutToShow()
{
    if (tabWidget && tabWidget->currentIndex() == LocalFilesColumn && m_localFileView)
        m_localFileView->awaitFolders(judgedLocalFolders(), FolderReadWaitMs);
    refreshCommandStates();
}

void MaterialsMgmt::onListModelChecksChanged(const QVector<int> &roles)
{
    // A role list without the check state, such as one for a repainted thumbnail, is dropped; an
    // empty list means everything may have changed and goes on.
    if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole))
        return;
    const QPointer<MaterialsMgmt> self(this);
    // The object's address is part of the key, so two instances do not post under the same one.
    const std::string key =
        std::string("MaterialsMgmt_dispatch.cpp:checks:") + std::to_string(reinterpret_cast<quintptr>(this));
    // Both the widget and the column may have changed by the time the task runs, so they are
    // tested then, and the count is read then too instead of being carried along.
    postTaskWithLocation(key, [self] {
        if (!self || !self->libraryColumnShown())
            return;
        emit self->signalSelectedNumChanged(self->checkedMaterialCount());
        self->refreshCommandStates();
    });
}

// Sets the start states from the remembered collection type. Types 1 and 5 leave import and rename
// as they are. A user collection with pictures also keeps its analysis and report actions, while
// an empty one loses them.
void MaterialsMgmt::initActionStates()
{
    const int type = UIRecord().collectionType();
    if (type != 1 && type != UserCollectionType) {
        setFileActionEnabled(ImportAction, false);
        setFileActionEnabled(RenameAction, false);
    }
    if (type == UserCollectionType) {
        Collection *current = m_collectionColumn ? m_collectionColumn->currentCollection() : nullptr;
        if (current && current->isEmpty()) {
            for (const int id : {AddToWorkingAction, ShowInFolderAction, AnalyseAllAction, ReportAction})
                setFileActionEnabled(id, false);
            if (m_toolBar)
                m_toolBar->setAnalysisEnabled(false);
        }
    } else {
        for (const int id : {DeleteCollectionAction, AddToWorkingAction, ShowInFolderAction, AnalyseSelectedAction,
                             AnalyseAllAction, ReportAction})
            setFileActionEnabled(id, false);
        if (m_toolBar)
            m_toolBar->setAnalysisEnabled(false);
    }
    // These act on checked pictures, and none count as checked at the start.
    for (const int id : {DeleteTagAction, DeleteCompletelyAction, DeleteAction})
        setFileActionEnabled(id, false);
    if (m_toolBar)
        m_toolBar->setMoreEnabled(false);
    setLibraryActionsVisible(true);
}

void MaterialsMgmt::setLibraryActionsVisible(bool visible)
{
    for (const int id : LibraryOnlyActions) {
        if (QAction *action = fileAction(id))
            action->setVisible(visible);
    }
}

// Both groups are set on every call, so the actions of the column being left are hidden as well.
void MaterialsMgmt::showActionsForTab(int column)
{
    setLibraryActionsVisible(column == LibraryColumn);
    setLocalActionsVisible(column == LocalFilesColumn);
}

void MaterialsMgmt::refreshLibraryActions(int selectedCount)
{
    if (!hasSystemButtonGroup())
        return;
    const int n = selectedCount;
    const int checkedId = checkedSystemButtonId();
    // In the managed and unmanaged views the column's collection is not what is shown, so null is
    // used. The rules below then depend on checked pictures alone.
    Collection *collection = checkedId == MgmtTabPreview::ManagedId || checkedId == MgmtTabPreview::UnManagedId
                                 ? nullptr
                                 : m_collectionColumn->currentCollection();
    if (m_toolBar)
        m_toolBar->setMoreEnabled(n > 0);

    Qt::CheckState boxState = Qt::Unchecked;
    // The test for n > 0 keeps an empty view from counting 0 of 0 as all checked. With 4 pictures,
    // 4 give a full box and 2 a partial one.
    if (n > 0 && m_materialView)
        boxState = n == int(m_materialView->getAllMaterialIds().size()) ? Qt::Checked : Qt::PartiallyChecked;
    if (SelectAllCheckBox->checkState() != boxState)
        SelectAllCheckBox->setCheckState(boxState);

    // Set before the trash branch because it holds there too.
    setFileActionEnabled(DeleteCompletelyAction, n > 0);
    // The trash ends here, so nothing further down can switch its actions on again. Clearing goes
    // by what the trash holds, not by what is checked.
    if (collection && collection->getType() == TrashType) {
        for (const int id : {DeleteTagAction, DeleteAction, RenameAction, AddToWorkingAction, ShowInFolderAction,
                             AnalyseSelectedAction, AnalyseAllAction, ReportAction})
            setFileActionEnabled(id, false);
        if (m_toolBar) {
            m_toolBar->setDeleteEnabled(false);
            m_toolBar->setAnalysisEnabled(false);
            m_toolBar->setClearEnabled(!collection->isEmpty());
        }
        return;
    }
    for (const int id : {DeleteTagAction, DeleteAction, AnalyseSelectedAction})
        setFileActionEnabled(id, n > 0);
    if (m_toolBar) {
        m_toolBar->setAnalysisEnabled(n > 0);
        m_toolBar->setDeleteEnabled(n > 0);
    }
    // Rename applies to one checked picture or, with none checked, to the collection. Two or more
    // leave no single target, and neither does an empty selection in the managed view.
    setFileActionEnabled(RenameAction, n == 1 || (n == 0 && collection));

    // With nothing checked, a user collection that holds pictures stands in for the selection.
    const bool available =
        n > 0 || (collection && collection->getType() == UserCollectionType && !collection->isEmpty());
    bool sameKind = true;
    if (n > 1) {
        // Pictures inside and outside the library folder have no one folder.
        MaterialManager *materials = findMaterialManager();
        // Without the manager, or when a checked picture cannot be found, the three actions below
        // keep their earlier state.
        if (!materials)
            return;
        int references = 0;
        const std::vector<int> ids = m_listModel->checkedMaterialIds();
        for (const int id : ids) {
            const Material *picture = materials->findMaterial(id);
            if (!picture)
                return;
            references += picture->isReference() ? 1 : 0;
        }
        // Of three pictures, 0 or 3 references count as one kind; 1 or 2 are mixed, which switches
        // off only showing the folder.
        sameKind = references == 0 || references == int(ids.size());
    }
    setFileActionEnabled(AddToWorkingAction, available);
    setFileActionEnabled(ReportAction, available);
    setFileActionEnabled(ShowInFolderAction, available && sameKind);
}

void MaterialsMgmt::refreshLocalActions(int)
{
    // The selection is read as it is now; a count handed on may be stale.
    const QStringList folders = judgedLocalFolders();
    // An unread folder cannot tell whether it holds pictures; its load ends
    // in onDirLoadFinised, which works the states out again.
    if (m_localFileView)
        m_localFileView->readFolders(folders);
    // An empty folder list with entries selected means a file is among them, and the file rules
    // below apply. With nothing selected and no folder shown, the folder rules get an empty list
    // and find no files.
    if (!folders.isEmpty() || selectedLocalEntryPaths().isEmpty()) {
        refreshLocalFolderActions(folders);
        return;
    }
    // With a file selected, the commands for the selection are on and those for the whole folder
    // are off.
    for (const int id : {ImportLocalToLibraryAction, ImportLocalToCollectionAction, CutAction, CopyAction,
                         AddToWorkingAction, ReportAction, AnalyseSelectedAction, ShowInFolderAction, DeleteAction})
        setFileActionEnabled(id, true);
    for (const int id : {CutAllAction, CopyAllAction, DeleteAllAction, CopyPathAction})
        setFileActionEnabled(id, false);
}

// One folder with files is enough to switch the group on. The path and show-in-folder commands
// need no files, so they stay on for an empty folder.
void MaterialsMgmt::refreshLocalFolderActions(const QList<QString> &folders)
{
    bool holdsFiles = false;
    for (const QString &folder : folders) {
        if (m_localFileView && m_localFileView->folderHasFiles(folder)) {
            holdsFiles = true;
            break;
        }
    }
    for (const int id : {ImportLocalToLibraryAction, ImportLocalToCollectionAction, CutAllAction, AnalyseAllAction,
                         CopyAllAction, DeleteAllAction, AddToWorkingAction, ReportAction})
        setFileActionEnabled(id, holdsFiles);
    setFileActionEnabled(CopyPathAction, true);
    setFileActionEnabled(ShowInFolderAction, true);
    // Off even when folders are selected: their files are reached through the commands for all
    // files.
    for (const int id : {CutAction, CopyAction, AnalyseSelectedAction, DeleteAction})
        setFileActionEnabled(id, false);
}

void MaterialsMgmt::onClipboardChanged()
{
    const QMimeData *data = m_clipboard ? m_clipboard->mimeData(QClipboard::Clipboard) : nullptr;
    if (!data)
        return;
    // Pasting files needs URLs and pasting into the path bar needs text, so one clipboard can
    // allow either, both or neither.
    setFileActionEnabled(PasteAction, data->hasUrls());
    if (m_pathPasteAction)
        m_pathPasteAction->setEnabled(data->hasText());
}

// Works on the selection the tool bar has saved, where a start of -1 means there is none. The
// numbers agree with executeFileCommand: 5 cuts, 6 copies, 9 pastes and 21 deletes. Cutting "abc"
// saved at 4 puts it on the clipboard and removes 3 characters from 4 on.
void MaterialsMgmt::onLocalPathEdit(QAction *action)
{
    if (!action || !m_localToolBar)
        return;
    const int start = m_localToolBar->savedSelectionStart();
    const QString selected = m_localToolBar->savedSelectionText();
    switch (action->data().toInt()) {
    case 5:
        if (start != -1) {
            setClipboardText(selected);
            m_localToolBar->removeEditText(start, selected.size());
        }
        break;
    case 6:
        if (start != -1)
            setClipboardText(selected);
        break;
    case 9:
        if (m_clipboard)
            m_localToolBar->pathField()->editLine()->setText(m_clipboard->text(QClipboard::Clipboard));
        break;
    case 21:
        if (start != -1)
            m_localToolBar->removeEditText(start, selected.size());
        break;
    default:
        break;
    }
}

void MaterialsMgmt::onCopyLocalEditPath()
{
    if (!m_localToolBar)
        return;
    // Selecting the text shows what is copied; the copy itself takes the tool bar's current path
    // text.
    m_localToolBar->selectPathEditText();
    setClipboardText(m_localToolBar->currentPathText());
}

void MaterialsMgmt::onEditLocalPath()
{
    if (m_localToolBar)
        m_localToolBar->focusPathEdit();
}

} // namespace Ovrana
