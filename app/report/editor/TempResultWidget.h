#ifndef APP_REPORT_EDITOR_TEMPRESULTWIDGET_H
#define APP_REPORT_EDITOR_TEMPRESULTWIDGET_H

#include <QModelIndex>
#include <QWidget>

class QStandardItemModel;

namespace TesselControl {
class CLabel;
class CTreeView;
}

namespace Ovrana {

class TempResTableItem;

// Check tree of the rules and values a rule-result table lists.
class TempResultWidget : public QWidget
{
    Q_OBJECT
public:
    enum ItemRole { KindRole = Qt::UserRole, IdRole = Qt::UserRole + 1, ValueKindRole = Qt::UserRole + 2 };
    enum ItemKind { RuleItem = 1, DifferenceGroup = 2, PointGroup = 3 };

    explicit TempResultWidget(QWidget *parent = nullptr);

    // Keeps the cell (not owned) and rebuilds the tree from its options.
    void setTableItem(TempResTableItem *cell);
    QStandardItemModel *model() const { return m_model; }
    TesselControl::CTreeView *treeView() const { return m_treeView; }

public slots:
    // Writes the clicked item's check state into the cell and refills it.
    void onTempResModelChanged(QModelIndex index);

private:
    QStandardItemModel *m_model = nullptr;
    TempResTableItem *m_cell = nullptr;
    TesselControl::CLabel *m_label = nullptr;
    TesselControl::CTreeView *m_treeView = nullptr;
};

} // namespace Ovrana

#endif
