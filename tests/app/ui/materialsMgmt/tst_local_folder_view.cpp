// The local folder view over fixture folders: the page it shows while a
// folder loads and after, mouse selection requests, the header box, the
// context menus, unique file names, the file runs it selects, a shown
// folder deleted, and the remembered view kind.
#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/ui/materialsMgmt/CustomHeaderView.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <QFileSystemModel>
#include <QImage>
#include <QItemSelectionModel>
#include <QListView>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Ovrana::LocalFileView;

namespace {

bool writeJpeg(const QString &path)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image.save(path, "JPG");
}

bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x", 1) == 1;
}

// Folders under one temporary folder, shown through one view.
struct ViewFixture
{
    QTemporaryDir dir;
    QFileSystemModel files;
    Ovrana::PixmapKeyCache cache{8 << 20, true};
    std::unique_ptr<LocalFileView> view;

    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }
    bool pictures(const QString &folder, const QStringList &names) const
    {
        if (!QDir().mkpath(path(folder)))
            return false;
        for (const QString &name : names) {
            if (!writeJpeg(path(folder + QLatin1Char('/') + name)))
                return false;
        }
        return true;
    }
    void open()
    {
        files.setFilter(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoSymLinks | QDir::AllDirs
                        | QDir::NoDotAndDotDot);
        files.setReadOnly(true);
        files.setResolveSymlinks(false);
        files.setRootPath(dir.path());
        view = std::make_unique<LocalFileView>();
        view->setFileSystemModel(&files);
        view->proxyModel()->setThumbnailCache(&cache);
        view->resize(900, 600);
    }
    QModelIndex source(const QString &name) const { return files.index(path(name)); }
    // Shows the folder and waits until its rows are in.
    bool showLoaded(const QString &name)
    {
        if (!view->showFolder(source(name)))
            return false;
        return QTest::qWaitFor([this] { return view->currentPage() != LocalFileView::EmptyPage; }, 5000);
    }
    int rows() const { return view->proxyModel()->rowCount(view->shownFolder()); }
    QModelIndex row(int r) const { return view->proxyModel()->index(r, 0, view->shownFolder()); }
    QList<int> selectedRows() const
    {
        QList<int> result;
        for (const QModelIndex &index : view->itemSelectionModel()->selectedIndexes())
            result << index.row();
        std::sort(result.begin(), result.end());
        return result;
    }
    bool request(int role, int r) { return view->proxyModel()->setData(row(r), QVariant(), role); }
};

} // namespace

class LocalFolderViewTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstVisitThenLoaded();
    void nothingToShow_data();
    void nothingToShow();
    void mouseRequests();
    void headerBoxFollowsSelection();
    void contextMenus();
    void uniqueNames_data();
    void uniqueNames();
    void fileRunsAndFolderScans();
    void deletedFolderFallsBack();
    void viewKindIsRemembered();

private:
    cplusplusx::BackgroundWorkGroup m_pool{2};
    QList<QMenu *> m_menusOpened;
};

void LocalFolderViewTest::init()
{
    Ovrana::UIRecord().setSelTabShowMode(true);
    m_menusOpened.clear();
    TesselControl::setSuppressedMenuHandler([this](QMenu *menu) -> QAction * {
        m_menusOpened << menu;
        return nullptr;
    });
}

void LocalFolderViewTest::cleanup()
{
    TesselControl::setSuppressedMenuHandler({});
}

void LocalFolderViewTest::firstVisitThenLoaded()
{
    ViewFixture f;
    QVERIFY(f.pictures("A", {"IMG1.jpg", "IMG2.jpg"}));
    QVERIFY(f.pictures("B", {"IMG3.jpg"}));
    f.open();
    QVERIFY(!f.view->showFolder(QModelIndex()));

    QSignalSpy hide(f.view.get(), &LocalFileView::signalHideCheckedAllBox);
    QSignalSpy loaded(&f.files, &QFileSystemModel::directoryLoaded);
    QVERIFY(f.view->showFolder(f.source("A")));
    // Not listed yet: the empty page until the folder has loaded.
    QCOMPARE(f.view->currentPage(), int(LocalFileView::EmptyPage));
    QCOMPARE(hide.count(), 1);
    QCOMPARE(hide.takeFirst().at(0).toBool(), true);
    // Another folder's load changes nothing.
    f.view->onDirectoryLoaded(f.path("B"));
    QCOMPARE(f.view->currentPage(), int(LocalFileView::EmptyPage));
    QVERIFY(hide.isEmpty());
    QTRY_VERIFY(loaded.contains(QVariantList{f.path("A")}));
    QCOMPARE(f.view->currentPage(), int(LocalFileView::BigPicturesPage));
    QCOMPARE(hide.last().at(0).toBool(), false);
    QCOMPARE(f.rows(), 2);
    QCOMPARE(f.view->iconList()->rootIndex(), f.view->detailsTable()->rootIndex());

    // The same folder again: nothing changes.
    hide.clear();
    QVERIFY(f.view->showFolder(f.source("A")));
    QVERIFY(hide.isEmpty());

    // Details: the tab's own box is hidden; switching back shows it.
    f.view->onPreviewDetailPic();
    QCOMPARE(f.view->currentPage(), int(LocalFileView::DetailsPage));
    QCOMPARE(hide.last().at(0).toBool(), true);
    f.view->onPreViewBigPic();
    QCOMPARE(f.view->currentPage(), int(LocalFileView::BigPicturesPage));
    QCOMPARE(hide.last().at(0).toBool(), false);
}

