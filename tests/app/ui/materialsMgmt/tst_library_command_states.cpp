// What the library's menus offer, read off the menus as they open under a
// right click in the real main window: the picture menu once ticks came
// back without the ticked signal, the tool bar agreeing with it, and the
// folder menu of a folder the file model had not read yet.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"
#include "../../frame/FrameTestApp.h"
#include "LibraryFrame.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/LocalTabPreview.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtStatusBar.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CTreeView.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileSystemModel>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace Ovrana;

namespace {

constexpr int AllId = -2;
constexpr int PictureCount = 12;

} // namespace

class LibraryCommandStatesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void pictureMenuAfterTicksCameBack_data();
    void pictureMenuAfterTicksCameBack();
    void pictureMenuAfterAFolderVanished();
    void unreadFolderMenu_data();
    void unreadFolderMenu();
    void openMenuOutlivesAVanishedFolder();

private:
    MaterialsMgmt *tab() const { return m_frame->findChild<MaterialsMgmt *>(); }
    QString fileText(int id) const { return tab()->fileAction(id)->text(); }
    // Right-clicks `index` of `view` as a mouse does and returns the menu it
    // shows (left open), or null.
    QMenu *rightClick(QAbstractItemView *view, const QModelIndex &index) const;
    // The texts of the entries the shown menu lets the user choose.
    static QStringList usableEntries(const QMenu *menu);
    // Clicks the entry of the shown menu with that text.
    static bool choose(QMenu *menu, const QString &text);
    // The group list of the grouped view that shows the picture, and its
    // index there.
    QListView *listShowing(int id, QModelIndex &index) const;
    TakedCollection *work() const { return findCollectionManager()->getWorkCollection(); }
    QString survey() const { return m_folder.path() + QStringLiteral("/Survey"); }
    // The tree's row of that folder under its parent row, else invalid.
    QModelIndex treeEntry(const QModelIndex &parent, const QString &path) const;
    // The enabled entries of the picture menu a right click on a ticked
    // picture opens; the menu is closed again.
    QStringList pictureMenuEntries();

    LibraryModelFixture m_library;
    std::vector<int> m_ids;
    // In the home, not in the busy temporary folder: a folder vanishing
    // anywhere the tree has read makes it show its folder again, and that
    // drops the view's selection.
    QTemporaryDir m_folder{QDir::homePath() + QStringLiteral("/local-XXXXXX")};
    std::unique_ptr<EditorMainFrame> m_frame;
    QTranslator m_english;
};

void LibraryCommandStatesTest::initTestCase()
{
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    std::vector<PictureSpec> specs;
    for (int i = 0; i < PictureCount; ++i)
        specs.emplace_back(QStringLiteral("P%1.jpg").arg(i, 2, 10, QLatin1Char('0')), localTime(2024, 3, 1 + i));
    m_ids = m_library.load(specs);
    QCOMPARE(int(m_ids.size()), PictureCount);
    if (!m_library.collections->getWorkCollection())
        QVERIFY(m_library.collections->createTakedCollections(0, 0));
    if (!findMaterialTakedManager())
        QVERIFY((new MaterialTakedManager(nullptr))->init());

    QVERIFY(QDir().mkpath(survey()));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(survey() + QStringLiteral("/a.jpg"), "JPG"));

    LocationsSetting().setManagePath(m_library.files.folder());
    UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(AllId);
    record.setSelTabShowMode(true);
    record.setLocalPreviewPath(survey());
    record.setLocalSearchPath(survey());

    m_frame = startLibraryFrame();
    QVERIFY(m_frame);
    LibraryFixture::settle();
}

void LibraryCommandStatesTest::init()
{
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    tab()->tabWidget->setCurrentIndex(0);
    QTRY_COMPARE(tab()->materialView()->materialCount(), PictureCount);
    tab()->materialView()->clearAllSelection();
}

