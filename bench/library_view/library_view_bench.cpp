// The grouped library view over 10,240 pictures shot on 365 days: binding the
// list model with its first layout, month groups, a colour-tag filter and
// select-all, beside one QListView in icon mode over the same list model.
// Run with HOME and XDG_CONFIG_HOME pointing at a scratch folder and
// QT_QPA_PLATFORM=offscreen; the template database is taken from the
// program's folder; the style and icon resources are the program's (bench/rcc
// leads to the program's rcc folder).

#include "../library_load/BenchDatabase.h"
#include "../BenchMedian.h"
#include "../BenchSettle.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/MaterialManager.h"
#include "app/model/materialInfoListModel/MaterialDelegate.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"
#include "app/model/materialInfoListModel/ProxyModelManager.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CScrollArea.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QListView>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int PictureCount = 10240;
constexpr int DayCount = 365;

// Used both for the database rows and for the files on disk. The two must agree, or the rows would
// point at files that do not exist.
QString pictureName(int i)
{
    return QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
}

// Number 366 is on day 1 with 366 / 365 = 1 step of 131 seconds: 1672531200 + 86400 + 131 =
// 1672617731. The first 20 days hold 29 pictures, the rest 28, and the last one of a day is at
// most 3668 seconds after midnight UTC.
qint64 shootTime(int i)
{
    // 365 days from 2023-01-01 (UTC), a few minutes apart within a day.
    return 1672531200LL + qint64(i % DayCount) * 86400 + qint64(i / DayCount) * 131;
}

// Groups that hold rows (the manager keeps surplus proxies detached).
int liveGroups(const Ovrana::ViewWidget &view)
{
    int live = 0;
    // The source is tested first, so a detached proxy is not asked for its rows. A proxy that is
    // attached but empty adds nothing either, as the true or false result is added as 1 or 0.
    for (Ovrana::MaterialSortFilterProxyModel *proxy : view.proxyModelManager()->groups())
        live += proxy->sourceModel() && proxy->rowCount() > 0;
    return live;
}

