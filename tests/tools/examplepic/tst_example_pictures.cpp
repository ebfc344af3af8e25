// The example pictures as a user gets them: every one opens through the
// picture registry the analysis window uses, and rules drawn over the regions
// of the generator's table read the temperatures the scenes were made of.
#include "ThermcalcFixture.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"

#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/algo/PointTempRecord.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "app/control/takedMaterial/PictureEntry.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <map>

using namespace Ovrana;

namespace {

// Offline pictures: the reader cuts temperatures to a tenth (up to 0.1 below)
// and a grey step is about 0.03 degC. Camera pictures: the measurement keeps
// hundredths.
constexpr double offlineTolerance = 0.15;
constexpr double cameraTolerance = 0.02;

struct Row
{
    QString region, shape;
    int x0, y0, x1, y1;
    double maximum, minimum, average;
};

QString examplePath(const QString &name)
{
    return qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + name;
}

std::map<QString, std::vector<Row>> readTable()
{
    std::map<QString, std::vector<Row>> table;
    QFile file(QStringLiteral(EXAMPLE_TABLE));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    bool header = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (header) {
            header = false;
            continue;
        }
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() != 10)
            continue;
        table[f[0]].push_back({f[1], f[2], f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt(), f[7].toDouble(),
                               f[8].toDouble(), f[9].toDouble()});
    }
    return table;
}

int perMille(int pixel, int size)
{
    return int(std::floor((pixel + 0.5) * 1000.0 / size + 0.5));
}

Rule *ruleFor(int id, const Row &row, const MeasureParameters &parameters, int width, int height)
{
    RuleSettings settings;
    settings.name = row.region.toStdString();
    settings.enabled = 1;
    settings.emissivity = parameters.emissivity;
    settings.distance = parameters.distance;
    settings.reflectedTemperature = parameters.reflectedTemperature;
    auto add = [&](int x, int y) {
        settings.points[settings.pointCount].x = perMille(x, width);
        settings.points[settings.pointCount].y = perMille(y, height);
        ++settings.pointCount;
    };
    add(row.x0, row.y0);
    int type = Rule::Point;
    if (row.shape == QLatin1String("line")) {
        type = Rule::Line;
        add(row.x1, row.y1);
    } else if (row.shape != QLatin1String("point")) {
        type = Rule::Rectangle;
        add(row.x1, row.y0);
        add(row.x1, row.y1);
        add(row.x0, row.y1);
    }
    return new Rule(id, type, settings);
}

// The reader's temperature of a grey value, from thermcalc called directly
// with the picture's calibration and conditions, cut to a tenth as shown.
double thermcalcCelsius(const std::vector<char> &calibration, const MeasureParameters &parameters, int width,
                        int height, int grey, float emissivity)
{
    thermcalc_test::Instance inst(width, height);
    std::uint32_t deviceType = 0;
    std::memcpy(&deviceType, calibration.data() + 8, 4);
    inst.set(MT_KEY_DEVICE_TYPE, int(deviceType));
    inst.set(MT_KEY_AMBIENT_TRACKING, 0);
    std::vector<char> record(MT_RECORD_SIZE, 0);
    std::memcpy(record.data(), calibration.data(), std::min<std::size_t>(calibration.size(), MT_RECORD_SIZE));
    MT_SetConfig(inst.handle, MT_CONFIG_RECORD, record.data(), MT_RECORD_SIZE);
    inst.set(MT_KEY_ATM_TEMP, int(std::lround(parameters.ambientTemperature * 1000.0)));
    inst.set(MT_KEY_HUMIDITY, int(std::lround(parameters.humidity * 1000.0)));
    inst.set(MT_KEY_OPTICS_TRANSMIT, int(std::lround(parameters.conversionValue * 1000.0)));
    inst.set(MT_KEY_TEMP_AS_INT, 1);
    MT_PointRecord point
        = thermcalc_test::point(grey, emissivity, parameters.reflectedTemperature, parameters.distance);
    MT_Process(inst.handle, MT_GRAY_TO_TEMP, &point, 1);
    return std::trunc(point.tempInt / 10000.0 * 10) / 10;
}

