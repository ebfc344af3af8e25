// Reading JPEG bytes into sections and writing them back.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DamagedJpeg.h"
#include "ZerfTestJpeg.h"

using namespace ZerfTest;

namespace {

QByteArray captureStdout(const std::function<void()> &run)
{
    QTemporaryFile file;
    if (!file.open())
        return QByteArray();
    fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(file.handle(), STDOUT_FILENO);
    run();
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    file.seek(0);
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestZerfSections : public QObject
{
    Q_OBJECT

private slots:
    void savedBytes_data();
    void savedBytes();
    void emptyListSavesNothing();
    void damagedPictureIsNotSaved_data();
    void damagedPictureIsNotSaved();
    void saveArguments();
    void saveFileReplacesExistingFileOnly();
    void failedWriteKeepsTheOldFile();
    void fileRoundTrip();
    void oversizedSectionIsRefused();
    void dumpText();
};

void TestZerfSections::savedBytes_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("code");

    const QByteArray plain = plainJpeg();
    QTest::newRow("plain") << plain << plain << ZERF_OK;

    QByteArray filled = plain;
    filled.insert(filled.indexOf(QByteArray::fromHex("ffdb")), QByteArray(6, '\xff'));
    QTest::newRow("fill bytes dropped") << filled << plain << ZERF_OK;

    QTest::newRow("trailer kept in scan data") << plain + "TRAILER-0123" << plain + "TRAILER-0123"
                                               << ZERF_OK;

    const QByteArray oddApps = segment(0xe1, "Exi") + segment(0xe1, "Other app1")
                               + segment(0xe2, QByteArray("Zerf\1\1\0\0\2\0\0", 11))
                               + segment(0xe2, QByteArray("Zerf\1\1\0\0\7\0\0\0", 12))
                               + segment(0xe1, QByteArray("Zerf\7\7corrupt", 13))
                               + segment(0xfe, "a comment");
    QTest::newRow("unknown application segments kept") << plainJpeg(oddApps)
                                                       << plainJpeg(oddApps) << ZERF_OK;

    // reading stops early: the sections in front stay, a save is refused
    const QByteArray head = marker(0xd8) + segment(0xe0, "JFIF");
    QTest::newRow("segment longer than data") << head + QByteArray::fromHex("ffdb0100aabb")
                                              << QByteArray() << ZERF_ERR_UNREAD;
    QTest::newRow("length cut off") << head + QByteArray::fromHex("ffdb01") << QByteArray()
                                    << ZERF_ERR_UNREAD;
    QTest::newRow("marker at the very end") << head + marker(0xdb) << QByteArray()
                                            << ZERF_ERR_UNREAD;
    QTest::newRow("eight fill bytes stop reading") << head + QByteArray(8, '\xff') + marker(0xd9)
                                                   << QByteArray() << ZERF_ERR_UNREAD;
    QTest::newRow("FF then no marker after the end marker") << plain + QByteArray::fromHex("ff12")
                                                            << QByteArray() << ZERF_ERR_UNREAD;

    // nothing read at all: nothing to lose, the list saves as nothing
    QTest::newRow("no marker") << QByteArray("plain text, no JPEG") << QByteArray() << ZERF_OK;
    QTest::newRow("marker byte without FF") << plain.mid(1) << QByteArray() << ZERF_OK;
    QTest::newRow("empty input") << QByteArray() << QByteArray() << ZERF_OK;
}

void TestZerfSections::savedBytes()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(int, code);

    Data data = load(input);
    QVERIFY(data);
    int rc = -1;
    QCOMPARE(save(data.get(), &rc), expected);
    QCOMPARE(rc, code);
}

void TestZerfSections::emptyListSavesNothing()
{
    Data data = load("no marker here");
    unsigned char *buffer = nullptr;
    uint32_t length = 99;
    QCOMPARE(zerf_data_save_data(data.get(), &buffer, &length), ZERF_OK);
    QCOMPARE(length, 0u);
    QVERIFY(!buffer);

    QTemporaryDir dir;
    const QString path = dir.filePath("kept.jpg");
    QVERIFY(writeFile(path, "original"));
    QCOMPARE(zerf_data_save_file(data.get(), QFile::encodeName(path).constData()), ZERF_OK);
    QCOMPARE(readFile(path), QByteArray("original"));
}

