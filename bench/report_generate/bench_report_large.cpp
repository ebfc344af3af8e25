// bench_report_large: large reports through the real main window, 100 and
// 250 camera pictures (copies of the example pictures, at the size a camera
// writes them), each size in a process of its own so that one does
// not inherit the other's heap. For each size it prints the generation time,
// the program's resident memory (VmRSS) with the report open in the editor,
// after every export (PDF and ODT, a few rounds each, since a stall may show
// in one export of several) and after leaving the editor, each with the
// large data cache's own bytes apart: the goal counts what the program holds
// beyond that cache, at most 1.5 MB a picture. For every export it prints
// its time, the longest GUI stall (goal at most 100 ms) and its resident
// peak above the memory the editor held before it.
// Usage: bench_report_large [pictures...] (default 100 250); the rounds of
// each export from KORVESSA_BENCH_ROUNDS (default 3).
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportRoadFixture.h"

#include "app/TServer.h"
#include "bench/report_generate/GuiStallWatch.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "bench/report_generate/ReportBenchSetup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

const double kMegabytesPerPictureGoal = 1.5;
const qint64 kStallGoalMs = 100;
const int kGoalPictures = 250;

const double kMegabyte = 1024.0 * 1024.0;

// The resident set as the kernel reports it, VmRSS of /proc/self/status.
double residentMegabytes()
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    long kilobytes = -1;
    while (kilobytes < 0 && std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmRSS: %ld kB", &kilobytes) != 1)
            kilobytes = -1;
    }
    std::fclose(status);
    return kilobytes < 0 ? 0 : double(kilobytes) / 1024.0;
}

// The resident memory at one moment, with the large data cache's part: the
// bytes of the blocks it holds in memory now, and its fixed budget.
struct MemoryPoint
{
    double resident = 0;
    double cache = 0;
    double budget = 0;

    static MemoryPoint now()
    {
        MemoryPoint point;
        point.resident = residentMegabytes();
        if (Ovrana::TServer *server = Ovrana::TServer::instance()) {
            point.cache = double(server->commonFreeCache().memoryInUse()) / kMegabyte;
            point.budget = double(server->commonFreeCache().memoryBudget()) / kMegabyte;
        }
        return point;
    }
    // What the goal counts: resident memory less the cache's bytes in memory.
    double beyondCache() const { return resident - cache; }
    double beyondBudget() const { return resident - budget; }
};

