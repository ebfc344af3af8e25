#include "platform/tesselcontrol/CPopoverDialog.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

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
    m_placedDirection = m_direction;
    m_arrowAt = -1;
    applyMargins();
    update();
}

int CPopoverDialog::popoverDirection() const
{
    return m_direction;
}

int CPopoverDialog::placedDirection() const
{
    return m_placedDirection;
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
    switch (m_placedDirection) {
    case Below: frameLayout()->setContentsMargins(m, m + a, m, m); break;
    case Above: frameLayout()->setContentsMargins(m, m, m, m + a); break;
    case RightOf: frameLayout()->setContentsMargins(m + a, m, m, m); break;
    case LeftOf: frameLayout()->setContentsMargins(m, m, m + a, m); break;
    default: frameLayout()->setContentsMargins(m, m, m, m); break;
    }
}

namespace {

int opposite(int direction)
{
    switch (direction) {
    case CPopoverDialog::Below: return CPopoverDialog::Above;
    case CPopoverDialog::Above: return CPopoverDialog::Below;
    case CPopoverDialog::RightOf: return CPopoverDialog::LeftOf;
    default: return CPopoverDialog::RightOf;
    }
}

QPoint besideTarget(int direction, const QRect &target, const QSize &size)
{
    switch (direction) {
    case CPopoverDialog::Above: return {target.center().x() - size.width() / 2, target.top() - size.height()};
    case CPopoverDialog::RightOf: return {target.right() + 1, target.center().y() - size.height() / 2};
    case CPopoverDialog::LeftOf: return {target.left() - size.width(), target.center().y() - size.height() / 2};
    default: return {target.center().x() - size.width() / 2, target.bottom() + 1};
    }
}

// How far the bubble sticks out of `area` across the side it lies on.
int overhang(int direction, const QRect &bubble, const QRect &area)
{
    switch (direction) {
    case CPopoverDialog::Above: return std::max(0, area.top() - bubble.top());
    case CPopoverDialog::RightOf: return std::max(0, bubble.right() - area.right());
    case CPopoverDialog::LeftOf: return std::max(0, area.left() - bubble.left());
    default: return std::max(0, bubble.bottom() - area.bottom());
    }
}

} // namespace

void CPopoverDialog::placeAtTarget()
{
    if (m_targetRect.isNull() || m_direction == NoArrow)
        return;
    const QRect target = m_targetRect.toAlignedRect();
    QScreen *screen = QGuiApplication::screenAt(target.center());
    if (!screen)
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();

    int side = m_direction;
    QPoint topLeft = besideTarget(side, target, size());
    if (area.isValid()) {
        // A bubble cut off by the screen edge goes to the target's other side
        // when that side has more room.
        const int here = overhang(side, QRect(topLeft, size()), area);
        if (here > 0) {
            const QPoint there = besideTarget(opposite(side), target, size());
            if (overhang(opposite(side), QRect(there, size()), area) < here) {
                side = opposite(side);
                topLeft = there;
            }
        }
        topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - width())));
        topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - height())));
    }
    if (side != m_placedDirection) {
        m_placedDirection = side;
        applyMargins();
    }
    // The arrow points at the target's centre, wherever the bubble slid.
    const int a = ArrowSize;
    const bool across = side == Below || side == Above;
    const int length = across ? width() : height();
    const int centre = across ? target.center().x() - topLeft.x() : target.center().y() - topLeft.y();
    m_arrowAt = length > 4 * a ? std::max(2 * a, std::min(centre, length - 2 * a)) : length / 2;
    move(topLeft);
    update();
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
    QPointF c = body.center();
    if (m_arrowAt >= 0) {
        if (m_placedDirection == Below || m_placedDirection == Above)
            c.setX(m_arrowAt + 0.5);
        else
            c.setY(m_arrowAt + 0.5);
    }
    switch (m_placedDirection) {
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
