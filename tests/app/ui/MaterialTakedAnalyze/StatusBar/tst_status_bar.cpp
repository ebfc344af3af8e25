/*
 * Checks how the status bar follows the current picture: which controls it shows, which
 * temperature range the ruler covers and which limits it writes back. A Fixture registers a
 * picture, setUp() starts and shows a bar, and onUpdateWidget() with the picture's id makes the
 * bar read it. User actions then go through the check box, the menu action or the range buttons.
 * The temperature unit and the range relevance are settings that outlive a single bar, so init()
 * and cleanup() reset the unit, and tests set the relevance where they depend on it.
 */
#include "../ResultDockFixture.h"
#include "../../../control/takedMaterial/TakedTestServer.h"

#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/DeviceMoreInfoTip.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/HintLabel.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/DoubleSliderRuler.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/StatusBar.h"
#include "platform/tesselcontrol/CRadioIconGroup.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using Ovrana::StatusBar;
using resultDockFixture::Fixture;

namespace {

// A camera picture whose whole-picture rule measured 20.0 .. 30.0 degC, in
// the given AGC mode with the given manual limits.
Ovrana::TakedMaterial *makePicture(int agcMode, float manualLow, float manualHigh,
                                   const std::string &serial = "SN-1")
{
    // The colour settings carry the mode and limits under test. In these tests mode 1 leaves the
    // check box clear and mode 2 checks it and brings up the ruler.
    Ovrana::HotPicTakedMaterialRecord record = resultDockFixture::record(false, true);
    record.pseudoColorSettings.rangeMode = std::uint8_t(agcMode);
    record.pseudoColorSettings.spanMin = manualLow;
    record.pseudoColorSettings.spanMax = manualHigh;
    record.deviceTexts[0] = "Maker";
    // Text 1 is what the model label shows, and text 2 is the serial number of the device tip; an
    // empty serial hides that row.
    record.deviceTexts[1] = "Model X";
    record.deviceTexts[2] = serial;
    Ovrana::HotPicTakedMaterial *picture = irFixtures::cameraPicture(std::move(record));
    // Maximum comes before minimum here. These two give the ruler its marks at 20 and 30 degrees.
    picture->rule(0)->setResult(resultDockFixture::result("G", 30.0f, 20.0f, 25.0f));
    return picture;
}

// Reads the settings from the picture at each call, so a test sees what the bar has written since
// the last look.
Ovrana::PseudoColorSettings colouring(const Fixture &fixture)
{
    return fixture.picture()->getPseudoColorSettings();
}

} // namespace

// Every test makes its own bar and, where needed, its own tab window and picture. The tab is
// declared before the bar and so outlives it, as displayAction() points to an action of that tab.
class StatusBarTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void initMenuActions();
    void checkBoxAndMenuAct();
    void refreshFindsManualModeSilently();
    void automaticModeShowsOnlyCheckBox();
    void manualRanges_data();
    void manualRanges();
    void plainJpegAfterRadiometric();
    void deviceTip();
    void unknownIdsChangeNothing();
    void resetAndEnable();

private:
    void setUp(StatusBar &bar, Ovrana::TabWindow *tab = nullptr);
};

// Starts every test and every data row in Celsius, since the Fahrenheit rows of manualRanges()
// change a setting that later InternationalSetting objects read too.
void StatusBarTest::init()
{
    Ovrana::InternationalSetting().setTempUnit(0);
}

// Also runs after a failed test, so a Fahrenheit row leaves nothing behind when the program ends.
void StatusBarTest::cleanup()
{
    Ovrana::InternationalSetting().setTempUnit(0);
}

// Connects the bar to the menu of `tab`, or to none if it is null, and shows it. The bar has to be
// on screen because isVisible() is false for each child of a hidden window.
void StatusBarTest::setUp(StatusBar &bar, Ovrana::TabWindow *tab)
{
    bar.initMenuActions(tab);
    bar.resize(1138, 48);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
}

