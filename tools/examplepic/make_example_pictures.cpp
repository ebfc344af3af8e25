// Writes the example pictures that ship in "ExamplePic" beside the program:
// twelve radiometric pictures of scenes with known temperature fields, in
// the offline container (raw grey frame, calibration, visible photo) and in
// the camera picture-data format (temperature map), through the program's own
// writers. Beside them it writes the table of regions the tests measure.
// Usage: make_example_pictures <output folder> <table file> <voice remark AAC>
#include "ExampleCalibration.h"
#include "ExampleScene.h"
#include "ExampleVisible.h"

#include "app/control/offlinePic/OfflinePictureIO.h"
#include "app/control/offlinePic/OfflineRecordConversion.h"
#include "app/control/picfile/PictureDataIO.h"
#include "app/control/picfile/VexoRecordConversion.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterialRecord.h"
#include "app/control/takedMaterial/Rule.h"
#include "platform/vexota/vexota.h"
#include "platform/atomicfile/AtomicFileWriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

using namespace examplepic;

namespace {

// Frame pixels with both corners included, so a single pixel has equal corners and a full frame
// ends at width - 1 and height - 1.
struct PixelBox
{
    int x0, y0, x1, y1;
};

int pixelOf(double fraction, int size)
{
    // The clamp lets the fraction 1 name the last pixel: with size 640, 1.0 gives 640 and is
    // pulled back to 639, while 0.5 gives 320.
    return std::clamp(int(fraction * size), 0, size - 1);
}

PixelBox pixelBoxOf(const Region &region, int width, int height)
{
    // Stored rules and table lines both take their corners from here, which keeps them on the same
    // pixels.
    return {pixelOf(region.x0, width), pixelOf(region.y0, height), pixelOf(region.x1, width),
            pixelOf(region.y1, height)};
}

// Per mille of a pixel's centre, as the analysis window places rule points.
int perMille(int pixel, int size)
{
    // Using the centre keeps the result inside the frame: with size 640, pixel 0 becomes 1, pixel
    // 320 becomes 501 and pixel 639 becomes 999.
    return int(std::floor((pixel + 0.5) * 1000.0 / size + 0.5));
}

// Builds the settings of one stored rule from the region's pixel box, with the scene's own
// emissivity, distance and reflected temperature, so that the rule measures under the same
// conditions as the whole picture.
Ovrana::RuleSettings ruleSettingsOf(const Region &region, const PixelBox &box, const Scene &scene)
{
    Ovrana::RuleSettings settings;
    settings.name = region.name;
    settings.enabled = 1;
    settings.emissivity = scene.emissivity;
    settings.distance = scene.distance;
    settings.reflectedTemperature = scene.reflected;
    settings.showMax = settings.showMin = settings.showAverage = 1;
    // Writes at the current count and then advances it, so the order of the calls is the order of
    // the stored points.
    auto add = [&](int x, int y) {
        settings.points[settings.pointCount].x = perMille(x, scene.width);
        settings.points[settings.pointCount].y = perMille(y, scene.height);
        ++settings.pointCount;
    };
    // A point keeps just this corner, a line adds the opposite one, and a rectangle adds three
    // more, going round the outline from top left through top right and bottom right to bottom
    // left.
    add(box.x0, box.y0);
    if (region.shape == Region::Line) {
        add(box.x1, box.y1);
    } else if (region.shape == Region::Rectangle) {
        add(box.x1, box.y0);
        add(box.x1, box.y1);
        add(box.x0, box.y1);
    }
    return settings;
}

// Must agree with the number of points that ruleSettingsOf adds for the same shape: one, two or
// four.
int ruleTypeOf(const Region &region)
{
    switch (region.shape) {
    case Region::Point:
        return Ovrana::Rule::Point;
    case Region::Line:
        return Ovrana::Rule::Line;
    default:
        return Ovrana::Rule::Rectangle;
    }
}

// The pixels a region covers: rectangles inclusive of their corners, lines
// only horizontal or vertical (so no line-drawing rule decides the set).
template <typename Visit> void forEachPixel(const PixelBox &box, Visit visit)
{
    // The corners must be in ascending order; a reversed pair visits nothing, and main divides by
    // the number of visits. A slanted line would visit its whole bounding box.
    for (int y = box.y0; y <= box.y1; ++y)
        for (int x = box.x0; x <= box.x1; ++x)
            visit(x, y);
}

std::int64_t shootSeconds(const Scene &scene)
{
    // The camera writes its own wall-clock time; the file keeps it as text.
    QDateTime time = QDateTime::fromString(QString::fromStdString(scene.shootTime), Qt::ISODate);
    // Changes only the meaning of the parsed clock reading, not its digits. The seconds therefore
    // depend on the time zone of the machine that runs the tool, while turning them back into
    // local time in that zone gives the scene's reading again.
    time.setTimeSpec(Qt::LocalTime);
    return time.toSecsSinceEpoch();
}

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened and an empty file give the same empty result; main rejects both
    // for the voice remark.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fills what both picture formats share. The writers set their own picture type and pixel data
// around it, and all of it has to be in place before the record is converted.
void fillCommon(Ovrana::IRTakedMaterialRecord &record, const Scene &scene, const QByteArray &thermalJpeg)
{
    record.deviceTexts[1] = scene.model;
    record.deviceTexts[2] = scene.serial;
    record.pictureBytes.kind = Ovrana::TakedDataBlock::FileBytes;
    record.pictureBytes.width = std::uint16_t(scene.width);
    record.pictureBytes.height = std::uint16_t(scene.height);
    record.pictureBytes.bytes.assign(thermalJpeg.begin(), thermalJpeg.end());
    record.captureInfo.shootTime = shootSeconds(scene);
    // A scene without a remark leaves the text block as the record created it. The value is the
    // length in bytes, so a UTF-8 character outside ASCII counts more than once.
    if (!scene.remark.empty()) {
        record.textRemark.kind = 7;
        record.textRemark.text = scene.remark;
        record.textRemark.value = std::int32_t(scene.remark.size());
    }
    Ovrana::MeasureParameters &parameters = record.measureParameters;
    parameters.emissivity = scene.emissivity;
    parameters.distance = scene.distance;
    parameters.ambientTemperature = scene.ambient;
    parameters.humidity = scene.humidity;
    parameters.reflectedTemperature = scene.reflected;
    // The measuring range is the same for all scenes, whatever temperatures their fields reach.
    parameters.rangeIndex = 0;
    parameters.rangeLow = -40.0f;
    parameters.rangeHigh = 180.0f;
    parameters.conversionValue = 1.0f;
    // This is the display number of the palette, not the number drawThermalJpeg passes to the
    // colouring library.
    record.pseudoColorSettings.colourCode = std::uint8_t(examplepic::examplePalette);
    record.frameGeometry[0][0] = record.frameGeometry[0][2] = scene.width;
    record.frameGeometry[0][1] = record.frameGeometry[0][3] = scene.height;
}

void addRules(Ovrana::IRTakedMaterialRecord &record, const Scene &scene)
{
    if (!scene.storeRules)
        return;
    // Rule ids start at 1 and follow the order of the scene's regions. The whole-frame region G is
    // not among them, because main adds it only to its own copy of the list.
    int id = 1;
    for (const Region &region : scene.regions) {
        const PixelBox box = pixelBoxOf(region, scene.width, scene.height);
        record.rules[id] = new Ovrana::Rule(id, ruleTypeOf(region), ruleSettingsOf(region, box, scene));
        ++id;
    }
}

// Fills an offline record with the grey frame, calibration and photo, then converts and writes it.
// The greys must have been made with this same calibration, or they would read back as other
// temperatures. Returns false if the conversion yields no record or the write fails.
bool writeOffline(const Scene &scene, const std::vector<std::uint16_t> &greys, const std::vector<char> &calibration,
                  const QByteArray &thermalJpeg, const QByteArray &voice, const std::string &path)
{
    Ovrana::OfflinePicTakedMaterialRecord record;
    record.info.pictureType = 3;
    fillCommon(record, scene, thermalJpeg);
    record.rawDataInfo = std::make_shared<Ovrana::RawDataInfo>();
    record.rawDataInfo->width = std::uint16_t(scene.width);
    record.rawDataInfo->height = std::uint16_t(scene.height);
    // The frame is stored as plain bytes, two per grey value in the machine's byte order, hence
    // the factor of 2.
    const char *bytes = reinterpret_cast<const char *>(greys.data());
    record.rawDataInfo->frame = std::make_shared<std::vector<char>>(bytes, bytes + greys.size() * 2);
    record.calibrationData = std::make_shared<std::vector<char>>(calibration);
    // Present but empty: the pointer is set and the block has no bytes.
    record.parameterData = std::make_shared<std::vector<char>>();

    // The visible photo and the placement a camera records for it: the
    // thermal frame covers a window of the photo given by scale and offset.
    const VisiblePhoto photo = drawVisiblePhoto(scene);
    record.visibleJpeg.kind = Ovrana::TakedDataBlock::FileBytes;
    record.visibleJpeg.width = std::uint16_t(photo.width);
    record.visibleJpeg.height = std::uint16_t(photo.height);
    record.visibleJpeg.bytes.assign(photo.jpeg.begin(), photo.jpeg.end());
    record.containerHeader.hasResolutionFuse = 1;
    record.frameGeometry[1][0] = photo.width;
    record.frameGeometry[1][1] = photo.height;
    record.imagingWord(0) = 50;  // blend share of the photo in fusion, per cent
    record.imagingWord(2) = 128; // picture-in-picture frame
    record.imagingWord(3) = 1000;
    // These four are the very numbers that placed the patches in the drawing. Changing them here
    // alone would shift the photo against the thermal frame.
    record.imagingWord(4) = std::uint32_t(photo.scaleX);
    record.imagingWord(5) = std::uint32_t(photo.scaleY);
    record.imagingWord(6) = std::uint32_t(photo.offsetX);
    record.imagingWord(7) = std::uint32_t(photo.offsetY);

    // Needs both the scene's flag and audio data; otherwise the voice block stays untouched.
    if (scene.voiceRemark && !voice.isEmpty()) {
        record.voiceRemark.header[0] = 48; // kb/s
        record.voiceRemark.header[1] = 32; // kHz
        record.voiceRemark.data.assign(voice.begin(), voice.end());
    }
    addRules(record, scene);
    const Ovrana::OfflinePictureOutput output = Ovrana::toOfflinePictureRecord(record);
    return output.record && Ovrana::writeOfflinePicture(output.record.get(), path);
}

// Stores the temperatures themselves instead of greys and calibration, so no conversion stands
// between the field and the file. Returns false if either the conversion or the write fails.
bool writeCamera(const Scene &scene, const std::vector<float> &field, const QByteArray &thermalJpeg,
                 const std::string &path)
{
    Ovrana::HotPicTakedMaterialRecord record;
    record.info.pictureType = 2;
    fillCommon(record, scene, thermalJpeg);
    record.temperatureMap.kind = Ovrana::TakedDataBlock::TemperatureMap;
    record.temperatureMap.width = std::uint16_t(scene.width);
    record.temperatureMap.height = std::uint16_t(scene.height);
    record.temperatureMap.formatBytes[0] = Ovrana::TakedDataBlock::FourBytesPerValue;
    // Four bytes per value, as the format byte above declares: a frame of 640 by 512 takes 1310720
    // bytes. The resize must come before the copy, which takes its length from the resized block.
    record.temperatureMap.bytes.resize(field.size() * sizeof(float));
    std::memcpy(record.temperatureMap.bytes.data(), field.data(), record.temperatureMap.bytes.size());
    record.pseudoColorSettings.rangeMode = 1;
    // The range shown when the picture was taken, as a camera records it:
    // left at 0 degC, its limits fell outside a warm picture's grey scale
    // and the picture showed no image.
    const auto extremes = std::minmax_element(field.begin(), field.end());
    // The hottest value goes into value4 and the coldest into value12.
    record.pseudoColorSettings.value4 = *extremes.second;
    record.pseudoColorSettings.value12 = *extremes.first;
    record.pseudoColorSettings.imageAdjustments[0] = 1;
    addRules(record, scene);
    Ovrana::VexoPictureRecordPtr vexo = Ovrana::toVexoPictureRecord(record);
    return vexo && Ovrana::writeZerfData(vexo.get(), path);
}

// One table line: what a rule over the region must read.
QString tableLine(const Scene &scene, const QString &name, const QString &shape, const PixelBox &box, double maximum,
                  double minimum, double average)
{
    // The first call fills the three text columns together, and the later ones fill the lowest
    // marker still open, so their order is the column order. Names are not quoted, so a comma in
    // one would shift the columns after it.
    return QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,%10\n")
        .arg(QString::fromStdString(scene.name), name, shape)
        .arg(box.x0)
        .arg(box.y0)
        .arg(box.x1)
        .arg(box.y1)
        .arg(maximum, 0, 'f', 3)
        .arg(minimum, 0, 'f', 3)
        .arg(average, 0, 'f', 3);
}

// These words form the shape column of the table; main writes "whole" and "pixel" itself.
const char *shapeName(Region::Shape shape)
{
    switch (shape) {
    case Region::Point:
        return "point";
    case Region::Line:
        return "line";
    default:
        return "rectangle";
    }
}

} // namespace

