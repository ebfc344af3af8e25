/*
 * Orders two entries of a QFileSystemModel in stages, each deciding only when the one before it
 * ties: folder against file, then size or date, then the name through the collator set up in the
 * constructor.
 */
#include "app/model/materialInfoListModel/LocalEntryOrder.h"

#include "app/model/materialInfoListModel/FileNameOrder.h"

#include <QDateTime>
#include <QFileSystemModel>

namespace Ovrana {

namespace {

constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

} // namespace

LocalEntryOrder::LocalEntryOrder()
{
    // Numeric mode makes the collator rank 2 before 10.
    m_names.setNumericMode(true);
    m_names.setCaseSensitivity(Qt::CaseInsensitive);
}

bool LocalEntryOrder::lessThan(const QFileSystemModel &files, const QModelIndex &left, const QModelIndex &right,
                               int column) const
{
    const bool leftFolder = files.isDir(left);
    if (leftFolder != files.isDir(right))
        return leftFolder;
    // Folders skip the size test and are ordered by name. Files of equal size, such as two empty
    // ones, fall through to the name as well.
    if (column == SizeColumn && !leftFolder) {
        const qint64 leftSize = files.size(left);
        const qint64 rightSize = files.size(right);
        if (leftSize != rightSize)
            return leftSize < rightSize;
    } else if (column == DateColumn) {
        const QDateTime leftDate = files.lastModified(left);
        const QDateTime rightDate = files.lastModified(right);
        if (leftDate != rightDate)
            return leftDate < rightDate;
    }
    return nameLess(files.fileName(left), files.fileName(right));
}

bool LocalEntryOrder::nameLess(const QString &left, const QString &right) const
{
    const int order =
        compareFileNames(left, right, [this](const QString &a, const QString &b) { return m_names.compare(a, b); });
    // Names equal but for case keep one order every time.
    return order != 0 ? order < 0 : left < right;
}

} // namespace Ovrana
