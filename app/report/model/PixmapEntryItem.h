#ifndef APP_REPORT_MODEL_PIXMAPENTRYITEM_H
#define APP_REPORT_MODEL_PIXMAPENTRYITEM_H

#include "app/report/model/EntryItem.h"

namespace Ovrana {

class PixmapEntity;

// The entries of the cover, summary and appendix pages: 82 x 112, showing
// a picture of their page that the editor refreshes.
class PixmapEntryItem : public EntryItem
{
public:
    static constexpr qreal Width = 82;
    static constexpr qreal Height = 112;

    explicit PixmapEntryItem(QGraphicsItem *parent = nullptr);

    // Drops the painter's scaled copy, so the next paint rescales.
    void setThumbnail(const QPixmap &pixmap) override;
    QPixmap thumbnail() const override;

protected:
    // The page's own picture, taken once the kind has its page.
    void takePageThumbnail();

private:
    PixmapEntity *pixmapEntity() const;
};

} // namespace Ovrana

#endif
