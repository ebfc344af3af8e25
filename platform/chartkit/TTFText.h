#ifndef PLATFORM_CHARTKIT_TTFTEXT_H
#define PLATFORM_CHARTKIT_TTFTEXT_H

#include <QColor>
#include <QFont>
#include <QString>
#include <QVector>

namespace ChartKit {

class DrawArea;

// A text to draw on a draw area. The text may hold the markup
// "<*font,bgColor=RRGGBB*>" (what follows stands on that background) and
// "<*font*>" (back to no background); other markup attributes are ignored.
class TTFText
{
public:
    TTFText(DrawArea *area, const QString &text, const QString &font, double fontSize);

    struct Run
    {
        QString text;
        bool hasBackground = false;
        QColor background;
    };

    // Draws at (x, y) with the given alignment code (4 left, 6 right, ...).
    void draw(int x, int y, int color, int alignment = 7);
    void destroy() { delete this; }
    int getWidth() const;
    int getHeight() const;
    QString plainText() const;
    const QVector<Run> &runs() const { return m_runs; }
    static QVector<Run> parseMarkup(const QString &text);

private:
    DrawArea *m_area;
    QVector<Run> m_runs;
    QFont m_font;
};

} // namespace ChartKit

#endif // PLATFORM_CHARTKIT_TTFTEXT_H
