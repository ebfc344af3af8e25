/*
 * Exercises PictureInfoDock from outside: a picture with known facts is placed in a material
 * collection, its id is passed to onUpdateWidget, and the resulting label texts, row visibility
 * and button states are read back by object name. Pictures come either from an in-memory camera
 * record or from an offline container file written to a temporary directory and read back. Edits
 * go the other way, through the dock's slots into the picture. The remark editor and the remark
 * viewer are also tested without the dock. Unit settings are shared between tests, so they are put
 * back to 0 around each one.
 */
#include "InfoDockFixture.h"
#include "../../../../control/takedMaterial/TakedTestServer.h"

#include "app/ui/MaterialTakedAnalyze/dock/PictureInfoDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/RemarkFieldTextEdit.h"
#include "app/ui/MaterialTakedAnalyze/dock/TextRemark.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/DateTimeText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using Ovrana::PictureInfoDock;
using resultDockFixture::Fixture;

namespace {

// Values the dock is expected to display. A test overrides just the members it varies, and several
// expected strings elsewhere are derived from these defaults, so changing one here breaks them.
struct Facts
{
    qint64 shootTime = 1680674828;
    double first = 22.5;
    double second = 113.25;
    // The .9 fraction tells cutting from rounding: the altitude label must read 12.0000, not
    // 13.0000.
    double altitude = 12.9;
    float rangeLow = -20;
    float rangeHigh = 150;
    std::string remark = "note";
    // colourTag() expects this text to show as tag number 2.
    std::string tag = "Red";
};

// Starts from the shared radiometric record and overwrites the fields that the dock prints, so an
// expected text can be traced to one line here.
Ovrana::TakedMaterial *cameraPicture(const Facts &facts)
{
    Ovrana::HotPicTakedMaterialRecord record = resultDockFixture::record(false, true);
    record.captureInfo.shootTime = facts.shootTime;
    record.captureInfo.focalLength = 13;
    record.captureInfo.value3 = 2.0f;
    record.position = {facts.first, facts.second, facts.altitude, 0};
    record.measureParameters.rangeLow = facts.rangeLow;
    record.measureParameters.rangeHigh = facts.rangeHigh;
    // An unusual kind, so that remarkEditing() can prove that an edit replaces the text and keeps
    // the kind.
    record.textRemark.kind = 7;
    record.textRemark.text = facts.remark;
    record.descriptionTexts[0] = facts.tag;
    record.deviceTexts[0] = "Maker";
    // Row 1 holds the size expected as 640*480 in VisionResolutionLabel; rowsByType() later fills
    // row 2 for the super-resolution size.
    record.frameGeometry[1][0] = 640;
    record.frameGeometry[1][1] = 480;
    record.info.fileName = "a.jpg";
    return irFixtures::cameraPicture(std::move(record));
}

// The label is dereferenced without a check, so the name must be one the dock has.
QString text(const PictureInfoDock &dock, const char *name)
{
    return dock.label(QLatin1String(name))->text();
}

// True only when caption and value are both shown, so a negated check already passes if one of
// them is hidden. isHidden() is used because isVisible() would be false for children of a dock
// that was never shown.
bool rowShown(const PictureInfoDock &dock, const char *caption, const char *value)
{
    return !dock.label(QLatin1String(caption))->isHidden() && !dock.label(QLatin1String(value))->isHidden();
}

// Maps the global point into the target's coordinates, which may fall outside its rectangle.
// sendEvent() delivers synchronously, so the caller can check the effect on the next line.
void sendRelease(QWidget *target, const QPoint &global)
{
    QMouseEvent release(QEvent::MouseButtonRelease, target->mapFromGlobal(global), global, Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

} // namespace

// Qt Test runs the private slots as tests, pairs a slot with its _data() table, and calls init()
// and cleanup() around each table row as well.
class PictureInfoDockTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void texts_data();
    void texts();
    void fixedTexts();
    void rowsByType();
    void voiceButton_data();
    void voiceButton();
    void remarkWrapping_data();
    void remarkWrapping();
    void remarkEditing();
    void remarkOfPictureGone();
    void editorHandsTextBack();
    void colourTag();
    void unitChangesRefresh();
    void topAreaFollowsWidth();
    void resetAndUnknownIds();
    void textRemarkViewer();

private:
    // Lives as long as the test object, so rows of voiceButton() overwrite the same file in it.
    QTemporaryDir m_dir;
};

// The units are set through temporary objects and must outlast them, which is why a value left by
// one test would reach the next.
void PictureInfoDockTest::init()
{
    Ovrana::InternationalSetting().setTempUnit(0);
    Ovrana::InternationalSetting().setLengthUnit(0);
}

// Also runs after a failed check has returned early from a test, so changed units do not outlive
// it.
void PictureInfoDockTest::cleanup()
{
    init();
}

// Each row names one label and the text it must hold. Unit codes are 0 for metres and 1 for feet,
// and 0 for Celsius and 2 for Fahrenheit.
void PictureInfoDockTest::texts_data()
{
    QTest::addColumn<qint64>("shootTime");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("altitude");
    QTest::addColumn<int>("lengthUnit");
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<float>("rangeLow");
    QTest::addColumn<float>("rangeHigh");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expected");

    // Translated in the dock's own context, so the comparison holds with a translation loaded too.
    const QString unknown = PictureInfoDock::tr("Unknown");
    QTest::newRow("unknown time") << Ovrana::UnknownShootTime << 22.5 << 12.9 << 0 << 0 << -20.f << 150.f
                                  << "ShootTimeLabel" << unknown;
    QTest::newRow("time -1") << qint64(-1) << 22.5 << 12.9 << 0 << 0 << -20.f << 150.f << "ShootTimeLabel" << unknown;
    // Zero is a real time, unlike -1. The expected text is built in local time, so the row does
    // not depend on the time zone.
    QTest::newRow("time 0") << qint64(0) << 22.5 << 12.9 << 0 << 0 << -20.f << 150.f << "ShootTimeLabel"
                            << QDateTime::fromTime_t(0).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    QTest::newRow("position") << qint64(0) << 22.5 << 12.9 << 0 << 0 << -20.f << 150.f << "LatitudeLongitudeLabel"
                              << QStringLiteral("22.5000:113.2500");
    // One coordinate close to zero is enough for the unknown text, although the other is still
    // 113.25.
    QTest::newRow("position near 0") << qint64(0) << 0.00005 << 12.9 << 0 << 0 << -20.f << 150.f
                                     << "LatitudeLongitudeLabel" << unknown;
    QTest::newRow("altitude m") << qint64(0) << 22.5 << 12.9 << 0 << 0 << -20.f << 150.f << "AltitudeLabel"
                                << QStringLiteral("12.0000 ") + Ovrana::lengthUnitText(0);
    // 42.32 ft is given in metres, about 12.899; converted back, the fraction is cut and 42.0000
    // remains.
    QTest::newRow("altitude ft") << qint64(0) << 22.5 << 42.32 * 0.3048 << 1 << 0 << -20.f << 150.f << "AltitudeLabel"
                                 << QStringLiteral("42.0000 ") + Ovrana::lengthUnitText(1);
    QTest::newRow("altitude 0") << qint64(0) << 22.5 << 0.0 << 0 << 0 << -20.f << 150.f << "AltitudeLabel" << unknown;
    // -20 * 1.8 + 32 = -4 and 150 * 1.8 + 32 = 302.
    QTest::newRow("range F") << qint64(0) << 22.5 << 12.9 << 0 << 2 << -20.f << 150.f << "TempRangeLabel"
                             << QStringLiteral("-4.0~302.0 ") + Ovrana::temperatureUnitText(2);
    // Only a range with both ends at zero counts as unknown; the next row has a zero low end and
    // is printed.
    QTest::newRow("range 0..0") << qint64(0) << 22.5 << 12.9 << 0 << 0 << 0.f << 0.f << "TempRangeLabel" << unknown;
    QTest::newRow("range 0..150") << qint64(0) << 22.5 << 12.9 << 0 << 0 << 0.f << 150.f << "TempRangeLabel"
                                  << QStringLiteral("0.0~150.0 ") + Ovrana::temperatureUnitText(0);
}

void PictureInfoDockTest::texts()
{
    QFETCH(qint64, shootTime);
    QFETCH(double, first);
    QFETCH(double, altitude);
    QFETCH(int, lengthUnit);
    QFETCH(int, tempUnit);
    QFETCH(float, rangeLow);
    QFETCH(float, rangeHigh);
    QFETCH(QString, label);
    QFETCH(QString, expected);

    // Units must be set before the update, because the texts are compared without a further
    // refresh.
    Ovrana::InternationalSetting().setTempUnit(tempUnit);
    Ovrana::InternationalSetting().setLengthUnit(lengthUnit);
    Facts facts;
    facts.shootTime = shootTime;
    facts.first = first;
    facts.altitude = altitude;
    facts.rangeLow = rangeLow;
    facts.rangeHigh = rangeHigh;
    // The lambda captures facts by reference, so facts is declared first and outlives the fixture.
    Fixture fixture([&] { return cameraPicture(facts); });
    PictureInfoDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    QCOMPARE(dock.label(label)->text(), expected);
}

void PictureInfoDockTest::fixedTexts()
{
    Fixture fixture([] { return cameraPicture(Facts()); });
    PictureInfoDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    QCOMPARE(dock.currentTakedId(), fixture.takedId);
    QCOMPARE(text(dock, "PicNameLabel"), QStringLiteral("a.jpg"));
    QCOMPARE(text(dock, "LansLabel"), QStringLiteral("13 mm"));
    QCOMPARE(text(dock, "TimesMirrorLabel"), QStringLiteral("2"));
    QCOMPARE(text(dock, "ManufacturerLabel"), QStringLiteral("Maker"));
    QCOMPARE(text(dock, "ThermalResolutionLabel"), QStringLiteral("%1*%2").arg(irFixtures::width).arg(irFixtures::height));
    QCOMPARE(text(dock, "VisionResolutionLabel"), QStringLiteral("640*480"));
    QCOMPARE(text(dock, "TextRemarkTextEdit"), QStringLiteral("note"));
    QVERIFY(!dock.textButton()->isHidden());
}

// Uses one dock for a plain, a radiometric and a super-resolution picture in turn, so rows hidden
// by one update must be restored by a later one.
void PictureInfoDockTest::rowsByType()
{
    Fixture fixture([] { return cameraPicture(Facts()); });
    int plainId = -1;
    QVERIFY(fixture.collections->getWorkCollection()->addTakedMaterial(plainId, "/pictures/plain.jpg"));
    PictureInfoDock dock;
    dock.onUpdateWidget(plainId, 0);
    QVERIFY(!rowShown(dock, "label2", "ThermalResolutionLabel"));
    QVERIFY(!rowShown(dock, "label3", "VisionResolutionLabel"));
    QVERIFY(!rowShown(dock, "label4", "TempRangeLabel"));
    QVERIFY(dock.voiceButton()->isHidden());
    QVERIFY(!dock.textButton()->isHidden());
    QCOMPARE(dock.currentTakedId(), plainId);

    // A radiometric picture brings the rows back.
    dock.onUpdateWidget(fixture.takedId, 0);
    QVERIFY(rowShown(dock, "label2", "ThermalResolutionLabel"));
    QVERIFY(rowShown(dock, "label3", "VisionResolutionLabel"));
    QVERIFY(rowShown(dock, "label4", "TempRangeLabel"));
    QVERIFY(!rowShown(dock, "pPseudoColResLabel", "pPseudoColSuperResolution"));

    // A super-resolution picture shows its size.
    Ovrana::FrameInfo info;
    // The flag and the size in row 2, columns 2 and 3, are both set before the update that must
    // reveal the row. The geometry is read, changed and written back so its other entries survive.
    info.values[0] = 1;
    fixture.picture()->setFrameInfo(info);
    Ovrana::FrameGeometry geometry = fixture.picture()->getFrameGeometry();
    geometry.values[2][2] = 128;
    geometry.values[2][3] = 96;
    fixture.picture()->setFrameGeometry(geometry);
    // The id is the one already displayed, so the dock must not skip an update just because the id
    // is unchanged.
    dock.onUpdateWidget(fixture.takedId, 0);
    QVERIFY(rowShown(dock, "pPseudoColResLabel", "pPseudoColSuperResolution"));
    QCOMPARE(text(dock, "pPseudoColSuperResolution"), QStringLiteral("128*96"));
}

// Type 3 selects the offline container picture and any other value the camera picture, for which
// the voice flag has no effect.
void PictureInfoDockTest::voiceButton_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("voice");
    QTest::addColumn<bool>("shown");
    QTest::newRow("offline with voice") << 3 << true << true;
    QTest::newRow("offline without voice") << 3 << false << false;
    QTest::newRow("camera") << 2 << false << false;
}

