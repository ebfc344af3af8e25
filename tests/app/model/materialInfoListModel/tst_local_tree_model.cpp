// The local folder tree's proxy (folders only, drive kinds, icons, sub-folder
// arrows), the mouse-to-role tables of the two local-file delegates, and a
// thumbnail that finishes after its model is gone.
#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/model/materialInfoListModel/LocalDetailInfoDelegate.h"
#include "app/model/materialInfoListModel/LocalFilesDelegate.h"
#include "app/model/materialInfoListModel/TreeDataFilterModel.h"
#include "app/ui/materialsMgmt/LibraryTabResources.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/win/WinDriveType.h"
#include "senv/svc/cache/PictureCacheKey.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <QFileSystemModel>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Ovrana::ListDataFilterModel;
using Ovrana::TreeDataFilterModel;

namespace {

// Files pass this filter along with folders, so when a file is missing from the tree it is the
// proxy that removed it, not the file-system model.
constexpr QDir::Filters BrowserFilter =
    QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoSymLinks | QDir::AllDirs | QDir::NoDotAndDotDot;

bool writeJpeg(const QString &path)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image.save(path, "JPG");
}

// WriteOnly creates the file or truncates an existing one. The result is true only when the single
// byte was accepted; the QFile destructor closes the file.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x", 1) == 1;
}

// Both image helpers draw at 24 by 24 and convert to ARGB32, because QImage equality also compares
// size and format, not only the pixels.
QImage iconImage(const QIcon &icon, QIcon::Mode mode)
{
    return icon.pixmap(QSize(24, 24), mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage resourceImage(const QString &path)
{
    return QIcon(path).pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Sorting makes the result independent of the model's row order, so expected lists must be written
// in sorted order too. An invalid parent lists the top rows.
QStringList childNames(const QAbstractItemModel &model, const QModelIndex &parent)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(parent); ++row)
        names << model.index(row, 0, parent).data(QFileSystemModel::FileNameRole).toString();
    names.sort();
    return names;
}

// A folder with both kinds of entry, seen through the contents proxy.
struct ContentsFixture
{
    // Members are destroyed in reverse order: the proxy goes before its source model, and the
    // model before the temporary folder is removed. Keep this order when adding members.
    QTemporaryDir dir;
    QFileSystemModel files;
    ListDataFilterModel proxy;
    QPersistentModelIndex root;

    // Call this before entry(), which needs the source model connected. It returns false when the
    // folder or picture cannot be created, or when the two rows, "sub" and "IMG1.jpg", do not
    // appear within five seconds.
    bool open()
    {
        if (!QDir(dir.path()).mkdir(QStringLiteral("sub")) || !writeJpeg(dir.path() + QStringLiteral("/IMG1.jpg")))
            return false;
        files.setFilter(BrowserFilter);
        files.setReadOnly(true);
        proxy.setSourceModel(&files);
        root = proxy.mapFromSource(files.setRootPath(dir.path()));
        // QFileSystemModel lists folders in the background and delivers rows through the event
        // loop, which qWaitFor keeps running while it polls the count.
        return QTest::qWaitFor([this] { return proxy.rowCount(root) == 2; }, 5000);
    }
    QModelIndex entry(const QString &name, int column = 0) const
    {
        // The path lookup yields the entry's first column; the sibling call then moves along the
        // same row to the column asked for.
        const QPersistentModelIndex index = proxy.mapFromSource(files.index(dir.path() + QLatin1Char('/') + name));
        return index.sibling(index.row(), column);
    }
};

} // namespace

class LocalTreeModelTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void treeKeepsFoldersOfKnownKinds();
    void treeIcons();
    void treeOverForeignSource();
    void delegateRoles_data();
    void delegateRoles();
    void detailsSizeAndTip();
    void resultForDestroyedModelIsDropped();

private:
    // Lives as long as the test object and so outlasts the models each test makes. Only
    // resultForDestroyedModelIsDropped reads its counters.
    cplusplusx::BackgroundWorkGroup m_pool{2};
};

void LocalTreeModelTest::initTestCase()
{
    Ovrana::initLibraryTabResources();
}

// QtTest runs this after each test function and each data row, even when a check failed and
// returned early, so a mount table set by one test does not reach the next.
void LocalTreeModelTest::cleanup()
{
    winplatform::setMountTableForTests({});
}

