#ifndef APP_UI_MATERIALSMGMT_MATERIALSMGMT_H
#define APP_UI_MATERIALSMGMT_MATERIALSMGMT_H

#include "app/control/collection/TakedCollection.h"
#include "app/control/material/MaterialEnums.h"
#include "app/control/material/MaterialInfo.h"
#include "app/model/materialInfoListModel/FilterStateData.h"
#include "app/model/materialInfoListModel/ShootDateKey.h"

#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QAction;
class QClipboard;
class QFileSystemModel;
class QFrame;
class QGridLayout;
class QTabWidget;
class QTimer;

namespace TesselControl {
class CCheckBox;
class CLabel;
class CMenu;
} // namespace TesselControl

namespace Ovrana {

class Collection;
class CreateMaterialLibDlg;
class EmptyMaterialLibView;
class FilterStateWidget;
class LocalFileToolBar;
class LocalFileView;
class MaterialManager;
class LocalTabPreview;
class MaterialInfoListModel;
class MgmtTabPreview;
class MgmtToolBar;
class ProgressWidget;
class ViewWidget;

// The picture library window, the content of the library tab. It owns and
// wires every widget of the window, keeps the identity of the current
// collection, picks the page shown and keeps the select-all box and the
// selected count in step. Managers are looked up by name at each use.
class MaterialsMgmt : public QWidget
{
    Q_OBJECT

public:
    // Notices close by themselves after these times.
    static constexpr int TipTimeOutMs = 4000;
    static constexpr int FailureTipTimeOutMs = 10000;
    static constexpr int TipBottomMargin = 24;
    static constexpr int TipSpacing = 8;
    // A folder menu waits at most this long for its folder to be read.
    static constexpr int FolderReadWaitMs = 3000;

    explicit MaterialsMgmt(QWidget *parent = nullptr);
    ~MaterialsMgmt() override;

    void initUi();
    // Ends by posting finishInit as a free-time task.
    void initPanels();
    // The local-folder tab; built late, after the analysis tab.
    void initLocalFileTab();

    void showMessageTip(QWidget *anchor, int state, const QString &text);
    bool isLibraryFolderPresent() const;
    // Without a library folder to import into, says so and returns true.
    bool refuseImportWithoutLibrary();
    void showLibraryFolderMissing(const QString &folderName, const QString &folderPath);
    void showCurrentCollection();
    void refreshPageState();
    void refreshActions(int selectedCount);
    // The enabled state of every command from what is ticked or selected
    // now and what the judged folders hold: the one place the menus, the
    // File menu and the tool bar take it from.
    void refreshCommandStates();
    static bool isNegativeId(int value);

    // Opening pictures for analysis and report.
    bool analyseSelection();
    bool addToWorkingCollection(const std::vector<unsigned int> &ids);
    bool analyseAll();
    bool analyseSelected();
    void openIdsInAnalysis(const std::vector<unsigned int> &ids);
    void openPathsInAnalysis(const std::vector<std::string> &paths);
    bool selectValidMaterials(std::vector<unsigned int> &invalid, std::vector<unsigned int> &valid,
                              const std::vector<unsigned int> &ids, bool replace);
    bool clearWorkingCollection(TakedCollection *work);
    void reportSelection();
    void openIdsInReport(const std::vector<unsigned int> &ids);
    void openPathsInReport(const std::vector<std::string> &paths);
    std::vector<std::string> selectedLocalFilePaths() const;
    bool connectSignalWithPicAnalyzProgress();
    bool disconnectSignalWithPicAnalyzProgress();
    ProgressWidget *progressWidget() const { return m_progressWidget; }

    // Collections, trash and deletion.
    bool appendtoCollection(QAction *action, const std::vector<int> &ids);
    bool movetoCollection(QAction *action, const std::vector<int> &ids);
    bool recoverFromTrash(const std::vector<int> &ids, bool toAllOnly, std::string collectionName);
    void refreshAfterRestore();
    bool deleteMaterials(const std::vector<int> &ids);
    bool deleteValidMaterials(const std::vector<int> &ids, int invalidCount);
    bool deleteMaterialsFromTrash(const std::vector<int> &ids);
    void deleteCheckedCompletely();
    void deleteSelection();
    static bool deleteFilesToRecycleBin(const std::vector<QString> &paths);
    void refreshView();
    bool refreshFileStates(const std::vector<int> &ids);
    static std::vector<std::vector<QString>> splitIntoChunks(const std::vector<QString> &paths, int n);
    bool isMaterialInCustomCollection(int id, const std::string &name) const;

