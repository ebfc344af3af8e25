/*
 * Writes picture records into JPEG files or memory buffers, reads them back and compares the two,
 * then feeds the same functions damaged or crafted input that they must refuse. Most tests go
 * through the small helpers, which pass a record together with pointers to its own parts. A filled
 * record owns its buffers, so the tests hand it to fixtures::freeRecord() when they are done. The
 * files lie in one shared temporary directory, except in the damage test, which needs a directory
 * of its own to see what is left behind.
 */
#include "platform/vexojpeg/VexoJpeg.h"
#include "tests/app/control/picfile/PictureFixtures.h"
#include "tests/libs/libzerf/DamagedJpeg.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

class tst_VexoJpegLayer : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void fileWithoutStreamsIsRefused();
    void badArguments();
    void streamHasNoEndMarkerBeforeItsEnd();
    void streamRespectsCapacity();
    void freeAllNullsWhatItFrees();
    void damagedPictureIsNotWritten_data();
    void damagedPictureIsNotWritten();
    void lengthWordsBeyondTheirBlocks_data();
    void lengthWordsBeyondTheirBlocks();

private:
    // Lives as long as the test object and is then removed with its contents. Tests that share it
    // use different file names.
    QTemporaryDir m_dir;
};

namespace {

// The part pointers have to point into the very record that is passed, and badArguments() shows
// that a part of another record is refused.
int read(VexoPictureRecord &record, const QByteArray &path)
{
    return getAllZERFData(&record, &record.display, &record.temperature, &record.parameter, path.constData());
}

int write(VexoPictureRecord &record, const QByteArray &path)
{
    return setAllZERFData(&record, &record.display, &record.temperature, &record.parameter, path.constData());
}

// A null pointer becomes an empty array whatever the length says, so an absent block can be
// compared like any other.
QByteArray bufferOf(const char *bytes, quint32 length)
{
    return bytes ? QByteArray(bytes, int(length)) : QByteArray();
}

// For texts that end in a zero byte and are compared without their separate size field.
QByteArray zeroTerminated(const char *text)
{
    return text ? QByteArray(text) : QByteArray();
}

} // namespace

void tst_VexoJpegLayer::roundTrip_data()
{
    QTest::addColumn<bool>("everyField");
    // The first row shows that values survive, the second that missing fields come back missing
    // and not as made-up values.
    QTest::newRow("every field set") << true;
    QTest::newRow("every field absent") << false;
}

