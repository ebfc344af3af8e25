/*
 * Declares a table model that spreads a flat list of named on/off entries over a grid, so a cell
 * stands for a whole entry and not for one field of it. The list goes in through `setItems` and
 * comes back through `items`.
 */
#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFRULEDISPLAYTABLEMODEL_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFRULEDISPLAYTABLEMODEL_H

#include <QAbstractTableModel>
#include <QList>

#include <cstdint>

namespace Ovrana {

struct TempDiffRuleDisplayItem
{
    QString name;
    std::int32_t id = 0;
    bool shown = false;
};

// Difference rules as check cells, `columns` to a row.
class TempDiffRuleDisplayTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TempDiffRuleDisplayTableModel(int columns = 2, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setItems(const QList<TempDiffRuleDisplayItem> &items);
    // Returned by value, so changes made to the result do not reach the model until they are
    // passed to `setItems`.
    QList<TempDiffRuleDisplayItem> items() const;

private:
    int itemIndex(const QModelIndex &index) const;

    // Five items at 2 columns need three rows, and the last cell then has no item behind it.
    int m_columns = 2;
    QList<TempDiffRuleDisplayItem> m_items;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPDIFFRULEDISPLAYTABLEMODEL_H
