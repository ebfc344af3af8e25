// The landed frame pieces: the About dialog on a plain application object.
#include "ScreenshotRegistry.h"

#include "app/frame/DialogAbout.h"

#include <QApplication>

static ScreenshotRegistration aboutShot("frame_about", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    Ovrana::DialogAbout dialog;
    return saveWidgetShot(&dialog, out) ? 0 : 1;
});
