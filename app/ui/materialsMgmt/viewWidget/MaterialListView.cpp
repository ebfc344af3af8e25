/*
 * Keeps a list view as tall as its wrapped cells need and reports presses on empty space. The
 * height follows from the row count and the width, and is fitted when a proxy model is set, when
 * that proxy reports a new count, and after a resize. Until a model is set, the placeholder model
 * supplies the row count.
 */
#include "app/ui/materialsMgmt/viewWidget/MaterialListView.h"

#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"

#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

namespace Ovrana {

namespace {
const int cellStepX = 196;
const int cellStepY = 184;
const int viewSpacing = 16;
} // namespace

MaterialListView::MaterialListView(QWidget *parent)
    : QListView(parent)
{
}

void MaterialListView::setModel(QAbstractItemModel *newModel)
{
    // Without this, a replaced proxy would go on triggering fits.
    if (auto *old = qobject_cast<MaterialSortFilterProxyModel *>(model()))
        disconnect(old, &MaterialSortFilterProxyModel::signalMaterialCountChanged, this, nullptr);
    QListView::setModel(newModel);
    if (auto *proxy = qobject_cast<MaterialSortFilterProxyModel *>(newModel)) {
        fitHeightToModel();
        connect(proxy, &MaterialSortFilterProxyModel::signalMaterialCountChanged, this, [this]() {
            if (model())
                fitHeightToModel();
        });
    }
}

void MaterialListView::setPlaceholderModel(QAbstractItemModel *model)
{
    m_placeholderModel = model;
}

void MaterialListView::fitHeightToModel()
{
    QAbstractItemModel *rowsOf = model() ? model() : m_placeholderModel.data();
    if (!rowsOf)
        return;
    const int height = heightForRows(rowsOf->rowCount(), width());
    if (height >= 0)
        setFixedHeight(height);
}

// Width 1000 gives 5 columns, so 11 rows need 3 lines and a height of 568. Below width 212 no
// column fits, and -1 leaves the height unchanged.
int MaterialListView::heightForRows(int rows, int width)
{
    const int columns = (width - viewSpacing) / cellStepX;
    if (columns <= 0)
        return -1;
    const int lines = (rows + columns - 1) / columns;
    return lines * cellStepY + viewSpacing;
}

void MaterialListView::mousePressEvent(QMouseEvent *event)
{
    if (indexAt(event->pos()).isValid()) {
        QAbstractItemView::mousePressEvent(event);
        return;
    }
    // The base class never sees this press, so it does not alter the selection.
    emit signalNoItemSelected();
}

void MaterialListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // Deferred, because fixing the height here would resize the view from within its own resize
    // event.
    QTimer::singleShot(0, this, [this]() { fitHeightToModel(); });
}

} // namespace Ovrana