// Six entries are made under the base folder. The two files are not folders and "disc" is mounted
// as iso9660, which leaves "filesOnly", "mounted" and "withSub".
void LocalTreeModelTest::treeKeepsFoldersOfKnownKinds()
{
    QTemporaryDir dir;
    const QString base = dir.path();
    QVERIFY(QDir(base).mkpath(QStringLiteral("withSub/inner")));
    QVERIFY(QDir(base).mkpath(QStringLiteral("filesOnly")));
    QVERIFY(QDir(base).mkpath(QStringLiteral("disc/inside")));
    QVERIFY(QDir(base).mkpath(QStringLiteral("mounted")));
    QVERIFY(writeJpeg(base + QStringLiteral("/filesOnly/a.jpg")));
    QVERIFY(touch(base + QStringLiteral("/notes.txt")));
    QVERIFY(writeJpeg(base + QStringLiteral("/top.jpg")));
    // An optical disc mounted inside the folder is left out; another mount
    // root stays.
    winplatform::setMountTableForTests([base] {
        // The base path is captured by value because this function stays installed until
        // cleanup(), after the test's local variables are gone.
        return QList<winplatform::MountEntry>{{QStringLiteral("/"), QStringLiteral("ext4")},
                                               {base + QStringLiteral("/disc"), QStringLiteral("iso9660")},
                                               {base + QStringLiteral("/mounted"), QStringLiteral("ext4")}};
    });

    QFileSystemModel files;
    files.setFilter(BrowserFilter);
    TreeDataFilterModel tree;
    tree.setSourceModel(&files);
    // setRootPath starts the background listing and returns the source index. It is kept as a
    // persistent index because rows are still being inserted while the checks below poll.
    const QPersistentModelIndex folder = tree.mapFromSource(files.setRootPath(base));
    QVERIFY(folder.isValid());
    QTRY_COMPARE(childNames(tree, folder), (QStringList{"filesOnly", "mounted", "withSub"}));
    // QFileSystemModel itself has four columns, so a count of one shows that the tree proxy cuts
    // the others.
    QCOMPARE(tree.columnCount(folder), 1);

    // Looks the entry up afresh on each call. A row the proxy filters out maps to an invalid
    // index, which the "notes.txt" check below relies on.
    const auto child = [&](const QString &name) { return tree.mapFromSource(files.index(base + '/' + name)); };
    QVERIFY(tree.hasChildren(child("withSub")));
    // Files alone give no expand arrow, and never show as rows.
    QVERIFY(!tree.hasChildren(child("filesOnly")));
    QVERIFY(!tree.hasChildren(child("mounted")));
    // Making "filesOnly" the root path gets it listed. Waiting until the source shows its one file
    // proves that the zero rows in the tree come from filtering and not from a folder that is
    // still unread.
    const QPersistentModelIndex filesOnly = files.setRootPath(base + QStringLiteral("/filesOnly"));
    QTRY_COMPARE(files.rowCount(filesOnly), 1);
    QCOMPARE(tree.rowCount(child("filesOnly")), 0);
    QVERIFY(!child("notes.txt").isValid());

    // The one top row on this system is "/".
    QCOMPARE(tree.rowCount(QModelIndex()), 1);
    QCOMPARE(tree.index(0, 0).data(QFileSystemModel::FilePathRole).toString(), QStringLiteral("/"));
    QVERIFY(!tree.data(QModelIndex(), Qt::DisplayRole).isValid());

    // A folder deleted meanwhile has no kind: it is dropped when refiltered.
    QVERIFY(QDir(base + QStringLiteral("/mounted")).removeRecursively());
    tree.invalidate();
    // The mount table still lists "mounted" as ext4 at this point, so it is the missing directory
    // and not its table entry that takes the row away. The parent is mapped again on each attempt.
    QTRY_COMPARE(childNames(tree, tree.mapFromSource(files.index(base))), (QStringList{"filesOnly", "withSub"}));
}

