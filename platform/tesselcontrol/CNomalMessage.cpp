#include "platform/tesselcontrol/CNomalMessage.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace TesselControl {

namespace {
// Room kept free around a message inside its parent, and the widest a line
// of text grows before it wraps.
constexpr int ParentMargin = 8;
constexpr int MaxTextWidth = 720;

const char *accentOf(int state)
{
    switch (state) {
    case 1: return "#2BB673";
    case 2: return "#F5A623";
    case 3: return "#FE356E";
    default: return "#078DF5";
    }
}
} // namespace

CNomalMessage::CNomalMessage(QWidget *parent)
    : QFrame(parent)
    , m_text(new QLabel(this))
    , m_close(new QToolButton(this))
    , m_timer(new QTimer(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    m_text->setWordWrap(true);
    m_close->setIcon(QIcon(QStringLiteral(":/TesselControl/Images/close.svg")));
    m_close->setAutoRaise(true);
    m_close->hide();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->addWidget(m_text, 1);
    row->addWidget(m_close);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::close);
    connect(m_close, &QToolButton::clicked, this, &QWidget::close);
    connect(m_text, &QLabel::linkActivated, this, &CNomalMessage::linkActivated);
    setState(0);
}

void CNomalMessage::setState(int state)
{
    m_state = state;
    setAccentColor(QLatin1String(accentOf(state)));
}

void CNomalMessage::setAccentColor(const QString &color)
{
    // A frame given only one styled edge keeps its native border and draws
    // none: every edge is styled, the other three empty.
    setStyleSheet(QStringLiteral("TesselControl--CNomalMessage{border:0px; border-left:4px solid %1;}").arg(color));
}

int CNomalMessage::state() const
{
    return m_state;
}

void CNomalMessage::setMsgText(const QString &text)
{
    m_text->setText(text);
    fitTextWidth();
    adjustSize();
    if (m_placed)
        keepInsideParent();
}

QString CNomalMessage::msgText() const
{
    return m_text->text();
}

void CNomalMessage::setCloseEable(bool closable)
{
    m_close->setVisible(closable);
    fitTextWidth();
    if (m_placed)
        keepInsideParent();
}

void CNomalMessage::setTimeOut(int milliseconds)
{
    m_timeOut = milliseconds;
    // A message that stays must not be closed by an earlier one's time.
    if (m_timeOut <= 0)
        m_timer->stop();
    else if (isVisible())
        m_timer->start(m_timeOut);
}

int CNomalMessage::timeOut() const
{
    return m_timeOut;
}

void CNomalMessage::customMove(const QPoint &topLeft)
{
    m_wanted = topLeft;
    if (!m_placed && parentWidget())
        parentWidget()->installEventFilter(this);
    m_placed = true;
    keepInsideParent();
}

// A wrapping label lays a short sentence out in a narrow block of several
// lines. The text is given the width of its longest line instead, as far as
// the room beside the margins and the close button allows; only a text
// longer than that wraps.
void CNomalMessage::fitTextWidth()
{
    const QString text = m_text->text();
    int line = 0;
    if (Qt::mightBeRichText(text)) {
        QTextDocument document;
        document.setDefaultFont(m_text->font());
        document.setHtml(text);
        line = int(std::ceil(document.idealWidth()));
    } else {
        const QFontMetrics metrics(m_text->font());
        for (const QString &part : text.split(QLatin1Char('\n')))
            line = std::max(line, metrics.horizontalAdvance(part));
    }
    int room = MaxTextWidth;
    if (QWidget *area = isWindow() ? nullptr : parentWidget())
        room = std::min(room, area->width() - 2 * ParentMargin);
    else if (const QScreen *shown = screen())
        room = std::min(room, shown->availableGeometry().width() - 2 * ParentMargin);
    const QMargins margins = layout()->contentsMargins();
    room -= margins.left() + margins.right();
    if (!m_close->isHidden())
        room -= m_close->sizeHint().width() + layout()->spacing();
    m_text->setMinimumWidth(std::max(0, std::min(line + 1, room)));
}

// A child widget is clipped by its parent: a message placed partly outside
// shows as a strip. It is narrowed to the parent when wider, then moved in.
void CNomalMessage::keepInsideParent()
{
    QWidget *area = isWindow() ? nullptr : parentWidget();
    if (!area) {
        move(m_wanted);
        return;
    }
    fitTextWidth();
    const int margin = ParentMargin;
    const QRect room = area->rect().adjusted(margin, margin, -margin, -margin);
    QSize size = sizeHint().expandedTo(minimumSizeHint());
    if (size.width() > room.width() && room.width() > 0) {
        size.setWidth(room.width());
        if (layout() && layout()->hasHeightForWidth())
            size.setHeight(layout()->totalHeightForWidth(size.width()));
    }
    resize(size);
    const int x = std::max(room.left(), std::min(m_wanted.x(), room.right() + 1 - width()));
    const int y = std::max(room.top(), std::min(m_wanted.y(), room.bottom() + 1 - height()));
    move(x, y);
}

bool CNomalMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && m_placed)
        keepInsideParent();
    return QFrame::eventFilter(watched, event);
}

void CNomalMessage::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    raise();
    if (m_timeOut > 0)
        m_timer->start(m_timeOut);
}

} // namespace TesselControl

namespace TesselControl {

void CNomalMessage::setShadowIsShow(bool show)
{
    if (!show) {
        setGraphicsEffect(nullptr);
        return;
    }
    if (qobject_cast<QGraphicsDropShadowEffect *>(graphicsEffect()))
        return;
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 160));
    setGraphicsEffect(shadow);
}

CNomalMessage *CNomalMessage::showInWindow(QWidget *widget, int state, const QString &text, int timeOut)
{
    QWidget *top = widget ? widget->window() : nullptr;
    if (!top)
        return nullptr;
    auto *message = new CNomalMessage(top);
    message->setState(state);
    message->setMsgText(text);
    message->setCloseEable(true);
    message->setTimeOut(timeOut);
    message->adjustSize();
    message->customMove(QPoint((top->width() - message->width()) / 2, 64));
    message->show();
    return message;
}

bool CNomalMessage::shadowIsShow() const
{
    return qobject_cast<QGraphicsDropShadowEffect *>(graphicsEffect()) != nullptr;
}

void CNomalMessage::closeEvent(QCloseEvent *event)
{
    m_timer->stop();
    QFrame::closeEvent(event);
    event->accept();
    // Last: a receiver may free the message (with deleteLater).
    emit nomalMessageClose();
}

} // namespace TesselControl