    MaterialInfoListModel *listModel() const { return m_listModel; }
    ViewWidget *materialView() const { return m_materialView; }
    MgmtTabPreview *collectionColumn() const { return m_collectionColumn; }
    EmptyMaterialLibView *emptyView() const { return m_emptyView; }
    LocalFileView *localFileView() const { return m_localFileView; }
    LocalTabPreview *localTree() const { return m_localTree; }
    LocalFileToolBar *localToolBar() const { return m_localToolBar; }
    QFileSystemModel *fileSystemModel() const { return m_fileSystemModel; }
    MgmtToolBar *toolBar() const { return m_toolBar; }
    FilterStateWidget *filterPanel() const { return m_filterPanel; }
    int curCollectionType() const { return m_curCollectionType; }
    QString curCollectionName() const { return m_curCollectionName; }
    int curSystemButtonId() const { return m_curSystemButtonId; }
    // True once the deferred part of the set-up has run.
    bool isInitFinished() const { return m_initFinished; }

    // Import into the library (MaterialsMgmt_import.cpp). A null target
    // imports into the library alone.
    bool importFiles(const QStringList &paths, Collection *target, bool reference);
    bool addBatchMaterials(std::vector<unsigned int> &ids, const std::vector<std::string> &paths, Collection *target,
                           bool reference);
    int showModalTip(int dialogModel, const QString &text);
    void removeLocalFiles(std::vector<std::string> &removed, const std::vector<std::string> &paths);
    // Set by a paste right before importFiles; the closing step deletes the
    // pasted sources of a cut once their library copies exist.
    void setCutImportPending(bool pending) { m_cutImportPending = pending; }
    bool cutImportPending() const { return m_cutImportPending; }
    // Records of copied pictures waiting to go to the database together.
    int importRecordsWaiting() const { return int(m_pendingImportRecords.size()); }
    // Example pictures (MaterialsMgmt_examples.cpp).
    bool offerExamplePictures();
    std::vector<QString> examplePicturePaths() const;
    // Clipboard and local-selection helpers (MaterialsMgmt_clipboard.cpp).
    int clipboardDropEffect() const;
    std::vector<std::string> clipboardLocalFiles() const;
    bool checkLocalSelection();
    bool checkLocalFolderFiles();
    bool checkLocalSelectionForImport();
    // Library folder changes (MaterialsMgmt_folder.cpp).
    void openNewLibraryDialog();
    void adoptNewLibrary(CreateMaterialLibDlg *dialog);
    void openAllPicturesRenameDialog();
    void onLibraryFolderRenamed(const QString &newPath, Collection *allCollection, Collection *trashCollection);
    void onLibraryPathChanged(const QString &newPath);
    // The preferences dialog's library path change reaches onLibraryPathChanged.
    void connectPreferencesPath();
    // The library name on the all-pictures entry and in the import action.
    void showLibraryName(const QString &name);
    // File operations (MaterialsMgmt_fileops.cpp, MaterialsMgmt_rename.cpp).
    void putFilesOnClipboard(bool isCopy, const std::vector<std::string> &paths);
    void copyLocalSelection();
    void cutLocalSelection();
    void pasteFiles();
    std::vector<std::string> copyLocalFiles(const std::vector<std::string> &paths, bool isCopy,
                                            const QModelIndex &targetFolder);
    bool copyFilesPlain(std::vector<std::string> &copied, const std::vector<std::string> &paths,
                        const std::string &targetDir);
    void copyConflictingFiles(std::vector<std::string> &copiedSources, std::vector<std::string> &copiedTargets,
                              const std::vector<std::string> &conflicts, const std::string &targetDir);
    std::vector<std::string> folderFileNames(const QModelIndex &folder) const;
    void copyLocalPath();
    void setClipboardText(const QString &text);
    void showInFolder();
    // Hands one path to the file manager; says so when it cannot show it.
    void showPathInFileManager(const QString &path);
    void renameSelection();
    void clearColorTag();
    qint64 materialLibrarySize() const;
    void setLocalActionsVisible(bool visible);
    // The checked pictures, in view order, become prefix + counted number
    // (as wide as `start`, "001" when empty) + their own extension. False,
    // with a tip, when the names would break the name rule.
    bool applyBatchRename(const QString &prefix, const QString &start);

