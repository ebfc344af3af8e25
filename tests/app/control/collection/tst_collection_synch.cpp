#include "tests/app/control/takedMaterial/IrPictureFixtures.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterialRecord.h"

#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

ArithmeticRule *difference(int id, int ruleA, int ruleB)
{
    ArithmeticRuleSettings settings;
    settings.name = "D" + std::to_string(id);
    settings.operandA.ruleId = ruleA;
    settings.operandB.ruleId = ruleB;
    settings.operandB.statistic = 1;
    return new ArithmeticRule(id, ArithmeticRule::Difference, settings);
}

// An offline picture as its reader leaves it, minus the calibration: the
// copies only touch settings, rules and difference rules.
OfflinePicTakedMaterial *offlinePicture()
{
    OfflinePicTakedMaterialRecord record;
    record.info.pictureType = 3;
    record.info.fullPath = "offline.irg";
    record.rawDataInfo = std::make_shared<RawDataInfo>();
    record.rawDataInfo->width = irFixtures::width;
    record.rawDataInfo->height = irFixtures::height;
    record.measureParameters.emissivity = 0.9f;
    record.measureParameters.rangeLow = -40.0f;
    record.measureParameters.rangeHigh = 180.0f;
    record.rules[0] = new Rule(0, Rule::WholePicture, irFixtures::wholePicture());
    record.rules[1] = new Rule(1, Rule::Point, irFixtures::shape("P1", {{100, 100}}));
    record.arithmeticRules[1] = difference(1, 0, 1);
    return newOfflinePicture(std::move(record), {1, 1, 1, 0, 0, 0, 0, 0});
}

template <typename RuleKind>
std::vector<int> keysOf(const std::map<int, RuleKind *> &rules)
{
    std::vector<int> keys;
    for (const auto &entry : rules)
        keys.push_back(entry.first);
    return keys;
}

} // namespace

// Palette and measurement settings copied between the opened pictures of a
// work collection: camera files and a plain JPEG opened from disk, offline
// pictures as their reader makes them, and one camera picture that the
// registry holds but the collection does not.
class TestCollectionSynch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void paletteCopy_data();
    void paletteCopy();
    void measurementCopy_data();
    void measurementCopy();
    void copiesToAllOthers();

private:
    IRTakedMaterial *picture(const QString &name) const;
    void setDistinctPalette(IRTakedMaterial &source, std::uint8_t rangeMode);
    void setDistinctMeasurements(IRTakedMaterial &source, float emissivity);

    QTemporaryDir m_files;
    MaterialTakedManager *m_registry = nullptr;
    std::unique_ptr<TakedCollection> m_work;
    QMap<QString, int> m_ids;
};

void TestCollectionSynch::init()
{
    m_registry = new MaterialTakedManager;
    m_work = std::make_unique<TakedCollection>(-6, "WorkCollection", 0, 0);
    m_ids.clear();
    for (const char *name : {"cameraA", "cameraB"}) {
        const std::string path = (m_files.path() + "/" + name + ".jpg").toStdString();
        QVERIFY(irFixtures::writeCameraFile(path));
        int takedId = 0;
        QVERIFY(m_work->addTakedMaterialByPath(takedId, path));
        QCOMPARE(m_registry->pictureTypeOf(takedId), 2);
        m_ids[name] = takedId;
    }
    const QString jpeg = m_files.path() + "/plain.jpg";
    QVERIFY(fixtures::writeBytes(jpeg, fixtures::plainJpeg()));
    int takedId = 0;
    QVERIFY(m_work->addTakedMaterialByPath(takedId, jpeg.toStdString()));
    QCOMPARE(m_registry->pictureTypeOf(takedId), 4);
    m_ids["jpeg"] = takedId;

    std::vector<int> held = m_work->takedIds();
    for (const char *name : {"offlineA", "offlineB"}) {
        QVERIFY(m_registry->registerMaterialTaked(takedId, offlinePicture()));
        held.push_back(takedId);
        m_ids[name] = takedId;
    }
    QVERIFY(m_work->retainAll(held));

    QVERIFY(m_registry->addMaterialTaked(takedId, (m_files.path() + "/cameraA.jpg").toStdString()));
    m_ids["loose"] = takedId;
    QVERIFY(!m_work->containsTakedId(takedId));
}

