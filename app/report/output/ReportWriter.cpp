#include "app/report/output/ReportWriter.h"

#include "app/report/output/ReportOutputResources.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/DelayedProcesser.h"
#include "senv/svc/util/ReportFont.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTextCodec>

#include <chrono>

namespace Ovrana {

namespace {

constexpr int kMinPendingWrites = 8;
// A pass of a wait sleeps at most this long before it looks at the GUI's
// events again.
constexpr int kWaitSliceMs = 4;

QByteArray readResource(const QString &path, bool *ok)
{
    QFile resource(path);
    *ok = resource.open(QIODevice::ReadOnly);
    return *ok ? resource.readAll() : QByteArray();
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!image.isNull() && writer.write(image))
        return bytes;
    // Keeps package and manifest consistent when a picture cannot be encoded.
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    bytes.clear();
    buffer.seek(0);
    QImageWriter(&buffer, "png").write(blank);
    return bytes;
}

} // namespace

ReportWriter::Format::Format()
    : alignment(Qt::AlignLeft)
    , font(reportFontFamily(), 9)
    , size(-1, -1)
    , gridSize(-1, -1)
{
}

ReportWriter::ReportWriter(const QString &path)
    : codec(QTextCodec::codecForName("utf-8"))
    , target(path)
    , file(path)
    , odtWriter(this)
{
    initReportOutputResources();
    format = formatFromSuffix(path);
    // Pictures keep their full resolution in both formats: the layout gives
    // each its size on the page.
    setScaleToCellSize(false);
    odtWriter.setCodec(codec);
}

ReportWriter::~ReportWriter()
{
    waitForGenerateFinished();
    for (auto &measured : measuredPages)
        measured.second.waitForFinished();
    for (auto &run : printedRuns)
        run.waitForFinished();
    pages.clear();
    if (!finished) {
        // Never put in place: nothing half-written stays behind.
        odtWriter.closePackage();
        file.cancel();
    }
}

int ReportWriter::formatFromSuffix(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return Pdf;
    return Odt;
}

int ReportWriter::documentFormat() const
{
    return format;
}

QString ReportWriter::targetPath() const
{
    return target;
}

bool ReportWriter::write()
{
    if (file.device()->isOpen())
        return true;
    if (finished || !file.open()) {
        // The editor says why: no such folder, no right to write there, a
        // folder in the file's place.
        setError(file.errorString());
        qWarning() << "ReportWriter::write: the device can not be opened for writing";
        return false;
    }
    return true;
}

void ReportWriter::startPackage()
{
    if (format != Odt)
        return;
    pendingWrites = 1;
    postToThreadA([this] {
        odtWriter.openPackage(file.device());
        releasePendingWrite();
    });
    // The two resources are small and already in memory; reading them here
    // stores them right after "mimetype", before any picture.
    ++pendingWrites;
    bool stylesRead = false;
    bool logoRead = false;
    const QByteArray styles = readResource(QStringLiteral(":/Editor/File/styles.xml"), &stylesRead);
    const QByteArray logo = readResource(QStringLiteral(":/Editor/File/Logo.png"), &logoRead);
    if (!stylesRead || !logoRead) {
        releasePendingWrite();
        return;
    }
    postToThreadA([this, styles, logo] {
        odtWriter.addStylesAndLogo(styles, logo);
        releasePendingWrite();
    });
}

bool ReportWriter::newPage()
{
    if (!pages.empty()) {
        measureFinishedPage(pages.rbegin()->first);
        printFinishedPages();
    }
    pages[int(pages.size())];
    return true;
}

bool ReportWriter::newLine(const LineFormat &lineFormat)
{
    if (pages.empty())
        return false;
    Line line;
    line.format = std::make_shared<LineFormat>(lineFormat);
    pages.rbegin()->second.append(line);
    return true;
}

template<class Record>
bool ReportWriter::addCell(const Record &content, const Format &cellFormat)
{
    if (pages.empty() || pages.rbegin()->second.isEmpty())
        return false;
    auto record = std::make_shared<Record>();
    auto cellRecord = std::make_shared<Format>(cellFormat);
    if (content.type != record->type)
        return false;
    *record = content;
    Cell cell;
    cell.content = record;
    cell.format = cellRecord;
    pages.rbegin()->second.last().cells.append(cell);
    return true;
}

bool ReportWriter::addText(const TextContent &content, const Format &cellFormat)
{
    return addCell(content, cellFormat);
}

bool ReportWriter::addTable(const TableContent &content, const Format &cellFormat)
{
    return addCell(content, cellFormat);
}

bool ReportWriter::addImage(const ImageContent &content, const Format &cellFormat)
{
    return addCell(content, cellFormat);
}

QUrl ReportWriter::addResource(const QSizeF &sizeCm, const QImage &image)
{
    const QUrl url = newResourceUrl();
    recordSize(url, sizeCm);
    if (format == Pdf) {
        // The print encodes each picture once, at full size: nothing to
        // write before.
        waitForHeldPictures();
        holdPicture(url, image);
        return url;
    }
    queuePngWrite(url, [image] { return image; });
    return url;
}

