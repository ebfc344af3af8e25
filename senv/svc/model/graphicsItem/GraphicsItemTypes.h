#ifndef SENV_SVC_MODEL_GRAPHICSITEM_GRAPHICSITEMTYPES_H
#define SENV_SVC_MODEL_GRAPHICSITEM_GRAPHICSITEMTYPES_H

namespace Ovrana {

// Type numbers of the scene items. Items of the framework answer a number
// strictly between 65727 and 66048 and know their bases through isTypeOf.
namespace ItemType {
enum : int {
    FrameworkFirst = 65728,
    Graphics = 65728,
    WithNodes = 65729,
    RectWithNodes = 65730,
    RectWithNodesInLayout = 65731,
    Node = 65744,
    ParallelNode = 65745,
    VerticalNode = 65746,
    Measure = 65760,
    PointMeasure = 65761,
    LineMeasure = 65762,
    RectMeasure = 65763,
    EggMeasure = 65764,
    CircleMeasure = 65765,
    PolygonMeasure = 65766,
    PolyLineMeasure = 65767,
    Triangle = 65760,
    FeaturePoint = 65761,
    ReportCellFirst = 65792,
    PageListFirst = 65824,
    FrameworkEnd = 66048,
    PolyLinePreview = 66048,
    Text = 66049,
    ForegroundText = 66050,
};
}

inline bool isFrameworkItemType(int type)
{
    return type > ItemType::FrameworkFirst - 1 && type < ItemType::FrameworkEnd;
}

} // namespace Ovrana

#endif
