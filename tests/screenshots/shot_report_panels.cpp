// The text cell's attribute panel beside a report row with the cell selected,
// and the picture painters: a colour bar, a radiometric picture being
// smoothed, and the placeholders.
#include "ReportShotFixtures.h"
#include "ScreenshotRegistry.h"

#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/TextUnitItem.h"
#include "senv/svc/model/graphicsItem/GraphicsItem.h"
#include "senv/svc/model/graphicsItem/OutputPixmap.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PseudoColorEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RadioMetricItemEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/UseOutputPixmapEntity.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A colour scale one pixel wide and 256 high, hottest at the top: row 0 is nearly white, row 128
// red and row 255 almost black. Code that looks up a colour by heat therefore has to count rows
// from the bottom.
QImage ironPalette()
{
    QImage image(1, 256, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, 0, 256);
    gradient.setColorAt(0, QColor(255, 255, 230));
    gradient.setColorAt(0.25, QColor(255, 200, 0));
    gradient.setColorAt(0.5, QColor(230, 60, 30));
    gradient.setColorAt(0.75, QColor(120, 0, 140));
    gradient.setColorAt(1, QColor(10, 0, 40));
    QPainter painter(&image);
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Draws one hot spot whose centre lies at 62% of the width and 40% of the height. Offsets are
// fractions of the size, so the spot stretches with the picture.
QPixmap heatPicture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    const QImage palette = ironPalette();
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const double dx = (x - size.width() * 0.62) / size.width();
            const double dy = (y - size.height() * 0.4) / size.height();
            // Heat is 1 at the centre and falls towards 0 with the squared distance; 18 sets how
            // quickly.
            const double heat = std::exp(-(dx * dx + dy * dy) * 18.0);
            // Heat from 0 to 1 maps to rows 255 down to 25, so the lookup stays inside the
            // palette. At 640 by 480, pixel (397, 192) next to the centre reads row 26, a pale
            // yellow, and pixel (525, 192) has heat 0.486 and reads row 144, between red and
            // purple.
            image.setPixel(x, y, palette.pixel(0, 255 - int(heat * 230)));
        }
    }
    return QPixmap::fromImage(image);
}

// Serves a fixed pixmap to an entity that asks for its picture while painting.
struct HeatProvider : Ovrana::OutputPixmap
{
    QPixmap picture;
    QPixmap outputPixmap() override { return picture; }
};

} // namespace

// Shows the text panel and the size widget bound to the same selected note cell, beside two report
// rows. The scene is declared before the window, so the side widgets go first.
static ScreenshotRegistration textPanelShot("report_text_panel", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    int result = 1;
    {
        QGraphicsScene scene;
        scene.setBackgroundBrush(QColor("#1A1F26"));
        // A white rectangle stands in for the page, since the rows are added straight to the
        // scene.
        scene.addRect(QRectF(0, 0, 2100, 1100), QPen(Qt::NoPen), Qt::white);
        // Two rows placed by hand; the page's column layout is not needed here.
        Ovrana::ReportLineItemObj *rows[2];
        for (int i = 0; i < 2; ++i) {
            rows[i] = new Ovrana::ReportLineItemObj(i, nullptr);
            scene.addItem(rows[i]);
            rows[i]->resize(1700, 38);
        }
        auto *title = new Ovrana::TextUnitItem(64, 3, 1);
        title->setTextAlignment(4);
        title->setText("Switchgear inspection, hall B");
        rows[0]->appendCell(title);
        auto *note = new Ovrana::TextUnitItem(40, 4, 4);
        note->setTextAlignment(2);
        note->setText("Hot spot on the left contact of breaker Q3; retighten and check again in four weeks.");
        rows[1]->appendCell(note);
        rows[1]->appendCell(new Ovrana::TextUnitItem(24, 4, 4));
        rows[0]->setPos(200, 200);
        // The second row starts 80 units below the title cell: a title 100 units high would put it
        // at 380.
        rows[1]->setPos(200, 200 + title->entityGeometry().height() + 80);
        note->setSelected(true);

        QWidget window;
        window.setStyleSheet(QStringLiteral("QWidget#window{background:#1A1F26;}"));
        window.setObjectName(QStringLiteral("window"));
        auto *row = new QHBoxLayout(&window);
        auto *view = new QGraphicsView(&scene);
        view->setSceneRect(0, 0, 2100, 1100);
        // 2100 by 1100 units at 0.33 make 693 by 363 pixels, within the 720 by 380 minimum.
        view->scale(0.33, 0.33);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(720, 380);
        row->addWidget(view, 1);
        auto *side = new QWidget;
        side->setFixedWidth(320);
        auto *sideLayout = new QVBoxLayout(side);
        auto *panel = new Ovrana::ConfigUiContentWidget;
        panel->setConfigUI(note->configUI());
        sideLayout->addWidget(panel, 1);
        auto *size = new Ovrana::WidthAndHeightSettingWidget;
        size->setItem(note);
        sideLayout->addWidget(size);
        row->addWidget(side);
        window.resize(1080, 460);
        result = saveWidgetShot(&window, out) ? 0 : 1;
    }
    app.release();
    return result;
});

