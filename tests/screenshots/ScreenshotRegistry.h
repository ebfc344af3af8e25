#ifndef TESTS_SCREENSHOTS_SCREENSHOTREGISTRY_H
#define TESTS_SCREENSHOTS_SCREENSHOTREGISTRY_H

#include <QString>
#include <QStringList>

#include <functional>
#include <map>

class QWidget;

// Each shot runs in a process of its own: it builds whatever application
// object it needs, shows its window (never execs it), saves one PNG to
// `outPng` with saveWidgetShot and returns 0 on success.
using ScreenshotFunction = std::function<int(int argc, char **argv, const QString &outPng)>;

std::map<QString, ScreenshotFunction> &screenshotRegistry();

struct ScreenshotRegistration
{
    ScreenshotRegistration(const char *name, ScreenshotFunction function)
    {
        screenshotRegistry()[QString::fromLatin1(name)] = std::move(function);
    }
};

// Shows the widget, lets it lay out and paint, grabs it and writes a PNG.
bool saveWidgetShot(QWidget *widget, const QString &outPng);

#endif // TESTS_SCREENSHOTS_SCREENSHOTREGISTRY_H