struct Opened
{
    MaterialTakedManager registry;
    IRTakedMaterial *picture = nullptr;
    int type = 0;
};

bool open(Opened &opened, const QString &name)
{
    int id = -1;
    if (!opened.registry.addMaterialTaked(id, examplePath(name).toStdString()))
        return false;
    const PictureEntry entry = opened.registry.materialTakedWithType(id);
    opened.type = entry.pictureType;
    opened.picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
    // Shown in the analysis window, a picture first reloads its data.
    if (opened.picture)
        opened.picture->reloadData(1);
    return opened.picture != nullptr;
}

// Draws a rule over every region row (ids after the picture's own), measures
// all rules as the picture model does and stores the results.
std::map<QString, Rule *> drawRules(IRTakedMaterial &picture, const std::vector<Row> &rows, int width, int height)
{
    std::map<QString, Rule *> drawn;
    int id = picture.rules().empty() ? 1 : picture.rules().rbegin()->first + 1;
    for (const Row &row : rows) {
        if (row.shape == QLatin1String("pixel"))
            continue;
        Rule *rule = ruleFor(id++, row, picture.getMeasureParameters(), width, height);
        if (picture.addRule(rule))
            drawn[row.region] = rule;
    }
    return drawn;
}

void storeResults(IRTakedMaterial &picture)
{
    const std::map<int, RuleResultEntry> results = IRTakedMaterial::computeRuleResults(&picture);
    for (const auto &entry : picture.rules()) {
        if (results.count(entry.first))
            entry.second->setResult(results.at(entry.first).result);
    }
}

RuleResult resultOf(Rule *rule)
{
    RuleResult result;
    rule->getResult(result);
    return result;
}

// The point conversion of one grey with the picture's other values.
PointTempRecord pointRecord(const MeasureParameters &p, std::uint16_t grey, float emissivity, float distance,
                            float reflected)
{
    PointTempRecord record;
    record.grayValue = grey;
    record.p1 = p.ambientTemperature;
    record.p2 = reflected;
    record.p3 = p.humidity;
    record.p4 = distance;
    record.p5 = emissivity;
    record.flag = p.conversionFlag;
    record.p6 = p.conversionValue;
    return record;
}

} // namespace

class TstExamplePictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void examplesAreRadiometric();
    void rulesReadTheScene_data();
    void rulesReadTheScene();
    void emissivityMovesOfflineReadings_data();
    void emissivityMovesOfflineReadings();
    void airMovesOfflineReadings_data();
    void airMovesOfflineReadings();
    void voiceRemarkDecodes();

private:
    std::map<QString, std::vector<Row>> m_table;
};

void TstExamplePictures::initTestCase()
{
    m_table = readTable();
    QCOMPARE(int(m_table.size()), 12);
}