    // The generated form.
    QGridLayout *gridLayout = nullptr;
    QWidget *materialsWidget = nullptr;
    QTabWidget *tabWidget = nullptr;
    QFrame *frame_3 = nullptr;
    QWidget *operateWidget = nullptr;
    QTabWidget *toolBarTabWidget = nullptr;
    QFrame *ToolBarDividerFrame = nullptr;
    QWidget *FilterWidget = nullptr;
    QWidget *previewWidget = nullptr;
    QWidget *CheckAllWidget = nullptr;
    TesselControl::CCheckBox *SelectAllCheckBox = nullptr;
    TesselControl::CLabel *SelectAllLabel = nullptr;
    QTabWidget *previewTabWidget = nullptr;

    // Menus, File-menu commands and their enablement (MaterialsMgmt_menus.cpp,
    // MaterialsMgmt_dispatch.cpp).
    // Ids of the tab window's File-menu actions the tab takes.
    enum FileActionId {
        NewCollectionAction = 1,
        ImportAction = 2,
        ImportLocalToLibraryAction = 3,
        ImportLocalToCollectionAction = 4,
        AddToWorkingAction = 5,
        CutAction = 6,
        CutAllAction = 7,
        CopyAction = 8,
        CopyAllAction = 9,
        PasteAction = 10,
        CopyPathAction = 11,
        ShowInFolderAction = 12,
        AnalyseSelectedAction = 13,
        AnalyseAllAction = 14,
        RefreshAction = 15,
        DeleteAction = 21,
        DeleteAllAction = 22,
        DeleteCompletelyAction = 23,
        DeleteCollectionAction = 24,
        RenameAction = 25,
        ReportAction = 28,
        DeleteTagAction = 29,
    };
    void executeFileCommand(int code);
    void refreshCollectionMenus();
    void initActionStates();
    void showActionsForTab(int column);
    void refreshLibraryActions(int selectedCount);
    void refreshLocalActions(int selectedCount);
    void refreshLocalFolderActions(const QList<QString> &folders);
    void setLibraryActionsVisible(bool visible);
    // The registered File-menu action of that id, else null.
    QAction *fileAction(int id) const { return m_fileActions.value(id); }
    TesselControl::CMenu *moveToMenu() const { return m_moveToMenu; }
    TesselControl::CMenu *appendToMenu() const { return m_appendToMenu; }
    TesselControl::CMenu *moreMenu() const { return m_moreMenu; }
    QAction *pathPasteAction() const { return m_pathPasteAction; }

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void initFileMenuActions();
    void initCollectionMenus();
    void initAllCollectionMenu();
    void initCustomCollectionMenu();
    void initViewMenus();
    void initViewEmptyAreaMenu();
    void initLocalViewMenus();
    void initLocalFolderMenu();
    void initLocalTreeMenu();
    void initLocalPathMenus();
    // A menu of the File actions by id; 0 is a rule, the submenus go in by
    // their own markers.
    TesselControl::CMenu *buildActionMenu(const QString &objectName, const QList<int> &entries);
    void fillCollectionSubmenu(TesselControl::CMenu *menu, bool withAllPictures, const QString &currentName);
    void importLocalSelection(Collection *target);
    void importLocalSelectionToCollection();
    void onClipboardChanged();
    // The selected entries of the local view, one path per row.
    QStringList selectedLocalEntryPaths() const;
    // Ticked pictures, or selected local entries, of the column shown.
    int selectionCount() const;
    // The folders whose pictures decide the local commands: the selected
    // folders, or the shown folder when nothing is selected.
    QStringList judgedLocalFolders() const;
    // Every command menu of the tab, right before it shows: a folder not
    // read yet is read first, then the states are worked out.
    void onCommandMenuAboutToShow();
    // Ticks can change without the ticked signal (a whole list set at once,
    // ticks put back); the states follow once the burst is over.
    void onListModelChecksChanged(const QVector<int> &roles);
    // A delete-for-good question, with a note naming the pictures among
    // `ids` open in the analysis with unsaved changes, which close unsaved.
    QString withUnsavedOpenNote(const QString &question, const std::vector<int> &ids) const;

