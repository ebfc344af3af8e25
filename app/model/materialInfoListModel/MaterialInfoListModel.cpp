/*
 * Serves the pictures of one collection as a list model: the rows follow the collection's id list,
 * and each Material is looked up by id in the MaterialManager. Check states, date and serial
 * counts and the ids by colour tag are held beside that list; setCurrentCollection builds them
 * whole, and signals from the collection and its pictures keep them in step. Each insertion or
 * removal arrives as two signals, around the change, to match Qt's begin and end calls. Many
 * setData roles are commands that end in a signal and store nothing.
 */
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"

#include "app/control/collection/Collection.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/ShootDateKey.h"

#include <QDebug>
#include <QGuiApplication>
#include <QStyleHints>
#include <QSize>

#include <algorithm>
#include <unordered_set>

namespace Ovrana {

namespace {

// The pending thumbnails live under this one key.
constexpr int PendingThumbnailKey = 1;

} // namespace

MaterialInfoListModel::MaterialInfoListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    registerMaterialMetaTypes();
}

MaterialInfoListModel::~MaterialInfoListModel() = default;

bool MaterialInfoListModel::setCurrentCollection(Collection *collection)
{
    MaterialManager *manager = findMaterialManager();
    // A null collection, a missing manager or the collection already shown changes nothing and
    // sends no signal.
    if (!collection || !manager || collection == m_collection)
        return false;

    // The old collection and its pictures are cut off first, or their later signals would alter
    // counts that by then belong to the new collection.
    if (m_collection) {
        disconnect(m_collection, nullptr, this, nullptr);
        for (int id : m_collection->getMaterialIds()) {
            if (Material *material = manager->findMaterial(id))
                disconnect(material, nullptr, this, nullptr);
            else
                qDebug() << id << "is NULL.";
        }
    }
    m_collection = collection;
    // Waiting thumbnails and cached day keys belong to the old rows and must not reach the new
    // ones.
    m_pendingThumbnails.clear();
    m_dayKeyCache.clear();
    m_rowDayKeys.clear();
    m_removing = false;

    m_checkStates.clear();
    beginResetModel();
    for (int id : collection->getMaterialIds())
        m_checkStates[id] = Qt::Unchecked;
    // The counts are rebuilt inside the reset, so a view or proxy that reacts to its end finds
    // them complete.
    rebuildDateCounts(*manager);
    rebuildColorTagLists(*manager);
    rebuildSerialCounts(*manager);
    endResetModel();

    // Connecting comes after the rebuild, so change signals are counted on top of finished totals.
    connect(collection, &Collection::signalMaterialAboutToBeInserted, this,
            &MaterialInfoListModel::onMaterialAboutToBeAdded);
    connect(collection, &Collection::signalEndMaterialInserted, this, &MaterialInfoListModel::onEndMaterialAdded);
    connect(collection, &Collection::signalMaterialAboutToBeRemoved, this,
            &MaterialInfoListModel::onMaterialAboutToBeRemoved);
    connect(collection, &Collection::signalEndMaterialRemoved, this, &MaterialInfoListModel::onEndMaterialRemoved);
    connect(collection, &Collection::signalMaterialOrderChanged, this, &MaterialInfoListModel::onMaterialOrderChanged);

    for (int id : collection->getMaterialIds()) {
        if (Material *material = manager->findMaterial(id))
            connectMaterial(material);
        else
            qDebug() << id << "is NULL.";
    }
    // Sent last, when rows, counts and connections are all in place for listeners to query.
    emit signalCurrentCollectionChanged(collection);
    return true;
}

Collection *MaterialInfoListModel::currentCollection() const
{
    return m_collection.data();
}

int MaterialInfoListModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent has no rows; neither has a model without a
    // collection.
    if (parent.isValid() || !m_collection)
        return 0;
    return int(m_collection->getMaterialIds().size());
}

Material *MaterialInfoListModel::materialAt(int row) const
{
    MaterialManager *manager = findMaterialManager();
    if (!manager || !m_collection || row < 0)
        return nullptr;
    const std::vector<int> &ids = m_collection->getMaterialIds();
    if (row >= int(ids.size()))
        return nullptr;
    // This can be null for a row that exists, when the manager no longer finds the id. Callers
    // have to test the result.
    return manager->findMaterial(ids[std::size_t(row)]);
}