// One small JPEG for every row, so that painted cells get real thumbnails.
bool writePictureFiles(const QString &folder)
{
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, y * 2, (x ^ y) & 255));
    // The picture is encoded once in memory and the same bytes go into every file, which saves
    // 10,239 encodings.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG", 85))
        return false;
    for (int i = 0; i < PictureCount; ++i) {
        QFile file(folder + QLatin1Char('/') + pictureName(i));
        // A short write counts as a failure too, since a cut-off JPEG would not give a proper
        // thumbnail.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

void printStep(const char *what, const BenchSettle::Timing &timing, const QString &extra = QString())
{
    // A step that did not settle is marked in its line, as its time then only shows how long the
    // wait lasted.
    std::printf("  %-34s %8.1f ms (CPU %8.1f ms), longest stall %7.1f ms%s %s\n", what, timing.ms, timing.cpuMs,
                timing.longestMs, timing.settled ? "" : " (did not settle)", qPrintable(extra));
}

// Median CPU time of `rounds` renderings of `widget` with its children, in ms.
double medianRepaint(QWidget *widget, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        // CPU time of this thread rather than clock time, so that other programs and the thumbnail
        // pool do not add to the figure. grab() paints before it returns, without waiting for the
        // event loop.
        const double start = BenchSettle::threadCpuMs();
        widget->grab();
        times.push_back(BenchSettle::threadCpuMs() - start);
    }
    return BenchMedian::median(times);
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
    // The files have to be there before loadMaterials runs, because a row whose file is missing
    // becomes a lost picture in the load.
    if (!writePictureFiles(scratch.path())) {
        std::printf("cannot write the pictures\n");
        return 1;
    }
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
    // One model serves both the peer and the grouped view, so the two show the same rows from the
    // same source.
    Ovrana::MaterialInfoListModel model;
    model.setCurrentCollection(collections->getAllCollection());
    // An odd number, so that the middle value is a rendering that was really measured.
    const int screenRounds = 21;

    // The peer first, warm: one QListView in icon mode over the same list
    // model and delegate, its batched layout run to its end.
    QListView peer;
    peer.setViewMode(QListView::IconMode);
    peer.setResizeMode(QListView::Adjust);
    peer.setMovement(QListView::Static);
    peer.setSpacing(16);
    // A batched layout goes on from the event loop after setModel returns, so the peer can only be
    // timed by waiting until it settles.
    peer.setLayoutMode(QListView::Batched);
    Ovrana::MaterialDelegate delegate;
    // The view does not take ownership of the delegate, so it has to stay alive as long as the
    // peer paints.
    peer.setItemDelegate(&delegate);
    peer.resize(1200, 800);
    peer.show();
    // Bound, unbound and bound again: the first round takes the one-time costs, and only the third
    // step is kept as the peer's time.
    BenchSettle::timedUntilSettled([&] { peer.setModel(&model); });
    BenchSettle::timedUntilSettled([&] { peer.setModel(nullptr); });
    const BenchSettle::Timing peerBinding = BenchSettle::timedUntilSettled([&] { peer.setModel(&model); });
    // Thumbnails of the first screen load on the pool; then its paint is warm.
    BenchSettle::timedUntilSettled([&] { peer.repaint(); }, 300);
    const double peerPaint = medianRepaint(&peer, screenRounds);
    // Hidden so that the peer's painting does not run into the steps of the grouped view.
    peer.hide();

    Ovrana::ViewWidget view;
    view.init();
    view.resize(1200, 800);
    view.show();
    // An empty step: it lets the events left by init and show run out, so that they are not
    // charged to the binding.
    BenchSettle::timedUntilSettled([] {});
    const BenchSettle::Timing binding = BenchSettle::timedUntilSettled([&] { view.setSourceModel(&model, 0); });
    // Counted now, because the month step below changes the groups.
    const int dayGroups = liveGroups(view);
    BenchSettle::timedUntilSettled([&] { view.repaint(); }, 300);
    const double paint = medianRepaint(&view, screenRounds);
    const BenchSettle::Timing byMonth = BenchSettle::timedUntilSettled([&] { view.groupByDate(Ovrana::DateFilterMonth); });
    const int monthGroups = liveGroups(view);
    // Counted in UTC all shots lie in 2023, so this step gathers them under one year and the
    // following one has to split them into days again. Each step starts from the grouping the one
    // before it left.
    const BenchSettle::Timing byYear = BenchSettle::timedUntilSettled([&] { view.groupByDate(Ovrana::DateFilterYear); });
    const BenchSettle::Timing byDay = BenchSettle::timedUntilSettled([&] { view.groupByDate(Ovrana::DateFilterDay); });
    // The rows carry tags 1 to 4 in turn, so the pictures fall into four groups of 2560. The step
    // after it restores the day groups for the filter and the selection.
    const BenchSettle::Timing byTag = BenchSettle::timedUntilSettled([&] { view.groupByColorTag(); });
    const BenchSettle::Timing backToDay = BenchSettle::timedUntilSettled([&] { view.groupByDate(Ovrana::DateFilterDay); });
    Ovrana::FilterStateData filter;
    filter.active = true;
    filter.colorTag = Ovrana::ColorTagRed;
    const BenchSettle::Timing filtering = BenchSettle::timedUntilSettled([&] { view.setFilter(filter); });
    // Taken while the filter is on. Each of the four tags is on 10240 / 4 = 2560 rows, which is
    // the count to expect if red is one of them.
    const int filtered = view.materialCount();
    const BenchSettle::Timing selecting = BenchSettle::timedUntilSettled([&] { view.selectAll(); });
    // Asked from the list model, not the view. The filter is still set, so comparing this number
    // with the filtered rows shows how far selectAll reached.
    const int selected = int(model.checkedMaterialIds().size());
    QScrollBar *bar = view.scrollArea()->verticalScrollBar();
    const BenchSettle::Timing scrolling = BenchSettle::timedUntilSettled([&] {
        for (int step = 0; step < 20; ++step) {
            // The bar stops at its maximum, so once the end is reached the remaining steps move
            // nothing. Handling events after each page lets it be painted; otherwise the 20 moves
            // could end in a single paint.
            bar->setValue(bar->value() + bar->pageStep());
            QCoreApplication::processEvents();
        }
    });

    std::printf("grouped library view, %d pictures over %d days, with the program's resources, each step timed "
                "until the GUI thread settles (load %s)\n",
                PictureCount, DayCount, qPrintable(BenchSettle::loadAverage()));
    // Each arg call fills the lowest marker left, so the calls must follow the order %1 to %5. The
    // limits are only text in the output: a slower run still ends with exit code 0.
    printStep("setSourceModel + first show", binding,
              QStringLiteral("(%1 day groups) | peer: QListView setModel + layout %2 ms, ratio %3 (CPU %4 ms, ratio %5), limit 300 ms")
                  .arg(dayGroups)
                  .arg(peerBinding.ms, 0, 'f', 1)
                  .arg(binding.ms / peerBinding.ms, 0, 'f', 1)
                  .arg(peerBinding.cpuMs, 0, 'f', 1)
                  .arg(binding.cpuMs / peerBinding.cpuMs, 0, 'f', 1));
    printStep("groupByDate(month)", byMonth, QStringLiteral("(%1 month groups), limit 300 ms").arg(monthGroups));
    printStep("groupByDate(year)", byYear, QStringLiteral("limit 300 ms"));
    printStep("groupByDate(day)", byDay, QStringLiteral("limit 300 ms"));
    printStep("groupByColorTag", byTag, QStringLiteral("limit 300 ms"));
    printStep("groupByDate(day) again", backToDay, QStringLiteral("limit 300 ms"));
    printStep("setFilter(red)", filtering, QStringLiteral("(%1 rows)").arg(filtered));
    printStep("selectAll", selecting, QStringLiteral("(%1 checked)").arg(selected));
    printStep("20 pages scrolled", scrolling);
    std::printf("  one screen rendered, warm thumbnails %8.2f ms CPU (median of %d) | peer: QListView %8.2f ms, ratio "
                "%.2f, limit 16 ms\n",
                paint, screenRounds, peerPaint, paint / peerPaint);
    app.release();
    return 0;
}
