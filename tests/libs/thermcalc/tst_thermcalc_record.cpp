// Calibration record loading and the camera's parameter lines.
#include "ThermcalcFixture.h"

#include <QtTest>

#include <cmath>

using namespace thermcalc_test;

class TstThermcalcRecord : public QObject
{
    Q_OBJECT

private slots:
    void loadRejectsNewerVersion();
    void partialLengthKeepsRestAndDerivesLenses();
    void lengthBoundedBySizePassed();
    void badSizes();
    void oldRecordConversion_data();
    void oldRecordConversion();
    void temperatureWords_data();
    void temperatureWords();
    void lineCheckFailures_data();
    void lineCheckFailures();
    void device178ModeHysteresis();
    void frameLinesFollowTheImage();
    void oddWidthSecondLine();
};

static MT_CalibRecord patterned(uint32_t version, uint32_t length, float base)
{
    MT_CalibRecord rec;
    float *f = reinterpret_cast<float *>(&rec);
    for (size_t i = 0; i < sizeof(rec) / sizeof(float); ++i)
        f[i] = base + float(i);
    rec.version = version;
    rec.length = length;
    rec.deviceType = 32;
    return rec;
}

static QByteArray bytesOf(const MT_CalibRecord &rec)
{
    return QByteArray(reinterpret_cast<const char *>(&rec), sizeof(rec));
}

void TstThermcalcRecord::loadRejectsNewerVersion()
{
    Instance inst;
    QCOMPARE(inst.load(workedRecord()), 0);
    const QByteArray before = bytesOf(inst.record());
    QCOMPARE(inst.load(patterned(1032, MT_RECORD_SIZE, 1.0f)), MT_ERR_RECORD_VERSION);
    QCOMPARE(bytesOf(inst.record()), before);
    QCOMPARE(inst.load(patterned(1031, MT_RECORD_SIZE, 1.0f)), 0);
}

void TstThermcalcRecord::partialLengthKeepsRestAndDerivesLenses()
{
    Instance inst;
    MT_CalibRecord first = patterned(1028, MT_RECORD_SIZE, 100000.0f);
    first.lensOffset[0] = 1.5f;
    QCOMPARE(inst.load(first), 0);
    MT_CalibRecord second = patterned(1030, 8000, 500000.0f);
    QCOMPARE(inst.load(second), 0);
    MT_CalibRecord now = inst.record();

    QCOMPARE(now.version, 1030u);
    QCOMPARE(now.C[0], second.C[0]);         // below byte 8000: the new record
    QCOMPARE(now.response[0].q[0], first.response[0].q[0]); // byte 9420 on: kept
    QCOMPARE(now.slope, first.slope);
    // The lens derivation ran on the merged record: lens 1 shifts lens 0 by its offset.
    QCOMPARE(now.C[25 + 5 + 2], second.C[5 + 2] - 1.5f);
    QCOMPARE(now.A[25 + 1], second.A[1] - 1.5f);
    QCOMPARE(now.D[25 + 1], second.D[1]);
    QCOMPARE(now.E[25 + 2], first.E[2] - 1.5f);
    // Entries outside ranges 0-1 and modes 1-2 are not derived.
    QCOMPARE(now.C[25 + 0], second.C[25 + 0]);
    QCOMPARE(now.C[25 + 5 + 3], second.C[25 + 5 + 3]);
}

void TstThermcalcRecord::lengthBoundedBySizePassed()
{
    Instance inst;
    const QByteArray before = bytesOf(inst.record());
    MT_CalibRecord rec = patterned(1028, MT_RECORD_SIZE, 7.0f);
    rec.lensOffset[0] = 0.0f;
    // The length field claims the whole record, the caller passes 4000 bytes.
    QCOMPARE(MT_SetConfig(inst.handle, MT_CONFIG_RECORD, &rec, 4000), 0);
    const QByteArray now = bytesOf(inst.record());
    QCOMPARE(now.left(120), bytesOf(rec).left(120));
    QCOMPARE(now.mid(4000), before.mid(4000));
}