void StatusBarTest::initMenuActions()
{
    // Set to 0 first, so that the 1 found after setUp() can only come from the starting bar.
    Ovrana::InternationalSetting().setTempRangeRelev(0);
    Ovrana::TabWindow tab;
    StatusBar bar;
    setUp(bar, &tab);
    QCOMPARE(int(Ovrana::InternationalSetting().tempRangeRelev()), 1);
    // Before a picture is read only the empty bar is visible; the picture id is 0 and the mode is
    // 1.
    QVERIFY(!bar.agcCheckBox()->isVisible());
    QVERIFY(!bar.ruler()->isVisible());
    QVERIFY(!bar.switchButton()->isVisible());
    QVERIFY(!bar.deviceModelLabel()->isVisible());
    QCOMPARE(bar.switchButton()->count(), 2);
    QCOMPARE(bar.switchButton()->checkedItem(), 1);
    QCOMPARE(bar.currentAgcMode(), 1);
    QCOMPARE(bar.currentTakedId(), 0);
    QCOMPARE(bar.agcCheckBox()->text(), StatusBar::tr("TemperatureRangeRegueCzajhN"));
    // The bar takes over an existing entry of the display menu: it makes it checkable, gives it
    // the check box's text and keeps it disabled until a suitable picture is read.
    QAction *action = tab.getAction<Ovrana::TabWindow::DisplayMenu>(2);
    QCOMPARE(bar.displayAction(), action);
    QVERIFY(action->isVisible());
    QVERIFY(!action->isEnabled());
    QVERIFY(action->isCheckable());
    QCOMPARE(action->text(), bar.agcCheckBox()->text());

    // Without a tab window no menu action is touched.
    Ovrana::TabWindow other;
    StatusBar plain;
    plain.initMenuActions(nullptr);
    QVERIFY(!other.getAction<Ovrana::TabWindow::DisplayMenu>(2)->isCheckable());
    QCOMPARE(plain.displayAction(), nullptr);
}

void StatusBarTest::checkBoxAndMenuAct()
{
    // Declared before the bar, so it is destroyed after it. The lambda connected below holds a
    // reference to it.
    Fixture fixture([] { return makePicture(1, 0, 0); });
    Ovrana::TabWindow tab;
    StatusBar bar;
    setUp(bar, &tab);
    bar.onUpdateWidget(fixture.takedId, 0);
    QAction *action = bar.displayAction();
    QVERIFY(action->isEnabled());
    QVERIFY(!bar.agcCheckBox()->isChecked());
    QSignalSpy spy(&bar, &StatusBar::signalChangeAGCMode);
    // As the work area does: the mode goes into the picture.
    connect(&bar, &StatusBar::signalChangeAGCMode, this, [&fixture](Ovrana::AgcMode mode) {
        Ovrana::PseudoColorSettings settings = fixture.picture()->getPseudoColorSettings();
        settings.rangeMode = std::uint8_t(mode);
        fixture.picture()->setPseudoColorSettings(settings);
    });

    // One click gives one signal. The menu entry follows the box without sending a second one, and
    // the ruler and range buttons appear.
    QTest::mouseClick(bar.agcCheckBox(), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<Ovrana::AgcMode>(), Ovrana::AgcManual);
    QVERIFY(action->isChecked());
    QVERIFY(bar.ruler()->isVisible());
    QVERIFY(bar.switchButton()->isVisible());

    // The menu entry acts like a click on the box.
    action->trigger();
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<Ovrana::AgcMode>(), Ovrana::AgcAutomatic);
    QVERIFY(!bar.agcCheckBox()->isChecked());
    QVERIFY(!action->isChecked());
    QVERIFY(!bar.ruler()->isVisible());
    action->trigger();
    QCOMPARE(spy.count(), 3);
    QVERIFY(bar.agcCheckBox()->isChecked());
    QVERIFY(action->isChecked());
}

// A refresh checks the box and the menu entry for a picture that is already in manual mode. No
// mode signal may follow, because the picture's mode has not changed.
void StatusBarTest::refreshFindsManualModeSilently()
{
    Fixture fixture([] { return makePicture(2, 22, 28); });
    Ovrana::TabWindow tab;
    StatusBar bar;
    setUp(bar, &tab);
    QSignalSpy spy(&bar, &StatusBar::signalChangeAGCMode);
    bar.onUpdateWidget(fixture.takedId, 0);
    QVERIFY(bar.agcCheckBox()->isChecked());
    QVERIFY(bar.displayAction()->isChecked());
    QVERIFY(bar.ruler()->isVisible());
    QCOMPARE(bar.currentAgcMode(), 2);
    QCOMPARE(spy.count(), 0);
}

