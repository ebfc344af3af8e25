#ifndef APP_CONTROL_ALGO_OFFLINEPICIMGANLYZALGO_H
#define APP_CONTROL_ALGO_OFFLINEPICIMGANLYZALGO_H

#include "app/control/algo/OfflineImgInput.h"
#include "app/control/algo/PicImgAnlyzAlgo.h"
#include "app/control/algo/SpilledArray.h"

#include <cstdint>
#include <vector>

namespace Ovrana {

class CommonFreeCache;

// Display images of an offline-container picture: its raw frame through the
// image processor, coloured, and combined with the visible photo by display
// mode. The visible photo is spilled; the raw frame stays with the picture.
class OfflinePicImgAnlyzAlgo : public PicImgAnlyzAlgo
{
public:
    OfflinePicImgAnlyzAlgo(OfflineImgInput &&input, CommonFreeCache *cache);
    OfflinePicImgAnlyzAlgo(const OfflineImgInput &input, CommonFreeCache *cache);
    ~OfflinePicImgAnlyzAlgo() override = default;

    bool process(IspRunRecord &record) override;
    bool colorize(ColorizeRecord &record) override;

    // A copy of the visible photo's bytes; false when lost.
    bool visibleBytes(std::vector<std::uint8_t> &bytes);
    int visibleCacheId() const { return m_visibleBytes.cacheId(); }
    void setVisibleCacheId(int id) { m_visibleBytes.setCacheId(id); }
    const std::string &spillPath() const { return m_visibleBytes.spillPath(); }
    // The raw frame the processor reads; null once the picture let it go.
    std::shared_ptr<const RawDataInfo> rawData() const { return m_input.rawData.lock(); }

    // The picture-in-picture rectangle clamped to a width x height display:
    // x, y, width, height, each even.
    static void clampPipRect(const ColorizeRecord &record, int width, int height, int rect[4]);

private:
    bool rawFrame(std::vector<std::uint16_t> &values, int &width, int &height) const;
    bool colourThermal(ColorizeRecord &record, const std::uint8_t *gray, std::vector<std::uint8_t> &rgb);
    bool fuseOntoVisible(ColorizeRecord &record, std::vector<std::uint8_t> &visible, std::vector<std::uint8_t> &rgb);
    bool matchOntoThermal(const ColorizeRecord &record, std::vector<std::uint8_t> &yuv, int yuvWidth, int yuvHeight,
                          std::vector<std::uint8_t> &matched);

    OfflineImgInput m_input; // the visible block without its bytes
    SpilledArray m_visibleBytes;
};

} // namespace Ovrana

#endif // APP_CONTROL_ALGO_OFFLINEPICIMGANLYZALGO_H
