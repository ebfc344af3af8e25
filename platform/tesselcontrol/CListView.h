#ifndef PLATFORM_TESSELCONTROL_CLISTVIEW_H
#define PLATFORM_TESSELCONTROL_CLISTVIEW_H

#include "platform/tesselcontrol/CAbstractItemView.h"

#include <QListView>

namespace TesselControl {

// List view of the library with its scroll-bar delegate.
class CListView : public QListView, public CAbstractItemView
{
    Q_OBJECT

public:
    explicit CListView(QWidget *parent = nullptr);
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CLISTVIEW_H
