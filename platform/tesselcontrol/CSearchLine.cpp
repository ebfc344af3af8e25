#include "platform/tesselcontrol/CSearchLine.h"

#include <QAction>
#include <QIcon>
#include <QToolButton>

namespace TesselControl {

CSearchLine::CSearchLine(QWidget *parent)
    : CLineEdit(parent)
    , m_clear(new QToolButton(this))
{
    addAction(QIcon(QStringLiteral(":/TesselControl/Images/search.svg")), QLineEdit::LeadingPosition);
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_clear->setIcon(QIcon(QStringLiteral(":/TesselControl/Images/clear.svg")));
    m_clear->setAutoRaise(true);
    m_clear->setCursor(Qt::ArrowCursor);
    m_clear->setFocusPolicy(Qt::NoFocus);
    m_clear->hide();
    setTextMargins(0, 0, 22, 0);
    connect(m_clear, &QToolButton::clicked, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, this, &CSearchLine::onTextChanged);
    connect(this, &CLineEdit::SignalEnterClicked, this, [this] {
        if (m_dropMode != 0)
            emit SignalFilterChanged(text());
    });
}

void CSearchLine::setDropMode(int mode)
{
    m_dropMode = mode;
}

int CSearchLine::dropMode() const
{
    return m_dropMode;
}

void CSearchLine::resizeEvent(QResizeEvent *event)
{
    CLineEdit::resizeEvent(event);
    m_clear->setGeometry(width() - 24, (height() - 20) / 2, 20, 20);
}

void CSearchLine::onTextChanged(const QString &text)
{
    m_clear->setVisible(!text.isEmpty());
    if (m_dropMode == 0 || text.isEmpty())
        emit SignalFilterChanged(text);
}

} // namespace TesselControl
