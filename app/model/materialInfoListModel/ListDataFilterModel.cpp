/*
 * Narrows a file-system model to what a folder view needs and supplies pictures without decoding
 * photos in the view's thread. A decoration request is answered from the cache or, failing that,
 * with a placeholder while a pool task reads the file. The result comes back by signal to the
 * model's own thread, where it goes to the cache and is announced with dataChanged, so the view
 * asks again. Filtering needs a QFileSystemModel as source; with another source no row is
 * accepted.
 */
#include "app/model/materialInfoListModel/ListDataFilterModel.h"

#include "app/TServer.h"
#include "app/model/materialInfoListModel/CustomItemRole.h"
#include "senv/svc/cache/PictureCacheKey.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <QFileSystemModel>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

// Resources of a static library are registered by name, outside namespaces.
static void registerPlaceholderPictures()
{
    Q_INIT_RESOURCE(MaterialImages);
}

namespace Ovrana {

namespace {

const char PlaceholderPicture[] = ":/Editor/Default/Images/Default/default_picture.svg";
const char ErrorPicture[] = ":/Editor/Default/Images/Default/default_picture_error.svg";
const char FolderPicture[] = ":/Editor/Button/Images/Button/bigFolder.png";
constexpr int AlignLeftVCenter = Qt::AlignLeft | Qt::AlignVCenter;

// Lookup, storing and removal all build their key here, so they meet at the same entry for a path.
PictureCacheKey keyOf(const QString &path)
{
    return PictureCacheKey(1, path.toUtf8().toStdString(), 0, 0);
}

} // namespace

// The static fixes the number at the first call. It is known only at run time, so setData compares
// these roles with if, not switch.
int ListDataFilterModel::SelectItemChangedRole()
{
    static const int role = nextCustomItemRole();
    return role;
}

int ListDataFilterModel::SelIntervalItemRole()
{
    static const int role = nextCustomItemRole();
    return role;
}

int ListDataFilterModel::LeftBtnSelectRole()
{
    static const int role = nextCustomItemRole();
    return role;
}

int ListDataFilterModel::RightBtnSelectRole()
{
    static const int role = nextCustomItemRole();
    return role;
}

int ListDataFilterModel::ItemDBClickedRole()
{
    static const int role = nextCustomItemRole();
    return role;
}

// Tasks share ownership of this, so the mutex still exists for one that ends after the model.
struct ListDataFilterModel::ResultGuard
{
    QMutex mutex;
    ListDataFilterModel *model = nullptr;
};

ListDataFilterModel::ListDataFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_guard(std::make_shared<ResultGuard>())
{
    m_guard->model = this;
    registerPlaceholderPictures();
    // Emitted on a pool thread, the signal is queued to the model's thread, so the slot changes
    // m_loading there and not in the task.
    connect(this, &ListDataFilterModel::signalFileImageUpdate, this, &ListDataFilterModel::onFileImageUpdate);
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ListDataFilterModel::onUpDateImageCache);
}

ListDataFilterModel::~ListDataFilterModel()
{
    // A task finishing from now on drops its result; results already posted
    // go with the model's pending events.
    QMutexLocker lock(&m_guard->mutex);
    m_guard->model = nullptr;
}

void ListDataFilterModel::setThumbnailCache(PixmapKeyCache *cache)
{
    m_cache = cache;
    m_cacheSet = true;
}

// A cache that was set counts even when it is null; the application's cache is used only while
// nothing was set.
PixmapKeyCache *ListDataFilterModel::thumbnailCache() const
{
    if (m_cacheSet)
        return m_cache;
    TServer *server = TServer::instance();
    return server ? &server->thumbnailCache() : nullptr;
}

bool ListDataFilterModel::isJpegPath(const QString &path)
{
    return path.endsWith(QLatin1String(".jpeg")) || path.endsWith(QLatin1String(".jpg"));
}

bool ListDataFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
    if (!files)
        return false;
    const QModelIndex index = files->index(sourceRow, 0, sourceParent);
    // Folders pass whatever their name: a rejected folder would hide everything below it.
    if (files->isDir(index))
        return true;
    const QFileInfo info = files->fileInfo(index);
    return info.isFile() && isJpegPath(info.filePath());
}

bool ListDataFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
    if (!files)
        return QSortFilterProxyModel::lessThan(left, right);
    return m_order.lessThan(*files, left, right, left.column());
}

QVariant ListDataFilterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DecorationRole: {
        if (index.column() != 0)
            return QVariant();
        // FilePathRole takes the default branch below, so this call back into data goes no deeper.
        const QString path = index.data(QFileSystemModel::FilePathRole).toString();
        if (isJpegPath(path))
            return thumbnail(path);
        return QPixmap(QString::fromLatin1(FolderPicture));
    }
    case Qt::TextAlignmentRole:
        return AlignLeftVCenter;
    case Qt::CheckStateRole:
        return QVariant();
    default:
        return QSortFilterProxyModel::data(index, role);
    }
}

