// The measurement canvas: a 640 x 480 thermal test picture with one rule of
// each shape, labels and extreme markers, one rule selected, and the palette
// bar beside it. Then the analysis canvas with an opened offline picture, its
// rules and the temperature table, beside the thumbnail strip; and the empty
// strip.
#include "ScreenshotRegistry.h"

#include "tests/app/ui/MaterialTakedAnalyze/canvas/CanvasFixture.h"

#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"

#include "app/ui/MaterialTakedAnalyze/canvas/CircleMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/EggMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/LineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PointMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolyLineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolygonMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"

#include <QApplication>
#include <QTranslator>
#include <QHBoxLayout>
#include <QBuffer>
#include <QImage>

#include <cmath>

using namespace Ovrana;

namespace {

// Warm blobs on a cool background, coloured with the iron-red bar image.
struct Blob { double x, y, r, heat; };

// Computes a heat value t for each pixel, as a cool background plus the sum of all blobs, and
// looks its colour up in the palette's bar image. Blob centres and radii are in pixels of the 640
// x 480 picture; the rules of the shots are placed on the default centres, so moving a blob means
// moving its rule and markers too.
QImage thermalTestPicture(const std::vector<Blob> &blobs = {{180, 160, 90, 1.0}, {470, 300, 120, 0.8},
                                                             {330, 90, 50, 0.6}, {120, 390, 70, 0.5}},
                          int palette = 12)
{
    const QImage ramp(PseudoColorBarWidget::paletteImagePath(palette));
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The background warms from 0.15 in the top row to just under 0.25 in the bottom one.
            double t = 0.15 + 0.1 * y / image.height();
            for (const Blob &b : blobs) {
                // Squared distance in units of the blob's radius: the centre gets the full heat, a
                // pixel one radius away about 0.37 of it.
                const double d2 = ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y)) / (b.r * b.r);
                t += b.heat * std::exp(-d2);
            }
            // Overlapping or strong blobs can pass 1, as at (180, 160), where the background and a
            // heat of 1.0 add up to about 1.18. Without the cap the row below could turn negative.
            t = std::min(1.0, t);
            // Hot colours are at the top of the bar image: t = 1 gives row 1, and the coolest
            // background, t = 0.15, gives 1 + int(352.75) = 353. The bar image therefore needs at
            // least 354 rows, and 11 columns for the column read below.
            const int row = 1 + int((1.0 - t) * 415);
            image.setPixel(x, y, ramp.pixel(10, row));
        }
    }
    return image;
}

// Encodes the picture in memory, so that a record can carry it as the bytes of a JPEG file without
// one on disk.
std::vector<char> jpegBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return std::vector<char>(bytes.begin(), bytes.end());
}

// The fixture fills in the temperatures and this adds where the extremes lie, in thousandths of
// the picture like the rule shapes: {282, 334} is about pixel (180, 160).
Ovrana::RuleResult shotResult(float max, QPoint maxAt, float min, QPoint minAt, float average)
{
    Ovrana::RuleResult r = canvasFixture::result(max, min, average);
    r.maxX = maxAt.x();
    r.maxY = maxAt.y();
    r.minX = minAt.x();
    r.minY = minAt.y();
    return r;
}

// Works on its own copy of the settings, so a call can be nested directly in the making of a Rule.
Ovrana::RuleSettings shown(Ovrana::RuleSettings settings, bool max, bool min, bool average)
{
    settings.showMax = max;
    settings.showMin = min;
    settings.showAverage = average;
    return settings;
}

// The application keeps only a pointer to the translator, so the caller owns it and must keep it
// alive while texts are shown. When the file does not load, the shot goes on without it.
void installEnglish(QApplication &app, QTranslator &english)
{
    if (english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")))
        app.installTranslator(&english);
}

// A label travels in the value argument and leaves the text empty. The extreme markers set further
// down use both: the value is the marker's position, the text its reading.
void addRule(InfraredDiagram &diagram, MeasureItem *item, const QString &name)
{
    diagram.insertMeasureItem(item);
    item->setChild(MeasureItem::LabelKey, QVariant(name), QString());
}

} // namespace