void TstExamplePictures::examplesAreRadiometric()
{
    const QStringList files = QDir(examplePath(QString())).entryList(QDir::Files);
    QCOMPARE(files.size(), 12);
    int offline = 0, camera = 0, withRules = 0, withRemark = 0;
    for (const QString &name : files) {
        Opened opened;
        QVERIFY2(open(opened, name), qPrintable(name));
        QVERIFY2(m_table.count(name), qPrintable(name));
        std::string texts[3];
        opened.picture->getDeviceTexts(texts);
        QVERIFY2(!texts[1].empty(), qPrintable(name));
        QVERIFY2(opened.picture->getCaptureInfo().shootTime > 1700000000, qPrintable(name));
        const MeasureParameters parameters = opened.picture->getMeasureParameters();
        QVERIFY2(parameters.emissivity > 0.5f && parameters.emissivity < 1.0f, qPrintable(name));
        QVERIFY2(parameters.distance > 0 && parameters.humidity > 0, qPrintable(name));
        withRules += opened.picture->rules().size() > 1;
        withRemark += !opened.picture->getTextRemark().text.empty();
        if (opened.type == 3) {
            ++offline;
            // The photo is placed onto the thermal frame: fusion and
            // picture in picture have something to show.
            QVERIFY2(opened.picture->capability()->hasVisibleImage(), qPrintable(name));
            // The background refresh places the photo.
            bool ran = false;
            opened.picture->queueTask([&ran] { ran = true; });
            QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);
            QVERIFY2(opened.picture->hasColorImage(), qPrintable(name));
            QVERIFY2(opened.picture->isValid(), qPrintable(name));
        } else {
            QCOMPARE(opened.type, 2);
            ++camera;
        }
    }
    QVERIFY(offline >= 6);
    QVERIFY(camera >= 3);
    QVERIFY(withRules >= 3);
    QVERIFY(withRemark >= 6);
}

void TstExamplePictures::rulesReadTheScene_data()
{
    QTest::addColumn<QString>("name");
    for (const auto &entry : readTable())
        QTest::newRow(qPrintable(entry.first)) << entry.first;
}

void TstExamplePictures::rulesReadTheScene()
{
    QFETCH(QString, name);
    Opened opened;
    QVERIFY(open(opened, name));
    IRTakedMaterial &picture = *opened.picture;
    const FrameGeometry geometry = picture.getFrameGeometry();
    const int width = geometry.word(10), height = geometry.word(11);
    QVERIFY(width >= 320 && height >= 240);
    const double tolerance = opened.type == 3 ? offlineTolerance : cameraTolerance;
    const std::vector<Row> &rows = m_table.at(name);
    const std::map<QString, Rule *> drawn = drawRules(picture, rows, width, height);
    storeResults(picture);

    for (const Row &row : rows) {
        if (row.shape == QLatin1String("pixel")) {
            // The readout under the cursor, as the work area computes it.
            std::pair<int, int> fraction{0, 0};
            QVERIFY(picture.tempStatisticAlgo()->temperatureAt(fraction, row.x0, row.y0));
            double celsius = double(fraction.first) / fraction.second;
            if (PicTempAnlyzAlgo *convert = picture.tempConvertAlgo()) {
                const MeasureParameters p = picture.getMeasureParameters();
                PointTempRecord record = pointRecord(p, std::uint16_t(fraction.first / fraction.second),
                                                     p.emissivity, p.distance, p.reflectedTemperature);
                QVERIFY(convert->pointTemperature(record));
                celsius = record.temperature;
            }
            QVERIFY2(std::fabs(celsius - row.maximum) <= tolerance,
                     qPrintable(QStringLiteral("%1 reads %2, expected %3").arg(row.region).arg(celsius).arg(row.maximum)));
            continue;
        }
        QVERIFY2(drawn.count(row.region), qPrintable(row.region));
        Rule *rule = drawn.at(row.region);
        const RuleResult result = resultOf(rule);
        const struct
        {
            const char *what;
            double value, expected;
        } checks[] = {{"maximum", result.maxTemperature, row.maximum},
                      {"minimum", result.minTemperature, row.minimum},
                      {"average", result.averageTemperature, row.average}};
        for (const auto &check : checks)
            QVERIFY2(std::fabs(check.value - check.expected) <= tolerance,
                     qPrintable(QStringLiteral("%1 %2 %3, expected %4")
                                    .arg(row.region, QLatin1String(check.what))
                                    .arg(check.value)
                                    .arg(check.expected)));
        // The histogram counts every pixel of the region once.
        bool converted = false;
        const std::vector<double> samples = AnalysisResultDock::rulePixelTemperatures(&picture, rule, converted);
        QVERIFY(converted);
        const int expectedCount = row.shape == QLatin1String("point") ? 1
                                                                       : (row.x1 - row.x0 + 1) * (row.y1 - row.y0 + 1);
        QCOMPARE(int(samples.size()), expectedCount);
        // Each pixel's histogram value is its own grey's temperature, in
        // the region's pixel order.
        PicTempAnlyzAlgo *convert = picture.tempConvertAlgo();
        if (!convert)
            continue;
        const MeasureParameters p = picture.getMeasureParameters();
        const RuleSettings settings = rule->getSettings();
        std::map<std::uint16_t, double> celsiusOfGrey;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::uint16_t grey = std::uint16_t(std::int64_t(result.pixels[i]) & 0xFFFF);
            auto known = celsiusOfGrey.find(grey);
            if (known == celsiusOfGrey.end()) {
                PointTempRecord record = pointRecord(p, grey, settings.emissivity, settings.distance,
                                                     settings.reflectedTemperature);
                QVERIFY(convert->pointTemperature(record));
                known = celsiusOfGrey.emplace(grey, double(record.temperature)).first;
            }
            QVERIFY2(samples[i] == known->second, qPrintable(QStringLiteral("%1 pixel %2: %3, expected %4")
                                                                 .arg(row.region)
                                                                 .arg(i)
                                                                 .arg(samples[i])
                                                                 .arg(known->second)));
        }
    }
}

