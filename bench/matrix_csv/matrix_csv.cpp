// Temperature-matrix CSV export of a camera picture with 32 rectangle rules
// on a 640 x 480 and a 1280 x 1024 frame, printed beside a plain
// fprintf("%.2f,") loop that writes the same values.
#include "tests/app/ui/MaterialTakedAnalyze/canvas/CanvasFixture.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/ui/MaterialTakedAnalyze/MatrixCsvExport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace Ovrana;

namespace {

constexpr int kRounds = 5;
constexpr int kRules = 32;

// A map of width x height temperatures and 32 rectangles, each 1/10 of the
// frame on a side, with their per-pixel values.
std::unique_ptr<IRTakedMaterial> pictureOf(int width, int height, std::vector<std::vector<float>> &blocks)
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    std::vector<float> map(std::size_t(width) * height);
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i] = 20.0f + float(i % 997) / 37.0f;
    record.temperatureMap.width = std::uint16_t(width);
    record.temperatureMap.height = std::uint16_t(height);
    record.temperatureMap.bytes.resize(map.size() * sizeof(float));
    std::memcpy(record.temperatureMap.bytes.data(), map.data(), record.temperatureMap.bytes.size());
    record.frameGeometry[2][2] = width;
    record.frameGeometry[2][3] = height;
    std::unique_ptr<IRTakedMaterial> picture(irFixtures::cameraPicture(std::move(record)));
    blocks.assign(1, map);
    const int columns = width / 10, rows = height / 10;
    for (int i = 1; i <= kRules; ++i) {
        const int x = (i % 8) * 100 + 10, y = (i / 8) * 180 + 10;
        auto *rule = new Rule(i, Rule::Rectangle,
                              canvasFixture::ruleSettings("R" + std::to_string(i),
                                                          {{x, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}}));
        picture->addRule(rule);
        RuleResult result = canvasFixture::result(40, 20, 30);
        result.name = "R" + std::to_string(i);
        result.pixels.assign(std::size_t(columns + 1) * (rows + 1), 25.5);
        rule->setResult(result);
        blocks.emplace_back(result.pixels.begin(), result.pixels.end());
    }
    return picture;
}

double plainLoop(const std::vector<std::vector<float>> &blocks, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < kRounds; ++round) {
        FILE *file = std::fopen(path.toLocal8Bit().constData(), "w");
        if (!file)
            return -1;
        for (const std::vector<float> &block : blocks) {
            for (float value : block)
                std::fprintf(file, "%.2f,", double(value));
            std::fprintf(file, "\n");
        }
        std::fclose(file);
    }
    return timer.nsecsElapsed() / 1e6 / kRounds;
}

} // namespace

int main(int argc, char *argv[])
{
    TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    if (!app.init(options))
        return 1;
    QTemporaryDir dir;
    ExportTempMatrix::OptionRecord option;
    option.globalMatrix = option.ruleMatrix = option.tempInfo = option.picInfo = true;
    option.ruleTempInfo = option.ruleTempPicInfo = true;

    std::printf("%-12s %12s %10s %14s %10s\n", "frame", "export ms", "MB/s", "fprintf ms", "MB/s");
    for (const QSize size : {QSize(640, 480), QSize(1280, 1024)}) {
        std::vector<std::vector<float>> blocks;
        std::unique_ptr<IRTakedMaterial> picture = pictureOf(size.width(), size.height(), blocks);
        const QString path = dir.filePath("export.csv");
        QElapsedTimer timer;
        timer.start();
        bool ok = true;
        for (int round = 0; round < kRounds; ++round)
            ok = MatrixCsvExport::write(picture.get(), 2, path, option) && ok;
        const double exportMs = timer.nsecsElapsed() / 1e6 / kRounds;
        const double exportMb = QFileInfo(path).size() / 1e6;
        const QString plainPath = dir.filePath("plain.csv");
        const double plainMs = plainLoop(blocks, plainPath);
        const double plainMb = QFileInfo(plainPath).size() / 1e6;
        std::printf("%4dx%-7d %12.1f %10.1f %14.1f %10.1f%s\n", size.width(), size.height(), exportMs,
                    exportMb / (exportMs / 1000), plainMs, plainMb / (plainMs / 1000), ok ? "" : "  (export failed)");
    }
    app.release();
    return 0;
}