// This static object's constructor enters the lambda in the registry before main runs, which is
// how main finds the shot by name.
static ScreenshotRegistration canvasShot("canvas_diagram", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    // English wording for the unit texts, as the program shows them.
    QTranslator english;
    installEnglish(app, english);
    // The window is declared after the application and so destroyed before it, taking its child
    // widgets along.
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget { background: #1A1F26; color: #E6EBF2; }"));
    auto *layout = new QHBoxLayout(&window);
    auto *diagram = new InfraredDiagram(&window);
    diagram->setBackgroundBrush(QColor("#1A1F26"));
    diagram->setRuleColor(Qt::white);
    auto *bar = new PseudoColorBarWidget(&window);
    bar->setFixedWidth(94);
    layout->addWidget(diagram, 1);
    layout->addWidget(bar);
    window.resize(900, 560);
    diagram->setImage(thermalTestPicture());

    auto *point = new PointMeasureItem(1, nullptr);
    // Item coordinates are picture pixels here, not thousandths; this is the centre of the third
    // default blob.
    point->setPos(330, 90);
    addRule(*diagram, point, QStringLiteral("P1"));

    auto *line = new LineMeasureItem(2, nullptr);
    line->setLine(QLineF(40, 60, 250, 120));
    addRule(*diagram, line, QStringLiteral("L1"));

    auto *rect = new RectMeasureItem(3, nullptr);
    rect->setRect(QRectF(110, 100, 150, 120));
    addRule(*diagram, rect, QStringLiteral("R1"));
    // The marker lies on the first blob's centre, inside the rectangle. The readings are fixed
    // texts and are not measured from the picture.
    rect->setChild(MeasureItem::MaximumKey, QVariant(QPointF(180, 160)), QStringLiteral("48.6"));
    rect->setChild(MeasureItem::MinimumKey, QVariant(QPointF(250, 210)), QStringLiteral("27.9"));

    auto *egg = new EggMeasureItem(4, nullptr);
    // The bounding box is centred on the second blob: 380 + 180 / 2 = 470 and 240 + 120 / 2 = 300,
    // where the maximum marker goes.
    egg->setEllipseRect(QRectF(380, 240, 180, 120));
    addRule(*diagram, egg, QStringLiteral("E1"));
    egg->setChild(MeasureItem::MaximumKey, QVariant(QPointF(470, 300)), QStringLiteral("44.1"));

    auto *circle = new CircleMeasureItem(5, nullptr);
    circle->setEllipseRect(QRectF(70, 340, 100, 100));
    addRule(*diagram, circle, QStringLiteral("C1"));

    auto *polygon = new PolygonMeasureItem(6, nullptr);
    polygon->setPoints(QPolygonF() << QPointF(420, 60) << QPointF(560, 80) << QPointF(600, 180) << QPointF(470, 200));
    addRule(*diagram, polygon, QStringLiteral("A1"));

    auto *polyline = new PolyLineMeasureItem(7, nullptr);
    polyline->setPoints(QPolygonF() << QPointF(230, 300) << QPointF(280, 420) << QPointF(340, 330)
                                    << QPointF(380, 450));
    addRule(*diagram, polyline, QStringLiteral("PL1"));

    // Drops any selection left from inserting the items, so that the rectangle alone is selected.
    diagram->clearSelection();
    rect->setSelected(true);

    // The same palette number as the default of thermalTestPicture, so the bar matches the colours
    // of the picture.
    bar->setPseudoColorMode(12);
    bar->setMaxTemperature(52.4f, 0);
    bar->setMinTemperature(18.7f, 0);
    return saveWidgetShot(&window, out) ? 0 : 1;
});

