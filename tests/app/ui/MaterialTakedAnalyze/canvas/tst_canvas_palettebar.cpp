// The palette bar: its form, temperature texts per unit, palette images
// (drawn at build time from the palette maps) and dropped files.
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "libs/VexoIA/VexoIA.h"
#include "senv/svc/util/CodeTables.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/UnitConversion.h"
#include "tests/PaintCounter.h"

#include <QDir>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QtTest>

using namespace Ovrana;

// Each test builds its own bar, so what tests can leave behind for one another is the stored
// temperature unit and colorBar.png in the temporary folder, and cleanup() resets both. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row and
// reads the row with QFETCH.
class TestCanvasPaletteBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void form();
    void temperatureTexts_data();
    void temperatureTexts();
    void paletteImages_data();
    void paletteImages();
    void customPaletteFromTheTemporaryFolder();
    void paletteShownAgain_data();
    void paletteShownAgain();
    void samePaletteRepaintsNothing_data();
    void samePaletteRepaintsNothing();
    void paletteImageFormat_data();
    void paletteImageFormat();
    void picturesAreColouredLikeTheirBar_data();
    void picturesAreColouredLikeTheirBar();
    void dragsAcceptOnlyJpegs_data();
    void dragsAcceptOnlyJpegs();
    void dropHandsOnTheUrls();
};

void TestCanvasPaletteBar::initTestCase()
{
    // Pins the default locale, so text formatted through it has a point as decimal separator
    // whatever the machine is set to. The expected texts, such as "36.5", are written that way.
    QLocale::setDefault(QLocale::c());
}

void TestCanvasPaletteBar::cleanup()
{
    // Runs after every row, failed ones included. The unit set through one InternationalSetting
    // object is seen by others, so a row that chose Fahrenheit would otherwise change the texts of
    // later tests.
    InternationalSetting().setTempUnit(0);
    // A custom palette left here would be picked up by the row "custom without file", which
    // expects the fallback image. Removing a file that does not exist just returns false.
    QFile::remove(LocationsSetting::tempFolder() + QStringLiteral("colorBar.png"));
}

void TestCanvasPaletteBar::form()
{
    PseudoColorBarWidget bar;
    QCOMPARE(bar.objectName(), QStringLiteral("PseudoColorBarWidget"));
    QCOMPARE(bar.size(), QSize(94, 649));
    QCOMPARE(bar.pseudoColorLabel()->objectName(), QStringLiteral("m_pPseudoColorLabel"));
    QCOMPARE(bar.pseudoColorLabel()->minimumWidth(), 24);
    QCOMPARE(bar.pseudoColorLabel()->maximumWidth(), 24);
    QVERIFY(bar.pseudoColorLabel()->acceptDrops());
    QCOMPARE(bar.maxTempLabel()->text(), QStringLiteral("0.0"));
    QCOMPARE(bar.minTempLabel()->text(), QStringLiteral("0.0"));
    QCOMPARE(bar.maxTempLabel()->alignment(), Qt::AlignCenter);
    QCOMPARE(bar.maxTemperature(), 0.0f);
}

void TestCanvasPaletteBar::temperatureTexts_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<float>("celsius");
    QTest::addColumn<int>("condition");
    QTest::addColumn<QString>("prefix");
    // Columns are unit, Celsius value, condition and expected text without its unit. The condition
    // selects the first character: 3 gives ">", 1 gives "~", 0 gives a space.
    QTest::newRow("Celsius, above") << 0 << 36.54f << 3 << ">36.5";
    // 36.54 * 1.8 + 32 = 97.772, shown with one decimal as 97.8. Rounding before converting would
    // give 36.5 * 1.8 + 32 = 97.7, so this value tells the two orders apart.
    QTest::newRow("Fahrenheit, above") << 2 << 36.54f << 3 << ">97.8";
    // 0 + 273.15 is expected as 273.1 and not 273.2: the float nearest to 273.15 lies just below
    // it, so one decimal rounds down.
    QTest::newRow("Kelvin") << 1 << 0.0f << 1 << "~273.1";
    QTest::newRow("plain") << 0 << 0.0f << 0 << " 0.0";
    // A condition without a character of its own is marked with "#" and the value is still shown:
    // -5.24 becomes -5.2.
    QTest::newRow("unknown condition") << 0 << -5.24f << 7 << "#-5.2";
}