// A path stays in m_loading from the request until its result arrives, so repeated paints start
// one task. A key missing from the cache is to be inserted, a present one whose picture could not
// be fetched is to be updated.
QVariant ListDataFilterModel::thumbnail(const QString &path) const
{
    const PictureCacheKey key = keyOf(path);
    PixmapKeyCache *cache = thumbnailCache();
    const bool present = cache && cache->contains(key);
    QPixmap pixmap;
    if (present && cache->get(key, &pixmap))
        return pixmap;
    if (!m_loading.contains(path)) {
        m_loading.insert(path);
        loadThumbnail(path, !present);
    }
    return QPixmap(QString::fromLatin1(PlaceholderPicture));
}

void ListDataFilterModel::loadThumbnail(const QString &path, bool insert) const
{
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    if (!pool)
        return;
    // The model may be gone when the task ends; its result is then dropped.
    std::shared_ptr<ResultGuard> guard = m_guard;
    pool->enqueue([guard, path, insert] {
        // The decoder makes the small picture itself: a large photo is not
        // built whole for its thumbnail.
        QImageReader reader(path);
        const QSize full = reader.size();
        // Only a picture larger on both sides is decoded small: 4000 x 3000 is read at 180 x 136,
        // while 4000 x 100 is read whole and scaled below. An unknown size is invalid and fails
        // the test.
        if (full.width() > ThumbnailWidth && full.height() > ThumbnailHeight)
            reader.setScaledSize(QSize(ThumbnailWidth, ThumbnailHeight));
        QImage image = reader.read();
        // A file that cannot be decoded gets the error picture, which then travels and is cached
        // like a thumbnail.
        if (image.isNull())
            image.load(QString::fromLatin1(ErrorPicture));
        const QPixmap pixmap = QPixmap::fromImage(
            image.scaled(ThumbnailWidth, ThumbnailHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // Held through the emit, so the destructor waits and the model cannot vanish between test
        // and use. The emit only posts an event; the slot does not run under this lock.
        QMutexLocker lock(&guard->mutex);
        if (guard->model)
            emit guard->model->signalFileImageUpdate(pixmap, path, insert);
    });
}

void ListDataFilterModel::reloadThumbnail(const QString &filePath)
{
    loadThumbnail(filePath, false);
}

void ListDataFilterModel::onFileImageUpdate(QPixmap pixmap, QString strFilePath, bool bInsert)
{
    // Cleared before the early return, so an unusable result does not block later requests for the
    // file.
    m_loading.remove(strFilePath);
    auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
    if (pixmap.isNull() || strFilePath.isEmpty() || !files)
        return;
    if (PixmapKeyCache *cache = thumbnailCache()) {
        const PictureCacheKey key = keyOf(strFilePath);
        // An update touches only an entry that is still there: one removed while the file was
        // being read is not brought back.
        if (bInsert)
            cache->insert(key, pixmap);
        else if (cache->contains(key))
            cache->update(key, pixmap);
    }
    // A file deleted or filtered out meanwhile gives an invalid index, and nothing is announced.
    const QModelIndex index = mapFromSource(files->index(strFilePath));
    if (index.isValid())
        emit dataChanged(index, index, {Qt::DecorationRole});
}

// Runs on rowsAboutToBeRemoved, while the rows can still be asked for the paths that make up their
// keys.
void ListDataFilterModel::onUpDateImageCache(QModelIndex parentIndex, int first, int last)
{
    PixmapKeyCache *cache = thumbnailCache();
    if (!parentIndex.isValid() || !cache)
        return;
    for (int row = first; row <= last; ++row) {
        const QString path = index(row, 0, parentIndex).data(QFileSystemModel::FilePathRole).toString();
        const PictureCacheKey key = keyOf(path);
        if (cache->contains(key))
            cache->remove(key);
    }
}

// The custom roles act as messages: the value is ignored, nothing is stored, and the signal
// carries the row's column 0 index whichever cell was written.
bool ListDataFilterModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const QModelIndex first = index.sibling(index.row(), 0);
    if (role == SelectItemChangedRole())
        emit signalSelectItemChanged(first);
    else if (role == SelIntervalItemRole())
        emit signalSelIntervalItem(first);
    else if (role == LeftBtnSelectRole())
        emit signalSetItemSelectedWithLeftBtn(first);
    else if (role == RightBtnSelectRole())
        emit signalSetItemSelectedWithRightBtn(first);
    else if (role == ItemDBClickedRole())
        emit signalItemDBClicked(first);
    else
        return QSortFilterProxyModel::setData(index, value, role);
    return true;
}

QVariant ListDataFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::TextAlignmentRole))
        return QSortFilterProxyModel::headerData(section, orientation, role);
    // Horizontal titles come only from setHeaderData; a section without one stays empty and does
    // not fall back to the source model's title.
    if (!headerTexts.contains(section))
        return QVariant();
    if (role == Qt::DisplayRole)
        return headerTexts.value(section);
    return AlignLeftVCenter;
}

bool ListDataFilterModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return false;
    headerTexts.insert(section, value.toString());
    return true;
}

Qt::ItemFlags ListDataFilterModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Column 0 is checkable although data gives no check state, so a standard delegate draws no
    // box of its own.
    if (index.column() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

} // namespace Ovrana