void LocalFolderViewTest::nothingToShow_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("upper-case .JPG only") << QStringList{"IMG1.JPG", "IMG2.JPEG"};
    QTest::newRow("no pictures") << QStringList{"notes.txt", "photo.png"};
    QTest::newRow("empty") << QStringList{};
}

void LocalFolderViewTest::nothingToShow()
{
    QFETCH(QStringList, entries);
    ViewFixture f;
    QVERIFY(QDir().mkpath(f.path("C")));
    for (const QString &name : entries)
        QVERIFY(touch(f.path("C/" + name)));
    f.open();
    QSignalSpy loaded(&f.files, &QFileSystemModel::directoryLoaded);
    QVERIFY(f.view->showFolder(f.source("C")));
    QTRY_VERIFY(loaded.contains(QVariantList{f.path("C")}));
    QCOMPARE(f.view->currentPage(), int(LocalFileView::EmptyPage));
    // Switching to big pictures on the empty page keeps it.
    f.view->onPreviewDetailPic();
    f.view->onPreViewBigPic();
    QCOMPARE(f.view->currentPage(), int(LocalFileView::EmptyPage));
    QVERIFY(f.view->showsBigPictures());
}

void LocalFolderViewTest::mouseRequests()
{
    ViewFixture f;
    QVERIFY(f.pictures("A", {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    f.open();
    QVERIFY(f.showLoaded("A"));
    QCOMPARE(f.rows(), 5);
    using M = Ovrana::ListDataFilterModel;
    QSignalSpy count(f.view.get(), &LocalFileView::signalSelNumModified);

    // Shift with nothing selected: from the clicked row to the last.
    QVERIFY(f.request(M::SelIntervalItemRole(), 1));
    QCOMPARE(f.selectedRows(), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(count.last().at(0).toInt(), 4);
    // A right press on a selected row keeps the whole selection.
    QVERIFY(f.request(M::RightBtnSelectRole(), 2));
    QCOMPARE(f.selectedRows(), (QList<int>{1, 2, 3, 4}));
    // A plain press on a selected row leaves nothing selected.
    QVERIFY(f.request(M::LeftBtnSelectRole(), 3));
    QVERIFY(f.selectedRows().isEmpty());
    QCOMPARE(count.last().at(0).toInt(), 0);
    // On an unselected row it selects that row alone.
    QVERIFY(f.request(M::LeftBtnSelectRole(), 0));
    QCOMPARE(f.selectedRows(), QList<int>{0});
    QVERIFY(f.request(M::SelectItemChangedRole(), 3));
    QCOMPARE(f.selectedRows(), (QList<int>{0, 3}));
    QVERIFY(f.request(M::SelectItemChangedRole(), 0));
    QCOMPARE(f.selectedRows(), QList<int>{3});
    // Shift extends from the last selected entry without clearing.
    QVERIFY(f.request(M::SelIntervalItemRole(), 1));
    QCOMPARE(f.selectedRows(), (QList<int>{1, 2, 3}));
    // A right press on an unselected row selects it alone.
    QVERIFY(f.request(M::RightBtnSelectRole(), 4));
    QCOMPARE(f.selectedRows(), QList<int>{4});

    // A double click on a folder asks for it to be opened.
    QVERIFY(QDir().mkpath(f.path("A/sub")));
    QTRY_COMPARE(f.rows(), 6);
    const QPersistentModelIndex sub = f.view->proxyModel()->mapFromSource(f.source("A/sub"));
    QSignalSpy open(f.view.get(), &LocalFileView::signalItemPathChanged);
    QVERIFY(f.view->proxyModel()->setData(sub, f.path("A/sub"), M::ItemDBClickedRole()));
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.at(0).at(0).value<QModelIndex>(), sub);
}

void LocalFolderViewTest::headerBoxFollowsSelection()
{
    ViewFixture f;
    QVERIFY(f.pictures("A", {"a.jpg", "b.jpg", "c.jpg"}));
    QVERIFY(QDir().mkpath(f.path("A/sub")));
    f.open();
    QVERIFY(f.showLoaded("A"));
    QTRY_COMPARE(f.rows(), 4);
    f.view->onPreviewDetailPic();
    f.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
    Ovrana::CustomHeaderView *header = f.view->headerView();
    QSignalSpy state(f.view.get(), &LocalFileView::signalSelectionChanged);
    QSignalSpy folderOnly(f.view.get(), &LocalFileView::signalSelFolderNumModified);

    f.view->selectAll();
    QCOMPARE(f.selectedRows(), (QList<int>{0, 1, 2, 3}));
    QCOMPARE(header->checkState(), int(Qt::Checked));
    QCOMPARE(state.last().at(0).toInt(), 2);
    // Exactly one folder among the selected rows.
    QCOMPARE(folderOnly.last().at(0).toBool(), true);

    // Clicking the checked box clears everything.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->checkBoxRect().center());
    QVERIFY(f.selectedRows().isEmpty());
    QCOMPARE(header->checkState(), int(Qt::Unchecked));
    QCOMPARE(state.last().at(0).toInt(), 0);
    QCOMPARE(folderOnly.last().at(0).toBool(), true);

    // A file alone; one folder alone; then partly filled, the box selects all.
    f.view->onLeftBtnClickedItemSeleced(f.view->proxyModel()->mapFromSource(f.source("A/b.jpg")));
    QCOMPARE(folderOnly.last().at(0).toBool(), false);
    const QPersistentModelIndex sub = f.view->proxyModel()->mapFromSource(f.source("A/sub"));
    f.view->onLeftBtnClickedItemSeleced(sub);
    QCOMPARE(header->checkState(), int(Qt::PartiallyChecked));
    QCOMPARE(state.last().at(0).toInt(), 1);
    QCOMPARE(folderOnly.last().at(0).toBool(), true);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->checkBoxRect().center());
    QCOMPARE(f.selectedRows(), (QList<int>{0, 1, 2, 3}));
    QCOMPARE(header->checkState(), int(Qt::Checked));

    // Listed by name at first; a click on a caption turns the order round.
    QCOMPARE(header->sortIndicatorSection(), 0);
    QCOMPARE(header->sortSection(), 0);
    QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
    const QPoint sizeCaption(header->sectionViewportPosition(1) + 40, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeCaption);
    QCOMPARE(header->sortIndicatorSection(), 1);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(header->sortSection(), 1);

    // A selection of other columns shrinks to the name column.
    f.view->itemSelectionModel()->select(f.view->proxyModel()->index(1, 3, f.view->shownFolder()),
                                         QItemSelectionModel::Select);
    for (const QModelIndex &index : f.view->itemSelectionModel()->selectedIndexes())
        QCOMPARE(index.column(), 0);
}

void LocalFolderViewTest::contextMenus()
{
    ViewFixture f;
    QVERIFY(f.pictures("A", {"a.jpg", "b.jpg"}));
    QVERIFY(QDir().mkpath(f.path("A/sub")));
    QVERIFY(QDir().mkpath(f.path("A/sub2")));
    f.open();
    QVERIFY(f.showLoaded("A"));
    QTRY_COMPARE(f.rows(), 4);
    TesselControl::CMenu filesMenu;
    TesselControl::CMenu foldersMenu;
    TesselControl::CMenu emptyMenu;
    f.view->setFilesMenu(&filesMenu);
    f.view->setFoldersMenu(&foldersMenu);
    f.view->setEmptyAreaMenu(&emptyMenu);
    f.view->onPreviewDetailPic();
    f.view->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
    QTableView *table = f.view->detailsTable();
    const auto at = [&](const QString &name) {
        return table->visualRect(f.view->proxyModel()->mapFromSource(f.source(name))).center();
    };
    const QPersistentModelIndex sub = f.view->proxyModel()->mapFromSource(f.source("A/sub"));
    const QModelIndex sub2 = f.view->proxyModel()->mapFromSource(f.source("A/sub2"));
    const QPersistentModelIndex file = f.view->proxyModel()->mapFromSource(f.source("A/a.jpg"));

    // A right press in the name column selects nothing: no menu then.
    f.view->onTableViewContextMenu(at("A/a.jpg"));
    QVERIFY(m_menusOpened.isEmpty());

    f.view->onLeftBtnClickedItemSeleced(sub);
    f.view->onUpdateSelectedItem(sub2);
    f.view->onTableViewContextMenu(at("A/sub"));
    QCOMPARE(m_menusOpened, QList<QMenu *>{&foldersMenu});
    f.view->onUpdateSelectedItem(file);
    f.view->onTableViewContextMenu(at("A/sub"));
    QCOMPARE(m_menusOpened.last(), &filesMenu);

    // Empty space clears the selection before the empty-area menu opens.
    f.view->onTableViewContextMenu(QPoint(5, table->viewport()->height() - 2));
    QCOMPARE(m_menusOpened.last(), &emptyMenu);
    QVERIFY(f.selectedRows().isEmpty());
    f.view->onEmptyViewContextMenu(QPoint());
    QCOMPARE(m_menusOpened.size(), 4);
}

void LocalFolderViewTest::uniqueNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << "new.jpg" << "new.jpg";
    QTest::newRow("taken twice") << "IMG.jpg" << "IMG (3).jpg";
    QTest::newRow("first dot") << "x.tar.jpg" << "x (2).tar.jpg";
    QTest::newRow("case differs") << "img.jpg" << "img.jpg";
    // A folder of that name is no file.
    QTest::newRow("folder name") << "sub.jpg" << "sub.jpg";
}

void LocalFolderViewTest::uniqueNames()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    ViewFixture f;
    QVERIFY(f.pictures("A", {"IMG.jpg", "IMG (2).jpg", "x.tar.jpg"}));
    QVERIFY(QDir().mkpath(f.path("A/sub.jpg")));
    f.open();
    QVERIFY(f.showLoaded("A"));
    QTRY_COMPARE(f.rows(), 4);
    QCOMPARE(QString::fromStdString(f.view->makeUniqueFileName(name.toStdString(), f.source("A"))), expected);

    // Without a "." the whole name is the stem.
    QCOMPARE(LocalFileView::uniqueNameAmong("README", {"README", "README (2)"}), std::string("README (3)"));
    QCOMPARE(LocalFileView::uniqueNameAmong(".jpg", {".jpg"}), std::string(" (2).jpg"));
}

