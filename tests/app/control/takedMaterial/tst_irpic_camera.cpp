#include "TakedTestServer.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"
#include "tests/libs/libzerf/DamagedJpeg.h"

#include "app/TServer.h"
#include "app/control/algo/IspParamFile.h"
#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/picfile/MaterialParseFactory.h"
#include "app/control/picfile/PictureReadCheck.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <set>

using namespace Ovrana;

namespace {

CommonFreeCache &cache()
{
    return TServer::instance()->commonFreeCache();
}

std::set<int> cacheIds()
{
    const QVector<int> ids = cache().ids();
    return std::set<int>(ids.begin(), ids.end());
}

// Rule 0 with a given range and some pixels, so that the grey scale exists.
void setWholeRange(IRTakedMaterial &picture, float max, float min)
{
    RuleResult result;
    result.maxTemperature = max;
    result.minTemperature = min;
    result.pixels = {double(min), double(max)};
    picture.rule(0)->setResult(result);
}

float floatAt(const TakedDataBlock &map, int x, int y)
{
    float value = 0;
    std::memcpy(&value, map.bytes.data() + (std::size_t(y) * irFixtures::width + x) * sizeof(float), sizeof(float));
    return value;
}

} // namespace

class TstIrpicCamera : public QObject
{
    Q_OBJECT

private slots:
    void measuresEveryShapeInOneBatch();
    void temperatureToGrayAndColours();
    void flatPictureHasNoScale();
    void differencesInDisplayUnit();
    void colouringMarksOnlySavedFields();
    void badTemperatureMaps_data();
    void badTemperatureMaps();
    void refreshTakesFreshData_data();
    void refreshTakesFreshData();
    void lostPixelsAreMeasuredOnce();
    void evictedMapIsReadAgain();
    void greyImageIsBuiltAgain();
    void damagedFileIsNotSaved_data();
    void damagedFileIsNotSaved();

private:
    QTemporaryDir m_dir;
};

