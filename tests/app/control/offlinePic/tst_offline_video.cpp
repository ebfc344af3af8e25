#include "app/control/offlinePic/Offline_Engine.h"
#include "tests/app/control/offlinePic/OfflineVideoFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

using namespace offlineVideoFixtures;

struct OpenFile {
    FILE *f = nullptr;
    explicit OpenFile(const QString &path)
    {
        Offline_Video_Decompose_Construction(path.toLocal8Bit().constData(), &f);
    }
    ~OpenFile()
    {
        if (f)
            Offline_Video_Decompose_Deconstruction(&f);
    }
};

} // namespace

class TestOfflineVideo : public QObject
{
    Q_OBJECT

private slots:
    void writesAndReadsRecording();
    void rewritesLoadInformationInPlace();
    void recordingWithoutLoadInformation();
    void rejectsBadInput();
    void rejectsStoredLengthsBeyondBuffers_data();
    void rejectsStoredLengthsBeyondBuffers();

private:
    QTemporaryDir m_dir;
};

void TestOfflineVideo::writesAndReadsRecording()
{
    const QString path = m_dir.filePath("three.raw");
    Recording rec;
    QVERIFY(writeRecording(path, 3, rec.load.get()));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    QCOMPARE(all.left(4), QByteArray("ZWQJ"));
    QCOMPARE(qFromLittleEndian<quint16>(all.constData() + 4), quint16(0x0101));
    QCOMPARE(all.mid(40, 4), QByteArray("HMHF"));
    QCOMPARE(all.mid(100, 4), QByteArray("IMRF"));
    QCOMPARE(qFromLittleEndian<quint32>(all.constData() + 40 + 12), 916u);
    QCOMPARE(all.mid(916, 4), QByteArray("HMID"));
    QCOMPARE(qFromLittleEndian<quint32>(all.constData() + 40 + 8), 0xFFu);

    OpenFile in(path);
    QVERIFY(in.f);
    quint32 frames = 0, frameLen = 0;
    QCOMPARE(Offline_Video_GetTotalFrames(in.f, &frames, &frameLen), 0);
    QCOMPARE(frames, 3u);
    QCOMPARE(frameLen, 100u);

    quint32 lens[5] = {};
    QCOMPARE(Offline_Video_GetLoadInfo_BufSize(in.f, &lens[0], &lens[1], &lens[2], &lens[3], &lens[4]), 0);
    QCOMPARE(lens[0], 100u);
    QCOMPARE(lens[1], 20u);
    QCOMPARE(lens[2], 4u);
    QCOMPARE(lens[3], 50u);
    QCOMPARE(lens[4], 30u);

    std::unique_ptr<OFFLINE_VIDEO_LOAD_INFO> load(new OFFLINE_VIDEO_LOAD_INFO());
    QByteArray cal(64, '\0'), text(64, '\0'), audio(64, '\0'), thumb(64, '\0');
    load->calibration_data = reinterpret_cast<unsigned char *>(cal.data());
    load->calibration_capacity = 64;
    load->text_data = reinterpret_cast<unsigned char *>(text.data());
    load->text_capacity = 64;
    load->audio_data = reinterpret_cast<unsigned char *>(audio.data());
    load->audio_capacity = 64;
    load->thumbnail_data = reinterpret_cast<unsigned char *>(thumb.data());
    load->thumbnail_capacity = 64;
    QCOMPARE(Offline_Video_GetLoadInfo(in.f, load.get()), 0);
    QCOMPARE(QByteArray(load->device_info.dev_model), QByteArray("KV-384"));
    QCOMPARE(cal.left(int(load->calibration_length)), rec.calibration);
    QCOMPARE(text.left(int(load->text_length)), rec.text);
    QCOMPARE(int(load->text_info.CharacterSet), 2);
    QCOMPARE(audio.left(int(load->audio_length)), rec.audio);
    QCOMPARE(thumb.left(int(load->thumbnail_length)), rec.thumbnail);
    QCOMPARE(load->thumbnail_width, 6u);
    QCOMPARE(load->temp_param.distance, 4.5f);
    QCOMPARE(load->agc_param.HighTemperature, 80.0f);
    QCOMPARE(load->point_rule_cnt, 1u);
    QCOMPARE(load->ellipse_rule_cnt, 1u);
    QCOMPARE(int(load->ellipse_rules[0].region_type), 3);
    QCOMPARE(load->dsp_fusion_params.word[3], 77u);
    QCOMPARE(int(load->has_thumbnail), 1);

    OFFLINE_VIDEO_PLAY_INFO play = {};
    QCOMPARE(Offline_Video_GetTotalTime(in.f, &play), 0);
    QCOMPARE(play.total_time, 80u);

    play.sequence = 1;
    play.frame_len = 100;
    QByteArray buf(100, '\0');
    quint32 length = 100;
    OFFLINE_VIDEO_FRAME_HEADER header;
    OFFLINE_VIDEO_FRAME_INFO info;
    QCOMPARE(Offline_Video_DecomposeOneFrame(in.f, &play, reinterpret_cast<unsigned char *>(buf.data()), &length,
                                             &header, &info),
             0);
    QCOMPARE(buf, frameData(1, 100));
    QCOMPARE(info.time_stamp, 1040u);
    length = 99;
    QCOMPARE(Offline_Video_DecomposeOneFrame(in.f, &play, reinterpret_cast<unsigned char *>(buf.data()), &length,
                                             &header, &info),
             35);
    QCOMPARE(length, 0u);

    std::unique_ptr<OFFLINE_VIDEO_DIGEST> digest(new OFFLINE_VIDEO_DIGEST());
    QByteArray first(100, '\0');
    digest->first_frame = reinterpret_cast<unsigned char *>(first.data());
    digest->first_frame_capacity = 100;
    QCOMPARE(Offline_Video_GetDigest(in.f, digest.get()), 0);
    QCOMPARE(first, frameData(0, 100));
    QCOMPARE(digest->play.total_frames, 3u);
    QCOMPARE(int(digest->load_info.has_device_info), 1);
}

