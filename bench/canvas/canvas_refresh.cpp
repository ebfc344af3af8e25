// Costs of refreshing the analysis canvas and the thumbnail strip, each
// printed beside libjpeg decoding the same pictures:
// - loadRuleItems + updateInfoOverlay of a picture with 32 rules on a
//   640 x 480 and a 1280 x 960 display frame (run after every change);
// - painting 64 thumbnail cards, with the thumbnails decoded (cache cold) and
//   taken from the application's cache.
#include "tests/app/ui/MaterialTakedAnalyze/canvas/CanvasFixture.h"
#include "tests/codecs/JpegPeer.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "senv/svc/cache/PixmapKeyCache.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cstdio>
#include <memory>
#include <vector>

using namespace Ovrana;

namespace {

// Only the canvas refresh uses this count; the card painting has its own, smaller number of
// rounds.
constexpr int kRounds = 20;
constexpr int kCards = 64;

double msSince(const QElapsedTimer &timer)
{
    // Taken from nanoseconds to keep fractions of a millisecond, which elapsed() would cut off.
    return timer.nsecsElapsed() / 1e6;
}

QByteArray testJpeg(int width, int height)
{
    JpegPeer::EncodeOptions options;
    options.width = width;
    options.height = height;
    options.quality = 85;
    return JpegPeer::encode(options);
}

// 32 rules of every shape spread over the frame, all with results.
HotPicTakedMaterialRecord pictureWithRules(int width, int height, const QByteArray &jpeg)
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    // These two entries carry the frame's size, so they are set to the size of the JPEG stored
    // below.
    record.frameGeometry[2][2] = width;
    record.frameGeometry[2][3] = height;
    record.pictureBytes.bytes.assign(jpeg.begin(), jpeg.end());
    const int types[] = {Rule::Point, Rule::Line, Rule::Rectangle, Rule::Polygon, Rule::Ellipse, Rule::Circle,
                         Rule::Polyline};
    for (int i = 1; i <= 32; ++i) {
        // The rules fall on a grid of eight columns: rule 9 has i % 8 = 1 and i / 8 = 1, so it
        // starts at x = 160, y = 270. The positions do not depend on the frame size.
        const int x = 50 + (i % 8) * 110, y = 50 + (i / 8) * 220;
        RuleSettings settings = canvasFixture::ruleSettings(
            "R" + std::to_string(i), {{x, y}, {x + 80, y}, {x + 80, y + 150}, {x, y + 150}});
        settings.showMax = settings.showMin = settings.showAverage = settings.showDifference = 1;
        // Counting from 1, the first rule is a Line and every seventh a Point. All seven shapes
        // come up at least four times among the 32.
        const int type = types[i % 7];
        // Each rule is given four corners, and pointCount is cut for shapes that need fewer: a
        // Line keeps the upper edge, a Point the first corner.
        if (type == Rule::Line)
            settings.pointCount = 2;
        if (type == Rule::Point)
            settings.pointCount = 1;
        // The rule is stored under its own id as a raw pointer. Nothing here deletes it, so it
        // leaves the function with the record.
        record.rules[i] = new Rule(i, type, settings);
    }
    return record;
}

void measureCanvas(canvasFixture::Pictures &pictures, WorkWidget &canvas, int width, int height)
{
    const QByteArray jpeg = testJpeg(width, height);
    const int id = pictures.addCamera(pictureWithRules(width, height, jpeg));
    IRTakedMaterial *picture = pictures.picture(id);
    for (const auto &entry : picture->rules()) {
        // The first value grows with the rule's id, from 40.1 to 43.2, so the rules do not all
        // show the same figures.
        RuleResult r = canvasFixture::result(40.0f + entry.first * 0.1f, 20.0f, 30.0f);
        r.maxX = r.minX = 500;
        r.maxY = r.minY = 500;
        entry.second->setResult(r);
    }
    OverlaySettings switches;
    switches.showAverage = switches.showDifference = switches.fifth = 1;
    picture->setOverlaySettings(switches);
    // The picture is decoded before any timer starts, so the refresh times hold no JPEG decoding
    // and can be set beside it.
    canvas.infraredDiagram()->setImage(QImage::fromData(jpeg, "JPEG"));

    double tableMs = 0, alongMs = 0;
    for (int round = 0; round < kRounds; ++round) {
        // As the printed row tells, position 2 gives the table and 1 the labels. Each position is
        // set while no time is being taken, and switching every round means that a refresh has to
        // replace the other layout rather than repeat its own.
        picture->setOverlayPosition(2);
        QElapsedTimer timer;
        timer.start();
        canvas.loadRuleItems(id);
        canvas.updateInfoOverlay(id);
        tableMs += msSince(timer);
        picture->setOverlayPosition(1);
        timer.restart();
        canvas.loadRuleItems(id);
        canvas.updateInfoOverlay(id);
        alongMs += msSince(timer);
    }
    QElapsedTimer timer;
    timer.start();
    // The decoded pictures are dropped; only the time counts, as a mean over the same number of
    // rounds as the refreshes.
    for (int round = 0; round < kRounds; ++round)
        JpegPeer::decodeReference(jpeg);
    const double decodeMs = msSince(timer) / kRounds;
    std::printf("%4dx%-4d 32 rules: items + table %7.2f ms, items + labels %7.2f ms; libjpeg decode %7.2f ms\n",
                width, height, tableMs / kRounds, alongMs / kRounds, decodeMs);
}