void TstIrpicCamera::measuresEveryShapeInOneBatch()
{
    using irFixtures::perMille;
    HotPicTakedMaterialRecord record = irFixtures::cameraRecord();
    const int cx = perMille(irFixtures::coldX, irFixtures::width), cy = perMille(irFixtures::coldY, irFixtures::height);
    const int hx = perMille(irFixtures::hotX, irFixtures::width), hy = perMille(irFixtures::hotY, irFixtures::height);
    record.rules[3] = new Rule(3, Rule::Line, irFixtures::shape("L1", {{cx, cy}, {hx, hy}}));
    record.rules[4] = new Rule(4, Rule::Polygon, irFixtures::shape("Po1", {{550, 100}, {750, 100}, {700, 350}}));
    record.rules[5] = new Rule(5, Rule::Ellipse, irFixtures::shape("Ep1", {{250, 500}, {450, 500}, {450, 800}, {250, 800}}));
    record.rules[6] = new Rule(6, Rule::Circle, irFixtures::shape("Cr1", {{250, 100}, {400, 100}, {400, 250}, {250, 250}}));
    record.rules[7] = new Rule(7, Rule::Polyline, irFixtures::shape("FL1", {{100, 100}, {300, 300}, {500, 100}}));
    record.rules[8] = new Rule(8, Rule::NinthKind, irFixtures::shape("N1", {{500, 50}, {800, 50}, {800, 400}, {500, 400}}));
    std::unique_ptr<HotPicTakedMaterial> picture(irFixtures::cameraPicture(std::move(record)));

    const std::map<int, RuleResultEntry> results = IRTakedMaterial::computeRuleResults(picture.get());
    QCOMPARE(int(results.size()), 9);
    const RuleResult &whole = results.at(0).result;
    QCOMPARE(whole.name, std::string("G"));
    QCOMPARE(whole.maxTemperature, irFixtures::hot);
    QCOMPARE(whole.minTemperature, irFixtures::cold);
    QCOMPARE(whole.maxX * irFixtures::width / 1000, irFixtures::hotX);
    QCOMPARE(whole.maxY * irFixtures::height / 1000, irFixtures::hotY);
    QCOMPARE(whole.minX * irFixtures::width / 1000, irFixtures::coldX);
    QCOMPARE(whole.minY * irFixtures::height / 1000, irFixtures::coldY);
    QCOMPARE(whole.difference, irFixtures::hot - irFixtures::cold);
    QCOMPARE(int(whole.pixels.size()), irFixtures::width * irFixtures::height);

    QCOMPARE(results.at(1).result.maxTemperature, irFixtures::hot);
    QCOMPARE(results.at(1).type, int(Rule::Point));
    const RuleResult &box = results.at(2).result;
    QCOMPARE(box.maxTemperature, irFixtures::background);
    QCOMPARE(box.averageTemperature, irFixtures::background);
    QCOMPARE(results.at(3).result.maxTemperature, irFixtures::hot);
    QCOMPARE(results.at(3).result.minTemperature, irFixtures::cold);
    // The polygon and the ninth kind both hold the hot spot; the others not.
    QCOMPARE(results.at(4).result.maxTemperature, irFixtures::hot);
    QCOMPARE(results.at(8).result.maxTemperature, irFixtures::hot);
    QCOMPARE(results.at(8).result.name, std::string("N1"));
    QVERIFY(!results.at(8).result.pixels.empty());
    QCOMPARE(results.at(5).result.averageTemperature, irFixtures::background);
    QCOMPARE(results.at(6).result.minTemperature, irFixtures::background);
    QCOMPARE(results.at(7).result.averageTemperature, irFixtures::background);

    // The computation stores nothing; a picture without rules gives nothing.
    RuleResult stored;
    picture->rule(0)->getResult(stored);
    QCOMPARE(stored.maxTemperature, 0.0f);
    picture->clearRules();
    QVERIFY(picture->removeRule(0) == false);
    HotPicTakedMaterial empty("x/y.jpg", -1);
    QVERIFY(IRTakedMaterial::computeRuleResults(&empty).empty());
    QVERIFY(IRTakedMaterial::computeRuleResults(nullptr).empty());
}

void TstIrpicCamera::temperatureToGrayAndColours()
{
    std::unique_ptr<HotPicTakedMaterial> picture(irFixtures::cameraPicture());
    QCOMPARE(picture->temperatureToGray(30.0f), -1);
    setWholeRange(*picture, 40.0f, 20.0f);
    QCOMPARE(picture->temperatureToGray(30.0f), 818);

    PseudoColorSettings settings = picture->getPseudoColorSettings();
    for (int gray = 0; gray < 16384; ++gray)
        settings.grayToLevel[std::uint16_t(gray)] = std::uint8_t(gray >> 6);
    picture->setPseudoColorSettings(settings);

    std::uint8_t rgb[3] = {};
    QVERIFY(!picture->colorOfTemperature(rgb, 3000, 0));
    // At or below the low end of the scale the grey is 0: no colour.
    QVERIFY(!picture->colorOfTemperature(rgb, 1000, 100));
    QVERIFY(picture->colorOfTemperature(rgb, 3512, 100));
    std::vector<std::uint32_t> colours;
    QVERIFY(!picture->colorsOfTemperatures(colours, {}));
    QVERIFY(picture->colorsOfTemperatures(colours, {25.0f, 35.12f}));
    QCOMPARE(int(colours.size()), 2);
    QCOMPARE(colours[1], (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2]);
    QVERIFY(colours[0] != colours[1]);
}

void TstIrpicCamera::flatPictureHasNoScale()
{
    std::unique_ptr<HotPicTakedMaterial> picture(irFixtures::cameraPicture());
    setWholeRange(*picture, 25.0f, 25.0f);
    QCOMPARE(picture->temperatureToGray(25.0f), -1);
    std::uint8_t rgb[3] = {};
    QVERIFY(!picture->colorOfTemperature(rgb, 25, 1));
    QCOMPARE(picture->grayToTemperature(100), -275.13f);
}

