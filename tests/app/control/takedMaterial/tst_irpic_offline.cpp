#include "TakedTestServer.h"
#include "tests/app/control/takedMaterial/OfflineIrFixtures.h"
#include "tests/libs/libzerf/DamagedJpeg.h"

#include "app/control/algo/IspParamFile.h"
#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/algo/RuleMeasureRecord.h"
#include "app/control/offlinePic/OfflinePictureIO.h"
#include "app/control/offlinePic/OfflineRecordConversion.h"
#include "app/control/picfile/PictureDataIO.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "app/control/picfile/TakedMaterialConversion.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterialRecord.h"
#include "app/control/takedMaterial/RuleComputation.h"
#include "app/control/takedMaterial/TakedBlockImage.h"
#include "app/control/takedMaterial/ThermalDisplayImage.h"
#include "senv/svc/cache/CommonFreeCache.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

using namespace Ovrana;

namespace {

using offlineIrFixtures::coldSpot;
using offlineIrFixtures::height;
using offlineIrFixtures::hotSpot;
using offlineIrFixtures::scene;
using offlineIrFixtures::thermal;
using offlineIrFixtures::width;

OfflinePicTakedMaterialRecord offlineRecord()
{
    return offlineIrFixtures::record();
}

std::unique_ptr<OfflinePicTakedMaterial> offlinePicture(OfflinePicTakedMaterialRecord record = offlineRecord())
{
    return std::unique_ptr<OfflinePicTakedMaterial>(newOfflinePicture(std::move(record), {1, 1, 1, 0, 0, 0, 0, 0}));
}

void storeResults(IRTakedMaterial &picture)
{
    const std::map<int, RuleResultEntry> results = IRTakedMaterial::computeRuleResults(&picture);
    for (const auto &entry : picture.rules())
        entry.second->setResult(results.count(entry.first) ? results.at(entry.first).result : RuleResult());
}

bool writeOfflineFile(const std::string &path, const OfflinePicTakedMaterialRecord &record)
{
    return offlineIrFixtures::writeFile(path, record);
}

bool near(float value, float expected)
{
    return std::fabs(value - expected) <= 0.15f;
}

// Empty when the two rules measure the fixture's pattern, else what differs.
QString patternMismatch(const std::map<int, RuleResultEntry> &results)
{
    if (results.size() != 2 || !results.count(0) || !results.count(1))
        return QStringLiteral("%1 results").arg(results.size());
    const RuleResult &whole = results.at(0).result;
    const RuleResult &box = results.at(1).result;
    const struct
    {
        const char *name;
        float value;
        float expected;
    } checks[] = {{"whole maximum", whole.maxTemperature, hotSpot},
                  {"whole minimum", whole.minTemperature, coldSpot},
                  {"whole centre", whole.centreTemperature, scene},
                  {"box maximum", box.maxTemperature, hotSpot},
                  {"box minimum", box.minTemperature, scene}};
    for (const auto &check : checks) {
        if (!near(check.value, check.expected))
            return QStringLiteral("%1 %2, expected %3").arg(check.name).arg(check.value).arg(check.expected);
    }
    return QString();
}

quint32 bitsOf(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Each record's values as fillRuleResult gives them, with or without the
// greys converted ahead; a failed conversion reads "failed".
QStringList filledValues(IRTakedMaterial &picture, bool ahead)
{
    std::vector<RuleMeasureRecord> records;
    std::vector<RecordRule> rules;
    for (const auto &entry : picture.rules()) {
        records.emplace_back();
        prepareMeasureRecord(records.back(), entry.first, entry.second->type(), entry.second->getSettings());
        rules.push_back({entry.second->type(), entry.second->getSettings()});
    }
    if (!picture.tempStatisticAlgo() || !picture.tempStatisticAlgo()->measureRules(records))
        return {QStringLiteral("not measured")};
    const MeasureParameters parameters = picture.getMeasureParameters();
    RuleComputeContext context;
    context.statisticAlgo = picture.tempStatisticAlgo();
    context.convertAlgo = picture.tempConvertAlgo();
    context.ambientTemperature = parameters.ambientTemperature;
    context.humidity = parameters.humidity;
    context.conversionFlag = parameters.conversionFlag;
    context.conversionValue = parameters.conversionValue;
    if (ahead)
        convertGreysAhead(context, records, rules);
    QStringList values;
    for (std::size_t i = 0; i < records.size(); ++i) {
        RuleResult result;
        if (!fillRuleResult(records[i], context, rules[i].settings, rules[i].type, result)) {
            values << QStringLiteral("%1 failed").arg(records[i].ruleId);
            continue;
        }
        values << QStringLiteral("%1: %2 %3 %4 %5 %6")
                      .arg(records[i].ruleId)
                      .arg(bitsOf(result.maxTemperature), 8, 16)
                      .arg(bitsOf(result.minTemperature), 8, 16)
                      .arg(bitsOf(result.centreTemperature), 8, 16)
                      .arg(bitsOf(result.averageTemperature), 8, 16)
                      .arg(bitsOf(result.difference), 8, 16);
    }
    return values;
}

// The Transformer example copied into `dir` and opened, with its visible
// photo, grey image and matched photo made and handed to the cache; null
// when any of it fails.
std::unique_ptr<OfflinePicTakedMaterial> transformerIn(const QTemporaryDir &dir)
{
    IspParamFile::setFolder(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/"));
    const QString path = dir.filePath(QStringLiteral("Transformer.jpg"));
    if (!QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/Transformer.jpg"), path))
        return nullptr;
    std::unique_ptr<OfflinePicTakedMaterial> picture(parseOfflinePicture(path.toStdString()));
    if (!picture || !picture->capability()->hasVisibleImage())
        return nullptr;
    picture->buildImages();
    picture->cacheMemory();
    return picture;
}

} // namespace

class TstIrpicOffline : public QObject
{
    Q_OBJECT

private slots:
    void recoversTheTemperaturePattern();
    void emissivityRaisesTheHotSpot();
    void greysConvertedAheadMatchOneByOne_data();
    void greysConvertedAheadMatchOneByOne();
    void colourOfGrey_data();
    void colourOfGrey();
    void lostInputsEmptyTheResults_data();
    void lostInputsEmptyTheResults();
    void sharedAlgorithmMovesOnce();
    void refreshTakesFreshData_data();
    void refreshTakesFreshData();
    void failedRefreshKeepsTheRules();
    void refreshKeepsEveryDisplayMode_data();
    void refreshKeepsEveryDisplayMode();
    void remadeColourBlockStatesItsFormat();
    void anotherPictureInTheFileIsNotTaken_data();
    void anotherPictureInTheFileIsNotTaken();
    void cameraCopyFromRuleZero();
    void savedPictureMeasuresAgain_data();
    void savedPictureMeasuresAgain();
    void damagedThermalJpegIsKeptWhole_data();
    void damagedThermalJpegIsKeptWhole();
};

void TstIrpicOffline::recoversTheTemperaturePattern()
{
    auto picture = offlinePicture();
    const std::map<int, RuleResultEntry> results = IRTakedMaterial::computeRuleResults(picture.get());
    const QString mismatch = patternMismatch(results);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    const RuleResult &whole = results.at(0).result;
    QVERIFY(near(whole.difference, hotSpot - coldSpot));
    QCOMPARE(whole.maxX * width / 1000, irFixtures::hotX);
    // Pixels of an offline picture stay grey values.
    QCOMPARE(whole.pixels.size(), std::size_t(width * height));
}

void TstIrpicOffline::emissivityRaisesTheHotSpot()
{
    OfflinePicTakedMaterialRecord record = offlineRecord();
    Rule *box = record.rules[1];
    record.rules[1] = new Rule(1, Rule::Rectangle, thermal(box->getSettings(), 0.5f));
    delete box;
    auto picture = offlinePicture(std::move(record));
    const std::map<int, RuleResultEntry> results = IRTakedMaterial::computeRuleResults(picture.get());
    QCOMPARE(int(results.size()), 2);
    QVERIFY(near(results.at(0).result.maxTemperature, hotSpot));
    QVERIFY(results.at(1).result.maxTemperature > hotSpot + 5.0f);
}

void TstIrpicOffline::greysConvertedAheadMatchOneByOne_data()
{
    // Emissivity, distance and reflected temperature of the added rules R2
    // and R3; 0 emissivity the library refuses.
    QTest::addColumn<float>("emissivity");
    QTest::addColumn<float>("distance");
    QTest::addColumn<float>("reflected");
    QTest::addColumn<bool>("converts");
    QTest::newRow("like the box") << 1.0f << 0.0f << 20.0f << true;
    QTest::newRow("own values") << 0.62f << 7.5f << 31.0f << true;
    QTest::newRow("refused emissivity") << 0.0f << 0.0f << 20.0f << false;
}

// Converting the greys of all rules in one call per set of thermal values
// must give each rule the values and failures of one call per grey.
void TstIrpicOffline::greysConvertedAheadMatchOneByOne()
{
    QFETCH(float, emissivity);
    QFETCH(float, distance);
    QFETCH(float, reflected);
    QFETCH(bool, converts);
    OfflinePicTakedMaterialRecord record = offlineRecord();
    RuleSettings own = thermal(record.rules[1]->getSettings(), emissivity);
    own.distance = distance;
    own.reflectedTemperature = reflected;
    RuleSettings point = own;
    point.pointCount = 1;
    own.name = "R2";
    point.name = "P3";
    record.rules[2] = new Rule(2, Rule::Rectangle, own);
    record.rules[3] = new Rule(3, Rule::Point, point);
    auto picture = offlinePicture(std::move(record));

    const QStringList oneByOne = filledValues(*picture, false);
    QCOMPARE(oneByOne.size(), 4);
    QCOMPARE(oneByOne.filter(QStringLiteral("failed")).isEmpty(), converts);
    QCOMPARE(filledValues(*picture, true), oneByOne);
}

void TstIrpicOffline::colourOfGrey_data()
{
    QTest::addColumn<int>("numerator");
    QTest::addColumn<int>("denominator");
    QTest::addColumn<bool>("coloured");
    QTest::newRow("above the grey range") << 16384 << 1 << false;
    QTest::newRow("no denominator") << 5 << 0 << false;
    QTest::newRow("top grey") << 16383 << 1 << true;
    QTest::newRow("grey 0") << 0 << 1 << false;
    QTest::newRow("hundredths") << 150000 << 100 << true;
    QTest::newRow("overflowing quotient") << INT32_MIN << -1 << false;
}

void TstIrpicOffline::colourOfGrey()
{
    QFETCH(int, numerator);
    QFETCH(int, denominator);
    QFETCH(bool, coloured);
    auto picture = offlinePicture();
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    settings.grayToLevel[16383] = 255;
    settings.grayToLevel[1500] = 40;
    picture->setPseudoColorSettings(settings);
    std::uint8_t rgb[3] = {};
    QCOMPARE(picture->colorOfTemperature(rgb, numerator, denominator), coloured);
    if (!coloured)
        return;
    std::vector<std::uint32_t> colours;
    QVERIFY(picture->colorsOfTemperatures(colours, {float(numerator / denominator) + 0.7f}));
    QCOMPARE(colours.front(), (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2]);
}

void TstIrpicOffline::lostInputsEmptyTheResults_data()
{
    QTest::addColumn<QString>("loss");
    QTest::newRow("calibration released") << "calibration";
    QTest::newRow("grey map shorter than the frame") << "short";
    QTest::newRow("no raw frame") << "frame";
}

void TstIrpicOffline::lostInputsEmptyTheResults()
{
    QFETCH(QString, loss);
    OfflinePicTakedMaterialRecord record = offlineRecord();
    if (loss == "short")
        record.rawDataInfo->frame->resize(record.rawDataInfo->frame->size() - 2);
    else if (loss == "frame")
        record.rawDataInfo->frame.reset();
    auto picture = offlinePicture(std::move(record));
    QVERIFY(picture->tempStatisticAlgo());
    if (loss == "calibration")
        picture->setCalibrationData(nullptr);
    picture->setModified(false, false);
    QVERIFY(IRTakedMaterial::computeRuleResults(picture.get()).empty());
}

void TstIrpicOffline::sharedAlgorithmMovesOnce()
{
    auto picture = offlinePicture();
    PicTempStatisticAlgo *old = picture->tempStatisticAlgo();
    QVERIFY(old);
    QCOMPARE(dynamic_cast<void *>(picture->tempConvertAlgo()), dynamic_cast<void *>(old));

    std::shared_ptr<TakedMaterial> fresh(offlinePicture().release());
    auto *freshPicture = static_cast<OfflinePicTakedMaterial *>(fresh.get());
    PicTempStatisticAlgo *taken = freshPicture->tempStatisticAlgo();
    QVERIFY(taken && taken != old);
    picture->replaceWith(fresh);
    fresh.reset();
    // The fresh copy is gone and deleted nothing of what the picture now holds.
    QCOMPARE(picture->tempStatisticAlgo(), taken);
    QCOMPARE(dynamic_cast<void *>(picture->tempConvertAlgo()), dynamic_cast<void *>(taken));
    QCOMPARE(picture->rule(0)->owner(), static_cast<IRTakedMaterial *>(picture.get()));
    const std::map<int, RuleResultEntry> results = IRTakedMaterial::computeRuleResults(picture.get());
    QCOMPARE(int(results.size()), 2);
    QVERIFY(near(results.at(0).result.maxTemperature, hotSpot));
}

void TstIrpicOffline::refreshTakesFreshData_data()
{
    QTest::addColumn<bool>("modified");
    QTest::newRow("unmodified") << false;
    QTest::newRow("modified") << true;
}

void TstIrpicOffline::refreshTakesFreshData()
{
    QFETCH(bool, modified);
    QTemporaryDir dir;
    const std::string path = dir.filePath("offline.jpg").toStdString();
    QVERIFY(writeOfflineFile(path, offlineRecord()));
    std::unique_ptr<OfflinePicTakedMaterial> picture(parseOfflinePicture(path));
    QVERIFY(picture);
    picture->cacheMemory();
    Rule *oldWhole = picture->rule(0);
    const int rules = picture->measureRuleCount();
    if (modified) {
        MeasureParameters parameters = picture->getMeasureParameters();
        parameters.emissivity = 0.5f;
        picture->setMeasureParameters(parameters);
        QVERIFY(picture->addRule(new Rule(9, Rule::Point, thermal(irFixtures::shape("P9", {{10, 10}})))));
    }
    OfflinePicTakedMaterialRecord changed = offlineRecord();
    changed.measureParameters.emissivity = 0.8f;
    QVERIFY(writeOfflineFile(path, std::move(changed)));

    bool ran = false;
    picture->queueTask([&ran] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);

    QCOMPARE(picture->isModified(), modified);
    QVERIFY(!picture->getPictureBytes().bytes.empty());
    if (modified) {
        QCOMPARE(picture->getMeasureParameters().emissivity, 0.5f);
        QCOMPARE(picture->measureRuleCount(), rules + 1);
        QCOMPARE(picture->rule(0), oldWhole);
    } else {
        QCOMPARE(picture->getMeasureParameters().emissivity, 0.8f);
        QCOMPARE(picture->measureRuleCount(), rules);
        QVERIFY(picture->rule(0) != oldWhole);
    }
    // Rules and algorithms belong to the registered picture.
    for (const auto &entry : picture->rules())
        QCOMPARE(entry.second->owner(), static_cast<IRTakedMaterial *>(picture.get()));
    QVERIFY(picture->tempStatisticAlgo());
    QCOMPARE(dynamic_cast<void *>(picture->tempConvertAlgo()), dynamic_cast<void *>(picture->tempStatisticAlgo()));
}

void TstIrpicOffline::refreshKeepsEveryDisplayMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("modified");
    const char *const names[] = {"thermal", "fusion", "fusion 2", "picture in picture", "picture in picture 2",
                                 "visible light"};
    for (int mode = 0; mode <= 5; ++mode) {
        QTest::addRow("%s, unmodified", names[mode]) << mode << false;
        QTest::addRow("%s, modified", names[mode]) << mode << true;
    }
}

// A report's refresh reads the picture again while the analysis window
// holds it: every display mode, those made from the visible photo among
// them, colours as before, and the grey image the canvas colours from stays.
void TstIrpicOffline::refreshKeepsEveryDisplayMode()
{
    QFETCH(int, mode);
    QFETCH(bool, modified);
    QTemporaryDir dir;
    std::unique_ptr<OfflinePicTakedMaterial> picture = transformerIn(dir);
    QVERIFY(picture);
    if (modified) {
        picture->setDisplayMode(mode);
        QVERIFY(picture->isModified());
    }
    const QImage before = ThermalDisplayImage::build(picture.get(), mode);
    QVERIFY(!before.isNull());
    const std::vector<char> grey = picture->getGrayImageBlock().bytes;
    QVERIFY(!grey.empty());

    bool ran = false;
    picture->queueTask([&ran] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);

    QCOMPARE(picture->isModified(), modified);
    const QImage after = ThermalDisplayImage::build(picture.get(), mode);
    QVERIFY2(!after.isNull(), "the display mode cannot be coloured after the refresh");
    QCOMPARE(after, before);
    QVERIFY(picture->getGrayImageBlock().bytes == grey);
}

// The canvas's RGB image stored as the colour block, then let go by the
// cache: the matched photo made again in its place comes with its own size
// and format, which a report cell reads it by.
void TstIrpicOffline::remadeColourBlockStatesItsFormat()
{
    QTemporaryDir dir;
    std::unique_ptr<OfflinePicTakedMaterial> picture = transformerIn(dir);
    QVERIFY(picture);
    const TakedDataBlock matched = picture->getColorImageBlock();
    QCOMPARE(int(matched.formatBytes[0]), int(TakedDataBlock::TwoBytesPerPixel));
    QVERIFY(!TakedBlockImage::read(matched).isNull());

    TakedDataBlock rgb;
    rgb.kind = TakedDataBlock::DecodedImage;
    rgb.cacheId = picture->colorImageCacheId();
    rgb.width = 320;
    rgb.height = 240;
    rgb.formatBytes[0] = TakedDataBlock::ThreeBytesPerPixel;
    rgb.bytes.assign(std::size_t(rgb.width) * rgb.height * 3, char(0x40));
    picture->setColorImageBlock(rgb);
    picture->cacheMemory();
    QCOMPARE(int(picture->getColorImageBlock().formatBytes[0]), int(TakedDataBlock::ThreeBytesPerPixel));
    QVERIFY(TServer::instance()->commonFreeCache().remove(picture->colorImageCacheId()));

    const TakedDataBlock remade = picture->getColorImageBlock();
    QCOMPARE(int(remade.formatBytes[0]), int(TakedDataBlock::TwoBytesPerPixel));
    QCOMPARE(remade.width, matched.width);
    QCOMPARE(remade.height, matched.height);
    QCOMPARE(remade.bytes.size(), TakedBlockImage::decodedSize(remade));
    QVERIFY(!TakedBlockImage::read(remade).isNull());
}

void TstIrpicOffline::anotherPictureInTheFileIsNotTaken_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("road");
    QTest::newRow("another picture, refresh") << QStringLiteral("Boiler.jpg") << QStringLiteral("refresh");
    QTest::newRow("another picture, photo reloaded") << QStringLiteral("Boiler.jpg") << QStringLiteral("reload");
    QTest::newRow("a colour tag, refresh") << QString() << QStringLiteral("refresh");
    QTest::newRow("a colour tag, photo reloaded") << QString() << QStringLiteral("reload");
}

// The file of an opened picture rewritten by another program with another
// picture: neither a refresh nor a photo read again from the file mixes that
// picture's data into this one, and the file is no longer taken for its
// own. A colour tag written into the file leaves it the same picture.
void TstIrpicOffline::anotherPictureInTheFileIsNotTaken()
{
    QFETCH(QString, written);
    QFETCH(QString, road);
    QTemporaryDir dir;
    const QString examples = qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/");
    const QString path = dir.filePath(QStringLiteral("Transformer.jpg"));
    QVERIFY(QFile::copy(examples + QStringLiteral("Transformer.jpg"), path));
    std::unique_ptr<OfflinePicTakedMaterial> picture(parseOfflinePicture(path.toStdString()));
    QVERIFY(picture);
    picture->confirmFileStamp();
    picture->cacheMemory();
    const std::vector<char> photo = picture->getVisibleJpegBlock().bytes;
    const TakedCaptureInfo shot = picture->getCaptureInfo();
    QVERIFY(!photo.empty());

    // A second later, so that the file's time tells the write apart.
    QTest::qWait(1100);
    if (written.isEmpty()) {
        QVERIFY(writeImageDescription(path.toStdString(), "Red"));
    } else {
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::copy(examples + written, path));
    }
    const bool same = written.isEmpty();
    if (road == QLatin1String("refresh")) {
        bool ran = false;
        picture->queueTask([&ran] { ran = true; });
        QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);
    } else {
        // The photo's block lost from the cache is read from the file again.
        QVERIFY(TServer::instance()->commonFreeCache().remove(picture->visibleJpegCacheId()));
        const std::vector<char> reread = picture->getVisibleJpegBlock().bytes;
        QVERIFY(same ? reread == photo : reread.empty());
    }
    QCOMPARE(picture->getCaptureInfo().shootTime, shot.shootTime);
    if (same || road == QLatin1String("refresh"))
        QVERIFY(picture->getVisibleJpegBlock().bytes == photo);
    QCOMPARE(picture->fileHoldsThisPicture(), same);
}

