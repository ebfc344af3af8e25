#ifndef TESTS_APP_CONTROL_TAKEDMATERIAL_OFFLINEIRFIXTURES_H
#define TESTS_APP_CONTROL_TAKEDMATERIAL_OFFLINEIRFIXTURES_H

#include "ThermcalcFixture.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include "app/control/offlinePic/OfflinePictureIO.h"
#include "app/control/offlinePic/OfflineRecordConversion.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterialRecord.h"

#include <memory>
#include <string>
#include <vector>

// Offline-container pictures of the worked camera whose raw frame holds a
// 25 degC scene with a 60 degC hot spot and a 10 degC cold spot at the
// places of the camera fixtures. Needs tests/libs/thermcalc on the include
// path.
namespace offlineIrFixtures {

constexpr int width = irFixtures::width;
constexpr int height = irFixtures::height;
constexpr float scene = 25.0f;
constexpr float hotSpot = 60.0f;
constexpr float coldSpot = 10.0f;

// The grey of a temperature as thermcalc makes it for the worked camera at
// 20 degC ambient and 60 % humidity, emissivity 1.
inline int grayOf(float temperature)
{
    thermcalc_test::Instance inst(width, height);
    inst.set(MT_KEY_DEVICE_TYPE, 16);
    inst.set(MT_KEY_AMBIENT_TRACKING, 0);
    inst.load(thermcalc_test::workedRecord());
    inst.set(MT_KEY_ATM_TEMP, 20000);
    inst.set(MT_KEY_HUMIDITY, 60000);
    MT_PointRecord point = thermcalc_test::tempPoint(temperature);
    MT_Process(inst.handle, MT_TEMP_TO_GRAY, &point, 1);
    return point.gray;
}

inline Ovrana::RuleSettings thermal(Ovrana::RuleSettings settings, float emissivity = 1.0f)
{
    settings.emissivity = emissivity;
    settings.reflectedTemperature = 20.0f;
    settings.distance = 0.0f;
    return settings;
}

// The whole-picture rule G and, unless `onlyWholePicture`, a rectangle R1.
inline Ovrana::OfflinePicTakedMaterialRecord record(bool onlyWholePicture = false)
{
    using namespace Ovrana;
    OfflinePicTakedMaterialRecord record;
    record.info.pictureType = 3;
    const QByteArray jpeg = fixtures::plainJpeg(width, height);
    record.pictureBytes.kind = TakedDataBlock::FileBytes;
    record.pictureBytes.bytes.assign(jpeg.begin(), jpeg.end());
    record.rawDataInfo = std::make_shared<RawDataInfo>();
    record.rawDataInfo->width = width;
    record.rawDataInfo->height = height;
    std::vector<std::uint16_t> grays(std::size_t(width * height), std::uint16_t(grayOf(scene)));
    grays[std::size_t(irFixtures::hotY * width + irFixtures::hotX)] = std::uint16_t(grayOf(hotSpot));
    grays[std::size_t(irFixtures::coldY * width + irFixtures::coldX)] = std::uint16_t(grayOf(coldSpot));
    const char *bytes = reinterpret_cast<const char *>(grays.data());
    record.rawDataInfo->frame = std::make_shared<std::vector<char>>(bytes, bytes + grays.size() * 2);
    for (int block : {0, 2}) {
        record.frameGeometry[block][0] = record.frameGeometry[block][2] = width;
        record.frameGeometry[block][1] = record.frameGeometry[block][3] = height;
    }
    const std::vector<unsigned char> calibration = thermcalc_test::workedRecordBytes();
    record.calibrationData = std::make_shared<std::vector<char>>(calibration.begin(), calibration.end());
    record.parameterData = std::make_shared<std::vector<char>>();
    record.measureParameters.emissivity = 1.0f;
    record.measureParameters.ambientTemperature = 20.0f;
    record.measureParameters.humidity = 60.0f;
    record.measureParameters.reflectedTemperature = 20.0f;
    record.measureParameters.rangeLow = -40.0f;
    record.measureParameters.rangeHigh = 180.0f;
    record.measureParameters.conversionValue = 1.0f;
    record.rules[0] = new Rule(0, Rule::WholePicture, thermal(irFixtures::wholePicture()));
    if (!onlyWholePicture)
        record.rules[1] = new Rule(1, Rule::Rectangle,
                                   thermal(irFixtures::shape("R1", {{500, 100}, {750, 100}, {750, 350}, {500, 350}})));
    return record;
}

// The record with a frame of the given size, uniform at the scene's grey.
inline Ovrana::OfflinePicTakedMaterialRecord sizedRecord(int frameWidth, int frameHeight)
{
    Ovrana::OfflinePicTakedMaterialRecord picture = record();
    const QByteArray jpeg = fixtures::plainJpeg(frameWidth, frameHeight);
    picture.pictureBytes.bytes.assign(jpeg.begin(), jpeg.end());
    picture.rawDataInfo->width = frameWidth;
    picture.rawDataInfo->height = frameHeight;
    const std::vector<std::uint16_t> grays(std::size_t(frameWidth * frameHeight), std::uint16_t(grayOf(scene)));
    const char *bytes = reinterpret_cast<const char *>(grays.data());
    picture.rawDataInfo->frame = std::make_shared<std::vector<char>>(bytes, bytes + grays.size() * 2);
    for (int block : {0, 2}) {
        picture.frameGeometry[block][0] = picture.frameGeometry[block][2] = frameWidth;
        picture.frameGeometry[block][1] = picture.frameGeometry[block][3] = frameHeight;
    }
    return picture;
}

// The record with a 16 x 12 frame, below the smallest frame the temperature
// library converts: its greys measure, but give no temperatures.
inline Ovrana::OfflinePicTakedMaterialRecord tinyRecord()
{
    return sizedRecord(16, 12);
}

// Writes the record as a container file.
inline bool writeFile(const std::string &path, const Ovrana::OfflinePicTakedMaterialRecord &picture)
{
    const Ovrana::OfflinePictureOutput output = Ovrana::toOfflinePictureRecord(picture);
    return output.record && Ovrana::writeOfflinePicture(output.record.get(), path);
}

} // namespace offlineIrFixtures

#endif // TESTS_APP_CONTROL_TAKEDMATERIAL_OFFLINEIRFIXTURES_H