void TestZerfSections::damagedPictureIsNotSaved_data()
{
    QTest::addColumn<int>("damage");
    QTest::addColumn<bool>("toFile");
    for (int damage : {damagedJpeg::JunkBetweenSegments, damagedJpeg::CutAppSegment,
                       damagedJpeg::StrayFf00InHeader}) {
        QTest::addRow("%s, to memory", damagedJpeg::damageName(damage)) << damage << false;
        QTest::addRow("%s, to file", damagedJpeg::damageName(damage)) << damage << true;
    }
}

void TestZerfSections::damagedPictureIsNotSaved()
{
    QFETCH(int, damage);
    QFETCH(bool, toFile);

    // a picture with a stream in front of its own segments, as cameras write them
    const QByteArray stream = patternBytes(3000);
    Data good = load(plainJpeg());
    QCOMPARE(storeStreams(good.get(), { { 0x5601, stream } }), ZERF_OK);
    const QByteArray bytes = damagedJpeg::damaged(save(good.get()), damage);
    QVERIFY(!bytes.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.jpg");
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(writeFile(path, bytes));
    Data data = toFile ? Data(zerf_data_new_from_file(name.constData())) : load(bytes);
    QVERIFY(data);

    // reading works as it did: the stream and the main image are there
    Entry found(zerf_data_get_single_stream_data(data.get(), 0x5601));
    QCOMPARE(entryBytes(found.get()), stream);
    Entry mainImage(zerf_data_get_main_image(data.get()));
    QVERIFY(mainImage && mainImage->size > 0);

    // an edit does not make the picture whole again
    QCOMPARE(storeStreams(data.get(), { { 0x5602, "more" } }), ZERF_OK);

    if (toFile) {
        QCOMPARE(zerf_data_save_file(data.get(), name.constData()), ZERF_ERR_UNREAD);
        QCOMPARE(readFile(path), bytes);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "damaged.jpg" });
        return;
    }
    unsigned char *buffer = static_cast<unsigned char *>(malloc(16));
    uint32_t length = 7;
    QCOMPARE(zerf_data_save_data(data.get(), &buffer, &length), ZERF_ERR_UNREAD);
    QVERIFY(!buffer);
    QCOMPARE(length, 0u);
}

void TestZerfSections::saveArguments()
{
    Data data = load(plainJpeg());
    unsigned char *buffer = nullptr;
    uint32_t length = 0;
    ZerfData blank = { nullptr };

    QCOMPARE(zerf_data_save_data(nullptr, &buffer, &length), ZERF_ERR_ARGUMENT);
    QCOMPARE(zerf_data_save_data(&blank, &buffer, &length), ZERF_ERR_ARGUMENT);
    QCOMPARE(zerf_data_save_data(data.get(), nullptr, &length), ZERF_ERR_NO_OUTPUT);
    QCOMPARE(zerf_data_save_data(data.get(), &buffer, nullptr), ZERF_ERR_ARGUMENT);
    QVERIFY(!buffer);
    QCOMPARE(zerf_data_save_file(nullptr, "/tmp/x.jpg"), ZERF_ERR_ARGUMENT);
    QCOMPARE(zerf_data_save_file(data.get(), nullptr), ZERF_ERR_ARGUMENT);
    zerf_data_free(nullptr);
    zerf_data_dump(nullptr);
}

void TestZerfSections::saveFileReplacesExistingFileOnly()
{
    QTemporaryDir dir;
    Data data = load(plainJpeg());

    const QString absent = dir.filePath("absent.jpg");
    QVERIFY(zerf_data_save_file(data.get(), QFile::encodeName(absent).constData()) != ZERF_OK);
    QVERIFY(!QFile::exists(absent));

    const QString path = dir.filePath("picture.jpg");
    QVERIFY(writeFile(path, "older, longer content than the new picture has? no, shorter"));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(zerf_data_save_file(data.get(), QFile::encodeName(path).constData()), ZERF_OK);
    QCOMPARE(readFile(path), plainJpeg());
    struct stat st;
    QCOMPARE(stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0640));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "picture.jpg" });
}