void tst_VexoJpegLayer::roundTrip()
{
    QFETCH(bool, everyField);
    QVERIFY(m_dir.isValid());
    // Starting from zeros means that pointers which nobody fills are null, so they can be compared
    // and released.
    VexoPictureRecord written = {};
    if (everyField)
        fixtures::fillEveryField(written, fixtures::plainJpeg());
    else
        fixtures::fillAbsent(written, fixtures::plainJpeg());
    const QByteArray first = QFile::encodeName(m_dir.filePath(everyField ? "set.jpg" : "absent.jpg"));
    QCOMPARE(write(written, first), VEXO_OK);

    VexoPictureRecord back = {};
    QCOMPARE(read(back, first), VEXO_OK);
    const VexoPicturePart &w = written.picture;
    const VexoPicturePart &b = back.picture;
    // Compared byte by byte, so the same bits are required and not merely equal values.
    QCOMPARE(std::memcmp(&back.parameter, &written.parameter, sizeof(VexoParameterPart)), 0);
    QCOMPARE(std::memcmp(&back.display, &written.display, sizeof(VexoDisplayPart)), 0);
    QCOMPARE(std::memcmp(&b.width, &w.width, 8), 0);
    QCOMPARE(std::memcmp(&b.sizeWord, &w.sizeWord, 4), 0);
    QCOMPARE(b.paletteIndex, w.paletteIndex);
    QCOMPARE(std::memcmp(b.shootTime, w.shootTime, 16), 0);
    QCOMPARE(std::memcmp(&b.captureByteValue, &w.captureByteValue, 8), 0);
    QCOMPARE(std::memcmp(&b.captureValueLength, &w.captureValueLength, 4), 0);
    // A length with all bits set marks a missing value and is taken as 0. Cast to int it would be
    // -1, and QByteArray would then search for a zero byte instead of using a length.
    QCOMPARE(bufferOf(b.captureValueText, b.captureValueLength == ~0u ? 0 : b.captureValueLength),
             bufferOf(w.captureValueText, w.captureValueLength == ~0u ? 0 : w.captureValueLength));
    QCOMPARE(bufferOf(b.remarkText, b.remarkLength), bufferOf(w.remarkText, w.remarkLength));
    QCOMPARE(bufferOf(b.userComment, b.userCommentLength), bufferOf(w.userComment, w.userCommentLength));
    QCOMPARE(bufferOf(b.secondBytes, b.secondLength), bufferOf(w.secondBytes, w.secondLength));
    QCOMPARE(std::memcmp(b.serialNumber, w.serialNumber, 32), 0);
    QCOMPARE(zeroTerminated(b.firstDeviceText), zeroTerminated(w.firstDeviceText));
    QCOMPARE(zeroTerminated(b.deviceModel), zeroTerminated(w.deviceModel));
    QCOMPARE(zeroTerminated(b.serialText), zeroTerminated(w.serialText));
    QCOMPARE(std::memcmp(&b.firstDeviceTextSize, &w.firstDeviceTextSize, 4), 0);
    QCOMPARE(std::memcmp(&b.deviceModelSize, &w.deviceModelSize, 4), 0);
    QCOMPARE(std::memcmp(&b.serialTextSize, &w.serialTextSize, 4), 0);
    QCOMPARE(std::memcmp(&b.azimuth, &w.azimuth, 4), 0);
    QCOMPARE(std::memcmp(&b.latitude, &w.latitude, 8), 0);
    QCOMPARE(std::memcmp(&b.longitude, &w.longitude, 8), 0);
    QCOMPARE(std::memcmp(&b.altitude, &w.altitude, 4), 0);
    QCOMPARE(back.temperature.mapWidth, written.temperature.mapWidth);
    QCOMPARE(back.temperature.mapHeight, written.temperature.mapHeight);
    // Four bytes for each point of the map. The width and height were found equal just above, so
    // the same length fits both maps.
    const int mapBytes = written.temperature.mapWidth * written.temperature.mapHeight * 4;
    QCOMPARE(bufferOf(reinterpret_cast<const char *>(back.temperature.map), quint32(mapBytes)),
             bufferOf(reinterpret_cast<const char *>(written.temperature.map), quint32(mapBytes)));
    QCOMPARE(back.temperature.ruleCount, written.temperature.ruleCount);
    // The count was compared first, so both rule arrays are known to hold this many bytes.
    const quint32 ruleBytes = quint32(written.temperature.ruleCount * int(sizeof(VexoRuleEntry)));
    QCOMPARE(bufferOf(reinterpret_cast<const char *>(back.temperature.rules), ruleBytes),
             bufferOf(reinterpret_cast<const char *>(written.temperature.rules), ruleBytes));

    // The picture read back is the file less the trailer and the streams.
    QImage image;
    QVERIFY(image.loadFromData(bufferOf(b.pictureBytes, b.pictureLength)));
    QCOMPARE(image.size(), QSize(32, 24));
    QVERIFY(!bufferOf(b.pictureBytes, b.pictureLength).contains("Zerf"));

    const QByteArray second = QFile::encodeName(m_dir.filePath(everyField ? "set2.jpg" : "absent2.jpg"));
    QCOMPARE(write(back, second), VEXO_OK);
    // Writing what was read must give the same file byte for byte. This also catches a loss in
    // fields that are not compared one by one above.
    QCOMPARE(fixtures::readBytes(QFile::decodeName(second)), fixtures::readBytes(QFile::decodeName(first)));
    fixtures::freeRecord(written);
    fixtures::freeRecord(back);
}

