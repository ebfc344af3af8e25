#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"

#include "app/control/algo/ColorizeRecord.h"
#include "app/control/algo/IspRunRecord.h"
#include "app/control/algo/PicImgAnlyzAlgo.h"
#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/algo/TempGrayRecord.h"
#include "app/control/algo/RuleMeasureRecord.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/RuleComputation.h"
#include "app/control/takedMaterial/ThermalDisplayImage.h"
#include "app/ui/MaterialTakedAnalyze/canvas/EggMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/AdvancedEditDialog.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "app/ui/MaterialTakedAnalyze/canvas/LineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolyLineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolygonMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"
#include "senv/svc/model/graphicsItem/GraphicsItemTypes.h"
#include "senv/svc/util/UnitConversion.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"

#include <QDebug>
#include <QImage>
#include <QPushButton>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace Ovrana {

void WorkAreaWidget::onChangeTAParam()
{
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture)
        return;
    remeasureAllRules(picture);
    rebuildImages(picture);
    if (ui.m_pThumbnailWidget->currentItem()) {
        // The settings store is read once for both refreshes, not once per use.
        const int unit = InternationalSetting().tempUnit();
        ui.m_pWorkWidget->updateInfoOverlay(takedId, unit);
        ui.m_pWorkWidget->updatePseudoColorBar(takedId, unit);
        emit signalUpdate(takedId, selectedRuleId());
    }
}

void WorkAreaWidget::onChangeIAParam(TextShowPos)
{
    ui.m_pWorkWidget->updateInfoOverlay(ui.m_pThumbnailWidget->currentTakedId());
}

void WorkAreaWidget::onClearAllRules()
{
    if (InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram())
        diagram->clearMeasureItems();
    int takedId = ui.m_pThumbnailWidget->currentTakedId();
    if (IRTakedMaterial *picture = currentRadiometricPicture(&takedId)) {
        picture->clearRules();
        picture->clearArithmeticRules();
    }
    ui.m_pWorkWidget->updateInfoOverlay(takedId);
    emit signalUpdate(takedId, 0);
}

void WorkAreaWidget::showImageAnalysisFailure()
{
    showMessage(2, tr("ImageAnalysisFailurerJyCofHy"), true);
}

// Colouring settings: value4/value12 hold the active range, spanMax/spanMin
// the manual range and value68/value72 the automatic range kept while the
// manual one is active.
void WorkAreaWidget::onChangeAGCMode(AgcMode agcmode)
{
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture)
        return;
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    if (settings.rangeMode == std::uint8_t(agcmode))
        return;
    settings.rangeMode = std::uint8_t(agcmode);
    if (agcmode == AgcAutomatic) {
        settings.spanMax = settings.value4;
        settings.spanMin = settings.value12;
        settings.value4 = settings.value68;
        settings.value12 = settings.value72;
    } else {
        settings.value68 = settings.value4;
        settings.value72 = settings.value12;
        // Without a manual range of its own the picture keeps the range it is
        // shown with: the level pair of an offline picture may be unset (0),
        // which as a manual range turned the picture white.
        const bool noManualRange = std::fabs(settings.spanMax) < 0.001f && std::fabs(settings.spanMin) < 0.001f;
        if (noManualRange || !(settings.spanMax > settings.spanMin)) {
            float high = ui.m_pWorkWidget->pseudoColorBar()->maxTemperature();
            float low = ui.m_pWorkWidget->pseudoColorBar()->minTemperature();
            if (!std::isfinite(high) || !std::isfinite(low) || high - low < 0.001f) {
                RuleResult whole;
                if (Rule *rule = picture->rule(0))
                    rule->getResultValues(whole);
                high = whole.maxTemperature;
                low = whole.minTemperature;
            }
            settings.spanMax = high;
            settings.spanMin = low;
        }
        settings.value4 = settings.spanMax;
        settings.value12 = settings.spanMin;
    }
    picture->setPseudoColorSettings(settings);
    rebuildImages(picture);
    ui.m_pWorkWidget->updatePseudoColorBar(takedId);
    emit signalUpdateFreqHist(takedId, selectedRuleId());
}