void TstIrpicCamera::differencesInDisplayUnit()
{
    std::unique_ptr<HotPicTakedMaterial> picture(irFixtures::cameraPicture());
    RuleResult result;
    result.maxTemperature = 30.04f;
    result.minTemperature = 20.0f;
    picture->rule(2)->setResult(result);
    InternationalSetting().setTempUnit(InternationalSetting::Fahrenheit);
    picture->updateRuleDifferences();
    InternationalSetting().setTempUnit(InternationalSetting::Celsius);
    RuleResult out;
    picture->rule(2)->getResult(out);
    QVERIFY(qAbs(out.difference - 18.1f) < 1e-4f);
}

void TstIrpicCamera::colouringMarksOnlySavedFields()
{
    std::unique_ptr<HotPicTakedMaterial> picture(irFixtures::cameraPicture());
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    settings.spanMax = 55.0f;
    settings.grayToLevel[5] = 9;
    picture->setPseudoColorSettings(settings);
    QVERIFY(!picture->isModified());
    QCOMPARE(picture->getPseudoColorSettings().spanMax, 55.0f);

    settings.value4 += 0.00005f;
    picture->setPseudoColorSettings(settings);
    QVERIFY(!picture->isModified());
    settings.colourCode = 7;
    picture->setPseudoColorSettings(settings);
    QVERIFY(picture->isModified());
    QCOMPARE(picture->changeCount(), 1);
}

void TstIrpicCamera::badTemperatureMaps_data()
{
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << 0;
    QTest::newRow("one value short") << (irFixtures::width * irFixtures::height - 1) * 4;
    QTest::newRow("one byte long") << irFixtures::width * irFixtures::height * 4 + 1;
}

void TstIrpicCamera::badTemperatureMaps()
{
    QFETCH(int, bytes);
    HotPicTakedMaterialRecord record = irFixtures::cameraRecord();
    record.temperatureMap.bytes.resize(std::size_t(bytes));
    std::unique_ptr<HotPicTakedMaterial> picture(irFixtures::cameraPicture(std::move(record)));
    picture->cacheMemory();
    QVERIFY(picture->tempStatisticAlgo() == nullptr);
    QVERIFY(IRTakedMaterial::computeRuleResults(picture.get()).empty());
    QVERIFY(!picture->isValid());
}

void TstIrpicCamera::refreshTakesFreshData_data()
{
    QTest::addColumn<bool>("modified");
    QTest::newRow("unmodified") << false;
    QTest::newRow("modified") << true;
}

