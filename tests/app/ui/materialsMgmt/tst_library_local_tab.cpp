// The local-files column of the library tab over a fixture library and a
// fixture folder: its set-up, the switch between the two columns, folders
// opened from the path bar, the tree and the view, the selection count and
// box, and a typed folder that does not exist.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/TreeDataFilterModel.h"
#include "app/ui/materialsMgmt/CusEditComboBox.h"
#include "app/ui/materialsMgmt/CustomCrumb.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/LocalTabPreview.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/CTreeView.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QFileSystemModel>
#include <QImage>
#include <QItemSelectionModel>
#include <QListView>
#include <QTabBar>
#include <QTableView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

using Ovrana::LocalFileView;
using Ovrana::MaterialsMgmt;

namespace {

QString pathOf(const QModelIndex &index)
{
    return index.data(QFileSystemModel::FilePathRole).toString();
}


} // namespace

class LibraryLocalTabTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void builtLate();
    void switchingColumns();
    void foldersOpenedEverywhere();
    void selectionCountAndBox();
    void treeMenuAndFollowing();
    void missingTypedPath();
    void startsWhereTheViewIs();
    void listedByName();
    void treeListsFoldersByName();
    void typedMissingPathWithReturn();
    void deletedFolderIsLeft_data();
    void deletedFolderIsLeft();

private:
    // The tab as the main window builds it, the local files included.
    bool buildTab();
    bool showLocalFolder();
    // Opens the local files as a user does: a click on their column's tab.
    void clickLocalFilesTab();
    // The message bubbles the tab shows.
    int tipCount() const
    {
        return m_tab->findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly).size();
    }
    // The folder the path bar's breadcrumb shows.
    QString crumbPath() const { return m_tab->localToolBar()->crumbBar()->nodeTexts().join(QLatin1Char('/')); }

    LibraryModelFixture m_library;
    std::vector<int> m_ids;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MaterialsMgmt> m_tab;
};

void LibraryLocalTabTest::init()
{
    m_ids = m_library.load({PictureSpec(QStringLiteral("IR_1.jpg"), localTime(2024, 3, 10)),
                            PictureSpec(QStringLiteral("IR_2.jpg"), localTime(2024, 3, 11))});
    QCOMPARE(m_ids.size(), std::size_t(2));
    Ovrana::LocationsSetting().setManagePath(m_library.files.folder());
    Ovrana::UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);
    record.setSelTabShowMode(true);

    m_folder = std::make_unique<QTemporaryDir>();
    const QString base = m_folder->path();
    QVERIFY(QDir(base).mkpath(QStringLiteral("Survey/Bay 3")));
    for (const char *name : {"Survey/a.jpg", "Survey/b.jpg", "Survey/c.jpg", "Survey/Bay 3/d.jpg"}) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        QVERIFY(image.save(base + '/' + QLatin1String(name), "JPG"));
    }
    record.setLocalPreviewPath(base);
}

void LibraryLocalTabTest::cleanup()
{
    m_tab.reset();
    m_folder.reset();
    m_library.drop();
}

bool LibraryLocalTabTest::buildTab()
{
    m_tab = std::make_unique<MaterialsMgmt>();
    m_tab->initUi();
    m_tab->initPanels();
    m_tab->resize(1296, 865);
    m_tab->show();
    if (!QTest::qWaitFor([this] { return m_tab->isInitFinished(); }, 10000))
        return false;
    m_tab->initLocalFileTab();
    return true;
}

// Opens the fixture's "Survey" folder through the path bar and waits for it.
bool LibraryLocalTabTest::showLocalFolder()
{
    m_tab->tabWidget->setCurrentIndex(1);
    // The path bar shows the remembered folder in a free-time task of its own.
    if (!QTest::qWaitFor([this] { return crumbPath() == m_folder->path(); }, 5000))
        return false;
    if (!m_tab->localToolBar()->openPath(m_folder->path() + QStringLiteral("/Survey")))
        return false;
    LocalFileView *view = m_tab->localFileView();
    return QTest::qWaitFor(
        [view] { return view->proxyModel()->rowCount(view->shownFolder()) == 4; }, 30000);
}

void LibraryLocalTabTest::clickLocalFilesTab()
{
    QTabBar *tabs = m_tab->tabWidget->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
}

