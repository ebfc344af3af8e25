#include "platform/tesselcontrol/CFieldTextEdit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>

namespace TesselControl {

CFieldTextEdit::CFieldTextEdit(QWidget *parent)
    : CTextEdit(parent)
    , m_counter(new QLabel(this))
{
    setAcceptRichText(false);
    m_counter->setObjectName(QStringLiteral("counterLabel"));
    m_counter->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_counter->hide();
    connect(this, &QTextEdit::textChanged, this, &CFieldTextEdit::enforceLimit);
}

void CFieldTextEdit::setTextEditType(int type)
{
    m_type = type;
}

int CFieldTextEdit::textEditType() const
{
    return m_type;
}

void CFieldTextEdit::setMaxNum(int maximum)
{
    m_maxNum = maximum;
    m_counter->setVisible(maximum > 0);
    enforceLimit();
}

int CFieldTextEdit::maxNum() const
{
    return m_maxNum;
}

void CFieldTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_type == 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->ignore();
        return;
    }
    CTextEdit::keyPressEvent(event);
}

void CFieldTextEdit::resizeEvent(QResizeEvent *event)
{
    CTextEdit::resizeEvent(event);
    placeCounter();
}

void CFieldTextEdit::enforceLimit()
{
    if (m_enforcing)
        return;
    const QString text = toPlainText();
    if (m_maxNum > 0 && text.size() > m_maxNum) {
        m_enforcing = true;
        QTextCursor cursor = textCursor();
        const int position = qMin(cursor.position(), m_maxNum);
        setPlainText(text.left(m_maxNum));
        cursor = textCursor();
        cursor.setPosition(position);
        setTextCursor(cursor);
        m_enforcing = false;
    }
    if (m_maxNum > 0) {
        m_counter->setText(QStringLiteral("%1/%2").arg(toPlainText().size()).arg(m_maxNum));
        placeCounter();
    }
}

void CFieldTextEdit::placeCounter()
{
    m_counter->adjustSize();
    m_counter->move(width() - m_counter->width() - 8, height() - m_counter->height() - 4);
}

} // namespace TesselControl
