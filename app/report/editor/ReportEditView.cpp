#include "app/report/editor/ReportEditView.h"

#include "app/report/model/ReportPageItemObj.h"

#include <QTransform>

namespace Ovrana {

ReportEditView::ReportEditView(QWidget *parent)
    : QGraphicsView(parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setTransform(QTransform::fromScale(ViewScale, ViewScale));
}

ReportEditView::~ReportEditView() = default;

QRectF ReportEditView::adjustSceneRect(ReportPageItemObj *page)
{
    QSizeF size(0, 0);
    if (page)
        size = page->effectiveSizeHint(Qt::PreferredSize, QSizeF(PageWidthConstraint, -1));
    const qreal margin = QTransform::fromScale(ViewScale, ViewScale).inverted().map(QPointF(MarginPixels, MarginPixels)).y();
    setSceneRect(QRectF(QPointF(0, -margin), QPointF(size.width(), size.height() + margin)));
    return QRectF(QPointF(0, 0), size);
}

} // namespace Ovrana
