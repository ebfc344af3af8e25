#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PIXMAPENTITYSCALEDPIXMAPHELPER_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PIXMAPENTITYSCALEDPIXMAPHELPER_H

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>

namespace Ovrana {

class PixmapWithCacheEntity;

// Makes smooth copies for one painter on the thread pool and hands them to
// it when they still fit.
class PixmapEntityScaledPixmapHelper : public QObject
{
    Q_OBJECT
public:
    PixmapEntityScaledPixmapHelper(PixmapWithCacheEntity *entity, QObject *parent = nullptr);

    // GUI thread; false when no pool runs.
    bool scaleInBackground(const QPixmap &pixmap, const QSize &size);

public slots:
    void onScaledPixmapFinished(QPixmap scaledPixmap, QSize scaledPicSize);

private slots:
    void onScaledImageFinished(QImage scaledImage, QSize scaledPicSize);

private:
    PixmapWithCacheEntity *m_entity = nullptr;
};

} // namespace Ovrana

#endif
