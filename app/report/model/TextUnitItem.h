#ifndef APP_REPORT_MODEL_TEXTUNITITEM_H
#define APP_REPORT_MODEL_TEXTUNITITEM_H

#include "app/report/model/ReportCellItem.h"

#include <QStringList>

class QGraphicsTextItem;

namespace Ovrana {

// Free-text cell: a wrapped plain text whose height the cell follows.
class TextUnitItem : public ReportCellItem
{
public:
    enum { Type = ReportItemType::Text };
    static constexpr int Code = ReportItemCode::Text;

    TextUnitItem(int width, int height, int nodeFlags, QGraphicsItem *parent = nullptr);
    ~TextUnitItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override { return type == Type || ReportCellItem::isTypeOf(type); }
    int itemTypeCode() const override { return Code; }
    void save(QDataStream &stream) override;
    void load(QDataStream &stream) override;
    QVariant command(int code, const QVariant &argument) override;

    QString text() const;
    void setText(const QString &text);
    // 1 left, 2 right, 4 centred, 0 anything else.
    int textAlignment() const;
    // The text's size on paper in points (its pixel size is in page units
    // of 0.1 mm), so that an export sets it as the editor shows it.
    double textPointSize() const;
    // How far apart the text's lines stand and how far the text keeps from
    // the cell's edges, in page units, as the cell lays its text out.
    double linePitch() const;
    double textMargin() const;
    // One line of the text as the cell lays it out, and where it stands
    // below the cell's top, in page units.
    struct Line
    {
        QString text;
        qreal top = 0;
        qreal bottom = 0;
    };
    QList<Line> laidLines() const;
    // The text as the cell breaks it into lines (none for an empty text).
    QStringList lines() const;
    QList<qreal> sheetEnds() const override;
    bool holdsContent() const override { return !text().isEmpty(); }
    void setTextAlignment(int value);
    QGraphicsTextItem *textItem() const { return m_textItem; }
    // The text item's rectangle with the whole text laid out.
    QRectF laidOutRect() const;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void refreshDisplay();
    void fitHeight();

    QGraphicsTextItem *m_textItem = nullptr;
    QString m_text;
};

} // namespace Ovrana

#endif