QVariant MaterialInfoListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    Material *material = materialAt(index.row());
    if (!material)
        return QVariant();

    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole: return QString::fromStdString(material->fileName());
    case Qt::DecorationRole: return material->thumbnail();
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::CheckStateRole: {
        const auto it = m_checkStates.find(material->getId());
        // An id without an entry in the map reads as unchecked.
        return it != m_checkStates.end() && it->second == Qt::Checked ? int(Qt::Checked) : int(Qt::Unchecked);
    }
    case Qt::SizeHintRole: return QSize(80, 100);
    case ShootTimeRole: return shootDateTime(material->getShootTime());
    case ColorTagRole: return int(material->getColorTag());
    case MaterialIdRole: return material->getId();
    case AnnotationRole: return int(material->getAnnotationFlag());
    case InTrashRole: return material->getMaterialFlag() == MaterialFlagTrash;
    case PictureTypeRole: return material->getType();
    case FileStateRole: return material->checkFileState();
    case ReferenceRole: return material->isReference();
    case DeviceSerialRole: return QString::fromStdString(material->getDeviceSerial());
    case TextRemarkRole: return QString::fromStdString(material->getExtraInfo().text);
    case ManagedRole: return material->customCollectionRefCount;
    default: return QVariant();
    }
}

bool MaterialInfoListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !m_collection)
        return false;
    const std::vector<int> &ids = m_collection->getMaterialIds();
    // The row is tested against the current list, since an index made earlier may point past its
    // end by now.
    if (index.row() >= int(ids.size()))
        return false;
    const int id = ids[std::size_t(index.row())];

    switch (role) {
    case Qt::EditRole: return rename(index, value.toString());
    case Qt::CheckStateRole:
        // The ticks are saved before the change, so that a double click following this press can
        // restore them.
        notePressedTicks(id);
        m_checkStates[id] = value.toInt() == Qt::Checked ? Qt::Checked : Qt::Unchecked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emitCheckedOrUnchecked();
        break;
    case AnnotationRole:
        // The value is a request and not a new flag: AnnotationText asks for the text remark, and
        // other values ask for the audio one. The picture's annotation stays as it is.
        if (value.toInt() == AnnotationText)
            emit signalShowTextAnnotation(id);
        else
            emit signalShowAudioAnnotation(id);
        break;
    case DoubleClickRole:
        // The presses of a double click arrive first and may have changed ticks, so these are put
        // back before the picture is opened.
        undoPressedTicks(id);
        emit signalDBClicked(id);
        break;
    case DeleteClickRole: emit signalDeleteClicked(id); break;
    case CheckOnlyRole: {
        notePressedTicks(id);
        // The map is built anew from the collection's list, which also drops entries for ids no
        // longer in it.
        m_checkStates.clear();
        const std::vector<int> current = ids;
        if (!current.empty()) {
            for (int other : current)
                m_checkStates[other] = Qt::Unchecked;
            m_checkStates[id] = Qt::Checked;
            // Any row may have lost its tick, so the whole list is announced as one range.
            emit dataChanged(this->index(0), this->index(int(m_checkStates.size()) - 1), {Qt::CheckStateRole});
        }
        emit signalChecked();
        break;
    }
    case PictureTypeRole: emit signalShowMaterialType(id, value.toRect()); break;
    case IconRectRole: emit signalIconRectMod(value.toRect()); break;
    case HideToolTipRole: emit signalHideToolTip(); break;
    default: break;
    }
    return true;
}

Qt::ItemFlags MaterialInfoListModel::flags(const QModelIndex &index) const
{
    // The root has no flags, as views and proxies expect.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
}

