/*
 * Serves a list of rules as a check table whose first row sums up the columns below it. Title
 * states and item flags depend on each other: a change in the title row is written down to the
 * items, while a change in a rule row or a new list is summed up again by `updateTitleState`. Rule
 * rows are therefore offset by one from `m_items`, and statistics by one from the columns.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/TempRuleDisplayTableModel.h"

namespace Ovrana {

namespace {

// Column c >= 1 shows statistic c - 1.
int statisticOfColumn(int column)
{
    return column - 1;
}

} // namespace

TempRuleDisplayTableModel::TempRuleDisplayTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Entry c belongs to column c; the second value is the check state, which stays 0 for the
    // name.
    m_titles = {{tr("Name"), 0},
                {tr("QIZEhxibNRaGfLpRe"), 0},
                {tr("BKvSIaxQszNcmxCtfJ"), 0},
                {tr("ZdYeZEGPIxoeKEJNMQ"), 0},
                {tr("TheCenterTemperaturevJBUNslD"), 0},
                {QStringLiteral("Delta"), 0}};
}

int TempRuleDisplayTableModel::rowCount(const QModelIndex &parent) const
{
    // The extra row is the title row, so an empty list still gives one row.
    return parent.isValid() ? 0 : m_items.size() + 1;
}

int TempRuleDisplayTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 5;
}

QVariant TempRuleDisplayTableModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row(), column = index.column();
    // `row` may equal the item count because of the title row: with 3 items, row 3 reads item 2.
    if (!index.isValid() || row > m_items.size() || column < 0 || column >= m_titles.size())
        return QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (row == 0)
            return m_titles.at(column).first;
        return column == 0 ? QVariant(m_items.at(row - 1).name) : QVariant();
    }
    if (role == Qt::CheckStateRole) {
        if (row == 0)
            return m_titles.at(column).second;
        return column == 0 ? 0 : (m_items.at(row - 1).shown[statisticOfColumn(column)] ? 2 : 0);
    }
    if (role == ApplicableRole && row > 0)
        return column == 0 ? true : bool(m_items.at(row - 1).applies[statisticOfColumn(column)]);
    return QVariant();
}

// Only check states of statistic columns are handled here; the rest goes to the base class, which
// refuses it.
bool TempRuleDisplayTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int row = index.row(), column = index.column();
    if (role != Qt::CheckStateRole || column < 1 || column >= m_titles.size() || row < 0 || row > m_items.size())
        return QAbstractTableModel::setData(index, value, role);
    const int statistic = statisticOfColumn(column);
    if (row == 0) {
        m_titles[column].second = value.toInt();
        // The flag is also written to items the statistic does not apply to; `updateTitleState`
        // leaves those out of its count.
        for (TempRuleDisplayItem &item : m_items)
            item.shown[statistic] = value.toInt() == 2 ? 1 : 0;
    } else if (m_items.at(row - 1).applies[statistic]) {
        m_items[row - 1].shown[statistic] = value.toBool() ? 1 : 0;
        updateTitleState(statistic);
    }
    // One edit can change a whole column or the title above it, so the views are made to read all
    // cells again. A reset also drops their selection and current index.
    beginResetModel();
    endResetModel();
    return true;
}

Qt::ItemFlags TempRuleDisplayTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() >= 1)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant TempRuleDisplayTableModel::headerData(int section, Qt::Orientation, int role) const
{
    return role == Qt::DisplayRole ? QVariant(QStringLiteral("%1").arg(section + 1)) : QVariant();
}

void TempRuleDisplayTableModel::setItems(const QList<TempRuleDisplayItem> &items)
{
    beginResetModel();
    m_items = items;
    // With an empty list the title states stay as they were.
    if (!m_items.isEmpty()) {
        for (int statistic = 0; statistic < TempRuleDisplayItem::StatisticCount; ++statistic)
            updateTitleState(statistic);
    }
    endResetModel();
}

QList<TempRuleDisplayItem> TempRuleDisplayTableModel::items() const
{
    return m_items;
}

QList<QPair<QString, int>> TempRuleDisplayTableModel::titles() const
{
    return m_titles;
}

// Counts only the items the statistic applies to. With 3 such items, 3 shown give 2, 1 or 2 shown
// give 1, and none shown gives 0. If it applies to no item, 0 equals 0 and the title counts as
// ticked.
void TempRuleDisplayTableModel::updateTitleState(int statistic)
{
    int applies = 0, shown = 0;
    for (const TempRuleDisplayItem &item : m_items) {
        if (item.applies[statistic]) {
            ++applies;
            if (item.shown[statistic])
                ++shown;
        }
    }
    m_titles[statistic + 1].second = shown == applies ? 2 : (shown > 0 ? 1 : 0);
}

} // namespace Ovrana
