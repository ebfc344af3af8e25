#ifndef TESTS_SCREENSHOTS_REPORTSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTSHOTFIXTURES_H

// Pieces the report shots share.
#include "ScreenshotRegistry.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/report/editor/ConfigUI.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/model/ReportCellItem.h"
#include "app/report/model/TableUnitItem.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <functional>

// A table kind of its own: the table base leaves its payload to its kinds.
class ShotTable : public Ovrana::TableUnitItem
{
public:
    ShotTable()
        : TableUnitItem(2, 3)
    {
    }
    void save(QDataStream &) override {}
    void load(QDataStream &) override {}
    void update(Ovrana::ISubject<Ovrana::RadiometricCellItem> *) override {}
    using TableUnitItem::update;
};

// A warm spot on a cool background, coloured like the iron palette.
inline QByteArray heatJpeg(const QSize &size, double spotX, double spotY)
{
    QLinearGradient gradient(0, 0, 0, 256);
    gradient.setColorAt(0, QColor(255, 255, 230));
    gradient.setColorAt(0.25, QColor(255, 200, 0));
    gradient.setColorAt(0.5, QColor(230, 60, 30));
    gradient.setColorAt(0.75, QColor(120, 0, 140));
    gradient.setColorAt(1, QColor(10, 0, 40));
    QImage palette(1, 256, QImage::Format_RGB32);
    {
        QPainter painter(&palette);
        painter.fillRect(palette.rect(), gradient);
    }
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const double dx = double(x) / size.width() - spotX;
            const double dy = double(y) / size.height() - spotY;
            const double heat = std::exp(-(dx * dx + dy * dy) * 16.0);
            image.setPixel(x, y, palette.pixel(0, 255 - int(heat * 235)));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// The application object as a tool run sets it up.
inline bool initShotServer(Ovrana::TServer &app)
{
    Ovrana::CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    return app.init(options);
}

// A view of an area of a report scene at a scale.
inline QGraphicsView *pageView(QGraphicsScene *scene, const QRectF &area, double scale)
{
    auto *view = new QGraphicsView(scene);
    view->setSceneRect(area);
    view->scale(scale, scale);
    view->setRenderHint(QPainter::Antialiasing);
    view->setRenderHint(QPainter::SmoothPixmapTransform);
    return view;
}

// The page view beside the panel container showing the cell's panel; saved.
// `prepare` runs once the panel is built and shown.
inline bool saveBesidePanel(QGraphicsView *view, Ovrana::ReportCellItem *cell, const QSize &size,
                            const QString &out, const std::function<void()> &prepare = {})
{
    QWidget window;
    window.setObjectName(QStringLiteral("window"));
    window.setStyleSheet(QStringLiteral("QWidget#window{background:#1A1F26;}"));
    auto *row = new QHBoxLayout(&window);
    row->addWidget(view, 1);
    auto *panel = new Ovrana::ConfigUiContentWidget;
    panel->setFixedWidth(340);
    panel->setConfigUI(cell->configUI());
    row->addWidget(panel);
    window.resize(size);
    window.show();
    if (prepare)
        prepare();
    QCoreApplication::processEvents();
    const bool saved = saveWidgetShot(&window, out);
    panel->setConfigUI(nullptr);
    return saved;
}

#endif