namespace {

// Paints a row of painters side by side on the report page colour.
class PainterStrip : public QWidget
{
public:
    // The strip does not own these pointers. Each entity is painted at the place with the same
    // index, so places needs at least as many entries.
    QList<Ovrana::ShapeEntity *> entities;
    QList<QPointF> places;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor("#F4F4F4"));
        for (int i = 0; i < entities.size(); ++i) {
            // Saving and restoring keeps the offsets from adding up: without it, the second entity
            // meant for (100, 20) would land at (120, 40) after a first one at (20, 20).
            painter.save();
            painter.translate(places.at(i));
            painter.setPen(QColor("#078DF5"));
            entities.at(i)->paint(&painter, nullptr, nullptr);
            painter.restore();
        }
    }
};

} // namespace

// Paints four entities on one strip without a scene: a colour bar, a thermal picture and two
// entities that have no picture provider.
static ScreenshotRegistration paintersShot("report_painters", [](int argc, char **argv, const QString &out) {
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    if (!initShotServer(app))
        return 1;
    int result = 1;
    {
        auto *bar = new Ovrana::PseudoColorEntity;
        bar->setRect(QRectF(0, 0, 60, 400));
        bar->setPixmap(QPixmap::fromImage(ironPalette()));
        bar->setTexts(QStringLiteral("48.6"), QStringLiteral("21.3"));

        // Declared before the entity that keeps a pointer to it, so that it lives longer.
        HeatProvider heat;
        heat.picture = heatPicture(QSize(640, 480));
        auto *thermal = new Ovrana::RadioMetricItemEntity(&heat);
        // The 640 by 480 picture is drawn at 400 by 300, a scale of 0.625 both ways, so the shot
        // shows how scaling is smoothed.
        thermal->setRect(QRectF(0, 0, 400, 300));
        thermal->setSerialNumber(3);
        thermal->setSerialShown(true);
        thermal->setMainCellQuery([] { return true; });
        // The entity needs an item around it to have a selected state, and that item must be
        // selectable before it can be selected.
        Ovrana::GraphicsItem owner(thermal);
        owner.setFlag(QGraphicsItem::ItemIsSelectable);
        owner.setSelected(true);

        auto *emptyThermal = new Ovrana::RadioMetricItemEntity(nullptr);
        emptyThermal->setRect(QRectF(0, 0, 200, 150));
        auto *emptyChart = new Ovrana::UseOutputPixmapEntity(nullptr);
        emptyChart->setRect(QRectF(0, 0, 200, 150));

        PainterStrip strip;
        strip.entities = {bar, thermal, emptyThermal, emptyChart};
        // Gaps are 20 pixels: the bar ends at x 80, the thermal picture spans 100 to 500, and the
        // two empty ones stand in a column from 520 to 720.
        strip.places = {QPointF(20, 20), QPointF(100, 20), QPointF(520, 20), QPointF(520, 190)};
        strip.resize(740, 440);
        result = saveWidgetShot(&strip, out) ? 0 : 1;
        // Deleted after the shot, because the strip paints through these pointers. The thermal
        // entity is left out, as it was handed to the owner item.
        delete bar;
        delete emptyThermal;
        delete emptyChart;
    }
    app.release();
    return result;
});
