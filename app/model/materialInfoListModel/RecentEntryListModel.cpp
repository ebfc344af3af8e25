/*
 * Stores the texts oldest first but shows them newest first by mirroring the index: row r reads
 * entry size - 1 - r, so with three entries row 0 is entry 2.
 */
#include "app/model/materialInfoListModel/RecentEntryListModel.h"

namespace Ovrana {

RecentEntryListModel::RecentEntryListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int RecentEntryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant RecentEntryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= m_entries.size())
        return QVariant();
    return m_entries.at(m_entries.size() - 1 - index.row());
}

void RecentEntryListModel::addEntry(const QString &text)
{
    if (text.isEmpty())
        return;
    QString entry = text;
    entry.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The search follows the slash replacement, so "a\b" finds a stored "a/b". A known text keeps
    // its place.
    const int position = m_entries.indexOf(entry);
    if (position >= 0) {
        emit signalCurIndexChanged(m_entries.size() - 1 - position);
        return;
    }
    // The oldest entry is the last row but the first list element.
    if (m_entries.size() >= Capacity) {
        beginRemoveRows(QModelIndex(), m_entries.size() - 1, m_entries.size() - 1);
        m_entries.removeFirst();
        endRemoveRows();
    }
    beginInsertRows(QModelIndex(), 0, 0);
    m_entries.append(entry);
    endInsertRows();
    emit signalCurIndexChanged(0);
}

} // namespace Ovrana
