#include "app/control/picfile/MaterialParseFactory.h"
#include "app/control/picfile/PictureDataIO.h"
#include "app/control/picfile/PictureType.h"
#include "tests/app/control/offlinePic/OfflineFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <sstream>
#include <string>

using namespace Ovrana;

class tst_PicfileDetection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void detect_data();
    void detect();
    void streamTrailer_data();
    void streamTrailer();
    void messages_data();
    void messages();
    void descriptionKeepsKind_data();
    void descriptionKeepsKind();
    void parseRecords();
    void fileNameOfPath_data();
    void fileNameOfPath();

private:
    QString write(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;
    QByteArray m_container;
};

QString tst_PicfileDetection::write(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    fixtures::writeBytes(path, bytes);
    return path;
}

void tst_PicfileDetection::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_container = offlineFixtures::containerBytes(offlineFixtures::pictureRecord());
    QVERIFY(m_container.endsWith("RADIOMETRICIMAGE"));

    const QByteArray jpeg = fixtures::plainJpeg();
    write("plain.jpg", jpeg);
    write("camera-tail.jpg", jpeg + QByteArray(reinterpret_cast<const char *>(vexoTrailer), 16));
    write("radiometric-tail.jpg", jpeg + "RADIOMETRICIMAGE");
    write("container.jpg", m_container);
    write("untagged.jpg", m_container.left(m_container.size() - 44));
    write("text.jpg", "just some words, not a picture\n");
    write("empty.jpg", QByteArray());
    write("plain-no-suffix", jpeg);
    write("plain.thm", jpeg);
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::red);
    png.save(m_dir.filePath("picture.png"), "PNG");
    png.save(m_dir.filePath("png-named.jpg"), "PNG");
    VexoPictureRecord record = {};
    fixtures::fillEveryField(record, jpeg);
    QVERIFY(writeZerfData(&record, m_dir.filePath("camera.jpg").toStdString()));
    fixtures::freeRecord(record);
    const QByteArray camera = fixtures::readBytes(m_dir.filePath("camera.jpg"));
    write("camera-cut.jpg", camera.left(camera.size() / 2));
    write("camera-head.jpg", camera.left(2));
}

void tst_PicfileDetection::detect_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("plain JPEG") << "plain.jpg" << 4;
    QTest::newRow("camera trailer") << "camera-tail.jpg" << 2;
    QTest::newRow("camera file") << "camera.jpg" << 2;
    QTest::newRow("radiometric trailer") << "radiometric-tail.jpg" << 3;
    QTest::newRow("container") << "container.jpg" << 3;
    QTest::newRow("untagged container") << "untagged.jpg" << 3;
    QTest::newRow("camera file cut in half") << "camera-cut.jpg" << 4;
    QTest::newRow("start-of-image only") << "camera-head.jpg" << 4;
    QTest::newRow("text") << "text.jpg" << 0;
    QTest::newRow("empty") << "empty.jpg" << 0;
    QTest::newRow("PNG") << "picture.png" << 0;
    QTest::newRow("PNG named .jpg") << "png-named.jpg" << 0;
    QTest::newRow("plain JPEG without suffix") << "plain-no-suffix" << 4;
    QTest::newRow("plain JPEG, unknown suffix") << "plain.thm" << 4;
    QTest::newRow("missing") << "missing.jpg" << 0;
}

void tst_PicfileDetection::detect()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    const std::string path = m_dir.filePath(name).toStdString();
    QCOMPARE(detectPictureType(path), type);
    // A parse judges the bytes it read the same way.
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    QCOMPARE(pictureTypeOfBytes(path, bytes.constData(), std::size_t(bytes.size())), type);
}

void tst_PicfileDetection::streamTrailer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("camera trailer") << "camera-tail.jpg" << 2;
    QTest::newRow("camera file") << "camera.jpg" << 2;
    QTest::newRow("radiometric trailer") << "radiometric-tail.jpg" << 3;
    QTest::newRow("container") << "container.jpg" << 3;
    // The trailer alone decides: a container without its tag, a plain JPEG
    // and text have none, a file shorter than a trailer none either.
    QTest::newRow("untagged container") << "untagged.jpg" << 1;
    QTest::newRow("plain JPEG") << "plain.jpg" << 1;
    QTest::newRow("text") << "text.jpg" << 1;
    QTest::newRow("start-of-image only") << "camera-head.jpg" << 1;
    QTest::newRow("empty") << "empty.jpg" << 1;
}

void tst_PicfileDetection::streamTrailer()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    std::ifstream file(m_dir.filePath(name).toStdString(), std::ios::binary);
    QVERIFY(file.is_open());
    QCOMPARE(readPictureTrailer(file), type);
    // A stream that failed reading past its end is judged the same.
    const QByteArray bytes = fixtures::readBytes(m_dir.filePath(name));
    std::istringstream memory(std::string(bytes.constData(), std::size_t(bytes.size())));
    memory.seekg(0, std::ios::end);
    char past;
    memory.read(&past, 1);
    QVERIFY(memory.fail());
    QCOMPARE(readPictureTrailer(memory), type);
    // Where a trailer decides, the file's type says the same.
    if (type != 1)
        QCOMPARE(detectPictureType(m_dir.filePath(name).toStdString()), type);
}

void tst_PicfileDetection::messages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing.jpg" << "not exists.";
    QTest::newRow("text") << "text.jpg" << "not a pictrue.";
}

