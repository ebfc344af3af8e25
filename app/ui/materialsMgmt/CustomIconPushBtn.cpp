/*
 * Paints a button as an icon with a name and a count, shortening the name alone when space is
 * tight. The event handler tracks hovering, shownText builds the label, and paintEvent draws
 * everything without the base class.
 */
#include "app/ui/materialsMgmt/CustomIconPushBtn.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace Ovrana {

namespace {

// Room the icon and the count keep beside the name.
constexpr int ReservedWidth = 116;

} // namespace

CustomIconPushBtn::CustomIconPushBtn(QWidget *parent)
    : TesselControl::CIconTextPushButton(parent)
{
    // Qt sends hover events to widgets that have this attribute, and m_hovered depends on them.
    setAttribute(Qt::WA_Hover);
}

bool CustomIconPushBtn::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter)
        m_hovered = true;
    else if (event->type() == QEvent::HoverLeave)
        m_hovered = false;
    return TesselControl::CIconTextPushButton::event(event);
}

QString CustomIconPushBtn::shownText() const
{
    const QString whole = text();
    const QString trimmed = whole.trimmed();
    if (!trimmed.contains(QLatin1Char('(')))
        return trimmed;
    // Splits at the last bracket, so "Rock (old) (12)" gives the name "Rock (old)" and the tail
    // "12)". At width 216 the name gets 216 - 116 = 100 pixels; the tail is never shortened.
    const int open = whole.lastIndexOf(QLatin1Char('('));
    const QString name = whole.left(open).trimmed();
    const QString tail = whole.mid(open + 1);
    const QString shortName = QFontMetrics(font()).elidedText(name, Qt::ElideMiddle, width() - ReservedWidth);
    return shortName + QStringLiteral(" (") + tail;
}

void CustomIconPushBtn::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setFont(font());
    if (isChecked() || m_hovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(7, 141, 245));
        painter.drawRect(rect());
    }
    painter.drawPixmap(8, 4, icon().pixmap(QSize(24, 24), QIcon::Normal, QIcon::Off));
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QRect(36, 6, width() - 36, height()), Qt::AlignLeft | Qt::AlignTop, shownText());
}

} // namespace Ovrana