bool MaterialInfoListModel::rename(const QModelIndex &index, const QString &typed)
{
    MaterialManager *manager = findMaterialManager();
    if (!manager)
        return false;
    const QString oldName = data(index, Qt::DisplayRole).toString();
    QString newName = typed.trimmed();
    // Nothing is renamed when the name is unchanged, when the text is empty or only spaces (for
    // empty text both counts are 0), or when it equals the old name up to its first dot: typing
    // "a" for "a.jpg" is no rename.
    if (newName == oldName || typed.count(QLatin1Char(' ')) == typed.length()
        || newName == oldName.section(QLatin1Char('.'), 0, 0))
        return false;

    const QStringList sections = oldName.split(QLatin1Char('.'));
    switch (data(index, PictureTypeRole).toInt()) {
    case MaterialCameraFormat:
        // A name such as "x.thm.jpg" keeps both last parts, ".thm.jpg", while "x.jpg" keeps only
        // ".jpg".
        if (sections.size() >= 2 && sections.at(sections.size() - 2) == QLatin1String("thm"))
            m_renameSuffix = QLatin1Char('.') + oldName.section(QLatin1Char('.'), -2);
        else
            m_renameSuffix = QLatin1Char('.') + sections.last();
        break;
    case MaterialOfflineContainer:
    case MaterialPlainJpeg: m_renameSuffix = QLatin1Char('.') + sections.last(); break;
    default: break; // the suffix of the last rename stays
    }
    newName += m_renameSuffix;
    if (newName.isEmpty())
        return false;

    std::string oldText = oldName.toStdString();
    std::string newText = newName.toStdString();
    // A failure is reported by the signal alone: the row is refreshed and true returned in either
    // case, so the cell shows whatever name the picture has then.
    if (!manager->renameWithSoleNewName(oldText, newText))
        emit signalRenameFailed(oldText, newText);
    emit dataChanged(index, index, {Qt::DisplayRole});
    return true;
}

std::vector<int> MaterialInfoListModel::getCheckedIds() const
{
    std::vector<int> ids;
    // The ids come in the order of the check map, which need not be that of the rows.
    for (const auto &entry : m_checkStates) {
        if (entry.second == Qt::Checked)
            ids.push_back(entry.first);
    }
    return ids;
}

// Replaces all check states: the listed ids get the state and the rest become unchecked. With
// pictures 1, 2 and 3, checking {2} clears 1 and 3. Unlike setCheckStates it sends neither
// signalChecked nor signalUnChecked.
void MaterialInfoListModel::setIdsCheckState(int state, const std::vector<int> &ids)
{
    if (state == Qt::PartiallyChecked)
        return;
    m_checkStates.clear();
    if (m_collection && !m_collection->getMaterialIds().empty()) {
        // The set keeps the lookup cheap when both lists are long. Ids outside the collection have
        // no effect, as the loop runs over the collection's own.
        const std::unordered_set<int> listed(ids.begin(), ids.end());
        for (int id : m_collection->getMaterialIds())
            m_checkStates[id] = listed.count(id) ? state : int(Qt::Unchecked);
    }
    if (!m_checkStates.empty())
        emit dataChanged(index(0), index(int(m_checkStates.size()) - 1), {Qt::CheckStateRole});
}

// Changes the given ids only and leaves the other ticks alone.
void MaterialInfoListModel::setCheckStates(int state, const std::vector<int> &ids)
{
    if (ids.empty() || m_checkStates.empty() || state == Qt::PartiallyChecked)
        return;
    std::vector<int> changedRows;
    for (int id : ids) {
        int &entry = m_checkStates[id];
        // Entries already in the wanted state are passed over, so their rows are not repainted.
        if (entry == state)
            continue;
        entry = state;
        const int row = rowOfId(id);
        if (row >= 0)
            changedRows.push_back(row);
    }
    // Views of the group check box must repaint the cells it changed.
    emitRowRuns(std::move(changedRows), Qt::CheckStateRole);
    // Sent once for the whole batch, after the last entry is set.
    emitCheckedOrUnchecked();
}

void MaterialInfoListModel::notePressedTicks(int id)
{
    // Further presses of one click run keep the ticks from before its first.
    if (m_pressedId == id && m_pressTime.isValid()
        && m_pressTime.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval()) {
        // The interval starts again with each press, so a fast run of clicks may last longer than
        // one interval and still count as one.
        m_pressTime.start();
        return;
    }
    // The whole map is copied, because a check-only press also clears the ticks of other pictures,
    // and undoing it must bring those back.
    m_ticksBeforePress = m_checkStates;
    m_pressedId = id;
    m_pressTime.start();
}

void MaterialInfoListModel::undoPressedTicks(int id)
{
    // Only the press of this double click, within its interval, is undone.
    const bool sameClick = m_pressedId == id && m_pressTime.isValid()
                           && m_pressTime.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // Forgetting the press makes the undo work only once, and the next press takes a new copy.
    m_pressedId = -1;
    // When the presses changed nothing there is nothing to restore, and no signals are sent.
    if (!sameClick || m_ticksBeforePress == m_checkStates)
        return;
    m_checkStates = m_ticksBeforePress;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
    emitCheckedOrUnchecked();
}