// The work area's part is played here: it shows the coloured image, then
// asks the canvas for the rule items, the overlay and the palette bar, and
// fills the strip with one card per opened picture.
static ScreenshotRegistration workAreaShot("canvas_workarea", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    QTranslator english;
    installEnglish(app, english);
    canvasFixture::Pictures pictures;

    const QImage shownImage = thermalTestPicture();
    OfflinePicTakedMaterialRecord record = canvasFixture::offlineRecord();
    record.info.fullPath = "/pictures/IR_0412_boiler.jpg";
    record.pictureBytes.bytes = jpegBytes(shownImage);
    record.pseudoColorSettings.rangeMode = 2;
    record.pseudoColorSettings.colourCode = 12;
    record.pseudoColorSettings.spanMax = 52.4f;
    record.pseudoColorSettings.spanMin = 18.7f;
    // The corners are in thousandths: 94 to 313 across and 667 to 938 down is about pixels 60 to
    // 200 by 320 to 450, around the fourth blob.
    record.rules[1] = new Rule(1, Rule::Rectangle,
                               shown(canvasFixture::ruleSettings("R1", {{94, 667}, {313, 667}, {313, 938}, {94, 938}}),
                                     true, true, true));
    record.rules[2] = new Rule(2, Rule::Point, shown(canvasFixture::ruleSettings("P1", {{516, 188}}), false, false, true));
    Ovrana::RuleSettings ellipse =
        shown(canvasFixture::ruleSettings("Ep1", {{594, 500}, {875, 500}, {875, 750}, {594, 750}}), true, true, false);
    // The maximum of 44.1 given to this rule below lies above the threshold of 42.
    ellipse.alarmMode = 1;
    ellipse.alarmThreshold = 42;
    record.rules[3] = new Rule(3, Rule::Ellipse, ellipse);
    ArithmeticRuleSettings difference;
    difference.name = "D1";
    // The leading 1 and 3 are the keys of R1 and Ep1 in record.rules.
    difference.operandA = {1, 0, 0};
    difference.operandB = {3, 0, 0};
    difference.showInOverlay = 1;
    record.arithmeticRules[1] = new ArithmeticRule(1, ArithmeticRule::Difference, difference);
    // The record is moved from here on; later changes go through the picture found by its id.
    const int shownId = pictures.addOffline(std::move(record));
    IRTakedMaterial *picture = pictures.picture(shownId);
    // Rule 0 is not set above, so the fixture's offline record has to bring it. Its extremes
    // repeat the span of 18.7 to 52.4 set for the palette.
    picture->rule(0)->setResult(shotResult(52.4f, {282, 334}, 18.7f, {40, 960}, 27.5f));
    picture->rule(1)->setResult(shotResult(39.8f, {188, 813}, 25.1f, {305, 688}, 31.6f));
    // A point has a single reading, so maximum, minimum and average agree.
    picture->rule(2)->setResult(shotResult(44.0f, {516, 188}, 44.0f, {516, 188}, 44.0f));
    picture->rule(3)->setResult(shotResult(44.1f, {735, 625}, 30.2f, {650, 720}, 37.5f));
    picture->setOverlayPosition(2);
    OverlaySettings switches;
    switches.showAverage = 1;
    picture->setOverlaySettings(switches);

    // Each record is built in a lambda called on the spot. The list is evaluated in order, so
    // others[0] is the pump and others[1] the valve; their own blobs and palettes make the cards
    // look different.
    const int others[] = {
        pictures.addCamera([] {
            HotPicTakedMaterialRecord camera = canvasFixture::cameraRecord();
            camera.info.fullPath = "/pictures/IR_0413_pump_housing_left_side.jpg";
            camera.pictureBytes.bytes = jpegBytes(thermalTestPicture({{320, 240, 150, 0.9}, {100, 100, 60, 0.4}}, 3));
            return camera;
        }()),
        pictures.addCamera([] {
            HotPicTakedMaterialRecord camera = canvasFixture::cameraRecord();
            camera.info.fullPath = "/pictures/IR_0414_valve.jpg";
            camera.pictureBytes.bytes = jpegBytes(thermalTestPicture({{500, 120, 110, 1.0}, {200, 360, 90, 0.7}}, 9));
            return camera;
        }())};
    pictures.manager->materialTaked(others[1])->setModified(true, true);

    // Declared before the window because the strip and the canvas are given its address; it is
    // destroyed after them.
    TabWindow tab;
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget { background: #232830; color: #E6EBF2; }"));
    auto *layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *strip = new ThumbnailWidget(&window);
    strip->setFixedWidth(150);
    strip->init(&tab);
    auto *canvas = new WorkWidget(&window);
    canvas->init(&tab);
    layout->addWidget(strip);
    layout->addWidget(canvas, 1);
    window.resize(1100, 600);

    for (int id : {shownId, others[0], others[1]}) {
        auto *card = new FileListItem;
        QString name = QString::fromStdString(pictures.manager->materialTaked(id)->getInfo().fullPath);
        // Cuts "/pictures/IR_0412_boiler.jpg" down to "IR_0412_boiler.jpg", and the next line
        // drops the extension. A missing slash or dot gives -1, with which mid(0) and left(-1)
        // keep the whole string.
        name = name.mid(name.lastIndexOf('/') + 1);
        card->setText(name.left(name.lastIndexOf('.')));
        card->setTakedId(id);
        card->setToolTip(card->text());
        card->setCheckBoxVisible(false);
        strip->appendItem(card);
    }
    // Card 0 is the offline picture, the one the canvas calls below load by id, so strip and
    // canvas agree.
    strip->selectItemAt(0);

    canvas->reset();
    canvas->infraredDiagram()->setImage(shownImage);
    canvas->loadRuleItems(shownId);
    canvas->updateInfoOverlay(shownId);
    canvas->updatePseudoColorBar(shownId);
    return saveWidgetShot(&window, out) ? 0 : 1;
});

static ScreenshotRegistration emptyStripShot("canvas_strip_empty", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    QTranslator english;
    installEnglish(app, english);
    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget { background: #232830; color: #E6EBF2; }"));
    auto *layout = new QHBoxLayout(&window);
    auto *strip = new ThumbnailWidget(&window);
    // There is no tab behind this strip, and no card is appended.
    strip->init(nullptr);
    layout->addWidget(strip);
    window.resize(214, 420);
    return saveWidgetShot(&window, out) ? 0 : 1;
});
