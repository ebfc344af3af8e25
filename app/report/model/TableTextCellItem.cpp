#include "app/report/model/TableTextCellItem.h"

#include "app/report/model/TableGrid.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace Ovrana {

TableTextCellItem::TableTextCellItem(int row, int column, TableGrid *grid, QGraphicsItem *parent)
    : TableCellItem(row, column, grid, parent)
{
    m_font.setPixelSize(grid ? grid->fontPixelSize() : fontPixelSize(InternationalSetting().language()));
}

TableTextCellItem::~TableTextCellItem() = default;

int TableTextCellItem::fontPixelSize(int language)
{
    return language == QLocale::Chinese ? 38 : 37;
}

void TableTextCellItem::setWidth(double width)
{
    if (std::abs(width - m_width) <= 1e-8)
        return;
    TableCellItem::setWidth(width);
    refreshDisplayText();
}

void TableTextCellItem::setHeight(double height)
{
    // The row keeps the height of its tallest text, so no text is cut.
    if (m_grid && m_grid->isInside(this) && !m_grid->isBusy())
        height = std::max(height, m_grid->tallestText(m_row));
    TableCellItem::setHeight(height);
    if (m_grid)
        m_grid->synchroniseRow(this);
}

void TableTextCellItem::setAlignment(int flags)
{
    m_alignment = flags;
    refreshDisplayText();
}

void TableTextCellItem::setText(const QString &text)
{
    m_text = text;
    refreshDisplayText();
}

void TableTextCellItem::setWrap(bool wrap)
{
    m_wrap = wrap;
    refreshDisplayText();
}

void TableTextCellItem::setFont(const QFont &font)
{
    m_font = font;
    refreshDisplayText();
}

QRectF TableTextCellItem::textBoundingRect() const
{
    const QFontMetricsF metrics(m_font);
    const QRectF inner(m_margin, m_margin, std::max(0.0, m_width - 2 * m_margin),
                       std::max(0.0, m_height - 2 * m_margin));
    const QRectF needed = metrics.boundingRect(inner, m_alignment | Qt::TextWrapAnywhere, m_displayText);
    return QRectF(0, 0, needed.width() + 2 * m_margin, needed.height() + 2 * m_margin);
}

void TableTextCellItem::refreshDisplayText()
{
    m_displayText = m_text;
    if (!m_wrap && !m_text.isEmpty()) {
        // The widths of the prefixes grow with their length: search for the
        // longest one that fits, no ellipsis; at least the first character.
        const QFontMetricsF metrics(m_font);
        const double room = m_width - 2 * m_margin;
        auto fits = [&](int n) { return metrics.horizontalAdvance(m_text.left(n)) + m_margin < room; };
        int low = 1;
        int high = m_text.size();
        if (!fits(high)) {
            while (low < high) {
                const int middle = low + (high - low + 1) / 2;
                if (fits(middle))
                    low = middle;
                else
                    high = middle - 1;
            }
            m_displayText = m_text.left(low);
        }
    }
    const double needed = textBoundingRect().height();
    if (std::abs(needed - m_height) > 1e-8)
        setHeight(needed);
    update();
}

void TableTextCellItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setFont(m_font);
    painter->setPen(Qt::black);
    const QRectF inner = boundingRect().adjusted(m_margin, m_margin, -m_margin, -m_margin);
    if (m_wrap)
        painter->drawText(inner, m_alignment | Qt::TextWrapAnywhere, m_text);
    else
        painter->drawText(inner, m_alignment, m_displayText);
    paintFrame(painter);
    painter->restore();
}

} // namespace Ovrana