void TstThermcalcRecord::badSizes()
{
    Instance inst;
    const QByteArray before = bytesOf(inst.record());
    MT_CalibRecord rec = patterned(1028, MT_RECORD_SIZE, 7.0f);
    QCOMPARE(MT_SetConfig(inst.handle, MT_CONFIG_RECORD, &rec, 7), MT_ERR_CONFIG_SIZE);
    QCOMPARE(MT_SetConfig(inst.handle, MT_CONFIG_RECORD, nullptr, MT_RECORD_SIZE), MT_ERR_NULL);
    rec.version = 1025; // an old record must hold every field the conversion reads
    QCOMPARE(MT_SetConfig(inst.handle, MT_CONFIG_RECORD, &rec, 13411), MT_ERR_CONFIG_SIZE);
    QCOMPARE(bytesOf(inst.record()), before);

    // A record is at most 14336 bytes: one byte more does not fit the type.
    std::vector<unsigned char> oversized(MT_RECORD_SIZE + 1, 0);
    rec.version = 1028;
    std::memcpy(oversized.data(), &rec, sizeof rec);
    QCOMPARE(MT_SetConfig(inst.handle, MT_CONFIG_RECORD, oversized.data(), MT_RECORD_SIZE + 1),
             MT_ERR_CONFIG_SIZE);
    QCOMPARE(bytesOf(inst.record()), before);
    QCOMPARE(MT_SetConfig(inst.handle, MT_CONFIG_RECORD, oversized.data(), MT_RECORD_SIZE), 0);
    QCOMPARE(bytesOf(inst.record()).left(120), bytesOf(rec).left(120));
}

// ---- old records -----------------------------------------------------------

namespace {

struct OldRecord
{
    std::vector<unsigned char> bytes = std::vector<unsigned char>(13412, 0);
    void f(size_t off, float v) { putFloat(bytes, off, v); }
    float s = 0.05f;
};

OldRecord oldRecord(int oldClass)
{
    OldRecord old;
    putU32(old.bytes, 0, 1025);
    putU32(old.bytes, 8, unsigned(oldClass) << 8);
    std::memcpy(old.bytes.data() + 13332, "OLDCAM-7", 9);
    putU32(old.bytes, 13396, 0xABCD);
    old.f(13400, 12.0f);
    old.f(13404, old.s);
    old.f(13408, -50.0f);
    for (int r = 0; r < 3; ++r) {
        old.f(192 + 4 * r, -20.0f - r);
        old.f(204 + 4 * r, 150.0f + r);
    }
    for (int k = 0; k < 15; ++k) {
        old.f(216 + 4 * k, 100.0f + k);
        old.f(576 + 4 * k, 20.0f + k);
        old.f(2676 + 128 * k, 100000.0f);
        old.f(2680 + 128 * k, 1400.0f);
        old.f(2684 + 128 * k, 10.0f);
        old.f(11892 + 32 * k, 0.1f + k);
        old.f(11896 + 32 * k, 0.2f + k);
    }
    for (int k = 0; k < 6; ++k) {
        old.f(8436 + 64 * k, 900.0f);
        old.f(8440 + 64 * k, 50000.0f);
        old.f(8444 + 64 * k, 10.0f + k);
        old.f(8448 + 64 * k, 2.0f);
        old.f(8452 + 64 * k, 4.0f);
    }
    for (int block = 0; block < 9; ++block) // atmosphere of lenses 0-2, ranges 0-2, 64 bytes apart
        for (int i = 0; i < 8; ++i)
            old.f(11316 + 64 * block + 4 * i, 0.5f + 8 * block + i);
    return old;
}

} // namespace

void TstThermcalcRecord::oldRecordConversion_data()
{
    QTest::addColumn<int>("oldClass");
    QTest::addColumn<uint32_t>("deviceType");
    QTest::newRow("class 2") << 2 << 178u;
    QTest::newRow("class 1") << 1 << 16u;
    QTest::newRow("class 3") << 3 << 178u;
}

