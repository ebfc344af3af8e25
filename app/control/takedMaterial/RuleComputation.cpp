#include "app/control/takedMaterial/RuleComputation.h"

#include "app/control/algo/BatchConvertRecord.h"
#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/algo/RuleMeasureRecord.h"
#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <utility>

namespace Ovrana {

namespace {

// Integer quotient taken as a 16-bit grey value.
bool grayOf(std::int32_t numerator, std::int32_t denominator, std::uint16_t &out)
{
    if (denominator == 0)
        return false;
    const std::int64_t quotient = std::int64_t(numerator) / denominator;
    out = std::uint16_t(std::clamp<std::int64_t>(quotient, 0, 0xFFFF));
    return true;
}

float fraction(std::int32_t numerator, std::int32_t denominator)
{
    return denominator == 0 ? 0.0f : float(double(numerator) / double(denominator));
}

std::uint32_t bitsOf(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The rule's thermal values as they go to the library, compared bit for bit.
std::array<std::uint32_t, 3> thermalKey(const RuleSettings &settings)
{
    return {bitsOf(settings.reflectedTemperature), bitsOf(settings.distance), bitsOf(settings.emissivity)};
}

std::array<std::uint32_t, 4> greyKey(const RuleSettings &settings, std::uint16_t grey)
{
    const std::array<std::uint32_t, 3> thermal = thermalKey(settings);
    return {thermal[0], thermal[1], thermal[2], grey};
}

struct Converter
{
    PicTempAnlyzAlgo *algo;
    const RuleComputeContext &context;
    const RuleSettings &settings;

    bool operator()(std::int32_t numerator, std::int32_t denominator, float &out) const
    {
        PointTempRecord record;
        if (!grayOf(numerator, denominator, record.grayValue))
            return false;
        const auto converted = context.convertedGreys.find(greyKey(settings, record.grayValue));
        if (converted != context.convertedGreys.end()) {
            out = converted->second;
            return true;
        }
        record.p1 = context.ambientTemperature;
        record.p2 = settings.reflectedTemperature;
        record.p3 = context.humidity;
        record.p4 = settings.distance;
        record.p5 = settings.emissivity;
        record.flag = context.conversionFlag;
        record.p6 = context.conversionValue;
        if (!algo->pointTemperature(record))
            return false;
        out = record.temperature;
        return true;
    }
};

// Whether fillValues converts the record's centre grey.
bool convertsCentre(const RuleMeasureRecord &record, int type)
{
    return record.resultId == 0 && type == Rule::WholePicture;
}

bool fillValues(const RuleMeasureRecord &record, const RuleComputeContext &context, const RuleSettings &settings,
                int type, RuleResult &result)
{
    if (!context.convertAlgo) {
        result.maxTemperature = fraction(record.maxNumerator, record.maxDenominator);
        result.minTemperature = fraction(record.minNumerator, record.minDenominator);
        result.centreTemperature = fraction(record.centreNumerator, record.centreDenominator);
        result.averageTemperature = fraction(record.averageNumerator, record.averageDenominator);
        result.difference = fraction(record.differenceNumerator, record.differenceDenominator);
        return true;
    }
    const Converter convert{context.convertAlgo, context, settings};
    if (!convert(record.maxNumerator, record.maxDenominator, result.maxTemperature)
        || !convert(record.minNumerator, record.minDenominator, result.minTemperature))
        return false;
    if (convertsCentre(record, type)
        && !convert(record.centreNumerator, record.centreDenominator, result.centreTemperature))
        return false;
    if (!convert(record.averageNumerator, record.averageDenominator, result.averageTemperature))
        return false;
    result.difference = result.maxTemperature - result.minTemperature;
    return true;
}

// One decimal of a display-unit value, halves away from zero.
double tenths(double value)
{
    return std::round(value * 10.0) / 10.0;
}

float statisticOf(const RuleResult &result, int statistic)
{
    switch (statistic) {
    case 0:
        return result.maxTemperature;
    case 1:
        return result.minTemperature;
    case 2:
        return result.averageTemperature;
    case 3:
        return result.centreTemperature;
    default:
        return 0;
    }
}

} // namespace

bool fillRuleResult(const RuleMeasureRecord &record, const RuleComputeContext &context, const RuleSettings &settings,
                    int type, RuleResult &result)
{
    return fillValues(record, context, settings, type, result);
}

void convertGreysAhead(RuleComputeContext &context, const std::vector<RuleMeasureRecord> &records,
                       const std::vector<RecordRule> &rules)
{
    if (!context.convertAlgo || rules.size() != records.size())
        return;
    struct Group
    {
        const RuleSettings *settings = nullptr;
        std::set<std::uint16_t> greys;
    };
    std::map<std::array<std::uint32_t, 3>, Group> groups;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const RuleMeasureRecord &record = records[i];
        Group &group = groups[thermalKey(rules[i].settings)];
        group.settings = &rules[i].settings;
        const bool centre = convertsCentre(record, rules[i].type);
        const std::int32_t fractions[4][2] = {{record.maxNumerator, record.maxDenominator},
                                              {record.minNumerator, record.minDenominator},
                                              {record.centreNumerator, centre ? record.centreDenominator : 0},
                                              {record.averageNumerator, record.averageDenominator}};
        for (const auto &fraction : fractions) {
            std::uint16_t grey = 0;
            if (grayOf(fraction[0], fraction[1], grey))
                group.greys.insert(grey);
        }
    }
    for (const auto &entry : groups) {
        const Group &group = entry.second;
        if (group.greys.empty())
            continue;
        BatchConvertRecord batch;
        batch.grayValues.assign(group.greys.begin(), group.greys.end());
        batch.p1 = context.ambientTemperature;
        batch.p2 = group.settings->reflectedTemperature;
        batch.p3 = context.humidity;
        batch.p4 = group.settings->distance;
        batch.p5 = group.settings->emissivity;
        batch.flag = context.conversionFlag;
        batch.p6 = context.conversionValue;
        if (!context.convertAlgo->batchPointTemperature(batch) || batch.temperatures.size() != batch.grayValues.size())
            continue;
        for (std::size_t i = 0; i < batch.grayValues.size(); ++i)
            context.convertedGreys[greyKey(*group.settings, batch.grayValues[i])] = batch.temperatures[i];
    }
}

void takeRecordPositions(RuleMeasureRecord &record, RuleResult &result)
{
    result.maxX = record.maxX;
    result.maxY = record.maxY;
    result.minX = record.minX;
    result.minY = record.minY;
    result.centreX = record.centreX;
    result.centreY = record.centreY;
    result.pixels = std::move(record.pixelValues);
    record.pixelValues.clear();
}

void prepareMeasureRecord(RuleMeasureRecord &record, int id, int type, const RuleSettings &settings)
{
    record = RuleMeasureRecord();
    record.ruleId = id;
    record.shapeType = type;
    record.pointCount = std::clamp(settings.pointCount, 0, RuleSettings::MaxPoints);
    for (int i = 0; i < RuleSettings::MaxPoints; ++i) {
        record.points[2 * i] = settings.points[i].x;
        record.points[2 * i + 1] = settings.points[i].y;
    }
}

bool computeRulesInContext(RuleComputeContext &context)
{
    if (!context.statisticAlgo || context.ruleEntries.empty())
        return false;
    std::vector<RuleMeasureRecord> records(context.ruleEntries.size());
    std::size_t index = 0;
    for (const auto &entry : context.ruleEntries) {
        prepareMeasureRecord(records[index], entry.second.id, entry.second.type, entry.second.settings);
        ++index;
    }
    if (!context.statisticAlgo->measureRules(records))
        return false;
    std::vector<RecordRule> rules;
    rules.reserve(records.size());
    for (const RuleMeasureRecord &record : records) {
        const auto ruleEntry = context.ruleEntries.find(record.resultId);
        if (ruleEntry != context.ruleEntries.end())
            rules.push_back({ruleEntry->second.type, ruleEntry->second.settings});
        else
            rules.push_back({record.shapeType, RuleSettings()});
    }
    convertGreysAhead(context, records, rules);
    for (RuleMeasureRecord &record : records) {
        const int key = record.resultId;
        const auto ruleEntry = context.ruleEntries.find(key);
        const RuleSettings settings = ruleEntry != context.ruleEntries.end() ? ruleEntry->second.settings
                                                                              : RuleSettings();
        const int type = ruleEntry != context.ruleEntries.end() ? ruleEntry->second.type : record.shapeType;
        RuleResultEntry &entry = context.results[key];
        entry.id = key;
        entry.type = type;
        RuleResult &result = entry.result;
        if (!fillValues(record, context, settings, type, result))
            return false;
        takeRecordPositions(record, result);
        result.name = settings.name;
    }
    return true;
}

std::map<int, RuleResultEntry> IRTakedMaterial::computeRuleResults(IRTakedMaterial *picture)
{
    if (!picture || picture->changeCount() == 1)
        return {};
    if (!picture->m_tempStatisticAlgo) {
        if (PicTempStatisticAlgo *made = picture->createTempStatisticAlgo())
            picture->setTempStatisticAlgo(made);
    }
    if (!picture->m_tempConvertAlgo) {
        if (PicTempAnlyzAlgo *made = picture->createTempConvertAlgo())
            picture->setTempConvertAlgo(made);
    }
    RuleComputeContext context;
    context.statisticAlgo = picture->m_tempStatisticAlgo;
    context.convertAlgo = picture->m_tempConvertAlgo;
    context.ambientTemperature = picture->m_measureParameters.ambientTemperature;
    context.humidity = picture->m_measureParameters.humidity;
    context.conversionFlag = picture->m_measureParameters.conversionFlag;
    context.conversionValue = picture->m_measureParameters.conversionValue;
    for (const auto &entry : picture->m_rules)
        context.ruleEntries[entry.first] = {entry.first, entry.second->type(), entry.second->getSettings()};
    if (!computeRulesInContext(context))
        return {};
    return std::move(context.results);
}

void IRTakedMaterial::computeArithmeticRules()
{
    computeArithmeticRules(InternationalSetting().tempUnit());
}

void IRTakedMaterial::computeArithmeticRules(int unit)
{
    auto operandValue = [this](ArithmeticOperand &operand, int fallbackStatistic, bool &rewritten) {
        if (operand.isConstant())
            return operand.constant;
        Rule *source = rule(operand.ruleId);
        if (!source) {
            operand.ruleId = 0;
            operand.statistic = fallbackStatistic;
            rewritten = true;
            source = rule(0);
        }
        // Without even the whole-picture rule there is nothing to read.
        if (!source)
            return 0.0f;
        RuleResult result;
        source->getResultValues(result);
        return statisticOf(result, operand.statistic);
    };
    for (auto &entry : m_arithmeticRules) {
        ArithmeticRule *difference = entry.second;
        ArithmeticRuleSettings settings = difference->getSettings();
        bool rewritten = false;
        const float a = operandValue(settings.operandA, 0, rewritten);
        const float b = operandValue(settings.operandB, 1, rewritten);
        if (rewritten)
            difference->setSettings(settings);
        // Rounded as the tables write the operands: from the double.
        const double shownA = convertTemperature(a, InternationalSetting::Celsius, unit, false);
        const double shownB = convertTemperature(b, InternationalSetting::Celsius, unit, false);
        ArithmeticRuleResult result;
        result.text = settings.name;
        result.value = float(roundedDifference(shownA, shownB, 'f', 1));
        result.resultExtra = 0;
        difference->setResult(result);
    }
}

void IRTakedMaterial::updateRuleDifferences()
{
    updateRuleDifferences(InternationalSetting().tempUnit());
}

void IRTakedMaterial::updateRuleDifferences(int unit)
{
    for (auto &entry : m_rules) {
        // Only the difference changes: the pixels stay in the cache.
        RuleResult result;
        entry.second->getResultValues(result);
        const double high = tenths(convertTemperature(result.maxTemperature, InternationalSetting::Celsius, unit, false));
        const double low = tenths(convertTemperature(result.minTemperature, InternationalSetting::Celsius, unit, false));
        entry.second->setDifference(float(high - low));
    }
}

void IRTakedMaterial::remeasurePixelsWith(PicTempStatisticAlgo *algo)
{
    if (!algo || m_rules.empty())
        return;
    std::vector<RuleMeasureRecord> records(m_rules.size());
    std::size_t index = 0;
    for (const auto &entry : m_rules) {
        prepareMeasureRecord(records[index], entry.first, entry.second->type(), entry.second->getSettings());
        ++index;
    }
    if (!algo->measureRules(records))
        return;
    CommonFreeCache *cache = commonCache();
    if (!cache)
        return;
    for (RuleMeasureRecord &record : records) {
        Rule *target = rule(record.resultId);
        if (!target)
            continue;
        std::vector<char> bytes(record.pixelValues.size() * sizeof(double));
        if (!bytes.empty())
            std::memcpy(bytes.data(), record.pixelValues.data(), bytes.size());
        // The old entry would otherwise stay in the cache for good.
        if (target->pixelCacheId() != 0)
            cache->remove(target->pixelCacheId());
        target->setPixelCacheId(cache->insert(bytes));
    }
}

} // namespace Ovrana
