// The measurement canvas: a 640 x 480 thermal test picture with one rule of
// each shape, labels and extreme markers, one rule selected, and the palette
// bar beside it.
#include "ScreenshotRegistry.h"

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
#include <QImage>

#include <cmath>

using namespace Ovrana;

namespace {

// Warm blobs on a cool background, coloured with the iron-red bar image.
QImage thermalTestPicture()
{
    const QImage ramp(PseudoColorBarWidget::paletteImagePath(12));
    QImage image(640, 480, QImage::Format_RGB32);
    struct Blob { double x, y, r, heat; };
    const Blob blobs[] = {{180, 160, 90, 1.0}, {470, 300, 120, 0.8}, {330, 90, 50, 0.6}, {120, 390, 70, 0.5}};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            double t = 0.15 + 0.1 * y / image.height();
            for (const Blob &b : blobs) {
                const double d2 = ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y)) / (b.r * b.r);
                t += b.heat * std::exp(-d2);
            }
            t = std::min(1.0, t);
            const int row = 1 + int((1.0 - t) * 415);
            image.setPixel(x, y, ramp.pixel(10, row));
        }
    }
    return image;
}

void addRule(InfraredDiagram &diagram, MeasureItem *item, const QString &name)
{
    diagram.insertMeasureItem(item);
    item->setChild(MeasureItem::LabelKey, QVariant(name), QString());
}

} // namespace

static ScreenshotRegistration canvasShot("canvas_diagram", [](int argc, char **argv, const QString &out) {
    QApplication app(argc, argv);
    // English wording for the unit texts, as the program shows them.
    QTranslator english;
    if (english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")))
        app.installTranslator(&english);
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
    point->setPos(330, 90);
    addRule(*diagram, point, QStringLiteral("P1"));

    auto *line = new LineMeasureItem(2, nullptr);
    line->setLine(QLineF(40, 60, 250, 120));
    addRule(*diagram, line, QStringLiteral("L1"));

    auto *rect = new RectMeasureItem(3, nullptr);
    rect->setRect(QRectF(110, 100, 150, 120));
    addRule(*diagram, rect, QStringLiteral("R1"));
    rect->setChild(MeasureItem::MaximumKey, QVariant(QPointF(180, 160)), QStringLiteral("48.6"));
    rect->setChild(MeasureItem::MinimumKey, QVariant(QPointF(250, 210)), QStringLiteral("27.9"));

    auto *egg = new EggMeasureItem(4, nullptr);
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

    diagram->clearSelection();
    rect->setSelected(true);

    bar->setPseudoColorMode(12);
    bar->setMaxTemperature(52.4f, 0);
    bar->setMinTemperature(18.7f, 0);
    return saveWidgetShot(&window, out) ? 0 : 1;
});