void LibraryLocalTabTest::builtLate()
{
    m_tab = std::make_unique<MaterialsMgmt>();
    m_tab->initUi();
    m_tab->initPanels();
    QVERIFY(QTest::qWaitFor([this] { return m_tab->isInitFinished(); }, 10000));
    // Until then the left column has the library alone.
    QCOMPARE(m_tab->tabWidget->count(), 1);
    QVERIFY(!m_tab->localFileView()->itemSelectionModel());
    m_tab->initLocalFileTab();

    QCOMPARE(m_tab->tabWidget->count(), 2);
    QCOMPARE(m_tab->tabWidget->widget(1), static_cast<QWidget *>(m_tab->localTree()));
    QCOMPARE(m_tab->tabWidget->tabText(1), QStringLiteral("LocalFile"));
    QCOMPARE(m_tab->previewTabWidget->widget(1), static_cast<QWidget *>(m_tab->localFileView()));
    QVERIFY(m_tab->toolBarTabWidget->indexOf(m_tab->localToolBar()) >= 0);
    QFileSystemModel *files = m_tab->fileSystemModel();
    QVERIFY(files);
    QVERIFY(files->isReadOnly());
    QVERIFY(!files->resolveSymlinks());
    QCOMPARE(files->filter(), QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoSymLinks | QDir::AllDirs
                                  | QDir::NoDotAndDotDot);
    // The remembered folder is where both sides start.
    QCOMPARE(files->rootPath(), m_folder->path());
    QCOMPARE(pathOf(m_tab->localTree()->tree()->currentIndex()), m_folder->path());
    QCOMPARE(pathOf(m_tab->localFileView()->shownFolder()), m_folder->path());
    // A second call builds nothing twice.
    m_tab->initLocalFileTab();
    QCOMPARE(m_tab->tabWidget->count(), 2);
}

void LibraryLocalTabTest::switchingColumns()
{
    QVERIFY(buildTab());
    m_tab->listModel()->setCheckStates(Qt::Checked, {m_ids[0]});
    QCOMPARE(m_tab->SelectAllCheckBox->checkState(), Qt::PartiallyChecked);
    m_tab->FilterWidget->show();
    QSignalSpy counts(m_tab.get(), &MaterialsMgmt::signalSelectedNumChanged);

    // Local files: the picture selection goes, the box is unchecked, the
    // filter panel closes and the local pages show.
    m_tab->tabWidget->setCurrentIndex(1);
    QVERIFY(m_tab->listModel()->checkedMaterialIds().empty());
    QCOMPARE(m_tab->SelectAllCheckBox->checkState(), Qt::Unchecked);
    QCOMPARE(m_tab->previewTabWidget->currentIndex(), 1);
    QVERIFY(m_tab->FilterWidget->isHidden());
    QCOMPARE(m_tab->toolBarTabWidget->currentWidget(), static_cast<QWidget *>(m_tab->localToolBar()));

    // Back to the library: the local selection goes.
    QVERIFY(showLocalFolder());
    m_tab->localFileView()->selectAll();
    QCOMPARE(m_tab->SelectAllCheckBox->checkState(), Qt::Checked);
    QCOMPARE(counts.last().at(0).toInt(), 4);
    m_tab->tabWidget->setCurrentIndex(0);
    QVERIFY(!m_tab->localFileView()->itemSelectionModel()->hasSelection());
    QCOMPARE(m_tab->SelectAllCheckBox->checkState(), Qt::Unchecked);
    QCOMPARE(m_tab->previewTabWidget->currentIndex(), 0);
    QCOMPARE(counts.last().at(0).toInt(), 0);
}

