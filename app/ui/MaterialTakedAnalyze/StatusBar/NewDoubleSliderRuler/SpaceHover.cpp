/*
 * Draws the bar and reports its drags as horizontal travel from the press point. The owner
 * supplies both handle positions through setPositions; a left press freezes them and installs an
 * application-wide event filter that follows the pointer. On signalSpacerMoved a receiver can add
 * travel() to both frozen positions, which keeps their distance. The release removes the filter.
 */
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SpaceHover.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace Ovrana {

SpaceHover::SpaceHover(QWidget *parent)
    : QWidget(parent)
    , m_color(QStringLiteral("#2196F3"))
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
}

SpaceHover::~SpaceHover()
{
    if (m_pressed)
        qApp->removeEventFilter(this);
}

void SpaceHover::setColor(const QColor &color)
{
    m_color = color;
    update();
}

// May be called during a drag: the copies taken at the press change only with the next press.
void SpaceHover::setPositions(int left, int right)
{
    m_left = left;
    m_right = right;
}

void SpaceHover::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressPos = event->globalPos();
    m_lastMove = m_pressPos;
    m_leftAtPress = m_left;
    m_rightAtPress = m_right;
    m_travel = 0;
    if (!m_pressed)
        qApp->installEventFilter(this);
    m_pressed = true;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void SpaceHover::mouseMoveEvent(QMouseEvent *event)
{
    // Taken here so that the move does not travel on to the ruler.
    event->accept();
}

void SpaceHover::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pressed) {
        m_pressed = false;
        qApp->removeEventFilter(this);
        // The pointer can end up off the bar, so the cursor is chosen by position. For a bar 80
        // pixels wide, x from 0 to 79 counts as inside.
        const QPoint local = mapFromGlobal(event->globalPos());
        const bool inside = local.x() >= 0 && local.x() < width() && local.y() >= 0 && local.y() < height();
        setCursor(inside ? Qt::OpenHandCursor : Qt::ArrowCursor);
    }
    event->accept();
}

bool SpaceHover::eventFilter(QObject *watched, QEvent *event)
{
    if (m_pressed && event->type() == QEvent::MouseMove && watched->isWidgetType()) {
        auto *move = static_cast<QMouseEvent *>(event);
        // The same move can pass through the filter for several receivers; the stored position
        // lets it count once. Unlike the handle's filter, this one does not consume the move.
        if (move->globalPos() != m_lastMove) {
            m_lastMove = move->globalPos();
            const int dx = move->globalPos().x() - m_pressPos.x();
            // Odd distances are skipped: from a press at x 200, a pointer at 206 reports 6 and one
            // at 207 reports nothing.
            if (dx != 0 && dx % 2 == 0) {
                m_travel = dx;
                emit signalSpacerMoved();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SpaceHover::enterEvent(QEvent *event)
{
    // During a drag the closed hand stays when the pointer comes back onto the bar.
    if (!m_pressed)
        setCursor(Qt::OpenHandCursor);
    emit signalShowTips(3);
    QWidget::enterEvent(event);
}

void SpaceHover::leaveEvent(QEvent *event)
{
    // Code 0 is weaker than hiding both tips: the ruler's onShowTips keeps the one whose handle is
    // active.
    emit signalShowTips(0);
    QWidget::leaveEvent(event);
}

void SpaceHover::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    painter.drawRoundedRect(rect(), 1, 1);
}

} // namespace Ovrana
