// The library tab's menus: the File-menu actions it takes from its tab
// window, the context menus of the collection column, the grouped view and
// the local browser, the Move-to and Add-to submenus and the path bar menus.
// Every menu holds the same shared actions, so one enablement serves all.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/control/collection/Collection.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/LocalTabPreview.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CMenu.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QStandardItemModel>

namespace Ovrana {

namespace {

// The frame finds the tab window by this text, so it must equal the name the tab is registered
// under.
const QString MaterialTabName = QStringLiteral("MATERIAL_MGMT");

// Markers of buildActionMenu besides the File ids.
constexpr int Rule = 0;
// buildActionMenu tests the markers before it looks up a File id, so an action whose id equalled
// one of them could not be placed in a menu.
constexpr int MoveToEntry = -1;
constexpr int AppendToEntry = -2;

// These three values are compared with Collection::getType() in refreshCollectionMenus and must
// stay equal to what it returns.
constexpr int AllPicturesType = 1;
constexpr int TrashType = 3;
constexpr int UserCollectionType = 5;

// File id and the command code its data carries, in the order the tab
// registers them.
constexpr int FileCommands[][2] = {
    {MaterialsMgmt::NewCollectionAction, 0},
    {MaterialsMgmt::ImportAction, 1},
    {MaterialsMgmt::ImportLocalToLibraryAction, 2},
    {MaterialsMgmt::ImportLocalToCollectionAction, 3},
    {MaterialsMgmt::AddToWorkingAction, 4},
    {MaterialsMgmt::CutAction, 5},
    {MaterialsMgmt::CopyAction, 6},
    {MaterialsMgmt::CutAllAction, 7},
    {MaterialsMgmt::CopyAllAction, 8},
    {MaterialsMgmt::PasteAction, 9},
    {MaterialsMgmt::CopyPathAction, 11},
    {MaterialsMgmt::ShowInFolderAction, 14},
    {MaterialsMgmt::AnalyseSelectedAction, 17},
    {MaterialsMgmt::AnalyseAllAction, 18},
    {MaterialsMgmt::ReportAction, 19},
    {MaterialsMgmt::DeleteTagAction, 25},
    {MaterialsMgmt::RefreshAction, 20},
    {MaterialsMgmt::DeleteAction, 21},
    {MaterialsMgmt::DeleteAllAction, 22},
    {MaterialsMgmt::DeleteCompletelyAction, 23},
    {MaterialsMgmt::DeleteCollectionAction, 24},
    {MaterialsMgmt::RenameAction, 26},
};

// The path bar's own edit entries: text key and command data.
struct PathEditEntry
{
    // Untranslated text; initLocalPathMenus passes it through tr() when it creates the entry.
    const char *key;
    // Uses the same numbers as FileCommands: 5 cut, 6 copy, 9 paste, 21 delete. These entries
    // report to onLocalPathEdit, though, not to executeFileCommand.
    int code;
};

// The last folder of the library path, shown in the import command: "D:\Data\Library" gives
// "Library". split returns at least one part even for an empty path, so last() has an element to
// return.
QString libraryFolderName()
{
    // Both separator styles are reduced to one, so a single split handles either.
    QString path = LocationsSetting().managePath();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.split(QLatin1Char('/')).last().trimmed();
}

// Carries two files so that Qt can switch the picture when an entry is drawn as selected.
QIcon collectionEntryIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/Editor/Button/Images/Button/tree_folder_f.svg"), QSize(24, 24), QIcon::Normal);
    icon.addFile(QStringLiteral(":/Editor/Button/Images/Button/tree_folder_f_sel.svg"), QSize(24, 24),
                 QIcon::Selected);
    return icon;
}

} // namespace

