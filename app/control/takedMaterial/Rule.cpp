#include "app/control/takedMaterial/Rule.h"

#include "app/TServer.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/ThreadARelease.h"
#include "senv/svc/cache/CommonFreeCache.h"

#include <atomic>
#include <cstring>

namespace Ovrana {

namespace {

CommonFreeCache *cache()
{
    TServer *server = TServer::instance();
    return server ? &server->commonFreeCache() : nullptr;
}

std::vector<char> bytesOfPixels(const std::vector<double> &pixels)
{
    // Copied once, without zeroing first: a whole-picture rule holds megabytes.
    const char *first = reinterpret_cast<const char *>(pixels.data());
    return std::vector<char>(first, first + pixels.size() * sizeof(double));
}

// `to` takes every field of `from` but the pixels, which stay as they are
// (a whole-picture rule holds megabytes of them). A new field of RuleResult
// is copied here too.
void assignValues(RuleResult &to, const RuleResult &from)
{
    to.name = from.name;
    to.maxTemperature = from.maxTemperature;
    to.maxX = from.maxX;
    to.maxY = from.maxY;
    to.minTemperature = from.minTemperature;
    to.minX = from.minX;
    to.minY = from.minY;
    to.centreTemperature = from.centreTemperature;
    to.centreX = from.centreX;
    to.centreY = from.centreY;
    to.averageTemperature = from.averageTemperature;
    to.difference = from.difference;
    to.alarm = from.alarm;
    to.pixelCacheId = from.pixelCacheId;
    to.maxCondition = from.maxCondition;
    to.minCondition = from.minCondition;
    to.centreCondition = from.centreCondition;
    to.averageCondition = from.averageCondition;
    to.differenceCondition = from.differenceCondition;
}

// Single-precision product, truncated toward zero.
int hundredths(float value)
{
    const float scaled = value * 100.0f;
    if (!(scaled > -2147483520.0f && scaled < 2147483520.0f))
        return scaled < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int>(scaled);
}

bool isLineType(int type)
{
    return type == Rule::Line || type == Rule::Polyline;
}

// Rules are made on pool threads too.
std::uint64_t nextPixelStamp()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

} // namespace

Rule::Rule(int id, int type, const RuleSettings &settings)
    : m_id(id)
    , m_type(type)
    , m_settings(settings)
    , m_lineRule(isLineType(type) ? 1 : 0)
    , m_pixelStamp(nextPixelStamp())
{
    m_result.name = settings.name;
}

Rule::Rule(const Rule &other)
    : m_id(other.m_id)
    , m_type(other.m_type)
    , m_settings(other.m_settings)
    , m_lineRule(other.m_lineRule)
    , m_pixelStamp(nextPixelStamp())
{
    m_result.name = m_settings.name;
}

// A deleted rule leaves nothing of its pixels in the cache.
Rule::~Rule()
{
    releasePixels(true);
}

template<typename Use>
void Rule::usePixelBytes(Use use)
{
    CommonFreeCache *store = cache();
    std::vector<char> bytes;
    if (!store || !store->getResource(m_result.pixelCacheId, bytes)) {
        m_owner->remeasureRulePixels();
        if (store && m_result.pixelCacheId != 0 && !store->getResource(m_result.pixelCacheId, bytes))
            bytes.clear();
    }
    use(static_cast<const std::vector<char> &>(bytes));
    if (store && !bytes.empty() && !store->replace(m_result.pixelCacheId, bytes))
        setPixelCacheId(store->insert(bytes));
}

void Rule::getResult(RuleResult &out)
{
    if (!m_owner)
        return;
    if (m_result.pixelCacheId == 0) {
        out = m_result;
        return;
    }
    usePixelBytes([&](const std::vector<char> &bytes) {
        out = m_result;
        out.pixels.resize(bytes.size() / sizeof(double));
        if (!out.pixels.empty())
            std::memcpy(out.pixels.data(), bytes.data(), out.pixels.size() * sizeof(double));
    });
}

bool Rule::hasPixels()
{
    if (!m_owner)
        return false;
    if (m_result.pixelCacheId == 0)
        return !m_result.pixels.empty();
    bool has = false;
    usePixelBytes([&](const std::vector<char> &bytes) { has = bytes.size() >= sizeof(double); });
    return has;
}

void Rule::setResult(const RuleResult &result)
{
    m_pixelStamp = nextPixelStamp();
    if (m_result.pixelCacheId != 0) {
        CommonFreeCache *store = cache();
        const char *pixels = reinterpret_cast<const char *>(result.pixels.data());
        if (store && !store->replaceWithCopy(m_result.pixelCacheId, pixels, result.pixels.size() * sizeof(double))) {
            std::vector<char> bytes = bytesOfPixels(result.pixels);
            m_result.pixelCacheId = store->insert(bytes);
        }
        const int keptId = m_result.pixelCacheId;
        const std::uint8_t keptAlarm = m_result.alarm;
        // Everything but the pixels, which now live in the cache.
        assignValues(m_result, result);
        m_result.pixelCacheId = keptId;
        m_result.alarm = keptAlarm;
    } else {
        std::vector<double> old;
        old.swap(m_result.pixels);
        m_result = result;
        releaseVector(old);
    }
    m_result.alarm = evaluateAlarm(m_settings.alarmMode, m_settings.alarmThreshold, m_result) ? 1 : 0;
}

void Rule::setResultValues(const RuleResult &result)
{
    const int keptId = m_result.pixelCacheId;
    assignValues(m_result, result);
    m_result.pixelCacheId = keptId;
    m_result.alarm = evaluateAlarm(m_settings.alarmMode, m_settings.alarmThreshold, m_result) ? 1 : 0;
}

void Rule::getResultValues(RuleResult &out)
{
    if (!m_owner)
        return;
    assignValues(out, m_result);
    std::vector<double>().swap(out.pixels);
}

void Rule::setDifference(float difference)
{
    m_result.difference = difference;
    m_result.alarm = evaluateAlarm(m_settings.alarmMode, m_settings.alarmThreshold, m_result) ? 1 : 0;
}

bool Rule::evaluateAlarm(int mode, float threshold, const RuleResult &result)
{
    if (mode < 1 || mode > 8)
        return false;
    const float values[4] = {result.maxTemperature, result.minTemperature, result.averageTemperature,
                             result.difference};
    const float value = values[(mode - 1) / 2];
    // A value that was not computed raises no alarm.
    if (!isComputed(value))
        return false;
    const int limit = hundredths(threshold);
    return mode % 2 == 1 ? hundredths(value) > limit : hundredths(value) < limit;
}

void Rule::setPixelCacheId(int id)
{
    m_pixelStamp = nextPixelStamp();
    m_result.pixelCacheId = id;
}

void Rule::releasePixels(bool release)
{
    if (!release)
        return;
    m_pixelStamp = nextPixelStamp();
    if (m_result.pixelCacheId != 0) {
        if (CommonFreeCache *store = cache())
            store->remove(m_result.pixelCacheId);
        m_result.pixelCacheId = 0;
    }
    releaseVector(m_result.pixels);
}

void Rule::cachePixels()
{
    CommonFreeCache *store = cache();
    if (!store || m_result.pixelCacheId != 0 || m_result.pixels.empty())
        return;
    std::vector<char> bytes = bytesOfPixels(m_result.pixels);
    const int id = store->insert(bytes);
    if (id == 0)
        return;
    m_result.pixelCacheId = id;
    releaseVector(m_result.pixels);
}

std::string ruleTypePrefix(int type)
{
    switch (type) {
    case Rule::Point:
        return "P";
    case Rule::Line:
        return "L";
    case Rule::Rectangle:
        return "R";
    case Rule::Polygon:
        return "Po";
    case Rule::Ellipse:
        return "Ep";
    case Rule::Circle:
        return "Cr";
    case Rule::Polyline:
        return "FL";
    default:
        return "";
    }
}

} // namespace Ovrana
