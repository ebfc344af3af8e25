#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_SCALEDPIXMAPFINISHEDSIGNALSENDER_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_SCALEDPIXMAPFINISHEDSIGNALSENDER_H

#include <QImage>
#include <QObject>
#include <QSize>

namespace Ovrana {

// Carries one finished smooth copy from a pool thread back to the GUI
// thread. The copy travels as a QImage, which may be made off the GUI thread.
class ScaledPixmapFinishedSignalSender : public QObject
{
    Q_OBJECT
signals:
    void signalScalePixmapFinished(QImage scaledPixmap, QSize pictureSize);
};

} // namespace Ovrana

#endif