void TestCollectionSynch::cleanup()
{
    m_work.reset();
    delete m_registry;
    m_registry = nullptr;
}

IRTakedMaterial *TestCollectionSynch::picture(const QString &name) const
{
    return dynamic_cast<IRTakedMaterial *>(m_registry->materialTaked(m_ids.value(name)));
}

void TestCollectionSynch::setDistinctPalette(IRTakedMaterial &source, std::uint8_t rangeMode)
{
    PseudoColorSettings settings;
    settings.rangeMode = rangeMode;
    settings.rangeModeCode = rangeMode == 2 ? 9 : 1;
    settings.value4 = 70.5f;
    settings.value12 = 12.5f;
    settings.value8 = 777;
    for (int i = 0; i < 7; ++i)
        settings.imageAdjustments[i] = 40 + i;
    settings.grayToLevel = {{1, 2}};
    settings.spanMax = 90.0f;
    settings.spanMin = -10.0f;
    settings.colourCode = 7;
    settings.highlightOn = 1;
    settings.highlightFirst = 30.5f;
    settings.highlightSecond = 40.25f;
    source.setPseudoColorSettings(settings);
    source.setDisplayMode(3);
}

void TestCollectionSynch::paletteCopy_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("rangeMode");
    QTest::addColumn<bool>("targetShowsVisible");
    QTest::addColumn<bool>("answer");

    QTest::newRow("fixed span travels") << "cameraA" << "cameraB" << 2 << false << true;
    QTest::newRow("automatic span stays the target's") << "cameraA" << "cameraB" << 1 << false << true;
    QTest::newRow("display mode where the target shows visible") << "cameraA" << "cameraB" << 1 << true << true;
    QTest::newRow("camera onto offline") << "cameraA" << "offlineA" << 2 << false << true;
    QTest::newRow("offline onto camera") << "offlineA" << "cameraB" << 1 << false << true;
    QTest::newRow("plain JPEG target") << "cameraA" << "jpeg" << 2 << false << false;
    QTest::newRow("plain JPEG source") << "jpeg" << "cameraB" << 2 << false << false;
    QTest::newRow("target not held") << "cameraA" << "loose" << 2 << false << false;
    QTest::newRow("source not held") << "loose" << "cameraB" << 2 << false << false;
}

void TestCollectionSynch::paletteCopy()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(int, rangeMode);
    QFETCH(bool, targetShowsVisible);
    QFETCH(bool, answer);

    IRTakedMaterial *from = picture(source);
    IRTakedMaterial *to = picture(target);
    if (from)
        setDistinctPalette(*from, std::uint8_t(rangeMode));
    PseudoColorSettings own;
    own.rangeMode = 1;
    own.imageAdjustments[0] = 1;
    own.value4 = 55.0f;
    own.value12 = 5.0f;
    own.value8 = 111;
    own.grayToLevel = {{5, 6}};
    own.spanMax = 50.0f;
    own.spanMin = 1.0f;
    own.colourCode = 1;
    if (to) {
        to->setPseudoColorSettings(own);
        to->setDisplayMode(0);
        auto *capability = new IRTakedMaterialCapability;
        capability->set(std::make_pair(targetShowsVisible ? 0x01000000u : 0u, 0u));
        to->setCapability(capability);
    }

    QCOMPARE(m_work->synchImgParam(m_ids.value(source), m_ids.value(target)), answer);
    if (!to)
        return;
    const PseudoColorSettings after = to->getPseudoColorSettings();
    if (!answer) {
        QCOMPARE(int(after.colourCode), 1);
        QCOMPARE(after.spanMax, 50.0f);
        return;
    }
    QCOMPARE(int(after.rangeMode), rangeMode);
    QCOMPARE(int(after.rangeModeCode), rangeMode == 2 ? 9 : 1);
    QCOMPARE(int(after.colourCode), 7);
    QCOMPARE(int(after.highlightOn), 1);
    QCOMPARE(after.highlightFirst, 30.5f);
    QCOMPARE(after.highlightSecond, 40.25f);
    // The first image value and the grey map stay the target's.
    QCOMPARE(after.imageAdjustments[0], 1);
    for (int i = 1; i < 7; ++i)
        QCOMPARE(after.imageAdjustments[i], 40 + i);
    QCOMPARE(after.grayToLevel, own.grayToLevel);
    QCOMPARE(after.value8, 111);
    const bool fixed = rangeMode == 2;
    QCOMPARE(after.value4, fixed ? 70.5f : 55.0f);
    QCOMPARE(after.value12, fixed ? 12.5f : 5.0f);
    QCOMPARE(after.spanMax, fixed ? 90.0f : 50.0f);
    QCOMPARE(after.spanMin, fixed ? -10.0f : 1.0f);
    QCOMPARE(to->getDisplayMode(), targetShowsVisible ? 3 : 0);
}