    TesselControl::CMenu *m_moreMenu = nullptr;
    QAction *m_pathPasteAction = nullptr;

public:

signals:
    void signalSelectedNumChanged(int newNum);
    void signalMaterialAnalyzeFinished(const Ovrana::Collection *pCustomCollection, Ovrana::MaterialInfo materialInfo,
                                       int id, bool bNeedCopyFile);
    void signalMaterialUpdated();

private slots:
    void onRenameChoose();
    void onMaterialAnalyzeFinished(const Ovrana::Collection *pCustomCollection, Ovrana::MaterialInfo materialInfo,
                                   int id, bool bNeedCopyFile);
    void onTabWidgetChanged(int index);
    void onBaseInfoCheck();
    void onSelectAllStateChanged();
    void onSetSelectAllCheckBoxState(int state);
    void onSetCheckAllWidgetHide(bool bShow);
    void onLocalViewSelNumModified(int iNum);
    void onLocalTabIndexChanged(QModelIndex selIndex);
    void onDirLoadFinised(QString qstrPath);
    void onLead();
    void onDragMaterials(QStringList materialsList);
    bool onDeletematerial(int id);
    void onClearnCollection();
    void onMaterialsChecked();
    void onAppendtoCollections(QAction *action);
    void onMovetoCollections(QAction *action);
    void onCurrentCollectionChanged(Ovrana::Collection *pNewCollection);
    void onDoubleClick(int id);
    void onChangeFilterWidgetShowState();
    void onFilterStatePreview(Ovrana::FilterStateData filterData);
    void onColorTagGroupPreview();
    void onTimeGroupPreview(Ovrana::DateFilterFlag dateFilterFlag);
    void onSortPreview(Ovrana::SortMode sortMode, Qt::SortOrder sortOrder);
    void onSystemBtnClicked(int id);
    void onCustomBtnClicked();
    void onColorTagClicked(Ovrana::ColorTag colorTag);
    void onLocalFilePreview(QString strNewPath);
    void onLocalFilePreviewWithIndex(QModelIndex index);
    void onEmptyPathInput(QString strEmptyPath);
    // The folder shown in the local files was deleted: its nearest folder
    // still there is shown, in the view, the tree and the path bar.
    void onLocalFolderGone(const QString &path);
    void onCurrentCollectionCountChanged();
    void onShowMaterialLibEmptyView(bool bTrue);
    void onLocalPathEdit(QAction *action);
    void onCopyLocalEditPath();
    void onEditLocalPath();
    void onMaterialBatchParseBegin(muint32 iMaterialsCount);
    void onMaterialParseStart(muint32 iCurrentMaterialNumb);
    void onMaterialParseFinish(muint32 takedID, bool isFailed);
    void onMaterialsBatchParseEnd(muint32 iSuccessedCount);
    void onReMoveOrignalPath();

private:
    void setupUi();
    void finishInit(const QString &managePath);
    void initConnections();
    // The library tool bar and the filter panel, built by initPanels.
    void initToolBarAndFilter(bool hasLibrary);
    void connectToolBarAndFilter();
    // The checked id of the column's fixed entries; -1 when none is checked
    // or the column does not exist yet.
    int checkedSystemButtonId() const;
    bool hasSystemButtonGroup() const;
    bool libraryColumnShown() const;
    int checkedMaterialCount() const;
    // The ticked pictures of the grouped view, else all it shows.
    std::vector<int> viewMaterialIds() const;
    // Found pictures by file state, 2 (no picture type) being invalid; false
    // when an id has no picture and `strict` is set.
    static bool splitByFileState(const MaterialManager &materials, const std::vector<int> &ids, bool strict,
                                 std::vector<int> &valid, std::vector<int> &invalid);
    // Codes 17 and 18: the ticked pictures or files, or all shown.
    void analyseShown(bool selectedOnly);
    // The notice of one picture added, or shown again when it was open.
    void announceSingleAdd(bool wasOpen);
    void connectCollectionCommands();
    // File-menu actions by id; null until they are registered.
    void setFileActionEnabled(int id, bool enabled);
    // Import steps.
    void askSameNameQuestions(const std::map<std::string, std::string> &sameNames, Collection *target,
                              bool reference, int &imported);
    // A picture's facts with its path in the library; `copied` when that
    // path is the import's own copy.
    struct ImportedRecord
    {
        MaterialInfo record;
        bool copied = false;
    };
    void scheduleImportRecordsFlush();
    void flushPendingImportRecords();
    // Paths and facts of the batch in one transaction; the pictures in memory
    // take their paths only once it is stored. `reason` tells a failure.
    bool storeImportRecords(const std::vector<ImportedRecord> &batch, QString &reason);
    // Pictures whose records could not be stored leave the library again,
    // their copies with them; their sources stay.
    void dropUnstoredPictures(const std::vector<ImportedRecord> &batch, const QString &reason);
    // The window goes: the records waiting for their batch are stored now,
    // without notices.
    void storeImportRecordsAtExit();
    static void removeImportCopies(const std::vector<ImportedRecord> &batch);
    // `count` pictures of the import are written or dropped.
    void importPicturesDone(int count);
    // Closes the batch once every picture of it is written or dropped.
    void finishImportBatchIfDone();
    // The import's overlay counts the pictures registered and done; `target`
    // is the user collection they go to besides the library, or null.
    void showImportProgress(int added, Collection *target);
    // The shown name of where the import's pictures went.
    QString importDestinationName() const;
    void hideImportProgress();
    // The bar counts two steps a picture: shown in the view, then written
    // (or dropped).
    void refreshImportBar();
    // A picture whose copy failed leaves the library again.
    void dropUncopiedPicture(int id, const QString &reason);
    // The closing step's notices: the copy failures, then the success text
    // when at least one picture was copied (or none needed a copy).
    void reportImportResult(const QString &successText);
    void removeCutSources();
    // Ends a successful local-selection check with the new count.
    bool reportLocalSelection();
    // File operations (MaterialsMgmt_fileops.cpp, MaterialsMgmt_rename.cpp).
    void putLocalSelectionOnClipboard(bool isCopy);
    // Gives the pictures the colour tag in the library, its database and
    // their files.
    void applyColorTag(const std::vector<int> &ids, ColorTag colorTag);
    // The folder the local page shows (the tree's current folder).
    QModelIndex shownLocalFolder() const;
    // `name`, or the first "stem (k)extension" no file of the folder has.
    std::string freeLocalName(const std::string &name, const std::string &targetDir);

