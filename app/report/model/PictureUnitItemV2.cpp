/*
 * Writes and reads the base class's picture payload with the path included, so save and load must
 * pass the same flag.
 */
#include "app/report/model/PictureUnitItemV2.h"

namespace Ovrana {

PictureUnitItemV2::PictureUnitItemV2(int width, int height, QGraphicsItem *parent)
    : PictureUnitItem(width, height, parent)
{
}

void PictureUnitItemV2::save(QDataStream &stream)
{
    writePayload(stream, true);
}

void PictureUnitItemV2::load(QDataStream &stream)
{
    readPayload(stream, true);
}

} // namespace Ovrana
