#include "platform/tesselcontrol/CNomalMessage.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace TesselControl {

namespace {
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
    setState(0);
}

void CNomalMessage::setState(int state)
{
    m_state = state;
    setStyleSheet(QStringLiteral("TesselControl--CNomalMessage{border-left:4px solid %1;}").arg(QLatin1String(accentOf(state))));
}

int CNomalMessage::state() const
{
    return m_state;
}

void CNomalMessage::setMsgText(const QString &text)
{
    m_text->setText(text);
    adjustSize();
}

QString CNomalMessage::msgText() const
{
    return m_text->text();
}

void CNomalMessage::setCloseEable(bool closable)
{
    m_close->setVisible(closable);
}

void CNomalMessage::setTimeOut(int milliseconds)
{
    m_timeOut = milliseconds;
    if (isVisible() && m_timeOut > 0)
        m_timer->start(m_timeOut);
}

int CNomalMessage::timeOut() const
{
    return m_timeOut;
}

void CNomalMessage::customMove(const QPoint &topLeft)
{
    move(topLeft);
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