void TstExamplePictures::emissivityMovesOfflineReadings_data()
{
    QTest::addColumn<QString>("name");
    for (const auto &entry : readTable()) {
        Opened opened;
        if (open(opened, entry.first) && opened.type == 3)
            QTest::newRow(qPrintable(entry.first)) << entry.first;
    }
}

// A lower emissivity means more of the radiation was the object's own: a
// surface warmer than its surroundings reads warmer, exactly as the
// temperature library computes it for the same grey values.
void TstExamplePictures::emissivityMovesOfflineReadings()
{
    QFETCH(QString, name);
    Opened opened;
    QVERIFY(open(opened, name));
    auto *picture = dynamic_cast<OfflinePicTakedMaterial *>(opened.picture);
    QVERIFY(picture && picture->calibrationData());
    const FrameGeometry geometry = picture->getFrameGeometry();
    const int width = geometry.word(10), height = geometry.word(11);
    const MeasureParameters parameters = picture->getMeasureParameters();
    const std::map<QString, Rule *> drawn = drawRules(*picture, m_table.at(name), width, height);
    storeResults(*picture);
    std::map<QString, float> before;
    for (const auto &entry : drawn)
        before[entry.first] = resultOf(entry.second).maxTemperature;

    const float lower = parameters.emissivity - 0.15f;
    for (const auto &entry : drawn) {
        RuleSettings settings = entry.second->getSettings();
        settings.emissivity = lower;
        entry.second->setSettings(settings);
    }
    storeResults(*picture);
    for (const auto &entry : drawn) {
        const RuleResult result = resultOf(entry.second);
        QVERIFY(!result.pixels.empty());
        const int maxGrey = int(*std::max_element(result.pixels.begin(), result.pixels.end()));
        const double direct
            = thermcalcCelsius(*picture->calibrationData(), parameters, width, height, maxGrey, lower);
        QVERIFY2(std::fabs(result.maxTemperature - direct) <= 0.1001,
                 qPrintable(QStringLiteral("%1 reads %2, thermcalc %3").arg(entry.first).arg(result.maxTemperature).arg(direct)));
        if (before.at(entry.first) > parameters.reflectedTemperature + 1)
            QVERIFY2(result.maxTemperature > before.at(entry.first),
                     qPrintable(QStringLiteral("%1: %2 -> %3").arg(entry.first).arg(before.at(entry.first)).arg(result.maxTemperature)));
    }
}

void TstExamplePictures::airMovesOfflineReadings_data()
{
    emissivityMovesOfflineReadings_data();
}