// Runs without a tab window, so it also shows that a refresh works when the bar has no menu
// action.
void StatusBarTest::automaticModeShowsOnlyCheckBox()
{
    Fixture fixture([] { return makePicture(1, 0, 0); });
    StatusBar bar;
    setUp(bar);
    bar.onUpdateWidget(fixture.takedId, 0);
    QVERIFY(bar.agcCheckBox()->isVisible());
    QVERIFY(!bar.agcCheckBox()->isChecked());
    QVERIFY(!bar.ruler()->isVisible());
    QVERIFY(!bar.switchButton()->isVisible());
    QVERIFY(bar.deviceModelLabel()->isVisible());
    QCOMPARE(bar.deviceModelLabel()->text(), QStringLiteral("Model X"));
    QVERIFY(bar.hintLabel()->isVisible());
    QCOMPARE(bar.currentTakedId(), fixture.takedId);
}

void StatusBarTest::manualRanges_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("relevance");
    QTest::addColumn<int>("click"); // switch button clicked, -1 for a normal refresh
    QTest::addColumn<float>("storedLow");
    QTest::addColumn<float>("storedHigh");
    QTest::addColumn<double>("rangeLow");
    QTest::addColumn<double>("rangeHigh");
    QTest::addColumn<double>("handleLow");
    QTest::addColumn<double>("handleHigh");
    QTest::addColumn<float>("writtenLow");
    QTest::addColumn<float>("writtenHigh");
    QTest::addColumn<int>("switchItem");
    QTest::addColumn<int>("relevanceAfter");

    QTest::newRow("target range") << 0 << 1 << -1 << 18.f << 28.f << 15.0 << 35.0 << 18.0 << 28.0 << 18.f << 28.f
                                  << 1 << 1;
    // 10..40 does not fit into 15..35. A plain refresh keeps the limits and changes the range
    // instead, so button and relevance fall to 0.
    QTest::newRow("wider than target: camera range") << 0 << 1 << -1 << 10.f << 40.f << -20.0 << 150.0 << 10.0
                                                     << 40.0 << 10.f << 40.f << 0 << 0;
    // The same limits, but now the user asks for the target range: the range wins, and 10..40 is
    // cut to 15..35 and stored.
    QTest::newRow("target button pulls limits in") << 0 << 0 << 1 << 10.f << 40.f << 15.0 << 35.0 << 15.0 << 35.0
                                                   << 15.f << 35.f << 1 << 1;
    QTest::newRow("camera range") << 0 << 0 << -1 << 16.f << 34.f << -20.0 << 150.0 << 16.0 << 34.0 << 16.f
                                  << 34.f << 0 << 0;
    // The limits are kept at least half a degree apart. From 25 and 25.2 the upper one moves to
    // 25.5, in the picture as well as on the ruler.
    QTest::newRow("limits half a degree apart") << 0 << 1 << -1 << 25.f << 25.2f << 15.0 << 35.0 << 25.0 << 25.5
                                                << 25.f << 25.5f << 1 << 1;
    // Ruler and handles use the chosen unit while the picture keeps Celsius: 15 * 1.8 + 32 = 59
    // and 35 * 1.8 + 32 = 95.
    QTest::newRow("fahrenheit, written in celsius") << 2 << 0 << 1 << 10.f << 40.f << 59.0 << 95.0 << 59.0 << 95.0
                                                    << 15.f << 35.f << 1 << 1;
    // The half degree counts in the shown unit. 25 and 25.1 are 77 and 77.18, the upper handle
    // goes to 77.5, and 0.5 / 1.8 makes that about 25.278 in Celsius.
    QTest::newRow("fahrenheit half a degree") << 2 << 1 << -1 << 25.f << 25.1f << 59.0 << 95.0 << 77.0 << 77.5
                                              << 25.f << float(25.0 + 0.5 / 1.8) << 1 << 1;
}