// Takes the File-menu actions from the tab window, gives each its command code and keeps them in
// m_fileActions for the context menus. Run it before any menu is built, because buildActionMenu
// leaves out an action it cannot get. Without a frame or tab window it returns with nothing
// registered.
void MaterialsMgmt::initFileMenuActions()
{
    // The parent need not be the main frame, for instance when the widget sits inside another one;
    // the global frame then serves.
    auto *frame = qobject_cast<EditorMainFrame *>(parentWidget());
    if (!frame)
        frame = EditorMainFrame::instance();
    auto *window = frame ? qobject_cast<TabWindow *>(frame->findTabWindow(MaterialTabName)) : nullptr;
    // A second library tab must not take the actions of the one shown there.
    if (!window || (window->contentWidget() && window->contentWidget() != this))
        return;
    QMenu *fileMenu = window->getMenu<TabWindow::FileMenu>();
    if (fileMenu)
        connect(fileMenu, &QMenu::aboutToShow, this, &MaterialsMgmt::onCommandMenuAboutToShow);
    auto *group = new QActionGroup(fileMenu);
    // Plain commands, none of them a choice.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    // An id the window has no action for is skipped and gets no entry in m_fileActions, so later
    // code has to test for null.
    for (const auto &entry : FileCommands) {
        QAction *action = window->getAction<TabWindow::FileMenu>(entry[0]);
        if (!action)
            continue;
        action->setVisible(true);
        // The code travels with the action, which lets one handler serve the whole group: Rename
        // is triggered, its data is 26, and executeFileCommand(26) runs.
        action->setData(entry[1]);
        group->addAction(action);
        m_fileActions.insert(entry[0], action);
    }
    // The folder name is read at this point, so a library path changed afterwards does not alter
    // the text by itself.
    if (QAction *importLocal = fileAction(ImportLocalToLibraryAction)) {
        const QString text = tr("ImportToOnlyiSZQloWbTW").arg(libraryFolderName());
        importLocal->setText(text);
        importLocal->setToolTip(text);
    }
    // Paste starts disabled and stays so until other code enables it.
    setFileActionEnabled(PasteAction, false);
    // The group reports a trigger from whichever menu holds the action, so context menus built
    // from these actions need no connection of their own for their commands.
    connect(group, &QActionGroup::triggered, this,
            [this](QAction *action) { executeFileCommand(action->data().toInt()); });
}

// Builds a menu from a list of File ids and markers, in list order: {PasteAction, Rule,
// RenameAction} gives Paste, a separator, Rename. The menu is a child of this widget, which
// deletes it. Run initFileMenuActions and initCollectionMenus first, since absent actions and
// submenus are left out without a message.
TesselControl::CMenu *MaterialsMgmt::buildActionMenu(const QString &objectName, const QList<int> &entries)
{
    auto *menu = new TesselControl::CMenu(this);
    menu->setObjectName(objectName);
    connect(menu, &QMenu::aboutToShow, this, &MaterialsMgmt::onCommandMenuAboutToShow);
    for (const int entry : entries) {
        if (entry == Rule) {
            menu->addSeparator();
        } else if (entry == MoveToEntry) {
            // The same submenu object goes into every menu that asks for it, so one refill by
            // refreshCollectionMenus shows in all of them.
            if (m_moveToMenu)
                menu->addMenu(m_moveToMenu);
        } else if (entry == AppendToEntry) {
            if (m_appendToMenu)
                menu->addMenu(m_appendToMenu);
        } else if (QAction *action = fileAction(entry)) {
            // Adding an action does not hand it over to the menu, which is why one action can sit
            // in many menus and outlive each of them.
            menu->addAction(action);
        }
    }
    return menu;
}