void LibraryCommandStatesTest::cleanup()
{
    if (auto *open = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        open->close();
    TesselControl::setSuppressedMenuHandler({});
    QVERIFY(QTest::qWaitFor([this] { return !work()->isParsing(); }, 20000));
    work()->clear();
}

void LibraryCommandStatesTest::cleanupTestCase()
{
    m_frame.reset();
}

QMenu *LibraryCommandStatesTest::rightClick(QAbstractItemView *view, const QModelIndex &index) const
{
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QWidget *surface = view->viewport();
    // The menu opens for real where the pointer is, as under a screen.
    TesselControl::setSuppressedMenuHandler([surface, at](QMenu *menu) -> QAction * {
        menu->popup(surface->mapToGlobal(at));
        return nullptr;
    });
    QTest::mouseClick(surface, Qt::RightButton, {}, at);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, surface->mapToGlobal(at));
    QApplication::sendEvent(surface, &click);
    TesselControl::setSuppressedMenuHandler({});
    auto *shown = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    return shown && shown->isVisible() ? shown : nullptr;
}

QStringList LibraryCommandStatesTest::usableEntries(const QMenu *menu)
{
    QStringList entries;
    for (QAction *entry : menu->actions()) {
        if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled())
            entries << entry->text();
    }
    return entries;
}

bool LibraryCommandStatesTest::choose(QMenu *menu, const QString &text)
{
    // Down to the entry and Return: a click may land before the menu counts
    // the pointer as moved since it opened.
    for (QAction *entry : menu->actions()) {
        if (entry->text() == text && entry->isEnabled()) {
            menu->setActiveAction(entry);
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        }
    }
    return false;
}

QListView *LibraryCommandStatesTest::listShowing(int id, QModelIndex &index) const
{
    for (QListView *list : tab()->materialView()->findChildren<QListView *>()) {
        QAbstractItemModel *model = list->model();
        if (!list->isVisible() || !model)
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->index(row, 0).data(MaterialIdRole).toInt() == id) {
                index = model->index(row, 0);
                return list;
            }
        }
    }
    return nullptr;
}

QModelIndex LibraryCommandStatesTest::treeEntry(const QModelIndex &parent, const QString &path) const
{
    const QAbstractItemModel *model = tab()->localTree()->tree()->model();
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex child = model->index(row, 0, parent);
        if (child.data(QFileSystemModel::FilePathRole).toString() == path)
            return child;
    }
    return QModelIndex();
}

QStringList LibraryCommandStatesTest::pictureMenuEntries()
{
    // In view order: the first groups are the ones laid out.
    const std::vector<int> ticked = tab()->materialView()->getCheckedMaterialIds();
    QModelIndex picture;
    QListView *list = nullptr;
    // The groups show once the view has regrouped.
    if (ticked.empty() || !QTest::qWaitFor([&] { return (list = listShowing(ticked.front(), picture)); }, 5000))
        return {};
    QMenu *menu = rightClick(list, picture);
    if (!menu || menu != tab()->materialView()->pictureMenu)
        return {};
    const QStringList entries = usableEntries(menu);
    menu->close();
    return entries;
}