void LibraryLocalTabTest::foldersOpenedEverywhere()
{
    QVERIFY(buildTab());
    QVERIFY(showLocalFolder());
    const QString survey = m_folder->path() + QStringLiteral("/Survey");
    LocalFileView *view = m_tab->localFileView();
    Ovrana::LocalTabPreview *tree = m_tab->localTree();
    QCOMPARE(pathOf(view->shownFolder()), survey);
    QCOMPARE(pathOf(tree->tree()->currentIndex()), survey);
    QCOMPARE(crumbPath(), survey);

    // A double click on a folder of the view opens it on every side.
    const QPersistentModelIndex bay = view->proxyModel()->mapFromSource(m_tab->fileSystemModel()->index(survey + "/Bay 3"));
    QVERIFY(view->proxyModel()->setData(bay, survey + "/Bay 3", Ovrana::ListDataFilterModel::ItemDBClickedRole()));
    QCOMPARE(pathOf(view->shownFolder()), survey + "/Bay 3");
    QCOMPARE(pathOf(tree->tree()->currentIndex()), survey + "/Bay 3");
    QCOMPARE(crumbPath(), survey + "/Bay 3");
    QTRY_COMPARE(view->proxyModel()->rowCount(view->shownFolder()), 1);

    // Choosing a folder in the tree: the view and the path bar follow.
    const QPersistentModelIndex top = tree->proxyModel()->mapFromSource(m_tab->fileSystemModel()->index(m_folder->path()));
    emit tree->signalCurrentIndexClicked(top);
    QCOMPARE(pathOf(view->shownFolder()), m_folder->path());
    QCOMPARE(crumbPath(), m_folder->path());
    QCOMPARE(m_tab->localToolBar()->backHistoryPaths().last(), m_folder->path());
    // An invalid tree index opens nothing.
    emit tree->signalCurrentIndexClicked(QModelIndex());
    QCOMPARE(pathOf(view->shownFolder()), m_folder->path());
}

void LibraryLocalTabTest::selectionCountAndBox()
{
    QVERIFY(buildTab());
    QVERIFY(showLocalFolder());
    LocalFileView *view = m_tab->localFileView();
    QTRY_COMPARE(view->currentPage(), int(LocalFileView::BigPicturesPage));
    QVERIFY(m_tab->CheckAllWidget->isVisible());
    QSignalSpy counts(m_tab.get(), &MaterialsMgmt::signalSelectedNumChanged);

    // The box selects every row of the folder and clears them again.
    m_tab->SelectAllCheckBox->click();
    QCOMPARE(view->itemSelectionModel()->selectedIndexes().size(), 4);
    QCOMPARE(counts.last().at(0).toInt(), 4);
    QCOMPARE(m_tab->SelectAllCheckBox->checkState(), Qt::Checked);
    m_tab->SelectAllCheckBox->click();
    QVERIFY(!view->itemSelectionModel()->hasSelection());
    QCOMPARE(counts.last().at(0).toInt(), 0);

    view->onLeftBtnClickedItemSeleced(view->proxyModel()->index(2, 0, view->shownFolder()));
    QCOMPARE(counts.last().at(0).toInt(), 1);
    QCOMPARE(m_tab->SelectAllCheckBox->checkState(), Qt::PartiallyChecked);

    // The details table has a box of its own: the tab's is hidden there.
    m_tab->localToolBar()->onButtonClicked(1);
    QCOMPARE(view->currentPage(), int(LocalFileView::DetailsPage));
    QVERIFY(m_tab->CheckAllWidget->isHidden());
    m_tab->localToolBar()->onButtonClicked(0);
    QVERIFY(m_tab->CheckAllWidget->isVisible());
}

void LibraryLocalTabTest::treeMenuAndFollowing()
{
    QVERIFY(buildTab());
    QVERIFY(showLocalFolder());
    Ovrana::LocalTabPreview *tree = m_tab->localTree();
    TesselControl::CMenu menu;
    tree->setContextMenu(&menu);
    QList<QMenu *> opened;
    TesselControl::setSuppressedMenuHandler([&opened](QMenu *shown) -> QAction * {
        opened << shown;
        return nullptr;
    });
    QSignalSpy chosen(tree, &Ovrana::LocalTabPreview::signalCurrentIndexClicked);
    TesselControl::CTreeView *view = tree->tree();

    // Empty space below the last row: nothing.
    view->collapseAll();
    QCoreApplication::processEvents();
    chosen.clear();
    tree->onContextMenu(QPoint(4, view->viewport()->height() - 2));
    QVERIFY(chosen.isEmpty());
    QVERIFY(opened.isEmpty());
    // A row: the view switches to it first, then the menu opens.
    const QPersistentModelIndex bay =
        tree->proxyModel()->mapFromSource(m_tab->fileSystemModel()->index(m_folder->path() + "/Survey/Bay 3"));
    QVERIFY(bay.isValid());
    view->scrollTo(bay);
    tree->onContextMenu(view->visualRect(bay).center());
    TesselControl::setSuppressedMenuHandler({});
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).value<QModelIndex>(), QModelIndex(bay));
    QCOMPARE(opened, QList<QMenu *>{&menu});
    QCOMPARE(pathOf(m_tab->localFileView()->shownFolder()), m_folder->path() + "/Survey/Bay 3");

    // Following a folder that is current already leaves the selection.
    const QModelIndex current = view->currentIndex();
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    QCOMPARE(tree->selectSourceIndex(tree->proxyModel()->mapToSource(current)), current);
    QCOMPARE(view->selectionModel()->selectedIndexes(), selected);
    QCOMPARE(view->selectionModel()->selectedIndexes().size(), 1);
}