void LocalFolderViewTest::fileRunsAndFolderScans()
{
    ViewFixture f;
    QVERIFY(f.pictures("A", {"a.jpg", "b.jpg", "c.jpg"}));
    QVERIFY(f.pictures("A/sub", {"d.jpg"}));
    QVERIFY(QDir().mkpath(f.path("A/sub2/deeper")));
    QVERIFY(QDir().mkpath(f.path("empty")));
    f.open();
    QVERIFY(f.showLoaded("A"));
    QTRY_COMPARE(f.rows(), 5);

    QVERIFY(f.view->selectFiles(false));
    QStringList names;
    for (const QModelIndex &index : f.view->itemSelectionModel()->selectedIndexes())
        names << index.data(QFileSystemModel::FileNameRole).toString();
    names.sort();
    QCOMPARE(names, (QStringList{"a.jpg", "b.jpg", "c.jpg"}));

    QVERIFY(f.view->folderHasFiles(f.path("A")));
    QVERIFY(!f.view->folderHasFiles(f.path("A/sub2")));
    QVERIFY(!f.view->folderHasFiles(f.path("missing")));
    // A folder without rows has no files to select.
    QVERIFY(!f.view->selectFilesInFolder(f.view->proxyModel()->mapFromSource(f.source("empty"))));

    QSignalSpy updates(f.view->proxyModel(), &Ovrana::ListDataFilterModel::signalFileImageUpdate);
    QVERIFY(f.view->reloadThumbnails(f.path("A")));
    QTRY_COMPARE(updates.count(), 3);
}

