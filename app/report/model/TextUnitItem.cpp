/*
 * Lays a plain text out at the cell's width and makes the cell as high as the result. Changes of
 * text, selection and stored data go through refreshDisplay(), which sets width, colour and text
 * and then calls fitHeight(). The measuring methods rest on laidOutRect(), which forces the whole
 * layout to be finished before lines or sizes are read. m_text holds the real text, while the text
 * item may be showing a placeholder instead.
 */
#include "app/report/model/TextUnitItem.h"

#include "app/report/editor/TextUnitConfigUI.h"
#include "app/report/output/TextContentGenerator.h"
#include "senv/svc/model/graphicsItem/shapeEntity/TextAreaEntity.h"
#include "senv/svc/util/ReportFont.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDataStream>
#include <QFont>
#include <QGraphicsTextItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

namespace Ovrana {

TextUnitItem::TextUnitItem(int width, int height, int nodeFlags, QGraphicsItem *parent)
    : ReportCellItem(width, height, nodeFlags, new TextContentGenerator, new TextAreaEntity, parent)
{
    m_textItem = new QGraphicsTextItem(this);
    m_textItem->setPos(0, 0);
    // The report's font: an export sets the text in it, and so wraps it
    // where the page does.
    QFont font = m_textItem->font();
    font.setFamily(reportFontFamily());
    // In page units of 0.1 mm this is 12 mm, which textPointSize() gives as about 34 points.
    font.setPixelSize(120);
    m_textItem->setFont(font);
    refreshDisplay();
    setConfigUI(new TextUnitConfigUI(this));
}

TextUnitItem::~TextUnitItem() = default;

QString TextUnitItem::text() const
{
    return m_textItem ? m_text : QString();
}

void TextUnitItem::setText(const QString &text)
{
    if (!m_textItem)
        return;
    m_text = text;
    refreshDisplay();
}

int TextUnitItem::textAlignment() const
{
    if (!m_textItem)
        return 0;
    // The absolute flag is masked out because setTextAlignment() adds it for left and right; with
    // it in place neither would match a case below.
    const Qt::Alignment horizontal =
        m_textItem->document()->defaultTextOption().alignment() & (Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
    switch (horizontal) {
    case Qt::AlignLeft:
        return 1;
    case Qt::AlignRight:
        return 2;
    case Qt::AlignHCenter:
        return 4;
    default:
        return 0;
    }
}

double TextUnitItem::textPointSize() const
{
    if (!m_textItem || m_textItem->font().pixelSize() <= 0)
        return 0;
    // An inch has 254 page units and 72 points, so 127 units come out as 36 points.
    return m_textItem->font().pixelSize() / 254.0 * 72.0;
}

double TextUnitItem::linePitch() const
{
    if (!m_textItem)
        return 0;
    // Every line is set in the one font, the next line's top a pitch below
    // the last's (the last line itself may end a unit lower).
    const double height = laidOutRect().height() - 2 * textMargin();
    const QTextDocument *document = m_textItem->document();
    QList<double> tops;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        const double blockTop = document->documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; layout && i < layout->lineCount(); ++i)
            tops << blockTop + layout->lineAt(i).y();
    }
    if (tops.isEmpty())
        return 0;
    // A single line has no next line to measure against: its pitch is the text's height without
    // the margins above and below.
    if (tops.size() == 1)
        return qMax(0.0, height);
    // The mean distance between tops: lines at 4, 144 and 284 give (284 - 4) / 2 = 140.
    return (tops.last() - tops.first()) / (tops.size() - 1);
}

QList<TextUnitItem::Line> TextUnitItem::laidLines() const
{
    QList<Line> lines;
    // The test is on m_text, since for an empty text the document holds the placeholder, which is
    // no content.
    if (!m_textItem || m_text.isEmpty())
        return lines;
    // Called for its effect only: the line positions read below need a finished layout.
    laidOutRect();
    const QTextDocument *document = m_textItem->document();
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *blockLayout = block.layout();
        const qreal blockTop = layout->blockBoundingRect(block).top();
        for (int i = 0; blockLayout && i < blockLayout->lineCount(); ++i) {
            const QTextLine line = blockLayout->lineAt(i);
            Line laid;
            // A line's start and length count within its block, and so does its y; the block's top
            // is added below to measure from the top of the document.
            laid.text = block.text().mid(line.textStart(), line.textLength());
            // The space a line breaks at is no part of what it shows.
            while (!laid.text.isEmpty() && laid.text.back().isSpace())
                laid.text.chop(1);
            laid.top = blockTop + line.y();
            laid.bottom = laid.top + line.height();
            lines << laid;
        }
    }
    return lines;
}

QStringList TextUnitItem::lines() const
{
    QStringList texts;
    for (const Line &line : laidLines())
        texts << line.text;
    return texts;
}

QList<qreal> TextUnitItem::sheetEnds() const
{
    QList<qreal> ends;
    // One end per line, its foot, in the order the lines are laid.
    for (const Line &line : laidLines())
        ends << line.bottom;
    return ends;
}