void LocalTreeModelTest::treeIcons()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFileSystemModel files;
    files.setFilter(BrowserFilter);
    TreeDataFilterModel tree;
    tree.setSourceModel(&files);
    files.setRootPath(dir.path());
    // The path is resolved straight to an index, without waiting for the folder's listing to
    // arrive.
    const QPersistentModelIndex sub = tree.mapFromSource(files.index(dir.path() + QStringLiteral("/sub")));
    QVERIFY(sub.isValid());

    const QString button = QStringLiteral(":/Editor/Button/Images/Button/");
    const QIcon drive = tree.index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    QCOMPARE(iconImage(drive, QIcon::Normal), resourceImage(button + "tree_Desk.svg"));
    // The selected look is compared with a picture of its own. An icon holding only the normal
    // picture would get a version generated by Qt's style instead, and would not match.
    QCOMPARE(iconImage(drive, QIcon::Selected), resourceImage(button + "tree_Desksel.svg"));
    const QIcon folder = sub.data(Qt::DecorationRole).value<QIcon>();
    QCOMPARE(iconImage(folder, QIcon::Normal), resourceImage(button + "tree_folder_f.svg"));
    QCOMPARE(iconImage(folder, QIcon::Selected), resourceImage(button + "tree_folder_f_sel.svg"));
    // Pictures that failed to load would give empty images, and those compare equal in the checks
    // above. Requiring two different icons catches that case.
    QVERIFY(iconImage(folder, QIcon::Normal) != iconImage(drive, QIcon::Normal));
    // Other roles are the file-system model's own.
    QCOMPARE(sub.data(Qt::DisplayRole).toString(), QStringLiteral("sub"));
}

// Covers a source that is not a file-system model, where even a row named like a drive is
// rejected, and then a proxy with no source at all. Neither may return data for an invalid index.
void LocalTreeModelTest::treeOverForeignSource()
{
    QStandardItemModel items;
    items.appendRow(new QStandardItem(QStringLiteral("C:")));
    TreeDataFilterModel tree;
    tree.setSourceModel(&items);
    QCOMPARE(tree.rowCount(), 0);
    QVERIFY(!tree.data(QModelIndex(), Qt::DecorationRole).isValid());
    TreeDataFilterModel empty;
    QVERIFY(!empty.data(QModelIndex(), Qt::DisplayRole).isValid());
}

// Each row describes one mouse event and the single signal it must raise. Values must be streamed
// in the order the columns are added, since QtTest checks them by position and type.
void LocalTreeModelTest::delegateRoles_data()
{
    QTest::addColumn<bool>("details");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("eventType");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("inBox");
    QTest::addColumn<QString>("signal"); // empty: no request

    // These are plain ints because the columns are declared as int; streaming the enum values
    // directly would fail QtTest's type check. The middle button is cast below for the same
    // reason.
    const int move = QEvent::MouseMove;
    const int press = QEvent::MouseButtonPress;
    const int dbl = QEvent::MouseButtonDblClick;
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const int both = Qt::ControlModifier | Qt::ShiftModifier;
    // SIGNAL() produces text, so the expected signal can travel as a string and be compared with
    // the same macro's output in delegateRoles().
    const QString toggle = SIGNAL(signalSelectItemChanged(QModelIndex));
    const QString extend = SIGNAL(signalSelIntervalItem(QModelIndex));
    const QString plain = SIGNAL(signalSetItemSelectedWithLeftBtn(QModelIndex));
    const QString rightSel = SIGNAL(signalSetItemSelectedWithRightBtn(QModelIndex));
    const QString open = SIGNAL(signalItemDBClicked(QModelIndex));

    QTest::newRow("grid move") << false << "IMG1.jpg" << 0 << move << 0 << none << false << extend;
    QTest::newRow("grid double click folder") << false << "sub" << 0 << dbl << left << none << false << open;
    QTest::newRow("grid double click file") << false << "IMG1.jpg" << 0 << dbl << left << none << false << plain;
    QTest::newRow("grid press box") << false << "IMG1.jpg" << 0 << press << left << none << true << toggle;
    QTest::newRow("grid ctrl") << false << "IMG1.jpg" << 0 << press << left << ctrl << false << toggle;
    QTest::newRow("grid shift") << false << "IMG1.jpg" << 0 << press << left << shift << false << extend;
    // With both modifiers held, neither the toggle nor the interval request is raised; the press
    // counts as a plain one.
    QTest::newRow("grid ctrl+shift") << false << "IMG1.jpg" << 0 << press << left << both << false << plain;
    QTest::newRow("grid plain") << false << "sub" << 0 << press << left << none << false << plain;
    QTest::newRow("grid right") << false << "IMG1.jpg" << 0 << press << right << none << false << rightSel;
    QTest::newRow("grid middle") << false << "IMG1.jpg" << 0 << press << int(Qt::MiddleButton) << none << false
                                 << QString();

    QTest::newRow("details move") << true << "IMG1.jpg" << 1 << move << 0 << none << false << extend;
    // The box exists only in the name column. There a double click on it does not open the folder,
    // while the same spot in column 1, two rows below, does.
    QTest::newRow("details double click folder box") << true << "sub" << 0 << dbl << left << none << true
                                                      << QString();
    QTest::newRow("details double click folder") << true << "sub" << 0 << dbl << left << none << false << open;
    QTest::newRow("details double click folder size") << true << "sub" << 1 << dbl << left << none << true << open;
    QTest::newRow("details double click file") << true << "IMG1.jpg" << 0 << dbl << left << none << false << plain;
    QTest::newRow("details press box") << true << "IMG1.jpg" << 0 << press << left << none << true << toggle;
    QTest::newRow("details box spot off the name") << true << "IMG1.jpg" << 3 << press << left << none << true
                                                   << plain;
    QTest::newRow("details ctrl") << true << "IMG1.jpg" << 1 << press << left << ctrl << false << toggle;
    QTest::newRow("details shift") << true << "IMG1.jpg" << 0 << press << left << shift << false << extend;
    QTest::newRow("details ctrl+shift") << true << "IMG1.jpg" << 0 << press << left << both << false << plain;
    // In the details table a right press on the name column raises no request, while on the size
    // column it selects. The grid raises the selection for its only tested column, 0.
    QTest::newRow("details right name") << true << "IMG1.jpg" << 0 << press << right << none << false << QString();
    QTest::newRow("details right size") << true << "IMG1.jpg" << 1 << press << right << none << false << rightSel;
}