// Creates the More menu and the two submenus that the other menus borrow, so it comes before every
// builder that uses MoveToEntry or AppendToEntry, and after initFileMenuActions for the Rename
// entry.
void MaterialsMgmt::initCollectionMenus()
{
    m_moreMenu = new TesselControl::CMenu(this);
    m_moreMenu->setObjectName(QStringLiteral("MoreMenu"));
    connect(m_moreMenu, &QMenu::aboutToShow, this, &MaterialsMgmt::onCommandMenuAboutToShow);
    if (m_toolBar)
        m_toolBar->setMoreMenu(m_moreMenu);
    m_moveToMenu = new TesselControl::CMenu(m_moreMenu);
    m_moveToMenu->setObjectName(QStringLiteral("MoveToMenu"));
    m_moveToMenu->setAttribute(Qt::WA_Hover);
    // Starting title; refreshCollectionMenus replaces it once a collection is current and returns
    // early until then.
    m_moveToMenu->setTitle(tr("MoveToThekbjgJbPkrG"));
    m_appendToMenu = new TesselControl::CMenu(m_moreMenu);
    m_appendToMenu->setObjectName(QStringLiteral("AppendToMenu"));
    m_appendToMenu->setAttribute(Qt::WA_Hover);
    m_appendToMenu->setTitle(tr("AddedToThezDgfCGMLzuXhtall"));
    m_moreMenu->addMenu(m_moveToMenu);
    m_moreMenu->addMenu(m_appendToMenu);
    if (QAction *rename = fileAction(RenameAction))
        m_moreMenu->addAction(rename);
    // Both submenu pointers must be set by now, or the refresh would return without filling
    // anything.
    refreshCollectionMenus();
}

void MaterialsMgmt::initAllCollectionMenu()
{
    if (!m_collectionColumn)
        return;
    TesselControl::CMenu *menu = buildActionMenu(QStringLiteral("AllCollectionMenu"), {PasteAction, Rule, RenameAction});
    // This entry belongs to this menu alone and carries no command code, so it is connected
    // directly instead of through the group.
    QAction *info = menu->addAction(tr("ViewBasicInformationSyXQIwAV"));
    info->setToolTip(info->text());
    connect(info, &QAction::triggered, this, &MaterialsMgmt::onBaseInfoCheck);
    m_collectionColumn->allCollectionMenu = menu;
}

void MaterialsMgmt::initCustomCollectionMenu()
{
    if (!m_collectionColumn)
        return;
    m_collectionColumn->customCollectionMenu = buildActionMenu(
        QStringLiteral("CustomCollectionMenu"),
        {MoveToEntry, AppendToEntry, AddToWorkingAction, Rule, PasteAction, AnalyseAllAction, ReportAction, Rule,
         RenameAction, DeleteCollectionAction, ShowInFolderAction});
}

// Gives the grouped view one menu for each situation. The view's pointers stay as they were if the
// view does not exist yet.
void MaterialsMgmt::initViewMenus()
{
    if (!m_materialView)
        return;
    // Shared by both picture menus so that they cannot drift apart: 11 entries here, 13 once the
    // two submenus are put in front.
    const QList<int> pictureEntries{AddToWorkingAction, Rule, AnalyseSelectedAction, ReportAction, Rule,
                                    DeleteAction, DeleteCompletelyAction, DeleteTagAction, Rule,
                                    RenameAction, ShowInFolderAction};
    m_materialView->pictureMenu = buildActionMenu(QStringLiteral("PictureMenu"),
                                                  QList<int>{MoveToEntry, AppendToEntry} + pictureEntries);
    m_materialView->pictureMenuNoSubmenus = buildActionMenu(QStringLiteral("PictureMenuNoSubmenus"), pictureEntries);
    // The Move-to submenu acts as the restore command here; refreshCollectionMenus retitles it
    // while the trash is current.
    m_materialView->trashPictureMenu = buildActionMenu(QStringLiteral("TrashPictureMenu"),
                                                       {MoveToEntry, DeleteCompletelyAction});
    m_materialView->missingFileMenu = buildActionMenu(QStringLiteral("MissingFileMenu"), {DeleteCompletelyAction});
}

void MaterialsMgmt::initViewEmptyAreaMenu()
{
    if (m_materialView)
        m_materialView->emptyAreaMenu = buildActionMenu(QStringLiteral("ViewEmptyAreaMenu"), {PasteAction});
}