void TestCollectionSynch::setDistinctMeasurements(IRTakedMaterial &source, float emissivity)
{
    MeasureParameters parameters = source.getMeasureParameters();
    parameters.emissivity = emissivity;
    parameters.distance = 20000.0f;
    parameters.ambientTemperature = 25.0f;
    parameters.humidity = 120.0f;
    parameters.reflectedTemperature = 30.0f;
    parameters.rangeLow = -99.0f;
    source.setMeasureParameters(parameters);

    RuleSettings whole = source.rule(0)->getSettings();
    whole.name = "G from source";
    whole.emissivity = emissivity;
    source.rule(0)->setSettings(whole);
    RuleSettings box = irFixtures::shape("R5", {{100, 100}, {300, 100}, {300, 300}, {100, 300}});
    box.emissivity = emissivity;
    box.distance = 12000.0f;
    box.reflectedTemperature = 15000.0f;
    source.removeRule(5);
    QVERIFY(source.addRule(new Rule(5, Rule::Rectangle, box)));
    source.removeArithmeticRule(4);
    QVERIFY(source.addArithmeticRule(difference(4, 5, 0)));
    source.setOverlayPosition(7);
    OverlaySettings overlay;
    overlay.showDifference = 1;
    overlay.fifth = 9;
    source.setOverlaySettings(overlay);
}

void TestCollectionSynch::measurementCopy_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<float>("emissivity");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<float>("copiedEmissivity");
    QTest::addColumn<bool>("differencesCopied");
    // A camera picture's temperatures were measured with its own values: it
    // takes the rules, never the values.
    QTest::addColumn<bool>("keepsOwnValues");

    QTest::newRow("camera to camera") << "cameraA" << "cameraB" << 95.0f << true << 95.0f << false << true;
    QTest::newRow("values over the limits") << "cameraA" << "offlineB" << 150.0f << true << 100.0f << false << false;
    QTest::newRow("offline to offline takes difference rules")
        << "offlineA" << "offlineB" << 150.0f << true << 100.0f << true << false;
    QTest::newRow("camera to offline drops them") << "cameraA" << "offlineB" << 80.0f << true << 80.0f << false
                                                  << false;
    QTest::newRow("offline to camera drops them") << "offlineA" << "cameraB" << 80.0f << true << 80.0f << false
                                                  << true;
    QTest::newRow("target outside the list") << "cameraA" << "loose" << 150.0f << true << 100.0f << false << true;
    QTest::newRow("onto itself") << "offlineA" << "offlineA" << 150.0f << true << 100.0f << true << false;
    QTest::newRow("camera onto itself") << "cameraA" << "cameraA" << 150.0f << true << 100.0f << false << true;
    QTest::newRow("plain JPEG target left alone") << "cameraA" << "jpeg" << 150.0f << true << 0.0f << false
                                                  << false;
    QTest::newRow("plain JPEG source") << "jpeg" << "cameraB" << 150.0f << false << 0.0f << false << false;
    QTest::newRow("source not held") << "loose" << "cameraB" << 150.0f << false << 0.0f << false << false;
}

