#include "platform/tesselcontrol/CLineEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace TesselControl {

CLineEdit::CLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::editingFinished, this, &CLineEdit::SignalEditingFinished);
}

void CLineEdit::setClickSelectionText(bool select)
{
    m_clickSelection = select;
}

bool CLineEdit::clickSelectionText() const
{
    return m_clickSelection;
}

void CLineEdit::setPlaceholder(const QString &text)
{
    m_placeholder = text;
    update();
}

QString CLineEdit::placeholder() const
{
    return m_placeholder;
}

void CLineEdit::setPHTextMarginLeft(int margin)
{
    m_placeholderMargin = qMax(0, margin);
    update();
}

int CLineEdit::getPHTextMarginLeft() const
{
    return m_placeholderMargin;
}

void CLineEdit::setModelColor(int state, const QColor &color)
{
    m_colors.insert(state, color);
    applyColors();
}

QColor CLineEdit::modelColor(int state) const
{
    return m_colors.value(state);
}

void CLineEdit::applyColors()
{
    QString sheet;
    const auto rule = [this](const char *selector, int state) {
        const QColor color = m_colors.value(state);
        return color.isValid() ? QStringLiteral("TesselControl--CLineEdit%1{border:1px solid %2;}")
                                     .arg(QLatin1String(selector), color.name())
                               : QString();
    };
    sheet += rule("", NormalState);
    sheet += rule(":hover", HoverState);
    sheet += rule(":focus", FocusState);
    setStyleSheet(sheet);
}

void CLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_selectOnPress = m_clickSelection && event->reason() == Qt::MouseFocusReason;
    emit SignalFocusIn();
}

void CLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit SignalFousOut(text());
}

void CLineEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // The click that brought the focus selects everything, the next ones place the cursor.
    if (m_selectOnPress) {
        m_selectOnPress = false;
        selectAll();
    }
}

void CLineEdit::keyPressEvent(QKeyEvent *event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit SignalEnterClicked();
}

void CLineEdit::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    if (!text().isEmpty() || m_placeholder.isEmpty())
        return;
    QStyleOptionFrame option;
    initStyleOption(&option);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    area.adjust(margins.left() + m_placeholderMargin + 2, margins.top(), -margins.right(), -margins.bottom());
    QPainter painter(this);
    QColor color = palette().color(QPalette::Text);
    color.setAlpha(110);
    painter.setPen(color);
    painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(m_placeholder, Qt::ElideRight, area.width()));
}

} // namespace TesselControl
