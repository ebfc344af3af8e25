// What showing and re-measuring a picture in the analysis work area costs:
// a parameter change (the new emissivity stored, onChangeTAParam re-measuring
// every rule and rebuilding the images, until the GUI thread settled),
// remeasureAllRules, rebuildImages and a whole picture switch
// (onMaterialChanged through reselectCurrentMaterial) on 640 x 480 camera-
// format and offline-container pictures with 33 rules (the whole picture and
// 32 drawn), each the median of warm rounds, beside libjpeg-turbo decoding the
// picture's 640 x 480 JPEG to RGB, warm. The offline picture carries the
// example camera's calibration, so its greys convert as a real picture's do.
#include "tests/app/ui/MaterialTakedAnalyze/canvas/CanvasFixture.h"
#include "tests/codecs/JpegPeer.h"
#include "tools/examplepic/ExampleCalibration.h"
#include "../BenchMedian.h"
#include "../BenchSettle.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"

#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <jpeglib.h>

using namespace Ovrana;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kRounds = 15;

// Median of kRounds warm calls, in ms; `cpuMs` gets the median CPU time of
// this thread, which a loaded machine disturbs less than the clock.
double medianMs(const std::function<void()> &step, double *cpuMs = nullptr)
{
    step();
    std::vector<double> times, cpu;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        const double cpuStart = BenchMedian::threadSeconds();
        timer.start();
        step();
        times.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back((BenchMedian::threadSeconds() - cpuStart) * 1e3);
    }
    if (cpuMs)
        *cpuMs = BenchMedian::median(cpu);
    return BenchMedian::median(times);
}

// libjpeg-turbo's decode of the whole JPEG to interleaved RGB.
void decodeRgb(const QByteArray &jpeg, std::vector<unsigned char> &rgb)
{
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpeg.constData()), (unsigned long)jpeg.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t(info.output_width) * 3;
    rgb.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rgb.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
}

// 32 rules in a grid, the shapes taking turns.
void addRules(std::map<int, Rule *> &rules)
{
    const int shapes[] = {Rule::Rectangle, Rule::Point, Rule::Line, Rule::Ellipse, Rule::Polygon, Rule::Circle};
    for (int i = 1; i <= 32; ++i) {
        const int left = 20 + ((i - 1) % 8) * 120, top = 30 + ((i - 1) / 8) * 240;
        RuleSettings settings = canvasFixture::ruleSettings(
            "B" + std::to_string(i), {{left, top}, {left + 90, top}, {left + 90, top + 180}, {left, top + 180}});
        const int shape = shapes[i % 6];
        settings.pointCount = shape == Rule::Point ? 1 : shape == Rule::Line ? 2 : 4;
        rules[i] = new Rule(i, shape, settings);
    }
}

// The JPEG, the frame sizes and the rules of a 640 x 480 picture.
template<class Record>
void sizePicture(Record &record, const QByteArray &jpeg)
{
    record.pictureBytes.width = kWidth;
    record.pictureBytes.height = kHeight;
    record.pictureBytes.bytes.assign(jpeg.begin(), jpeg.end());
    for (int row : {0, 2}) {
        record.frameGeometry[row][0] = record.frameGeometry[row][2] = kWidth;
        record.frameGeometry[row][1] = record.frameGeometry[row][3] = kHeight;
    }
    addRules(record.rules);
}

HotPicTakedMaterialRecord cameraPicture(const QByteArray &jpeg)
{
    std::vector<float> map(std::size_t(kWidth) * kHeight);
    for (std::size_t i = 0; i < map.size(); ++i)
        map[i] = 15.0f + float((i % kWidth) * 40) / kWidth + float(std::sin(double(i) / 997.0));
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.temperatureMap.width = kWidth;
    record.temperatureMap.height = kHeight;
    record.temperatureMap.bytes.resize(map.size() * sizeof(float));
    std::memcpy(record.temperatureMap.bytes.data(), map.data(), record.temperatureMap.bytes.size());
    sizePicture(record, jpeg);
    return record;
}

OfflinePicTakedMaterialRecord offlinePicture(const QByteArray &jpeg)
{
    OfflinePicTakedMaterialRecord record = canvasFixture::offlineRecord();
    std::vector<std::uint16_t> greys(std::size_t(kWidth) * kHeight);
    for (std::size_t i = 0; i < greys.size(); ++i)
        greys[i] = std::uint16_t(6000 + (i % kWidth) * 8 + (i / kWidth) % 50);
    const char *bytes = reinterpret_cast<const char *>(greys.data());
    record.rawDataInfo->width = kWidth;
    record.rawDataInfo->height = kHeight;
    record.rawDataInfo->frame = std::make_shared<std::vector<char>>(bytes, bytes + greys.size() * 2);
    record.calibrationData = std::make_shared<std::vector<char>>(examplepic::calibrationRecord());
    record.parameterData = std::make_shared<std::vector<char>>();
    sizePicture(record, jpeg);
    return record;
}