void LocalFolderViewTest::deletedFolderFallsBack()
{
    ViewFixture f;
    QVERIFY(f.pictures("A", {"a.jpg", "b.jpg"}));
    f.open();
    QVERIFY(f.showLoaded("A"));
    f.view->show();
    QSignalSpy hide(f.view.get(), &LocalFileView::signalHideCheckedAllBox);
    f.view->selectAll();
    QVERIFY(QDir(f.path("A")).removeRecursively());
    QTRY_COMPARE_WITH_TIMEOUT(f.view->currentPage(), int(LocalFileView::EmptyPage), 10000);
    QCOMPARE(hide.last().at(0).toBool(), true);
    QCOMPARE(f.view->itemSelectionModel()->selectedIndexes().size(), 0);
}

void LocalFolderViewTest::viewKindIsRemembered()
{
    {
        ViewFixture f;
        QVERIFY(f.pictures("A", {"a.jpg"}));
        f.open();
        QVERIFY(f.view->showsBigPictures());
        f.view->onPreviewDetailPic();
    }
    QCOMPARE(Ovrana::UIRecord().selTabShowMode(), false);
    ViewFixture again;
    QVERIFY(again.pictures("A", {"a.jpg"}));
    again.open();
    QVERIFY(!again.view->showsBigPictures());
    QVERIFY(again.showLoaded("A"));
    QCOMPARE(again.view->currentPage(), int(LocalFileView::DetailsPage));
}

QTEST_MAIN(LocalFolderViewTest)
#include "tst_local_folder_view.moc"