// A refresh that computes no temperatures (the frame is too small for the
// temperature library) keeps every rule with its name, without values.
void TstIrpicOffline::failedRefreshKeepsTheRules()
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("tiny.jpg").toStdString();
    QVERIFY(writeOfflineFile(path, offlineIrFixtures::tinyRecord()));
    std::unique_ptr<OfflinePicTakedMaterial> picture(parseOfflinePicture(path));
    QVERIFY(picture);
    picture->cacheMemory();
    const int rules = picture->measureRuleCount();
    QVERIFY(rules >= 2);
    bool ran = false;
    picture->queueTask([&ran] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);

    QCOMPARE(picture->measureRuleCount(), rules);
    for (const auto &entry : picture->rules()) {
        RuleResult result;
        entry.second->getResult(result);
        QCOMPARE(result.name, entry.second->getSettings().name);
        QVERIFY(!result.name.empty());
        QVERIFY(!isComputed(result.maxTemperature));
        QVERIFY(!isComputed(result.minTemperature));
        QVERIFY(!isComputed(result.averageTemperature));
        QCOMPARE(int(result.alarm), 0);
    }
}

void TstIrpicOffline::cameraCopyFromRuleZero()
{
    auto picture = offlinePicture();
    // Rule 0 without its grey values gives no temperature map.
    QVERIFY(!toVexoPictureRecord(picture.get()));
    RuleResult few;
    few.pixels.assign(10, 1000.0);
    picture->rule(0)->setResult(few);
    QVERIFY(!toVexoPictureRecord(picture.get()));

    storeResults(*picture);
    QTemporaryDir dir;
    const std::string path = dir.filePath("copy.jpg").toStdString();
    QVERIFY(picture->savePictureCopy(path));
    std::unique_ptr<HotPicTakedMaterial> copy(parseVexoPicture(path));
    QVERIFY(copy);
    const TakedDataBlock map = copy->getTemperatureMap();
    QCOMPARE(int(map.bytes.size()), width * height * 4);
    const float *values = reinterpret_cast<const float *>(map.bytes.data());
    QVERIFY(near(values[irFixtures::hotY * width + irFixtures::hotX], hotSpot));
    QVERIFY(near(values[irFixtures::coldY * width + irFixtures::coldX], coldSpot));
    QVERIFY(near(values[0], scene));
    QCOMPARE(copy->measureRuleCount(), 2);
}

