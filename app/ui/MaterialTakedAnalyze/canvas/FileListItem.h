#ifndef APP_UI_MATERIALTAKEDANALYZE_CANVAS_FILELISTITEM_H
#define APP_UI_MATERIALTAKEDANALYZE_CANVAS_FILELISTITEM_H

#include <QGraphicsItem>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QSizeF>
#include <QString>

namespace Ovrana {

class ButtonItem;
class GraphicsCheckBoxItem;
class PictureCacheKey;

// One card of the thumbnail strip: the picture's thumbnail, its caption, a
// check box and a delete cross shown while the pointer is over the card.
// The card carries its picture's ids in item data.
class FileListItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    enum DataRole {
        TextRole = 356,
        LibraryIdRole = 357,
        CurrentRole = 358,
        PathRole = 359,
        TakedIdRole = 360
    };

    FileListItem();
    FileListItem(const QImage &image, const QString &text, bool checkBoxState);
    ~FileListItem() override;

    void setText(const QString &text);
    QString text() const;
    void setTakedId(int takedId);
    unsigned int takedId() const;
    // Names the file its picture went on in, and takes that file's ids;
    // thumbnails cached under the old ones are dropped.
    void followPictureFile(const QString &fileName);
    void setCurrent(bool current);
    bool isCurrent() const;
    void setCheckBoxVisible(bool visible);
    bool isCheckBoxVisible() const;
    void setChecked(bool checked);
    bool isChecked() const;
    void setItemSize(const QSize &size);
    QSize itemSize() const { return m_itemSize; }
    ButtonItem *deleteButton() const { return m_pDeleteButton; }
    GraphicsCheckBoxItem *checkBox() const { return m_pCheckBox; }

    // The thumbnail from the application's cache, decoded and stored there
    // on a miss; false without the picture or its JPEG bytes.
    bool loadThumbnail(QPixmap &out);
    // The cache keys of the picture as it was and as modified.
    PictureCacheKey unmodifiedKey() const;
    PictureCacheKey modifiedKey() const;
    // The caption area of the card, in item coordinates.
    QRectF captionRect() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

signals:
    void signalRemoveMe();

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void dropCachedThumbnails();

    GraphicsCheckBoxItem *m_pCheckBox = nullptr;
    ButtonItem *m_pDeleteButton = nullptr;
    QSize m_itemSize;
    QSizeF m_itemSizeF;
    QSizeF m_thumbnailSize;
    // The thumbnail as painted, the cache key of the pixmap it was scaled
    // from and the size it was scaled to.
    QPixmap m_shownThumbnail;
    qint64 m_shownSourceKey = 0;
    QSize m_shownSize;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_CANVAS_FILELISTITEM_H
