#ifndef APP_CONTROL_TAKEDMATERIAL_OFFLINEPICTAKEDMATERIAL_H
#define APP_CONTROL_TAKEDMATERIAL_OFFLINEPICTAKEDMATERIAL_H

#include "app/control/offlinePic/OfflineContainerHeader.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Ovrana {

struct OfflinePicTakedMaterialRecord;

// An opened picture in the offline container format: the detector's raw
// frame with its calibration and parameter data, from which the algorithms
// compute grey values and temperatures, and the container parts that only
// this format carries.
class OfflinePicTakedMaterial : public IRTakedMaterial
{
public:
    OfflinePicTakedMaterial(const std::string &path, int takedId);
    explicit OfflinePicTakedMaterial(OfflinePicTakedMaterialRecord &&record);
    ~OfflinePicTakedMaterial() override;

    std::shared_ptr<TakedMaterial> loadFromFile(const std::string &path) override;
    void replaceWith(std::shared_ptr<TakedMaterial> fresh) override;
    void refreshFrom(std::shared_ptr<TakedMaterial> fresh) override;
    // Refills the thermal JPEG, and with `what` != 0 the visible blocks too.
    void reloadData(int what) override;

    // Values are 14-bit grey values.
    bool colorOfTemperature(std::uint8_t rgb[3], int numerator, int denominator) override;
    bool colorsOfTemperatures(std::vector<std::uint32_t> &colours, const std::vector<float> &values) override;
    void remeasureRulePixels() override;
    void buildImages() override;

    VoiceRemarkBlock getVoiceData() const override { return m_voice; }
    VoiceRemarkBlock voiceData() const { return m_voice; }
    void setVoiceData(const VoiceRemarkBlock &voice);
    std::shared_ptr<std::vector<char>> calibrationData() const { return m_calibration; }
    void setCalibrationData(std::shared_ptr<std::vector<char>> data);
    std::shared_ptr<std::vector<char>> parameterData() const { return m_parameters; }
    void setParameterData(std::shared_ptr<std::vector<char>> data);
    // The container fields carried unchanged between reader and writer.
    OfflineContainerHeader getContainerHeader() const { return m_containerHeader; }
    void setContainerHeader(const OfflineContainerHeader &header);
    std::vector<char> temperatureLines() const { return m_temperatureLines; }

    // The picture's values for the offline writer.
    void fillOfflineRecord(OfflinePicTakedMaterialRecord &record);

    static std::shared_ptr<TakedMaterial> loadPicture(const std::string &path);

protected:
    PicTempStatisticAlgo *createTempStatisticAlgo() override;
    PicTempAnlyzAlgo *createTempConvertAlgo() override;
    std::shared_ptr<PicImgAnlyzAlgo> createImageAlgo() override;
    FreshLoader freshLoader() const override { return &OfflinePicTakedMaterial::loadPicture; }
    bool writeOwnFormat(const std::string &target) override;
    VoiceRemarkBlock voiceRemarkForLibrary() const override { return m_voice; }

private:
    void assign(OfflinePicTakedMaterial &other);
    static void takeVector(std::shared_ptr<std::vector<char>> &mine, std::shared_ptr<std::vector<char>> &theirs,
                           bool modified);

    VoiceRemarkBlock m_voice;
    std::shared_ptr<std::vector<char>> m_calibration;
    std::shared_ptr<std::vector<char>> m_parameters;
    std::vector<char> m_temperatureLines;
    OfflineContainerHeader m_containerHeader;
    std::int32_t m_spare = 0;
    // The raw frame as 16-bit grey values, made with the statistic algorithm,
    // which refers to it; it moves with that algorithm. Never written once
    // made: measurements kept over it stay true while it lives.
    std::shared_ptr<std::vector<std::uint16_t>> m_grayMap;
    // What the worker part of a refresh prepared for the GUI-thread swap.
    bool m_refreshed = false;
    TakedDataBlock m_refreshMatched;
};

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_OFFLINEPICTAKEDMATERIAL_H
