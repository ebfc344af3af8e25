/*
 * Serves a flat list from a map of row number to path: setPaths fills it, and data derives both
 * name and picture from the stored path.
 */
#include "app/model/materialInfoListModel/ExamplePicInfoListModel.h"

#include <QImage>

namespace Ovrana {

ExamplePicInfoListModel::ExamplePicInfoListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void ExamplePicInfoListModel::setPaths(const QStringList &paths)
{
    for (int i = 0; i < paths.size(); ++i)
        m_paths[i] = paths.at(i);
}

int ExamplePicInfoListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_paths.size();
}

QVariant ExamplePicInfoListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_paths.contains(index.row()))
        return QVariant();
    const QString path = m_paths.value(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        // Both separators are accepted, so "C:\a\b.jpg" and "/a/b.jpg" each give "b.jpg".
        QString slashed = path;
        slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return slashed.section(QLatin1Char('/'), -1);
    }
    // Handed out as a QImage, the type ExamplePicInfoDelegate asks the variant for.
    case Qt::DecorationRole: return QImage(path); // null when unreadable
    default: return QVariant();
    }
}

} // namespace Ovrana
