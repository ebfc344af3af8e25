#ifndef TESTS_APP_CONTROL_TAKEDMATERIAL_IRPICTUREFIXTURES_H
#define TESTS_APP_CONTROL_TAKEDMATERIAL_IRPICTUREFIXTURES_H

#include "app/control/picfile/PictureDataIO.h"
#include "app/control/picfile/TakedMaterialConversion.h"
#include "app/control/picfile/VexoRecordConversion.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterialRecord.h"
#include "app/control/takedMaterial/Rule.h"
#include "tests/app/control/picfile/PictureFixtures.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// Camera-format pictures with a known temperature map: 20 degC everywhere,
// a hot spot of 80.5 degC at (hotX, hotY) and a cold spot of -5.25 degC at
// (coldX, coldY).
namespace irFixtures {

constexpr int width = 64;
constexpr int height = 48;
constexpr int hotX = 40;
constexpr int hotY = 10;
constexpr int coldX = 5;
constexpr int coldY = 30;
constexpr float background = 20.0f;
constexpr float hot = 80.5f;
constexpr float cold = -5.25f;

inline std::vector<float> temperatureMap(float hotValue = hot)
{
    std::vector<float> map(std::size_t(width * height), background);
    map[std::size_t(hotY * width + hotX)] = hotValue;
    map[std::size_t(coldY * width + coldX)] = cold;
    return map;
}

// Per mille of the centre of a pixel.
inline int perMille(int pixel, int size)
{
    return int((pixel + 0.5) * 1000.0 / size + 0.5);
}

inline Ovrana::RuleSettings shape(const std::string &name, std::initializer_list<std::pair<int, int>> points)
{
    Ovrana::RuleSettings settings;
    settings.name = name;
    settings.enabled = 1;
    settings.emissivity = 0.95f;
    settings.distance = 1.0f;
    settings.reflectedTemperature = 20.0f;
    for (const auto &point : points) {
        settings.points[settings.pointCount].x = point.first;
        settings.points[settings.pointCount].y = point.second;
        ++settings.pointCount;
    }
    return settings;
}

inline Ovrana::RuleSettings wholePicture()
{
    return shape("G", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}});
}

inline Ovrana::HotPicTakedMaterialRecord cameraRecord(const std::vector<float> &map = temperatureMap())
{
    using namespace Ovrana;
    HotPicTakedMaterialRecord record;
    record.info.pictureType = 2;
    const QByteArray jpeg = fixtures::plainJpeg(width, height);
    record.pictureBytes.kind = TakedDataBlock::FileBytes;
    record.pictureBytes.width = width;
    record.pictureBytes.height = height;
    record.pictureBytes.bytes.assign(jpeg.begin(), jpeg.end());
    record.temperatureMap.kind = TakedDataBlock::TemperatureMap;
    record.temperatureMap.width = width;
    record.temperatureMap.height = height;
    record.temperatureMap.formatBytes[0] = TakedDataBlock::FourBytesPerValue;
    record.temperatureMap.bytes.resize(map.size() * sizeof(float));
    std::memcpy(record.temperatureMap.bytes.data(), map.data(), record.temperatureMap.bytes.size());
    record.frameGeometry[0][0] = record.frameGeometry[0][2] = width;
    record.frameGeometry[0][1] = record.frameGeometry[0][3] = height;
    record.measureParameters.emissivity = 0.95f;
    record.measureParameters.distance = 1.0f;
    record.measureParameters.reflectedTemperature = 20.0f;
    record.measureParameters.rangeIndex = 1;
    record.measureParameters.rangeLow = -20.0f;
    record.measureParameters.rangeHigh = 150.0f;
    record.pseudoColorSettings.rangeMode = 1;
    record.pseudoColorSettings.colourCode = 3;
    record.pseudoColorSettings.imageAdjustments[0] = 1;
    record.rules[0] = new Rule(0, Rule::WholePicture, wholePicture());
    const int hx = perMille(hotX, width), hy = perMille(hotY, height);
    record.rules[1] = new Rule(1, Rule::Point, shape("P1", {{hx, hy}}));
    record.rules[2] = new Rule(2, Rule::Rectangle, shape("R1", {{500, 600}, {900, 600}, {900, 900}, {500, 900}}));
    return record;
}

// A picture as the reader makes it, with its own capability record.
inline Ovrana::HotPicTakedMaterial *cameraPicture(Ovrana::HotPicTakedMaterialRecord record = cameraRecord())
{
    return Ovrana::newHotPicTakedMaterial(std::move(record), {1, 1, 1, 0, 0, 0, 0, 0});
}

// Measured as a parse measures it, with a colour range that spans the
// picture's temperatures: what its colouring needs.
inline void measureForColouring(Ovrana::IRTakedMaterial *picture)
{
    for (const auto &entry : Ovrana::IRTakedMaterial::computeRuleResults(picture))
        picture->rule(entry.first)->setResult(entry.second.result);
    Ovrana::PseudoColorSettings range = picture->getPseudoColorSettings();
    range.value4 = hot;
    range.value12 = cold;
    picture->setPseudoColorSettings(range);
}

inline bool writeCameraFile(const std::string &path, const std::vector<float> &map = temperatureMap())
{
    Ovrana::VexoPictureRecordPtr record = Ovrana::toVexoPictureRecord(cameraRecord(map));
    return record && Ovrana::writeZerfData(record.get(), path);
}

} // namespace irFixtures

#endif // TESTS_APP_CONTROL_TAKEDMATERIAL_IRPICTUREFIXTURES_H
