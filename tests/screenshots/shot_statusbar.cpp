// The analysis status bar in manual AGC on the target range with its ruler,
// the device panel of its hint label, and the picture-information dock of
// an offline picture with a text remark and a voice remark.
#include "ScreenshotRegistry.h"

#include "app/ui/MaterialTakedAnalyze/ResultDockFixture.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/DeviceMoreInfoTip.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/HintLabel.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/StatusBar.h"
#include "app/ui/MaterialTakedAnalyze/dock/PictureInfoDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/pictureInfo/InfoDockFixture.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "tests/app/control/picfile/PictureFixtures.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Labels are made transparent so that they show the background of the widget beneath them and do
// not paint a box of their own.
const char *darkStyle = "QWidget{background-color:#1E2128; color:#FFFFFF;}"
                        "QLabel{background:transparent;}";

// Builds the picture for the status bar shots. The range and device texts are set in the record
// before it is moved into the picture; the record must not be read afterwards. Passed to the
// fixture as a factory function.
Ovrana::TakedMaterial *manualPicture()
{
    Ovrana::HotPicTakedMaterialRecord record = resultDockFixture::record(false, true);
    record.pseudoColorSettings.rangeMode = 2;
    record.pseudoColorSettings.spanMin = 22.5f;
    record.pseudoColorSettings.spanMax = 31.0f;
    record.deviceTexts[1] = "Model X";
    record.deviceTexts[2] = "SN-0042-7781";
    Ovrana::HotPicTakedMaterial *picture = irFixtures::cameraPicture(std::move(record));
    // The reading of 20 lies below the span's lower end of 22.5, so the manual range does not
    // simply match the measured values.
    picture->rule(0)->setResult(resultDockFixture::result("G", 30.0f, 20.0f, 25.0f));
    return picture;
}

// Shared by both status bar shots: without `tip` the bar is saved, with it the panel opened by a
// press on the hint label.
int shootStatusBar(int argc, char **argv, const QString &out, bool tip)
{
    QApplication app(argc, argv);
    // Default QSettings objects take their location from these two names, so they are set before
    // any setting is touched.
    QCoreApplication::setOrganizationName(QStringLiteral("vuruvazuza"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    // The unit is fixed before the picture and the bar exist, so the shot does not depend on a
    // unit left from an earlier run.
    Ovrana::InternationalSetting().setTempUnit(0);
    resultDockFixture::Fixture fixture(manualPicture);
    Ovrana::StatusBar bar;
    bar.setStyleSheet(QLatin1String(darkStyle));
    bar.initMenuActions(nullptr);
    bar.resize(1138, 48);
    bar.show();
    bar.onUpdateWidget(fixture.takedId, 0);
    if (!tip)
        return saveWidgetShot(&bar, out) ? 0 : 1;
    // Waits up to 5000 ms for the window to appear, so that the global position computed below is
    // meaningful. The result is not checked; after a timeout the press is sent anyway.
    QTest::qWaitForWindowExposed(&bar, 5000);
    Ovrana::HintLabel *hint = bar.hintLabel();
    // Carries the same point twice, in label and in screen coordinates, because a handler may
    // place a popup from the global one.
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(5, 5), hint->mapToGlobal(QPoint(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers the press at once, so the label has handled it by the time tip() is
    // read.
    QApplication::sendEvent(hint, &press);
    return saveWidgetShot(hint->tip(), out) ? 0 : 1;
}

// Saves the information dock for a picture that also has a visible photo, a text remark and a
// position.
int shootPictureDock(int argc, char **argv, const QString &out)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("vuruvazuza"));
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    Ovrana::InternationalSetting().setTempUnit(2);
    Ovrana::InternationalSetting().setLengthUnit(0);
    QTemporaryDir dir;
    const std::string path = (dir.path() + QStringLiteral("/IR_0042.jpg")).toStdString();
    // The factory captures by reference; the folder and path are declared before the fixture and
    // therefore outlive it.
    resultDockFixture::Fixture fixture([&]() -> Ovrana::TakedMaterial * {
        Ovrana::TakedMaterial *picture = infoDockFixture::offlinePicture(path, infoDockFixture::monoFixture());
        // If the picture is not of the radiometric type the extras are skipped and the plain
        // picture is used, so the dock is still saved but with less in it.
        auto *radiometric = dynamic_cast<Ovrana::IRTakedMaterial *>(picture);
        if (radiometric) {
            const QByteArray jpeg = fixtures::plainJpeg(320, 240);
            Ovrana::TakedDataBlock visible;
            visible.kind = Ovrana::TakedDataBlock::FileBytes;
            visible.bytes.assign(jpeg.begin(), jpeg.end());
            radiometric->setVisibleJpegBlock(visible);
            Ovrana::TextRemarkRecord remark;
            remark.kind = 7;
            // The tab inside the text lets the shot show how the dock lays out whitespace in a
            // long remark.
            remark.text = "Hot joint on the left breaker,\tcheck again after the repair next week.";
            radiometric->setTextRemark(remark);
            radiometric->setPosition({22.5, 113.25, 12.9, 0});
        }
        return picture;
    });
    Ovrana::PictureInfoDock dock;
    dock.setStyleSheet(QLatin1String(darkStyle));
    dock.resize(420, 760);
    dock.show();
    // The dock is given the picture by id, so the fixture has to stay alive until the save is
    // done.
    dock.onUpdateWidget(fixture.takedId, 0);
    return saveWidgetShot(&dock, out) ? 0 : 1;
}

} // namespace

static ScreenshotRegistration statusBarShot("statusbar_manual", [](int argc, char **argv, const QString &out) {
    return shootStatusBar(argc, argv, out, false);
});

// Differs from the previous shot in the last argument alone, which adds the press and saves the
// panel instead of the bar.
static ScreenshotRegistration deviceTipShot("statusbar_device_tip", [](int argc, char **argv, const QString &out) {
    return shootStatusBar(argc, argv, out, true);
});

static ScreenshotRegistration pictureDockShot("picture_info_dock", [](int argc, char **argv, const QString &out) {
    return shootPictureDock(argc, argv, out);
});
