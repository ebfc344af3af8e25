#ifndef SENV_SVC_MODEL_GRAPHICSITEM_OUTPUTPIXMAP_H
#define SENV_SVC_MODEL_GRAPHICSITEM_OUTPUTPIXMAP_H

#include <QPixmap>

namespace Ovrana {

// What a report cell or page-list entry hands to the painters that show its
// picture.
class OutputPixmap
{
public:
    virtual ~OutputPixmap() = default;

    // The full-resolution picture, made afresh.
    virtual QPixmap outputPixmap() { return QPixmap(); }
    // The picture the cell's painter draws as it stands, unscaled.
    virtual QPixmap cachedOutputPixmap() { return QPixmap(); }
    // The picture written into exported documents.
    virtual QPixmap outputPixmapOrPlaceholder() { return outputPixmap(); }

    // The painters' names for the same three.
    QPixmap sourcePixmap() { return outputPixmap(); }
    QPixmap previewPixmap() { return cachedOutputPixmap(); }
    QPixmap exportPixmap() { return outputPixmapOrPlaceholder(); }
};

} // namespace Ovrana

#endif
