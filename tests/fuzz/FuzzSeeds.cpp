// Writes seed inputs for every corpus from the fixture builders of the
// tests, and the crafted inputs of faults found before:
//   korvessa_fuzz_seeds <corpus folder>
#include "tests/codecs/JpegPeer.h"
#include "app/control/picfile/PictureDataIO.h"
#include "tests/app/control/offlinePic/OfflineFixtures.h"
#include "tests/app/control/offlinePic/OfflineVideoFixtures.h"
#include "tests/app/control/picfile/PictureFixtures.h"
#include "tests/libs/libzerf/ZerfTestJpeg.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

QString g_root;

void seed(const QString &corpus, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    QDir().mkpath(g_root + '/' + corpus);
    // libFuzzer names its inputs by their SHA-1 too, so a seed is kept once.
    const QString name = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    fixtures::writeBytes(g_root + '/' + corpus + '/' + name, bytes);
}

QByteArray cameraFile(const QTemporaryDir &dir, bool everyField)
{
    VexoPictureRecord record = {};
    if (everyField)
        fixtures::fillEveryField(record, fixtures::plainJpeg(16, 12));
    else
        fixtures::fillAbsent(record, fixtures::plainJpeg(16, 12));
    const QString path = dir.filePath(everyField ? "set.jpg" : "absent.jpg");
    Ovrana::writeZerfData(&record, path.toStdString());
    fixtures::freeRecord(record);
    return fixtures::readBytes(path);
}

QByteArray radiometricJpeg()
{
    using namespace ZerfTest;
    Data data = load(plainJpeg());
    storeStreams(data.get(), {{0xa, patternBytes(300, 1)}, {0xc, patternBytes(20, 2)}});
    ZerfDataParam *param = zerf_data_param_new();
    const quint16 number = 7;
    zerf_data_param_apped_byte_data(param, zerf_data_byte_data_new("text", 5, 3, 40050, 2));
    zerf_data_param_apped_short_data(param, zerf_data_short_data_new(&number, 1, 3, 40051, 3));
    zerf_data_param_apped_byte_data(param, zerf_data_byte_data_new("Roof", 5, 1, 0x010e, 2));
    zerf_data_set_entry_data(data.get(), param);
    zerf_data_param_free(param);
    ZerfMeasureRule rule;
    std::memset(&rule, 0, sizeof(rule));
    rule.value_a = 1;
    zerf_data_set_qorf_measure_rules(data.get(), &rule, 1);
    return save(data.get());
}

void jpegSeeds()
{
    const struct { int w, h; std::initializer_list<int> hv; bool progressive, grey; int restart; } pictures[] = {
        {48, 32, {2, 2, 1, 1, 1, 1}, false, false, 0}, {40, 24, {1, 1, 1, 1, 1, 1}, false, false, 2},
        {45, 33, {2, 1, 2, 1, 2, 1}, false, false, 0}, {32, 32, {2, 1, 1, 1, 1, 1}, true, false, 0},
        {37, 21, {1, 1, 1, 1, 1, 1}, true, true, 0},   {48, 32, {1, 2, 1, 1, 1, 1}, false, false, 1},
    };
    for (const auto &p : pictures) {
        JpegPeer::EncodeOptions o;
        o.width = p.w;
        o.height = p.h;
        auto it = p.hv.begin();
        for (int i = 0; i < 3; ++i) {
            o.samplingH[i] = *it++;
            o.samplingV[i] = *it++;
        }
        o.progressive = p.progressive;
        o.grey = p.grey;
        o.restartInterval = p.restart;
        o.quality = 75;
        seed("jpeg_decoder", JpegPeer::encode(o));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvessa_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    g_root = QFile::decodeName(argv[1]);
    QTemporaryDir dir;

    const QByteArray camera = cameraFile(dir, true);
    seed("vexo_picture", camera);
    seed("vexo_picture", cameraFile(dir, false));
    seed("vexo_picture", fixtures::withLengthWord(camera, fixtures::secondBlock(), 100000));
    seed("exif", camera);
    seed("exif", fixtures::plainJpeg(8, 8));

    seed("zerf", radiometricJpeg());
    seed("zerf", camera);
    seed("zerf", QByteArray::fromHex("ffd8ffe10022") + QByteArray("Zerf")
                     + QByteArray::fromHex("010100000100" "01a00c000000000e08000000" "0102030405060708" "0000ffd9"));

    seed("offline_container", offlineFixtures::containerBytes(offlineFixtures::pictureRecord()));
    offlineVideoFixtures::Recording recording;
    const QString video = dir.filePath("video.raw");
    if (offlineVideoFixtures::writeRecording(video, 3, recording.load.get()))
        seed("offline_video", fixtures::readBytes(video));
    if (offlineVideoFixtures::writeRecording(video, 2, nullptr))
        seed("offline_video", fixtures::readBytes(video));

    jpegSeeds();
    seed("gray_resample", QByteArray("\x07\x05\x10\x09\x01\x40", 6) + ZerfTest::patternBytes(35, 3));
    seed("gray_resample", QByteArray("\x3f\x3f\x7f\x7f\x00\xff", 6) + ZerfTest::patternBytes(200, 4));
    return 0;
}
