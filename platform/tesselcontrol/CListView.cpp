#include "platform/tesselcontrol/CListView.h"

namespace TesselControl {

CListView::CListView(QWidget *parent)
    : QListView(parent)
    , CAbstractItemView(this)
{
    setFrameShape(QFrame::NoFrame);
}

} // namespace TesselControl