void PictureInfoDockTest::voiceButton()
{
    QFETCH(int, type);
    QFETCH(bool, voice);
    QFETCH(bool, shown);
    const std::string path = (m_dir.path() + QStringLiteral("/voice.jpg")).toStdString();
    // Empty bytes make offlinePicture() write a default voice block. The AAC file is found through
    // KORVESSA_SOURCE_DIR; if it cannot be read, the bytes are empty as well and the row with
    // voice fails.
    const QByteArray bytes = voice ? infoDockFixture::monoFixture() : QByteArray();
    Fixture fixture([&]() -> Ovrana::TakedMaterial * {
        return type == 3 ? infoDockFixture::offlinePicture(path, bytes) : cameraPicture(Facts());
    });
    PictureInfoDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    QCOMPARE(!dock.voiceButton()->isHidden(), shown);
    if (shown) {
        // Calls the slot directly instead of clicking, then checks that the player window opened
        // and that the AAC data was converted.
        dock.onVoiceRemarkToolButton();
        QVERIFY(dock.voiceRemark()->isVisible());
        QVERIFY(dock.voiceRemark()->lastConversionSucceeded());
        dock.voiceRemark()->hide();
    }
}

// A tab becomes four spaces. An empty remark still takes one line, and an ending line feed opens a
// second one.
void PictureInfoDockTest::remarkWrapping_data()
{
    QTest::addColumn<QString>("remark");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("lines");
    QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("a    b") << 1;
    QTest::newRow("empty") << QString() << QString() << 1;
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a\nb") << 2;
    QTest::newRow("ending line feed") << QStringLiteral("a\n") << QStringLiteral("a\n") << 2;
}