void WorkAreaWidget::onChangeManualAGCValues(double LeftSliderValue, double RightSliderValue)
{
    const int unit = InternationalSetting().tempUnit();
    const double left = convertTemperature(LeftSliderValue, unit, InternationalSetting::Celsius, false);
    const double right = convertTemperature(RightSliderValue, unit, InternationalSetting::Celsius, false);
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures || !ui.m_pThumbnailWidget->currentItem())
        return;
    const int takedId = ui.m_pThumbnailWidget->currentTakedId();
    const PictureEntry entry = pictures->materialTakedWithType(takedId);
    if (entry.pictureType != 2 && entry.pictureType != 3) {
        qDebug("MaterialType error\n");
        return;
    }
    auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
    if (!picture) {
        qDebug("p_takedMaterial is nullptr\n");
        return;
    }
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    if (std::fabs(settings.spanMax - right) < 0.01 && std::fabs(settings.spanMin - left) < 0.01)
        return;
    settings.spanMax = settings.value4 = float(right);
    settings.spanMin = settings.value12 = float(left);
    picture->setPseudoColorSettings(settings);
    rebuildImages(picture);
    ui.m_pWorkWidget->updatePseudoColorBar(takedId);
    emit signalUpdateFreqHist(takedId, selectedRuleId());
}

void WorkAreaWidget::remeasureAllRules(IRTakedMaterial *picture)
{
    if (!picture)
        return;
    PicTempStatisticAlgo *statistic = picture->tempStatisticAlgo();
    if (!statistic)
        return;
    const MeasureParameters parameters = picture->getMeasureParameters();
    RuleComputeContext context;
    context.statisticAlgo = statistic;
    context.convertAlgo = picture->tempConvertAlgo();
    context.ambientTemperature = parameters.ambientTemperature;
    context.humidity = parameters.humidity;
    context.conversionFlag = parameters.conversionFlag;
    context.conversionValue = parameters.conversionValue;

    const std::map<int, Rule *> rules = picture->rules();
    m_ruleMeasures.begin(picture, statistic);
    std::vector<RuleMeasureRecord> records;
    // Whether records[i] is a kept measurement, whose rule holds its pixels.
    std::vector<bool> kept;
    records.reserve(rules.size());
    kept.reserve(rules.size());
    for (const auto &entry : rules) {
        if (!entry.second)
            continue;
        records.emplace_back();
        prepareMeasureRecord(records.back(), entry.first, entry.second->type(), entry.second->getSettings());
        // A successful measurement writes exactly the region's values.
        if (m_pixelBuffers.size() >= records.size())
            records.back().pixelValues.swap(m_pixelBuffers[records.size() - 1]);
        kept.push_back(m_ruleMeasures.take(entry.second, records.back()));
    }
    m_pixelBuffers.resize(records.size());
    if (records.empty() || !measureUnkept(statistic, records, kept))
        return;

    auto ruleOf = [picture](const RuleMeasureRecord &record) {
        Rule *rule = picture->rule(record.resultId);
        return rule ? rule : picture->rule(record.ruleId);
    };
    std::vector<RecordRule> recordRules;
    recordRules.reserve(records.size());
    for (const RuleMeasureRecord &record : records) {
        Rule *rule = ruleOf(record);
        recordRules.push_back(rule ? RecordRule{rule->type(), rule->getSettings()} : RecordRule());
    }
    convertGreysAhead(context, records, recordRules);

    bool failed = false;
    for (std::size_t i = 0; i < records.size(); ++i) {
        RuleMeasureRecord &record = records[i];
        Rule *rule = ruleOf(record);
        if (!rule)
            continue;
        // The old pixels are replaced below; only the values are needed.
        RuleResult result;
        rule->getResultValues(result);
        // After a failed conversion this rule and every later one have no
        // temperatures: old values would no longer fit the parameters.
        failed = failed || !fillRuleResult(record, context, rule->getSettings(), rule->type(), result);
        if (failed) {
            rule->setResult(uncomputedRuleResult(rule->getSettings().name));
        } else if (kept[i]) {
            storeRuleValues(picture, rule, record, result);
        } else {
            storeRuleResult(picture, rule, record, result);
            // The rule keeps its own copy.
            record.pixelValues.swap(result.pixels);
            m_ruleMeasures.remember(rule, record);
        }
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        m_pixelBuffers[i].swap(records[i].pixelValues);
}

// The records not kept, measured in one call; the kept ones need none.
bool WorkAreaWidget::measureUnkept(PicTempStatisticAlgo *statistic, std::vector<RuleMeasureRecord> &records,
                                   const std::vector<bool> &kept)
{
    if (std::find(kept.begin(), kept.end(), true) == kept.end())
        return statistic->measureRules(records);
    std::vector<RuleMeasureRecord> unkept;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!kept[i])
            unkept.push_back(std::move(records[i]));
    }
    const bool measured = unkept.empty() || statistic->measureRules(unkept);
    for (std::size_t i = 0, next = 0; i < records.size(); ++i) {
        if (!kept[i])
            records[i] = std::move(unkept[next++]);
    }
    return measured;
}