void MaterialInfoListModel::emitCheckedOrUnchecked()
{
    // The answer covers the whole map, so clearing one tick while another remains still sends
    // signalChecked.
    const bool anyChecked = std::any_of(m_checkStates.begin(), m_checkStates.end(),
                                        [](const std::pair<const int, int> &entry) { return entry.second == Qt::Checked; });
    if (anyChecked)
        emit signalChecked();
    else
        emit signalUnChecked();
}

bool MaterialInfoListModel::shootTimeOfRow(int row, qint64 &shootTime) const
{
    const Material *material = materialAt(row);
    // On false the caller's shootTime is left untouched.
    if (!material)
        return false;
    shootTime = material->getShootTime();
    return true;
}

// Looks in two caches before working out a key: a slot per row, then a map by id. After a reorder
// a slot holds another picture's id, so it is refilled from the map without computing the date
// again. The result is -1 without a collection, for a row out of range or for a lost picture.
int MaterialInfoListModel::dayKeyOfRow(int row) const
{
    if (!m_collection)
        return -1;
    const std::vector<int> &ids = m_collection->getMaterialIds();
    if (row < 0 || row >= int(ids.size()))
        return -1;
    const int id = ids[std::size_t(row)];
    if (m_rowDayKeys.size() != ids.size())
        m_rowDayKeys.resize(ids.size());
    RowDayKey &slot = m_rowDayKeys[std::size_t(row)];
    // The slot counts only when its id matches the row's present id; a slot from an earlier order
    // fails this test.
    if (slot.id == id)
        return slot.key;
    int key = -1;
    const auto cached = m_dayKeyCache.constFind(id);
    if (cached != m_dayKeyCache.constEnd()) {
        key = cached.value();
    } else {
        Material *material = materialAt(row);
        // The failure is not cached, so a picture that is found later still gets its key.
        if (!material)
            return -1;
        key = shootDayKey(material->getShootTime());
        m_dayKeyCache.insert(id, key);
    }
    slot = {id, key};
    return key;
}

QVector<int> MaterialInfoListModel::yearKeys() const
{
    // QMap returns its keys in ascending order, and removeDate erases a key with its last picture,
    // so the list is sorted and holds no emptied years.
    return m_yearCounts.keys().toVector();
}

QVector<int> MaterialInfoListModel::monthKeys() const
{
    return m_monthCounts.keys().toVector();
}

QVector<int> MaterialInfoListModel::dayKeys() const
{
    return m_dayCounts.keys().toVector();
}

QVector<int> MaterialInfoListModel::colorTagsInUse() const
{
    // The order is fixed as red, yellow, green, untagged, and a tag without pictures is left out.
    QVector<int> tags;
    if (!m_redIds.isEmpty())
        tags << ColorTagRed;
    if (!m_yellowIds.isEmpty())
        tags << ColorTagYellow;
    if (!m_greenIds.isEmpty())
        tags << ColorTagGreen;
    if (!m_untaggedIds.isEmpty())
        tags << ColorTagNone;
    return tags;
}

QVector<QString> MaterialInfoListModel::deviceSerials() const
{
    return m_serialCounts.keys().toVector();
}

int MaterialInfoListModel::rowOfId(int id) const
{
    if (!m_collection)
        return -1;
    const std::vector<int> &ids = m_collection->getMaterialIds();
    int position = -1;
    if (searchIdPosition(ids, id, 0, position))
        return position;
    // The binary search needs the picture objects; a list that lost one is
    // still searched, so a leaving row is always announced.
    const auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : int(it - ids.begin());
}

void MaterialInfoListModel::connectMaterial(Material *material)
{
    // Dropping earlier connections first lets this run twice for one picture without its signals
    // being handled twice, as Qt::UniqueConnection does not work with lambdas.
    disconnect(material, nullptr, this, nullptr);
    // The picture travels with each connection: sender() walks every
    // connection to the model, thousands in a large collection.
    connect(material, &Material::signalImageScaled, this, [this, material] { imageScaled(material); });
    // The model is the context object, so Qt drops the connection when the model is destroyed. The
    // captured pointer is the sender itself, which exists while its signal runs.
    connect(material, &Material::signalColorTagChanged, this,
            [this, material](ColorTag newTag, ColorTag oldTag) { colorTagChanged(material, newTag, oldTag); });
    connect(material, &Material::signalAnnotationChanged, this,
            [this, material] { refreshRow(material->getId(), AnnotationRole); });
    connect(material, &Material::signalShootTimeChanged, this,
            [this, material](time_t newTime, time_t oldTime) { shootTimeChanged(material, newTime, oldTime); });
    connect(material, &Material::signalRemanentInfoRefreshed, this, [this, material] { remanentInfoRefreshed(material); });
}