void TestCollectionSynch::measurementCopy()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(float, emissivity);
    QFETCH(bool, answer);
    QFETCH(float, copiedEmissivity);
    QFETCH(bool, differencesCopied);
    QFETCH(bool, keepsOwnValues);

    IRTakedMaterial *from = picture(source);
    IRTakedMaterial *to = picture(target);
    if (from)
        setDistinctMeasurements(*from, emissivity);
    const std::vector<int> sourceRules = from ? keysOf(from->rules()) : std::vector<int>();
    const std::vector<int> sourceDifferences = from ? keysOf(from->arithmeticRules()) : std::vector<int>();
    Rule *targetWhole = nullptr;
    MeasureParameters own;
    if (to && to != from) {
        QVERIFY(to->addRule(new Rule(8, Rule::Point, irFixtures::shape("T8", {{500, 500}}))));
        QVERIFY(to->addArithmeticRule(difference(6, 8, 0)));
        own = to->getMeasureParameters();
        own.emissivity = 50.0f;
        own.rangeLow = -7.0f;
        own.conversionValue = 0.5f;
        to->setMeasureParameters(own);
    }
    if (to)
        targetWhole = to->rule(0);
    const MeasureParameters before = to ? to->getMeasureParameters() : MeasureParameters();
    const RuleSettings wholeBefore = targetWhole ? targetWhole->getSettings() : RuleSettings();

    QCOMPARE(m_work->synchThermParam(m_ids.value(source), m_ids.value(target)), answer);
    if (!to) {
        QVERIFY(!m_registry->materialTaked(m_ids["jpeg"])->isModified());
        return;
    }
    const MeasureParameters after = to->getMeasureParameters();
    if (!answer) {
        QCOMPARE(after.emissivity, 50.0f);
        QVERIFY(to->rule(8));
        return;
    }
    if (keepsOwnValues) {
        QCOMPARE(after.emissivity, before.emissivity);
        QCOMPARE(after.distance, before.distance);
        QCOMPARE(after.ambientTemperature, before.ambientTemperature);
        QCOMPARE(after.humidity, before.humidity);
        QCOMPARE(after.reflectedTemperature, before.reflectedTemperature);
    } else {
        QCOMPARE(after.emissivity, copiedEmissivity);
        QCOMPARE(after.distance, 10000.0f);
        QCOMPARE(after.ambientTemperature, 25.0f);
        QCOMPARE(after.humidity, 100.0f);
        QCOMPARE(after.reflectedTemperature, 30.0f);
    }
    if (to != from) {
        QCOMPARE(after.rangeLow, -7.0f);
        QCOMPARE(after.conversionValue, 0.5f);
    }

    // The target's rules are the source's, within limits; its own rule 0
    // object stays and takes the source's settings.
    QCOMPARE(keysOf(to->rules()), sourceRules);
    QCOMPARE(to->rule(0), targetWhole);
    const RuleSettings whole = to->rule(0)->getSettings();
    QCOMPARE(whole.name, std::string("G from source"));
    const RuleSettings box = to->rule(5)->getSettings();
    QCOMPARE(box.name, std::string("R5"));
    if (keepsOwnValues) {
        // The whole picture keeps its values; a new rule takes them, as one
        // drawn on the picture would.
        for (const RuleSettings &settings : {whole, box}) {
            QCOMPARE(settings.emissivity, wholeBefore.emissivity);
            QCOMPARE(settings.distance, wholeBefore.distance);
            QCOMPARE(settings.reflectedTemperature, wholeBefore.reflectedTemperature);
        }
    } else {
        QCOMPARE(whole.emissivity, copiedEmissivity);
        QCOMPARE(box.emissivity, copiedEmissivity);
        QCOMPARE(box.distance, 10000.0f);
        QCOMPARE(box.reflectedTemperature, 10000.0f);
    }
    QCOMPARE(to->rule(5)->owner(), to);
    if (from != to)
        QVERIFY(to->rule(5) != from->rule(5));

    QCOMPARE(keysOf(to->arithmeticRules()), differencesCopied ? sourceDifferences : std::vector<int>());
    if (differencesCopied)
        QCOMPARE(to->arithmeticRule(4)->getSettings().operandA.ruleId, 5);
    QCOMPARE(to->getOverlayPosition(), 7);
    QCOMPARE(to->getOverlaySettings().fifth, 9);
}

