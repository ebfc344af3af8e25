// The library grid's models over 10,240 pictures shot on 400 days: switching
// the list model, day groups, a name filter, a name sort and a burst of
// finished thumbnails, beside one QSortFilterProxyModel over a
// QStandardItemModel with the same rows, filter and sort.
// Run with HOME and XDG_CONFIG_HOME pointing at a scratch folder; the
// template database is taken from the program's folder.

#include "../library_load/BenchDatabase.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"
#include "app/model/materialInfoListModel/ProxyModelManager.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int PictureCount = 10240;
constexpr int DayCount = 400;
// Names have five digits, so this text fits IR_01000.jpg to IR_01999.jpg: 1000 of the 10,240 rows
// when matched as part of the name.
const QString NameFilter = QStringLiteral("IR_01");

// Padding to five digits covers the highest number, 10239, and makes the text order of the names
// the same as their number order.
QString pictureName(int i)
{
    return QStringLiteral("IR_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
}

// Neighbouring numbers fall on different days, and a day's pictures are 97 seconds apart. Number
// 401 is on day 1 with 401 / 400 = 1 step, giving 1640995200 + 86400 + 97 = 1641081697. The first
// 240 days get 26 pictures, the other 160 get 25.
qint64 shootTime(int i)
{
    // 400 days from 2022-01-01 (UTC), spread over the day.
    return 1640995200LL + qint64(i % DayCount) * 86400 + qint64(i / DayCount) * 97;
}

bool fillDatabase(const QString &path, const QString &folder)
{
    return fillPictureRows(path, folder, PictureCount, pictureName, shootTime);
}

// Milliseconds until `work` returns. Anything a model puts off until it is asked is missed, which
// is why several callers also read a row count inside `work`.
double timed(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Times in milliseconds, one for each step of the peer, and the number of dataChanged signals its
// source sent during the burst.
struct Peer
{
    double fill = 0;
    double filter = 0;
    double sort = 0;
    double burst = 0;
    int burstChanges = 0;
};

// One plain proxy over a standard model holding the same rows.
Peer runPeer()
{
    Peer peer;
    QStandardItemModel source;
    QSortFilterProxyModel proxy;
    peer.fill = timed([&] {
        for (int i = 0; i < PictureCount; ++i) {
            auto *item = new QStandardItem(pictureName(i));
            item->setData(QDateTime::fromSecsSinceEpoch(shootTime(i)), Ovrana::ShootTimeRole);
            item->setData(1 + i % 4, Ovrana::ColorTagRole);
            // The model takes ownership of the item. The proxy is attached only after the last
            // row, so it maps the whole model once instead of handling 10,240 separate insertions.
            source.appendRow(item);
        }
        proxy.setSourceModel(&source);
        // The proxy builds its row mapping when first asked, so without this call the fill time
        // would leave that work out.
        proxy.rowCount();
    });
    peer.filter = timed([&] {
        proxy.setFilterFixedString(NameFilter);
        proxy.rowCount();
    });
    // Taken off outside the timed steps, so that the sort covers all rows and not just the
    // filtered ones. The rows were added in name order, so the sort meets names already in order.
    proxy.setFilterFixedString(QString());
    peer.sort = timed([&] { proxy.sort(0, Qt::AscendingOrder); });
    QObject::connect(&source, &QAbstractItemModel::dataChanged, [&peer] { ++peer.burstChanges; });
    // The decoration was unset before, so each item really changes and sends its own dataChanged.
    // The proxy is still attached and sorted, so its handling of each signal is part of the time.
    peer.burst = timed([&] {
        for (int i = 0; i < PictureCount; ++i)
            source.item(i)->setData(i, Qt::DecorationRole);
    });
    return peer;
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
    if (!openBenchDatabase([&scratch](const QString &path) { return fillDatabase(path, scratch.path()); })) {
        std::printf("no database\n");
        return 1;
    }
    auto *materials = new Ovrana::MaterialManager();
    auto *collections = new Ovrana::CollectionManager();
    if (!materials->loadMaterials() || !collections->loadCollections()) {
        std::printf("load failed\n");
        return 1;
    }
    Ovrana::Collection *all = collections->getAllCollection();

    Ovrana::MaterialInfoListModel model;
    Ovrana::ProxyModelManager groups(&model);
    const double switching = timed([&] { model.setCurrentCollection(all); });
    bool grouped = false;
    const double grouping = timed([&] {
        // A failed grouping does not end the run. It is kept in `grouped` and shown in the first
        // printed line, since the later figures then describe ungrouped rows.
        grouped = groups.applyGrouping(2, 0);
        groups.totalRowCount();
    });
    Ovrana::FilterStateData filter;
    filter.active = 1;
    filter.name = NameFilter;
    const double filtering = timed([&] {
        groups.setFilterForAll(filter);
        groups.totalRowCount();
    });
    // Read before the next line drops the filter; afterwards it would count the whole library.
    // Dropping it untimed lets the sort work on all pictures.
    const int filtered = groups.totalRowCount();
    groups.setFilterForAll(Ovrana::FilterStateData());
    const double sorting = timed([&] { groups.setSortForAll(2, 0); });

    int decorationChanges = 0;
    // Counts only signals that name the decoration role. A dataChanged with an empty role list,
    // which in Qt means that any role may have changed, is not counted.
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&decorationChanges](const QModelIndex &, const QModelIndex &, const QVector<int> &roles) {
                         if (roles.contains(Qt::DecorationRole))
                             ++decorationChanges;
                     });
    const double burst = timed([&] {
        // Only the completion signal is sent and no picture is read here, so the time is that of
        // the models' reaction. The ids come from the loaded collection, and each must still have
        // its material.
        for (int id : all->getMaterialIds())
            emit materials->findMaterial(id)->signalImageScaled();
        // Gives work that the signals queued for the event loop a chance to run inside the timed
        // step. A count of changes well below 10,240 then shows that completions were reported
        // together.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
    });

    const Peer peer = runPeer();
    std::printf("library models, %d pictures over %d days (%d day groups%s)\n", PictureCount, DayCount,
                groups.groups().size(), grouped ? "" : ", grouping FAILED");
    std::printf("  setCurrentCollection          %9.1f ms   | peer: fill + setSourceModel %9.1f ms\n", switching,
                peer.fill);
    std::printf("  applyGrouping(2)              %9.1f ms\n", grouping);
    std::printf("  setFilterForAll(name \"%s\")  %9.1f ms (%d rows)  | peer: setFilterFixedString %9.1f ms\n",
                qPrintable(NameFilter), filtering, filtered, peer.filter);
    std::printf("  setSortForAll(2, 0)           %9.1f ms   | peer: sort by name %9.1f ms\n", sorting, peer.sort);
    std::printf("  %d thumbnail completions   %9.1f ms, %d dataChanged | peer: %d setData %9.1f ms, %d dataChanged\n",
                PictureCount, burst, decorationChanges, PictureCount, peer.burst, peer.burstChanges);
    app.release();
    return 0;
}
