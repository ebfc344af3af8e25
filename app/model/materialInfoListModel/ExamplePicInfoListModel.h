#ifndef APP_MODEL_MATERIALINFOLISTMODEL_EXAMPLEPICINFOLISTMODEL_H
#define APP_MODEL_MATERIALINFOLISTMODEL_EXAMPLEPICINFOLISTMODEL_H

#include <QAbstractListModel>
#include <QMap>
#include <QStringList>

namespace Ovrana {

// The example pictures offered for import: the file name and the picture,
// read from disk on every request. Fill a fresh model before showing it:
// setPaths sends no model signals.
class ExamplePicInfoListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ExamplePicInfoListModel(QObject *parent = nullptr);

    void setPaths(const QStringList &paths);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QMap<int, QString> m_paths;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_EXAMPLEPICINFOLISTMODEL_H
