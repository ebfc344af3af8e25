#ifndef APP_MODEL_MATERIALINFOLISTMODEL_LISTDATAFILTERMODEL_H
#define APP_MODEL_MATERIALINFOLISTMODEL_LISTDATAFILTERMODEL_H

#include <QMap>
#include <QPixmap>
#include <QSet>
#include <QSortFilterProxyModel>

#include "app/model/materialInfoListModel/LocalEntryOrder.h"

#include <memory>

namespace Ovrana {

class PixmapKeyCache;

// The local folder's contents over a file-system model: folders and JPEG
// files, with thumbnails made on the pool and kept in the thumbnail cache.
// The delegates' writes of the selection roles come out as signals.
class ListDataFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    static int SelectItemChangedRole();
    static int SelIntervalItemRole();
    static int LeftBtnSelectRole();
    static int RightBtnSelectRole();
    static int ItemDBClickedRole();

    static constexpr int ThumbnailWidth = 180;
    static constexpr int ThumbnailHeight = 136;

    explicit ListDataFilterModel(QObject *parent = nullptr);
    ~ListDataFilterModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Reads the file again and replaces its cached thumbnail.
    void reloadThumbnail(const QString &filePath);
    void reloadThumbnailAsync(const QString &filePath) { reloadThumbnail(filePath); }

    // The cache used; the application's thumbnail cache unless set.
    void setThumbnailCache(PixmapKeyCache *cache);
    PixmapKeyCache *thumbnailCache() const;

    static bool isJpegPath(const QString &path);

signals:
    void signalFileImageUpdate(QPixmap pixmap, QString strFilePath, bool bInsert);
    void signalSelectItemChanged(QModelIndex index);
    void signalSelIntervalItem(QModelIndex index);
    void signalSetItemSelectedWithLeftBtn(QModelIndex index);
    void signalSetItemSelectedWithRightBtn(QModelIndex index);
    void signalItemDBClicked(QModelIndex index);

public slots:
    void onFileImageUpdate(QPixmap pixmap, QString strFilePath, bool bInsert);
    void onUpDateImageCache(QModelIndex parentIndex, int first, int last);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    // Folders first, then by the sorted column (see LocalEntryOrder): the
    // file-system model leaves a folder unsorted when it was listed after
    // one of its sub-folders.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QVariant thumbnail(const QString &path) const;
    void loadThumbnail(const QString &path, bool insert) const;

    // What pool tasks hold of the model: they report through it only while
    // the model lives.
    struct ResultGuard;

    QMap<int, QString> headerTexts;
    LocalEntryOrder m_order;
    std::shared_ptr<ResultGuard> m_guard;
    // Files whose thumbnail is being made: a view that paints again while
    // a large photo is read asks for it once, not at every paint.
    mutable QSet<QString> m_loading;
    PixmapKeyCache *m_cache = nullptr;
    bool m_cacheSet = false;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_LISTDATAFILTERMODEL_H
