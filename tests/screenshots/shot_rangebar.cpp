// The warning-level range bar of the report editor and the parameter dock,
// 600 pixels wide, with the default levels and with levels held in Fahrenheit.
#include "ScreenshotRegistry.h"

#include "app/report/editor/TempDiffWarnSettingWidget.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QApplication>

namespace {

int shootRangeBar(int argc, char **argv, const QString &out, bool fahrenheit)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vuruvazuza"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    Ovrana::InternationalSetting().setTempUnit(Ovrana::InternationalSetting::Celsius);
    Ovrana::TempDiffWarnSettingWidget widget;
    widget.resize(600, 64);
    if (fahrenheit)
        widget.setGearTemperatures({0, 5, 10, 20, 50}, Ovrana::InternationalSetting::Fahrenheit);
    return saveWidgetShot(&widget, out) ? 0 : 1;
}

} // namespace

static ScreenshotRegistration celsiusShot("rangebar_celsius", [](int argc, char **argv, const QString &out) {
    return shootRangeBar(argc, argv, out, false);
});

static ScreenshotRegistration fahrenheitShot("rangebar_fahrenheit", [](int argc, char **argv, const QString &out) {
    return shootRangeBar(argc, argv, out, true);
});