void TestCanvasPaletteBar::temperatureTexts()
{
    QFETCH(int, unit);
    QFETCH(float, celsius);
    QFETCH(int, condition);
    QFETCH(QString, prefix);
    // The unit is set before the bar exists and before a temperature is given, so the text is made
    // under the unit of this row.
    QVERIFY(InternationalSetting().setTempUnit(unit));
    PseudoColorBarWidget bar;
    bar.setMaxTemperature(celsius, condition);
    QCOMPARE(bar.maxTempLabel()->text(), prefix + temperatureUnitText(unit));
    // The getter must return the Celsius value exactly as given. The unit conversion and the
    // rounding to one decimal belong to the label text alone.
    QCOMPARE(bar.maxTemperature(), celsius);
    bar.setMinTemperature(celsius, condition);
    QCOMPARE(bar.minTempLabel()->text(), prefix + temperatureUnitText(unit));
    QCOMPARE(bar.minTemperature(), celsius);
}

void TestCanvasPaletteBar::paletteImages_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("image");
    QTest::newRow("rain") << 14 << "yu";
    QTest::newRow("iron red 1") << 12 << "tiehong1";
    QTest::newRow("black hot") << 3 << "heiren";
    // From here on the rows expect the fallback image: these modes have no picture of their own,
    // and setting them must still leave a valid palette on the bar.
    QTest::newRow("15") << 15 << "bairen";
    QTest::newRow("18") << 18 << "bairen";
    QTest::newRow("22") << 22 << "bairen";
    QTest::newRow("-1") << -1 << "bairen";
    // Mode 20 gets the fallback because colorBar.png is absent from the temporary folder at this
    // point; cleanup() guarantees that between rows.
    QTest::newRow("custom without file") << 20 << "bairen";
}

void TestCanvasPaletteBar::paletteImages()
{
    QFETCH(int, mode);
    QFETCH(QString, image);
    PseudoColorBarWidget bar;
    bar.setPseudoColorMode(mode);
    const QImage shown = bar.pseudoColorLabel()->pixmap(Qt::ReturnByValue).toImage();
    const QImage expected(QStringLiteral(":/Editor/ColorMode/Images/ColorCode/%1.png").arg(image));
    // Without this check a wrong resource path would give a null image, and the comparisons below
    // would say nothing about the palette.
    QVERIFY(!expected.isNull());
    // The label must hold the picture at its own size. Scaling it to the label is left to
    // hasScaledContents, checked at the end, so the pixels can be compared one to one.
    QCOMPARE(shown.size(), expected.size());
    for (int y : {1, 100, 208, 300, 416})
        QCOMPARE(shown.pixelColor(10, y), expected.pixelColor(10, y));
    QVERIFY(bar.pseudoColorLabel()->hasScaledContents());
}

void TestCanvasPaletteBar::customPaletteFromTheTemporaryFolder()
{
    // QImage::save does not create folders, so on a machine where the temporary folder does not
    // exist yet the save below would fail.
    QDir().mkpath(LocationsSetting::tempFolder());
    QImage custom(24, 418, QImage::Format_ARGB32);
    custom.fill(Qt::magenta);
    QVERIFY(custom.save(LocationsSetting::tempFolder() + QStringLiteral("colorBar.png")));
    PseudoColorBarWidget bar;
    // Mode 21 reads colorBar.png when it is set, so the file has to be written before this call.
    bar.setPseudoColorMode(21);
    QCOMPARE(bar.pseudoColorLabel()->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::magenta));
    QPixmap given(10, 10);
    given.fill(Qt::green);
    // A pixmap handed in directly replaces the one loaded from the file, without a change of mode.
    bar.setPalettePixmap(given);
    QCOMPARE(bar.pseudoColorLabel()->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(Qt::green));
}

