#ifndef APP_MODEL_MATERIALINFOLISTMODEL_INSTRUMENTSEARCHMODEL_H
#define APP_MODEL_MATERIALINFOLISTMODEL_INSTRUMENTSEARCHMODEL_H

#include "app/model/materialInfoListModel/RecentEntryListModel.h"

namespace Ovrana {

// The recent device-serial searches of the filter panel.
class InstrumentSearchModel : public RecentEntryListModel
{
    Q_OBJECT

public:
    explicit InstrumentSearchModel(QObject *parent = nullptr);

public slots:
    void onUpdateRecordLoadData(QString newInput);
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_INSTRUMENTSEARCHMODEL_H
