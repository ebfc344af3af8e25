#ifndef SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PSEUDOCOLORENTITY_H
#define SENV_SVC_MODEL_GRAPHICSITEM_SHAPEENTITY_PSEUDOCOLORENTITY_H

#include "senv/svc/model/graphicsItem/shapeEntity/PixmapEntity.h"

#include <QFont>
#include <QString>

#include <functional>

namespace Ovrana {

// Colour bar of a palette on a dark ground, with a text above and below.
class PseudoColorEntity : public PixmapEntity
{
public:
    static constexpr int TextHeight = 24;
    static constexpr int BarWidth = 20;
    static constexpr double MinimumLabelPoints = 4;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // What paint draws, with every value taken now: the job runs on any
    // thread, without the entity. It scales the bar itself unless the
    // entity keeps a copy of its size, and keeps none.
    std::function<void(QPainter *)> paintJob();

    QString topText() const { return m_topText; }
    QString bottomText() const { return m_bottomText; }
    // Maximum first, minimum second.
    void setTexts(const QString &topText, const QString &bottomText);
    void setTopText(const QString &text) { m_topText = text; }
    void setBottomText(const QString &text) { m_bottomText = text; }
    void clear();
    void clearPixmaps() { clear(); }
    // Where the bar goes inside the bounds.
    QRect barRect() const;
    // The font of both texts: the largest up to 16 points with which each
    // fits `width` on `device` (the screen when null).
    static QFont labelFont(const QString &top, const QString &bottom, double width, QPaintDevice *device);

private:
    QString m_topText;
    QString m_bottomText;
};

} // namespace Ovrana

#endif
