#ifndef APP_REPORT_MODEL_TABLETEXTCELLITEM_H
#define APP_REPORT_MODEL_TABLETEXTCELLITEM_H

#include "app/report/model/TableCellItem.h"

#include <QFont>
#include <QStringList>
#include <QString>

namespace Ovrana {

// A grid cell with a text. It shows the whole text, wrapped to its width;
// its height follows the text.
class TableTextCellItem : public TableCellItem
{
public:
    static constexpr int Margin = 4;

    TableTextCellItem(int row, int column, TableGrid *grid, QGraphicsItem *parent = nullptr);
    ~TableTextCellItem() override;

    void setWidth(double width) override;
    void setHeight(double height) override;
    void setAlignment(int flags) override;
    QRectF textBoundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QString text() const { return m_text; }
    void setText(const QString &text);
    QString displayText() const { return m_displayText; }
    // The text as the cell breaks it into lines (none for an empty text),
    // and how far apart the lines stand, in page units: the documents keep
    // both, whatever their own font's widths.
    QStringList lines() const;
    double linePitch() const;
    // The foot of each line below the cell's top, as the cell paints it.
    QList<qreal> lineEnds() const;
    // Kept as the tables set it; every text wraps the same way.
    bool wrap() const { return m_wrap; }
    void setWrap(bool wrap);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);

    // 38 px for a Chinese interface, else 37.
    static int fontPixelSize(int language);

private:
    void refreshDisplayText();

    QString m_text;
    bool m_wrap = false;
    int m_margin = Margin;
    QFont m_font;
    QString m_displayText;
};

} // namespace Ovrana

#endif
