#ifndef PLATFORM_TESSELCONTROL_CTOOLTIP_H
#define PLATFORM_TESSELCONTROL_CTOOLTIP_H

#include <QPoint>
#include <QString>

class QWidget;

namespace TesselControl {

// The library's tool tip: one tip at a time, at a global position. The
// last text and position stay readable until the tip is hidden.
class CToolTip
{
public:
    // A null position puts the tip under `widget`'s bottom-left corner, or at
    // the cursor without a widget. An empty text hides the tip.
    static void showText(const QPoint &globalPos, const QString &text, QWidget *widget = nullptr);
    static void showText(const QString &text, const QPoint &globalPos);
    static void hideTipImmediately();

    static QString lastText();
    static QPoint lastPos();
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CTOOLTIP_H
