#ifndef APP_UI_MATERIALSMGMT_VIEWWIDGET_MATERIALLISTVIEW_H
#define APP_UI_MATERIALSMGMT_VIEWWIDGET_MATERIALLISTVIEW_H

#include <QListView>

namespace Ovrana {

// The icon grid of one library group. It never scrolls: it is exactly as
// high as its rows, so the outer scroll area moves all groups together.
class MaterialListView : public QListView
{
    Q_OBJECT

public:
    explicit MaterialListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // Rows of 196 x 184 cells (180 x 168 plus spacing 16).
    void fitHeightToModel();

signals:
    void signalNoItemSelected();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_VIEWWIDGET_MATERIALLISTVIEW_H
