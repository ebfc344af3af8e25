#ifndef APP_MODEL_MATERIALINFOLISTMODEL_LOCALENTRYORDER_H
#define APP_MODEL_MATERIALINFOLISTMODEL_LOCALENTRYORDER_H

#include <QCollator>

class QFileSystemModel;
class QModelIndex;

namespace Ovrana {

// The order of a folder's entries as the local-file views list them:
// folders before files, then by the column: names as a user reads them
// (case ignored, digits as numbers, a name before its numbered copies),
// sizes and dates as numbers, with the name between equals.
class LocalEntryOrder
{
public:
    LocalEntryOrder();

    // Both indexes are of the file-system model, of one parent.
    bool lessThan(const QFileSystemModel &files, const QModelIndex &left, const QModelIndex &right,
                  int column) const;
    bool nameLess(const QString &left, const QString &right) const;

private:
    QCollator m_names;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_LOCALENTRYORDER_H