void MaterialsMgmt::initLocalViewMenus()
{
    if (!m_localFileView)
        return;
    m_localFileView->setFilesMenu(buildActionMenu(
        QStringLiteral("LocalFilesMenu"),
        {CutAction, CopyAction, Rule, AnalyseSelectedAction, ReportAction, Rule, ImportLocalToCollectionAction,
         AddToWorkingAction, ImportLocalToLibraryAction, Rule, ShowInFolderAction, Rule, DeleteAction}));
    m_localFileView->setEmptyAreaMenu(buildActionMenu(QStringLiteral("LocalEmptyAreaMenu"), {PasteAction}));
    // The folders menu has its own builder, which can also be run alone to replace just that menu.
    initLocalFolderMenu();
}

// Uses the whole-folder variants of cut, copy and delete, where the files menu has those for the
// selected files.
void MaterialsMgmt::initLocalFolderMenu()
{
    if (!m_localFileView)
        return;
    m_localFileView->setFoldersMenu(buildActionMenu(
        QStringLiteral("LocalFoldersMenu"),
        {CutAllAction, CopyAllAction, PasteAction, Rule, ReportAction, Rule, ImportLocalToCollectionAction,
         AddToWorkingAction, ImportLocalToLibraryAction, Rule, ShowInFolderAction, CopyPathAction, Rule,
         DeleteAllAction}));
}

// Same entries as the folders menu plus the command to analyse all, placed before the report
// entry.
void MaterialsMgmt::initLocalTreeMenu()
{
    if (!m_localTree)
        return;
    m_localTree->setContextMenu(buildActionMenu(
        QStringLiteral("LocalTreeMenu"),
        {CutAllAction, CopyAllAction, PasteAction, Rule, AnalyseAllAction, ReportAction, Rule,
         ImportLocalToCollectionAction, AddToWorkingAction, ImportLocalToLibraryAction, Rule, ShowInFolderAction,
         CopyPathAction, Rule, DeleteAllAction}));
}

// Creates the path bar's three menus. The edit entries are separate actions, not the shared File
// ones, because they work on the address text and go to onLocalPathEdit.
void MaterialsMgmt::initLocalPathMenus()
{
    if (!m_localToolBar)
        return;
    static const PathEditEntry editEntries[] = {
        {QT_TR_NOOP("Cut"), 5}, {QT_TR_NOOP("Copy"), 6}, {QT_TR_NOOP("Paste"), 9}, {QT_TR_NOOP("Delete"), 21}};
    auto *editMenu = new TesselControl::CMenu(this);
    editMenu->setObjectName(QStringLiteral("PathEditMenu"));
    auto *editGroup = new QActionGroup(editMenu);
    editGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (const PathEditEntry &entry : editEntries) {
        QAction *action = editMenu->addAction(tr(entry.key));
        action->setData(entry.code);
        editGroup->addAction(action);
        // Paste is kept in m_pathPasteAction so that it can be enabled later and reused in the
        // menu for an empty field below.
        if (entry.code == 9) {
            action->setEnabled(false);
            m_pathPasteAction = action;
        }
    }
    connect(editGroup, &QActionGroup::triggered, this, &MaterialsMgmt::onLocalPathEdit);
    m_localToolBar->setEditMenu(editMenu);

    auto *addressMenu = new TesselControl::CMenu(this);
    addressMenu->setObjectName(QStringLiteral("PathAddressMenu"));
    connect(addressMenu->addAction(tr("CopyTheAddressiknVYxloHu")), &QAction::triggered, this,
            &MaterialsMgmt::onCopyLocalEditPath);
    connect(addressMenu->addAction(tr("EditTheAddressmoFktvdiAU")), &QAction::triggered, this,
            &MaterialsMgmt::onEditLocalPath);
    m_localToolBar->setAddressMenu(addressMenu);

    auto *emptyTextMenu = new TesselControl::CMenu(this);
    emptyTextMenu->setObjectName(QStringLiteral("PathEmptyTextMenu"));
    // Needs the loop above to have set the action. Being the same object, it shares its enabled
    // state with the edit menu and reports through the same group.
    emptyTextMenu->addAction(m_pathPasteAction);
    m_localToolBar->setEmptyTextMenu(emptyTextMenu);
}