void StatusBarTest::manualRanges()
{
    QFETCH(int, unit);
    QFETCH(int, relevance);
    QFETCH(int, click);
    QFETCH(float, storedLow);
    QFETCH(float, storedHigh);
    QFETCH(double, rangeLow);
    QFETCH(double, rangeHigh);
    QFETCH(double, handleLow);
    QFETCH(double, handleHigh);
    QFETCH(float, writtenLow);
    QFETCH(float, writtenHigh);
    QFETCH(int, switchItem);
    QFETCH(int, relevanceAfter);

    Ovrana::InternationalSetting().setTempUnit(unit);
    Fixture fixture([=] { return makePicture(2, storedLow, storedHigh); });
    StatusBar bar;
    setUp(bar);
    // Has to follow setUp(), since starting the bar sets the relevance to 1.
    Ovrana::InternationalSetting().setTempRangeRelev(relevance);
    // The buttons start on item 1, so for the camera range they are brought in line with the
    // setting. The blocker keeps the bar from taking this for a choice by the user.
    if (relevance == 0) {
        const QSignalBlocker blocker(bar.switchButton());
        bar.switchButton()->setCheckedItem(0);
    }
    // The refresh comes first in every row, because a click only has an effect once the bar knows
    // a picture.
    bar.onUpdateWidget(fixture.takedId, 0);
    if (click >= 0)
        bar.switchButton()->button(click)->click();

    Ovrana::DoubleSliderRuler *ruler = bar.ruler();
    QVERIFY(ruler->isVisible());
    QCOMPARE(ruler->unit(), Ovrana::temperatureUnitText(unit));
    QCOMPARE(ruler->valueOf(0), rangeLow);
    QCOMPARE(ruler->valueOf(Ovrana::DoubleSliderRuler::PositionMaximum), rangeHigh);
    // The marks come from the measured 20 and 30 degrees, converted to the shown unit. In
    // Fahrenheit 20 becomes 68, a quarter of the way along 59..95.
    const double markLow = Ovrana::convertTemperature(20.0, 0, unit, false);
    const double markHigh = Ovrana::convertTemperature(30.0, 0, unit, false);
    QCOMPARE(ruler->lowerMarkPosition(), ruler->positionOf(markLow));
    QCOMPARE(ruler->upperMarkPosition(), ruler->positionOf(markHigh));
    // Within the ruler's resolution of a hundredth.
    QTRY_VERIFY2(qAbs(ruler->leftSliderValue() - handleLow) < 0.01, qPrintable(QString::number(ruler->leftSliderValue())));
    QTRY_VERIFY2(qAbs(ruler->rightSliderValue() - handleHigh) < 0.01,
                 qPrintable(QString::number(ruler->rightSliderValue())));
    // Limits are stored as float and may have passed through Fahrenheit and back, so they are
    // compared with a small tolerance.
    QVERIFY(qAbs(colouring(fixture).spanMin - writtenLow) < 0.0005f);
    QVERIFY(qAbs(colouring(fixture).spanMax - writtenHigh) < 0.0005f);
    QCOMPARE(bar.switchButton()->checkedItem(), switchItem);
    QCOMPARE(int(Ovrana::InternationalSetting().tempRangeRelev()), relevanceAfter);
}

// A manual radiometric picture comes first, so that every control is on before the plain JPEG has
// to switch it off.
void StatusBarTest::plainJpegAfterRadiometric()
{
    Fixture fixture([] { return makePicture(2, 22, 28); });
    int plainId = -1;
    // Fills in the id of the new picture, which the second refresh below needs.
    QVERIFY(fixture.collections->getWorkCollection()->addTakedMaterial(plainId, "/pictures/plain.jpg"));
    Ovrana::TabWindow tab;
    StatusBar bar;
    setUp(bar, &tab);
    bar.onUpdateWidget(fixture.takedId, 0);
    QVERIFY(bar.ruler()->isVisible());
    QVERIFY(bar.displayAction()->isChecked());

    bar.onUpdateWidget(plainId, 0);
    QVERIFY(!bar.agcCheckBox()->isVisible());
    QVERIFY(!bar.ruler()->isVisible());
    QVERIFY(!bar.switchButton()->isVisible());
    QVERIFY(!bar.displayAction()->isChecked());
    QVERIFY(!bar.displayAction()->isEnabled());
    // The device texts of the last radiometric picture stay.
    QCOMPARE(bar.deviceModelLabel()->text(), QStringLiteral("Model X"));
    QCOMPARE(bar.currentTakedId(), plainId);
}