void TstThermcalcRecord::oldRecordConversion()
{
    QFETCH(int, oldClass);
    QFETCH(uint32_t, deviceType);
    Instance inst;
    MT_CalibRecord previous = patterned(1028, MT_RECORD_SIZE, 3.0f);
    previous.lensOffset[0] = previous.lensOffset[1] = previous.lensOffset[2] = previous.lensOffset[3] = 0.0f;
    QCOMPARE(inst.load(previous), 0);
    OldRecord old = oldRecord(oldClass);
    QCOMPARE(MT_SetConfig(inst.handle, MT_CONFIG_RECORD, old.bytes.data(), int(old.bytes.size())), 0);
    const MT_CalibRecord rec = inst.record();
    const float s = old.s;

    QCOMPARE(rec.version, 1026u);
    QCOMPARE(rec.length, 14336u);
    QCOMPARE(rec.deviceType, deviceType);
    QCOMPARE(QByteArray(rec.model), QByteArray("OLDCAM-7"));
    QCOMPARE(rec.reserved12, 0xABCDu);
    QCOMPARE(rec.lowerLimit[2], -22.0f);
    QCOMPARE(rec.upperLimit[1], 151.0f);
    QCOMPARE(rec.lowerLimit[3], previous.lowerLimit[3]); // not converted: kept
    QCOMPARE(rec.slope, s);
    QCOMPARE(rec.offset, -50.0f);
    QCOMPARE(rec.riseUpper, 12.0f);
    QCOMPARE(rec.calibOptTrnsmit, 1.0f);
    QCOMPARE(rec.driftThreshold1, 0.18f);
    QCOMPARE(rec.driftThreshold2, 0.12f);
    QCOMPARE(rec.unused10404, 0.06f);
    QCOMPARE(rec.riseLower, 0.0f);
    QCOMPARE(rec.riseValue2, 5.0f);
    QCOMPARE(rec.riseValue3, 10.0f);
    // Atmosphere block of lens 2, range 1 comes from old block 3 * 2 + 1.
    QCOMPARE(rec.atmosphere[5 * 2 + 1].waterCoeff, 0.5f + 7 * 8);
    QCOMPARE(rec.atmosphere[5 * 2 + 1].pSegThrd, 0.5f + 7 * 8 + 7);
    QCOMPARE(rec.planck[3].F, previous.planck[3].F);

    if (oldClass == 2) {
        // Range 0 modes 0-4 from old entries 0-4; every mode of range 1 from entry 5.
        for (int e : { 0, 3, 5, 9 }) {
            const int k = e < 5 ? e : 5;
            QCOMPARE(rec.A[e], 100.0f + k);
            QCOMPARE(rec.D[e], 20.0f + k);
            QCOMPARE(rec.C[e], (10.0f + k) * s + (20.0f + k));
            QCOMPARE(rec.coeff[e].pCalibCoeff[0], 0.0f);
            QCOMPARE(rec.coeff[e].pCalibCoeff[1], 1.0f);
            QCOMPARE(rec.cavity[e].linear, 50.0f);
            QCOMPARE(rec.cavity[e].quadratic, (10.0f + k) * s);
            QCOMPARE(rec.cavity[e].pHEPCoeff[0], 2.0f / 100.0f / s);
            QCOMPARE(rec.cavity[e].pHEPCoeff[1], 4.0f / 100.0f / s);
            QCOMPARE(rec.response[e].q[0], 0.1f + k);
            QCOMPARE(rec.response[e].q[1], 0.2f + k);
            // The curve now passes through grey 900 at the cavity temperature.
            const MT_PlanckEntry &p = rec.planck[e];
            const double x = std::exp(double(p.B / (rec.C[e] + 273.15f))) - 1.0;
            QVERIFY(std::fabs(p.R / x + p.O - 900.0) < 1.0);
        }
        QCOMPARE(rec.C[10], previous.C[10]); // range 2 untouched in this class
    } else {
        for (int k : { 0, 7, 14 }) {
            QCOMPARE(rec.C[k], (100.0f + k) * s);
            QCOMPARE(rec.D[k], 20.0f + k);
            QCOMPARE(rec.A[k], previous.A[k]);
            QCOMPARE(rec.planck[k].O, 10.0f);
            QCOMPARE(rec.cavity[k].linear, (0.2f + k) / s);
            QCOMPARE(rec.cavity[k].quadratic, (0.1f + k) / (s * s));
            QCOMPARE(rec.response[k].q[0], 0.0f);
            QCOMPARE(rec.response[k].q[1], 0.0f);
        }
    }
}

// ---- parameter lines -------------------------------------------------------

