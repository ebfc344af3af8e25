#ifndef PLATFORM_TESSELCONTROL_CSCROLLBARDELEGATE_H
#define PLATFORM_TESSELCONTROL_CSCROLLBARDELEGATE_H

#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QScrollBar;

namespace TesselControl {

// Styles a view's scroll bars. A hidden bar (hideScrollBar) gives way to a
// thin bar of the delegate's own that floats over the view's edge and shows
// only while there is something to scroll.
class CScrollBarDelegate : public QObject
{
    Q_OBJECT

public:
    explicit CScrollBarDelegate(QAbstractScrollArea *view);

    // 1 horizontal, 2 vertical, 3 both.
    void hideScrollBar(int orientations);
    void hideScrollBar(Qt::Orientation orientation);
    // true: both bars.
    void hideScrollBar(bool hide);
    bool isScrollBarHidden(Qt::Orientation orientation) const;
    QScrollBar *overlayScrollBar(Qt::Orientation orientation) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QAbstractScrollArea> m_view;
    QScrollBar *m_overlays[2] = {nullptr, nullptr};
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CSCROLLBARDELEGATE_H
