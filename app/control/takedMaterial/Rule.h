#ifndef APP_CONTROL_TAKEDMATERIAL_RULE_H
#define APP_CONTROL_TAKEDMATERIAL_RULE_H

#include "app/control/takedMaterial/RuleResult.h"
#include "app/control/takedMaterial/RuleSettings.h"

#include <cstdint>
#include <string>

namespace Ovrana {

class IRTakedMaterial;

// One measurement rule of a radiometric picture: its shape, settings and
// last result. The per-pixel values of the result live in the common free
// cache between reads; when the cache lost them the owning picture measures
// them again.
class Rule
{
public:
    enum Type {
        WholePicture = 1,
        Point = 2,
        Line = 3,
        Rectangle = 4,
        Polygon = 5,
        Ellipse = 6,
        Circle = 7,
        Polyline = 8,
        NinthKind = 9
    };

    Rule(int id, int type, const RuleSettings &settings);
    // Copies id, type, settings and the line flag; the result starts empty
    // and the copy has no owner.
    Rule(const Rule &other);
    Rule &operator=(const Rule &) = delete;
    virtual ~Rule();

    int id() const { return m_id; }
    int type() const { return m_type; }
    RuleSettings getSettings() const { return m_settings; }
    void setSettings(const RuleSettings &settings) { m_settings = settings; }

    // The last result with its pixels; untouched without an owner.
    void getResult(RuleResult &out);
    // Stores a result and evaluates the alarm.
    void setResult(const RuleResult &result);
    // Stores a result's values and evaluates the alarm; the pixels stay as
    // they are, for a caller that knows they would be the same.
    void setResultValues(const RuleResult &result);
    // Changes whenever the pixels may have changed, and is never the same for
    // two rules of the process, so that a caller can tell its pixels are the
    // ones it stored.
    std::uint64_t pixelStamp() const { return m_pixelStamp; }
    // The last result's values without its pixels, which may be large and
    // stay where they are; untouched without an owner.
    void getResultValues(RuleResult &out);
    // Whether getResult would hand out pixels, without copying them out.
    bool hasPixels();
    // A new difference of the stored result, with its alarm evaluated again.
    void setDifference(float difference);

    bool isLineRule() const { return m_lineRule != 0; }
    void setLineRule(bool lineRule) { m_lineRule = lineRule ? 1 : 0; }
    IRTakedMaterial *owner() const { return m_owner; }
    void setOwner(IRTakedMaterial *owner) { m_owner = owner; }
    int pixelCacheId() const { return m_result.pixelCacheId; }
    void setPixelCacheId(int id);
    // With true, drops the pixels from memory and from the cache.
    void releasePixels(bool release);
    // Moves in-memory pixels into the common free cache.
    void cachePixels();

    // The alarm of a mode (1..8) on a result: values and threshold are
    // compared as truncated hundredths.
    static bool evaluateAlarm(int mode, float threshold, const RuleResult &result);

private:
    // Hands `use` the cached pixel bytes (measured again when the cache lost
    // them; empty when that failed) and puts them back.
    template<typename Use>
    void usePixelBytes(Use use);

    int m_id;
    int m_type;
    RuleSettings m_settings;
    RuleResult m_result;
    int m_lineRule;
    IRTakedMaterial *m_owner = nullptr;
    std::uint64_t m_pixelStamp;
};

// Label prefix of a rule type ("P" point, "L" line, ...); empty for the
// whole picture, the ninth kind and unknown types.
std::string ruleTypePrefix(int type);

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_RULE_H
