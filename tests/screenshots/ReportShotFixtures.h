#ifndef TESTS_SCREENSHOTS_REPORTSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_REPORTSHOTFIXTURES_H

// Pieces the report shots share.
#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/model/TableUnitItem.h"
#include "ScreenshotRegistry.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QHBoxLayout>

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
