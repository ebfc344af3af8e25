#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPRULEDISPLAYTABLEMODEL_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPRULEDISPLAYTABLEMODEL_H

#include <QAbstractTableModel>
#include <QList>
#include <QPair>

#include <cstdint>

namespace Ovrana {

// One rule row: per statistic (maximum, minimum, average, centre,
// difference) whether it applies and whether it is shown.
struct TempRuleDisplayItem
{
    enum Statistic { Maximum, Minimum, Average, Centre, Difference, StatisticCount };
    QString name;
    std::int32_t id = 0;
    std::uint8_t applies[StatisticCount] = {};
    std::uint8_t shown[StatisticCount] = {};
};

// Row 0 is the title row with a check state per column; row r shows rule
// r - 1. The difference pair is carried but not shown.
class TempRuleDisplayTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int ApplicableRole = Qt::UserRole + 1000;

    explicit TempRuleDisplayTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setItems(const QList<TempRuleDisplayItem> &items);
    QList<TempRuleDisplayItem> items() const;
    // (title, Qt check state) of the name column and the five statistics.
    QList<QPair<QString, int>> titles() const;

private:
    void updateTitleState(int statistic);

    QList<TempRuleDisplayItem> m_items;
    QList<QPair<QString, int>> m_titles;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_TEMPRULEDISPLAYTABLEMODEL_H
