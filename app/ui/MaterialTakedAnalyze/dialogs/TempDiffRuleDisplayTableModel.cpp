/*
 * Presents a flat list as a grid with a fixed number of columns, filled row by row. itemIndex maps
 * a cell to its list position for both data and setData, and gives -1 for the blank cells after
 * the last item. setItems replaces the list, ticks change only the shown flags, and items hands
 * the outcome back.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffRuleDisplayTableModel.h"

namespace Ovrana {

// At least one column, since rowCount divides by the number.
TempDiffRuleDisplayTableModel::TempDiffRuleDisplayTableModel(int columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(qMax(1, columns))
{
}

int TempDiffRuleDisplayTableModel::rowCount(const QModelIndex &parent) const
{
    // Rounds up so a partly filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
    // rows, and no items give 0.
    return parent.isValid() ? 0 : (m_items.size() + m_columns - 1) / m_columns;
}

int TempDiffRuleDisplayTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

int TempDiffRuleDisplayTableModel::itemIndex(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() < 0 || index.column() >= m_columns)
        return -1;
    // With 7 items in 3 columns, row 2, column 1 gives 7, which is past the end and so blank.
    const int at = index.row() * m_columns + index.column();
    return at >= 0 && at < m_items.size() ? at : -1;
}

QVariant TempDiffRuleDisplayTableModel::data(const QModelIndex &index, int role) const
{
    const int at = itemIndex(index);
    if (at < 0)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_items.at(at).name;
    case Qt::CheckStateRole:
        return m_items.at(at).shown ? 2 : 0;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

bool TempDiffRuleDisplayTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole)
        return QAbstractTableModel::setData(index, value, role);
    const int at = itemIndex(index);
    if (at >= 0) {
        // The delegate sends 2 or 0, which toBool turns into shown or not.
        m_items[at].shown = value.toBool();
        // The view repaints the cell only when told.
        emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    return true;
}

Qt::ItemFlags TempDiffRuleDisplayTableModel::flags(const QModelIndex &index) const
{
    return QAbstractTableModel::flags(index) | Qt::ItemIsUserCheckable;
}

QVariant TempDiffRuleDisplayTableModel::headerData(int section, Qt::Orientation, int role) const
{
    return role == Qt::DisplayRole ? QVariant(QStringLiteral("%1").arg(section + 1)) : QVariant();
}

void TempDiffRuleDisplayTableModel::setItems(const QList<TempDiffRuleDisplayItem> &items)
{
    // The row count may change, so views must drop their old indexes.
    beginResetModel();
    m_items = items;
    endResetModel();
}

QList<TempDiffRuleDisplayItem> TempDiffRuleDisplayTableModel::items() const
{
    // A copy: later ticks do not reach a list already taken.
    return m_items;
}

} // namespace Ovrana
