// Classifying picture files beside a plain read of the same files, and the
// camera picture-data reads and writes of a 640 x 512 picture.
#include "app/control/picfile/PictureDataIO.h"
#include "app/control/picfile/PictureType.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

QByteArray jpegOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

char *copyOf(const QByteArray &bytes)
{
    auto *copy = static_cast<char *>(mallocDataSpace(bytes.size()));
    std::memcpy(copy, bytes.constData(), std::size_t(bytes.size()));
    return copy;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray jpeg = jpegOf(160, 120);
    const QByteArray tail(reinterpret_cast<const char *>(vexoTrailer), 16);
    std::vector<std::string> paths;
    for (int i = 0; i < 2000; ++i) {
        const QString path = dir.filePath(QStringLiteral("p%1.jpg").arg(i));
        switch (i % 4) {
        case 0: writeFile(path, jpeg); break;
        case 1: writeFile(path, jpeg + tail); break;
        case 2: writeFile(path, jpeg + "RADIOMETRICIMAGE"); break;
        default: writeFile(path, "not a picture at all\n"); break;
        }
        paths.push_back(path.toStdString());
    }

    // Medians of five passes each, the plain read first so both read from the file cache.
    QElapsedTimer timer;
    qint64 bytes = 0;
    std::vector<double> reads, detects;
    int types[5] = {};
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (int pass = 0; pass < 5; ++pass) {
        timer.restart();
        bytes = 0;
        for (const std::string &path : paths) {
            QFile file(QString::fromStdString(path));
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
        reads.push_back(timer.nsecsElapsed() / 1e9);
        timer.restart();
        std::fill(types, types + 5, 0);
        for (const std::string &path : paths)
            ++types[Ovrana::detectPictureType(path)];
        detects.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(reads.begin(), reads.end());
    std::sort(detects.begin(), detects.end());
    const double readSeconds = reads[2], detectSeconds = detects[2];
    std::printf("classify 2000 mixed files: %.0f files/s (plain read: %.0f files/s, %lld bytes); ratio %.2f of a "
                "plain read; types 0:%d 2:%d 3:%d 4:%d\n",
                2000 / detectSeconds, 2000 / readSeconds, static_cast<long long>(bytes), readSeconds / detectSeconds,
                types[0], types[2], types[3], types[4]);

    VexoPictureRecord record = {};
    const QByteArray big = jpegOf(640, 512);
    record.picture.pictureBytes = copyOf(big);
    record.picture.pictureLength = quint32(big.size());
    record.temperature.mapWidth = 640;
    record.temperature.mapHeight = 512;
    record.temperature.map = static_cast<float *>(mallocDataSpace(640 * 512 * 4));
    for (int i = 0; i < 640 * 512; ++i)
        record.temperature.map[i] = 20.0f + (i % 1000) * 0.01f;
    const std::string path = dir.filePath("camera.jpg").toStdString();
    const int rounds = 20;
    timer.restart();
    for (int i = 0; i < rounds; ++i)
        Ovrana::writeZerfData(&record, path);
    const double writeMs = timer.nsecsElapsed() / 1e6 / rounds;
    timer.restart();
    for (int i = 0; i < rounds; ++i) {
        VexoPictureRecord back = {};
        Ovrana::readZerfData(&back, path);
        freeAllDataSpace(&back, &back.display, &back.temperature, &back.parameter);
    }
    const double readMs = timer.nsecsElapsed() / 1e6 / rounds;
    std::printf("640x512 camera picture: writeZerfData %.2f ms, readZerfData %.2f ms (limit 100 ms each)\n",
                writeMs, readMs);
    freeAllDataSpace(&record, &record.display, &record.temperature, &record.parameter);
    return 0;
}
