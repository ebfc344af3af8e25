#include "platform/tesselcontrol/CSwitchControl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace TesselControl {

CSwitchControl::CSwitchControl(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CSwitchControl::setToggle(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    update();
    emit toggled(m_on);
}

bool CSwitchControl::isToggled() const
{
    return m_on;
}

QSize CSwitchControl::sizeHint() const
{
    return QSize(36, 20);
}

void CSwitchControl::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    QColor trackColor = m_on ? QColor(0x07, 0x8D, 0xF5) : QColor(0x3a, 0x40, 0x4a);
    if (!isEnabled())
        trackColor.setAlpha(110);
    painter.setPen(Qt::NoPen);
    painter.setBrush(trackColor);
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 4;
    const qreal x = m_on ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(isEnabled() ? Qt::white : QColor(0xaa, 0xb2, 0xbf));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

void CSwitchControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        setToggle(!m_on);
    QWidget::mouseReleaseEvent(event);
}

void CSwitchControl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        setToggle(!m_on);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace TesselControl