void TstIrpicOffline::savedPictureMeasuresAgain_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("lineBytes");
    QTest::addColumn<bool>("body");
    QTest::newRow("model and temperature lines") << "Model T" << width * 2 * 2 << false;
    QTest::newRow("no temperature lines") << "Model T" << 0 << false;
    QTest::newRow("no device model") << "" << width * 2 * 2 << false;
    QTest::newRow("neither") << "" << 0 << false;
    QTest::newRow("body parameters") << "Model T" << width * 2 * 2 << true;
}

// A saved picture opens again with its frame and measures as before.
void TstIrpicOffline::savedPictureMeasuresAgain()
{
    QFETCH(QString, model);
    QFETCH(int, lineBytes);
    QFETCH(bool, body);
    OfflinePicTakedMaterialRecord record = offlineRecord();
    record.deviceTexts[1] = model.toStdString();
    record.temperatureLines.assign(std::size_t(lineBytes), '\0');
    if (body) {
        record.containerHeader.hasBodyParameters = 1;
        record.parameterData = std::make_shared<std::vector<char>>(24, '\x01');
    }
    const std::vector<char> frame = *record.rawDataInfo->frame;
    QTemporaryDir dir;
    const std::string path = dir.filePath("saved.jpg").toStdString();
    QVERIFY(writeOfflineFile(path, record));

    std::unique_ptr<OfflinePicTakedMaterial> picture(parseOfflinePicture(path));
    QVERIFY(picture);
    std::string device[3];
    picture->getDeviceTexts(device);
    QCOMPARE(QString::fromStdString(device[1]), model);
    QVERIFY(picture->rawDataInfo() && picture->rawDataInfo()->frame);
    QCOMPARE(*picture->rawDataInfo()->frame, frame);
    QCOMPARE(int(picture->rawDataInfo()->width), width);
    const QString mismatch = patternMismatch(IRTakedMaterial::computeRuleResults(picture.get()));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TstIrpicOffline::damagedThermalJpegIsKeptWhole_data()
{
    QTest::addColumn<int>("damage");
    for (int damage : {damagedJpeg::JunkBetweenSegments, damagedJpeg::CutAppSegment,
                       damagedJpeg::StrayFf00InHeader})
        QTest::newRow(damagedJpeg::damageName(damage)) << damage;
}

// The container saves the thermal JPEG it cannot add metadata to as it is;
// a camera-format copy, which would cut it short, is refused.
void TstIrpicOffline::damagedThermalJpegIsKeptWhole()
{
    QFETCH(int, damage);
    OfflinePicTakedMaterialRecord record = offlineRecord();
    const QByteArray jpeg = damagedJpeg::damaged(fixtures::plainJpeg(width, height), damage);
    QVERIFY(!jpeg.isEmpty());
    record.pictureBytes.bytes.assign(jpeg.begin(), jpeg.end());
    QTemporaryDir dir;
    const std::string path = dir.filePath("saved.jpg").toStdString();
    QVERIFY(writeOfflineFile(path, record));

    std::unique_ptr<OfflinePicTakedMaterial> picture(parseOfflinePicture(path));
    QVERIFY(picture);
    const TakedDataBlock bytes = picture->getPictureBytes();
    QCOMPARE(QByteArray(bytes.bytes.data(), int(bytes.bytes.size())), jpeg);

    storeResults(*picture);
    const QString copy = dir.filePath("copy.jpg");
    QVERIFY(!picture->savePictureCopy(copy.toStdString()));
    QVERIFY(!QFile::exists(copy));
}

int main(int argc, char *argv[])
{
    TstIrpicOffline test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_irpic_offline.moc"