void TestCollectionSynch::copiesToAllOthers()
{
    IRTakedMaterial *loose = picture("loose");
    const MeasureParameters looseBefore = loose->getMeasureParameters();
    const PseudoColorSettings loosePalette = loose->getPseudoColorSettings();

    // The measurement copy onto all others takes the values unlimited and
    // leaves every target without difference rules; camera pictures take
    // the rules with their own values.
    IRTakedMaterial *source = picture("offlineA");
    setDistinctMeasurements(*source, 150.0f);
    QMap<QString, MeasureParameters> own;
    QMap<QString, RuleSettings> ownWhole;
    for (const char *name : {"cameraA", "cameraB"}) {
        own[name] = picture(name)->getMeasureParameters();
        ownWhole[name] = picture(name)->rule(0)->getSettings();
    }
    QVERIFY(m_work->synchThermParamToAll(m_ids["offlineA"]));
    for (const char *name : {"cameraA", "cameraB", "offlineB"}) {
        IRTakedMaterial *target = picture(name);
        const bool camera = own.contains(name);
        const MeasureParameters parameters = target->getMeasureParameters();
        QCOMPARE(parameters.emissivity, camera ? own[name].emissivity : 150.0f);
        QCOMPARE(parameters.distance, camera ? own[name].distance : 20000.0f);
        QCOMPARE(parameters.ambientTemperature, camera ? own[name].ambientTemperature : 25.0f);
        QCOMPARE(parameters.humidity, camera ? own[name].humidity : 120.0f);
        QCOMPARE(parameters.reflectedTemperature, camera ? own[name].reflectedTemperature : 30.0f);
        QCOMPARE(target->rule(5)->getSettings().reflectedTemperature,
                 camera ? ownWhole[name].reflectedTemperature : 15000.0f);
        QCOMPARE(target->rule(0)->getSettings().emissivity, camera ? ownWhole[name].emissivity : 150.0f);
        QCOMPARE(target->rule(0)->getSettings().name, std::string("G from source"));
        QCOMPARE(target->arithmeticRuleCount(), 0);
        QCOMPARE(target->getOverlayPosition(), 7);
    }
    QCOMPARE(keysOf(source->arithmeticRules()), (std::vector<int>{1, 4}));
    QCOMPARE(loose->getMeasureParameters().emissivity, looseBefore.emissivity);
    QVERIFY(!loose->rule(5));

    setDistinctPalette(*picture("cameraB"), 2);
    QVERIFY(m_work->synchImgParamToAll(m_ids["cameraB"]));
    for (const char *name : {"cameraA", "offlineA", "offlineB"}) {
        const PseudoColorSettings settings = picture(name)->getPseudoColorSettings();
        QCOMPARE(int(settings.colourCode), 7);
        QCOMPARE(settings.spanMax, 90.0f);
    }
    QCOMPARE(loose->getPseudoColorSettings().colourCode, loosePalette.colourCode);

    // Without a radiometric source nothing is copied.
    QVERIFY(!m_work->synchImgParamToAll(m_ids["jpeg"]));
    QVERIFY(!m_work->synchThermParamToAll(m_ids["jpeg"]));
    QVERIFY(!m_work->synchThermParamToAll(m_ids["loose"]));
    QVERIFY(!m_work->synchImgParamToAll(4242));
}

int main(int argc, char *argv[])
{
    TestCollectionSynch test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_collection_synch.moc"
