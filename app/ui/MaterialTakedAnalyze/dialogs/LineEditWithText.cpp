/*
 * Lays a unit label over the right end of the edit by giving the edit a layout of its own, with a
 * stretch that pushes the label to the right.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/LineEditWithText.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace Ovrana {

LineEditWithText::LineEditWithText(QWidget *parent)
    : TesselControl::CLineEdit(parent)
    , m_unitLabel(new QLabel)
{
    m_unitLabel->setFixedWidth(QFontMetrics(font()).horizontalAdvance(m_unitLabel->text()) + 10);
    m_unitLabel->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_unitLabel);
    layout->setAlignment(Qt::AlignRight);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps typed text from running under the label; the label is still empty here, so its width
    // is 0 + 10 pixels.
    setTextMargins(4, 0, m_unitLabel->width(), 0);
}

void LineEditWithText::setUnitText(const QString &text)
{
    m_unitLabel->setText(text);
    m_unitLabel->setFixedWidth(QFontMetrics(font()).horizontalAdvance(text) + 10);
}

QLabel *LineEditWithText::unitLabel() const
{
    return m_unitLabel;
}

} // namespace Ovrana
