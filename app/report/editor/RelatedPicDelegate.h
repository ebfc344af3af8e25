#ifndef APP_REPORT_EDITOR_RELATEDPICDELEGATE_H
#define APP_REPORT_EDITOR_RELATEDPICDELEGATE_H

#include <QPixmap>
#include <QStyledItemDelegate>

namespace Ovrana {

// A picture tile with its file name; hovering a tile numbers its
// radiometric cell on the page.
class RelatedPicDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int TileWidth = 174;
    static constexpr int TileHeight = 134;

    explicit RelatedPicDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPixmap m_placeholder;
};

} // namespace Ovrana

#endif
