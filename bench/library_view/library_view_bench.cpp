// The grouped library view over 10,240 pictures shot on 365 days: binding the
// list model with its first layout, month groups, a colour-tag filter and
// select-all, beside one QListView in icon mode over the same list model.
// Run with HOME and XDG_CONFIG_HOME pointing at a scratch folder and
// QT_QPA_PLATFORM=offscreen; the template database is taken from the
// program's folder.

#include "../library_load/BenchDatabase.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/MaterialDelegate.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"
#include "app/model/materialInfoListModel/ProxyModelManager.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"

#include <QElapsedTimer>
#include <QListView>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int PictureCount = 10240;
constexpr int DayCount = 365;

QString pictureName(int i)
{
    return QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
}

qint64 shootTime(int i)
{
    // 365 days from 2023-01-01 (UTC), a few minutes apart within a day.
    return 1672531200LL + qint64(i % DayCount) * 86400 + qint64(i / DayCount) * 131;
}

// Groups that hold rows (the manager keeps surplus proxies detached).
int liveGroups(const Ovrana::ViewWidget &view)
{
    int live = 0;
    for (Ovrana::MaterialSortFilterProxyModel *proxy : view.proxyModelManager()->groups())
        live += proxy->sourceModel() && proxy->rowCount() > 0;
    return live;
}

// Runs the work, then lets posted layouts and tasks settle.
double timedSettled(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    Ovrana::CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    if (!app.init(options))
        return 1;
    QTemporaryDir scratch;
    if (!openBenchDatabase([&scratch](const QString &path) {
            return fillPictureRows(path, scratch.path(), PictureCount, pictureName, shootTime);
        })) {
        std::printf("no database\n");
        return 1;
    }
    auto *materials = new Ovrana::MaterialManager();
    auto *collections = new Ovrana::CollectionManager();
    if (!materials->loadMaterials() || !collections->loadCollections()) {
        std::printf("load failed\n");
        return 1;
    }
    Ovrana::MaterialInfoListModel model;
    model.setCurrentCollection(collections->getAllCollection());

    Ovrana::ViewWidget view;
    view.init();
    view.resize(1200, 800);
    view.show();
    const double binding = timedSettled([&] { view.setSourceModel(&model, 0); });
    const int dayGroups = liveGroups(view);
    const double grouping = timedSettled([&] { view.groupByDate(Ovrana::DateFilterMonth); });
    const int monthGroups = liveGroups(view);
    Ovrana::FilterStateData filter;
    filter.active = true;
    filter.colorTag = Ovrana::ColorTagRed;
    const double filtering = timedSettled([&] { view.setFilter(filter); });
    const int filtered = view.materialCount();
    const double selecting = timedSettled([&] { view.selectAll(); });
    const int selected = int(model.checkedMaterialIds().size());

    QListView peer;
    peer.setViewMode(QListView::IconMode);
    peer.setResizeMode(QListView::Adjust);
    peer.setMovement(QListView::Static);
    peer.setSpacing(16);
    peer.setLayoutMode(QListView::Batched);
    Ovrana::MaterialDelegate delegate;
    peer.setItemDelegate(&delegate);
    peer.resize(1200, 800);
    peer.show();
    const double peerBinding = timedSettled([&] { peer.setModel(&model); });

    std::printf("grouped library view, %d pictures over %d days\n", PictureCount, DayCount);
    std::printf("  setSourceModel + first layout %9.1f ms (%d day groups, %d group widgets) | peer: QListView "
                "setModel + layout %9.1f ms\n",
                binding, dayGroups, view.groupWidgets().size(), peerBinding);
    std::printf("  groupByDate(1)                %9.1f ms (%d month groups)\n", grouping, monthGroups);
    std::printf("  setFilter(red)                %9.1f ms (%d rows)\n", filtering, filtered);
    std::printf("  selectAll                     %9.1f ms (%d checked)\n", selecting, selected);
    app.release();
    return 0;
}
