#ifndef SENV_SVC_MODEL_GRAPHICSITEM_OUTPUTPIXMAP_H
#define SENV_SVC_MODEL_GRAPHICSITEM_OUTPUTPIXMAP_H

#include <QPixmap>

namespace Ovrana {

// The pictures a report cell or page entry offers its painter and the
// exported documents.
class OutputPixmap
{
public:
    virtual ~OutputPixmap() = default;

    // The picture made afresh.
    virtual QPixmap outputPixmap() { return QPixmap(); }
    // The picture the painter draws.
    virtual QPixmap cachedOutputPixmap() { return QPixmap(); }
    // The picture for exported documents.
    virtual QPixmap outputPixmapOrPlaceholder() { return outputPixmap(); }

    // The painters' names for the same three.
    QPixmap sourcePixmap() { return outputPixmap(); }
    QPixmap previewPixmap() { return cachedOutputPixmap(); }
    QPixmap exportPixmap() { return outputPixmapOrPlaceholder(); }
};

} // namespace Ovrana

#endif
