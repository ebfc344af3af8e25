// Local folder contents over a file-system model: which rows show, the
// thumbnails made on the pool and kept in the cache, cache clean-up on
// removal, the selection roles and the header texts.
#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "senv/svc/cache/PictureCacheKey.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <QFileSystemModel>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using Ovrana::ListDataFilterModel;
using Ovrana::PictureCacheKey;
using Ovrana::PixmapKeyCache;

namespace {

// Has to build the same key as the proxy does for a local file, constants included. If the two
// drift apart, the checks that wait for a cache entry time out and those that expect none pass
// without meaning.
PictureCacheKey keyOf(const QString &path)
{
    return PictureCacheKey(1, path.toUtf8().toStdString(), 0, 0);
}

bool writeJpeg(const QString &path, QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "JPG");
}

bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    // Comparing the byte count catches a short write. The file is closed when the function
    // returns, before the model looks at it.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A temporary folder with the model chain on top of it. Members are destroyed in reverse order, so
// the proxy goes before the file-system model it reads and before the cache it was handed by
// pointer; keep the declaration order.
struct LocalFolder
{
    PixmapKeyCache cache{1 << 20, true};
    QTemporaryDir dir;
    QFileSystemModel files;
    ListDataFilterModel proxy;
    // Persistent, because the file-system model fills in later and the proxy may map its rows
    // anew; a plain index could go stale between two calls.
    QPersistentModelIndex root;

    QString path(const QString &name) const { return dir.path() + QLatin1Char('/') + name; }

    // The proxy needs its source before mapFromSource can translate the root. QFileSystemModel
    // reads the folder in the background, so the rows appear some time after this returns, which
    // is why tests wait for names() with QTRY_COMPARE.
    void open()
    {
        files.setReadOnly(true);
        files.setResolveSymlinks(false);
        files.setFilter(QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoSymLinks | QDir::AllDirs
                        | QDir::NoDotAndDotDot);
        proxy.setThumbnailCache(&cache);
        proxy.setSourceModel(&files);
        root = proxy.mapFromSource(files.setRootPath(dir.path()));
    }

    QStringList names() const
    {
        QStringList shown;
        for (int row = 0; row < proxy.rowCount(root); ++row)
            shown << proxy.index(row, 0, root).data(QFileSystemModel::FileNameRole).toString();
        // Sorted so that the comparisons do not depend on the order in which the proxy keeps its
        // rows.
        shown.sort();
        return shown;
    }

    // Looks the file up afresh on each call, which spares the tests from holding indexes across
    // model updates.
    QModelIndex indexOf(const QString &name) const
    {
        return proxy.mapFromSource(files.index(path(name)));
    }
};

} // namespace

// Drives ListDataFilterModel over real files. Tests usually write pictures, open the folder, wait
// until the expected names show, and then ask for the decoration of a row, which starts the
// loading of its thumbnail. The result arrives later, so outcomes are polled with the QTRY macros,
// while plain checks cover what must already hold at that moment.
class LocalFileModelsTest : public QObject
{
    Q_OBJECT

private slots:
    void showsFoldersAndJpegOnly();
    void foreignSourceHidesEverything();
    void thumbnailThroughThePool();
    void largePhotoReadOnceWhilePainted();
    void unreadableFileGetsErrorPicture();
    void reloadReplacesEntry();
    void removedFilesLeaveTheCache();
    void selectionRoles_data();
    void selectionRoles();
    void headerTexts();

private:
    // No test uses it directly. As a member it outlives every LocalFolder, since those are locals
    // of the test functions.
    cplusplusx::BackgroundWorkGroup m_pool{2};
};