void MaterialInfoListModel::rebuildDateCounts(MaterialManager &manager)
{
    m_yearCounts.clear();
    m_monthCounts.clear();
    m_dayCounts.clear();
    for (int id : m_collection->getMaterialIds()) {
        Material *material = manager.findMaterial(id);
        if (!material)
            break;
        addDate(material->getShootTime());
    }
}

void MaterialInfoListModel::rebuildColorTagLists(MaterialManager &manager)
{
    m_redIds.clear();
    m_yellowIds.clear();
    m_greenIds.clear();
    m_untaggedIds.clear();
    for (int id : m_collection->getMaterialIds()) {
        Material *material = manager.findMaterial(id);
        if (!material) {
            qDebug() << id << "is NULL.";
            continue;
        }
        // Unlike a null picture, which is skipped, each found picture goes into exactly one list.
        tagList(material->getColorTag()).append(id);
    }
}

void MaterialInfoListModel::rebuildSerialCounts(MaterialManager &manager)
{
    // The previous collection's serials go without a removal signal.
    m_serialCounts.clear();
    for (int id : m_collection->getMaterialIds()) {
        Material *material = manager.findMaterial(id);
        if (!material)
            break;
        const QString serial = QString::fromStdString(material->getDeviceSerial());
        // A new key starts at 0, so the signal goes out for the first picture of a device only:
        // three pictures of one device announce it once.
        if (++m_serialCounts[serial] == 1)
            emit signalInstrumentAdded(material->getDeviceSerial());
    }
}

// One picture adds one to its year, its month and its day, so each of the three maps sums to the
// number of pictures added.
void MaterialInfoListModel::addDate(qint64 shootTime)
{
    const QDate date = shootDateTime(shootTime).date();
    ++m_yearCounts[dateKeyAt(date, DateFilterYear)];
    ++m_monthCounts[dateKeyAt(date, DateFilterMonth)];
    ++m_dayCounts[dateKeyAt(date, DateFilterDay)];
}

// Must be given the time that was counted before, not the new one, or the count of another date
// would fall. A key that is not there is ignored.
void MaterialInfoListModel::removeDate(qint64 shootTime)
{
    const QDate date = shootDateTime(shootTime).date();
    const auto drop = [](QMap<int, int> &counts, int key) {
        const auto it = counts.find(key);
        if (it == counts.end())
            return;
        // A count of 1 is erased and not lowered to 0, because yearKeys, monthKeys and dayKeys
        // list each key in the maps.
        if (it.value() < 2)
            counts.erase(it);
        else
            --it.value();
    };
    drop(m_yearCounts, dateKeyAt(date, DateFilterYear));
    drop(m_monthCounts, dateKeyAt(date, DateFilterMonth));
    drop(m_dayCounts, dateKeyAt(date, DateFilterDay));
}

QVector<int> &MaterialInfoListModel::tagList(int tag)
{
    switch (tag) {
    case ColorTagRed: return m_redIds;
    case ColorTagYellow: return m_yellowIds;
    case ColorTagGreen: return m_greenIds;
    // Tags other than the three colours share the untagged list, so each value has a home.
    default: return m_untaggedIds;
    }
}

// Adds one new picture to the date counts, the tag lists and the serial counts; leave takes the
// same three steps back.
void MaterialInfoListModel::arrive(Material &material)
{
    addDate(material.getShootTime());
    tagList(material.getColorTag()).append(material.getId());
    const QString serial = QString::fromStdString(material.getDeviceSerial());
    if (++m_serialCounts[serial] == 1)
        emit signalInstrumentAdded(material.getDeviceSerial());
}