QUrl ReportWriter::addRenderedResource(const QSizeF &sizeCm, std::function<QImage()> render)
{
    const QUrl url = newResourceUrl();
    recordSize(url, sizeCm);
    if (!render)
        return url;
    if (format != Pdf) {
        queuePngWrite(url, std::move(render));
        return url;
    }
    waitForHeldPictures();
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        renderingPictures.insert(url);
    }
    reservePendingWrite();
    postToPool([this, url, render] {
        holdPicture(url, render());
        releasePendingWrite();
    });
    return url;
}

void ReportWriter::queuePngWrite(const QUrl &url, std::function<QImage()> render)
{
    reservePendingWrite();
    postToPool([this, render, url] {
        const ZipWriter::PreparedData png = ZipWriter::prepare(encodePng(render()), ZipWriter::AutoCompress);
        postToThreadA([this, url, png] {
            odtWriter.addPicture(url, png);
            releasePendingWrite();
        });
    });
}

void ReportWriter::reservePendingWrite()
{
    ++pendingWrites;
    if (pendingWrites > maxPendingWrites())
        waitForPendingAtMost(maxPendingWrites(), "addResource reserve NUM:");
}

void ReportWriter::holdPicture(const QUrl &url, const QImage &image)
{
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        if (!image.isNull())
            heldPictures[url] = image;
        renderingPictures.erase(url);
    }
    heldChanged.notify_all();
}

void ReportWriter::waitForGenerateFinished()
{
    if (pendingWrites <= 0)
        return;
    waitForPendingAtMost(0, "waitForGenerateFinished NUM:");
}

void ReportWriter::waitForPendingAtMost(int limit, const char *what)
{
    waitHandlingEvents(
        pendingMutex, pendingChanged, [this, limit] { return pendingWrites <= limit; },
        [this, what] { qDebug() << what << int(pendingWrites); });
}

void ReportWriter::waitHandlingEvents(std::mutex &mutex, std::condition_variable &changed,
                                      const std::function<bool()> &done, const std::function<void()> &eachPass)
{
    for (;;) {
        QCoreApplication::processEvents();
        if (eachPass)
            eachPass();
        std::unique_lock<std::mutex> lock(mutex);
        if (done())
            return;
        changed.wait_for(lock, std::chrono::milliseconds(kWaitSliceMs), done);
    }
}

int ReportWriter::maxPendingWrites()
{
    // Enough for every worker to have one picture queued behind the one it
    // encodes; each waiting picture holds its pixels in memory.
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    return qMax(kMinPendingWrites, pool ? 2 * pool->workerCount() : 0);
}

bool ReportWriter::isBacklogFull() const
{
    if (pendingWrites >= maxPendingWrites())
        return true;
    std::lock_guard<std::mutex> lock(heldMutex);
    return holdsTooManyLocked();
}

QImage ReportWriter::heldPicture(const QUrl &url) const
{
    std::lock_guard<std::mutex> lock(heldMutex);
    const auto found = heldPictures.find(url);
    return found == heldPictures.end() ? QImage() : found->second;
}

bool ReportWriter::close(bool exportSucceeded)
{
    waitForGenerateFinished();
    if (finished)
        return false;
    finished = true;
    bool written = exportSucceeded && file.device()->isOpen();
    if (format == Odt)
        written = odtWriter.closePackage() && written;
    // Flushed, synced and renamed over the target in one step only when
    // every part was written; otherwise the target stays as it was.
    if (!written)
        file.cancel();
    if (written && file.commit())
        return true;
    // Empty when the export itself gave up and the file had nothing to say.
    setError(file.errorString());
    return false;
}

bool ReportWriter::writeTemporaryFile(const QByteArray &bytes)
{
    // A document without its end marker was cut while it was made.
    if (!bytes.trimmed().endsWith("%%EOF")) {
        setError(QCoreApplication::translate("Ovrana::ReportWriter", "ReportDocumentIncomplete"));
        return false;
    }
    // A short write (full disk, file-size limit) leaves the temporary file
    // unfit to replace the target; close() then drops it.
    if (!file.write(bytes)) {
        setError(file.errorString());
        return false;
    }
    return true;
}

void ReportWriter::noteUnprinted(const QString &pictureName)
{
    if (!m_unprinted.contains(pictureName))
        m_unprinted.append(pictureName);
}

QString ReportWriter::errorString() const
{
    std::lock_guard<std::mutex> lock(errorMutex);
    return error;
}

void ReportWriter::setError(const QString &text)
{
    std::lock_guard<std::mutex> lock(errorMutex);
    if (error.isEmpty())
        error = text;
}

int ReportWriter::pendingWriteCount() const
{
    return pendingWrites;
}

const std::map<int, QList<ReportWriter::Line>> &ReportWriter::documentPages() const
{
    return pages;
}

void ReportWriter::postToThreadA(std::function<void()> task)
{
    if (DelayedProcesser *runner = DelayedProcesser::instance())
        emit runner->signalTaskComing(std::move(task));
    else
        task();
}

void ReportWriter::postToPool(std::function<void()> task)
{
    if (cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance())
        pool->enqueue(std::move(task));
    else
        task();
}

void ReportWriter::releasePendingWrite()
{
    {
        std::lock_guard<std::mutex> lock(pendingMutex);
        --pendingWrites;
    }
    pendingChanged.notify_all();
}

} // namespace Ovrana
