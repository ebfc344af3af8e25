#ifndef APP_REPORT_MODEL_ENTRYITEM_H
#define APP_REPORT_MODEL_ENTRYITEM_H

#include "senv/svc/model/graphicsItem/GraphicsItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "senv/svc/model/graphicsItem/GraphicsLayoutItem.h"

#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>

namespace Ovrana {

class EntryContainer;

// Scene-item type numbers of the page list.
namespace PageListItemType {
enum : int {
    Entry = 65824,
    CoverEntry = 65825,
    SummaryEntry = 65826,
    ContentEntry = 65827,
    AppendixEntry = 65828,
    Container = 66113,
};
}

// One page of the report in the page list: a fixed-size thumbnail with a
// caption below it. The entry owns its page. Entries stay at item position
// (0, 0) in their container; their rectangles carry the layout position.
class EntryItem : public GraphicsItem, public GraphicsLayoutItem
{
public:
    enum { Type = PageListItemType::Entry };
    static constexpr int CaptionPixelSize = 12;

    // The painter is owned from now on; the page is owned and may be null.
    EntryItem(const QSizeF &size, ShapeEntity *painter, QGraphicsItem *parent = nullptr);
    ~EntryItem() override;

    int type() const override { return Type; }
    bool isTypeOf(int type) const override;
    QRectF entityGeometry() const override { return layoutPosition(); }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    void setGeometry(const QRectF &rect) override;

    virtual void setThumbnail(const QPixmap &pixmap);
    virtual QPixmap thumbnail() const;
    // Called by the container just before it removes its entries.
    virtual void cancelThumbnailTask();

    QSizeF entrySize() const { return m_size; }
    // The entry's rectangle: its layout position with its fixed size.
    QRectF layoutPosition() const { return QRectF(m_layoutPos, m_size); }
    // Where the thumbnail goes: the entry shrunk by 4 on three sides and by
    // 28 at the bottom, which leaves room for the caption.
    QRectF thumbnailRect() const;
    QRectF captionRect() const;

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);

    ReportPageItemObj *page() const { return m_page; }
    // The container holding the entry, or null.
    EntryContainer *container() const;

    // The item as an entry, or null; nothing is read before its type is.
    static EntryItem *entryOf(QGraphicsItem *item);

protected:
    QSizeF sizeHint(Qt::SizeHint which, const QSizeF &constraint = QSizeF()) const override;

    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

    // Kinds hand their page over once they have it.
    void setPage(ReportPageItemObj *page) { m_page = page; }

private:
    bool isOutsideViewport() const;

    QSizeF m_size;
    QPointF m_layoutPos;
    QString m_caption;
    // Guarded: a page deleted behind the entry's back is not deleted twice.
    QPointer<ReportPageItemObj> m_page;
};

} // namespace Ovrana

#endif