void PictureInfoDockTest::remarkWrapping()
{
    QFETCH(QString, remark);
    QFETCH(QString, shown);
    QFETCH(int, lines);
    Facts facts;
    facts.remark = remark.toStdString();
    Fixture fixture([&] { return cameraPicture(facts); });
    PictureInfoDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    QLabel *value = dock.label(QStringLiteral("TextRemarkTextEdit"));
    QCOMPARE(value->text(), shown);
    // The label reserves 16 pixels per line, so "a\nb" needs at least 32.
    QCOMPARE(value->minimumHeight(), 16 * lines);
}

void PictureInfoDockTest::remarkEditing()
{
    // A long remark breaks into lines of about the caption's 150 pixels,
    // measured with a 12-point default font.
    const QString longRemark = QString(120, QLatin1Char('m'));
    QFont font;
    font.setPointSize(12);
    const QFontMetrics metrics(font);
    int lines = 0;
    const QString wrapped = PictureInfoDock::wrapRemark(longRemark, 150, &lines);
    // Wrapping may only insert line feeds: with them removed, the 120 characters must be
    // unchanged.
    QCOMPARE(QString(wrapped).remove(QLatin1Char('\n')), longRemark);
    QCOMPARE(lines, wrapped.count(QLatin1Char('\n')) + 1);
    // Total width divided by 150, rounded up. Breaks fall between whole characters, so the real
    // count may differ by one, and a line may overshoot by up to the widest character.
    const int expected = qCeil(metrics.boundingRect(longRemark).width() / 150.0);
    QVERIFY2(qAbs(lines - expected) <= 1, qPrintable(QStringLiteral("%1 %2").arg(lines).arg(expected)));
    for (const QString &line : wrapped.split(QLatin1Char('\n')))
        QVERIFY(metrics.boundingRect(line).width() <= 150 + metrics.maxWidth());

    Fixture fixture([] { return cameraPicture(Facts()); });
    PictureInfoDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    Ovrana::TakedMaterial *picture = fixture.picture();
    // Taken before the edit, because editing a remark must mark the picture as modified without
    // raising its change count.
    const int changes = picture->changeCount();
    QVERIFY(!picture->isModified());
    dock.onTextRemarkToolButton();
    // The dock itself was never shown, so the editor can only be visible as a window of its own.
    QVERIFY(dock.remarkEditor()->isVisible());
    QCOMPARE(dock.remarkEditor()->toPlainText(), QStringLiteral("note"));
    QCOMPARE(dock.remarkEditor()->maxNum(), 200);

    // Stands in for the editor handing its text back. The non-ASCII letter checks the UTF-8
    // conversion into the record and out again.
    dock.onEditTextRemarkFinish(QStringLiteral("Riss \u00fcber 2 m"));
    const Ovrana::TextRemarkRecord remark = picture->getTextRemark();
    QCOMPARE(remark.kind, 7);
    QCOMPARE(QString::fromStdString(remark.text), QStringLiteral("Riss \u00fcber 2 m"));
    QCOMPARE(remark.value, 0);
    QVERIFY(picture->isModified());
    QCOMPARE(picture->changeCount(), changes);
    QCOMPARE(dock.remarkText(), QStringLiteral("Riss \u00fcber 2 m"));
    QCOMPARE(text(dock, "TextRemarkTextEdit"), QStringLiteral("Riss \u00fcber 2 m"));

    // An empty text clears the remark.
    dock.onEditTextRemarkFinish(QString());
    QVERIFY(picture->getTextRemark().text.empty());
    QCOMPARE(dock.label(QStringLiteral("TextRemarkTextEdit"))->minimumHeight(), 16);
}