void LibraryLocalTabTest::missingTypedPath()
{
    QTranslator english;
    QVERIFY(english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&english);
    QVERIFY(buildTab());
    QVERIFY(showLocalFolder());
    const QString shown = pathOf(m_tab->localFileView()->shownFolder());
    const QString missing = m_folder->path() + QStringLiteral("/Nowhere");
    QVERIFY(!m_tab->localToolBar()->openPath(missing));
    QCoreApplication::removeTranslator(&english);

    TesselControl::CNomalMessage *tip = nullptr;
    for (auto *candidate : m_tab->findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly))
        tip = candidate;
    QVERIFY(tip);
    QCOMPARE(tip->state(), 2);
    QCOMPARE(tip->msgText(), QStringLiteral("The path %1 does not exist.").arg(missing));
    // Nothing else moved.
    QCOMPARE(pathOf(m_tab->localFileView()->shownFolder()), shown);
}

// A first start in a home without a Pictures folder: the path bar names the
// folder the view shows, home.
void LibraryLocalTabTest::startsWhereTheViewIs()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    {
        Ovrana::UIRecord record;
        record.setLocalPreviewPath(QString());
        record.setLocalSearchPath(QString());
    }
    const bool built = buildTab();
    if (built)
        clickLocalFilesTab();
    qputenv("HOME", oldHome);
    QVERIFY(built);
    QCOMPARE(m_tab->tabWidget->currentIndex(), 1);
    QVERIFY(!QDir(home.path() + QStringLiteral("/Pictures")).exists());

    QCOMPARE(pathOf(m_tab->localFileView()->shownFolder()), home.path());
    QCOMPARE(pathOf(m_tab->localTree()->tree()->currentIndex()), home.path());
    // The breadcrumb comes in a free-time task of the bar.
    QTRY_COMPARE(crumbPath(), home.path());
    QVERIFY(m_tab->localToolBar()->crumbBar()->isVisible());
    QCOMPARE(m_tab->localToolBar()->currentPathText(), home.path());
    QCOMPARE(m_tab->localToolBar()->backHistoryPaths(), QStringList{home.path()});
}

