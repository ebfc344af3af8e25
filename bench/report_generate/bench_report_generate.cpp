// bench_report_generate: 100 camera pictures opened in the report editor of
// the real main window; prints ms per generated page (parsing included),
// ms for the PDF and the ODT export, and for each phase the longest gap a
// 10 ms timer on the GUI thread saw beyond its interval. Each export is
// printed beside its peer, measured in the same run: the report's pictures
// rendered from their data as the export renders them and written alone as
// PNG on 8 threads (median of 3 rounds), and beside the 5 s limit.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportRoadFixture.h"

#include "bench/report_generate/GuiStallWatch.h"
#include "bench/report_generate/ReportBenchSetup.h"

#include "app/report/model/EntryContainer.h"
#include "app/report/model/EntryItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportCellItem.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/output/PictureContentGenerator.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

namespace {

const int kPictures = 100;
const int kPeerThreads = 8;
const int kPeerRounds = 3;
const qint64 kLimitMs = 5000;
const double kRatioLimit = 2.0;

// The pictures the export writes, as jobs that render each from its
// picture's data the way the export does; each page's picture loaded first.
std::vector<std::function<QImage()>> reportPictures(Ovrana::ExportReportWidget *editor)
{
    using namespace Ovrana;
    std::vector<std::function<QImage()>> pictures;
    EntryContainer *container = editor->entryContainer();
    for (EntryItem *entry : container ? container->entryItems() : QList<EntryItem *>()) {
        ReportPageItemObj *page = entry->page();
        if (!page)
            continue;
        page->preload();
        reportRoad::waitUntil([page] { return page->isReady(); }, 60000);
        for (ReportLineItemObj *line : page->lines()) {
            for (ReportCellItem *cell : line->cells()) {
                if (cell->type() == ReportItemType::Radiometric)
                    pictures.push_back(static_cast<RadiometricCellItem *>(cell)->exportImageJob());
                else if (PictureContentGenerator::isPictureLike(cell->type()))
                    pictures.push_back(PictureContentGenerator::imageJobOf(cell));
            }
        }
    }
    return pictures;
}

// The peer: every picture rendered and encoded as PNG on kPeerThreads
// threads.
qint64 writePicturesAlone(const std::vector<std::function<QImage()>> &pictures)
{
    QElapsedTimer timer;
    timer.start();
    const int count = int(pictures.size());
    std::vector<QByteArray> out(static_cast<size_t>(count));
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kPeerThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                QBuffer buffer(&out[size_t(i)]);
                buffer.open(QIODevice::WriteOnly);
                QImageWriter(&buffer, "png").write(pictures[size_t(i)]());
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return timer.elapsed();
}

qint64 peerMedian(const std::vector<std::function<QImage()>> &pictures)
{
    std::vector<qint64> rounds;
    for (int r = 0; r < kPeerRounds; ++r)
        rounds.push_back(writePicturesAlone(pictures));
    std::sort(rounds.begin(), rounds.end());
    return rounds[rounds.size() / 2];
}

int runBench(const QString &folder)
{
    using namespace Ovrana;
    std::unique_ptr<EditorMainFrame> frame = reportRoad::startMainWindow();
    if (!frame) {
        std::fprintf(stderr, "the main window did not start\n");
        return 1;
    }
    const QStringList pictures = reportBench::writePictures(folder, kPictures);
    if (pictures.isEmpty())
        return 1;
    ExportReportWidget *editor = frame->exportReportWidget();
    std::shared_ptr<reportRoad::Answers> answers = reportBench::answerEditor(editor, folder);

    const int pages = kPictures + 3; // cover, summary, appendix
    GuiStallWatch stall;
    QElapsedTimer clock;
    stall.start();
    clock.start();
    if (!editor->openReportForMaterials(pictures) || !reportRoad::waitForPages(editor, pages, 600000)) {
        std::fprintf(stderr, "the report of %d pictures was not generated\n", kPictures);
        return 1;
    }
    const qint64 generated = clock.elapsed();
    const qint64 generateStall = stall.stop();
    std::printf("generate: %d pages in %lld ms, %.1f ms per page; longest GUI stall %lld ms\n", pages,
                static_cast<long long>(generated), double(generated) / pages, static_cast<long long>(generateStall));

    struct Export
    {
        qint64 ms = 0;
        qint64 bytes = 0;
        qint64 stall = 0;
    };
    Export exports[2];
    for (const bool pdf : {true, false}) {
        answers->pdf = pdf;
        answers->name = pdf ? QStringLiteral("bench") : QStringLiteral("bench_odt");
        stall.start();
        clock.restart();
        const bool done = reportRoad::exportOpenReport(editor, answers, 600000);
        const qint64 took = clock.elapsed();
        const qint64 exportStall = stall.stop();
        if (!done) {
            std::fprintf(stderr, "the %s export failed\n", pdf ? "PDF" : "ODT");
            return 1;
        }
        const QString file = answers->folder + QLatin1Char('/') + answers->name + (pdf ? ".pdf" : ".odt");
        exports[pdf ? 0 : 1] = {took, QFileInfo(file).size(), exportStall};
    }

    const std::vector<std::function<QImage()>> jobs = reportPictures(editor);
    const qint64 peer = peerMedian(jobs);
    std::printf("peer: %d pictures rendered and written alone as PNG on %d threads in %lld ms (median of %d)\n",
                int(jobs.size()), kPeerThreads, static_cast<long long>(peer), kPeerRounds);
    for (int i = 0; i < 2; ++i) {
        const Export &e = exports[i];
        const double ratio = double(e.ms) / double(qMax<qint64>(peer, 1));
        std::printf("export %s: %lld ms, %lld bytes; longest GUI stall %lld ms; %.2fx the peer (goal <= %.1fx), "
                    "limit %lld ms: %s\n",
                    i == 0 ? "PDF" : "ODT", static_cast<long long>(e.ms), static_cast<long long>(e.bytes),
                    static_cast<long long>(e.stall), ratio, kRatioLimit, static_cast<long long>(kLimitMs),
                    e.ms <= kLimitMs && ratio <= kRatioLimit ? "met" : "not met");
    }
    TesselControl::setSuppressedModalHandler({});
    frame.reset();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A temporary home of its own: a fresh library and settings.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QString folder = reportBench::setUpHome(home.path(), argv[0]);
    if (folder.isEmpty())
        return 2;
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")},
                               [folder](int, char **) { return runBench(folder); });
}