void tst_VexoJpegLayer::fileWithoutStreamsIsRefused()
{
    const QString path = m_dir.filePath("plain.jpg");
    QVERIFY(fixtures::writeBytes(path, fixtures::plainJpeg()));
    VexoPictureRecord record = {};
    // The test asks only for a failure here, while a missing file has to give the specific open
    // error.
    QVERIFY(read(record, QFile::encodeName(path)) != VEXO_OK);
    QCOMPARE(read(record, QFile::encodeName(m_dir.filePath("missing.jpg"))), VEXO_ERR_OPEN);
    // The more lenient reader accepts a JPEG without streams and still reports the picture's size,
    // 32 by 24.
    QVERIFY(getAllPictureData(&record, &record.display, &record.temperature, &record.parameter,
                              QFile::encodeName(path).constData())
            == VEXO_OK);
    QCOMPARE(record.picture.width, 32u);
    QCOMPARE(record.picture.height, 24u);
    fixtures::freeRecord(record);
}

void tst_VexoJpegLayer::badArguments()
{
    VexoPictureRecord record = {};
    VexoPictureRecord other = {};
    QCOMPARE(getAllZERFData(nullptr, &record.display, &record.temperature, &record.parameter, "x"),
             VEXO_ERR_ARGUMENT);
    // The display part belongs to a different record, which is refused even though no pointer is
    // null.
    QCOMPARE(getAllZERFData(&record, &other.display, &record.temperature, &record.parameter, "x"),
             VEXO_ERR_ARGUMENT);
    QCOMPARE(read(record, ""), VEXO_ERR_ARGUMENT);
    // A record without picture bytes has nothing to write into.
    QCOMPARE(write(record, QFile::encodeName(m_dir.filePath("none.jpg"))), VEXO_ERR_ARGUMENT);
    // The refusal has to come before the file is opened for writing, or an empty file would
    // remain.
    QVERIFY(!QFile::exists(m_dir.filePath("none.jpg")));
    QCOMPARE(setImageDescription("", "Red", 3), VEXO_ERR_ARGUMENT);
    int length = 0;
    // The stream readers report bad input by returning null, here once for a missing buffer and
    // once for a length of 0.
    QVERIFY(!getImageDescriptionStream(nullptr, 10, &length));
    QVERIFY(!getDateTimeDataStream("abc", 0, &length));
}

void tst_VexoJpegLayer::streamHasNoEndMarkerBeforeItsEnd()
{
    VexoPictureRecord record = {};
    fixtures::fillEveryField(record, fixtures::plainJpeg());
    QByteArray out(1 << 20, '\0');
    // The length goes in as the capacity of the buffer and comes back as the number of bytes
    // written.
    int length = out.size();
    QCOMPARE(setAllPictureDataStream(out.data(), &length, &record, &record.display, &record.temperature,
                                     &record.parameter),
             VEXO_OK);
    out.resize(length);
    // FF D9 is the JPEG end marker, and indexOf() finds the first one. It must be the last two
    // bytes, because a reader that stops at the first marker would otherwise lose the rest.
    QCOMPARE(out.indexOf(QByteArray("\xff\xd9", 2)), length - 2);

    VexoPictureRecord back = {};
    QCOMPARE(getAllPictureDataStream(out.constData(), length, &back, &back.display, &back.temperature,
                                     &back.parameter),
             VEXO_OK);
    QCOMPARE(std::memcmp(&back.display, &record.display, sizeof(VexoDisplayPart)), 0);
    QCOMPARE(QByteArray(back.picture.shootTime, 14), QByteArray("20230405060708"));
    fixtures::freeRecord(record);
    fixtures::freeRecord(back);
}