// Needs the picture itself for its time, tag and serial, so it has to run before the picture is
// gone.
void MaterialInfoListModel::leave(Material &material)
{
    removeDate(material.getShootTime());
    tagList(material.getColorTag()).removeOne(material.getId());
    const QString serial = QString::fromStdString(material.getDeviceSerial());
    const auto it = m_serialCounts.find(serial);
    if (it == m_serialCounts.end())
        return;
    // The last picture of a device takes the entry with it and announces the removal; with others
    // left the count only drops by one.
    if (it.value() < 2) {
        m_serialCounts.erase(it);
        emit signalInstrumentRemoved(material.getDeviceSerial());
    } else {
        --it.value();
    }
}

void MaterialInfoListModel::onMaterialAboutToBeAdded(int startPos, int lastPos)
{
    // Qt wants this before the rows exist; onEndMaterialAdded closes it once the collection's list
    // has grown.
    beginInsertRows(QModelIndex(), startPos, lastPos);
}

void MaterialInfoListModel::onEndMaterialAdded(int startPos, int lastPos)
{
    MaterialManager *manager = findMaterialManager();
    if (manager && m_collection) {
        // This is a copy, so the loop keeps its list even if a slot called by
        // signalInstrumentAdded changes the collection.
        const std::vector<int> ids = m_collection->getMaterialIds();
        for (int row = std::max(startPos, 0); row <= lastPos && row < int(ids.size()); ++row) {
            const int id = ids[std::size_t(row)];
            // emplace leaves an existing entry alone, so an id that already has a check state
            // keeps it.
            m_checkStates.emplace(id, int(Qt::Unchecked));
            Material *material = manager->findMaterial(id);
            if (!material)
                break;
            connectMaterial(material);
            arrive(*material);
        }
    }
    // Stands outside the test above, because the insertion begun earlier must be closed even
    // without a manager.
    endInsertRows();
    emit signalMaterialAdded(startPos, lastPos);
}

void MaterialInfoListModel::onMaterialAboutToBeRemoved(int id)
{
    MaterialManager *manager = findMaterialManager();
    if (!m_collection || !manager)
        return;
    const int row = rowOfId(id);
    // An id without a row begins no removal and leaves m_removing as it was.
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    // Records that beginRemoveRows was called, so onEndMaterialRemoved calls endRemoveRows only
    // when there is something to close.
    m_removing = true;
    Material *material = manager->findMaterial(id);
    if (!material)
        return;
    leave(*material);
    // A later signal of the leaving picture would otherwise change counts it no longer belongs to.
    disconnect(material, nullptr, this, nullptr);
    m_checkStates.erase(id);
    // Its date key goes with it: a picture arriving later is grouped by its
    // own date, never by a key kept for this one.
    m_dayKeyCache.remove(id);
    // The rows behind the removed one move up, so the slots no longer fit their rows.
    m_rowDayKeys.clear();
    emit signalMaterialAboutToRemove(id);
}

void MaterialInfoListModel::onEndMaterialRemoved()
{
    if (!m_removing)
        return;
    // Cleared before endRemoveRows, whose signal may lead listeners back into the model.
    m_removing = false;
    endRemoveRows();
}