void TestZerfSections::failedWriteKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.jpg");
    const QByteArray old(64, 'o');
    QVERIFY(writeFile(path, old));
    Data data = load(plainJpeg(segment(0xfe, QByteArray(4000, 'c'))));

    // a file-size limit makes the write come up short, as a full disk would
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    small.rlim_cur = 1024;
    auto previous = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const int rc = zerf_data_save_file(data.get(), QFile::encodeName(path).constData());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    QCOMPARE(rc, ZERF_ERR_SHORT_WRITE);
    QCOMPARE(readFile(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "picture.jpg" });
}

void TestZerfSections::fileRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.jpg");
    const QByteArray bytes = plainJpeg(segment(0xe1, QByteArray("Zerf\1\1\0\0\0\0\0\0", 12)));
    QVERIFY(writeFile(path, bytes));

    Data data(zerf_data_new_from_file(QFile::encodeName(path).constData()));
    QCOMPARE(save(data.get()), bytes);

    Data missing(zerf_data_new_from_file(QFile::encodeName(dir.filePath("none.jpg")).constData()));
    QVERIFY(missing);
    QCOMPARE(save(missing.get()), QByteArray());
}

void TestZerfSections::oversizedSectionIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.jpg");
    QVERIFY(writeFile(path, "kept"));
    Data data = load(plainJpeg());
    const QByteArray thumbnail = patternBytes(70000);
    QCOMPARE(zerf_data_set_thumbnail_image(data.get(),
                                           reinterpret_cast<const unsigned char *>(thumbnail.constData()),
                                           uint32_t(thumbnail.size())),
             ZERF_OK);

    unsigned char *buffer = nullptr;
    uint32_t length = 7;
    QCOMPARE(zerf_data_save_data(data.get(), &buffer, &length), ZERF_ERR_SECTION_WRITE);
    QVERIFY(!buffer);
    QCOMPARE(zerf_data_save_file(data.get(), QFile::encodeName(path).constData()),
             ZERF_ERR_SECTION_WRITE);
    QCOMPARE(readFile(path), QByteArray("kept"));

    // a thumbnail that fits saves again
    QCOMPARE(zerf_data_set_thumbnail_image(data.get(),
                                           reinterpret_cast<const unsigned char *>(thumbnail.constData()),
                                           1000),
             ZERF_OK);
    int rc = -1;
    QVERIFY(!save(data.get(), &rc).isEmpty());
    QCOMPARE(rc, ZERF_OK);
}

void TestZerfSections::dumpText()
{
    Data data = load(plainJpeg() + "tail");
    const QByteArray text = captureStdout([&] { zerf_data_dump(data.get()); });
    const int scan = scanBytes().size() + 2 + 4;
    QVERIFY2(text.startsWith("Dumping JPEG data (" + QByteArray::number(scan) + " bytes of data)...\n"),
             text.constData());
    QVERIFY(text.contains("Section 0 (marker 0xd8 - SOI):\n  Description: Start of image\n"));
    QVERIFY(text.contains("Section 1 (marker 0xe0 - APP0):\n  Description: Application segment 0\n"));
    QVERIFY(text.contains("Section 2 (marker 0xdb - DQT):\n  Description: Define quantization table\n"
                          "  Size: 65\n  Unknown content.\n"));
    QVERIFY(text.contains("Section 4 (marker 0xda - SOS):"));

    ZerfFormatEntry *entry = zerf_format_entry_new();
    entry->tag = 0x9003;
    entry->format = 2;
    entry->components = 20;
    entry->size = 20;
    const QByteArray entryText = captureStdout([&] { zerf_format_entry_dump(entry, 600); });
    const QByteArray indent(1023, ' ');
    QCOMPARE(entryText, indent + "Tag: 0x9003 ('s')\n" + indent + "  Format: 2 ('ASCII')\n" + indent
                            + "  Components: 20\n" + indent + "  Size: 20\n");
    const QByteArray shallow = captureStdout([&] { zerf_format_entry_dump(entry, 1); });
    QVERIFY(shallow.startsWith("  Tag: 0x9003"));
    zerf_format_entry_unref(entry);
}

QTEST_GUILESS_MAIN(TestZerfSections)
#include "tst_zerf_sections.moc"