// The calibration carries its atmosphere: measured through 100 m of air the
// same grey values mean a surface further from the ambient temperature, the
// more so the more humid the air, exactly as the temperature library
// computes it. At the picture's own few metres the readings are the scene's
// (rulesReadTheScene).
void TstExamplePictures::airMovesOfflineReadings()
{
    QFETCH(QString, name);
    Opened opened;
    QVERIFY(open(opened, name));
    auto *picture = dynamic_cast<OfflinePicTakedMaterial *>(opened.picture);
    QVERIFY(picture && picture->calibrationData());
    const FrameGeometry geometry = picture->getFrameGeometry();
    const int width = geometry.word(10), height = geometry.word(11);
    MeasureParameters parameters = picture->getMeasureParameters();
    QVERIFY(parameters.distance < 10 && parameters.humidity < 90);
    const std::map<QString, Rule *> drawn = drawRules(*picture, m_table.at(name), width, height);
    storeResults(*picture);
    std::map<QString, float> near;
    for (const auto &entry : drawn)
        near[entry.first] = resultOf(entry.second).maxTemperature;

    for (const auto &entry : drawn) {
        RuleSettings settings = entry.second->getSettings();
        settings.distance = 100.0f;
        entry.second->setSettings(settings);
    }
    parameters.distance = 100.0f;
    std::map<QString, float> far;
    // A second pass with humid air: water vapour absorbs most of it.
    for (const float humidity : {parameters.humidity, 95.0f}) {
        parameters.humidity = humidity;
        picture->setMeasureParameters(parameters);
        storeResults(*picture);
        int warmSurfaces = 0;
        for (const auto &entry : drawn) {
            const RuleResult result = resultOf(entry.second);
            QVERIFY(!result.pixels.empty());
            const int maxGrey = int(*std::max_element(result.pixels.begin(), result.pixels.end()));
            const double direct = thermcalcCelsius(*picture->calibrationData(), parameters, width, height, maxGrey,
                                                   parameters.emissivity);
            QVERIFY2(std::fabs(result.maxTemperature - direct) <= 0.1001,
                     qPrintable(QStringLiteral("%1 reads %2, thermcalc %3").arg(entry.first).arg(result.maxTemperature).arg(direct)));
            // 100 m at moderate humidity pass about 96 %: a warm surface's
            // excess over the air grows by some 3 %; humid air passes less.
            const bool humid = humidity >= 90;
            const float before = humid ? far.at(entry.first) : near.at(entry.first);
            const float excess = near.at(entry.first) - parameters.ambientTemperature;
            if (excess > 10) {
                ++warmSurfaces;
                QVERIFY2(result.maxTemperature - before > (humid ? 0.0f : 0.02f * excess),
                         qPrintable(QStringLiteral("%1 at %2 %: %3 -> %4")
                                        .arg(entry.first)
                                        .arg(humidity)
                                        .arg(before)
                                        .arg(result.maxTemperature)));
            }
            far[entry.first] = result.maxTemperature;
        }
        if (name == QLatin1String("Boiler.jpg"))
            QVERIFY(warmSurfaces >= 2);
    }
}

void TstExamplePictures::voiceRemarkDecodes()
{
    int withVoice = 0;
    for (const auto &entry : m_table) {
        Opened opened;
        QVERIFY(open(opened, entry.first));
        const VoiceRemarkBlock voice = opened.picture->getVoiceData();
        if (voice.data.empty())
            continue;
        ++withVoice;
        QCOMPARE(opened.type, 3);
        QTemporaryDir folder;
        QVERIFY(VoiceRemark::convertVoice(voice.data.data(), qint64(voice.data.size()), folder.path() + QLatin1Char('/')));
    }
    QVERIFY(withVoice >= 1);
}

int main(int argc, char *argv[])
{
    TstExamplePictures test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_example_pictures.moc"