// Folders first, then files, each in the order a user reads names: case
// ignored, digits as numbers, a name before its numbered copy; sizes play
// no part.
void LibraryLocalTabTest::listedByName()
{
    const QString folder = m_folder->path() + QStringLiteral("/Mixed");
    for (const char *sub : {"zeta", "Alpha", "beta 2", "beta 10"})
        QVERIFY(QDir().mkpath(folder + '/' + QLatin1String(sub)));
    // The larger the picture, the earlier its name.
    const std::vector<std::pair<const char *, int>> files{
        {"a.jpg", 400},     {"B.jpg", 300},   {"c.jpg", 250}, {"Coffee_cup (2).jpg", 240}, {"Coffee_cup.jpg", 230},
        {"img9.jpg", 200}, {"img10.jpg", 100}};
    for (const auto &file : files) {
        QImage image(file.second, file.second, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
        QVERIFY(image.save(folder + '/' + QLatin1String(file.first), "JPG", 100));
    }
    QVERIFY(buildTab());
    clickLocalFilesTab();
    QTRY_COMPARE(crumbPath(), m_folder->path());
    QVERIFY(m_tab->localToolBar()->openPath(folder));
    LocalFileView *view = m_tab->localFileView();
    QTRY_COMPARE(view->proxyModel()->rowCount(view->shownFolder()), 11);
    QTRY_COMPARE(view->currentPage(), int(LocalFileView::BigPicturesPage));

    const QStringList expected{"Alpha",          "beta 2",             "beta 10",  "zeta",     "a.jpg", "B.jpg",
                               "c.jpg",          "Coffee_cup.jpg",     "Coffee_cup (2).jpg", "img9.jpg", "img10.jpg"};
    // As the icon list lays them out: row by row, left to right. The model
    // sorts a folder's rows a moment after they arrive.
    QListView *list = view->iconList();
    const auto shownOrder = [view, list] {
        QList<QPair<QPoint, QString>> placed;
        for (int row = 0; row < view->proxyModel()->rowCount(view->shownFolder()); ++row) {
            const QModelIndex index = view->proxyModel()->index(row, 0, view->shownFolder());
            placed.append({list->visualRect(index).topLeft(), index.data(QFileSystemModel::FileNameRole).toString()});
        }
        std::sort(placed.begin(), placed.end(), [](const QPair<QPoint, QString> &a, const QPair<QPoint, QString> &b) {
            return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
        });
        QStringList names;
        for (const auto &entry : placed)
            names << entry.second;
        return names.join(QLatin1Char('|'));
    };
    QTRY_COMPARE(shownOrder(), expected.join(QLatin1Char('|')));
    // The details table lists them the same way.
    view->onPreviewDetailPic();
    QTableView *table = m_tab->localFileView()->findChild<QTableView *>();
    QVERIFY(table);
    QStringList tableRows;
    for (int row = 0; row < int(expected.size()); ++row) {
        const QModelIndex index = view->proxyModel()->index(row, 0, view->shownFolder());
        tableRows << QString::number(table->visualRect(index).top()) + ':'
                         + index.data(QFileSystemModel::FileNameRole).toString();
    }
    QStringList byTop = tableRows;
    std::sort(byTop.begin(), byTop.end(), [](const QString &a, const QString &b) {
        return a.section(':', 0, 0).toInt() < b.section(':', 0, 0).toInt();
    });
    for (QString &row : byTop)
        row = row.section(':', 1);
    QCOMPARE(byTop, expected);
}

// The tree lists the folders around the one shown by name as well, made in
// whatever order.
void LibraryLocalTabTest::treeListsFoldersByName()
{
    const QString parent = m_folder->path() + QStringLiteral("/Tree");
    for (const char *sub : {"m", "start", "a10", "C", "b", "a9"})
        QVERIFY(QDir().mkpath(parent + '/' + QLatin1String(sub)));
    Ovrana::UIRecord().setLocalPreviewPath(parent + QStringLiteral("/start"));
    QVERIFY(buildTab());
    clickLocalFilesTab();
    Ovrana::LocalTabPreview *tree = m_tab->localTree();
    QTRY_COMPARE(pathOf(tree->tree()->currentIndex()), parent + QStringLiteral("/start"));
    const QPersistentModelIndex folder = tree->tree()->currentIndex().parent();
    QCOMPARE(pathOf(folder), parent);
    QVERIFY(tree->tree()->isExpanded(folder));
    const auto listed = [tree, folder] {
        QList<QPair<int, QString>> rows;
        for (int row = 0; row < tree->proxyModel()->rowCount(folder); ++row) {
            const QModelIndex index = tree->proxyModel()->index(row, 0, folder);
            rows.append({tree->tree()->visualRect(index).top(), index.data().toString()});
        }
        std::sort(rows.begin(), rows.end());
        QStringList names;
        for (const auto &row : rows)
            names << row.second;
        return names.join(QLatin1Char('|'));
    };
    QTRY_COMPARE(listed(), QStringLiteral("a9|a10|b|C|m|start"));
}

// A wrongly typed path, confirmed with Return: one notice, and the path bar
// goes back to the folder the view still shows.
void LibraryLocalTabTest::typedMissingPathWithReturn()
{
    QTranslator english;
    QVERIFY(english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&english);
    QVERIFY(buildTab());
    QApplication::setActiveWindow(m_tab.get());
    QVERIFY(QTest::qWaitForWindowActive(m_tab.get()));
    QVERIFY(showLocalFolder());
    const QString shown = pathOf(m_tab->localFileView()->shownFolder());
    QCOMPARE(crumbPath(), shown);
    const int tipsBefore = tipCount();

    Ovrana::LocalFileToolBar *bar = m_tab->localToolBar();
    TesselControl::CLineEdit *edit = bar->pathField()->editLine();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 40, edit->height() / 2));
    QTRY_VERIFY(edit->hasFocus());
    QTRY_VERIFY(!bar->crumbBar()->isVisible());
    QCOMPARE(edit->text(), shown);
    edit->selectAll();
    const QString missing = m_folder->path() + QStringLiteral("/Nowhere");
    QTest::keyClicks(edit, missing);
    QTest::keyClick(edit, Qt::Key_Return);
    // Whatever the notice does to the focus comes now.
    QTest::qWait(300);
    // The user clicks on in the view.
    QTest::mouseClick(m_tab->localFileView()->iconList()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::qWait(300);
    QCoreApplication::removeTranslator(&english);

    QCOMPARE(tipCount() - tipsBefore, 1);
    TesselControl::CNomalMessage *tip = nullptr;
    for (auto *candidate : m_tab->findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly))
        tip = candidate;
    QCOMPARE(tip->msgText(), QStringLiteral("The path %1 does not exist.").arg(missing));
    QCOMPARE(pathOf(m_tab->localFileView()->shownFolder()), shown);
    QVERIFY(bar->crumbBar()->isVisible());
    QCOMPARE(crumbPath(), shown);
    QVERIFY(edit->displayText().isEmpty());
    QCOMPARE(bar->currentPathText(), shown);
}

