/*
 * Paints a round marker whose fill runs diagonally from the left colour at the top left to the
 * right colour at the bottom right. Colours are fixed at construction.
 */
#include "app/report/editor/GearHandle.h"

#include <QLinearGradient>
#include <QPainter>

namespace Ovrana {

GearHandle::GearHandle(const QColor &leftColor, const QColor &rightColor, QWidget *parent)
    : QWidget(parent)
    , m_leftColor(leftColor)
    , m_rightColor(rightColor)
{
    setFixedSize(16, 16);
    setStyleSheet(QStringLiteral("background:transparent;"));
}

QColor GearHandle::leftColor() const
{
    return m_leftColor;
}

QColor GearHandle::rightColor() const
{
    return m_rightColor;
}

void GearHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(Qt::white)));
    QLinearGradient gradient(QPointF(1, 1), QPointF(14, 14));
    gradient.setColorAt(0, m_leftColor);
    gradient.setColorAt(1, m_rightColor);
    gradient.setSpread(QGradient::PadSpread);
    painter.setBrush(gradient);
    // The 14-pixel circle starts at 1, leaving a pixel around it in the 16-pixel widget for the
    // outline.
    painter.drawEllipse(QRect(1, 1, 14, 14));
}

} // namespace Ovrana
