/*
 * Checks the archives ZipWriter produces, from outside and from inside. Two tests write real files
 * and hand them to python3 or unzip, skipping when the tool is absent, so the format is judged by
 * independent readers. The others write to memory or to a device that runs full, and look at the
 * writer's status and the exact bytes. Each test makes its own writer and device, so no state
 * passes between them. Where a file is read back, the writer must be closed first and the file
 * after it, because the tool opens the path on its own.
 */
#include "app/report/output/ZipWriter.h"

#include "ReportTestEnvironment.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using Ovrana::ZipWriter;

namespace {

// Accepts only the first `limit` bytes, like a full disk.
class ShortDevice : public QIODevice
{
public:
    // Opens itself, so the writer finds a device that is ready and fails only once the limit is
    // reached.
    explicit ShortDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }
    QByteArray bytes;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        const qint64 room = qMax<qint64>(0, m_limit - bytes.size());
        const qint64 taken = qMin(room, length);
        bytes.append(data, int(taken));
        // A count below `length` is how QIODevice reports a partial write; at the limit it is 0,
        // not -1.
        return taken;
    }

private:
    qint64 m_limit;
};

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, and bytes this evenly spread leave deflate
    // nothing to shrink.
    QRandomGenerator generator(7);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// What Python's zipfile reads back: names, methods, sizes and whether every