void MaterialInfoListModel::onMaterialOrderChanged()
{
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void MaterialInfoListModel::onMaterialColorTagChanged(ColorTag newColorTag, ColorTag oldColorTag)
{
    // This slot finds its picture through sender(), whereas the connections of connectMaterial
    // hand it over; both end in colorTagChanged.
    if (auto *material = qobject_cast<Material *>(sender()))
        colorTagChanged(material, newColorTag, oldColorTag);
}

void MaterialInfoListModel::colorTagChanged(Material *material, ColorTag newColorTag, ColorTag oldColorTag)
{
    const int id = material->getId();
    // The id moves between lists before the signal goes out, so a listener that asks
    // colorTagsInUse gets the new answer. A change from red to green that takes the last red
    // picture drops red from it.
    tagList(oldColorTag).removeOne(id);
    tagList(newColorTag).append(id);
    emit signalMaterialColorTagChanged(id, oldColorTag, newColorTag);
    refreshRow(id, ColorTagRole);
}

void MaterialInfoListModel::onMaterialAnnotationChanged(AnnotationFlag, AnnotationFlag)
{
    if (auto *material = qobject_cast<Material *>(sender()))
        refreshRow(material->getId(), AnnotationRole);
}

void MaterialInfoListModel::onMaterialShootTimeChanged(time_t newShootTime, time_t oldShootTime)
{
    if (auto *material = qobject_cast<Material *>(sender()))
        shootTimeChanged(material, newShootTime, oldShootTime);
}

void MaterialInfoListModel::shootTimeChanged(Material *material, time_t newShootTime, time_t oldShootTime)
{
    // The cached day goes first, because listeners of the signals below may ask dayKeyOfRow and
    // would get the old day.
    m_dayKeyCache.remove(material->getId());
    m_rowDayKeys.clear();
    // The old time is taken out and the new one added, so a move within one month changes that
    // month's count by nothing in the end.
    removeDate(qint64(oldShootTime));
    addDate(qint64(newShootTime));
    emit signalMaterialTimeChanged(material->getId(), oldShootTime, newShootTime);
    refreshRow(material->getId(), ShootTimeRole);
}

void MaterialInfoListModel::onMaterialRemanentInfoRefreshed()
{
    if (auto *material = qobject_cast<Material *>(sender()))
        remanentInfoRefreshed(material);
}

void MaterialInfoListModel::remanentInfoRefreshed(Material *material)
{
    // The refreshed information may hold another date, so the day key is worked out again when
    // next asked for.
    m_dayKeyCache.remove(material->getId());
    m_rowDayKeys.clear();
    // The role -1 asks for a refresh of the whole row.
    refreshRow(material->getId(), -1);
}

void MaterialInfoListModel::refreshRow(int id, int role)
{
    if (!m_collection)
        return;
    const std::vector<int> &ids = m_collection->getMaterialIds();
    int row = -1;
    // A picture whose row is not found sends no signal.
    if (!searchIdPosition(ids, id, 0, row) || row < 0)
        return;
    const QModelIndex cell = index(row);
    // Without a role list Qt takes every role as changed.
    if (role < 0)
        emit dataChanged(cell, cell);
    else
        emit dataChanged(cell, cell, {role});
}

void MaterialInfoListModel::onImageScaleFinished()
{
    if (auto *material = qobject_cast<Material *>(sender()))
        imageScaled(material);
}

void MaterialInfoListModel::imageScaled(Material *material)
{
    // Ids collect in a set, so a picture scaled twice before the task runs is refreshed once.
    m_pendingThumbnails[PendingThumbnailKey].insert(material->getId());
    // The key names this call site and this model: of a burst only the last
    // task runs, and it refreshes every pending id. The guard keeps a task
    // from reaching a model destroyed after posting it.
    const std::string key = std::string(__FILE__) + ":" + std::to_string(__LINE__) + "#"
                            + std::to_string(reinterpret_cast<quintptr>(this));
    QPointer<MaterialInfoListModel> self(this);
    QPointer<Collection> postedFor(m_collection);
    postTaskWithLocation(key, [self, postedFor] {
        if (self && postedFor)
            self->refreshPendingThumbnails(postedFor.data());
    });
}

void MaterialInfoListModel::refreshPendingThumbnails(Collection *postedFor)
{
    // A task posted for a collection that has since been switched away does nothing.
    if (postedFor != m_collection)
        return;
    std::set<int> &pending = m_pendingThumbnails[PendingThumbnailKey];
    if (pending.empty())
        return;
    const std::vector<int> &ids = m_collection->getMaterialIds();
    std::vector<int> rows;
    for (int id : pending) {
        int row = -1;
        // Ids that left the collection while waiting have no row and are dropped.
        if (searchIdPosition(ids, id, 0, row) && row >= 0)
            rows.push_back(row);
    }
    // Emptied before the signals go out, so an id added by a listener during them waits for the
    // next task.
    pending.clear();
    emitRowRuns(std::move(rows), Qt::DecorationRole);
}

// Joins neighbouring rows into one signal each: the rows 5, 3, 4, 9, 4 are sorted and thinned to
// 3, 4, 5, 9 and give two signals, 3 to 5 and 9 alone. An empty list gives none.
void MaterialInfoListModel::emitRowRuns(std::vector<int> rows, int role)
{
    std::sort(rows.begin(), rows.end());
    // std::unique removes only neighbouring duplicates, so the sort must come first. A duplicate
    // left in would also break a run, which needs each row to be one above the last.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::size_t first = 0;
    while (first < rows.size()) {
        std::size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        emit dataChanged(index(rows[first]), index(rows[last]), {role});
        first = last + 1;
    }
}

} // namespace Ovrana