void LibraryCommandStatesTest::pictureMenuAfterAFolderVanished()
{
    // The tree has read a folder of the local files...
    tab()->tabWidget->setCurrentIndex(1);
    QFileSystemModel *files = tab()->fileSystemModel();
    const QString gone = survey() + QStringLiteral("/Gone");
    QVERIFY(QDir().mkpath(gone));
    TesselControl::CTreeView *tree = tab()->localTree()->tree();
    const QPersistentModelIndex parent = tab()->localTree()->selectSourceIndex(files->index(survey()));
    QVERIFY(parent.isValid());
    tree->expand(parent);
    QTRY_VERIFY(treeEntry(parent, gone).isValid());

    // ... then, back in the library with every picture ticked, a folder
    // there vanishes.
    tab()->tabWidget->setCurrentIndex(0);
    QTRY_COMPARE(tab()->materialView()->materialCount(), PictureCount);
    TesselControl::CCheckBox *selectAll = tab()->SelectAllCheckBox;
    QTest::mouseClick(selectAll, Qt::LeftButton, {}, selectAll->rect().center());
    QTRY_COMPARE(int(tab()->listModel()->checkedMaterialIds().size()), PictureCount);
    QVERIFY(QDir().rmdir(gone));
    QTRY_VERIFY(!treeEntry(parent, gone).isValid());
    LibraryFixture::settle();

    const QStringList usable = pictureMenuEntries();
    for (const int id : {MaterialsMgmt::AnalyseSelectedAction, MaterialsMgmt::DeleteAction,
                         MaterialsMgmt::AddToWorkingAction, MaterialsMgmt::ReportAction})
        QVERIFY2(usable.contains(fileText(id)), qPrintable(fileText(id) + QStringLiteral(" not in ") + usable.join('|')));
    MgmtToolBar *bar = tab()->toolBar();
    QVERIFY(bar->findChild<QWidget *>(QStringLiteral("AnalysisButton"))->isEnabled());
}

void LibraryCommandStatesTest::pictureMenuAfterTicksCameBack_data()
{
    // While the ticks are away the view's row count changes, and its count
    // update works the commands out for no ticked picture.
    QTest::addColumn<bool>("arrives");
    QTest::newRow("a picture arrives, as an import adds it") << true;
    QTest::newRow("a picture leaves") << false;
}

void LibraryCommandStatesTest::pictureMenuAfterTicksCameBack()
{
    QFETCH(bool, arrives);

    MaterialInfoListModel *model = tab()->listModel();
    const int moving = m_ids.back();
    // The picture is in all pictures again for the next case.
    const auto restore = qScopeGuard([this, moving] {
        const std::vector<int> &all = m_library.all()->getMaterialIds();
        if (std::find(all.begin(), all.end(), moving) != all.end())
            return;
        m_library.materials->setBatchMaterialFlag({moving}, MaterialFlagNormal);
        m_library.all()->addMaterials({moving});
    });
    if (arrives) {
        QVERIFY(m_library.takeOut({moving}));
        QTRY_COMPARE(tab()->materialView()->materialCount(), PictureCount - 1);
    }
    // Every picture ticked with the select-all box.
    QVERIFY(tab()->CheckAllWidget->isVisible());
    TesselControl::CCheckBox *selectAll = tab()->SelectAllCheckBox;
    QTest::mouseClick(selectAll, Qt::LeftButton, {}, selectAll->rect().center());
    const int ticked = tab()->materialView()->materialCount();
    QTRY_COMPARE(int(model->checkedMaterialIds().size()), ticked);
    const std::vector<int> shown = tab()->materialView()->getAllMaterialIds();

    // The ticks go and the row count changes meanwhile.
    model->setCheckStateOfIds(Qt::Unchecked, shown);
    if (arrives) {
        QVERIFY(m_library.materials->setBatchMaterialFlag({moving}, MaterialFlagNormal));
        QVERIFY(m_library.all()->addMaterials({moving}));
    } else {
        QVERIFY(m_library.takeOut({moving}));
    }
    const int count = arrives ? PictureCount : PictureCount - 1;
    QTRY_COMPARE(tab()->materialView()->materialCount(), count);
    QTRY_VERIFY(!tab()->fileAction(MaterialsMgmt::AnalyseSelectedAction)->isEnabled());
    // ... and come back as a data change only, no ticked signal.
    std::vector<int> back;
    for (const int id : tab()->materialView()->getAllMaterialIds()) {
        if (id != moving)
            back.push_back(id);
    }
    model->setCheckStateOfIds(Qt::Checked, back);
    const int ticks = int(back.size());

    QModelIndex picture;
    QListView *list = listShowing(back.front(), picture);
    QVERIFY(list);
    QMenu *menu = rightClick(list, picture);
    QVERIFY(menu);
    QCOMPARE(menu, static_cast<QMenu *>(tab()->materialView()->pictureMenu));
    const QStringList usable = usableEntries(menu);
    for (const int id : {MaterialsMgmt::AddToWorkingAction, MaterialsMgmt::AnalyseSelectedAction,
                         MaterialsMgmt::ReportAction, MaterialsMgmt::DeleteAction,
                         MaterialsMgmt::DeleteCompletelyAction, MaterialsMgmt::DeleteTagAction})
        QVERIFY2(usable.contains(fileText(id)), qPrintable(fileText(id) + QStringLiteral(" not in ") + usable.join('|')));
    // One picture of several has no name of its own to take.
    QVERIFY(!usable.contains(fileText(MaterialsMgmt::RenameAction)));

    // The tool bar and the counts say the same.
    MgmtToolBar *bar = tab()->toolBar();
    QVERIFY(bar->findChild<QWidget *>(QStringLiteral("AnalysisButton"))->isEnabled());
    QVERIFY(bar->findChild<QWidget *>(QStringLiteral("DeleteButton"))->isEnabled());
    QTRY_COMPARE(m_frame->findChild<MgmtStatusBar *>()->selectedNum(), ticks);
    QCOMPARE(selectAll->checkState(), ticks == count ? Qt::Checked : Qt::PartiallyChecked);

    // The entry acts on the ticked pictures.
    QVERIFY(choose(menu, fileText(MaterialsMgmt::AddToWorkingAction)));
    QTRY_COMPARE(work()->getMaterialCount(), ticks);
}

