/*
 * Splits a text into runs with or without a background, measures them and hands their drawing to a
 * draw area. The constructor parses the markup and resolves the font once; the measuring methods
 * and draw work from these results. draw itself just computes the position: the painting is a
 * lambda that carries its own copies and does not need this object to stay alive.
 */
#include "platform/chartkit/TTFText.h"

#include "platform/chartkit/BaseChart.h"
#include "platform/chartkit/ChartKit.h"
#include "platform/chartkit/DrawArea.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

namespace ChartKit {

namespace {
constexpr int Padding = 2;
}

TTFText::TTFText(DrawArea *area, const QString &text, const QString &font, double fontSize)
    : m_area(area)
    , m_runs(parseMarkup(text))
    , m_font(resolveFont(font, fontSize))
{
}

QVector<TTFText::Run> TTFText::parseMarkup(const QString &text)
{
    static const QRegularExpression tag(QStringLiteral("<\\*([^*]*)\\*>"));
    static const QRegularExpression bg(QStringLiteral("bgColor\\s*=\\s*([0-9A-Fa-f]{1,8})"));
    QVector<Run> runs;
    Run current;
    int last = 0;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The text before a tag belongs to the state the previous tag set, so it is stored before
        // current is reset. "a<*font,bgColor=FF0000*>b<*font*>c" gives a without background, b on
        // FF0000 and c without again.
        current.text = text.mid(last, m.capturedStart() - last);
        if (!current.text.isEmpty())
            runs.push_back(current);
        const QRegularExpressionMatch b = bg.match(m.captured(1));
        current = Run();
        if (b.hasMatch()) {
            current.hasBackground = true;
            current.background = toQColor(int(b.captured(1).toUInt(nullptr, 16)));
        }
        last = m.capturedEnd();
    }
    // The rest after the last tag. Text without tags becomes a single run here, and empty text
    // gives no runs.
    current.text = text.mid(last);
    if (!current.text.isEmpty())
        runs.push_back(current);
    return runs;
}

QString TTFText::plainText() const
{
    QString out;
    for (const Run &run : m_runs)
        out += run.text;
    return out;
}

int TTFText::getWidth() const
{
    QFontMetrics fm(m_font);
    int width = 0;
    // Must stay equal to the sum of the run widths in draw, or centred and right-aligned texts
    // would shift.
    for (const Run &run : m_runs)
        width += fm.horizontalAdvance(run.text) + (run.hasBackground ? 2 * Padding : 0);
    return width;
}

int TTFText::getHeight() const
{
    return QFontMetrics(m_font).height() + 2 * Padding;
}

void TTFText::draw(int x, int y, int color, int alignment)
{
    const int w = getWidth();
    const int h = getHeight();
    int left = x;
    int top = y;
    // (x, y) is the anchor the alignment refers to. With w 40 and h 20, BottomRight at (100, 50)
    // puts the top left corner at (60, 30); codes not listed keep (x, y) as that corner.
    switch (alignment) {
    case Left: top = y - h / 2; break;
    case Center: left = x - w / 2; top = y - h / 2; break;
    case Right: left = x - w; top = y - h / 2; break;
    case TopCenter: left = x - w / 2; break;
    case TopRight: left = x - w; break;
    case BottomLeft: top = y - h; break;
    case BottomCenter: left = x - w / 2; top = y - h; break;
    case BottomRight: left = x - w; top = y - h; break;
    default: break;
    }
    // Local copies, because naming a member inside the [=] lambda would capture the this pointer
    // instead of the value.
    const QFont font = m_font;
    const QVector<Run> runs = m_runs;
    const QPen pen = m_area->chart()->penOf(color, 1);
    m_area->addShape([=](QPainter &p) {
        p.save();
        p.setFont(font);
        QFontMetrics fm(font);
        int cursor = left;
        for (const Run &run : runs) {
            const int pad = run.hasBackground ? Padding : 0;
            const int runWidth = fm.horizontalAdvance(run.text) + 2 * pad;
            if (run.hasBackground)
                p.fillRect(QRect(cursor, top, runWidth, h), run.background);
            p.setPen(pen);
            // The text starts after the left padding, while the background fill covers the padding
            // on both sides.
            p.drawText(QRect(cursor + pad, top, runWidth - 2 * pad, h), Qt::AlignVCenter | Qt::AlignLeft, run.text);
            cursor += runWidth;
        }
        p.restore();
    });
}

} // namespace ChartKit
