// The check made before an open parses each file as the open will, and the
// open takes that parse instead of reading the file again; a file changed
// in between is read again, and what nobody takes is let go.
#include "tests/app/control/offlinePic/OfflineFixtures.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"

#include "app/control/picfile/MaterialParseFactory.h"
#include "app/control/picfile/ParsedPictureHandOver.h"
#include "app/control/picfile/PictureReadCheck.h"
#include "app/control/picfile/TakedMaterialConversion.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/control/takedMaterial/TakedPictureMakers.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Ovrana;

class TstPicfileHandOver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void checkFeedsTheOpen_data();
    void checkFeedsTheOpen();
    void changedFileIsReadAgain();
    void reloadTakesTheCheck();
    void otherKindIsNotTaken();
    void heldPicturesAreBounded();

private:
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }
    // A registry whose full parses are counted.
    std::unique_ptr<MaterialTakedManager> countingRegistry();

    QTemporaryDir m_dir;
    int m_parses = 0;
};

void TstPicfileHandOver::initTestCase()
{
    QVERIFY(irFixtures::writeCameraFile(path("camera.jpg")));
    QVERIFY(fixtures::writeBytes(QString::fromStdString(path("offline.jpg")),
                                 offlineFixtures::containerBytes(offlineFixtures::pictureRecord())));
    QVERIFY(fixtures::writeBytes(QString::fromStdString(path("plain.jpg")), fixtures::plainJpeg()));
}

void TstPicfileHandOver::init()
{
    ParsedPictureHandOver::instance().clear();
    m_parses = 0;
}

std::unique_ptr<MaterialTakedManager> TstPicfileHandOver::countingRegistry()
{
    auto registry = std::make_unique<MaterialTakedManager>(nullptr);
    TakedPictureMakers makers = defaultTakedPictureMakers();
    const auto parse = makers.parse;
    makers.parse = [this, parse](const std::string &file) {
        ++m_parses;
        return parse(file);
    };
    registry->setPictureMakers(makers);
    return registry;
}

void TstPicfileHandOver::checkFeedsTheOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("camera") << "camera.jpg" << 2;
    QTest::newRow("offline") << "offline.jpg" << 3;
    QTest::newRow("plain") << "plain.jpg" << 4;
}

void TstPicfileHandOver::checkFeedsTheOpen()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    const std::string file = path(qPrintable(name));
    std::unique_ptr<MaterialTakedManager> registry = countingRegistry();

    QCOMPARE(pictureProblem(file), PictureProblem::None);
    // A second check of the same file finds the parse it made.
    QCOMPARE(pictureProblem(file), PictureProblem::None);
    QCOMPARE(ParsedPictureHandOver::instance().count(), std::size_t(1));
    int first = -1;
    QVERIFY(registry->addMaterialTaked(first, file));
    QCOMPARE(m_parses, 0);
    QCOMPARE(registry->pictureTypeOf(first), type);
    TakedMaterial *opened = registry->materialTaked(first);
    QCOMPARE(opened->fullPath(), file);
    // The open's picture is the file's, as a parse of its own makes it.
    std::unique_ptr<TakedMaterial> parsed(MaterialParseFactory().parseTakedMaterial(file));
    QVERIFY(parsed);
    QCOMPARE(opened->getPictureBytes().bytes, parsed->getPictureBytes().bytes);
    QVERIFY(!opened->isModified());

    // One check feeds one open: the next open parses.
    int second = -1;
    QVERIFY(registry->addMaterialTaked(second, file));
    QCOMPARE(m_parses, 1);
    QCOMPARE(ParsedPictureHandOver::instance().count(), std::size_t(0));
}

void TstPicfileHandOver::changedFileIsReadAgain()
{
    const QString file = QString::fromStdString(path("changing.jpg"));
    QVERIFY(fixtures::writeBytes(file, fixtures::plainJpeg(32, 24)));
    QCOMPARE(pictureProblem(file.toStdString()), PictureProblem::None);
    // Replaced behind the program's back between the check and the open.
    QVERIFY(fixtures::writeBytes(file, fixtures::plainJpeg(48, 40)));
    std::unique_ptr<MaterialTakedManager> registry = countingRegistry();
    int id = -1;
    QVERIFY(registry->addMaterialTaked(id, file.toStdString()));
    QCOMPARE(m_parses, 1);
    const TakedDataBlock bytes = registry->materialTaked(id)->getPictureBytes();
    QImage image;
    QVERIFY(image.loadFromData(reinterpret_cast<const uchar *>(bytes.bytes.data()), int(bytes.bytes.size())));
    QCOMPARE(image.size(), QSize(48, 40));
}

// The report road registers empty pictures and fills them on the pool.
void TstPicfileHandOver::reloadTakesTheCheck()
{
    const std::string file = path("camera.jpg");
    QCOMPARE(pictureProblem(file), PictureProblem::None);
    std::unique_ptr<TakedMaterial> light(createTakedMaterialForPath(file));
    QVERIFY(light);
    QVERIFY(light->getPictureBytes().bytes.empty());
    bool done = false;
    bool fresh = false;
    light->postTask([&](bool taken) {
        done = true;
        fresh = taken;
    });
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    QVERIFY(fresh);
    QCOMPARE(ParsedPictureHandOver::instance().count(), std::size_t(0));
    std::unique_ptr<TakedMaterial> parsed(MaterialParseFactory().parseTakedMaterial(file));
    QCOMPARE(light->getPictureBytes().bytes, parsed->getPictureBytes().bytes);
}

void TstPicfileHandOver::otherKindIsNotTaken()
{
    const std::string file = path("plain.jpg");
    QCOMPARE(pictureProblem(file), PictureProblem::None);
    QVERIFY(!ParsedPictureHandOver::instance().take(file, 2));
    QCOMPARE(pictureProblem(file), PictureProblem::None);
    std::unique_ptr<TakedMaterial> taken = ParsedPictureHandOver::instance().take(file, 4);
    QVERIFY(taken);
    QCOMPARE(taken->pictureType(), 4);
}

void TstPicfileHandOver::heldPicturesAreBounded()
{
    ParsedPictureHandOver &handOver = ParsedPictureHandOver::instance();
    const int count = int(ParsedPictureHandOver::MaxHeld) + 1;
    for (int i = 0; i < count; ++i) {
        const QString file = m_dir.filePath(QStringLiteral("bound_%1.jpg").arg(i));
        QVERIFY(fixtures::writeBytes(file, fixtures::plainJpeg(8, 8)));
        handOver.put(file.toStdString(), std::unique_ptr<TakedMaterial>(createTakedMaterial(4, file.toStdString())));
    }
    QCOMPARE(handOver.count(), ParsedPictureHandOver::MaxHeld);
    // The oldest went first.
    QVERIFY(!handOver.holds(m_dir.filePath(QStringLiteral("bound_0.jpg")).toStdString()));
    QVERIFY(handOver.holds(m_dir.filePath(QStringLiteral("bound_%1.jpg").arg(count - 1)).toStdString()));
    handOver.clear();
    QCOMPARE(handOver.count(), std::size_t(0));
}

int main(int argc, char *argv[])
{
    TstPicfileHandOver test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_picfile_handover.moc"
