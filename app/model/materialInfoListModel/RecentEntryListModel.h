#ifndef APP_MODEL_MATERIALINFOLISTMODEL_RECENTENTRYLISTMODEL_H
#define APP_MODEL_MATERIALINFOLISTMODEL_RECENTENTRYLISTMODEL_H

#include <QAbstractListModel>
#include <QStringList>

namespace Ovrana {

// At most three recent texts behind a drop-down box, newest first (row 0).
// Backslashes are stored as forward slashes. Memory only.
class RecentEntryListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int Capacity = 3;

    explicit RecentEntryListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void signalCurIndexChanged(int newIndex);

protected:
    // A known text only reports its row; a new one enters as row 0.
    void addEntry(const QString &text);

private:
    QStringList m_entries; // oldest first
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_RECENTENTRYLISTMODEL_H