void tst_VexoJpegLayer::streamRespectsCapacity()
{
    VexoPictureRecord record = {};
    fixtures::fillAbsent(record, fixtures::plainJpeg());
    // The buffer has 64 bytes but the writer is told 60. The last four keep their fill value
    // unless it writes past the given capacity.
    QByteArray out(64, '\x7e');
    int length = 60;
    QCOMPARE(setAllPictureDataStream(out.data(), &length, &record, &record.display, &record.temperature,
                                     &record.parameter),
             VEXO_ERR_CAPACITY);
    QCOMPARE(out.right(4), QByteArray(4, '\x7e'));
    fixtures::freeRecord(record);
}

void tst_VexoJpegLayer::freeAllNullsWhatItFrees()
{
    VexoPictureRecord record = {};
    fixtures::fillEveryField(record, fixtures::plainJpeg());
    fixtures::freeRecord(record);
    // Cleared pointers are what makes the second release below harmless, since freeing the old
    // addresses again would be an error.
    QVERIFY(!record.picture.pictureBytes && !record.picture.remarkText && !record.temperature.map
            && !record.temperature.rules && !record.picture.deviceModel);
    fixtures::freeRecord(record); // a second release finds nothing to free
}

// The values index the array of writer names below, and the first and last serve as loop bounds,
// so the order of both lists has to stay the same.
enum Writer { ZerfDataFile, PictureDataFile, PictureDataStream, ImageDescription };

void tst_VexoJpegLayer::damagedPictureIsNotWritten_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<int>("writer");
    const char *writers[] = {"setAllZERFData", "setAllPictureData", "setAllPictureDataStream",
                             "setImageDescription"};
    // Three kinds of damage, two kinds of file and four writers give 24 rows.
    for (int damage : {damagedJpeg::JunkBetweenSegments, damagedJpeg::CutAppSegment,
                       damagedJpeg::StrayFf00InHeader}) {
        for (bool camera : {true, false}) {
            for (int writer = ZerfDataFile; writer <= ImageDescription; ++writer)
                QTest::addRow("%s, %s, %s", damagedJpeg::damageName(damage), camera ? "camera file" : "plain JPEG",
                              writers[writer])
                    << damage << camera << writer;
        }
    }
}

void tst_VexoJpegLayer::damagedPictureIsNotWritten()
{
    QFETCH(int, damage);
    QFETCH(bool, camera);
    QFETCH(int, writer);
    // A fresh directory for each row, so that the listing at the end can show that no temporary
    // file was left.
    QTemporaryDir dir;
    const QByteArray plain = fixtures::plainJpeg();
    QByteArray good = plain;
    if (camera) {
        VexoPictureRecord written = {};
        fixtures::fillEveryField(written, plain);
        const QByteArray goodPath = QFile::encodeName(dir.filePath("good.jpg"));
        QCOMPARE(write(written, goodPath), VEXO_OK);
        fixtures::freeRecord(written);
        good = fixtures::readBytes(QFile::decodeName(goodPath));
        // Removed so that the damaged file is the only one in the directory.
        QVERIFY(QFile::remove(QFile::decodeName(goodPath)));
    }
    const QByteArray bytes = damagedJpeg::damaged(good, damage);
    QVERIFY(!bytes.isEmpty());
    const QString path = dir.filePath("damaged.jpg");
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(fixtures::writeBytes(path, bytes));

    // It reads as it did, with the whole picture.
    VexoPictureRecord record = {};
    // A plain JPEG carries no streams and read() would refuse it, so that case goes through the
    // lenient reader.
    if (camera) {
        QCOMPARE(read(record, name), VEXO_OK);
        QCOMPARE(record.temperature.mapWidth, quint16(4));
        QCOMPARE(record.temperature.ruleCount, 2);
    } else {
        QCOMPARE(getAllPictureData(&record, &record.display, &record.temperature, &record.parameter,
                                   name.constData()),
                 VEXO_OK);
    }
    const QByteArray picture = bufferOf(record.picture.pictureBytes, record.picture.pictureLength);
    // The last 64 bytes of the undamaged picture are still at the end, so reading did not stop at
    // the damage.
    QVERIFY(picture.endsWith(plain.right(64)));

    int rc = -1;
    switch (writer) {
    case ZerfDataFile:
        rc = write(record, name);
        break;
    case PictureDataFile:
        rc = setAllPictureData(&record, &record.display, &record.temperature, &record.parameter, name.constData());
        break;
    case PictureDataStream: {
        // Ample room, so that a refusal cannot be put down to the capacity.
        QByteArray out(picture.size() * 2 + 65536, '\x7e');
        int length = out.size();
        rc = setAllPictureDataStream(out.data(), &length, &record, &record.display, &record.temperature,
                                     &record.parameter);
        // A refused write leaves both the length and the buffer as they were, which the fill bytes
        // show.
        QCOMPARE(length, out.size());
        QCOMPARE(out, QByteArray(out.size(), '\x7e'));
        break;
    }
    default:
        // This writer takes no record. It changes the description in the file itself and so has to
        // judge the damaged bytes on disk.
        rc = setImageDescription(name.constData(), "Red", 3);
        break;
    }
    // Released before the checks, because a failing check returns from the function at once.
    fixtures::freeRecord(record);
    QCOMPARE(rc, VEXO_ERR_UNREAD);
    // The refused writers must leave the existing file exactly as it was, not cut short or half
    // rewritten.
    QCOMPARE(fixtures::readBytes(path), bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"damaged.jpg"});
}

