/*
 * Holds one path part with its index, shows it as text and tool tip, and turns pointer events into
 * signals that carry the index. Both texts come from shownText. The underline flags are only
 * stored here; CustomCrumb asks for the repaint.
 */
#include "app/ui/materialsMgmt/CustomCrumbTitle.h"

#include <QFontMetrics>

namespace Ovrana {

CustomCrumbTitle::CustomCrumbTitle(QWidget *parent)
    : CLabel(parent)
{
}

// Does not refresh the text, though shownText depends on the index; fitWidth or refreshText must
// follow.
void CustomCrumbTitle::setIndex(int index)
{
    m_index = index;
}

int CustomCrumbTitle::index() const
{
    return m_index;
}

QString CustomCrumbTitle::fullText() const
{
    return m_fullText;
}

QString CustomCrumbTitle::shownText() const
{
    return m_fullText.isEmpty() && m_index == 0 ? QStringLiteral("/") : m_fullText;
}

void CustomCrumbTitle::setFullText(const QString &text)
{
    m_fullText = text;
    setToolTip(shownText());
    setText(shownText());
}

void CustomCrumbTitle::refreshText()
{
    setText(shownText());
}

// The width is the bare text advance without padding, and it replaces the column width a folded
// node was given in the popover.
void CustomCrumbTitle::fitWidth()
{
    setToolTip(shownText());
    setText(shownText());
    setFixedWidth(QFontMetrics(font()).horizontalAdvance(shownText()));
}

bool CustomCrumbTitle::isHovered() const
{
    return m_hovered;
}

bool CustomCrumbTitle::isPressed() const
{
    return m_pressed;
}

bool CustomCrumbTitle::underlineDrawn() const
{
    return m_drawUnderline;
}

bool CustomCrumbTitle::underlineLastTitle() const
{
    return m_drawLastTitle;
}

void CustomCrumbTitle::on_drawUnderline(bool bDraw, int nIndex, bool bDrawLaseTitle)
{
    if (nIndex != m_index)
        return;
    m_drawUnderline = bDraw;
    m_drawLastTitle = bDrawLaseTitle;
}

void CustomCrumbTitle::enterEvent(QEvent *event)
{
    CLabel::enterEvent(event);
    // Set before the signal, so slots that ask isHovered see the new state.
    m_hovered = true;
    emit enterTitleIndex(m_index);
}

void CustomCrumbTitle::leaveEvent(QEvent *event)
{
    CLabel::leaveEvent(event);
    m_hovered = false;
    emit leaveTitleIndex(m_index);
}

void CustomCrumbTitle::mousePressEvent(QMouseEvent *event)
{
    CLabel::mousePressEvent(event);
    m_pressed = true;
    emit pressTitleIndex(m_index);
}

void CustomCrumbTitle::mouseReleaseEvent(QMouseEvent *event)
{
    CLabel::mouseReleaseEvent(event);
    m_pressed = false;
    emit releaseTitleIndex(m_index);
}

} // namespace Ovrana