void tst_PicfileDetection::messages()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(name);
    QTest::ignoreMessage(QtDebugMsg, qPrintable(path + " " + message));
    QCOMPARE(detectPictureType(path.toStdString()), 0);
    QCOMPARE(detectPictureType(std::string()), 1);
}

void tst_PicfileDetection::descriptionKeepsKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("camera") << "camera.jpg" << 2;
    QTest::newRow("container") << "container.jpg" << 3;
    QTest::newRow("plain") << "plain.jpg" << 4;
}

void tst_PicfileDetection::descriptionKeepsKind()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    const QString path = m_dir.filePath(QStringLiteral("tag-") + name);
    QVERIFY(QFile::copy(m_dir.filePath(name), path));
    QVERIFY(writeImageDescription(path.toStdString(), "Red"));
    QCOMPARE(detectPictureType(path.toStdString()), type);
    QCOMPARE(imageDescriptionOfFile(path.toStdString()), std::string("Red"));
    MaterialParseFactory factory;
    const ParsedPictureRecord parsed = factory.parseTakedMaterialRecord(path.toStdString());
    QCOMPARE(parsed.type, type);
    if (type == 3) {
        QVERIFY(parsed.offline);
        QCOMPARE(parsed.offline->textRemark.text, std::string("note"));
        QCOMPARE(parsed.offline->rawDataInfo->frame->size(), std::size_t(16 * 12 * 2));
    } else if (type == 2) {
        QVERIFY(parsed.camera);
        QCOMPARE(parsed.camera->temperatureMap.bytes.size(), std::size_t(48));
        QCOMPARE(parsed.camera->descriptionTexts[0], std::string("Red"));
    } else {
        QVERIFY(parsed.plain);
    }
    QVERIFY(!writeImageDescription(std::string(), "Red"));
}

void tst_PicfileDetection::parseRecords()
{
    MaterialParseFactory factory;
    ParsedPictureRecord parsed = factory.parseTakedMaterialRecord(std::string());
    QCOMPARE(parsed.type, 1);
    parsed = factory.parseTakedMaterialRecord(m_dir.filePath("text.jpg").toStdString());
    QCOMPARE(parsed.type, 0);
    QVERIFY(!parsed.plain && !parsed.camera && !parsed.offline);

    // A camera trailer on a picture without the streams reads as nothing.
    parsed = factory.parseTakedMaterialRecord(m_dir.filePath("camera-tail.jpg").toStdString());
    QCOMPARE(parsed.type, 2);
    QVERIFY(!parsed.camera);

    parsed = factory.parseTakedMaterialRecord(m_dir.filePath("camera.jpg").toStdString());
    QVERIFY(parsed.camera);
    QCOMPARE(parsed.camera->info.pictureType, 2);
    QCOMPARE(parsed.camera->info.fileName, std::string("camera.jpg"));
    QCOMPARE(parsed.camera->info.extraValue, 123456);
    QCOMPARE(parsed.capability, (PictureCapability{1, 1, 1, 0, 0, 0, 0, 0}));

    // secondLength says 100,000 over a 9-byte block: the camera record is refused.
    const QByteArray camera = fixtures::readBytes(m_dir.filePath("camera.jpg"));
    const QByteArray crafted = fixtures::withLengthWord(camera, fixtures::secondBlock(), 100000);
    QVERIFY(!crafted.isEmpty());
    parsed = factory.parseTakedMaterialRecord(write("camera-long-second.jpg", crafted).toStdString());
    QCOMPARE(parsed.type, 2);
    QVERIFY(!parsed.camera);

    parsed = factory.parseTakedMaterialRecord(m_dir.filePath("plain.jpg").toStdString());
    QVERIFY(parsed.plain);
    QCOMPARE(parsed.plain->info.pictureType, 4);
    QCOMPARE(parsed.plain->pictureBytes.width, quint16(32));

    // Cut files read as plain JPEGs at most, never as camera pictures.
    parsed = factory.parseTakedMaterialRecord(m_dir.filePath("camera-head.jpg").toStdString());
    QCOMPARE(parsed.type, 4);
    QVERIFY(!parsed.plain && !parsed.camera);
    parsed = factory.parseTakedMaterialRecord(m_dir.filePath("camera-cut.jpg").toStdString());
    QCOMPARE(parsed.type, 4);
    QVERIFY(!parsed.camera);

    // A container whose frame is larger than its raw data is refused.
    const OfflinePictureOutput large = toOfflinePictureRecord(offlineFixtures::pictureRecord());
    large.record->ifr_raw_pack_header.w = 4000;
    parsed = factory.parseTakedMaterialRecord(
        write("broken.jpg", offlineFixtures::containerBytes(*large.record)).toStdString());
    QCOMPARE(parsed.type, 3);
    QVERIFY(!parsed.offline);
}

void tst_PicfileDetection::fileNameOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("no slash") << "picture.jpg" << "";
    QTest::newRow("backslashes only") << "C:\\pictures\\a.jpg" << "";
    QTest::newRow("several slashes") << "/home/me/pictures/a.jpg" << "a.jpg";
    QTest::newRow("trailing slash") << "/home/me/" << "";
}

void tst_PicfileDetection::fileNameOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(QString::fromStdString(Ovrana::fileNameOfPath(path.toStdString())), name);
}

QTEST_MAIN(tst_PicfileDetection)
#include "tst_picfile_detection.moc"
