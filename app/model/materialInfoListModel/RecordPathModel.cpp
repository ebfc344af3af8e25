/*
 * Hands each reported folder to the base list, which normalises, de-duplicates and caps it.
 */
#include "app/model/materialInfoListModel/RecordPathModel.h"

namespace Ovrana {

RecordPathModel::RecordPathModel(QObject *parent)
    : RecentEntryListModel(parent)
{
}

void RecordPathModel::onUpdateRecordPath(QString newPath)
{
    addEntry(newPath);
}

} // namespace Ovrana