// CRC matches.
QJsonObject inspectZip(const QString &path)
{
    // testzip() gives None, printed as null, when every CRC matches, otherwise the name of the
    // first bad entry. The data travels as hex because JSON cannot hold raw bytes.
    const QString script = QStringLiteral(
        "import json, sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "print(json.dumps({'bad': z.testzip(), 'entries': [\n"
        "  {'name': i.filename, 'method': i.compress_type, 'size': i.file_size,\n"
        "   'crc': i.CRC, 'utf8': bool(i.flag_bits & 0x800), 'extra': len(i.extra),\n"
        "   'data': z.read(i).hex()} for i in z.infolist()]}))\n");
    const QByteArray out = runTool(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    // Output that is not JSON parses to a null document, so the caller sees an empty object.
    return QJsonDocument::fromJson(out).object();
}

} // namespace

class ZipWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void entriesReadBack_data();
    void entriesReadBack();
    void unzipAcceptsArchive();
    void shortWriteIsRecorded();
    void unwritableDeviceIsAnError();
    void emptyArchiveIsValid();
    void entryCountLimit();
};

// Four cases, each added directly and prepared, make eight rows. The expected method is 0 for
// stored and 8 for deflated; `how` keeps the row names distinct.
void ZipWriterTest::entriesReadBack_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("method");
    // Prepared away from the archive (as pictures are on the pool) and added.
    QTest::addColumn<bool>("prepared");

    // 34 bytes repeated 200 times make 6800 very repetitive bytes, so deflate is sure to win.
    const QByteArray text = QByteArray("<office:text>report</office:text>\n").repeated(200);
    for (const bool prepared : {false, true}) {
        const char *how = prepared ? "prepared, " : "";
        QTest::addRow("%sstored when asked", how) << int(ZipWriter::NeverCompress) << text << 0 << prepared;
        QTest::addRow("%sdeflated when smaller", how) << int(ZipWriter::AutoCompress) << text << 8 << prepared;
        QTest::addRow("%sstored when deflate does not help", how)
            << int(ZipWriter::AutoCompress) << randomBytes(4000) << 0 << prepared;
        QTest::addRow("%sempty entry", how) << int(ZipWriter::AutoCompress) << QByteArray() << 0 << prepared;
    }
}

void ZipWriterTest::entriesReadBack()
{
    if (!haveTool(QStringLiteral("python3")))
        QSKIP("python3 is not installed");
    QFETCH(int, policy);
    QFETCH(QByteArray, bytes);
    QFETCH(int, method);
    QFETCH(bool, prepared);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    {
        ZipWriter zip(&file);
        // Keeps the first entry stored, which the raw byte check at the end relies on. On the
        // prepared path this policy also stays set, so a prepared row expecting 8 shows that the
        // policy given to prepare() decides.
        zip.setCompressionPolicy(ZipWriter::NeverCompress);
        zip.addFile(QStringLiteral("mimetype"), QByteArray("application/vnd.oasis.opendocument.text"));
        const QString name = QStringLiteral("Pictures/Bild_\u00fc.bin");
        if (prepared) {
            zip.addPreparedFile(name, ZipWriter::prepare(bytes, ZipWriter::CompressionPolicy(policy)));
        } else {
            zip.setCompressionPolicy(ZipWriter::CompressionPolicy(policy));
            zip.addFile(name, bytes);
        }
        zip.close();
        QCOMPARE(zip.status(), ZipWriter::NoError);
    }
    // Closing flushes QFile's buffer; before that python3 could see a truncated archive.
    file.close();

    const QJsonObject zipInfo = inspectZip(path);
    QVERIFY2(!zipInfo.isEmpty(), "python3 could not read the archive");
    // A missing key would be undefined rather than null, so this passes only when the script
    // reported None.
    QVERIFY(zipInfo.value(QStringLiteral("bad")).isNull());
    const QJsonArray entries = zipInfo.value(QStringLiteral("entries")).toArray();
    QCOMPARE(entries.size(), 2);
    const QJsonObject first = entries.at(0).toObject();
    QCOMPARE(first.value(QStringLiteral("name")).toString(), QStringLiteral("mimetype"));
    QCOMPARE(first.value(QStringLiteral("method")).toInt(), 0);
    const QJsonObject second = entries.at(1).toObject();
    QCOMPARE(second.value(QStringLiteral("name")).toString(), QStringLiteral("Pictures/Bild_\u00fc.bin"));
    QVERIFY(second.value(QStringLiteral("utf8")).toBool());
    QCOMPARE(second.value(QStringLiteral("extra")).toInt(), 0);
    QCOMPARE(second.value(QStringLiteral("method")).toInt(), method);
    QCOMPARE(second.value(QStringLiteral("size")).toInt(), bytes.size());
    // A CRC can exceed the range of int, where toInt() would fall back to 0; a double holds all 32
    // bits exactly.
    QCOMPARE(quint32(second.value(QStringLiteral("crc")).toDouble()), ZipWriter::crc32Of(bytes));
    QCOMPARE(QByteArray::fromHex(second.value(QStringLiteral("data")).toString().toLatin1()), bytes);

    // The first local header ends at 30 + 8 bytes; stored data follows.
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray raw = file.readAll();
    QCOMPARE(raw.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));
    // The flags are little-endian, so 0x0800 is stored as 00 08. The explicit length is needed
    // because the literal starts with a zero byte.
    QCOMPARE(raw.mid(6, 2), QByteArray("\x00\x08", 2)); // UTF-8 flag, no data descriptor
}

void ZipWriterTest::unzipAcceptsArchive()
{
    if (!haveTool(QStringLiteral("unzip")))
        QSKIP("unzip is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.zip"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    ZipWriter zip(&file);
    // Sizes grow from an empty entry at i = 0 to 950 lines, 4750 bytes, at i = 19.
    for (int i = 0; i < 20; ++i)
        zip.addFile(QStringLiteral("dir/entry%1.txt").arg(i), QByteArray("line\n").repeated(i * 50));
    zip.close();
    file.close();
    QCOMPARE(zip.status(), ZipWriter::NoError);
    const QByteArray out = runTool(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
    QVERIFY2(out.contains("No errors detected"), out.constData());
}

void ZipWriterTest::shortWriteIsRecorded()
{
    ShortDevice device(100);
    ZipWriter zip(&device);
    // Fits even when stored: 30 header bytes, 5 for the name and 60 of data make 95 of the 100
    // allowed.
    zip.addFile(QStringLiteral("a.txt"), QByteArray(60, 'a'));
    QCOMPARE(zip.status(), ZipWriter::NoError);
    zip.addFile(QStringLiteral("b.bin"), randomBytes(200));
    QCOMPARE(zip.status(), ZipWriter::FileWriteError);
    // The mark for the checks below: after the failure neither another entry nor close() may add a
    // byte or clear the error.
    const int written = device.bytes.size();
    zip.addFile(QStringLiteral("c.txt"), QByteArray("c"));
    zip.close();
    QCOMPARE(zip.status(), ZipWriter::FileWriteError);
    QCOMPARE(device.bytes.size(), written);
}

void ZipWriterTest::unwritableDeviceIsAnError()
{
    // Never opened, so the writer must report the error and leave the buffer empty; a null device
    // must give the same status.
    QBuffer closed;
    ZipWriter zip(&closed);
    zip.addFile(QStringLiteral("a.txt"), QByteArray("a"));
    zip.close();
    QCOMPARE(zip.status(), ZipWriter::FileOpenError);
    QVERIFY(closed.data().isEmpty());

    ZipWriter none(nullptr);
    none.addFile(QStringLiteral("a.txt"), QByteArray("a"));
    QCOMPARE(none.status(), ZipWriter::FileOpenError);
}

void ZipWriterTest::emptyArchiveIsValid()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        ZipWriter zip(&buffer); // the destructor closes it
    }
    // With no entries the archive is the 22-byte end record alone: its signature, then counts,
    // sizes, offset and comment length, all zero.
    QCOMPARE(buffer.data(), QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
}

void ZipWriterTest::entryCountLimit()
{
    // Without ZIP64 the end record counts at most 65535 entries.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ZipWriter zip(&buffer);
    zip.setCompressionPolicy(ZipWriter::NeverCompress);
    // Adds exactly 65535 entries, named 0 to 65534. They are empty, so the archive stays a few
    // megabytes and the count is the limit that is met; the next entry must fail at once, before
    // close().
    for (int i = 0; i < 0xffff; ++i)
        zip.addFile(QString::number(i), QByteArray());
    QCOMPARE(zip.status(), ZipWriter::NoError);
    zip.addFile(QStringLiteral("one too many"), QByteArray());
    QCOMPARE(zip.status(), ZipWriter::FileSizeError);
}

QTEST_GUILESS_MAIN(ZipWriterTest)
#include "tst_report_zipwriter.moc"
