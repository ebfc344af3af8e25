// The measurement-parameter dock beside an offline picture with a rectangle
// rule selected: once in Celsius and metres, once in Fahrenheit and feet.
#include "ScreenshotRegistry.h"

#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "tests/app/ui/MaterialTakedAnalyze/ParamDockFixture.h"

#include <QApplication>
#include <QTranslator>

namespace {

// Builds the dock without a main window and saves it, with `imperial` choosing the units of both
// shots. The order matters: organization and application names come first, since a default
// QSettings takes its storage place from them, and the units are written before the dock is
// created, so it starts out with them.
int shootParamDock(int argc, char **argv, const QString &out, bool imperial)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vuruvazuza"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    QTranslator english;
    // load() gives false when the file is missing, and the shot then goes on with the untranslated
    // texts.
    if (english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")))
        app.installTranslator(&english);
    // Both cases write their unit, so neither shot depends on one stored earlier.
    Ovrana::InternationalSetting().setTempUnit(imperial ? Ovrana::InternationalSetting::Fahrenheit
                                                        : Ovrana::InternationalSetting::Celsius);
    Ovrana::InternationalSetting().setLengthUnit(imperial ? Ovrana::InternationalSetting::Feet
                                                          : Ovrana::InternationalSetting::Meter);
    paramDockFixture::Fixture fixture;
    Ovrana::ParamSettingDock dock;
    dock.resize(375, 560);
    dock.onUpdateWidget(fixture.offlineId, imperial ? 0 : 5);
    return saveWidgetShot(&dock, out) ? 0 : 1;
}

} // namespace

static ScreenshotRegistration celsiusShot("paramdock_celsius", [](int argc, char **argv, const QString &out) {
    return shootParamDock(argc, argv, out, false);
});

static ScreenshotRegistration imperialShot("paramdock_fahrenheit_feet", [](int argc, char **argv, const QString &out) {
    return shootParamDock(argc, argv, out, true);
});
