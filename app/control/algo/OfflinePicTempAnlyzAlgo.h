#ifndef APP_CONTROL_ALGO_OFFLINEPICTEMPANLYZALGO_H
#define APP_CONTROL_ALGO_OFFLINEPICTEMPANLYZALGO_H

#include "app/control/algo/OfflineTempInput.h"
#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/algo/PicTempStatisticAlgo.h"

#include "vexota.h"

namespace Ovrana {

// Rules, point queries and grey/temperature conversions of an
// offline-container picture. Rule results are grey values x 100; the
// conversions use the picture's calibration and parameter data.
class OfflinePicTempAnlyzAlgo : public PicTempStatisticAlgo, public PicTempAnlyzAlgo
{
public:
    explicit OfflinePicTempAnlyzAlgo(OfflineTempInput &&input);
    explicit OfflinePicTempAnlyzAlgo(const OfflineTempInput &input);
    ~OfflinePicTempAnlyzAlgo() override = default;

    bool measureRule(RuleMeasureRecord &record) override;
    bool measureRules(std::vector<RuleMeasureRecord> &records) override;
    // x, y in the view's coordinates (viewWidth x viewHeight).
    bool temperatureAt(std::pair<int, int> &out, int x, int y) override;
    void cacheInput() override {}
    // The grey map, which its picture never changes once made.
    Frame measuredFrame() const override;

    bool pointTemperature(PointTempRecord &record) override;
    bool temperatureToGray(TempGrayRecord &record) override;
    bool batchPointTemperature(BatchConvertRecord &record) override;
    bool batchTemperatureToGray(BatchConvertRecord &record) override;

    // Library output (temperature x 10000) truncated toward zero to 0.1 degC.
    static float truncatedToTenth(std::int32_t libraryValue);
    // Temperature for the single conversion: x 10000 truncated toward zero.
    static std::int32_t truncatedLibraryTemperature(float temperature);
    // Temperature for the batch conversion: x 10000 rounded half up.
    static std::int32_t roundedLibraryTemperature(float temperature);

private:
    // Holds the locked data while the library reads it.
    struct Params
    {
        std::shared_ptr<std::vector<char>> calibration;
        std::shared_ptr<std::vector<char>> parameters;
        VEXOTA_MeasureParams library;
    };
    bool makeParams(Params &params, float p1, float p2, float p3, float p4, float p5, int flag, float p6) const;
    template<typename Record>
    bool makeParams(Params &params, const Record &record) const
    {
        return makeParams(params, record.p1, record.p2, record.p3, record.p4, record.p5, record.flag, record.p6);
    }
    using BatchCall = bool (*)(VEXOTA_ValueArray *, const VEXOTA_ValueArray *, const VEXOTA_MeasureParams *);
    bool runBatch(BatchCall call, const BatchConvertRecord &record, const std::vector<std::int32_t> &in,
                  std::vector<std::int32_t> &out, const char *warningLine) const;
    // True for success, and for the range warnings (12, 13) with one debug line.
    static bool acceptResult(bool ok, const char *warningLine);

    OfflineTempInput m_input;
};

} // namespace Ovrana

#endif // APP_CONTROL_ALGO_OFFLINEPICTEMPANLYZALGO_H
