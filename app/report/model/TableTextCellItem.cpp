/*
 * Lays out, measures and draws the wrapped text of a table cell. A change of text, font, alignment
 * or width ends in refreshDisplayText(), which measures the text and sets the height; from there
 * the grid levels the row. Measuring, painting and the line queries all wrap through
 * layOutWrapped() with the same font and inner width, so the heights and line ends they give agree
 * with what is drawn.
 */
#include "app/report/model/TableTextCellItem.h"

#include "app/report/model/TableGrid.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/WrappedText.h"

#include <QLocale>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Ovrana {

TableTextCellItem::TableTextCellItem(int row, int column, TableGrid *grid, QGraphicsItem *parent)
    : TableCellItem(row, column, grid, parent)
{
    // Taking the size from the grid spares a read of the settings for each cell.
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
    // The base stores the width first, because the measuring that follows wraps to m_width.
    TableCellItem::setWidth(width);
    refreshDisplayText();
}

// In an idle grid a request for 58 in a row whose tallest text needs 95 becomes 95, and the
// neighbours follow. While the grid is busy the height is taken as given, since the grid is then
// setting the row's heights itself.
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

// The height is what the text needs, not what the cell has: with a margin of 4 and a width of 100,
// the text wraps at 92, and if it needs 50 the result is 58 high.
QRectF TableTextCellItem::textBoundingRect() const
{
    QTextLayout layout;
    const double inner = std::max(0.0, m_width - 2 * m_margin);
    const double needed = layOutWrapped(layout, m_displayText, m_font, inner, Qt::Alignment(m_alignment));
    return QRectF(0, 0, inner + 2 * m_margin, needed + 2 * m_margin);
}

QStringList TableTextCellItem::lines() const
{
    QStringList lines;
    if (m_displayText.isEmpty())
        return lines;
    QTextLayout layout;
    layOutWrapped(layout, m_displayText, m_font, std::max(0.0, m_width - 2 * m_margin), Qt::Alignment(m_alignment));
    // Line starts and lengths count in the layout's own text, so the pieces are cut from that and
    // not from m_displayText.
    const QString laid = layout.text();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString text = laid.mid(line.textStart(), line.textLength());
        // The space or line end a line breaks at is no part of what it shows.
        while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator))
            text.chop(1);
        lines << text;
    }
    return lines;
}

// Lays out a single letter, so the result depends on the font and not on the cell's text.
double TableTextCellItem::linePitch() const
{
    QTextLayout layout;
    layOutWrapped(layout, QStringLiteral("X"), m_font, std::max(0.0, m_width - 2 * m_margin));
    return layout.lineCount() > 0 ? layout.lineAt(0).height() : 0.0;
}

// Gives the lower edge of each line, measured from the cell's top and ascending; an empty text has
// none.
QList<qreal> TableTextCellItem::lineEnds() const
{
    QList<qreal> ends;
    if (m_displayText.isEmpty())
        return ends;
    QTextLayout layout;
    const double inner = std::max(0.0, m_width - 2 * m_margin);
    const double height = layOutWrapped(layout, m_displayText, m_font, inner, Qt::Alignment(m_alignment));
    // Placed as paint() places the lines.
    const double innerHeight = m_height - 2 * m_margin;
    // For a cell 100 high with a margin of 4 and two lines of 20, the inner height is 92. At the
    // bottom the text starts at 4 + 92 - 40 = 56 and the lines end at 76 and 96; centred it starts
    // at 30 and they end at 50 and 70.
    double top = m_margin;
    if (m_alignment & Qt::AlignBottom)
        top = m_margin + innerHeight - height;
    else if (m_alignment & Qt::AlignVCenter)
        top = m_margin + (innerHeight - height) / 2;
    for (int i = 0; i < layout.lineCount(); ++i)
        ends << top + layout.lineAt(i).y() + layout.lineAt(i).height();
    return ends;
}

void TableTextCellItem::refreshDisplayText()
{
    // The whole text, as the user typed it: the row grows to show it, and
    // the exported table gets the same text.
    m_displayText = m_text;
    const double needed = textBoundingRect().height();
    // Also true for a short text in a tall row. setHeight() then raises the height to the row's
    // tallest text again, so a row shrinks only as far as its other cells allow.
    if (std::abs(needed - m_height) > 1e-8)
        setHeight(needed);
    // The text can change without changing the height, so a repaint is asked for in either case.
    update();
}

void TableTextCellItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(Qt::black);
    const QRectF inner = boundingRect().adjusted(m_margin, m_margin, -m_margin, -m_margin);
    QTextLayout layout;
    // Wrapped as the document writers wrap a table text.
    const double height =
        layOutWrapped(layout, m_displayText, m_font, std::max(0.0, inner.width()), Qt::Alignment(m_alignment));
    // The layout places lines from its own top and knows no box height, so vertical alignment is
    // worked out here. lineEnds() repeats the sum; changing one alone would report ends where no
    // line is drawn.
    double top = inner.top();
    if (m_alignment & Qt::AlignBottom)
        top = inner.bottom() - height;
    else if (m_alignment & Qt::AlignVCenter)
        top = inner.top() + (inner.height() - height) / 2;
    layout.draw(painter, QPointF(inner.left(), top));
    paintFrame(painter);
    painter->restore();
}

} // namespace Ovrana
