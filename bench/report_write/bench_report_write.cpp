// bench_report_write: ms for a 100-page report with 200 distinct pictures of
// 640 x 480 and a rule table per page, written as PDF and as ODT, beside its
// peer: the same pictures written alone as PNG on 8 threads. Three rounds of
// each in turn; medians and their ratios. Also the longest the filling
// thread was held in one call, the encodings alone on one thread, and
// ZipWriter's deflate in MB/s beside gzip -6 on the same bytes.
#include "app/report/output/ReportWriter.h"
#include "app/report/output/ZipWriter.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/DelayedProcesser.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

using Ovrana::ReportWriter;

namespace {

const int kPages = 100;
const int kPicturesPerPage = 2;
const int kRounds = 3;
const int kPeerThreads = 8;

struct Timing
{
    qint64 ms = -1;
    // The longest single call of the filling thread into the writer.
    qint64 longestHoldMs = 0;
};

qint64 median(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// The peer: every picture encoded as PNG, on kPeerThreads threads, the
// bytes kept as a package keeps them.
qint64 writePicturesAlone(const QList<QImage> &pictures)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<QByteArray> out(size_t(pictures.size()));
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kPeerThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = next++; i < pictures.size(); i = next++)
                out[size_t(i)] = encoded(pictures.at(i), "png");
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    return timer.elapsed();
}

QImage benchPicture(int index)
{
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x + index * 7) & 0xff, (y * 3 + x / 5) & 0xff, (x * y / 97 + index) & 0xff);
    }
    return image;
}

ReportWriter::Format sizedFormat(double width, double height)
{
    ReportWriter::Format format;
    format.size = QSizeF(width, height);
    return format;
}

Timing writeReport(const QString &path, const QList<QImage> &pictures)
{
    Timing timing;
    QElapsedTimer timer;
    timer.start();
    QElapsedTimer call;
    const auto held = [&timing, &call] { timing.longestHoldMs = qMax(timing.longestHoldMs, call.elapsed()); };
    ReportWriter writer(path);
    if (!writer.write())
        return timing;
    writer.startPackage();
    int picture = 0;
    for (int page = 0; page < kPages; ++page) {
        writer.newPage();
        writer.newLine(ReportWriter::LineFormat());
        ReportWriter::TextContent title;
        title.text = QStringLiteral("Inspection page %1").arg(page + 1);
        writer.addText(title, sizedFormat(17, 1));

        writer.newLine(ReportWriter::LineFormat());
        for (int i = 0; i < kPicturesPerPage; ++i) {
            ReportWriter::ImageContent image;
            call.start();
            image.url = writer.addResource(QSizeF(8.5, 6.4), pictures.at(picture++ % pictures.size()));
            held();
            writer.addImage(image, sizedFormat(8.5, 6.4));
        }

        writer.newLine(ReportWriter::LineFormat());
        ReportWriter::TableContent table;
        table.title = QStringLiteral("Rule results");
        table.rows = 4;
        table.columns = 4;
        for (int c = 0; c < 16; ++c)
            table.cells << QStringLiteral("%1.%2").arg(page).arg(c);
        writer.addTable(table, sizedFormat(17, 4));
    }
    // The program writes the document on the pool, not on the filling thread.
    const bool written = writer.writeDocument();
    if (!writer.close(written))
        return timing;
    timing.ms = timer.elapsed();
    return timing;
}