void LocalTreeModelTest::delegateRoles()
{
    QFETCH(bool, details);
    QFETCH(QString, entry);
    QFETCH(int, column);
    QFETCH(int, eventType);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(bool, inBox);
    QFETCH(QString, signal);

    ContentsFixture folder;
    QVERIFY(folder.open());
    const QPersistentModelIndex index = folder.entry(entry, column);
    QVERIFY(index.isValid());

    const char *requests[] = {SIGNAL(signalSelectItemChanged(QModelIndex)), SIGNAL(signalSelIntervalItem(QModelIndex)),
                             SIGNAL(signalSetItemSelectedWithLeftBtn(QModelIndex)),
                             SIGNAL(signalSetItemSelectedWithRightBtn(QModelIndex)),
                             SIGNAL(signalItemDBClicked(QModelIndex))};
    // The delegates raise their requests as signals of the model passed to editorEvent, so the
    // spies watch the proxy. They stay in the order of the requests array, because the loop below
    // pairs the two by position. QSignalSpy cannot be copied, hence the pointers.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char *name : requests)
        spies.push_back(std::make_unique<QSignalSpy>(&folder.proxy, name));

    QStyleOptionViewItem option;
    option.rect = details ? QRect(0, 0, 360, 48) : QRect(0, 0, 180, 168);
    // The box lies at the left of a 360 by 48 table row, hit at (10, 20), and near the top right
    // of a 180 by 168 grid tile, hit at (160, 10). The point (90, 30) misses the box in both.
    const QPoint pos = inBox ? (details ? QPoint(10, 20) : QPoint(160, 10)) : QPoint(90, 30);
    const Qt::MouseButton pressed = Qt::MouseButton(button);
    QMouseEvent event(QEvent::Type(eventType), pos, pressed, pressed, Qt::KeyboardModifiers(modifiers));

    Ovrana::LocalFilesDelegate grid;
    Ovrana::LocalDetailInfoDelegate table;
    QAbstractItemDelegate *delegate = details ? static_cast<QAbstractItemDelegate *>(&table) : &grid;
    const bool handled = delegate->editorEvent(&event, &folder.proxy, option, index);

    for (std::size_t i = 0; i < spies.size(); ++i) {
        // For "grid ctrl" the expected signal is the toggle, so the first spy must count 1 and the
        // other four 0. An empty signal matches none, so all five must stay at 0.
        const bool expected = QLatin1String(requests[i]) == signal;
        QCOMPARE(spies[i]->count(), expected ? 1 : 0);
        if (expected) {
            QVERIFY(handled);
            // Requests always name the row's first column.
            QCOMPARE(spies[i]->at(0).at(0).value<QModelIndex>(), index.sibling(index.row(), 0));
        }
    }
    // A swallowed double click on a folder's box is still handled.
    if (details && eventType == QEvent::MouseButtonDblClick && inBox && column == 0)
        QVERIFY(handled);
    // An invalid index is never handled.
    QVERIFY(!delegate->editorEvent(&event, &folder.proxy, option, QModelIndex()));
}