void LibraryCommandStatesTest::unreadFolderMenu_data()
{
    QTest::addColumn<bool>("inTree");
    QTest::newRow("its tile in the folder view") << false;
    // After the case before, whose command selected the pictures inside the
    // tile's folder.
    QTest::newRow("the folder in the tree") << true;
}

void LibraryCommandStatesTest::unreadFolderMenu()
{
    QFETCH(bool, inTree);

    // A folder that appears while its parent is shown: nothing has read it.
    const QString folder = survey() + (inTree ? QStringLiteral("/Attic") : QStringLiteral("/Roof"));
    tab()->tabWidget->setCurrentIndex(1);
    LocalFileView *view = tab()->localFileView();
    QFileSystemModel *files = tab()->fileSystemModel();
    QVERIFY(view->showFolder(files->index(survey())));
    QTRY_COMPARE(view->shownFolder().data(QFileSystemModel::FilePathRole).toString(), survey());
    QVERIFY(QDir().mkpath(folder));
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QVERIFY(image.save(folder + QStringLiteral("/d.jpg"), "JPG"));
    QTRY_VERIFY_WITH_TIMEOUT(view->proxyModel()->mapFromSource(files->index(folder)).isValid(), 10000);
    QVERIFY(files->canFetchMore(files->index(folder)));

    QMenu *menu = nullptr;
    if (inTree) {
        TesselControl::CTreeView *tree = tab()->localTree()->tree();
        const QPersistentModelIndex parent = tab()->localTree()->selectSourceIndex(files->index(survey()));
        QVERIFY(parent.isValid());
        tree->expand(parent);
        const auto entry = [&] {
            for (int row = 0; row < tree->model()->rowCount(parent); ++row) {
                const QModelIndex child = tree->model()->index(row, 0, parent);
                if (child.data(QFileSystemModel::FilePathRole).toString() == folder)
                    return child;
            }
            return QModelIndex();
        };
        QTRY_VERIFY(entry().isValid());
        // The model sorts new rows a moment later; the click goes where the
        // row stands then.
        LibraryFixture::settle();
        menu = rightClick(tree, entry());
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("LocalTreeMenu"));
        QCOMPARE(view->shownFolder().data(QFileSystemModel::FilePathRole).toString(), folder);
    } else {
        LibraryFixture::settle();
        menu = rightClick(view->iconList(), view->proxyModel()->mapFromSource(files->index(folder)));
        QVERIFY(menu);
        QCOMPARE(menu->objectName(), QStringLiteral("LocalFoldersMenu"));
        const QModelIndexList selected = view->itemSelectionModel()->selectedIndexes();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data(QFileSystemModel::FilePathRole).toString(), folder);
    }
    const QStringList usable = usableEntries(menu);
    for (const int id : {MaterialsMgmt::CutAllAction, MaterialsMgmt::CopyAllAction, MaterialsMgmt::ReportAction,
                         MaterialsMgmt::ImportLocalToCollectionAction, MaterialsMgmt::AddToWorkingAction,
                         MaterialsMgmt::ImportLocalToLibraryAction, MaterialsMgmt::DeleteAllAction})
        QVERIFY2(usable.contains(fileText(id)), qPrintable(fileText(id) + QStringLiteral(" not in ") + usable.join('|')));

    // The entry finds the folder's picture.
    QVERIFY(choose(menu, fileText(MaterialsMgmt::CopyAllAction)));
    const auto copied = [] {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data ? data->urls() : QList<QUrl>();
    };
    QTRY_COMPARE(copied(), QList<QUrl>{QUrl::fromLocalFile(folder + QStringLiteral("/d.jpg"))});
    QGuiApplication::clipboard()->clear();
    view->deselectAll();
}