void LibraryLocalTabTest::deletedFolderIsLeft_data()
{
    // What is removed from the disk while "Survey/Bay 3" is shown, and the
    // folder then shown (relative to the fixture folder) with a notice or
    // without one.
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("shownAfter");
    QTest::addColumn<bool>("told");
    QTest::newRow("the folder shown") << "Survey/Bay 3" << "Survey" << true;
    QTest::newRow("the folder shown and its parent") << "Survey" << "" << true;
    QTest::newRow("only the pictures in it") << "Survey/Bay 3/d.jpg" << "Survey/Bay 3" << false;
}

void LibraryLocalTabTest::deletedFolderIsLeft()
{
    QFETCH(QString, removed);
    QFETCH(QString, shownAfter);
    QFETCH(bool, told);
    QTranslator english;
    QVERIFY(english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&english);
    const auto uninstall = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
    QVERIFY(buildTab());
    QVERIFY(showLocalFolder());
    LocalFileView *view = m_tab->localFileView();
    const QString bay = m_folder->path() + QStringLiteral("/Survey/Bay 3");
    QVERIFY(m_tab->localToolBar()->openPath(bay));
    QTRY_COMPARE(view->proxyModel()->rowCount(view->shownFolder()), 1);
    QCOMPARE(crumbPath(), bay);
    const int tipsBefore = tipCount();

    const QString target = m_folder->path() + QLatin1Char('/') + removed;
    if (QFileInfo(target).isDir())
        QVERIFY(QDir(target).removeRecursively());
    else
        QVERIFY(QFile::remove(target));

    const QString expected = shownAfter.isEmpty() ? m_folder->path() : m_folder->path() + QLatin1Char('/') + shownAfter;
    // The view, the tree and the path bar all name a folder that is there.
    QTRY_COMPARE(pathOf(view->shownFolder()), expected);
    QTRY_COMPARE(crumbPath(), expected);
    QTRY_COMPARE(pathOf(m_tab->localTree()->tree()->currentIndex()), expected);
    QVERIFY(QFileInfo(expected).isDir());
    if (told) {
        QTRY_COMPARE(tipCount(), tipsBefore + 1);
        TesselControl::CNomalMessage *tip = nullptr;
        for (auto *candidate :
             m_tab->findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly))
            tip = candidate;
        QCOMPARE(tip->msgText(), QStringLiteral("The folder %1 no longer exists.").arg(bay));
        // What the folder shown holds: the empty page only when it is empty.
        if (QDir(expected).isEmpty()) {
            QTRY_COMPARE(view->currentPage(), int(LocalFileView::EmptyPage));
        } else {
            QTRY_VERIFY(view->proxyModel()->rowCount(view->shownFolder()) > 0);
            QTRY_VERIFY(view->currentPage() != LocalFileView::EmptyPage);
        }
    } else {
        // An emptied folder that is still there says it is empty.
        QTRY_COMPARE(view->currentPage(), int(LocalFileView::EmptyPage));
        QTest::qWait(200);
        QCOMPARE(tipCount(), tipsBefore);
    }
}

int main(int argc, char *argv[])
{
    LibraryLocalTabTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_local_tab.moc"