void LocalTreeModelTest::detailsSizeAndTip()
{
    ContentsFixture folder;
    QVERIFY(folder.open());
    Ovrana::LocalDetailInfoDelegate table;
    QStyleOptionViewItem option;
    // The row starts at y = 96 instead of 0, so a delegate that ignored the rectangle's origin
    // would misplace the name area. The help events below therefore add 20 to 96.
    option.rect = QRect(0, 96, 360, 48);
    QCOMPARE(table.sizeHint(option, folder.entry("IMG1.jpg")), QSize(360, 48));
    QVERIFY(!table.sizeHint(option, QModelIndex()).isValid());

    TesselControl::CToolTip::hideTipImmediately();
    QHelpEvent onName(QEvent::ToolTip, QPoint(80, 96 + 20), QPoint(500, 500));
    QVERIFY(table.helpEvent(&onName, nullptr, option, folder.entry("IMG1.jpg")));
    QCOMPARE(TesselControl::CToolTip::lastText(), QStringLiteral("IMG1.jpg"));
    // Left of the name (over the small picture) there is no tip.
    QHelpEvent onPicture(QEvent::ToolTip, QPoint(40, 96 + 20), QPoint(500, 500));
    QVERIFY(!table.helpEvent(&onPicture, nullptr, option, folder.entry("IMG1.jpg")));
    QVERIFY(!table.helpEvent(&onName, nullptr, option, QModelIndex()));
}

// Requests thumbnails for 24 pictures, deletes the model at once, and then checks that no late
// result was stored. The cache is a local declared before the model, so it outlives it.
void LocalTreeModelTest::resultForDestroyedModelIsDropped()
{
    QTemporaryDir dir;
    for (int i = 0; i < 24; ++i)
        QVERIFY(writeJpeg(dir.path() + QStringLiteral("/IMG%1.jpg").arg(i)));
    Ovrana::PixmapKeyCache cache(8 << 20, true);
    QFileSystemModel files;
    files.setFilter(BrowserFilter);
    auto *proxy = new ListDataFilterModel;
    proxy->setThumbnailCache(&cache);
    proxy->setSourceModel(&files);
    const QPersistentModelIndex root = proxy->mapFromSource(files.setRootPath(dir.path()));
    QTRY_COMPARE(proxy->rowCount(root), 24);
    // The returned icons are not used; asking for the decoration is what sets off the thumbnail
    // work. No event loop runs between these calls and the delete, so results queued to this
    // thread cannot be delivered to the living model.
    for (int row = 0; row < 24; ++row)
        proxy->index(row, 0, root).data(Qt::DecorationRole);
    delete proxy;
    // Every task finished or dropped its result; none reached the cache.
    QTRY_VERIFY(m_pool.queuedCount() == 0 && m_pool.busyCount() == 0);
    // Once the pool is idle, deliver whatever it posted to this thread, so that a late result
    // would show up before the cache is checked.
    QCoreApplication::processEvents();
    // The key must be built exactly as the model builds it. With any other key contains() would be
    // false regardless, and the check would prove nothing.
    for (int i = 0; i < 24; ++i)
        QVERIFY(!cache.contains(Ovrana::PictureCacheKey(1, dir.filePath(QStringLiteral("IMG%1.jpg").arg(i))
                                                                  .toUtf8().toStdString(), 0, 0)));
}

QTEST_MAIN(LocalTreeModelTest)
#include "tst_local_tree_model.moc"