// Worked camera with T = units * 0.04 - 100 for the temperature words.
static void setUpLines(Instance &inst, uint32_t deviceType = 16)
{
    MT_CalibRecord rec = workedRecord();
    rec.deviceType = deviceType;
    rec.slope = 0.04f;
    rec.offset = -100.0f;
    QCOMPARE(inst.set(MT_KEY_DEVICE_TYPE, int(deviceType)), 0);
    QCOMPARE(inst.load(rec), 0);
}

// Two lines of a 32-wide frame, valid everywhere: 25 degC in every temperature word.
static std::vector<uint16_t> validLines(int width = 32)
{
    std::vector<uint16_t> lines(size_t(width) * 2, 0);
    for (int w : { 0, 1, 2, 20, 27 })
        lines[size_t(w)] = 3125;
    return lines;
}

static int sendLines(Instance &inst, const std::vector<uint16_t> &lines)
{
    return MT_SetConfig(inst.handle, MT_CONFIG_LINES, lines.data(), int(lines.size() * 2));
}

void TstThermcalcRecord::temperatureWords_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("units");
    QTest::newRow("0x2005 is -5") << 0x2005 << -5;
    QTest::newRow("0x0005 is +5") << 0x0005 << 5;
    QTest::newRow("0x2000 is 0") << 0x2000 << 0;
    QTest::newRow("high bits ignored") << 0xC005 << 5;
    QTest::newRow("0x3FFF is -8191") << 0x3FFF << -8191;
}

void TstThermcalcRecord::temperatureWords()
{
    QFETCH(int, word);
    QFETCH(int, units);
    Instance inst;
    setUpLines(inst);
    std::vector<uint16_t> lines = validLines();
    lines[0] = uint16_t(word);
    lines[27] = uint16_t(word);
    QCOMPARE(sendLines(inst, lines), 0);
    QCOMPARE(inst.value(MT_KEY_T1), units);
    QCOMPARE(inst.value(MT_KEY_T2), units);
    QCOMPARE(inst.value(MT_KEY_CAVITY_TEMP), 3125);
}

void TstThermcalcRecord::lineCheckFailures_data()
{
    // Line 2 starts at word 32 of the 32-wide lines.
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("keyStored");    // decoded before the failing word
    QTest::addColumn<int>("storedValue");
    QTest::addColumn<int>("keyKept");      // at or after the failing word
    QTest::addColumn<int>("keptValue");
    QTest::newRow("mode 6") << 5 << 6 << int(MT_KEY_T4) << 3125 << int(MT_KEY_SKIP_A) << 0;
    QTest::newRow("skip A 2") << 6 << 2 << int(MT_KEY_MODE) << 3 << int(MT_KEY_SKIP_A) << 0;
    QTest::newRow("skip B 2") << 7 << 2 << int(MT_KEY_MODE) << 3 << int(MT_KEY_RANGE) << 0;
    QTest::newRow("range 5") << 13 << 5 << int(MT_KEY_MODE) << 3 << int(MT_KEY_RANGE) << 0;
    QTest::newRow("line-2 temperature 101 degC") << 32 + 22 << 5050 << int(MT_KEY_T2) << 3125
                                                 << int(MT_KEY_LENS) << 0;
    QTest::newRow("lens 4") << 32 + 18 << 4 << int(MT_KEY_RANGE) << 1 << int(MT_KEY_LENS) << 0;
    QTest::newRow("lens transmittance 1001") << 32 + 24 << 1001 << int(MT_KEY_LENS) << 1 << int(MT_KEY_MODE) << 3;
    QTest::newRow("grey correction 601") << 32 + 26 << 601 << int(MT_KEY_LENS) << 1 << int(MT_KEY_MODE) << 3;
    QTest::newRow("grey correction -601") << 32 + 26 << -601 << int(MT_KEY_LENS) << 1 << int(MT_KEY_MODE) << 3;
}