// Rebuilds a submenu with one entry per target collection. The caller must have checked
// m_collectionColumn, which is used here without a test.
void MaterialsMgmt::fillCollectionSubmenu(TesselControl::CMenu *menu, bool withAllPictures, const QString &currentName)
{
    // actions() returns a copy of the list, so removing while looping is allowed. The entries are
    // deleted too, so this submenu must not hold any shared File action.
    for (QAction *old : menu->actions()) {
        menu->removeAction(old);
        delete old;
    }
    const QIcon icon = collectionEntryIcon();
    const auto addEntry = [menu, &icon](const QString &text, const QString &name) {
        QAction *entry = menu->addAction(icon, text);
        entry->setToolTip(text);
        // The data holds the raw name by which the move and append commands find the collection;
        // the visible text may differ from it.
        entry->setData(name);
    };
    // "AllCollection" is the value movetoCollection fails to find among the user collections,
    // which sends the pictures to the library alone.
    if (withAllPictures)
        addEntry(collectionNamePart(m_collectionColumn->allCollectionText()), QStringLiteral("AllCollection"));
    const QStandardItemModel *model = m_collectionColumn->collectionModel;
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QString name = index.data(collectionNameRole()).toString();
        // The current collection is no target for its own pictures. The comparison uses the stored
        // name, not the displayed text.
        if (name != currentName)
            addEntry(collectionNamePart(index.data(Qt::DisplayRole).toString()), name);
    }
}

// Brings titles, enablement and entries of both submenus in line with the current collection. It
// has to run again whenever that collection, its emptiness or the list of user collections
// changes.
void MaterialsMgmt::refreshCollectionMenus()
{
    Collection *current = m_collectionColumn ? m_collectionColumn->currentCollection() : nullptr;
    if (!current || !m_moveToMenu || !m_appendToMenu)
        return;
    const int type = current->getType();
    const QString currentName = QString::fromStdString(current->getName());
    const int userCollections = m_collectionColumn->collectionModel ? m_collectionColumn->collectionModel->rowCount() : 0;
    // An empty collection has nothing to move or add, so both submenus are disabled and their old
    // entries left alone; the title still follows the collection's type.
    if (current->isEmpty()) {
        m_moveToMenu->setEnabled(false);
        m_appendToMenu->setEnabled(false);
        if (type == AllPicturesType || type == UserCollectionType)
            m_moveToMenu->setTitle(tr("MoveToThekbjgJbPkrG"));
        else if (type == TrashType)
            m_moveToMenu->setTitle(tr("BackToThewlpLtESCSS"));
        return;
    }
    switch (type) {
    case AllPicturesType:
        m_moveToMenu->setTitle(tr("MoveToThekbjgJbPkrG"));
        // Pictures cannot be moved out of the library collection, only added to user collections,
        // of which at least one must exist.
        m_moveToMenu->setEnabled(false);
        m_appendToMenu->setEnabled(userCollections > 0);
        if (userCollections > 0)
            fillCollectionSubmenu(m_appendToMenu, false, currentName);
        break;
    case TrashType:
        m_moveToMenu->setTitle(tr("BackToThewlpLtESCSS"));
        // Enabled even without user collections, because the library entry is put in first.
        m_moveToMenu->setEnabled(true);
        fillCollectionSubmenu(m_moveToMenu, true, currentName);
        m_appendToMenu->setEnabled(false);
        break;
    case UserCollectionType:
        m_moveToMenu->setTitle(tr("MoveToThekbjgJbPkrG"));
        // The current collection is one of the counted rows, so a target needs a second one: with
        // 3 user collections each submenu gets 2 entries.
        m_moveToMenu->setEnabled(userCollections >= 2);
        m_appendToMenu->setEnabled(userCollections >= 2);
        if (userCollections >= 2) {
            fillCollectionSubmenu(m_moveToMenu, false, currentName);
            fillCollectionSubmenu(m_appendToMenu, false, currentName);
        }
        break;
    // Any other type keeps the menus as they last were.
    default:
        break;
    }
}

} // namespace Ovrana