double seconds(qint64 ms)
{
    return qMax<qint64>(ms, 1) / 1000.0;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    cplusplusx::BackgroundWorkGroup pool(0);
    QThread threadA;
    auto *delayed = new Ovrana::DelayedProcesser;
    delayed->moveToThread(&threadA);
    threadA.start();
    QDir().mkpath(Ovrana::LocationsSetting::cacheFolder());
    // The throttle logs a line per wait; keep the output to the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});

    const int pictureCount = kPages * kPicturesPerPage;
    QList<QImage> pictures;
    for (int i = 0; i < pictureCount; ++i)
        pictures << benchPicture(i);

    std::printf("bench_report_write: %d pages, %d distinct pictures of 640 x 480, %d pool workers, "
                "peer on %d threads, median of %d rounds\n",
                kPages, pictureCount, pool.workerCount(), kPeerThreads, kRounds);

    const QString pdfPath = home.filePath(QStringLiteral("bench.pdf"));
    const QString odtPath = home.filePath(QStringLiteral("bench.odt"));
    std::vector<qint64> pdfMs, odtMs, peerMs;
    qint64 longestHoldMs = 0;
    for (int round = 0; round < kRounds; ++round) {
        const Timing pdf = writeReport(pdfPath, pictures);
        const Timing odt = writeReport(odtPath, pictures);
        pdfMs.push_back(pdf.ms);
        odtMs.push_back(odt.ms);
        peerMs.push_back(writePicturesAlone(pictures));
        longestHoldMs = std::max({longestHoldMs, pdf.longestHoldMs, odt.longestHoldMs});
    }
    const qint64 pdf = median(pdfMs);
    const qint64 odt = median(odtMs);
    const qint64 peer = median(peerMs);
    std::printf("peer: %d pictures written alone as PNG on %d threads: %8lld ms\n", pictureCount, kPeerThreads, peer);
    std::printf("PDF  %8lld ms  (%lld bytes)  %.2fx the peer (limit 2x, 5000 ms)\n", pdf,
                QFileInfo(pdfPath).size(), double(pdf) / qMax<qint64>(peer, 1));
    std::printf("ODT  %8lld ms  (%lld bytes)  %.2fx the peer (limit 2x, 5000 ms)\n", odt,
                QFileInfo(odtPath).size(), double(odt) / qMax<qint64>(peer, 1));
    std::printf("longest single addResource call on the filling thread: %lld ms\n", longestHoldMs);

    // The encodings the exports do, alone and on one thread: PNG as the ODT
    // stores them, DCT at quality 94 as the PDF print stores them.
    QElapsedTimer timer;
    timer.start();
    for (const QImage &picture : qAsConst(pictures))
        encoded(picture, "png");
    const qint64 pngMs = timer.elapsed();
    timer.restart();
    for (const QImage &picture : qAsConst(pictures))
        encoded(picture, "jpeg", 94);
    const qint64 jpegMs = timer.elapsed();
    std::printf("one thread: PNG of the %d pictures %lld ms; JPEG quality 94 (the PDF's image streams) %lld ms\n",
                pictureCount, pngMs, jpegMs);

    // Deflate on text like the package's XML.
    QFile styles(QStringLiteral(":/Editor/File/styles.xml"));
    QByteArray text;
    if (styles.open(QIODevice::ReadOnly))
        text = styles.readAll();
    QByteArray bytes;
    while (bytes.size() < 32 * 1024 * 1024)
        bytes += text + QByteArray::number(bytes.size());
    const double megabytes = bytes.size() / (1024.0 * 1024.0);

    QBuffer zipped;
    zipped.open(QIODevice::WriteOnly);
    timer.restart();
    {
        Ovrana::ZipWriter zip(&zipped);
        zip.addFile(QStringLiteral("content.xml"), bytes);
        zip.close();
    }
    const qint64 zipMs = timer.elapsed();
    std::printf("ZipWriter deflate: %.1f MB in %lld ms = %.1f MB/s (%.1f%% of the size)\n", megabytes, zipMs,
                megabytes / seconds(zipMs), 100.0 * zipped.size() / bytes.size());

    if (!QStandardPaths::findExecutable(QStringLiteral("gzip")).isEmpty()) {
        const QString input = home.filePath(QStringLiteral("deflate.bin"));
        QFile file(input);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.close();
        QProcess gzip;
        gzip.setStandardInputFile(input);
        gzip.setStandardOutputFile(QProcess::nullDevice());
        timer.restart();
        gzip.start(QStringLiteral("gzip"), {QStringLiteral("-6"), QStringLiteral("-c")});
        gzip.waitForFinished(-1);
        const qint64 gzipMs = timer.elapsed();
        std::printf("gzip -6 (peer, same bytes, process start included): %lld ms = %.1f MB/s\n", gzipMs,
                    megabytes / seconds(gzipMs));
    } else {
        std::printf("gzip is not installed: no peer figure\n");
    }

    threadA.quit();
    threadA.wait();
    delete delayed;
    pool.stop();
    return 0;
}