void TestOfflineVideo::rewritesLoadInformationInPlace()
{
    const QString path = m_dir.filePath("rewrite.raw");
    Recording rec;
    QVERIFY(writeRecording(path, 2, rec.load.get()));
    const qint64 before = QFileInfo(path).size();
    {
        OpenFile io(path);
        QVERIFY(io.f);
        QCOMPARE(Offline_Video_PutLoadInfo(rec.load.get(), io.f), 0);
        quint32 frames = 0, frameLen = 0;
        QCOMPARE(Offline_Video_GetTotalFrames(io.f, &frames, &frameLen), 0);
        QCOMPARE(frames, 2u);
    }
    QCOMPARE(QFileInfo(path).size(), before);
}

void TestOfflineVideo::recordingWithoutLoadInformation()
{
    const QString path = m_dir.filePath("bare.raw");
    QVERIFY(writeRecording(path, 2, nullptr));
    OpenFile in(path);
    QVERIFY(in.f);
    std::unique_ptr<OFFLINE_VIDEO_LOAD_INFO> load(new OFFLINE_VIDEO_LOAD_INFO());
    QCOMPARE(Offline_Video_GetLoadInfo(in.f, load.get()), 0);
    QCOMPARE(int(load->has_device_info), 0);
    quint32 frames = 0, frameLen = 0;
    QCOMPARE(Offline_Video_GetTotalFrames(in.f, &frames, &frameLen), 22);
    OFFLINE_VIDEO_PLAY_INFO play = {};
    QCOMPARE(Offline_Video_GetTotalTime(in.f, &play), 22);
}

void TestOfflineVideo::rejectsBadInput()
{
    FILE *f = nullptr;
    QCOMPARE(Offline_Video_Decompose_Construction(m_dir.filePath("missing.raw").toLocal8Bit().constData(), &f), 18);
    QCOMPARE(Offline_Video_Generate_Construction(nullptr, &f), 17);
    QCOMPARE(Offline_Video_Generate_Deconstruction(&f), 17);

    QVERIFY(Offline_Video_Generate_Construction(m_dir.filePath("bad.raw").toLocal8Bit().constData(), &f) == 0);
    OFFLINE_VIDEO_FRAME_HEADER header = {};
    OFFLINE_VIDEO_FRAME_INFO info = {};
    const unsigned char data[4] = {1, 2, 3, 4};
    QCOMPARE(Offline_Video_GenerateOneFrame(&header, &info, data, 0, f), 33);
    QCOMPARE(Offline_Video_GenerateOneFrame(nullptr, &info, data, 4, f), 17);
    QCOMPARE(Offline_Video_GenerateOneFrame(&header, &info, nullptr, 4, f), 17);
    quint32 a, b, c, d, e;
    QCOMPARE(Offline_Video_GetLoadInfo_BufSize(f, &a, &b, &c, &d, &e), 20); // still empty
    QCOMPARE(Offline_Video_GetLoadInfo_BufSize(f, nullptr, &b, &c, &d, &e), 17);
    QCOMPARE(Offline_Video_PutLoadInfo(nullptr, f), 17);
    QCOMPARE(Offline_Video_Generate_Deconstruction(&f), 0);
}

void TestOfflineVideo::rejectsStoredLengthsBeyondBuffers_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("expected");
    QTest::newRow("calibration") << 0 << 49;
    QTest::newRow("text") << 1 << 52;
    QTest::newRow("audio") << 2 << 53;
    QTest::newRow("thumbnail") << 3 << 54;
    QTest::newRow("rule count above 255") << 4 << 50;
}

void TestOfflineVideo::rejectsStoredLengthsBeyondBuffers()
{
    QFETCH(int, section);
    QFETCH(int, expected);
    const QString path = m_dir.filePath(QStringLiteral("short%1.raw").arg(section));
    Recording rec;
    QVERIFY(writeRecording(path, 1, rec.load.get()));
    if (section == 4) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray all = file.readAll();
        const quint32 temp = qFromLittleEndian<quint32>(all.constData() + 40 + 20);
        QVERIFY(file.seek(temp + 36 + 80));
        const uchar count[4] = {0, 1, 0, 0};
        file.write(reinterpret_cast<const char *>(count), 4);
    }
    OpenFile in(path);
    QVERIFY(in.f);
    std::unique_ptr<OFFLINE_VIDEO_LOAD_INFO> load(new OFFLINE_VIDEO_LOAD_INFO());
    QByteArray small(3, 'z');
    unsigned char *buf = reinterpret_cast<unsigned char *>(small.data());
    switch (section) {
    case 0: load->calibration_data = buf; load->calibration_capacity = 3; break;
    case 1: load->text_data = buf; load->text_capacity = 3; break;
    case 2: load->audio_data = buf; load->audio_capacity = 3; break;
    case 3: load->thumbnail_data = buf; load->thumbnail_capacity = 3; break;
    }
    QCOMPARE(Offline_Video_GetLoadInfo(in.f, load.get()), expected);
    QCOMPARE(small, QByteArray(3, 'z'));
}

QTEST_APPLESS_MAIN(TestOfflineVideo)
#include "tst_offline_video.moc"
