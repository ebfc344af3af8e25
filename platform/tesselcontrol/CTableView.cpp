#include "platform/tesselcontrol/CTableView.h"

#include "platform/tesselcontrol/CHeaderView.h"

#include <QIcon>
#include <QPainter>

namespace TesselControl {

CTableView::CTableView(QWidget *parent)
    : QTableView(parent)
    , CAbstractItemView(this)
    , m_noData(QIcon(QStringLiteral(":/TesselControl/Images/nodata.svg")).pixmap(64, 64))
{
    setHorizontalHeader(new CHeaderView(Qt::Horizontal, this));
    verticalHeader()->hide();
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void CTableView::setNoDataPixmap(const QPixmap &pixmap)
{
    m_noData = pixmap;
    viewport()->update();
}

QPixmap CTableView::noDataPixmap() const
{
    return m_noData;
}

void CTableView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (m_noData.isNull() || (model() && model()->rowCount(rootIndex()) > 0))
        return;
    QPainter painter(viewport());
    const QSize size = m_noData.size() / m_noData.devicePixelRatio();
    const QRect area = viewport()->rect();
    painter.drawPixmap(QRect(QPoint(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2), size),
                       m_noData);
}

} // namespace TesselControl