void TstIrpicCamera::refreshTakesFreshData()
{
    QFETCH(bool, modified);
    const std::string path = m_dir.filePath(modified ? "modified.jpg" : "unmodified.jpg").toStdString();
    QVERIFY(irFixtures::writeCameraFile(path));
    std::unique_ptr<HotPicTakedMaterial> picture(parseVexoPicture(path));
    QVERIFY(picture);
    picture->cacheMemory();
    QCOMPARE(picture->capability()->get().first, 0x010101u);
    Rule *oldWhole = picture->rule(0);
    if (modified) {
        MeasureParameters parameters = picture->getMeasureParameters();
        parameters.emissivity = 0.5f;
        picture->setMeasureParameters(parameters);
        QVERIFY(picture->addRule(new Rule(9, Rule::Point, irFixtures::shape("P9", {{10, 10}}))));
    }
    // The grey image the canvas colours from, as a rebuild leaves it.
    IspParamFile::setFolder(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/");
    picture->buildImages();
    const std::vector<char> grey = picture->getGrayImageBlock().bytes;
    QVERIFY(!grey.empty());
    QVERIFY(irFixtures::writeCameraFile(path, irFixtures::temperatureMap(90.0f)));

    bool ran = false;
    picture->queueTask([&ran] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);

    // The map always follows the file.
    const TakedDataBlock map = picture->getTemperatureMap();
    QCOMPARE(floatAt(map, irFixtures::hotX, irFixtures::hotY), 90.0f);
    QCOMPARE(picture->isModified(), modified);
    if (modified) {
        QCOMPARE(picture->getMeasureParameters().emissivity, 0.5f);
        QCOMPARE(picture->measureRuleCount(), 4);
        QCOMPARE(picture->rule(0), oldWhole);
        // The copy's freed grey image does not empty the picture's.
        QVERIFY(picture->getGrayImageBlock().bytes == grey);
        return;
    }
    QCOMPARE(picture->getMeasureParameters().emissivity, 0.95f);
    QCOMPARE(picture->measureRuleCount(), 3);
    QVERIFY(picture->rule(0) != oldWhole);
    for (const auto &entry : picture->rules())
        QCOMPARE(entry.second->owner(), static_cast<IRTakedMaterial *>(picture.get()));
    RuleResult whole;
    picture->rule(0)->getResult(whole);
    QCOMPARE(whole.maxTemperature, 90.0f);
    QCOMPARE(int(whole.pixels.size()), irFixtures::width * irFixtures::height);
    QVERIFY(picture->isValid());
}

void TstIrpicCamera::lostPixelsAreMeasuredOnce()
{
    const std::set<int> before = cacheIds();
    const std::string path = m_dir.filePath("pixels.jpg").toStdString();
    QVERIFY(irFixtures::writeCameraFile(path));
    auto *picture = new HotPicTakedMaterial(path, -1);
    bool ran = false;
    picture->queueTask([&ran] { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, 10000);

    Rule *box = picture->rule(2);
    const int boxId = box->pixelCacheId();
    const int wholeId = picture->rule(0)->pixelCacheId();
    QVERIFY(boxId != 0 && wholeId != 0);
    QVERIFY(cache().remove(boxId));

    RuleResult result;
    box->getResult(result);
    QCOMPARE(result.averageTemperature, irFixtures::background);
    QVERIFY(!result.pixels.empty());
    const int newBoxId = box->pixelCacheId();
    QVERIFY(newBoxId != boxId);
    // Every rule was measured again; the old entries are gone from the cache.
    QVERIFY(picture->rule(0)->pixelCacheId() != wholeId);
    QVERIFY(!cache().contains(wholeId));
    box->getResult(result);
    QCOMPARE(box->pixelCacheId(), newBoxId);

    delete picture;
    QTRY_VERIFY_WITH_TIMEOUT(cacheIds() == before, 30000);
}

void TstIrpicCamera::evictedMapIsReadAgain()
{
    const std::string path = m_dir.filePath("evicted.jpg").toStdString();
    QVERIFY(irFixtures::writeCameraFile(path));
    std::unique_ptr<HotPicTakedMaterial> picture(parseVexoPicture(path));
    picture->cacheMemory();
    QVERIFY(picture->temperatureMapCacheId() != 0);
    QVERIFY(picture->isValid() == false);
    QVERIFY(picture->tempStatisticAlgo());
    QVERIFY(picture->isValid());
    QVERIFY(cache().remove(picture->temperatureMapCacheId()));
    QVERIFY(cache().remove(picture->pictureBytesCacheId()));
    QVERIFY(!picture->isValid());

    const TakedDataBlock map = picture->getTemperatureMap();
    QCOMPARE(int(map.bytes.size()), irFixtures::width * irFixtures::height * 4);
    QCOMPARE(floatAt(map, irFixtures::coldX, irFixtures::coldY), irFixtures::cold);
    QVERIFY(!picture->getPictureBytes().bytes.empty());
    QVERIFY(picture->isValid());

    // A file that no longer reads leaves the blocks without data.
    QVERIFY(QFile::remove(QString::fromStdString(path)));
    QVERIFY(cache().remove(picture->temperatureMapCacheId()));
    QVERIFY(picture->getTemperatureMap().bytes.empty());
    QVERIFY(!picture->isValid());
}

void TstIrpicCamera::greyImageIsBuiltAgain()
{
    IspParamFile::setFolder(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/");
    std::unique_ptr<HotPicTakedMaterial> picture(irFixtures::cameraPicture());
    picture->cacheMemory();
    QVERIFY(picture->getGrayImageBlock().bytes.empty());
    picture->buildImages();
    const int first = picture->grayImageCacheId();
    QVERIFY(first != 0);
    const TakedDataBlock grey = picture->getGrayImageBlock();
    QCOMPARE(int(grey.bytes.size()), irFixtures::width * irFixtures::height);
    // The hot spot is the brightest pixel of the display image.
    const auto hottest = std::max_element(grey.bytes.begin(), grey.bytes.end(),
                                          [](char a, char b) { return std::uint8_t(a) < std::uint8_t(b); });
    QCOMPARE(int(hottest - grey.bytes.begin()), irFixtures::hotY * irFixtures::width + irFixtures::hotX);

    QVERIFY(cache().remove(first));
    const TakedDataBlock rebuilt = picture->getGrayImageBlock();
    QCOMPARE(rebuilt.bytes, grey.bytes);
    QVERIFY(picture->grayImageCacheId() != first);
    picture->releaseMemory(2);
    QCOMPARE(picture->grayImageCacheId(), 0);
}

enum SaveWay { SaveInPlace, SaveCopy, ColourTag };

void TstIrpicCamera::damagedFileIsNotSaved_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<int>("way");
    for (int damage : {damagedJpeg::JunkBetweenSegments, damagedJpeg::CutAppSegment,
                       damagedJpeg::StrayFf00InHeader}) {
        const char *name = damagedJpeg::damageName(damage);
        QTest::addRow("%s, camera file, save", name) << damage << true << int(SaveInPlace);
        QTest::addRow("%s, camera file, save a copy", name) << damage << true << int(SaveCopy);
        QTest::addRow("%s, camera file, colour tag", name) << damage << true << int(ColourTag);
        QTest::addRow("%s, plain JPEG, colour tag", name) << damage << false << int(ColourTag);
    }
}

void TstIrpicCamera::damagedFileIsNotSaved()
{
    QFETCH(int, damage);
    QFETCH(bool, camera);
    QFETCH(int, way);
    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.jpg");
    QByteArray good = fixtures::plainJpeg(irFixtures::width, irFixtures::height);
    if (camera) {
        QVERIFY(irFixtures::writeCameraFile(path.toStdString()));
        good = fixtures::readBytes(path);
    }
    const QByteArray bytes = damagedJpeg::damaged(good, damage);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(fixtures::writeBytes(path, bytes));

    // The picture opens and measures as it did; a plain JPEG whose image
    // no longer decodes is refused as unreadable.
    std::unique_ptr<TakedMaterial> picture(MaterialParseFactory().parseTakedMaterial(path.toStdString()));
    if (!camera && !jpegImageDecodes(path.toStdString())) {
        QVERIFY(!picture);
        return;
    }
    QVERIFY(picture);
    QCOMPARE(picture->pictureType(), camera ? 2 : 4);
    if (camera) {
        auto *hot = dynamic_cast<HotPicTakedMaterial *>(picture.get());
        QVERIFY(hot);
        QCOMPARE(floatAt(hot->getTemperatureMap(), irFixtures::hotX, irFixtures::hotY), irFixtures::hot);
        MeasureParameters parameters = hot->getMeasureParameters();
        parameters.emissivity = 0.5f;
        hot->setMeasureParameters(parameters);
    }

    const QString copy = dir.filePath("copy.jpg");
    switch (way) {
    case SaveInPlace:
        QVERIFY(!picture->saveToFile(""));
        break;
    case SaveCopy:
        QVERIFY(!picture->saveToFile(copy.toStdString()));
        break;
    default: {
        const std::string texts[2] = {"Red", ""};
        QTest::ignoreMessage(QtDebugMsg, "materialParse.setColorTag error!\n");
        QVERIFY(!picture->setColorTag(texts));
        break;
    }
    }
    QCOMPARE(fixtures::readBytes(path), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"damaged.jpg"});
}

int main(int argc, char *argv[])
{
    TstIrpicCamera test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_irpic_camera.moc"