// Covers an edit that finishes after its picture has left the collection: the picture stays
// untouched while the dock keeps the text.
void PictureInfoDockTest::remarkOfPictureGone()
{
    Fixture fixture([] { return cameraPicture(Facts()); });
    PictureInfoDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    Ovrana::TakedMaterial *picture = fixture.picture();
    // The second reference keeps the object alive after the release, since the checks below still
    // read it through the raw pointer.
    picture->setRefCount(2);
    QVERIFY(fixture.collections->getWorkCollection()->releaseTakedMaterial(fixture.takedId));
    dock.onEditTextRemarkFinish(QStringLiteral("elsewhere"));
    QCOMPARE(QString::fromStdString(picture->getTextRemark().text), QStringLiteral("note"));
    QVERIFY(!picture->isModified());
    QCOMPARE(dock.remarkText(), QStringLiteral("elsewhere"));
    // The editor opens empty for it.
    dock.onTextRemarkToolButton();
    // The text comes from the picture, not from the dock's kept "elsewhere", so with the picture
    // gone there is nothing to load.
    QVERIFY(dock.remarkEditor()->toPlainText().isEmpty());
    dock.remarkEditor()->hide();
}

void PictureInfoDockTest::editorHandsTextBack()
{
    RemarkFieldTextEdit editor;
    editor.setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    editor.setMaxNum(200);
    editor.resize(200, 100);
    // Leaves room on the left for the outside release, 40 pixels beyond the editor's edge.
    editor.move(300, 300);
    editor.setText(QStringLiteral("hello"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QSignalSpy spy(&editor, &TesselControl::CTextEdit::SignalFousOut);

    // A release inside (after selecting text) leaves it open.
    sendRelease(editor.viewport(), editor.mapToGlobal(QPoint(50, 50)));
    // The point (50, 50) lies within the 200 by 100 editor.
    QCOMPARE(spy.count(), 0);
    QVERIFY(editor.isVisible());

    // A release outside hands the text back and closes it.
    sendRelease(&editor, editor.mapToGlobal(QPoint(-40, 50)));
    // A lower bound, as closing may emit the signal again; the first emission must carry the text.
    QVERIFY(spy.count() >= 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("hello"));
    QVERIFY(!editor.isVisible());

    // Deactivation does too.
    editor.show();
    editor.setPlainText(QString(250, QLatin1Char('x')));
    // The limit of 200 set above also applies to text set by code, so 50 of the 250 characters are
    // dropped.
    QCOMPARE(editor.toPlainText().size(), 200);
    // Drops the emissions of the first closing, so that index 0 below belongs to the deactivation.
    spy.clear();
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&editor, &deactivate);
    QVERIFY(spy.count() >= 1);
    QCOMPARE(spy.at(0).at(0).toString().size(), 200);
    QVERIFY(!editor.isVisible());
}

void PictureInfoDockTest::colourTag()
{
    Fixture fixture([] { return cameraPicture(Facts()); });
    PictureInfoDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    QCOMPARE(dock.shownColorTag(), 2);
    dock.onUpdateColorTag(Ovrana::ColorTagGreen);
    QCOMPARE(dock.shownColorTag(), 4);
    // A value outside the known tags falls back to 1, the number also shown after a reset.
    dock.onUpdateColorTag(Ovrana::ColorTag(9));
    QCOMPARE(dock.shownColorTag(), 1);
    QCOMPARE(dock.colorTagButton()->toolTip(), PictureInfoDock::tr("Tag"));
}

// The setting is changed first and the slot called afterwards, because the refreshed text must use
// the new unit.
void PictureInfoDockTest::unitChangesRefresh()
{
    Fixture fixture([] { return cameraPicture(Facts()); });
    PictureInfoDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    QCOMPARE(text(dock, "TempRangeLabel"), QStringLiteral("-20.0~150.0 ") + Ovrana::temperatureUnitText(0));
    Ovrana::InternationalSetting().setTempUnit(1);
    dock.onUpdateTempUnit(Ovrana::InternationalSetting::Celsius, Ovrana::InternationalSetting::Kelvin);
    // -20 and 150 degrees Celsius are 253.15 and 423.15 K, printed with one decimal as 253.1 and
    // 423.1.
    QCOMPARE(text(dock, "TempRangeLabel"), QStringLiteral("253.1~423.1 ") + Ovrana::temperatureUnitText(1));
    Ovrana::InternationalSetting().setLengthUnit(1);
    dock.onUpdateDistUnit(Ovrana::InternationalSetting::Meter, Ovrana::InternationalSetting::Feet);
    QCOMPARE(text(dock, "AltitudeLabel"), QStringLiteral("42.0000 ") + Ovrana::lengthUnitText(1));
}

void PictureInfoDockTest::topAreaFollowsWidth()
{
    Fixture fixture([] { return cameraPicture(Facts()); });
    PictureInfoDock dock;
    dock.onUpdateWidget(fixture.takedId, 0);
    dock.resize(425, 800);
    dock.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dock));
    // Layout settles asynchronously after the show, hence the retrying checks. A 425 pixel dock
    // leaves 400 for the area, whose height is 35 plus 300, three quarters of that width.
    QTRY_COMPARE(dock.topArea()->width(), 400);
    QTRY_COMPARE(dock.topArea()->height(), 35 + 300);
    // The refresh after the resize keeps the picture.
    QCOMPARE(text(dock, "PicNameLabel"), QStringLiteral("a.jpg"));
}