void tst_VexoJpegLayer::lengthWordsBeyondTheirBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<quint32>("length");
    QTest::newRow("secondLength 100000 over 9 bytes") << fixtures::secondBlock() << 100000u;
    // One byte too many is the closest case above the true length. The next row is one byte short
    // and is refused too, so the length has to match exactly.
    QTest::newRow("secondLength 10 over 9 bytes") << fixtures::secondBlock() << 10u;
    QTest::newRow("secondLength 8 over 9 bytes") << fixtures::secondBlock() << 8u;
    QTest::newRow("captureValueLength 100000 over 4 bytes") << QByteArray("2.25") << 100000u;
    // The explicit 6 takes in the zero byte after the five letters, as the block in the file
    // includes it.
    QTest::newRow("firstDeviceTextSize 100000 over 6 bytes") << QByteArray("first", 6) << 100000u;
}

// A length word the bytes after it do not back refuses the picture fields:
// nothing is sized or copied by it.
void tst_VexoJpegLayer::lengthWordsBeyondTheirBlocks()
{
    QFETCH(QByteArray, block);
    QFETCH(quint32, length);
    VexoPictureRecord record = {};
    fixtures::fillEveryField(record, fixtures::plainJpeg());
    const QByteArray path = QFile::encodeName(m_dir.filePath("crafted.jpg"));
    QCOMPARE(write(record, path), VEXO_OK);
    fixtures::freeRecord(record);
    // Starts from a good file and changes only the length word that belongs to the given block, so
    // a refusal can come from nothing else.
    const QByteArray crafted = fixtures::withLengthWord(fixtures::readBytes(QFile::decodeName(path)), block, length);
    QVERIFY(!crafted.isEmpty());
    QVERIFY(fixtures::writeBytes(QFile::decodeName(path), crafted));

    VexoPictureRecord back = {};
    // The file opens and its streams are there, so the error is the one for missing data and not
    // the one for opening.
    QCOMPARE(read(back, path), VEXO_ERR_NO_DATA);
    fixtures::freeRecord(back);
}

// No GUI application is created. Loading a QImage works without one, so this test needs no
// display.
QTEST_GUILESS_MAIN(tst_VexoJpegLayer)
#include "tst_vexojpeg_layer.moc"
