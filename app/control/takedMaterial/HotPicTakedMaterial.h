#ifndef APP_CONTROL_TAKEDMATERIAL_HOTPICTAKEDMATERIAL_H
#define APP_CONTROL_TAKEDMATERIAL_HOTPICTAKEDMATERIAL_H

#include "app/control/takedMaterial/IRTakedMaterial.h"

#include <cstdint>

namespace Ovrana {

struct HotPicTakedMaterialRecord;

// An opened picture in the camera picture-data format: its raw data is a
// map of object temperatures (one float per pixel, degrees Celsius).
class HotPicTakedMaterial : public IRTakedMaterial
{
public:
    HotPicTakedMaterial(const std::string &path, int takedId);
    explicit HotPicTakedMaterial(HotPicTakedMaterialRecord &&record);
    ~HotPicTakedMaterial() override;

    void releaseMemory(int level) override;
    void cacheMemory() override;
    bool isValid() const override;
    bool answersWithoutFile() const override;
    std::shared_ptr<TakedMaterial> loadFromFile(const std::string &path) override;
    void replaceWith(std::shared_ptr<TakedMaterial> fresh) override;
    void refreshFrom(std::shared_ptr<TakedMaterial> fresh) override;
    // Reads the picture bytes and the temperature map again.
    void reloadData(int what) override;

    // Marks the picture only when a value that is saved changed.
    void setPseudoColorSettings(const PseudoColorSettings &settings) override;
    bool colorOfTemperature(std::uint8_t rgb[3], int numerator, int denominator) override;
    bool colorsOfTemperatures(std::vector<std::uint32_t> &colours, const std::vector<float> &temperatures) override;
    void remeasureRulePixels() override;
    void buildImages() override;

    // A resident copy of the map, re-read from the file when the cache lost it.
    TakedDataBlock getTemperatureMap();
    void setTemperatureMap(const TakedDataBlock &block);
    int temperatureMapCacheId() const { return m_temperatureMap.cacheId; }
    void setTemperatureMapCacheId(int id) { m_temperatureMap.cacheId = id; }
    bool hasTemperatureMap() const;
    std::int16_t paletteIndex() const { return m_paletteIndex; }
    void setPaletteIndex(std::int16_t index);

    // The 14-bit grey of a temperature on a scale twice rule 0's range,
    // centred on it; -1 without rule 0's pixels or with an empty range.
    int temperatureToGray(float t);
    float grayToTemperature(std::uint16_t gray);

    static std::shared_ptr<TakedMaterial> loadPicture(const std::string &path);

protected:
    PicTempStatisticAlgo *createTempStatisticAlgo() override;
    std::shared_ptr<PicImgAnlyzAlgo> createImageAlgo() override;
    FreshLoader freshLoader() const override { return &HotPicTakedMaterial::loadPicture; }
    bool writeOwnFormat(const std::string &target) override;

private:
    // The map's values when it holds width x height of them.
    bool mapValues(std::vector<float> &values, std::uint32_t &width, std::uint32_t &height);
    // low and k of the grey scale from rule 0; false without them.
    bool grayScaleOf(float &low, int &k);
    int grayOf(float t, float low, int k) const;

    TakedDataBlock m_temperatureMap;
    std::int16_t m_paletteIndex = -1;
    float m_grayScale = 0.1f;
};

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_HOTPICTAKEDMATERIAL_H
