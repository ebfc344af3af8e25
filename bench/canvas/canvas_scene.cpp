// Costs of the analysis canvas, each printed beside a plain QImage::scaled of
// the same picture:
// - setImage of a 4000 x 3000 picture (reduced to fit 2048 x 2048) and of a
//   640 x 480 one, each with 32 rules inserted;
// - renderPicture of the picture with its rules.
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>

using namespace Ovrana;

namespace {

constexpr int kRounds = 5;

QImage testPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Red grows to the right and green downwards, while x ^ y gives blue fine detail. At x =
        // 2000 of 4000 red is 510000 / 4000 = 127.
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255) / width, (y * 255) / height, (x ^ y) & 0xff);
    }
    return image;
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

void measure(const QImage &picture)
{
    // One diagram serves all rounds. From the second round on, clearAll has the previous picture
    // and its 32 rules to remove, and that cost counts towards the setImage figure.
    InfraredDiagram diagram;
    diagram.resize(900, 700);
    double setImageMs = 0;
    double renderMs = 0;
    double reduceMs = 0;
    double scaledMs = 0;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        diagram.clearAll();
        diagram.setImage(picture);
        // Read after setImage, because the picture may have been reduced: the rectangles have to
        // be placed by the size shown, not by that of the source.
        const QSizeF shown = diagram.scene()->pictureItem()->boundingRect().size();
        for (int i = 0; i < 32; ++i) {
            auto *rect = new RectMeasureItem(i + 1, nullptr);
            // The rectangle is inserted first and sized afterwards, so the time includes changing
            // the geometry of an item already in the diagram. It is not deleted here.
            diagram.insertMeasureItem(rect);
            // The rules form a grid of eight columns and four rows. On a picture shown at 2048 x
            // 1536, rule index 9 starts its cell at x = 256, y = 384 and measures 204.8 x 256, so
            // neighbours do not overlap.
            const qreal x = (i % 8) * shown.width() / 8;
            const qreal y = (i / 8) * shown.height() / 4;
            rect->setRect(QRectF(x + 2, y + 2, shown.width() / 10, shown.height() / 6));
        }
        setImageMs += msSince(timer);

        timer.restart();
        const QImage rendered = diagram.renderPicture();
        renderMs += msSince(timer);
        if (rendered.isNull())
            std::printf("  render failed\n");

        // Peers: the reduction setImage makes, and a smooth scaling to the
        // size renderPicture draws at.
        timer.restart();
        // 4000 x 3000 becomes 2048 x 1536. The smaller picture needs no reduction, so a deep copy
        // is timed in its place.
        const QImage reduced = picture.width() > 2048 || picture.height() > 2048
                                   ? picture.scaled(2048, 2048, Qt::KeepAspectRatio, Qt::FastTransformation)
                                   : picture.copy();
        reduceMs += msSince(timer);
        timer.restart();
        // Both test pictures are 4:3 and end at 800 x 600, the large one by shrinking and the 640
        // x 480 one by enlarging.
        const QImage peer = reduced.scaled(800, 600, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaledMs += msSince(timer);
        if (peer.isNull())
            std::printf("  peer failed\n");
    }
    std::printf("%4d x %-4d  setImage + 32 rules %8.2f ms (QImage::scaled to fit 2048: %8.2f ms)\n", picture.width(),
                picture.height(), setImageMs / kRounds, reduceMs / kRounds);
    std::printf("             renderPicture      %8.2f ms (QImage::scaled to 800 wide: %8.2f ms)\n", renderMs / kRounds,
                scaledMs / kRounds);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::printf("analysis canvas, mean of %d rounds\n", kRounds);
    measure(testPicture(4000, 3000));
    measure(testPicture(640, 480));
    return 0;
}
