/*
 * Serves a collection's pictures row by row and caches nothing: each data() call fetches the id
 * list again, takes the id at that row and asks the collection for the picture. The collection
 * sits in a guarded pointer and is cast to TakedCollection at each use, so a deleted one, or one
 * of another kind, shows as an empty list.
 */
#include "app/model/materialInfoListModel/ReportCollectionModel.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/TakedBlockImage.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/model/materialInfoListModel/ShootDateKey.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

namespace Ovrana {

namespace {

// The match is exact and case-sensitive: "Red" gives 2, while "red", an empty text or any other
// remark gives 1.
int colorTagOfRemark(const std::string &remark)
{
    if (remark == "Green")
        return 4;
    if (remark == "Red")
        return 2;
    if (remark == "Yellow")
        return 3;
    return 1;
}

} // namespace

ReportCollectionModel::ReportCollectionModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

// Takes any Collection; its kind is only tested by takedCollection() when rows are read.
bool ReportCollectionModel::setTakedCollection(Collection *collection)
{
    if (!collection)
        return false;
    m_collection = collection;
    return true;
}

TakedCollection *ReportCollectionModel::takedCollection() const
{
    return qobject_cast<TakedCollection *>(m_collection.data());
}

int ReportCollectionModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    TakedCollection *collection = takedCollection();
    return collection ? collection->takedIdCount() : 0;
}

QVariant ReportCollectionModel::data(const QModelIndex &index, int role) const
{
    TakedCollection *collection = takedCollection();
    if (!index.isValid() || !collection)
        return QVariant();
    const std::vector<int> ids = collection->takedIds();
    // The list may have shrunk since the view got its index, so the row is checked against the ids
    // just read.
    if (ids.empty() || index.row() >= int(ids.size()))
        return QVariant();
    const int takedId = ids[std::size_t(index.row())];
    TakedMaterial *picture = collection->getTakedMaterial(takedId);
    if (!picture)
        return QVariant();
    const TakedMaterialInfo info = picture->getInfo();

    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole: return QString::fromStdString(info.fileName);
    // Read and decoded on every request, so each repaint that asks for this role pays for it.
    case Qt::DecorationRole: {
        // An undecodable file gives a null pixmap; the name still shows.
        return QPixmap::fromImage(TakedBlockImage::read(picture->getPictureBytes()));
    }
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::SizeHintRole: return QSize(80, 100);
    case ShootTimeRole: return shootDateTime(picture->getCaptureInfo().shootTime);
    case ColorTagRole: {
        // Two texts are fetched, but only the first decides the tag.
        std::string remarks[2];
        picture->getFileRemarkTexts(remarks);
        return colorTagOfRemark(remarks[0]);
    }
    case MaterialIdRole: return takedId;
    case PictureTypeRole: return collection->getTakedMaterialType(takedId);
    default: return QVariant();
    }
}

Qt::ItemFlags ReportCollectionModel::flags(const QModelIndex &index) const
{
    // The root has no flags, as views and proxies expect.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

} // namespace Ovrana
