#include "platform/tesselcontrol/CPopoverDialog.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace TesselControl {

CPopoverDialog::CPopoverDialog(QWidget *parent, int direction)
    : CBaseDialog(parent)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The bubble is painted here; the frame's own areas stay see-through.
    setStyleSheet(QStringLiteral("QWidget#setUpUiWidget, QWidget#titleBar{background:transparent;}"));
    HideTitle();
    setPopoverDirection(direction);
}

void CPopoverDialog::setTargetRect(const QRectF &globalRect)
{
    m_targetRect = globalRect;
    if (isVisible())
        placeAtTarget();
}

QRectF CPopoverDialog::targetRect() const
{
    return m_targetRect;
}

void CPopoverDialog::setPopoverDirection(int direction)
{
    const bool known = direction == Below || direction == Above || direction == RightOf || direction == LeftOf
        || direction == NoArrow;
    m_direction = known ? direction : Below;
    applyMargins();
    update();
}

int CPopoverDialog::popoverDirection() const
{
    return m_direction;
}

void CPopoverDialog::setContentMargin(int margin)
{
    m_contentMargin = qMax(0, margin);
    applyMargins();
}

int CPopoverDialog::contentMargin() const
{
    return m_contentMargin;
}

void CPopoverDialog::applyMargins()
{
    // The arrow takes room on the side that faces the target.
    const int m = m_contentMargin;
    const int a = ArrowSize;
    switch (m_direction) {
    case Below: frameLayout()->setContentsMargins(m, m + a, m, m); break;
    case Above: frameLayout()->setContentsMargins(m, m, m, m + a); break;
    case RightOf: frameLayout()->setContentsMargins(m + a, m, m, m); break;
    case LeftOf: frameLayout()->setContentsMargins(m, m, m + a, m); break;
    default: frameLayout()->setContentsMargins(m, m, m, m); break;
    }
}

void CPopoverDialog::placeAtTarget()
{
    if (m_targetRect.isNull() || m_direction == NoArrow)
        return;
    const QRect target = m_targetRect.toAlignedRect();
    QPoint topLeft;
    switch (m_direction) {
    case Above: topLeft = QPoint(target.center().x() - width() / 2, target.top() - height()); break;
    case RightOf: topLeft = QPoint(target.right() + 1, target.center().y() - height() / 2); break;
    case LeftOf: topLeft = QPoint(target.left() - width(), target.center().y() - height() / 2); break;
    default: topLeft = QPoint(target.center().x() - width() / 2, target.bottom() + 1); break;
    }
    move(topLeft);
}

void CPopoverDialog::showEvent(QShowEvent *event)
{
    CBaseDialog::showEvent(event);
    placeAtTarget();
}

void CPopoverDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int a = ArrowSize;
    QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPolygonF arrow;
    const QPointF c = body.center();
    switch (m_direction) {
    case Below:
        body.setTop(body.top() + a);
        arrow << QPointF(c.x() - a, body.top()) << QPointF(c.x(), body.top() - a) << QPointF(c.x() + a, body.top());
        break;
    case Above:
        body.setBottom(body.bottom() - a);
        arrow << QPointF(c.x() - a, body.bottom()) << QPointF(c.x(), body.bottom() + a)
              << QPointF(c.x() + a, body.bottom());
        break;
    case RightOf:
        body.setLeft(body.left() + a);
        arrow << QPointF(body.left(), c.y() - a) << QPointF(body.left() - a, c.y()) << QPointF(body.left(), c.y() + a);
        break;
    case LeftOf:
        body.setRight(body.right() - a);
        arrow << QPointF(body.right(), c.y() - a) << QPointF(body.right() + a, c.y())
              << QPointF(body.right(), c.y() + a);
        break;
    default:
        break;
    }
    QPainterPath path;
    path.addRoundedRect(body, 4, 4);
    if (!arrow.isEmpty()) {
        QPainterPath tip;
        tip.addPolygon(arrow);
        tip.closeSubpath();
        path = path.united(tip);
    }
    painter.setPen(QColor(0x0F, 0x11, 0x15));
    painter.setBrush(QColor(0x31, 0x37, 0x42));
    painter.drawPath(path);
}

} // namespace TesselControl
