/*
 * Splits one list model into an ordered list of filtering proxies, one per shoot year, month or
 * day, or one per colour tag. applyGrouping and rebuildGroups lay out the whole list, and
 * afterwards signals of the source add or drop single groups. In m_groups the proxies attached to
 * the source come first and those without a source last, because the walks over the groups stop at
 * the first one without a source. Surplus proxies wait in m_parked, still attached, for the next
 * regrouping. Filter, sort and managed mode are kept here so that groups made later get the same
 * settings.
 */
#include "app/model/materialInfoListModel/ProxyModelManager.h"

#include "app/control/collection/Collection.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"
#include "app/model/materialInfoListModel/ShootDateKey.h"
#include "senv/svc/settings/UIRecord.h"

#include <algorithm>

namespace Ovrana {

namespace {

// The display path begins with the year at each date level, so one prefix test covers year, month
// and day groups.
bool isUnknownDateGroup(const MaterialSortFilterProxyModel *group)
{
    return group->displayPath().startsWith(QLatin1String("2106"));
}

} // namespace

ProxyModelManager::ProxyModelManager(MaterialInfoListModel *source, QObject *parent)
    : QObject(parent)
    , m_source(source)
{
    // The sort the tool bar's menu shows, which its groups also read: a
    // start value of the manager's own would sort them otherwise.
    const UIRecord record;
    m_timeOrder = record.sortOrder(SortByShootTime);
    m_colorTagOrder = record.sortOrder(SortByColorTag);
    m_nameOrder = record.sortOrder(SortByName);
    m_sortMode = record.sortMode();
    // Without a source there is nothing to listen to, and both grouping methods return false.
    if (!source)
        return;
    connect(source, &MaterialInfoListModel::signalMaterialAboutToRemove, this,
            &ProxyModelManager::onMaterialAboutToDeleted);
    connect(source, &MaterialInfoListModel::signalMaterialAdded, this, &ProxyModelManager::onInsertMaterials);
    connect(source, &MaterialInfoListModel::signalMaterialTimeChanged, this,
            &ProxyModelManager::onMaterialsDateChanged);
    connect(source, &MaterialInfoListModel::signalMaterialColorTagChanged, this,
            &ProxyModelManager::onMaterialColorTagChanged);
}

int ProxyModelManager::currentSortOrder() const
{
    switch (m_sortMode) {
    case SortByShootTime: return m_timeOrder;
    case SortByColorTag: return m_colorTagOrder;
    case SortByName: return m_nameOrder;
    default: return Qt::DescendingOrder;
    }
}

// Lets one test, compared * sign > 0, end an insertion walk in either order: a negative comparison
// ends a descending walk, a positive one an ascending walk.
int ProxyModelManager::walkSign(int order) const
{
    return order == Qt::DescendingOrder ? -1 : 1;
}

bool ProxyModelManager::applyGrouping(int dateLevel, int managedMode)
{
    if (!m_source)
        return false;
    QVector<int> keys;
    switch (dateLevel) {
    case DateFilterYear: keys = m_source->yearKeys(); break;
    case DateFilterMonth: keys = m_source->monthKeys(); break;
    case DateFilterDay: keys = m_source->dayKeys(); break;
    default: return false;
    }
    if (m_timeOrder == Qt::DescendingOrder)
        std::sort(keys.begin(), keys.end(), std::greater<int>());
    else
        std::sort(keys.begin(), keys.end());
    // Pictures without a date come last in either order.
    std::stable_partition(keys.begin(), keys.end(),
                          [dateLevel](int key) { return !isUnknownShootKey(key, dateLevel); });
    // With no keys the present groups, level and group kind stay as they are; only the managed
    // mode is taken over.
    if (keys.isEmpty()) {
        m_managedMode = managedMode;
        return false;
    }
    // The list only grows here. Added proxies have no source yet, and proxyForGroup swaps them for
    // parked ones where it can.
    while (m_groups.size() < keys.size())
        m_groups.append(newProxy(this));
    // The keys are worked out once and shared by all groups: with 10,000 rows and 300 groups that
    // is 10,000 keys instead of up to 3,000,000.
    const std::vector<int> rowKeys = rowGroupKeys(false, dateLevel);
    for (int i = 0; i < keys.size(); ++i) {
        MaterialSortFilterProxyModel *proxy = proxyForGroup(i);
        filterWithKeys(proxy, rowKeys, [&] {
            // The group first, so the new source is filtered once.
            proxy->setDateKeyGroup(keys.at(i), dateLevel, managedMode, m_filter);
            attachSorted(proxy);
        });
    }
    // Slots past the last key still show groups of the previous grouping and have to give up their
    // rows.
    detachFrom(keys.size());
    m_dateLevel = dateLevel;
    m_groupKind = 0;
    m_managedMode = managedMode;
    return true;
}

bool ProxyModelManager::setGrouping(int dateLevel)
{
    return applyGrouping(dateLevel, m_managedMode);
}

// Regroups by colour tag. When no tag is in use it returns before changing anything, the managed
// mode included.
bool ProxyModelManager::rebuildGroups(int managedMode)
{
    if (!m_source)
        return false;
    QVector<int> tags = m_source->colorTagsInUse();
    if (tags.isEmpty())
        return false;
    const bool descending = m_colorTagOrder == Qt::DescendingOrder;
    // Sorts by rank, not by tag number: ascending gives red, yellow, green and then the rest,
    // descending the reverse.
    std::sort(tags.begin(), tags.end(), [descending](int a, int b) {
        const int ra = MaterialSortFilterProxyModel::colorTagRank(a);
        const int rb = MaterialSortFilterProxyModel::colorTagRank(b);
        return descending ? ra > rb : ra < rb;
    });
    // Tag groups hang under the list model.
    while (m_groups.size() < tags.size())
        m_groups.append(newProxy(m_source));
    const std::vector<int> rowKeys = rowGroupKeys(true, m_dateLevel);
    for (int i = 0; i < tags.size(); ++i) {
        MaterialSortFilterProxyModel *proxy = proxyForGroup(i);
        filterWithKeys(proxy, rowKeys, [&] {
            proxy->setColorTagGroup(tags.at(i), managedMode, m_filter);
            attachSorted(proxy);
        });
    }
    detachFrom(tags.size());
    m_groupKind = 1;
    m_managedMode = managedMode;
    return true;
}

bool ProxyModelManager::refreshGroups()
{
    return rebuildGroups(m_managedMode);
}

// Parked proxies are not in m_groups and so are passed over here; they receive m_filter when they
// become a group again.
void ProxyModelManager::setFilterForAll(const FilterStateData &filter)
{
    m_filter = filter;
    std::vector<int> rowKeys;
    for (MaterialSortFilterProxyModel *proxy : qAsConst(m_groups)) {
        // A proxy without the source has no rows to test, so it just stores the filter and needs
        // no keys.
        if (proxy->sourceModel() != m_source) {
            proxy->setFilterState(filter);
            continue;
        }
        // Built at the first attached group and reused for the others. The keys must match the
        // current group kind and level, as the groups compare them with their own key.
        if (rowKeys.empty())
            rowKeys = rowGroupKeys(m_groupKind != 0, m_dateLevel);
        filterWithKeys(proxy, rowKeys, [&] { proxy->setFilterState(filter); });
    }
}

// The result is indexed by source row, so it holds only as long as the source's rows do not
// change. Without a source it is empty.
std::vector<int> ProxyModelManager::rowGroupKeys(bool byColorTag, int dateLevel) const
{
    std::vector<int> keys;
    if (!m_source)
        return keys;
    const int rows = m_source->rowCount();
    keys.resize(std::size_t(rows), -1);
    for (int row = 0; row < rows; ++row)
        keys[std::size_t(row)] = MaterialSortFilterProxyModel::rowGroupKey(*m_source, row, byColorTag, dateLevel);
    return keys;
}

void ProxyModelManager::filterWithKeys(MaterialSortFilterProxyModel *proxy, const std::vector<int> &keys,
                                       const std::function<void()> &setUp)
{
    // The proxy keeps a bare pointer to the caller's vector, so it has to be taken back before
    // that vector goes out of scope. If the mapping were first built after that, the proxy would
    // have to read the rows from the source again.
    proxy->setRowGroupKeys(&keys);
    setUp();
    // Builds the row mapping while the keys are lent.
    proxy->rowCount();
    proxy->setRowGroupKeys(nullptr);
}

// Sorts the rows inside the groups and leaves the order of the groups alone, which sortGroups
// changes. An unknown mode is stored and passed on, but none of the three remembered orders
// changes.
void ProxyModelManager::setSortForAll(int sortMode, int order)
{
    m_sortMode = sortMode;
    switch (sortMode) {
    case SortByShootTime: m_timeOrder = order; break;
    case SortByColorTag: m_colorTagOrder = order; break;
    case SortByName: m_nameOrder = order; break;
    default: break;
    }
    for (MaterialSortFilterProxyModel *proxy : qAsConst(m_groups))
        proxy->setSort(sortMode, order);
}

void ProxyModelManager::sortGroups(bool descending)
{
    // Detached proxies stay behind the groups in use.
    const auto firstDetached = std::stable_partition(
        m_groups.begin(), m_groups.end(), [](MaterialSortFilterProxyModel *proxy) { return proxy->sourceModel(); });
    const bool byTag = m_groupKind != 0;
    std::sort(m_groups.begin(), firstDetached,
              [byTag, descending](MaterialSortFilterProxyModel *a, MaterialSortFilterProxyModel *b) {
                  // When just one of the two lacks a date, the dated one comes first, whatever the
                  // direction.
                  if (!byTag && isUnknownDateGroup(a) != isUnknownDateGroup(b))
                      return isUnknownDateGroup(b);
                  if (byTag) {
                      const int ra = MaterialSortFilterProxyModel::colorTagRank(a->groupColorTag());
                      const int rb = MaterialSortFilterProxyModel::colorTagRank(b->groupColorTag());
                      return descending ? ra > rb : ra < rb;
                  }
                  // Comparing text gives date order because the paths run from year to day with
                  // padded numbers: "2023/05" sorts before "2023/10".
                  const int compared = a->displayPath().compare(b->displayPath());
                  return descending ? compared > 0 : compared < 0;
              });
}

int ProxyModelManager::totalRowCount() const
{
    int total = 0;
    for (MaterialSortFilterProxyModel *proxy : m_groups)
        total += proxy->rowCount();
    return total;
}

// Also true when there are no groups at all. Rows held back by the filter do not count, since a
// proxy's row count covers accepted rows only.
bool ProxyModelManager::isAllEmpty() const
{
    return std::all_of(m_groups.begin(), m_groups.end(),
                       [](MaterialSortFilterProxyModel *proxy) { return proxy->rowCount() == 0; });
}

MaterialSortFilterProxyModel *ProxyModelManager::newProxy(QObject *parent)
{
    auto *proxy = new MaterialSortFilterProxyModel(parent);
    // Tag groups belong to the list model and may go before the manager.
    connect(proxy, &QObject::destroyed, this, [this, proxy] {
        m_groups.removeOne(proxy);
        m_parked.removeOne(proxy);
    });
    return proxy;
}

void ProxyModelManager::attachSorted(MaterialSortFilterProxyModel *proxy)
{
    // A reused proxy is still attached to the source, and setting the same source again would
    // rebuild it for nothing.
    if (proxy->sourceModel() != m_source)
        proxy->setSourceModel(m_source);
    // Leaves the proxy sorting dynamically.
    proxy->setSort(m_sortMode, currentSortOrder());
}

void ProxyModelManager::detachFrom(int first)
{
    // A surplus proxy is swapped for a fresh one without a source and parked
    // instead of losing its source: taking a proxy off its source searches
    // every connection of the source (and putting it back, those of Qt's
    // shared empty model), so detaching hundreds of day groups one by one
    // costs their number squared. A proxy detached before stays as it is.
    for (int i = first; i < m_groups.size(); ++i) {
        MaterialSortFilterProxyModel *old = m_groups.at(i);
        if (!old->sourceModel())
            continue;
        // The replacement takes the old parent, so the slot keeps its owner and m_groups its
        // length.
        m_groups[i] = newProxy(old->parent());
        old->park();
        m_parked.append(old);
    }
}

// Going from 30 day groups to 2 year groups parks 28 proxies; going back to 30 days finds 28 slots
// without a source and fills them from the parked ones.
MaterialSortFilterProxyModel *ProxyModelManager::proxyForGroup(int i)
{
    MaterialSortFilterProxyModel *proxy = m_groups.at(i);
    if (proxy->sourceModel() || m_parked.isEmpty())
        return proxy;
    MaterialSortFilterProxyModel *parked = m_parked.takeLast();
    // Date groups belong to the manager and tag groups to the list model, so a proxy reused for
    // the other kind has to change owner.
    if (parked->parent() != proxy->parent())
        parked->setParent(proxy->parent());
    m_groups[i] = parked;
    // The placeholder is in neither list any more, so its destroyed handler has nothing left to
    // remove.
    disconnect(proxy, &QObject::destroyed, this, nullptr);
    proxy->deleteLater();
    return parked;
}

// For single groups made between regroupings. No sort column is set here, and onInsertMaterials
// recognises by this which groups still need their first sort.
MaterialSortFilterProxyModel *ProxyModelManager::attachedUnsorted(MaterialSortFilterProxyModel *proxy)
{
    proxy->setSourceModel(m_source);
    proxy->setDynamicSortFilter(true);
    return proxy;
}

// Returns true only when a group was made. The walk expects the attached groups to lie in
// m_timeOrder: with descending groups 2023/05/17 and 2023/05/10, a picture of 2023/05/12 gets a
// group at index 1.
bool ProxyModelManager::findOrCreateDateGroup(const QDateTime &shootTime)
{
    const int sign = walkSign(m_timeOrder);
    const bool unknown = isUnknownShootDate(shootTime.date());
    int i = 0;
    // Only groups in use take part; detached proxies wait at the end, and
    // the no-date group after every dated one.
    for (; i < m_groups.size() && m_groups.at(i)->sourceModel(); ++i) {
        const int compared = m_groups.at(i)->compareDate(shootTime);
        if (compared == 0)
            return false;
        // A picture without a date does not stop here, so its group lands behind all attached
        // ones.
        if (!unknown && (compared * sign > 0 || isUnknownDateGroup(m_groups.at(i))))
            break;
    }
    MaterialSortFilterProxyModel *proxy = newProxy(this);
    proxy->setDateGroup(shootTime, m_dateLevel, m_managedMode, m_filter);
    m_groups.insert(i, attachedUnsorted(proxy));
    return true;
}

bool ProxyModelManager::findOrCreateColorTagGroup(int tag)
{
    const int sign = walkSign(m_colorTagOrder);
    int i = 0;
    for (; i < m_groups.size() && m_groups.at(i)->sourceModel(); ++i) {
        MaterialSortFilterProxyModel *proxy = m_groups.at(i);
        const int compared = proxy->compareColorTag(tag);
        if (compared == 0) {
            // A matching tag group is handed its tag, managed mode and filter again, whereas a
            // matching date group is left untouched.
            proxy->setColorTagGroup(tag, m_managedMode, m_filter);
            return false;
        }
        if (compared * sign > 0)
            break;
    }
    MaterialSortFilterProxyModel *proxy = newProxy(this);
    proxy->setColorTagGroup(tag, m_managedMode, m_filter);
    m_groups.insert(i, attachedUnsorted(proxy));
    return true;
}

bool ProxyModelManager::removeEmptyDateGroup(const QDateTime &shootTime)
{
    for (int i = 0; i < m_groups.size() && m_groups.at(i)->sourceModel(); ++i) {
        if (m_groups.at(i)->compareDate(shootTime) == 0)
            return removeGroupAt(i);
    }
    return false;
}

bool ProxyModelManager::removeEmptyColorTagGroup(int tag)
{
    for (int i = 0; i < m_groups.size() && m_groups.at(i)->sourceModel(); ++i) {
        if (m_groups.at(i)->compareColorTag(tag) == 0)
            return removeGroupAt(i);
    }
    return false;
}

// Empty means no accepted rows, so a group whose pictures are all filtered out goes too.
bool ProxyModelManager::removeGroupAt(int index)
{
    MaterialSortFilterProxyModel *proxy = m_groups.at(index);
    if (proxy->rowCount() > 0)
        return false;
    m_groups.removeAt(index);
    // This can run inside a signal of the source to which the proxy is attached, so deletion waits
    // for the event loop.
    proxy->deleteLater();
    return true;
}

void ProxyModelManager::onInsertMaterials(int startID, int endID)
{
    MaterialManager *manager = findMaterialManager();
    if (!manager || !m_source || !m_source->currentCollection())
        return;
    const std::vector<int> ids = m_source->currentCollection()->getMaterialIds();
    // Despite their names, startID and endID are positions in the collection's id list. They are
    // clamped to it: 8 to 12 with 10 ids visits 8 and 9.
    for (int row = std::max(startID, 0); row <= endID && row < int(ids.size()); ++row) {
        Material *material = manager->findMaterial(ids[std::size_t(row)]);
        if (!material)
            continue;
        if (m_groupKind != 0)
            findOrCreateColorTagGroup(material->getColorTag());
        else
            findOrCreateDateGroup(shootDateTime(material->getShootTime()));
    }
    emit signalMaterialChanged();
    // Groups that sort dynamically took their new rows at their places
    // already; sorting them again would cost a full sort and a layout
    // change per arriving batch. Only groups made for these rows still
    // need their first sort.
    for (MaterialSortFilterProxyModel *proxy : qAsConst(m_groups)) {
        if (proxy->sortColumn() != 0 || !proxy->dynamicSortFilter())
            proxy->setSort(m_sortMode, currentSortOrder());
    }
}

void ProxyModelManager::onMaterialAboutToDeleted(int materilID)
{
    // The material must still be found at this point, because its tag or shoot time tells which
    // group to check.
    MaterialManager *manager = findMaterialManager();
    Material *material = manager ? manager->findMaterial(materilID) : nullptr;
    if (!material)
        return;
    const bool removed = m_groupKind != 0 ? removeEmptyColorTagGroup(material->getColorTag())
                                          : removeEmptyDateGroup(shootDateTime(material->getShootTime()));
    if (removed)
        emit signalMaterialChanged();
}

void ProxyModelManager::onMaterialsDateChanged(int, time_t preTime, time_t aftTime)
{
    // Tag groups do not depend on the shoot time.
    if (m_groupKind != 0)
        return;
    removeEmptyDateGroup(shootDateTime(qint64(preTime)));
    if (findOrCreateDateGroup(shootDateTime(qint64(aftTime))))
        emit signalMaterialChanged();
}

void ProxyModelManager::onMaterialColorTagChanged(int, ColorTag oldTag, ColorTag newTag)
{
    if (m_groupKind == 0)
        return;
    MaterialSortFilterProxyModel *oldGroup = nullptr;
    for (int i = 0; i < m_groups.size() && m_groups.at(i)->sourceModel(); ++i) {
        if (m_groups.at(i)->compareColorTag(oldTag) == 0) {
            oldGroup = m_groups.at(i);
            break;
        }
    }
    if (!oldGroup)
        return;
    // Setting the group to its own tag again passes it the current managed mode and filter. Unlike
    // a date group, it is kept here even if it has no rows left.
    oldGroup->setColorTagGroup(oldGroup->groupColorTag(), m_managedMode, m_filter);
    findOrCreateColorTagGroup(newTag);
    emit signalMaterialChanged();
}

} // namespace Ovrana
