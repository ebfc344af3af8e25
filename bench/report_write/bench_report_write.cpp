// bench_report_write: ms for a 100-page report with 200 pictures of 640 x 480
// written as PDF and as ODT; the PNG encoding of the same pictures through
// QImageWriter alone; ZipWriter's deflate in MB/s beside gzip -6 on the same
// bytes.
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

#include <cstdio>

using Ovrana::ReportWriter;

namespace {

const int kPages = 100;
const int kPicturesPerPage = 2;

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

qint64 writeReport(const QString &path, const QList<QImage> &pictures)
{
    QElapsedTimer timer;
    timer.start();
    ReportWriter writer(path);
    if (!writer.write())
        return -1;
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
            image.url = writer.addResource(QSizeF(8.5, 6.4), pictures.at(picture++ % pictures.size()));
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
    const bool written = writer.writeDocument();
    if (!writer.close(written))
        return -1;
    return timer.elapsed();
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
    for (int i = 0; i < 16; ++i)
        pictures << benchPicture(i);

    std::printf("bench_report_write: %d pages, %d pictures of 640 x 480, %d pool workers\n", kPages, pictureCount,
                pool.workerCount());

    const qint64 pdfMs = writeReport(home.filePath(QStringLiteral("bench.pdf")), pictures);
    const qint64 odtMs = writeReport(home.filePath(QStringLiteral("bench.odt")), pictures);
    std::printf("PDF  %8lld ms  (%lld bytes)\n", pdfMs, QFileInfo(home.filePath(QStringLiteral("bench.pdf"))).size());
    std::printf("ODT  %8lld ms  (%lld bytes)\n", odtMs, QFileInfo(home.filePath(QStringLiteral("bench.odt"))).size());

    // The encoding the exports do, alone and on one thread.
    QElapsedTimer timer;
    timer.start();
    qint64 pngBytes = 0;
    for (int i = 0; i < pictureCount; ++i) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(pictures.at(i % pictures.size()));
        pngBytes += buffer.size();
    }
    const qint64 encodeFullMs = timer.elapsed();
    timer.restart();
    for (int i = 0; i < pictureCount; ++i) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(pictures.at(i % pictures.size()).scaled(
            321, 241, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    const qint64 encodeScaledMs = timer.elapsed();
    std::printf("QImageWriter png alone, 640 x 480 (as ODT stores them): %lld ms, %.0f%% of the ODT export "
                "(the export spreads it over the pool)\n",
                encodeFullMs, odtMs > 0 ? 100.0 * encodeFullMs / odtMs : 0.0);
    std::printf("QImageWriter png alone, scaled to 321 x 241 (as PDF writes them): %lld ms, %.0f%% of the PDF export\n",
                encodeScaledMs, pdfMs > 0 ? 100.0 * encodeScaledMs / pdfMs : 0.0);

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
