#ifndef APP_MODEL_MATERIALINFOLISTMODEL_REPORTCOLLECTIONMODEL_H
#define APP_MODEL_MATERIALINFOLISTMODEL_REPORTCOLLECTIONMODEL_H

#include <QAbstractListModel>
#include <QPointer>

namespace Ovrana {

class Collection;
class TakedCollection;

// The opened pictures of one collection of opened pictures, read-only, in
// the collection's adding order, with the library model's role numbers so
// the library delegates can paint them. Used by the report's picture chooser.
class ReportCollectionModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit ReportCollectionModel(QObject *parent = nullptr);

    // False for null, keeping the previous collection. Sends no reset: the
    // caller sets the model on its view afterwards.
    bool setTakedCollection(Collection *collection);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    TakedCollection *takedCollection() const;

    QPointer<Collection> m_collection;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_REPORTCOLLECTIONMODEL_H
