// bench_library_open: 228 library pictures (copies of the example pictures)
// opened for analysis as the library's Analyse command opens them, through
// the real main window. Prints when the first picture was shown and when all
// were open, beside the peer measured in the same run: every file read and
// parsed once, on one thread and spread over the threads the program's
// check uses. Goals: all open within 1.5x the time of parsing each file once
// (on one thread), the first shown within 1 s. Beside them, what the parse
// alone takes when every picture is kept, as an open keeps them.
// Usage: bench_library_open [pictures] (default 228, at most 256).
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportRoadFixture.h"

#include "bench/report_generate/GuiStallWatch.h"
#include "bench/report_generate/ReportBenchSetup.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/picfile/MaterialParseFactory.h"
#include "app/control/picfile/ParsedPictureHandOver.h"
#include "app/control/picfile/PictureFileReader.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kDefaultPictures = 228;
const double kRatioGoal = 1.5;
const qint64 kFirstShownGoalMs = 1000;
const int kPeerRounds = 3;

const char *verdict(bool met)
{
    return met ? "met" : "not met";
}

// Every file parsed into a picture once and let go; on one thread or spread
// over the global pool, as the check before an open spreads its reads.
qint64 parseEachOnce(const std::vector<std::string> &paths, bool spread)
{
    QElapsedTimer clock;
    clock.start();
    auto parse = [](const std::string &path) {
        std::unique_ptr<Ovrana::TakedMaterial> picture(Ovrana::MaterialParseFactory().parseTakedMaterial(path));
        if (!picture)
            std::fprintf(stderr, "cannot parse %s\n", path.c_str());
    };
    if (spread)
        QtConcurrent::blockingMap(paths, parse);
    else
        std::for_each(paths.begin(), paths.end(), parse);
    return clock.elapsed();
}

// Every file parsed and every picture kept, as the check before an open
// keeps them for the open, in a process of its own, so that the memory the
// pictures take is touched for the first time as in an open.
qint64 parseAndKeepAll(const std::vector<std::string> &paths, bool spread)
{
    std::vector<std::unique_ptr<Ovrana::TakedMaterial>> kept(paths.size());
    std::vector<std::size_t> indices(paths.size());
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = i;
    QElapsedTimer clock;
    clock.start();
    auto parse = [&](std::size_t i) { kept[i].reset(Ovrana::MaterialParseFactory().parseTakedMaterial(paths[i])); };
    if (spread)
        QtConcurrent::blockingMap(indices, parse);
    else
        std::for_each(indices.begin(), indices.end(), parse);
    const qint64 elapsed = clock.elapsed();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!kept[i])
            std::fprintf(stderr, "cannot parse %s\n", paths[i].c_str());
    }
    return elapsed;
}

// parseAndKeepAll in a fresh process; -1 when it failed.
qint64 parseAndKeepAllAfresh(const char *program, const QStringList &files, bool spread)
{
    // A home of its own: the bench's program holds the one-program guard.
    QTemporaryDir home;
    if (!home.isValid())
        return -1;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QString::fromLocal8Bit(program),
                QStringList{QStringLiteral("--keep-all"), spread ? QStringLiteral("spread") : QStringLiteral("alone")}
                    + files);
    if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return -1;
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    bool ok = false;
    const qint64 elapsed = lines.isEmpty() ? -1 : lines.last().trimmed().toLongLong(&ok);
    return ok ? elapsed : -1;
}

