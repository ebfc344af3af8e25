#include "platform/tesselcontrol/CIconTextProgressBar.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace TesselControl {

CIconTextProgressBar::CIconTextProgressBar(QWidget *parent)
    : QProgressBar(parent)
    , m_busyTimer(new QTimer(this))
{
    setRange(0, 100);
    setValue(0);
    m_busyTimer->setInterval(40);
    connect(m_busyTimer, &QTimer::timeout, this, [this] {
        m_busyOffset = (m_busyOffset + 4) % qMax(1, width() + width() / 3);
        update();
    });
}

void CIconTextProgressBar::setRadius(ProgressBarRadius radius)
{
    m_radius = radius;
    update();
}

CIconTextProgressBar::ProgressBarRadius CIconTextProgressBar::radius() const
{
    return m_radius;
}

void CIconTextProgressBar::setTextPos(ProgressBarTextPos pos)
{
    m_textPos = pos;
    update();
}

CIconTextProgressBar::ProgressBarTextPos CIconTextProgressBar::textPos() const
{
    return m_textPos;
}

void CIconTextProgressBar::setPercentage(float percent)
{
    m_percentage = percent;
    m_customText.clear();
    // QProgressBar repaints at once, with whatever lies under the bar, on
    // every visible step; a run of steps between two passes of the event
    // loop paints once instead.
    setUpdatesEnabled(false);
    setValue(qRound(fillPercentage()));
    setUpdatesEnabled(true);
    update();
}

float CIconTextProgressBar::percentage() const
{
    return m_percentage;
}

float CIconTextProgressBar::fillPercentage() const
{
    if (!(m_percentage > 0.0f)) // NaN counts as empty
        return 0.0f;
    return qMin(m_percentage, 100.0f);
}

void CIconTextProgressBar::setCustomText(const QString &text)
{
    m_customText = text;
    update();
}

QString CIconTextProgressBar::customText() const
{
    return m_customText;
}

QString CIconTextProgressBar::text() const
{
    if (!m_customText.isEmpty())
        return m_customText;
    return QStringLiteral("%1%").arg(double(m_percentage), 0, 'f', 2);
}

void CIconTextProgressBar::setProgressBarBusyState(bool busy)
{
    m_busy = busy;
    if (busy) {
        m_busyOffset = 0;
        m_busyTimer->start();
    } else {
        m_busyTimer->stop();
    }
    update();
}

bool CIconTextProgressBar::progressBarBusyState() const
{
    return m_busy;
}

void CIconTextProgressBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    qreal corner = 0;
    if (m_radius == RadiusSmall)
        corner = 2;
    else if (m_radius == RadiusRound)
        corner = area.height() / 2;
    QPainterPath outline;
    outline.addRoundedRect(area, corner, corner);
    painter.fillPath(outline, QColor(0x15, 0x18, 0x1d));
    painter.setClipPath(outline);
    QRectF fill = area;
    if (m_busy) {
        const qreal block = area.width() / 3;
        fill = QRectF(area.left() - block + m_busyOffset, area.top(), block, area.height());
    } else {
        fill.setWidth(area.width() * fillPercentage() / 100.0);
    }
    QPainterPath filled;
    filled.addRoundedRect(fill, corner, corner);
    painter.fillPath(filled, QColor(0xe0, 0x38, 0x4f));
    painter.setClipping(false);
    painter.setPen(QColor(0x3a, 0x40, 0x4a));
    painter.drawPath(outline);
    if (m_textPos == TextHidden || !isTextVisible() || m_busy)
        return;
    painter.setPen(palette().color(QPalette::WindowText));
    const Qt::Alignment align = m_textPos == TextRight ? (Qt::AlignRight | Qt::AlignVCenter) : Qt::AlignCenter;
    painter.drawText(area.adjusted(6, 0, -6, 0), align, text());
}

} // namespace TesselControl