QString WorkAreaWidget::temperatureFailureText(IRTakedMaterial *picture)
{
    if (!picture)
        return QString();
    bool failed = false;
    for (const auto &entry : picture->rules()) {
        RuleResult result;
        if (entry.second)
            entry.second->getResultValues(result);
        failed = failed || (entry.second && !isComputed(result.maxTemperature));
    }
    if (!failed)
        return QString();
    // The temperature library converts no frame smaller than this.
    constexpr int smallestFrame = 32;
    const std::shared_ptr<RawDataInfo> raw = picture->rawDataInfo();
    if (raw && raw->frame && (raw->width < smallestFrame || raw->height < smallestFrame))
        return tr("TemperatureFrameTooSmall").arg(raw->width).arg(raw->height).arg(smallestFrame);
    return tr("TemperaturesNotComputed");
}

namespace {

// Per mille of a pixel coordinate; a point outside the frame is held at its
// edge instead of wrapping around in the unsigned conversion.
std::int32_t perMilleOf(int pixel, int size)
{
    const double value = (pixel + 0.5) / size * 1000.0;
    return std::int32_t(unsigned(std::clamp(value, 0.0, 1000.0)));
}

// Each value held to the picture's range, with its status beside it.
void checkRanges(IRTakedMaterial *picture, RuleResult &result)
{
    result.maxCondition = picture->clampToRange(result.maxTemperature, result.maxTemperature);
    result.minCondition = picture->clampToRange(result.minTemperature, result.minTemperature);
    result.averageCondition = picture->clampToRange(result.averageTemperature, result.averageTemperature);
    result.centreCondition = picture->clampToRange(result.centreTemperature, result.centreTemperature);
    result.differenceCondition = picture->clampToRange(result.difference, result.difference);
}

} // namespace

void WorkAreaWidget::measureRuleGeometry(Rule *rule, MeasureItem *item)
{
    if (!rule || !item || !currentRadiometricPicture())
        return;
    const FrameGeometry geometry = currentRadiometricPicture()->getFrameGeometry();
    const int width = geometry.word(10);
    const int height = geometry.word(11);
    if (width <= 0 || height <= 0)
        return;

    QVector<QPoint> points;
    switch (item->type()) {
    case ItemType::PointMeasure:
        points << item->pos().toPoint();
        break;
    case ItemType::LineMeasure:
        if (auto *line = dynamic_cast<LineMeasureItem *>(item))
            points << line->parentLine().p1().toPoint() << line->parentLine().p2().toPoint();
        break;
    case ItemType::RectMeasure:
    case ItemType::EggMeasure:
    case ItemType::CircleMeasure: {
        QRectF box;
        if (auto *rect = dynamic_cast<RectMeasureItem *>(item))
            box = rect->parentRect();
        else if (auto *ellipse = dynamic_cast<EggMeasureItem *>(item))
            box = ellipse->parentEllipseRect();
        const QRect r = box.toRect();
        points << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft();
        break;
    }
    case ItemType::PolygonMeasure:
        if (auto *polygon = dynamic_cast<PolygonMeasureItem *>(item))
            for (const QPointF &p : polygon->parentPolygon())
                points << p.toPoint();
        break;
    case ItemType::PolyLineMeasure:
        if (auto *polyline = dynamic_cast<PolyLineMeasureItem *>(item))
            for (const QPointF &p : polyline->parentPolygon())
                points << p.toPoint();
        break;
    default:
        break;
    }

    RuleSettings settings = rule->getSettings();
    settings.pointCount = 0;
    std::fill(std::begin(settings.points), std::end(settings.points), RulePoint());
    const int count = std::min(points.size(), RuleSettings::MaxPoints);
    for (int i = 0; i < count; ++i) {
        settings.points[i].x = perMilleOf(points[i].x(), width);
        settings.points[i].y = perMilleOf(points[i].y(), height);
    }
    settings.pointCount = count;
    rule->setSettings(settings);
}