void measure(const char *kind, WorkAreaWidget &area, canvasFixture::Pictures &pictures, int takedId,
             const QByteArray &jpeg)
{
    auto *card = new FileListItem;
    card->setText(QString::fromLatin1(kind));
    card->setTakedId(takedId);
    area.thumbnailWidget()->appendItem(card);
    area.thumbnailWidget()->selectItemAt(area.thumbnailWidget()->count() - 1);
    // Without a picture collection the strip's selection does not reach the
    // work area: the picture is opened here, so its rules are on the canvas
    // (not the last picture's) while it changes.
    area.reselectCurrentMaterial();
    IRTakedMaterial *picture = pictures.picture(takedId);
    // A parameter change as the dock makes it: a new emissivity of the
    // whole-picture rule, mirrored into the picture's parameters, then the
    // work area's slot, until the GUI thread settled.
    // Each round counts until its last event was handled, not the quiet
    // wait that follows; the first round is cold and not counted.
    double decodeCpu = 0;
    std::vector<double> changeTimes, changeCpuTimes;
    for (int round = 0; round <= kRounds; ++round) {
        const float emissivity = (round % 2) ? 0.95f : 0.94f;
        Rule *whole = picture->rule(0);
        RuleSettings settings = whole->getSettings();
        settings.emissivity = emissivity;
        whole->setSettings(settings);
        MeasureParameters parameters = picture->getMeasureParameters();
        parameters.emissivity = emissivity;
        picture->setMeasureParameters(parameters);
        const BenchSettle::Timing timing = BenchSettle::timedUntilSettled([&] { area.onChangeTAParam(); }, 30);
        if (round == 0)
            continue;
        changeTimes.push_back(timing.ms);
        changeCpuTimes.push_back(timing.cpuMs);
    }
    const double change = BenchMedian::median(changeTimes);
    const double changeCpu = BenchMedian::median(changeCpuTimes);
    const double remeasure = medianMs([&] { area.remeasureAllRules(picture); });
    const double rebuild = medianMs([&] { area.rebuildImages(picture); });
    const double switching = medianMs([&] { area.reselectCurrentMaterial(); });
    std::vector<unsigned char> rgb;
    const double decode = medianMs([&] { decodeRgb(jpeg, rgb); }, &decodeCpu);
    const bool failed = area.messageTip() && area.messageTip()->state() == 2;
    // A rule without temperatures means the conversion stopped early and the
    // timing would not be the whole work.
    int uncomputed = 0;
    for (const auto &entry : picture->rules()) {
        RuleResult result;
        entry.second->getResultValues(result);
        uncomputed += isComputed(result.maxTemperature) ? 0 : 1;
    }
    const double goal = 1.5;
    std::printf("%-8s %zu rules: parameter change until settled %7.2f ms = %.2fx the decode (goal <= %.1fx): %s, "
                "CPU %.2f ms = %.1fx the decode's CPU; remeasureAllRules %7.2f ms, rebuildImages %7.2f ms, onMaterialChanged %7.2f ms; "
                "libjpeg-turbo decode to RGB %6.2f ms%s%s\n",
                kind, picture->rules().size(), change, change / decode, goal, change <= goal * decode ? "met" : "not met", changeCpu, changeCpu / decodeCpu, remeasure, rebuild, switching, decode,
                failed ? " (the image algorithm failed on this picture)" : "",
                uncomputed ? qPrintable(QStringLiteral(" (%1 rules without temperatures)").arg(uncomputed)) : "");
    if (area.messageTip())
        area.messageTip()->close();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TServer app(argc, argv, QStringLiteral("vuruvazuza-bench"), QStringLiteral("Korvessa"));
    CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    if (!app.init(options))
        return 1;
    {
        JpegPeer::EncodeOptions encode;
        encode.width = kWidth;
        encode.height = kHeight;
        encode.quality = 90;
        const QByteArray jpeg = JpegPeer::encode(encode);
        canvasFixture::Pictures pictures;
        WorkAreaWidget area;
        area.init(nullptr);
        area.show();
        std::printf("Work area, %dx%d pictures, median of %d warm rounds, beside libjpeg-turbo decoding their JPEG "
                    "(load %s)\n",
                    kWidth, kHeight, kRounds, qPrintable(BenchSettle::loadAverage()));
        measure("camera", area, pictures, pictures.addCamera(cameraPicture(jpeg)), jpeg);
        measure("offline", area, pictures, pictures.add(new OfflinePicTakedMaterial(offlinePicture(jpeg))), jpeg);
    }
    app.release();
    return 0;
}
