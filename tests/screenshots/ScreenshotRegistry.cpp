#include "ScreenshotRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

std::map<QString, ScreenshotFunction> &screenshotRegistry()
{
    static std::map<QString, ScreenshotFunction> registry;
    return registry;
}

bool saveWidgetShot(QWidget *widget, const QString &outPng)
{
    if (!widget)
        return false;
    widget->show();
    widget->raise();
    QTest::qWaitForWindowExposed(widget, 5000);
    // Give queued layouts, timers and animations a moment to settle.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QDir().mkpath(QFileInfo(outPng).absolutePath());
    const QPixmap pixmap = widget->grab();
    return !pixmap.isNull() && pixmap.save(outPng, "PNG");
}
