#ifndef APP_MODEL_MATERIALINFOLISTMODEL_RECORDPATHMODEL_H
#define APP_MODEL_MATERIALINFOLISTMODEL_RECORDPATHMODEL_H

#include "app/model/materialInfoListModel/RecentEntryListModel.h"

namespace Ovrana {

// The recent local folders of the local-file path bar.
class RecordPathModel : public RecentEntryListModel
{
    Q_OBJECT

public:
    explicit RecordPathModel(QObject *parent = nullptr);

public slots:
    void onUpdateRecordPath(QString newPath);
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_RECORDPATHMODEL_H