// Positions from the record, conditions against the picture's range.
void WorkAreaWidget::storeRuleResult(IRTakedMaterial *picture, Rule *rule, RuleMeasureRecord &record,
                                     RuleResult &result)
{
    takeRecordPositions(record, result);
    result.pixelCacheId = 0;
    checkRanges(picture, result);
    rule->setResult(result);
    rule->cachePixels();
}

// A kept measurement's values: the rule holds its pixels already.
void WorkAreaWidget::storeRuleValues(IRTakedMaterial *picture, Rule *rule, RuleMeasureRecord &record,
                                     RuleResult &result)
{
    takeRecordPositions(record, result);
    checkRanges(picture, result);
    rule->setResultValues(result);
    record.pixelValues.swap(result.pixels);
}

namespace {

// Picture-sized bytes copied at once (assigned between the two element
// types they were copied sixteen bytes at a time), into storage that is not
// zeroed first.
void copyBytes(const std::vector<std::uint8_t> &from, std::vector<char> &to)
{
    const char *first = reinterpret_cast<const char *>(from.data());
    to.assign(first, first + from.size());
}

} // namespace

// value8/value16 hold the greys of the active range (the processing stage
// writes back the limits it used), value104/value112 those of the band.
void WorkAreaWidget::rebuildImages(IRTakedMaterial *picture)
{
    if (!picture)
        return;
    const std::shared_ptr<PicImgAnlyzAlgo> algo = picture->imageAlgo();
    if (!algo)
        return;
    PseudoColorSettings settings = ThermalDisplayImage::rangeSettings(picture);
    picture->setPseudoColorSettings(settings);

    IspRunRecord run = ThermalDisplayImage::ispRun(picture, settings);
    const bool sameRun = m_rebuiltImage.takeRun(picture, algo, run);
    if (!sameRun && !algo->process(run)) {
        showImageAnalysisFailure();
        return;
    }
    const std::vector<std::uint8_t> &greyImage = sameRun ? m_rebuiltImage.greyImage() : run.grayImage;
    // The block keeps its cache id: the new greys are written over the
    // cached ones instead of into a block made anew.
    TakedDataBlock grey = picture->grayImageBlockValues();
    grey.kind = 2;
    grey.width = std::uint16_t(run.width);
    grey.height = std::uint16_t(run.height);
    grey.bytes.swap(m_greyBytes);
    copyBytes(greyImage, grey.bytes);
    picture->setGrayImageBlock(grey);
    m_greyBytes.swap(grey.bytes);
    settings.value8 = run.ispOut2;
    settings.value16 = run.ispOut1;
    settings.grayToLevel = run.grayToLevel;
    picture->setPseudoColorSettings(settings);

    ColorizeRecord colour;
    colour.width = std::uint16_t(run.width);
    colour.height = std::uint16_t(run.height);
    ThermalDisplayImage::fillColouring(colour, picture, picture->getPseudoColorSettings());
    QImage image;
    const bool sameColouring = sameRun && m_rebuiltImage.takeColouring(colour, image);
    if (!sameColouring) {
        colour.grayImage = greyImage;
        if (!algo->colorize(colour)) {
            showImageAnalysisFailure();
            return;
        }
    }
    const ColorizeRecord &made = sameColouring ? m_rebuiltImage.colouring() : colour;
    // The colour image block holds the photo matched onto the thermal frame,
    // whatever the canvas shows: the modes that place the photo hand it back
    // and it is kept; the others leave the one the picture holds. The
    // coloured image is the canvas's alone: stored here, the report's
    // alignment cell printed a palette or mode the user had left.
    const TakedDataBlock &matched = made.matchedVisible;
    if (!matched.bytes.empty()) {
        TakedDataBlock &block = m_colourBlock;
        block.kind = TakedDataBlock::DecodedImage;
        block.cacheId = picture->colorImageCacheId();
        block.width = matched.width;
        block.height = matched.height;
        std::fill(std::begin(block.formatBytes), std::end(block.formatBytes), 0);
        block.formatBytes[0] = TakedDataBlock::TwoBytesPerPixel;
        block.bytes.assign(matched.bytes.begin(), matched.bytes.end());
        picture->setColorImageBlock(block);
    }
    picture->cacheMemory();

    if (!sameColouring) {
        image = ThermalDisplayImage::displayImage(colour);
        if (image.isNull()) {
            showImageAnalysisFailure();
            return;
        }
        // The kept grey image goes with the run the memo keeps anew.
        if (sameRun)
            run.grayImage = std::move(colour.grayImage);
        m_rebuiltImage.remember(picture, algo, std::move(run), std::move(colour), image);
    }
    if (InfraredDiagram *diagram = ui.m_pWorkWidget->infraredDiagram())
        diagram->setImage(std::move(image));
}
namespace {

// The adjustment values of the colouring settings on the dialog's 0..100
// scales and back.
ImageParam imageParamOf(const PseudoColorSettings &settings)
{
    const std::int32_t *values = settings.imageAdjustments;
    ImageParam param;
    param.brightness = values[5];
    param.contrast = std::int32_t(std::lround(values[6] * 0.78125));
    param.sharpening = std::int32_t(std::lround(values[4] * 0.1953125));
    param.algorithm = settings.rangeModeCode;
    param.digitalNoiseReduction = values[1];
    param.reserved = values[2];
    param.noiseReductionLevel = values[3];
    return param;
}

void takeImageParam(const ImageParam &param, PseudoColorSettings &settings)
{
    std::int32_t *values = settings.imageAdjustments;
    values[5] = param.brightness;
    values[6] = std::int32_t(std::lround(param.contrast * 1.28));
    values[4] = std::int32_t(std::lround(param.sharpening * 5.12));
    settings.rangeModeCode = param.algorithm;
    values[1] = param.digitalNoiseReduction;
    values[2] = param.reserved;
    values[3] = param.noiseReductionLevel;
}

} // namespace

void WorkAreaWidget::onAdvancedEdit()
{
    int takedId = -1;
    IRTakedMaterial *picture = currentRadiometricPicture(&takedId);
    if (!picture)
        return;
    AdvancedEditDialog dialog(this);
    const PseudoColorSettings initial = picture->getPseudoColorSettings();
    PseudoColorSettings working = initial;
    dialog.setImageParam(imageParamOf(working));

    auto apply = [&](bool fromDialog) {
        if (fromDialog)
            takeImageParam(dialog.getImageParam(), working);
        picture->setPseudoColorSettings(working);
        rebuildImages(picture);
        emit signalUpdateFreqHist(takedId, 0);
    };
    if (QPushButton *preview = dialog.GetNewCustomBtn(0))
        connect(preview, &QPushButton::clicked, &dialog, [&] { apply(true); });

    const bool accepted = TesselControl::runModal(&dialog) == QDialog::Accepted;
    if (!accepted) {
        dialog.setImageParam(imageParamOf(initial));
        working = initial;
    }
    // A cancel puts the initial values back as they were stored: passing
    // them through the dialog's scales could round them.
    apply(accepted);
}

} // namespace Ovrana