void PictureInfoDockTest::resetAndUnknownIds()
{
    PictureInfoDock dock;
    // No managers: nothing.
    dock.onUpdateWidget(3, 0);
    QCOMPARE(dock.currentTakedId(), 0);
    // Created after the dock, so the dock has to look up the managers at update time rather than
    // in its constructor. It is also destroyed first, so the dock's destructor runs without it.
    Fixture fixture([] { return cameraPicture(Facts()); });
    dock.onUpdateWidget(fixture.takedId, 0);
    dock.onSetEnabled(false);
    QVERIFY(!dock.textButton()->isEnabled());
    QVERIFY(!dock.voiceButton()->isEnabled());
    dock.onSetEnabled(true);
    // An id that is not in the collection clears the texts and hides the button, yet the current
    // id stays on the last picture found.
    dock.onUpdateWidget(fixture.takedId + 50, 0);
    QCOMPARE(dock.currentTakedId(), fixture.takedId);
    QVERIFY(text(dock, "ShootTimeLabel").isEmpty());
    QVERIFY(dock.textButton()->isHidden());
    QVERIFY(dock.remarkText().isEmpty());
    dock.onUpdateWidget(fixture.takedId, 0);
    // A reset empties the display and returns the tag to 1 but also keeps the current id.
    dock.onResetWidget();
    QVERIFY(text(dock, "PicNameLabel").isEmpty());
    QVERIFY(dock.label(QStringLiteral("TextRemarkLabel"))->isHidden());
    QCOMPARE(dock.shownColorTag(), 1);
    QCOMPARE(dock.currentTakedId(), fixture.takedId);
}

// The viewer hides its text field for an empty remark and shows it again for a filled one; the
// viewer itself is never shown, hence isHidden().
void PictureInfoDockTest::textRemarkViewer()
{
    Ovrana::TextRemark viewer;
    QCOMPARE(viewer.objectName(), QStringLiteral("TextRemark"));
    QVERIFY(viewer.textEdit()->isReadOnly());
    viewer.setRemarkText(QStringLiteral("seen"));
    QCOMPARE(viewer.textEdit()->toPlainText(), QStringLiteral("seen"));
    QVERIFY(!viewer.textEdit()->isHidden());
    viewer.setRemarkText(QString());
    QVERIFY(viewer.textEdit()->isHidden());
}

// The test object is built before main() has created any application object, so it must not gain
// widget members, which need a QApplication first.
int main(int argc, char *argv[])
{
    PictureInfoDockTest test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_picture_info_dock.moc"