QRectF TextUnitItem::laidOutRect() const
{
    if (!m_textItem)
        return QRectF();
    // The text engine lays a long text out in steps, the rest on a timer,
    // and tells the item its new size later still: the item's rectangle
    // may cover only the lines laid so far. Asking where the last paragraph
    // stands lays everything before it out; the document's size is then
    // the whole text's.
    const QTextDocument *document = m_textItem->document();
    document->documentLayout()->blockBoundingRect(document->lastBlock());
    return QRectF(m_textItem->boundingRect().topLeft(), document->size());
}

double TextUnitItem::textMargin() const
{
    return m_textItem ? m_textItem->document()->documentMargin() : 0;
}

void TextUnitItem::setTextAlignment(int value)
{
    if (!m_textItem)
        return;
    // Values other than 1, 2 and 4 are set as plain left, which textAlignment() then reports as 1.
    Qt::Alignment alignment = Qt::AlignLeft;
    if (value == 1)
        alignment = Qt::AlignLeft | Qt::AlignAbsolute;
    else if (value == 2)
        alignment = Qt::AlignRight | Qt::AlignAbsolute;
    else if (value == 4)
        alignment = Qt::AlignHCenter;
    QTextOption option = m_textItem->document()->defaultTextOption();
    option.setAlignment(alignment);
    m_textItem->document()->setDefaultTextOption(option);
}

void TextUnitItem::refreshDisplay()
{
    if (!m_textItem)
        return;
    // The width goes in before the text, and the height is fitted last, because the wrapping
    // decides how high the text is.
    m_textItem->setTextWidth(entityGeometry().width());
    if (m_text.isEmpty()) {
        m_textItem->setDefaultTextColor(QColor(QStringLiteral("#999999")));
        m_textItem->setPlainText(QCoreApplication::translate("QObject", "SelectTheCellToAddTefEFakPIp"));
    } else {
        m_textItem->setDefaultTextColor(QColor(QStringLiteral("#000000")));
        m_textItem->setPlainText(m_text);
    }
    fitHeight();
}

void TextUnitItem::fitHeight()
{
    const QRectF geometry = entityGeometry();
    const qreal height = laidOutRect().height();
    // Skipping equal heights keeps an unchanged text from setting the item's rectangle again.
    if (std::abs(height - geometry.height()) > 1e-8) {
        QRectF rect = geometry;
        rect.setHeight(height);
        setItemRect(rect, true);
    }
}

QVariant TextUnitItem::command(int code, const QVariant &argument)
{
    // Code 1 rewraps the text after the cell's width has changed; other codes are the base's.
    if (code != 1)
        return ReportCellItem::command(code, argument);
    if (m_textItem && std::abs(laidOutRect().width() - entityGeometry().width()) > 1e-8) {
        m_textItem->setTextWidth(entityGeometry().width());
        fitHeight();
    }
    return QVariant();
}

QVariant TextUnitItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The geometry's corner is in the parent's coordinates, the text item's position in this
    // item's, hence the mapping.
    if (change == ItemPositionHasChanged && m_textItem)
        m_textItem->setPos(mapFromParent(entityGeometry().topLeft()));
    else if (change == ItemSelectedHasChanged)
        refreshDisplay();
    return ReportCellItem::itemChange(change, value);
}

void TextUnitItem::save(QDataStream &stream)
{
    // load() reads in this same order. Only the size of the geometry is stored, not its position.
    stream << qint32(textAlignment()) << maximumGridSize() << minimumGridSize() << entityGeometry().size() << m_text;
}

void TextUnitItem::load(QDataStream &stream)
{
    qint32 alignment = 0;
    QSize maximum, minimum;
    QSizeF size;
    QString text;
    stream >> alignment >> maximum >> minimum >> size >> text;
    // A stream that ends early changes nothing, since the values are still in locals.
    if (stream.status() != QDataStream::Ok)
        return;
    setTextAlignment(alignment);
    setMaximumGridSize(maximum.width(), maximum.height());
    setMinimumGridSize(minimum.width(), minimum.height());
    // Template files are outside input: keep the size within the grid bounds.
    const QSizeF lower = toPageSize(minimumGridSize());
    const QSizeF upper = toPageSize(maximumGridSize());
    // A NaN or infinite size would pass through the bounds unusably, so such a size is left
    // unapplied and the current one stays.
    if (std::isfinite(size.width()) && std::isfinite(size.height()) && upper.isValid()) {
        QRectF rect = entityGeometry();
        // The inner maximum keeps each range in order: with a lower bound of 100 and an upper one
        // of 50, the range becomes 100 to 100.
        rect.setSize(QSizeF(qBound(lower.width(), size.width(), qMax(lower.width(), upper.width())),
                            qBound(lower.height(), size.height(), qMax(lower.height(), upper.height()))));
        setItemRect(rect, true);
    }
    if (m_textItem) {
        m_text = text;
        // Fits the height to the loaded text, so of the stored size it is the width that lasts.
        refreshDisplay();
    }
}

} // namespace Ovrana