qint64 medianOf(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int runBench(const QString &folder, int count, const char *program)
{
    using namespace Ovrana;
    std::unique_ptr<EditorMainFrame> frame = reportRoad::startMainWindow();
    if (!frame) {
        std::fprintf(stderr, "the main window did not start\n");
        return 1;
    }
    const QStringList files = reportBench::copyExamplePictures(folder, count, program);
    MaterialManager *materials = findMaterialManager();
    CollectionManager *collections = findCollectionManager();
    TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
    auto *library = frame->findChild<MaterialsMgmt *>();
    if (files.isEmpty() || !materials || !work || !library)
        return 1;
    std::vector<std::string> paths;
    for (const QString &file : files)
        paths.push_back(file.toStdString());
    MaterialManager::IdList ids;
    if (!materials->addBatchNewMaterial(ids, paths, true) || int(ids.size()) != count) {
        std::fprintf(stderr, "the library took %d of %d pictures\n", int(ids.size()), count);
        return 1;
    }
    // Whatever the window asks on the way is answered yes.
    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        if (auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog))
            question->GetConfirmBtn()->click();
        else
            dialog->reject();
    });
    reportRoad::waitUntil([] { return false; }, 1000);

    ThumbnailWidget *strip = reportRoad::workArea(frame.get())->thumbnailWidget();
    GuiStallWatch stall;
    QElapsedTimer clock;
    qint64 firstShown = -1;
    // When the check ended and the pictures began to arrive.
    qint64 batchBegin = -1;
    QObject::connect(work, &TakedCollection::signalMaterialsBatchParseBegin, [&] { batchBegin = clock.elapsed(); });
    // Every read of a picture file while the pictures open.
    std::atomic<int> fileReads{0};
    PictureFileReader::setWatcher([&fileReads](const std::string &) { ++fileReads; });
    stall.start();
    clock.start();
    library->openIdsInAnalysis(std::vector<unsigned int>(ids.begin(), ids.end()));
    const bool opened = reportRoad::waitUntil(
        [&] {
            if (firstShown < 0 && strip->currentItem())
                firstShown = clock.elapsed();
            return !work->isParsing() && work->takedIdCount() == count && strip->currentItem();
        },
        600000);
    const qint64 allOpen = clock.elapsed();
    const qint64 longestStall = stall.stop();
    PictureFileReader::setWatcher({});
    if (!opened) {
        std::fprintf(stderr, "%d of %d pictures opened\n", work->takedIdCount(), count);
        return 1;
    }
    work->clear();
    ParsedPictureHandOver::instance().clear();

    std::vector<qint64> alone;
    std::vector<qint64> spread;
    for (int round = 0; round < kPeerRounds; ++round) {
        alone.push_back(parseEachOnce(paths, false));
        spread.push_back(parseEachOnce(paths, true));
    }
    const qint64 peerAlone = medianOf(alone);
    const qint64 peerSpread = medianOf(spread);
    std::printf("%d pictures: each file read and parsed once: %lld ms on one thread, %lld ms spread over %d threads "
                "(median of %d)\n",
                count, static_cast<long long>(peerAlone), static_cast<long long>(peerSpread),
                QThreadPool::globalInstance()->maxThreadCount(), kPeerRounds);
    const qint64 keptAlone = parseAndKeepAllAfresh(program, files, false);
    const qint64 keptSpread = parseAndKeepAllAfresh(program, files, true);
    std::printf("%d pictures: each file parsed and every picture kept, as an open keeps them, in a fresh process: "
                "%lld ms on one thread, %lld ms spread over %d threads; all open in %.2fx the one-thread parse that "
                "keeps them\n",
                count, static_cast<long long>(keptAlone), static_cast<long long>(keptSpread),
                QThreadPool::globalInstance()->maxThreadCount(),
                double(allOpen) / double(qMax<qint64>(1, keptAlone)));
    std::printf("%d pictures: checked in %lld ms; all open in %lld ms: %.2fx the one-thread parse (goal <= %.1fx): %s; "
                "%.2fx the spread parse\n",
                count, static_cast<long long>(batchBegin), static_cast<long long>(allOpen),
                double(allOpen) / double(qMax<qint64>(1, peerAlone)), kRatioGoal,
                verdict(double(allOpen) <= kRatioGoal * double(peerAlone)),
                double(allOpen) / double(qMax<qint64>(1, peerSpread)));
    std::printf("%d pictures: %d reads of picture files while they opened (goal: one per file, %d): %s\n", count,
                fileReads.load(), count, verdict(fileReads.load() <= count));
    std::printf("%d pictures: first shown after %lld ms (goal <= %lld ms): %s; longest GUI stall %lld ms\n", count,
                static_cast<long long>(firstShown), static_cast<long long>(kFirstShownGoalMs),
                verdict(firstShown >= 0 && firstShown <= kFirstShownGoalMs), static_cast<long long>(longestStall));
    TesselControl::setSuppressedModalHandler({});
    frame.reset();
    return 0;
}

} // namespace

// The peer that keeps every picture: bench_library_open --keep-all
// spread|alone <files>, run by the bench in the home it made; prints the
// milliseconds.
int keepAll(int argc, char *argv[])
{
    if (argc < 4)
        return 2;
    const bool spread = std::string(argv[2]) == "spread";
    std::vector<std::string> paths(argv + 3, argv + argc);
    char *args[] = {argv[0], nullptr};
    return runUnderApplication(1, args, QStringList{QStringLiteral("Korvessa")}, [spread, paths](int, char **) {
        reportRoad::waitUntil([] { return false; }, 1000);
        std::printf("%lld\n", static_cast<long long>(parseAndKeepAll(paths, spread)));
        return 0;
    });
}

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::string(argv[1]) == "--keep-all")
        return keepAll(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : kDefaultPictures;
    if (count <= 0 || count > 256) {
        std::fprintf(stderr, "the analysis opens 1 to 256 pictures\n");
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    const QString folder = reportBench::setUpHome(home.path(), argv[0]);
    if (folder.isEmpty())
        return 2;
    char *args[] = {argv[0], nullptr};
    return runUnderApplication(1, args, QStringList{QStringLiteral("Korvessa")},
                               [folder, count, program = argv[0]](int, char **) { return runBench(folder, count, program); });
}