    MaterialInfoListModel *m_listModel = nullptr;
    FilterStateWidget *m_filterPanel = nullptr;
    EmptyMaterialLibView *m_emptyView = nullptr;
    TesselControl::CMenu *m_moveToMenu = nullptr;
    TesselControl::CMenu *m_appendToMenu = nullptr;
    QFileSystemModel *m_fileSystemModel = nullptr;
    MgmtTabPreview *m_collectionColumn = nullptr;
    LocalTabPreview *m_localTree = nullptr;
    ViewWidget *m_materialView = nullptr;
    LocalFileView *m_localFileView = nullptr;
    MgmtToolBar *m_toolBar = nullptr;
    LocalFileToolBar *m_localToolBar = nullptr;
    QMap<int, QAction *> m_fileActions;
    std::vector<ImportedRecord> m_pendingImportRecords;
    int m_pendingImportCount = 0;
    QTimer *m_importFlushTimer = nullptr;
    QClipboard *m_clipboard = nullptr;
    ProgressWidget *m_progressWidget = nullptr;
    // Shown while an import runs: pictures registered since the last
    // closing step, and those written or dropped.
    ProgressWidget *m_importProgress = nullptr;
    int m_importTotal = 0;
    int m_importDone = 0;
    int m_importShown = 0;
    // The user collection the import was started for, whatever the column
    // shows meanwhile; null for the library alone, and once batches for
    // different collections join one import (all are in the library).
    QPointer<Collection> m_importTarget;
    int m_curCollectionType = 1;
    QString m_curCollectionName;
    int m_curSystemButtonId = -2;
    bool m_cutImportPending = false;
    // Sources of the paste under way, with the ids they were registered as.
    std::vector<std::string> m_cutImportSources;
    std::map<std::string, int> m_cutImportIds;
    bool m_cutImportIsCut = false;
    bool m_resolvingDuplicates = false;
    int m_duplicateAccepted = 0;
    // Pictures of the imports since the last closing step that were stored,
    // that could not be copied and whose records could not be stored, with
    // the reason of the last failure of each kind. Stored files that are no
    // pictures are counted apart; damaged pictures count among the pictures
    // and once more on their own.
    int m_storedCount = 0;
    int m_storedNotPictureCount = 0;
    int m_storedDamagedCount = 0;
    int m_failedCopyCount = 0;
    QString m_failedCopyReason;
    int m_failedStoreCount = 0;
    QString m_failedStoreReason;
    bool m_initFinished = false;
};

} // namespace Ovrana

// Carried by the read tasks' queued signal.
Q_DECLARE_METATYPE(const Ovrana::Collection *)

#endif // APP_UI_MATERIALSMGMT_MATERIALSMGMT_H
