#ifndef PLATFORM_TESSELCONTROL_CHEADERVIEW_H
#define PLATFORM_TESSELCONTROL_CHEADERVIEW_H

#include <QHeaderView>

namespace TesselControl {

// Header of the library's views: left-aligned captions, no highlight.
class CHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit CHeaderView(Qt::Orientation orientation = Qt::Horizontal, QWidget *parent = nullptr);
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CHEADERVIEW_H