// The tip belongs to the hint label, opens on a press or a tool-tip event and closes when the
// pointer leaves.
void StatusBarTest::deviceTip()
{
    Fixture fixture([] { return makePicture(1, 0, 0, ""); });
    StatusBar bar;
    setUp(bar);
    bar.onUpdateWidget(fixture.takedId, 0);
    Ovrana::HintLabel *hint = bar.hintLabel();
    Ovrana::DeviceMoreInfoTip *tip = hint->tip();
    QVERIFY(!tip->isVisible());
    QTest::mousePress(hint, Qt::LeftButton);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->size(), QSize(380, 60));
    // The tip is 60 pixels high and starts 64 above the hint, which leaves a gap of 4. Of its 380
    // pixels, 24 lie to the right of the hint's left edge.
    QCOMPARE(tip->pos(), hint->mapToGlobal(QPoint(0, 0)) - QPoint(356, 64));
    // No serial number: only the model row.
    QVERIFY(!tip->serialNoLabel()->isVisible());
    QVERIFY(!tip->serialNoVarLabel()->isVisible());
    QVERIFY(tip->deviceTypeLabel()->isVisible());
    QCOMPARE(tip->deviceTypeVarLabel()->text(), QStringLiteral("Model X"));
    // Sent by hand, so the result does not depend on where the real pointer is.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(hint, &leave);
    QVERIFY(!tip->isVisible());

    // A tool-tip event shows it too; both rows with both texts.
    hint->setTexts({QStringLiteral("SN-9"), QStringLiteral("Model Z")});
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), hint->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(hint, &help);
    QVERIFY(tip->isVisible());
    QVERIFY(tip->serialNoVarLabel()->isVisible());
    QCOMPARE(tip->serialNoVarLabel()->text(), QStringLiteral("SN-9"));
    hint->setTexts({QString(), QString()});
    QVERIFY(!tip->deviceTypeLabel()->isVisible());
}

void StatusBarTest::unknownIdsChangeNothing()
{
    StatusBar bar;
    setUp(bar);
    // Without managers the refresh ends silently.
    bar.onUpdateWidget(5, 0);
    QCOMPARE(bar.currentTakedId(), 0);

    Fixture fixture([] { return makePicture(2, 10, 40); });
    // Qt Test fails the test if an announced message does not appear, so this line also checks
    // that the bar reports the unknown id.
    QTest::ignoreMessage(QtDebugMsg, "MaterialTakedManagerPtr is nullptr!");
    bar.onUpdateWidget(fixture.takedId + 100, 0);
    QCOMPARE(bar.currentTakedId(), 0);
    QVERIFY(!bar.agcCheckBox()->isVisible());
    // Limits of 10..40 would be changed by the target range, so an untouched 10 shows that nothing
    // was written.
    QCOMPARE(colouring(fixture).spanMin, 10.f);
    // A switch click with no picture refreshed writes nothing either.
    QTest::ignoreMessage(QtDebugMsg, "MaterialTakedManagerPtr is nullptr!");
    // The button is hidden while no picture is read, so it is shown before the click.
    bar.switchButton()->show();
    bar.switchButton()->button(1)->click();
    QCOMPARE(colouring(fixture).spanMin, 10.f);
}

void StatusBarTest::resetAndEnable()
{
    Fixture fixture([] { return makePicture(2, 22, 28); });
    Ovrana::TabWindow tab;
    StatusBar bar;
    setUp(bar, &tab);
    bar.onUpdateWidget(fixture.takedId, 0);
    // Disabling leaves the picture and the shown controls as they are; only onResetWidget() below
    // returns the bar to its state without a picture.
    bar.onSetEnabled(false);
    QVERIFY(!bar.agcCheckBox()->isEnabled());
    QVERIFY(!bar.ruler()->isEnabled());
    bar.onSetEnabled(true);
    QVERIFY(bar.ruler()->isEnabled());
    bar.onResetWidget();
    QVERIFY(!bar.agcCheckBox()->isVisible());
    QVERIFY(!bar.ruler()->isVisible());
    QVERIFY(!bar.deviceModelLabel()->isVisible());
    QVERIFY(bar.deviceModelLabel()->text().isEmpty());
    QVERIFY(!bar.displayAction()->isChecked());
    QVERIFY(!bar.displayAction()->isEnabled());
    // The tip itself is closed, so isVisible() would be false in any case. isVisibleTo() tells
    // whether the row would show if the tip were open.
    QVERIFY(!bar.hintLabel()->tip()->deviceTypeLabel()->isVisibleTo(bar.hintLabel()->tip()));
}

// Runs all tests on one StatusBarTest object through the shared helper and passes its result on as
// the exit code.
int main(int argc, char *argv[])
{
    StatusBarTest test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_status_bar.moc"