void measureCards(canvasFixture::Pictures &pictures, int width, int height)
{
    const QByteArray jpeg = testJpeg(width, height);
    std::vector<std::unique_ptr<FileListItem>> cards;
    for (int i = 0; i < kCards; ++i) {
        HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
        record.info.materialId = 1000 + i;
        // The width is part of the path, so the cards of the second picture size do not share
        // paths with those of the first.
        record.info.fullPath = "/bench/card" + std::to_string(width) + "_" + std::to_string(i) + ".jpg";
        record.pictureBytes.bytes.assign(jpeg.begin(), jpeg.end());
        const int id = pictures.addCamera(std::move(record));
        // The cold passes below remove cache entries by unmodifiedKey, so the pictures are put
        // into the unmodified state first.
        pictures.manager->materialTaked(id)->setModified(false, false);
        auto card = std::make_unique<FileListItem>();
        card->setText(QStringLiteral("card %1").arg(i));
        card->setTakedId(id);
        cards.push_back(std::move(card));
    }
    // All cards are painted over each other on this one image, so no time goes into allocating
    // targets.
    QImage target(120, 114, QImage::Format_ARGB32_Premultiplied);
    QStyleOptionGraphicsItem option;
    // Paints all 64 cards once and returns the total time. The cards are painted directly, without
    // a scene or view, and the cost of opening a painter for each is included.
    auto paintAll = [&] {
        QElapsedTimer timer;
        timer.start();
        for (const auto &card : cards) {
            QPainter painter(&target);
            card->paint(&painter, &option, nullptr);
        }
        return msSince(timer);
    };
    PixmapKeyCache &cache = TServer::instance()->thumbnailCache();
    double coldMs = 0, warmMs = 0;
    const int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        // Dropping every card's entry forces the next pass to decode again. The removal itself is
        // not timed, as the timer starts inside paintAll.
        for (const auto &card : cards)
            cache.remove(card->unmodifiedKey());
        // The order matters: this pass fills the cache that the next one reads. Swapped, both
        // would run on an empty or a full cache alike.
        coldMs += paintAll();
        warmMs += paintAll();
    }
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kCards; ++i)
        JpegPeer::decodeReference(jpeg);
    // This stays the total for 64 decodes, because the card times beside it are totals of a whole
    // pass too.
    const double decodeMs = msSince(timer);
    std::printf("%4dx%-4d 64 cards: uncached %8.2f ms, cached %7.2f ms; libjpeg decode of the 64 %8.2f ms\n", width,
                height, coldMs / rounds, warmMs / rounds, decodeMs);
}

} // namespace

int main(int argc, char *argv[])
{
    // The platform has to be chosen before the application object is constructed; a value already
    // in the environment is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TServer app(argc, argv, QStringLiteral("vuruvazuza-bench"), QStringLiteral("Korvessa"));
    CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    // Leaving here is early enough that no picture or widget has been created yet.
    if (!app.init(options))
        return 1;
    {
        // The inner block destroys the pictures and the canvas before app.release() runs. The
        // canvas is declared second, so it goes first, while the pictures it shows still exist.
        canvasFixture::Pictures pictures;
        WorkWidget canvas;
        canvas.init(nullptr);
        canvas.resize(1000, 700);
        std::printf("Canvas refresh, mean of %d rounds, beside libjpeg decoding the shown picture\n", kRounds);
        measureCanvas(pictures, canvas, 640, 480);
        measureCanvas(pictures, canvas, 1280, 960);
        std::printf("Strip painting (each thumbnail is decoded at most once per cache key)\n");
        measureCards(pictures, 640, 480);
        measureCards(pictures, 1280, 960);
    }
    app.release();
    return 0;
}
