// Prints a PDF's finished pages in runs while the model grows, so that the
// writer holds the pictures of a few pages at a time, not of the whole report.
#include "app/report/output/ReportWriter.h"

#include "app/report/output/ReportWorkPool.h"

#include <QtConcurrent>

namespace Ovrana {

namespace {

// About 4.5 MB a camera picture at full size: a run's pictures, and two
// more runs' worth being printed or rendered, stay near 160 MB.
constexpr int kPicturesPerRun = 12;
constexpr int kRunsHeld = 3;

} // namespace

int ReportWriter::picturesPerRun()
{
    return kPicturesPerRun;
}

int ReportWriter::maxHeldPictures()
{
    return kRunsHeld * kPicturesPerRun;
}

int ReportWriter::heldPictureCount() const
{
    std::lock_guard<std::mutex> lock(heldMutex);
    return int(heldPictures.size() + renderingPictures.size());
}

bool ReportWriter::holdsTooManyLocked() const
{
    // Only a run in print frees pictures: without one, waiting would never end.
    return format == Pdf && runsInPrint > 0
           && int(heldPictures.size() + renderingPictures.size()) >= maxHeldPictures();
}

void ReportWriter::waitForHeldPictures()
{
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        if (!holdsTooManyLocked())
            return;
    }
    waitHandlingEvents(heldMutex, heldChanged, [this] { return !holdsTooManyLocked(); }, nullptr);
}

void ReportWriter::printFinishedPages()
{
    if (format != Pdf)
        return;
    const size_t finished = pages.size();
    std::vector<QList<Line>> lines;
    std::vector<QFuture<QList<LineFill>>> measured;
    std::vector<QUrl> pictures;
    for (size_t page = printedPages; page < finished; ++page) {
        const auto heights = measuredPages.find(int(page));
        // A page laid out only at the write (a picture sized from its
        // recorded size) keeps itself and every page after it for the write.
        if (heights == measuredPages.end())
            return;
        const QList<Line> &pageLines = pages.at(int(page));
        for (const Line &line : pageLines) {
            for (const Cell &cell : line.cells) {
                if (cell.content->type != Image)
                    continue;
                const QUrl &url = static_cast<const ImageContent &>(*cell.content).url;
                if (!url.isEmpty())
                    pictures.push_back(url);
            }
        }
        lines.push_back(pageLines);
        measured.push_back(heights->second);
    }
    if (int(pictures.size()) < picturesPerRun())
        return;
    printedPages = finished;
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        ++runsInPrint;
    }
    printedRuns.push_back(
        QtConcurrent::run(ReportWorkPool::instance(),
                          [this, lines, measured, pictures] { return printRun(lines, measured, pictures); }));
}

ReportWriter::PrintedRun ReportWriter::printRun(const std::vector<QList<Line>> &lines,
                                                const std::vector<QFuture<QList<LineFill>>> &measured,
                                                const std::vector<QUrl> &pictures)
{
    {
        std::unique_lock<std::mutex> lock(heldMutex);
        heldChanged.wait(lock, [this, &pictures] {
            for (const QUrl &url : pictures) {
                if (renderingPictures.count(url))
                    return false;
            }
            return true;
        });
    }
    std::vector<const QList<Line> *> pointers;
    std::vector<QList<LineFill>> missing;
    for (size_t page = 0; page < lines.size(); ++page) {
        pointers.push_back(&lines[page]);
        missing.push_back(measured[page].result());
    }
    PrintedRun run;
    run.pages = int(lines.size());
    run.pdf = printPages(pointers, missing, 0, lines.size(), nullptr, &run.sheets);
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        for (const QUrl &url : pictures)
            heldPictures.erase(url);
        --runsInPrint;
    }
    heldChanged.notify_all();
    return run;
}

} // namespace Ovrana