// The highest resident memory while it runs, read every 2 ms on a thread of
// its own (the GUI thread may be the one that is held).
class ResidentPeak
{
public:
    ResidentPeak()
        : m_thread([this] {
            while (!m_stop) {
                const double now = residentMegabytes();
                double seen = m_peak.load();
                while (now > seen && !m_peak.compare_exchange_weak(seen, now)) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        })
    {
    }
    ~ResidentPeak()
    {
        m_stop = true;
        m_thread.join();
    }
    double peak() const { return m_peak; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_peak{0};
    std::thread m_thread;
};

// Lets the GUI thread handle what the last step left (thumbnails, loads),
// until `ms` passed.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

const char *verdict(bool met)
{
    return met ? "met" : "not met";
}

// One line of memory: resident, the cache's part, what lies beyond the
// cache and beyond its budget, per picture beside the goal when `judged`.
void printMemory(int count, const char *when, const MemoryPoint &point, bool judged)
{
    const double perPicture = point.beyondCache() / count;
    std::printf("%d pictures: %s: resident %.0f MB, large cache in memory %.0f MB of its %.0f MB budget; "
                "beyond the cache %.0f MB, %.2f MB a picture (goal <= %.1f MB)%s%s; beyond the budget %.0f MB, "
                "%.2f MB a picture\n",
                count, when, point.resident, point.cache, point.budget, point.beyondCache(), perPicture,
                kMegabytesPerPictureGoal, judged ? ": " : "", judged ? verdict(perPicture <= kMegabytesPerPictureGoal) : "",
                point.beyondBudget(), point.beyondBudget() / count);
    std::fflush(stdout);
}

int runBench(const QString &folder, int count, int rounds, const char *program)
{
    using namespace Ovrana;
    std::unique_ptr<EditorMainFrame> frame = reportRoad::startMainWindow();
    if (!frame) {
        std::fprintf(stderr, "the main window did not start\n");
        return 1;
    }
    const QStringList pictures = reportBench::copyExamplePictures(folder, count, program);
    if (pictures.isEmpty())
        return 1;
    ExportReportWidget *editor = frame->exportReportWidget();
    std::shared_ptr<reportRoad::Answers> answers = reportBench::answerEditor(editor, folder);
    settle(500);
    const MemoryPoint window = MemoryPoint::now();

    const int pages = count + 3; // cover, summary, appendix
    GuiStallWatch stall;
    QElapsedTimer clock;
    stall.start();
    clock.start();
    if (!editor->openReportForMaterials(pictures) || !reportRoad::waitForPages(editor, pages, 900000)) {
        std::fprintf(stderr, "the report of %d pictures was not generated\n", count);
        return 1;
    }
    const qint64 generated = clock.elapsed();
    const qint64 generateStall = stall.stop();
    settle(3000);
    const bool goalSize = count >= kGoalPictures;
    std::printf("%d pictures: generated %d pages in %lld ms (%.1f ms a page), longest GUI stall %lld ms\n", count,
                pages, static_cast<long long>(generated), double(generated) / pages,
                static_cast<long long>(generateStall));
    printMemory(count, "main window alone", window, false);
    printMemory(count, "report open", MemoryPoint::now(), goalSize);

    qint64 worstStall = 0;
    for (int round = 1; round <= rounds; ++round) {
        for (const bool pdf : {true, false}) {
            answers->pdf = pdf;
            answers->name = QStringLiteral("large_%1").arg(round);
            const MemoryPoint base = MemoryPoint::now();
            bool done = false;
            qint64 took = 0;
            qint64 exportStall = 0;
            double peak = 0;
            {
                ResidentPeak sampler;
                stall.start();
                clock.restart();
                done = reportRoad::exportOpenReport(editor, answers, 900000);
                took = clock.elapsed();
                exportStall = stall.stop();
                peak = sampler.peak();
            }
            if (!done) {
                std::fprintf(stderr, "the %s export failed\n", pdf ? "PDF" : "ODT");
                return 1;
            }
            const QString file = answers->folder + QLatin1Char('/') + answers->name + (pdf ? ".pdf" : ".odt");
            worstStall = qMax(worstStall, exportStall);
            std::printf("%d pictures: export %s #%d: %lld ms, %lld bytes; longest GUI stall %lld ms (goal <= %lld ms)"
                        "%s%s; peak %.0f MB above the editor's %.0f MB\n",
                        count, pdf ? "PDF" : "ODT", round, static_cast<long long>(took),
                        static_cast<long long>(QFileInfo(file).size()), static_cast<long long>(exportStall),
                        static_cast<long long>(kStallGoalMs), goalSize ? ": " : "",
                        goalSize ? verdict(exportStall <= kStallGoalMs) : "", qMax(0.0, peak - base.resident),
                        base.resident);
            QFile::remove(file);
            settle(1000);
            printMemory(count, qPrintable(QStringLiteral("after %1 #%2").arg(pdf ? "PDF" : "ODT").arg(round)),
                        MemoryPoint::now(), false);
        }
    }
    // The editor keeps the report open after the exports: its memory then
    // counts as much as before them.
    settle(2000);
    std::printf("%d pictures: longest GUI stall of %d exports %lld ms (goal <= %lld ms)%s%s\n", count, 2 * rounds,
                static_cast<long long>(worstStall), static_cast<long long>(kStallGoalMs), goalSize ? ": " : "",
                goalSize ? verdict(worstStall <= kStallGoalMs) : "");
    printMemory(count, "report open after the exports", MemoryPoint::now(), goalSize);

    // Leaving the editor gives the report's memory back.
    if (QAction *quit = editor->quitAction())
        quit->trigger();
    settle(3000);
    printMemory(count, "editor left", MemoryPoint::now(), false);
    TesselControl::setSuppressedModalHandler({});
    frame.reset();
    return 0;
}

int runOneSize(const char *program, int count)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QString folder = reportBench::setUpHome(home.path(), program);
    if (folder.isEmpty())
        return 2;
    const int rounds = qMax(0, qEnvironmentVariableIntValue("KORVESSA_BENCH_ROUNDS"));
    char *argv[] = {const_cast<char *>(program), nullptr};
    return runUnderApplication(1, argv, QStringList{QStringLiteral("Korvessa")},
                               [folder, count, rounds, program](int, char **) { return runBench(folder, count, rounds, program); });
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("KORVESSA_BENCH_ROUNDS"))
        qputenv("KORVESSA_BENCH_ROUNDS", "3");
    if (argc == 3 && std::string(argv[1]) == "--one")
        return runOneSize(argv[0], std::atoi(argv[2]));
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {100, kGoalPictures};
    int result = 0;
    for (const int count : sizes) {
        if (count <= 0 || count > 256) {
            std::fprintf(stderr, "a report holds 1 to 256 pictures\n");
            return 2;
        }
        std::fflush(stdout);
        // A process of its own per size: the resident memory is that size's.
        const std::string command = std::string("'") + argv[0] + "' --one " + std::to_string(count);
        const int status = std::system(command.c_str());
        if (status != 0)
            result = 1;
    }
    return result;
}