void LocalFileModelsTest::showsFoldersAndJpegOnly()
{
    LocalFolder folder;
    QVERIFY(writeJpeg(folder.path("IMG1.jpg"), Qt::red));
    QVERIFY(writeJpeg(folder.path("IMG2.JPG"), Qt::green));
    QVERIFY(writeText(folder.path("notes.txt"), "notes"));
    QVERIFY(QDir(folder.dir.path()).mkdir("sub"));
    folder.open();
    // IMG2.JPG is a valid picture and still hidden: the suffix is compared with regard to case.
    // Folders show whatever their name.
    QTRY_COMPARE(folder.names(), (QStringList{"IMG1.jpg", "sub"}));

    const QModelIndex image = folder.indexOf("IMG1.jpg");
    // 129 is 0x81, Qt::AlignLeft (1) plus Qt::AlignVCenter (128).
    QCOMPARE(image.data(Qt::TextAlignmentRole).toInt(), 129);
    // The flags below call the first column checkable, but with no check state to read, Qt's
    // standard delegate draws no box.
    QVERIFY(!image.data(Qt::CheckStateRole).isValid());
    QVERIFY(!image.sibling(image.row(), 1).data(Qt::DecorationRole).isValid());
    QCOMPARE(folder.proxy.flags(image), Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    QCOMPARE(folder.proxy.flags(image.sibling(image.row(), 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(folder.proxy.flags(QModelIndex()), Qt::NoItemFlags);
    QVERIFY(!folder.proxy.data(QModelIndex(), Qt::DisplayRole).isValid());
}

void LocalFileModelsTest::foreignSourceHidesEverything()
{
    QStandardItemModel items;
    items.appendRow(new QStandardItem(QStringLiteral("a.jpg")));
    ListDataFilterModel proxy;
    proxy.setSourceModel(&items);
    // The name would pass as a JPEG, but the source is no QFileSystemModel, so no row is accepted.
    QCOMPARE(proxy.rowCount(), 0);
    // A finished thumbnail for a proxy with neither a file-system source nor a cache. There is
    // nothing to compare; the call just has to return.
    proxy.onFileImageUpdate(QPixmap(4, 4), QStringLiteral("/a.jpg"), true);
}

void LocalFileModelsTest::thumbnailThroughThePool()
{
    QStringList decorationChanges; // outlives the folder's models
    LocalFolder folder;
    QVERIFY(writeJpeg(folder.path("IMG1.jpg"), Qt::red));
    folder.open();
    QTRY_COMPARE(folder.names(), QStringList{"IMG1.jpg"});
    connect(&folder.proxy, &QAbstractItemModel::dataChanged, this,
            [&](const QModelIndex &topLeft, const QModelIndex &, const QVector<int> &roles) {
                // An exact match on the role list leaves out updates which the file-system model
                // reports for other reasons.
                if (roles == QVector<int>{Qt::DecorationRole})
                    decorationChanges << topLeft.data(Qt::DisplayRole).toString();
            });
    const QModelIndex image = folder.indexOf("IMG1.jpg");
    const PictureCacheKey key = keyOf(folder.path("IMG1.jpg"));

    // Showing the row has loaded nothing yet; the first request for the decoration does.
    QVERIFY(!folder.cache.contains(key));
    const QPixmap first = image.data(Qt::DecorationRole).value<QPixmap>();
    QVERIFY(!first.isNull());
    // The placeholder, not the picture: a red picture would read red here.
    QVERIFY(first.toImage().pixelColor(first.width() / 2, first.height() / 2).red() < 200);
    QTRY_VERIFY(folder.cache.contains(key));
    // The file system model may report its own updates meanwhile and the
    // proxy may map anew, so the rows are named when they are reported.
    QTRY_VERIFY(decorationChanges.contains(QStringLiteral("IMG1.jpg")));

    const QPixmap thumb = folder.indexOf("IMG1.jpg").data(Qt::DecorationRole).value<QPixmap>();
    // The thumbnail has a fixed tile size: this 64x48 picture, the 4000x3000 photo and the error
    // picture all come out at 180x136.
    QCOMPARE(thumb.size(), QSize(180, 136));
    QCOMPARE(thumb.toImage().pixelColor(90, 68).red() > 200, true);
}

// A view paints the tile of a large photo again and again while its
// thumbnail is made: the photo is read once, and the thumbnail shows it.
void LocalFileModelsTest::largePhotoReadOnceWhilePainted()
{
    LocalFolder folder;
    {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QPainter painter(&photo);
        painter.fillRect(2000, 0, 2000, 3000, Qt::blue);
        painter.end();
        QVERIFY(photo.save(folder.path("Large.jpg"), "JPG"));
    }
    folder.open();
    QTRY_COMPARE(folder.names(), QStringList{"Large.jpg"});
    QSignalSpy made(&folder.proxy, &ListDataFilterModel::signalFileImageUpdate);
    // The loop does not process events itself, so these requests pile up while the thumbnail is
    // still being made.
    for (int paint = 0; paint < 20; ++paint)
        folder.indexOf("Large.jpg").data(Qt::DecorationRole);
    QTRY_COMPARE(made.count(), 1);
    // The count is already 1 here; the pause gives a surplus second load the time to show up.
    QTest::qWait(300);
    QCOMPARE(made.count(), 1);

    const QPixmap thumb = folder.indexOf("Large.jpg").data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(thumb.size(), QSize(180, 136));
    const QImage shown = thumb.toImage();
    // On a tile 180 wide, x = 40 corresponds to about 889 in the photo, in its red left half, and
    // x = 140 to about 3111, in the blue right half. The limits leave room for JPEG loss.
    QVERIFY(shown.pixelColor(40, 68).red() > 200 && shown.pixelColor(40, 68).blue() < 60);
    QVERIFY(shown.pixelColor(140, 68).blue() > 200 && shown.pixelColor(140, 68).red() < 60);
}

void LocalFileModelsTest::unreadableFileGetsErrorPicture()
{
    LocalFolder folder;
    QVERIFY(writeText(folder.path("broken.jpg"), "not a picture"));
    folder.open();
    QTRY_COMPARE(folder.names(), QStringList{"broken.jpg"});
    const QModelIndex broken = folder.indexOf("broken.jpg");
    // The value is dropped; the call is made to start the load.
    broken.data(Qt::DecorationRole);
    const PictureCacheKey key = keyOf(folder.path("broken.jpg"));
    // A failed load is stored under the file's own key like any other, so later paints find an
    // entry.
    QTRY_VERIFY(folder.cache.contains(key));
    QPixmap cached;
    QVERIFY(folder.cache.get(key, &cached));
    QCOMPARE(cached.size(), QSize(180, 136));
}

void LocalFileModelsTest::reloadReplacesEntry()
{
    LocalFolder folder;
    const QString file = folder.path("IMG1.jpg");
    QVERIFY(writeJpeg(file, Qt::red));
    folder.open();
    QTRY_COMPARE(folder.names(), QStringList{"IMG1.jpg"});
    folder.indexOf("IMG1.jpg").data(Qt::DecorationRole);
    const PictureCacheKey key = keyOf(file);
    QTRY_VERIFY(folder.cache.contains(key));

    QVERIFY(writeJpeg(file, Qt::blue));
    folder.proxy.reloadThumbnailAsync(file);
    // The macro evaluates its expression again on each try, so the whole lambda runs anew. The old
    // red entry also satisfies get(), hence the look at the colour.
    QTRY_VERIFY([&] {
        QPixmap pixmap;
        return folder.cache.get(key, &pixmap) && pixmap.toImage().pixelColor(90, 68).blue() > 200;
    }());

    // A reload of a file not yet cached adds nothing.
    const QString other = folder.path("IMG9.jpg");
    QVERIFY(writeJpeg(other, Qt::green));
    QSignalSpy updates(&folder.proxy, &ListDataFilterModel::signalFileImageUpdate);
    folder.proxy.reloadThumbnail(other);
    QTRY_COMPARE(updates.count(), 1);
    // Runs whatever the update has still queued, so that the entry is absent for good and not
    // merely late.
    QCoreApplication::processEvents();
    QVERIFY(!folder.cache.contains(keyOf(other)));
}

void LocalFileModelsTest::removedFilesLeaveTheCache()
{
    LocalFolder folder;
    const QStringList names{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    for (const QString &name : names)
        QVERIFY(writeJpeg(folder.path(name), Qt::red));
    folder.open();
    QTRY_COMPARE(folder.names(), names);
    for (const QString &name : names)
        folder.indexOf(name).data(Qt::DecorationRole);
    // All four must be in the cache first, or their absence after the removal would prove nothing.
    for (const QString &name : names)
        QTRY_VERIFY(folder.cache.contains(keyOf(folder.path(name))));

    for (int i = 0; i < 3; ++i)
        QVERIFY(QFile::remove(folder.path(names.at(i))));
    QTRY_COMPARE(folder.names(), QStringList{"d.jpg"});
    // Checked without waiting: once the rows are gone from the proxy, their cache entries have to
    // be gone too.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!folder.cache.contains(keyOf(folder.path(names.at(i)))));
    QVERIFY(folder.cache.contains(keyOf(folder.path("d.jpg"))));

    // The shown folder vanishing takes nothing down: its picture still
    // answers, and a reload of a file now missing caches the error picture.
    QVERIFY(QDir(folder.dir.path()).removeRecursively());
    QSignalSpy updates(&folder.proxy, &ListDataFilterModel::signalFileImageUpdate);
    folder.proxy.reloadThumbnail(folder.path("d.jpg"));
    QTRY_COMPARE(updates.count(), 1);
    QCoreApplication::processEvents();
    // How many rows are left at this point depends on the file watcher, so the loop takes whatever
    // there is and only asks that painting them works.
    for (int row = 0; row < folder.proxy.rowCount(folder.root); ++row)
        folder.proxy.index(row, 0, folder.root).data(Qt::DecorationRole);
}

void LocalFileModelsTest::selectionRoles_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("signal");

    // SIGNAL() yields a plain character string, which is wrapped in a QString to fit the column
    // type.
    QTest::newRow("select changed") << ListDataFilterModel::SelectItemChangedRole()
                                    << QString(SIGNAL(signalSelectItemChanged(QModelIndex)));
    QTest::newRow("interval") << ListDataFilterModel::SelIntervalItemRole()
                              << QString(SIGNAL(signalSelIntervalItem(QModelIndex)));
    QTest::newRow("left button") << ListDataFilterModel::LeftBtnSelectRole()
                                 << QString(SIGNAL(signalSetItemSelectedWithLeftBtn(QModelIndex)));
    QTest::newRow("right button") << ListDataFilterModel::RightBtnSelectRole()
                                  << QString(SIGNAL(signalSetItemSelectedWithRightBtn(QModelIndex)));
    QTest::newRow("double click") << ListDataFilterModel::ItemDBClickedRole()
                                  << QString(SIGNAL(signalItemDBClicked(QModelIndex)));
}

void LocalFileModelsTest::selectionRoles()
{
    QFETCH(int, role);
    QFETCH(QString, signal);

    // Keeps the roles clear of those of QFileSystemModel, which start just above Qt::UserRole at
    // 257.
    QVERIFY(role > 1024);
    LocalFolder folder;
    QVERIFY(writeJpeg(folder.path("IMG1.jpg"), Qt::red));
    folder.open();
    QTRY_COMPARE(folder.names(), QStringList{"IMG1.jpg"});
    const QModelIndex image = folder.indexOf("IMG1.jpg");

    QSignalSpy spy(&folder.proxy, signal.toLatin1().constData());
    // Set on the third column on purpose: the signal has to carry the first column of the same
    // row.
    QVERIFY(folder.proxy.setData(image.sibling(image.row(), 2), QVariant(), role));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QModelIndex>(), image);
    // An invalid index is refused and sends nothing, so the count below stays at 1.
    QVERIFY(!folder.proxy.setData(QModelIndex(), QVariant(), role));
    QCOMPARE(spy.count(), 1);
}

// Header texts are kept per section, for the horizontal header and the display role alone; the
// other two attempts are refused.
void LocalFileModelsTest::headerTexts()
{
    LocalFolder folder;
    folder.open();
    QVERIFY(folder.proxy.setHeaderData(2, Qt::Horizontal, QStringLiteral("Type"), Qt::DisplayRole));
    QVERIFY(!folder.proxy.setHeaderData(1, Qt::Horizontal, QStringLiteral("x"), Qt::EditRole));
    QVERIFY(!folder.proxy.setHeaderData(1, Qt::Vertical, QStringLiteral("x"), Qt::DisplayRole));
    QCOMPARE(folder.proxy.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Type"));
    QCOMPARE(folder.proxy.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 129);
    // The file-system model has titles of its own for its columns, and they are not passed
    // through: a section without a text set here has none.
    QVERIFY(!folder.proxy.headerData(3, Qt::Horizontal, Qt::DisplayRole).isValid());
    QVERIFY(!folder.proxy.headerData(1, Qt::Horizontal, Qt::DisplayRole).isValid());
}

// The macro creates the application object before the test object, which QPixmap relies on.
QTEST_MAIN(LocalFileModelsTest)
#include "tst_local_file_models.moc"
