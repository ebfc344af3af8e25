/*
 * Spares a rule its measurement when nothing it was made from has changed. begin() opens a pass
 * and forgets everything if picture, algorithm or frame differ; take() then looks a rule up, and
 * remember() files a new result. Until begin() has found a picture and a frame, take() returns
 * false and remember() does nothing.
 */
#include "app/ui/MaterialTakedAnalyze/RuleMeasureMemo.h"

#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/takedMaterial/Rule.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace Ovrana {

namespace {

// What a measurement reads of a record: the fields the caller prepares.
bool sameRegion(const RuleMeasureRecord &a, const RuleMeasureRecord &b)
{
    return a.ruleId == b.ruleId && a.shapeType == b.shapeType && a.pointCount == b.pointCount
           && std::equal(std::begin(a.points), std::end(a.points), std::begin(b.points))
           && std::equal(std::begin(a.unused23), std::end(a.unused23), std::begin(b.unused23))
           && std::equal(std::begin(a.unused59), std::end(a.unused59), std::begin(b.unused59));
}

} // namespace

void RuleMeasureMemo::begin(const IRTakedMaterial *picture, const PicTempStatisticAlgo *algo)
{
    const PicTempStatisticAlgo::Frame frame = algo ? algo->measuredFrame() : PicTempStatisticAlgo::Frame();
    if (!picture || !frame.values) {
        clear();
        return;
    }
    // The frame is held weakly: a freed one locks to null and so cannot be mistaken for a new
    // frame at the same address.
    if (!m_active || picture != m_picture || algo != m_algo || m_frame.lock() != frame.values
        || frame.width != m_width || frame.height != m_height) {
        clear();
        m_picture = picture;
        m_algo = algo;
        m_frame = frame.values;
        m_width = frame.width;
        m_height = frame.height;
    }
    m_active = true;
}

bool RuleMeasureMemo::take(const Rule *rule, RuleMeasureRecord &record) const
{
    if (!m_active || !rule)
        return false;
    const auto found = m_kept.find(record.ruleId);
    // The id alone is not enough: the rule object, its pixel stamp and the prepared region must
    // match as well.
    if (found == m_kept.end() || found->second.rule != rule || found->second.pixelStamp != rule->pixelStamp()
        || !sameRegion(found->second.measured, record))
        return false;
    // The record's own vector is kept for its storage.
    std::vector<double> storage = std::move(record.pixelValues);
    record = found->second.measured;
    storage.clear();
    record.pixelValues = std::move(storage);
    return true;
}

void RuleMeasureMemo::remember(const Rule *rule, RuleMeasureRecord &record)
{
    if (!m_active || !rule)
        return;
    // The pixels are set aside so that the copy into kept.measured leaves them out, then handed
    // back to the caller's record. The stamp is read here, so the rule must have stored its pixels
    // before this call.
    std::vector<double> pixels = std::move(record.pixelValues);
    record.pixelValues.clear();
    Kept &kept = m_kept[record.ruleId];
    kept.rule = rule;
    kept.pixelStamp = rule->pixelStamp();
    kept.measured = record;
    record.pixelValues = std::move(pixels);
}

void RuleMeasureMemo::clear()
{
    m_active = false;
    m_picture = nullptr;
    m_algo = nullptr;
    m_frame.reset();
    m_width = m_height = 0;
    m_kept.clear();
}

} // namespace Ovrana
