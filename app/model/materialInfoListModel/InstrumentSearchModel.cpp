/*
 * Passes each input that arrives at its slot straight to addEntry of the base list.
 */
#include "app/model/materialInfoListModel/InstrumentSearchModel.h"

namespace Ovrana {

InstrumentSearchModel::InstrumentSearchModel(QObject *parent)
    : RecentEntryListModel(parent)
{
}

void InstrumentSearchModel::onUpdateRecordLoadData(QString newInput)
{
    addEntry(newInput);
}

} // namespace Ovrana