void LibraryCommandStatesTest::openMenuOutlivesAVanishedFolder()
{
    tab()->tabWidget->setCurrentIndex(1);
    LocalFileView *view = tab()->localFileView();
    QFileSystemModel *files = tab()->fileSystemModel();
    const QString gone = survey() + QStringLiteral("/Shed");
    QVERIFY(QDir().mkpath(gone));
    // Survey chosen in the tree, its folders unfolded.
    TesselControl::CTreeView *tree = tab()->localTree()->tree();
    const QPersistentModelIndex parent = tab()->localTree()->selectSourceIndex(files->index(survey()));
    QVERIFY(parent.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(parent).center());
    QTRY_COMPARE(view->shownFolder().data(QFileSystemModel::FilePathRole).toString(), survey());
    tree->expand(parent);
    QTRY_VERIFY(treeEntry(parent, gone).isValid());
    LibraryFixture::settle();

    // The file's menu is open when a folder of the tree vanishes.
    const QString picture = survey() + QStringLiteral("/a.jpg");
    const QPersistentModelIndex tile = view->proxyModel()->mapFromSource(files->index(picture));
    QTRY_VERIFY(!view->iconList()->visualRect(tile).isEmpty());
    QMenu *menu = rightClick(view->iconList(), tile);
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("LocalFilesMenu"));
    QVERIFY(QDir().rmdir(gone));
    QTRY_VERIFY(!treeEntry(parent, gone).isValid());
    LibraryFixture::settle();

    QVERIFY(menu->isVisible());
    const QStringList usable = usableEntries(menu);
    for (const int id : {MaterialsMgmt::CutAction, MaterialsMgmt::CopyAction, MaterialsMgmt::AnalyseSelectedAction,
                         MaterialsMgmt::ImportLocalToLibraryAction})
        QVERIFY2(usable.contains(fileText(id)), qPrintable(fileText(id) + QStringLiteral(" not in ") + usable.join('|')));
    const QModelIndexList selected = view->itemSelectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data(QFileSystemModel::FilePathRole).toString(), picture);
    QCOMPARE(m_frame->findChild<MgmtStatusBar *>()->selectedNum(), 1);
    menu->close();
    view->deselectAll();
}

int main(int argc, char *argv[])
{
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [](int count, char **values) {
        LibraryCommandStatesTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_library_command_states.moc"
