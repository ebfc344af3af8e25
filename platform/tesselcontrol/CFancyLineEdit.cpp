#include "platform/tesselcontrol/CFancyLineEdit.h"

#include <QIcon>
#include <QLabel>
#include <QToolButton>

namespace TesselControl {

CFancyLineEdit::CFancyLineEdit(QWidget *parent)
    : CLineEdit(parent)
    , m_button(new QToolButton(this))
{
    qRegisterMetaType<Side>("TesselControl::CFancyLineEdit::Side");
    m_button->setObjectName(QStringLiteral("rightButton"));
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setAutoRaise(true);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setIconSize(QSize(24, 24));
    m_button->hide();
    for (int side = Left; side <= Right; ++side) {
        m_labels[side] = new QLabel(this);
        m_labels[side]->setObjectName(side == Left ? QStringLiteral("leftLabel") : QStringLiteral("rightLabel"));
        m_labels[side]->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_labels[side]->hide();
    }
    connect(m_button, &QToolButton::clicked, this, [this] {
        emit SignalRightButtonClicked();
        emit SignalButtonClicked(Right);
    });
}

void CFancyLineEdit::SetButtonPixmap(const QPixmap &pixmap)
{
    m_button->setIcon(QIcon(pixmap));
    if (!pixmap.isNull())
        m_button->setIconSize(pixmap.size().boundedTo(QSize(24, 24)));
    relayout();
}

void CFancyLineEdit::SetButtonPixmap(const QString &path, const QSize &size)
{
    m_button->setIcon(QIcon(path));
    m_button->setIconSize(size);
    relayout();
}

void CFancyLineEdit::SetButtonVisible(bool visible)
{
    m_button->setVisible(visible);
    relayout();
}

bool CFancyLineEdit::IsButtonVisible() const
{
    return !m_button->isHidden();
}

QToolButton *CFancyLineEdit::GetButton() const
{
    return m_button;
}

void CFancyLineEdit::SetLabelText(int side, const QString &text)
{
    if (side != Left && side != Right)
        return;
    m_labels[side]->setText(text);
    m_labels[side]->setVisible(!text.isEmpty());
    relayout();
}

QString CFancyLineEdit::LabelText(int side) const
{
    return side == Left || side == Right ? m_labels[side]->text() : QString();
}

void CFancyLineEdit::resizeEvent(QResizeEvent *event)
{
    CLineEdit::resizeEvent(event);
    relayout();
}

void CFancyLineEdit::relayout()
{
    const int h = height();
    int left = 0;
    int right = 0;
    if (!m_labels[Left]->isHidden()) {
        const int w = m_labels[Left]->sizeHint().width() + 8;
        m_labels[Left]->setGeometry(4, 0, w - 4, h);
        left = w;
    }
    if (!m_button->isHidden()) {
        const int side = qMin(h, m_button->iconSize().width() + 8);
        m_button->setGeometry(width() - side - 2, (h - side) / 2, side, side);
        right += side + 4;
    }
    if (!m_labels[Right]->isHidden()) {
        const int w = m_labels[Right]->sizeHint().width() + 8;
        m_labels[Right]->setGeometry(width() - right - w, 0, w - 4, h);
        right += w;
    }
    const QMargins old = textMargins();
    setTextMargins(left, old.top(), right, old.bottom());
}

} // namespace TesselControl
