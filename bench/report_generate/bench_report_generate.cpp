// bench_report_generate: 100 camera pictures opened in the report editor of
// the real main window; prints ms per generated page (parsing included),
// ms for the PDF and the ODT export, and for each phase the longest gap a
// 10 ms timer on the GUI thread saw beyond its interval.
#include "tests/app/frame/FrameTestApp.h"
#include "tests/app/report/ReportRoadFixture.h"

#include "senv/svc/settings/LocationsSetting.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

const int kPictures = 100;

// The longest gap between two ticks of a 10 ms timer, less the interval.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = qMax(m_longest, m_clock.restart() - 10);
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return qMax<qint64>(m_longest, m_clock.elapsed() - 10);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

int runBench(const QString &folder)
{
    using namespace Ovrana;
    std::unique_ptr<EditorMainFrame> frame = reportRoad::startMainWindow();
    if (!frame) {
        std::fprintf(stderr, "the main window did not start\n");
        return 1;
    }
    QStringList pictures;
    for (int i = 0; i < kPictures; ++i) {
        const QString path = QStringLiteral("%1/pic_%2.jpg").arg(folder).arg(i, 2, 10, QLatin1Char('0'));
        if (!reportRoad::writeCameraPicture(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        pictures << path;
    }
    auto answers = std::make_shared<reportRoad::Answers>();
    answers->folder = folder + QStringLiteral("/exports");
    answers->openFolder = false;
    reportRoad::answerDialogs(answers);
    ExportReportWidget *editor = frame->exportReportWidget();
    // The template is chosen once beforehand; the run measures the report.
    ReportTemplateInfo choice = editor->templateChoice();
    choice.setAskEachTime(false);
    editor->setTemplateChoice(choice);

    const int pages = kPictures + 3; // cover, summary, appendix
    StallWatch stall;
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
        std::printf("export %s: %lld ms, %lld bytes; longest GUI stall %lld ms\n", pdf ? "PDF" : "ODT",
                    static_cast<long long>(took), static_cast<long long>(QFileInfo(file).size()),
                    static_cast<long long>(exportStall));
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
    QString binDir = qEnvironmentVariable("KORVESSA_BIN_DIR");
    if (binDir.isEmpty())
        binDir = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath() + QStringLiteral("/../bin");
    // A temporary home of its own: a fresh library and settings.
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    QCoreApplication::setApplicationName(QStringLiteral("Korvessa"));
    const QString database = Ovrana::LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"));
    if (!QDir().mkpath(QFileInfo(database).path())
        || !QFile::copy(binDir + QStringLiteral("/CollectionDatabase.db"), database)) {
        std::fprintf(stderr, "no library template in %s\n", qPrintable(binDir));
        return 2;
    }
    const QString folder = home.path() + QStringLiteral("/pictures");
    if (!QDir().mkpath(folder))
        return 2;
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")},
                               [folder](int, char **) { return runBench(folder); });
}
