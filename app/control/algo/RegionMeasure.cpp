#include "app/control/algo/RegionMeasure.h"

#include "app/control/algo/RuleRegion.h"

#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Ovrana {

namespace {

constexpr std::int32_t wholePicture = 1;
constexpr std::int32_t denominator = 100;

// The library's value output of the calling thread, kept between calls:
// a fresh frame-sized buffer per rule costs more than the measurement.
template<typename Value>
std::vector<Value> &keptValues()
{
    thread_local std::vector<Value> values;
    return values;
}

// values points at result.nCount values afterwards, valid until the next
// measurement on this thread.
template<typename Result, typename List, typename Value>
bool measureWith(bool (*call)(List *, const VEXOTA_MeasureFrame *, const VEXOTA_RegionList *),
                 const VEXOTA_MeasureFrame &frame, const VEXOTA_MeasureRegion &region, Result &result,
                 const Value *&values)
{
    std::int32_t count = 0;
    if (!VEXOTA_GET_MEMSIZE(&count, &region))
        return false;
    std::vector<Value> &kept = keptValues<Value>();
    if (kept.size() < std::size_t(count))
        kept.resize(std::size_t(count));
    result = Result();
    result.pValues = kept.data();
    result.nCount = count;
    List results{1, &result};
    VEXOTA_MeasureRegion regionCopy = region;
    VEXOTA_RegionList regions{1, &regionCopy};
    if (!call(&results, &frame, &regions))
        return false;
    values = kept.data();
    return true;
}

// The region's floats widened into the record, four at a time: a whole
// picture's values cost more to widen one by one than to measure.
void widen(const float *values, std::size_t count, std::vector<double> &out)
{
    out.resize(count);
    double *to = out.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        const __m128 v = _mm_loadu_ps(values + i);
        _mm_storeu_pd(to + i, _mm_cvtps_pd(v));
        _mm_storeu_pd(to + i + 2, _mm_cvtps_pd(_mm_movehl_ps(v, v)));
    }
#endif
    for (; i < count; ++i)
        to[i] = values[i];
}

// The region's greys widened into the record, eight at a time.
void widen(const std::uint16_t *values, std::size_t count, std::vector<double> &out)
{
    out.resize(count);
    double *to = out.data();
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(values + i));
        const __m128i low = _mm_unpacklo_epi16(v, zero), high = _mm_unpackhi_epi16(v, zero);
        _mm_storeu_pd(to + i, _mm_cvtepi32_pd(low));
        _mm_storeu_pd(to + i + 2, _mm_cvtepi32_pd(_mm_shuffle_epi32(low, _MM_SHUFFLE(1, 0, 3, 2))));
        _mm_storeu_pd(to + i + 4, _mm_cvtepi32_pd(high));
        _mm_storeu_pd(to + i + 6, _mm_cvtepi32_pd(_mm_shuffle_epi32(high, _MM_SHUFFLE(1, 0, 3, 2))));
    }
#endif
    for (; i < count; ++i)
        to[i] = values[i];
}

} // namespace

std::int32_t RegionMeasure::hundredths(double value, bool isFloat)
{
    return isFloat ? std::int32_t(float(value) * 100.0f) : std::int32_t(value) * 100;
}

bool RegionMeasure::measure(const VEXOTA_MeasureFrame &frame, const VEXOTA_MeasureRegion &region, Stats &stats,
                            std::vector<double> *pixels)
{
    if (frame.fBytesPerValue == 4.0f) {
        VEXOTA_RegionTempResult result;
        const float *values = nullptr;
        if (!measureWith(VEXOTA_REGIONAL_TEMP_MEASUREMENT, frame, region, result, values))
            return false;
        stats = {result.fMax, result.fMin, result.fAvg, result.nMaxX, result.nMaxY, result.nMinX, result.nMinY};
        if (pixels)
            widen(values, std::size_t(result.nCount), *pixels);
        return true;
    }
    VEXOTA_RegionGrayResult result;
    const std::uint16_t *values = nullptr;
    if (!measureWith(VEXOTA_REGIONAL_GRAY_MEASUREMENT, frame, region, result, values))
        return false;
    stats = {double(result.uMax), double(result.uMin), double(result.uAvg), result.nMaxX, result.nMaxY,
             result.nMinX, result.nMinY};
    if (pixels)
        widen(values, std::size_t(result.nCount), *pixels);
    return true;
}

bool RegionMeasure::measureRecord(RuleMeasureRecord &record, const VEXOTA_MeasureFrame &frame)
{
    const bool isFloat = frame.fBytesPerValue == 4.0f;
    VEXOTA_MeasureRegion region;
    if (!RuleRegion::fromRecord(record, frame.uWidth, frame.uHeight, region))
        return false;
    // The values go straight into the record, so a reused record keeps its memory.
    Stats stats;
    if (!measure(frame, region, stats, &record.pixelValues))
        return false;

    record.resultId = record.ruleId;
    record.maxNumerator = hundredths(stats.max, isFloat);
    record.minNumerator = hundredths(stats.min, isFloat);
    record.averageNumerator = hundredths(stats.average, isFloat);
    record.differenceNumerator = isFloat ? std::int32_t((float(stats.max) - float(stats.min)) * 100.0f)
                                         : (std::int32_t(stats.max) - std::int32_t(stats.min)) * 100;
    record.maxDenominator = record.minDenominator = denominator;
    record.averageDenominator = record.differenceDenominator = denominator;
    record.maxX = RuleRegion::pixelToPerMille(stats.maxX, frame.uWidth);
    record.maxY = RuleRegion::pixelToPerMille(stats.maxY, frame.uHeight);
    record.minX = RuleRegion::pixelToPerMille(stats.minX, frame.uWidth);
    record.minY = RuleRegion::pixelToPerMille(stats.minY, frame.uHeight);

    if (record.shapeType != wholePicture)
        return true;
    Stats centre;
    if (!measure(frame, RuleRegion::centreOf(record, frame.uWidth, frame.uHeight), centre, nullptr))
        return false;
    record.centreNumerator = hundredths(centre.max, isFloat);
    record.centreDenominator = denominator;
    record.centreX = RuleRegion::pixelToPerMille(centre.maxX, frame.uWidth);
    record.centreY = RuleRegion::pixelToPerMille(centre.maxY, frame.uHeight);
    return true;
}

} // namespace Ovrana
