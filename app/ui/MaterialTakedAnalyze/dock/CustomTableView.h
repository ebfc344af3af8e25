#ifndef APP_UI_MATERIALTAKEDANALYZE_DOCK_CUSTOMTABLEVIEW_H
#define APP_UI_MATERIALTAKEDANALYZE_DOCK_CUSTOMTABLEVIEW_H

#include <QTableView>

namespace Ovrana {

// The tables of the result dock: a move reports the cell under the pointer
// and never drags the selection along.
class CustomTableView : public QTableView
{
    Q_OBJECT

public:
    explicit CustomTableView(QWidget *parent = nullptr);

signals:
    void hoverIndexChanged(const QModelIndex &index);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DOCK_CUSTOMTABLEVIEW_H