// Checks the arguments and inputs, then for each scene computes the field, the greys if it is
// offline, the table lines and the picture. Returns 2 for wrong usage and 1 at the first failure;
// pictures written before that stay on disk.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: make_example_pictures <output folder> <table file> <voice remark AAC>\n");
        return 2;
    }
    const QString folder = args.at(1);
    const QString tablePath = args.at(2);
    const QByteArray voice = readFile(args.at(3));
    if (!QDir().mkpath(folder) || !QDir().mkpath(QFileInfo(tablePath).absolutePath())) {
        std::fprintf(stderr, "cannot create the output folders\n");
        return 1;
    }
    if (voice.isEmpty()) {
        std::fprintf(stderr, "cannot read the voice remark %s\n", qPrintable(args.at(3)));
        return 1;
    }
    const std::vector<char> calibration = calibrationRecord();
    QString table = QStringLiteral(
        "# Regions of the example pictures and what a rule over each must read, degC.\n"
        "# Corners are inclusive frame pixels. Maximum and minimum are the scene's own\n"
        "# temperatures; the average is the temperature of the region's mean grey value\n"
        "# (offline pictures) or the mean temperature (camera pictures). A \"pixel\" line\n"
        "# gives the scene temperature at one pixel.\n"
        "picture,region,shape,x0,y0,x1,y1,maximum,minimum,average\n");

    for (const Scene &scene : exampleScenes()) {
        const int width = scene.width, height = scene.height;
        // Stored row by row, with pixel (x, y) at y * width + x; the greys and both writers use
        // the same layout.
        std::vector<float> field(std::size_t(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                field[std::size_t(y) * width + x] = float(temperatureAt(scene, x, y));

        // Built for offline scenes only. For camera scenes the grey list stays empty, and that
        // emptiness later selects how the average is computed.
        GreyScale scale;
        std::vector<std::uint16_t> greys;
        if (scene.format == Scene::Offline) {
            const Conditions conditions{width, height, scene.ambient, scene.reflected, scene.humidity, scene.distance,
                                        scene.emissivity};
            if (!scale.build(calibration, conditions)) {
                std::fprintf(stderr, "%s: the temperature library refused the conditions (%d)\n", scene.name.c_str(),
                             VEXOTA_GET_LAST_ERROR_CODE());
                return 1;
            }
            greys.resize(field.size());
            for (std::size_t i = 0; i < field.size(); ++i) {
                // Converts each temperature to a grey and straight back; a difference above 0.05
                // degC stops the run, so the table never promises a value the picture cannot hold.
                greys[i] = scale.greyOf(field[i]);
                // A scene beyond what the calibration resolves would not read back.
                if (std::fabs(scale.celsiusOf(greys[i]) - field[i]) > 0.05) {
                    std::fprintf(stderr, "%s: %.2f degC has no grey value\n", scene.name.c_str(), double(field[i]));
                    return 1;
                }
            }
        }

        std::vector<Region> regions = scene.regions;
        // The whole frame goes first in a copy, leaving the scene's own list, from which the rules
        // are stored, unchanged. The name G is reserved, since it alone selects the "whole" shape.
        regions.insert(regions.begin(), Region{"G", Region::Rectangle, 0, 0, 1, 1});
        for (const Region &region : regions) {
            const PixelBox box = pixelBoxOf(region, width, height);
            // The start values lie far outside the scenes' temperatures, so the first pixel
            // replaces both. Extremes come from the field even for offline pictures.
            double maximum = -1e9, minimum = 1e9, sum = 0;
            // Sixty-four bits are needed: a 640 by 512 frame of high greys can add up to about 21
            // thousand million.
            std::uint64_t greySum = 0, count = 0;
            forEachPixel(box, [&](int x, int y) {
                const std::size_t i = std::size_t(y) * width + x;
                maximum = std::max(maximum, double(field[i]));
                minimum = std::min(minimum, double(field[i]));
                sum += field[i];
                if (!greys.empty())
                    greySum += greys[i];
                ++count;
            });
            // The grey mean is cut to a whole number before it is converted: greys 1000 and 1001
            // give 2001 / 2 = 1000. Averaging temperatures instead could give another result, as
            // grey and temperature need not be proportional.
            const double average
                = greys.empty() ? sum / double(count) : scale.celsiusOf(std::uint16_t(greySum / count));
            table += tableLine(scene, QString::fromStdString(region.name),
                               region.name == "G" ? QStringLiteral("whole") : QLatin1String(shapeName(region.shape)),
                               box, maximum, minimum, average);
        }
        // A single pixel is its own maximum, minimum and average, so one value fills all three
        // columns, under the names X1 to X3.
        for (int p = 0; p < 3; ++p) {
            const int x = pixelOf(scene.pixels[p][0], width), y = pixelOf(scene.pixels[p][1], height);
            const double t = field[std::size_t(y) * width + x];
            table += tableLine(scene, QStringLiteral("X%1").arg(p + 1), QStringLiteral("pixel"), {x, y, x, y}, t, t, t);
        }

        const QByteArray thermalJpeg = drawThermalJpeg(scene, field);
        const std::string path = (folder + QLatin1Char('/') + QString::fromStdString(scene.name)).toStdString();
        const bool written = scene.format == Scene::Offline
                                 ? writeOffline(scene, greys, calibration, thermalJpeg, voice, path)
                                 : writeCamera(scene, field, thermalJpeg, path);
        // An empty thermal JPEG fails the run even when the writer reported success.
        if (thermalJpeg.isEmpty() || !written) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    // Written only after all the pictures succeeded, so a failed run leaves an earlier table as it
    // was.
    if (!atomicfile::AtomicFileWriter::writeFile(tablePath, table.toUtf8())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(tablePath));
        return 1;
    }
    return 0;
}
