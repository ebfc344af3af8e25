#ifndef APP_UI_MATERIALSMGMT_VIEWWIDGET_MATERIALLISTVIEW_H
#define APP_UI_MATERIALSMGMT_VIEWWIDGET_MATERIALLISTVIEW_H

#include <QListView>
#include <QPointer>

namespace Ovrana {

// The icon grid of one library group. It never scrolls: it is exactly as
// high as its rows, so the outer scroll area moves all groups together.
class MaterialListView : public QListView
{
    Q_OBJECT

public:
    explicit MaterialListView(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    // The model whose rows the height follows while the view shows no model
    // of its own: an unshown group still takes its full height.
    void setPlaceholderModel(QAbstractItemModel *model);
    // Rows of 196 x 184 cells (180 x 168 plus spacing 16).
    void fitHeightToModel();
    // The height of `rows` cells in a view `width` pixels wide; -1 when not
    // one cell fits.
    static int heightForRows(int rows, int width);

signals:
    void signalNoItemSelected();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QAbstractItemModel> m_placeholderModel;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_VIEWWIDGET_MATERIALLISTVIEW_H
