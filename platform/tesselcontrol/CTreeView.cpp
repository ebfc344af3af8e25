#include "platform/tesselcontrol/CTreeView.h"

#include <QIcon>
#include <QPainter>

namespace TesselControl {

CTreeView::CTreeView(QWidget *parent)
    : QTreeView(parent)
    , CAbstractItemView(this)
{
    setFrameShape(QFrame::NoFrame);
}

void CTreeView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    if (!model() || !model()->hasChildren(index)) {
        QTreeView::drawBranches(painter, rect, index);
        return;
    }
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    QString path;
    if (isExpanded(index))
        path = selected ? m_angledownfPath : m_angledownPath;
    else
        path = selected ? m_anglerightfPath : m_anglerightPath;
    const int side = qMin(16, rect.height());
    const QRect arrow(rect.right() - side - 2, rect.center().y() - side / 2, side, side);
    QIcon(path).paint(painter, arrow);
}

} // namespace TesselControl
