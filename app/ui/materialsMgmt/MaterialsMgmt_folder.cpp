// The library folder: a new library, a renamed library folder and a library
// path changed in the preferences.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/TServer.h"
#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/SettingsNotStoredTip.h"
#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/AllCollectionRename.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/task/MainThreadRunner.h"
#include "senv/svc/util/FileHelpers.h"

#include <QAction>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QTabWidget>

#include <string>
#include <utility>

namespace Ovrana {

namespace {

// Keeps the library path in step between the settings, the preferences dialog, the labels and the
// pictures' own paths. A new library is taken on only after its path could be stored; then it gets
// its name and times, and the example pictures are offered. A rename is handled when the folder
// already has its new name on disk but the setting still holds the old one, and that difference
// shows which pictures moved. Their new paths are queued before the setting is overwritten. A new
// library, a rename and a path changed in the preferences all end in showLibraryName.
constexpr int ImportToLibraryAction = 3;
constexpr int EmptyLibraryPage = 2;

// Local time on a 24-hour clock, with the largest unit first, so these texts sort by time.
QString libraryTimeNow()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

// The preferences dialog of the main window shows the library path.
void showPathInPreferences(const QString &path)
{
    if (EditorMainFrame *frame = EditorMainFrame::instance()) {
        if (PreferencesDialog *preferences = frame->preferencesDialog())
            preferences->setManagePath(path);
    }
}

// Whether `path` named a file right in `oldFolder`, which has its new name
// by now: the parents, still there, are compared through links.
bool wasInRenamedFolder(const QString &path, const QString &oldFolder)
{
    // The old folder no longer exists under its name, so that name is compared as text and only
    // the parent on disk. With "/d/Lib" as the old folder, "/d/Lib/a.jpg" matches, but
    // "/d/Lib/sub/a.jpg" does not, because its folder is "sub".
    const QFileInfo folder(QDir::cleanPath(QFileInfo(path).absolutePath()));
    // cleanPath takes off a trailing slash, which would leave fileName() empty.
    const QFileInfo renamed(QDir::cleanPath(QFileInfo(oldFolder).absoluteFilePath()));
    return folder.fileName() == renamed.fileName() && isSameFile(folder.path(), renamed.path());
}

// New paths in the renamed folder for the collection's pictures whose files
// were in it. Pictures registered where they lie, and those a partial move
// left in another folder, keep theirs.
void collectMovedPaths(const MaterialManager &materials, const Collection &collection, const QString &oldFolder,
                       const QString &newPath, std::vector<int> &ids, std::vector<std::string> &paths)
{
    for (const int id : collection.getMaterialIds()) {
        const Material *material = materials.findMaterial(id);
        if (!material) {
            qDebug().noquote() << id << "failed.";
            continue;
        }
        const QString path = QString::fromStdString(material->getFileDir());
        if (material->isReference() || !wasInRenamedFolder(path, oldFolder))
            continue;
        // Both lists grow together, so that each path belongs to the id at the same position. With
        // "/d/New" as the new folder, "/d/Lib/a.jpg" is entered as "/d/New/a.jpg".
        ids.push_back(id);
        paths.push_back((newPath + QLatin1Char('/') + QFileInfo(path).fileName()).toStdString());
    }
}

// Each call site has its own key, so the coalescing of one never drops the
// other's update.
void queueDirectoryUpdate(const std::string &callSiteKey, std::vector<int> ids, std::vector<std::string> paths)
{
    auto task = [ids = std::move(ids), paths = std::move(paths)] {
        if (ids.empty())
            return;
        // Looked up when the task runs, as the manager may have gone since the task was queued.
        MaterialManager *materials = findMaterialManager();
        if (!materials || !materials->modBatchMaterialDir(ids, paths))
            qWarning() << "modBatchMaterialDir failed.";
    };
    if (TServer *server = TServer::instance())
        server->execOnMain(callSiteKey, std::move(task));
    else
        runOnMainThread(std::move(task));
}

} // namespace

void MaterialsMgmt::openNewLibraryDialog()
{
    // open() returns at once, so the dialog lives on the heap and deletes itself after closing.
    // That deletion is deferred, and adoptNewLibrary can still read the dialog.
    auto *dialog = new CreateMaterialLibDlg(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { adoptNewLibrary(dialog); });
    dialog->open();
}

void MaterialsMgmt::adoptNewLibrary(CreateMaterialLibDlg *dialog)
{
    if (!dialog)
        return;
    const QString path = dialog->materialLibPath();
    // Storing the path comes first: up to here nothing in the window shows the new library, so a
    // failure has only the folders to take back.
    if (!LocationsSetting().setManagePath(path)) {
        // A library the program cannot find again is no library: its folder
        // goes again, and the user hears why.
        dialog->removeCreatedFolders();
        showSettingsNotStoredTip(this, tr("LibraryNotMade%1").arg(dialog->materialLibName()));
        return;
    }
    showPathInPreferences(path);

    if (m_toolBar)
        m_toolBar->setVisible(true);
    ToolBarDividerFrame->setVisible(true);
    showLibraryName(dialog->materialLibName());

    const QString now = libraryTimeNow();
    {
        UIRecord record;
        // Both times get the same value, so a fresh library counts as last changed when it was
        // made.
        record.setMaterialLibCreateTime(now);
        record.setMaterialLibModifyTime(now);
    }

    // True means that example pictures were registered. If there are none, or the user declines,
    // the page for an empty library is shown.
    if (offerExamplePictures()) {
        showCurrentCollection();
        return;
    }
    previewTabWidget->setCurrentIndex(EmptyLibraryPage);
    if (SelectAllCheckBox->checkState() != Qt::Unchecked)
        SelectAllCheckBox->setCheckState(Qt::Unchecked);
}

void MaterialsMgmt::openAllPicturesRenameDialog()
{
    CollectionManager *collections = findCollectionManager();
    if (!collections) {
        qDebug() << "CollectionManager is invalid.";
        return;
    }
    Collection *all = collections->getAllCollection();
    if (!all) {
        qDebug() << "AllCollection is null.";
        return;
    }
    // The trash is needed as well, because its pictures can lie in the library folder and move
    // with it.
    Collection *trash = collections->getTrashCollection();
    if (!trash) {
        qDebug() << "TrashCollection is null.";
        return;
    }
    QString name;
    if (m_collectionColumn) {
        const QString text = m_collectionColumn->allCollectionText();
        name = text.left(text.lastIndexOf(QLatin1Char('('))).trimmed();
    }
    AllCollectionRename dialog(name, this);
    // The new path arrives while exec() is still running; the lambda adds the two collections
    // found above.
    connect(&dialog, &AllCollectionRename::signalAllCollectionRenamed, this,
            [this, all, trash](const QString &newPath) { onLibraryFolderRenamed(newPath, all, trash); });
    dialog.exec();
}

// Has to run after the folder was renamed on disk and before the setting changes, since the old
// path is read from the setting. Without a material manager nothing is updated at all.
void MaterialsMgmt::onLibraryFolderRenamed(const QString &newPath, Collection *allCollection,
                                           Collection *trashCollection)
{
    MaterialManager *materials = findMaterialManager();
    if (!materials)
        return;
    // The setting still names the folder as it was called.
    const QString oldFolder = LocationsSetting().managePath().replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (allCollection) {
        std::vector<int> ids;
        std::vector<std::string> paths;
        collectMovedPaths(*materials, *allCollection, oldFolder, newPath, ids, paths);
        queueDirectoryUpdate(std::string(__FILE__) + ":all-pictures", std::move(ids), std::move(paths));
    }
    if (trashCollection) {
        std::vector<int> ids;
        std::vector<std::string> paths;
        collectMovedPaths(*materials, *trashCollection, oldFolder, newPath, ids, paths);
        queueDirectoryUpdate(std::string(__FILE__) + ":trash", std::move(ids), std::move(paths));
    }
    showLibraryName(newPath.section(QLatin1Char('/'), -1));
    UIRecord().setMaterialLibModifyTime(libraryTimeNow());
    // The folder has its new name on disk whatever happens here. A failed save therefore brings a
    // message, and the preferences still receive the new path.
    if (!LocationsSetting().setManagePath(newPath))
        showSettingsNotStoredTip(this);
    showPathInPreferences(newPath);
}

void MaterialsMgmt::onLibraryPathChanged(const QString &newPath)
{
    // "C:\Pics\Lib\" becomes "C:/Pics/Lib/" and shows as "Lib".
    QString path = newPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A trailing separator does not hide the folder's name.
    showLibraryName(path.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty));
}

// Does nothing while the main window or its preferences dialog does not exist. Further calls do no
// harm, because the unique connection keeps the slot from running twice for one change.
void MaterialsMgmt::connectPreferencesPath()
{
    if (EditorMainFrame *frame = EditorMainFrame::instance()) {
        if (PreferencesDialog *preferences = frame->preferencesDialog())
            connect(preferences, &PreferencesDialog::signalMagmtPathChaged, this,
                    &MaterialsMgmt::onLibraryPathChanged, Qt::UniqueConnection);
    }
}

// The name stands in two places, the collection column and the text of the import action. Either
// may be missing.
void MaterialsMgmt::showLibraryName(const QString &name)
{
    if (m_collectionColumn)
        m_collectionColumn->setAllCollectionName(name);
    if (QAction *importAction = m_fileActions.value(ImportToLibraryAction))
        importAction->setText(tr("ImportToOnlyiSZQloWbTW").arg(name));
}

} // namespace Ovrana