void TestCanvasPaletteBar::paletteShownAgain_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("between");
    // Each row sets the same mode twice, and something changes in between. A bar that skipped the
    // second call because the mode is equal would keep the old picture and fail.
    QTest::newRow("built-in, after another image") << 12 << "image";
    QTest::newRow("custom, after its file changed") << 21 << "changed";
    QTest::newRow("custom, after its file appeared") << 21 << "appeared";
}

// Setting the palette shown again shows its image as it is now, whatever
// the bar showed in between or the custom palette's file became.
void TestCanvasPaletteBar::paletteShownAgain()
{
    QFETCH(int, mode);
    QFETCH(QString, between);
    const QString file = LocationsSetting::tempFolder() + QStringLiteral("colorBar.png");
    QDir().mkpath(LocationsSetting::tempFolder());
    // The row "appeared" has to start without the file, so that the first setting of mode 21 finds
    // nothing to load.
    QFile::remove(file);
    // A failing QVERIFY or QCOMPARE returns from the function at once; the guard removes the file
    // on those paths too.
    const auto removeFile = qScopeGuard([file] { QFile::remove(file); });
    QImage custom(24, 418, QImage::Format_ARGB32);
    custom.fill(Qt::magenta);
    // For "appeared" the first operand is true and the save is skipped. The other rows need the
    // magenta file in place before the palette is first set.
    QVERIFY(between == "appeared" || custom.save(file));
    PseudoColorBarWidget bar;
    bar.setPseudoColorMode(mode);
    if (between == "image") {
        QPixmap given(10, 10);
        given.fill(Qt::green);
        bar.setPalettePixmap(given);
    } else {
        // Of another size: the pixmap cache tells a file apart by its size
        // and modification second.
        custom = QImage(24, 420, QImage::Format_ARGB32);
        custom.fill(Qt::cyan);
        QVERIFY(custom.save(file));
    }
    bar.setPseudoColorMode(mode);
    // For "image" the built-in picture must be back. In the other rows custom now holds the cyan
    // image of 24 x 420, so the size check below already tells it from the magenta one of 24 x
    // 418.
    const QImage expected = between == "image" ? QImage(PseudoColorBarWidget::paletteImagePath(mode)) : custom;
    const QImage shown = bar.pseudoColorLabel()->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(shown.size(), expected.size());
    for (int y : {1, 100, 208, 300, 416})
        QCOMPARE(shown.pixelColor(10, y), expected.pixelColor(10, y));
}

void TestCanvasPaletteBar::samePaletteRepaintsNothing_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("repaints");
    QTest::newRow("same palette") << 12 << 12 << false;
    QTest::newRow("other palette") << 12 << 14 << true;
    // Mode 22 has no picture of its own, so the same fallback image is set twice; that counts as
    // the same palette too.
    QTest::newRow("same fallback") << 22 << 22 << false;
}

// Every parameter change sets the palette again; only another one repaints.
void TestCanvasPaletteBar::samePaletteRepaintsNothing()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, repaints);
    PseudoColorBarWidget bar;
    bar.setPseudoColorMode(first);
    bar.show();
    // The paints caused by showing the window have to be over before counting starts. The exposure
    // and the further 30 ms of event handling let them finish; otherwise the rows expecting no
    // repaint could count them.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QTest::qWait(30);
    PaintCounter counter(bar.pseudoColorLabel());
    bar.setPseudoColorMode(second);
    // A widget update is posted and painted later from the event loop, so events have to run
    // before the count means anything.
    QTest::qWait(30);
    QCoreApplication::processEvents();
    // Compares whether there was a repaint, not how many: the window system may split or merge
    // paints.
    QCOMPARE(counter.paints > 0, repaints);
    const QImage expected(PseudoColorBarWidget::paletteImagePath(second));
    // Skipping the repaint must not leave a wrong picture, so the shown pixel is compared with the
    // picture of the second mode.
    QCOMPARE(bar.pseudoColorLabel()->pixmap(Qt::ReturnByValue).toImage().pixelColor(10, 100), expected.pixelColor(10, 100));
}

void TestCanvasPaletteBar::paletteImageFormat_data()
{
    QTest::addColumn<int>("mode");
    for (int mode = 0; mode <= 14; ++mode)
        QTest::newRow(qPrintable(QString::number(mode))) << mode;
}