void TstThermcalcRecord::lineCheckFailures()
{
    QFETCH(int, word);
    QFETCH(int, value);
    QFETCH(int, keyStored);
    QFETCH(int, storedValue);
    QFETCH(int, keyKept);
    QFETCH(int, keptValue);
    Instance inst;
    setUpLines(inst);
    std::vector<uint16_t> lines = validLines();
    lines[5] = 3;       // mode
    lines[13] = 1;      // range
    lines[32 + 18] = 1; // lens
    if (word == 32 + 24 || word == 32 + 26)
        putLineInt(lines, size_t(word), value);
    else
        lines[size_t(word)] = uint16_t(value);
    QCOMPARE(sendLines(inst, lines), MT_ERR_VALUE);
    QCOMPARE(inst.value(keyStored), storedValue);
    QCOMPARE(inst.value(keyKept), keptValue);
}

void TstThermcalcRecord::device178ModeHysteresis()
{
    Instance inst;
    setUpLines(inst, 178);
    std::vector<uint16_t> lines = validLines();
    lines[2] = 0; // automatic mode: range 1, mode by raw T1
    const int steps[][2] = { { 7000, 2 }, { 6500, 2 }, { 6400, 1 }, { 6700, 1 }, { 6766, 2 } };
    for (auto &s : steps) {
        lines[1] = uint16_t(s[0]);
        sendLines(inst, lines); // the decode is applied whatever the base grey gives
        QCOMPARE(inst.value(MT_KEY_T1), s[0]);
        QCOMPARE(inst.value(MT_KEY_RANGE), 1);
        QCOMPARE(inst.value(MT_KEY_MODE), s[1]);
    }
    lines[2] = 3;
    sendLines(inst, lines);
    QCOMPARE(inst.value(MT_KEY_MODE), 3);
    QCOMPARE(inst.value(MT_KEY_RANGE), 0);
    lines[2] = 5;
    QCOMPARE(sendLines(inst, lines), MT_ERR_VALUE);
    QCOMPARE(inst.value(MT_KEY_MODE), 3);
}

void TstThermcalcRecord::frameLinesFollowTheImage()
{
    Instance inst;
    setUpLines(inst);
    QCOMPARE(inst.set(MT_KEY_AMBIENT_TRACKING, 0), 0);
    std::vector<uint16_t> frame(32 * 34, 0x2005); // image words must not be read as lines
    std::vector<uint16_t> lines = validLines();
    lines[0] = 3000;
    putLineInt(lines, 32 + 8, -12500); // air -12.5 degC
    putLineInt(lines, 32 + 10, 45000); // 45 %
    std::copy(lines.begin(), lines.end(), frame.begin() + 32 * 32);
    const int size = int(frame.size() * 2);
    QCOMPARE(MT_SetConfig(inst.handle, MT_CONFIG_FRAME, frame.data(), size - 1), MT_ERR_CONFIG_SIZE);
    QCOMPARE(MT_SetConfig(inst.handle, MT_CONFIG_FRAME, frame.data(), size), 0);
    QCOMPARE(inst.value(MT_KEY_T1), 3000);
    QCOMPARE(inst.value(MT_KEY_ATM_TEMP), -12500);
    QCOMPARE(inst.value(MT_KEY_HUMIDITY), 45000);
    QCOMPARE(MT_SetConfig(inst.handle, MT_CONFIG_LINES, lines.data(), 32 * 4 - 1), MT_ERR_CONFIG_SIZE);
    QCOMPARE(MT_SetConfig(inst.handle, MT_CONFIG_LINES, nullptr, 32 * 4), MT_ERR_NULL);

    putLineInt(lines, 32 + 8, 100001); // air above 100 degC
    QCOMPARE(sendLines(inst, lines), MT_ERR_VALUE);
    putLineInt(lines, 32 + 8, 20000);
    putLineInt(lines, 32 + 10, 100001); // humidity above 100 %
    QCOMPARE(sendLines(inst, lines), MT_ERR_VALUE);
    QCOMPARE(inst.value(MT_KEY_ATM_TEMP), 20000); // checked and stored before the humidity
}

void TstThermcalcRecord::oddWidthSecondLine()
{
    Instance inst(33, 32);
    setUpLines(inst);
    // Line 2 starts two words per pixel pair after line 1: word 32 for width 33.
    std::vector<uint16_t> lines = validLines(33);
    lines[32 + 18] = 2;
    QCOMPARE(sendLines(inst, lines), 0);
    QCOMPARE(inst.value(MT_KEY_LENS), 2);
}

QTEST_APPLESS_MAIN(TstThermcalcRecord)
#include "tst_thermcalc_record.moc"