void TestCanvasPaletteBar::paletteImageFormat()
{
    QFETCH(int, mode);
    // Converting to one format gives each picture an alpha channel, however its PNG file stores
    // colours.
    const QImage image = QImage(PseudoColorBarWidget::paletteImagePath(mode)).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(24, 418));
    const QColor frame(37, 43, 53);
    // Columns 0 and 23 are fully transparent. The frame takes columns 1 and 22 and rows 0 and 417,
    // which leaves the ramp columns 2 to 21 and rows 1 to 416, 416 rows in all.
    for (int y = 0; y < 418; ++y) {
        QCOMPARE(image.pixelColor(0, y).alpha(), 0);
        QCOMPARE(image.pixelColor(23, y).alpha(), 0);
    }
    QCOMPARE(image.pixelColor(10, 0), frame);
    QCOMPARE(image.pixelColor(1, 200), frame);
    QCOMPARE(image.pixelColor(22, 300), frame);
    QCOMPARE(image.pixelColor(12, 417), frame);
    // Half-transparent frame corners.
    for (const QPoint &corner : {QPoint(1, 0), QPoint(22, 0), QPoint(1, 417), QPoint(22, 417)})
        QVERIFY(image.pixelColor(corner).alpha() > 0 && image.pixelColor(corner).alpha() < 255);
    // Every row of the ramp is one colour.
    QCOMPARE(image.pixelColor(2, 100), image.pixelColor(21, 100));
    if (mode == 0) {
        // White hot: the hottest, lightest colour on top.
        QVERIFY(image.pixelColor(10, 1).lightness() > image.pixelColor(10, 416).lightness());
    }
    if (mode == 3) {
        // The opposite of mode 0: the top of the bar is the darker end.
        QVERIFY(image.pixelColor(10, 1).lightness() < image.pixelColor(10, 416).lightness());
    }
}

void TestCanvasPaletteBar::picturesAreColouredLikeTheirBar_data()
{
    // A palette named by its colours shows them: the main channel of a
    // level, or none for a grey.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("level");
    QTest::addColumn<char>("channel");
    // The channel letter picks the check at the end of the test: 'r', 'g' or 'b' must dominate,
    // 'n' wants three equal channels, and '-' skips it.
    QTest::newRow("white hot grey") << 0 << 128 << 'n';
    QTest::newRow("ice fire cold") << 1 << 40 << 'b';
    QTest::newRow("ice fire hot") << 1 << 200 << 'r';
    QTest::newRow("black hot grey") << 3 << 128 << 'n';
    QTest::newRow("red hot") << 4 << 150 << 'r';
    QTest::newRow("green hot") << 5 << 150 << 'g';
    QTest::newRow("dark blue") << 11 << 128 << 'b';
    QTest::newRow("iron red 1") << 12 << 120 << 'r';
    QTest::newRow("iron red 2") << 13 << 140 << 'r';
    // These modes get no main channel, so for them the comparison of the bar with the display code
    // is the whole test.
    for (int mode : {2, 6, 7, 8, 9, 10, 14})
        QTest::newRow(qPrintable(QString::number(mode))) << mode << 128 << '-';
}

void TestCanvasPaletteBar::picturesAreColouredLikeTheirBar()
{
    QFETCH(int, mode);
    QFETCH(int, level);
    QFETCH(char, channel);
    // Pictures are coloured through the palette index of the display code;
    // the bar must show the same colours, the hottest on top.
    const std::uint8_t palette = std::uint8_t(uiPaletteToIsp(mode));
    const QImage bar = QImage(PseudoColorBarWidget::paletteImagePath(mode)).convertToFormat(QImage::Format_ARGB32);
    // Samples every fifth ramp row. 416 - 1 = 415 is a multiple of 5, so the first row and the
    // last are both among the samples.
    for (int row = 1; row <= 416; row += 5) {
        // Maps the rows to levels, hottest on top, and adding 207, half of 415, rounds to the
        // nearest level. Row 1 gives (255 * 415 + 207) / 415 = 255, row 416 gives 207 / 415 = 0,
        // and row 211 gives (255 * 205 + 207) / 415 = 126.
        const int barLevel = (255 * (415 - (row - 1)) + 207) / 415;
        std::uint32_t colour = 0;
        QVERIFY(VEXOIA_PSEUDO_COLOR_PERPIXEL(&colour, palette, std::uint8_t(barLevel)));
        // QColor built from a QRgb ignores the alpha bits and is opaque, so the bar's pixel has to
        // be opaque as well to compare equal.
        QCOMPARE(bar.pixelColor(10, row), QColor(QRgb(colour)));
    }
    std::uint32_t colour = 0;
    QVERIFY(VEXOIA_PSEUDO_COLOR_PERPIXEL(&colour, palette, std::uint8_t(level)));
    // The colour is packed as 0xRRGGBB. The shift binds tighter than the &, so each channel is
    // shifted down first and masked after.
    const int r = int(colour >> 16 & 0xFF), g = int(colour >> 8 & 0xFF), b = int(colour & 0xFF);
    const QString rgb = QStringLiteral("%1,%2,%3").arg(r).arg(g).arg(b);
    switch (channel) {
    // The main channel must lead both others by more than 40, so a nearly grey colour does not
    // pass as red.
    case 'r': QVERIFY2(r > g + 40 && r > b + 40, qPrintable(rgb)); break;
    case 'g': QVERIFY2(g > r + 40 && g > b + 40, qPrintable(rgb)); break;
    case 'b': QVERIFY2(b > r + 40 && b > g + 40, qPrintable(rgb)); break;
    case 'n': QVERIFY2(r == g && g == b, qPrintable(rgb)); break;
    default: break;
    }
}

void TestCanvasPaletteBar::dragsAcceptOnlyJpegs_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("a.JPG, b.jpeg") << QStringList{"a.JPG", "b.jpeg"} << true;
    // One file of another kind refuses the whole drag; the JPEGs are not picked out of it.
    QTest::newRow("a.jpg, b.png") << QStringList{"a.jpg", "b.png"} << false;
    // The bare name counts as a JPEG although it has no dot and so no suffix.
    QTest::newRow("jpg without a dot") << QStringList{"jpg"} << true;
    QTest::newRow("text only") << QStringList{} << false;
}

void TestCanvasPaletteBar::dragsAcceptOnlyJpegs()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    PseudoColorBarWidget bar;
    // The application passes drag events on to widgets that accept drops, so without this the
    // handler would not be reached.
    bar.setAcceptDrops(true);
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &name : names)
        urls << QUrl::fromLocalFile(QStringLiteral("/pictures/") + name);
    if (urls.isEmpty())
        mime.setText(QStringLiteral("some text"));
    else
        mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The event starts with the opposite of the expected answer, so a handler that leaves it
    // untouched fails in the accepting rows and in the refusing ones.
    enter.setAccepted(!accepted);
    QCoreApplication::sendEvent(&bar, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
}

void TestCanvasPaletteBar::dropHandsOnTheUrls()
{
    PseudoColorBarWidget bar;
    bar.setAcceptDrops(true);
    QList<QList<QUrl>> dropped;
    // The signal hands over a non-const reference, so the list is copied here. Sender and receiver
    // live in one thread, which makes this a direct call: the copy exists when sendEvent returns.
    connect(&bar, &PseudoColorBarWidget::signalFilesBeDragedInPSCBar, this,
            [&dropped](QList<QUrl> &files) { dropped.append(files); });
    QMimeData mime;
    // The names are deliberately out of alphabetical order, so the final comparison also proves
    // that the order is kept.
    const QList<QUrl> urls = {QUrl::fromLocalFile("/p/c.jpg"), QUrl::fromLocalFile("/p/a.jpg"),
                              QUrl::fromLocalFile("/p/b.jpeg")};
    mime.setUrls(urls);
    // The application hands a drop to the widget that accepted the drag's
    // entry; without an entry here it would go to an earlier test's widget.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &drop);
    // One inner list means the signal came once, with the three URLs together.
    QCOMPARE(dropped, QList<QList<QUrl>>{urls});
}

// Supplies a main() with the application object that widgets need, and runs the slots in the order
// of their declaration.
QTEST_MAIN(TestCanvasPaletteBar)
#include "tst_canvas_palettebar.moc"
