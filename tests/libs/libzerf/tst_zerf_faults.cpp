// Every allocation of an operation made to fail in turn: the call reports it,
// the picture stays whole, nothing leaks (this program runs under
// AddressSanitizer with leak detection).
#include <QtTest>

#include <functional>
#include <libexif/exif-data.h>
#include <qorf-alloc.h>

#include "ZerfTestJpeg.h"

extern "C" {
#include "zerf-private.h"
}

using namespace ZerfTest;

using Operation = std::function<int(ZerfData *)>;
Q_DECLARE_METATYPE(Operation)

namespace {


const QByteArray kOldA = patternBytes(70000, 11);
const QByteArray kNewA = patternBytes(90000, 12);
const QByteArray kNewB = patternBytes(300, 13);
const QByteArray kOldC = patternBytes(20, 14);
const QByteArray kNewC = patternBytes(130000, 15);

// Appends a record; a record the list did not take stays the caller's to free.
bool append(ZerfDataParam *param, ZerfValueRecord *record, bool shorts)
{
    const int rc = shorts ? zerf_data_param_apped_short_data(param, record)
                          : zerf_data_param_apped_byte_data(param, record);
    if (rc != ZERF_OK)
        zerf_data_byte_data_free(record);
    return rc == ZERF_OK;
}

int storeEntries(ZerfData *data, const QByteArray &text, quint16 number)
{
    Param param(zerf_data_param_new());
    if (!param)
        return ZERF_ERR_MEMORY;
    const uint32_t size = uint32_t(text.size());
    bool made = append(param.get(), zerf_data_byte_data_new(text.constData(), size, 1, 0x010e, 2), false);
    made &= append(param.get(), zerf_data_byte_data_new(text.constData(), size, 3, 40050, 2), false);
    made &= append(param.get(), zerf_data_short_data_new(&number, 1, 3, 40051, 3), true);
    made &= append(param.get(), zerf_data_short_data_new(&number, 1, 1, 0xc051, 3), true);
    const int rc = zerf_data_set_entry_data(data, param.get());
    return made ? rc : ZERF_ERR_MEMORY; // the records could not all be made

}

// What the caller of zerf_data_get_all_entry_value counts for itself: the
// entries of the EXIF IFDs as they were read, and the radiometric ones.
uint32_t entryCount(ZerfData *d)
{
    const QByteArray saved = save(d);
    uint32_t count = 0;
    for (const Segment &s : segments(saved)) {
        if (s.marker == 0xe1 && s.payload.startsWith("Exif")) {
            ExifData *ed = exif_data_new();
            exif_data_unset_option(ed, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
            exif_data_load_data(ed, reinterpret_cast<const unsigned char *>(s.payload.constData()),
                                unsigned(s.payload.size()));
            for (int i = 0; i < EXIF_IFD_COUNT; ++i)
                count += ed->ifd[i]->count;
            exif_data_unref(ed);
        }
    }
    Param all(zerf_data_get_all_entry_data(d));
    for (uint32_t i = 0; all && i < all->byte_count; ++i)
        count += all->byte_data[i]->kind == 3;
    for (uint32_t i = 0; all && i < all->short_count; ++i)
        count += all->short_data[i]->kind == 3;
    return count;
}

// A picture that already holds streams A and C, entries and one rule.
QByteArray basePicture()
{
    Data data = load(plainJpeg());
    storeStreams(data.get(), { { 0xa, kOldA }, { 0xc, kOldC } });
    storeEntries(data.get(), "old text", 1);
    ZerfMeasureRule rule;
    memset(&rule, 0, sizeof(rule));
    rule.value_a = 1;
    zerf_data_set_qorf_measure_rules(data.get(), &rule, 1);
    return save(data.get());
}

QSet<quint16> pieceTags(const QByteArray &jpeg, QSet<quint16> *listed)
{
    QSet<quint16> tags;
    for (const Segment &s : segments(jpeg)) {
        if (s.marker != 0xe2 || !s.payload.startsWith("Zerf") || s.payload.size() < 14)
            continue;
        if (s.payload[8] == 2) {
            tags.insert(quint16(quint8(s.payload[12]) | quint8(s.payload[13]) << 8));
        } else if (s.payload[8] == 1) {
            const int n = quint8(s.payload[12]) | quint8(s.payload[13]) << 8;
            for (int i = 0; i < n && 14 + 8 * i + 2 <= s.payload.size(); ++i)
                listed->insert(quint16(quint8(s.payload[14 + 8 * i]) | quint8(s.payload[15 + 8 * i]) << 8));
        }
    }
    return tags;
}

// A stream reads as one of the values it may have, entries are never empty,
// and no piece outlives its directory entry.
void checkWhole(const QByteArray &saved)
{
    Data data = load(saved);
    QVERIFY(data);
    QSet<quint16> listed;
    const QSet<quint16> pieces = pieceTags(saved, &listed);
    QCOMPARE(pieces, listed);

    const QMap<uint32_t, QList<QByteArray>> allowed = {
        { 0xa, { kOldA, kNewA } }, { 0xb, { kNewB } }, { 0xc, { kOldC, kNewC } }
    };
    for (auto it = allowed.begin(); it != allowed.end(); ++it) {
        Entry stream(zerf_data_get_single_stream_data(data.get(), it.key()));
        QCOMPARE(bool(stream), listed.contains(quint16(it.key())));
        if (stream)
            QVERIFY(it.value().contains(entryBytes(stream.get())));
    }
    const QPair<uint32_t, int> tags[] = { { 0x010e, 1 }, { 40050, 3 }, { 40051, 3 }, { 0xc051, 1 } };
    for (const auto &t : tags) {
        Entry e(zerf_data_get_single_entry_data(data.get(), t.first, t.second));
        QVERIFY(!e || (e->size > 0 && e->data));
    }
}

// What a picture holds, apart from how its sections happen to be encoded.
QByteArray contentOf(const QByteArray &saved)
{
    Data data = load(saved);
    QByteArrayList lines;
    Param all(zerf_data_get_all_entry_data(data.get()));
    ZerfValueRecord *const *arrays[] = { all->byte_data, all->short_data, all->long_data, all->rational_data };
    const uint32_t counts[] = { all->byte_count, all->short_count, all->long_count, all->rational_count };
    const int units[] = { 1, 2, 4, 8 };
    for (int a = 0; a < 4; ++a) {
        for (uint32_t i = 0; i < counts[a]; ++i) {
            const ZerfValueRecord *r = arrays[a][i];
            lines += QByteArray::number(r->kind) + ':' + QByteArray::number(r->tag) + ':'
                     + QByteArray::number(r->format) + '='
                     + QByteArray(static_cast<const char *>(r->values), int(r->count) * units[a]).toHex();
        }
    }
    std::sort(lines.begin(), lines.end()); // libexif may reorder what it repairs
    QByteArray out = lines.join('\n');
    ZerfMeasureRule *rules = nullptr;
    uint32_t count = 0;
    zerf_data_get_qorf_measure_rules(data.get(), &rules, &count);
    out += QByteArray(reinterpret_cast<const char *>(rules), int(count * sizeof(ZerfMeasureRule))).toHex();
    free(rules);
    for (uint32_t tag : { 0xa, 0xb, 0xc }) {
        Entry stream(zerf_data_get_single_stream_data(data.get(), tag));
        out += '\n' + QByteArray::number(tag) + '=' + entryBytes(stream.get()).toHex();
    }
    Entry thumb(zerf_data_get_thumbnail_image(data.get()));
    out += '\n' + entryBytes(thumb.get()).toHex();
    return out;
}

} // namespace

class TestZerfFaults : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { qorf_fault_set(-1); }
    void everyAllocationFails_data();
    void everyAllocationFails();
    void entriesOutliveTheirHandle();
    void countBeyondValueIsRefused();
    void saveAsksForItsOutputOnce_data();
    void saveAsksForItsOutputOnce();
    void findGivesTheDecodedSection();
};

// The section finder of the list: the first section of a marker and kind,
// decoded on the way, the same one the lookup gives; none for a kind the
// picture lacks, and none when its decoding finds no memory.
void TestZerfFaults::findGivesTheDecodedSection()
{
    const QByteArray base = basePicture();
    Data data = load(base);
    ZerfSegmentList *list = nullptr;
    QCOMPARE(zerf_data_list(data.get(), &list), ZERF_OK);
    const struct {
        uint32_t marker;
        ZerfSectionKind kind;
    } present[] = {{ZERF_MARKER_APP2, ZERF_KIND_CHUNK_DIRECTORY}, {ZERF_MARKER_APP1, ZERF_KIND_RADIOMETRIC}};
    for (const auto &wanted : present) {
        ZerfSection *looked = nullptr;
        QCOMPARE(zerf_segment_list_lookup(list, wanted.marker, wanted.kind, &looked), ZERF_OK);
        QVERIFY(looked);
        ZerfSection *found = zerf_segment_list_find(list, wanted.marker, wanted.kind);
        QCOMPARE(found, looked);
        QVERIFY(found->decoded && found->content);
    }
    QVERIFY(!zerf_segment_list_find(list, ZERF_MARKER_APP1, ZERF_KIND_GPS));
    QVERIFY(!zerf_segment_list_find(nullptr, ZERF_MARKER_APP2, ZERF_KIND_CHUNK_DIRECTORY));

    Data starved = load(base);
    QCOMPARE(zerf_data_list(starved.get(), &list), ZERF_OK);
    qorf_fault_set(0);
    ZerfSection *found = zerf_segment_list_find(list, ZERF_MARKER_APP2, ZERF_KIND_CHUNK_DIRECTORY);
    qorf_fault_set(-1);
    QVERIFY(!found);
    found = zerf_segment_list_find(list, ZERF_MARKER_APP2, ZERF_KIND_CHUNK_DIRECTORY);
    QVERIFY(found && found->decoded);
}

void TestZerfFaults::everyAllocationFails_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<bool>("mayChange"); // a failed call may leave part of its work done

    QTest::newRow("store streams") << Operation([](ZerfData *d) {
        return storeStreams(d, { { 0xa, kNewA }, { 0xb, kNewB }, { 0xc, kNewC } });
    }) << true;
    QTest::newRow("store entries") << Operation([](ZerfData *d) { return storeEntries(d, "new text", 2); })
                                   << true;
    QTest::newRow("store rules") << Operation([](ZerfData *d) {
        ZerfMeasureRule rules[3];
        memset(rules, 0, sizeof(rules));
        rules[2].pair_count = 3;
        return zerf_data_set_qorf_measure_rules(d, rules, 3);
    }) << false;
    QTest::newRow("remove stream") << Operation([](ZerfData *d) { return zerf_data_remove_stream_data(d, 0xa); })
                                   << true;
    QTest::newRow("read streams") << Operation([](ZerfData *d) {
        ZerfFormatEntry **all = nullptr;
        uint32_t count = 0;
        Entry one(zerf_data_get_single_stream_data(d, 0xc));
        const int rc = zerf_data_get_all_stream_data(d, &all, &count);
        zerf_format_entries_free(all, &count);
        return rc;
    }) << false;
    // A stream that could not be joined or kept is a failure, never a shorter list.
    QTest::newRow("read every stream") << Operation([](ZerfData *d) {
        ZerfFormatEntry **all = nullptr;
        uint32_t count = 0;
        const int rc = zerf_data_get_all_stream_data(d, &all, &count);
        const uint32_t listed = count;
        zerf_format_entries_free(all, &count);
        return rc == ZERF_OK && listed != 2 ? ZERF_ERR_NO_OUTPUT : rc;
    }) << false;
    // counted before any allocation is made to fail
    const uint32_t entries = entryCount(load(basePicture()).get());
    QTest::newRow("read entries") << Operation([entries](ZerfData *d) {
        Param all(zerf_data_get_all_entry_data(d));
        ZerfFormatEntry **values = nullptr;
        const int rc = zerf_data_get_all_entry_value(d, &values);
        uint32_t count = rc == ZERF_OK ? entries : 0;
        zerf_format_entries_free(values, &count);
        return all ? rc : ZERF_ERR_MEMORY;
    }) << false;
    QTest::newRow("rules, thumbnail and main image") << Operation([](ZerfData *d) {
        ZerfMeasureRule *rules = nullptr;
        uint32_t count = 0;
        int rc = zerf_data_get_qorf_measure_rules(d, &rules, &count);
        free(rules);
        const QByteArray thumb(500, 't');
        const int set = zerf_data_set_thumbnail_image(d, reinterpret_cast<const unsigned char *>(thumb.constData()), 500);
        Entry image(zerf_data_get_main_image(d));
        Entry t(zerf_data_get_thumbnail_image(d));
        return rc ? rc : set;
    }) << true;
}

void TestZerfFaults::everyAllocationFails()
{
    QFETCH(Operation, operation);
    QFETCH(bool, mayChange);
    const QByteArray base = basePicture();

    Data reference = load(base);
    QCOMPARE(operation(reference.get()), ZERF_OK);
    const QByteArray done = save(reference.get());

    for (long nth = 0;; ++nth) {
        Data data = load(base);
        qorf_fault_set(nth);
        const int rc = operation(data.get());
        const long asked = qorf_fault_allocations();
        qorf_fault_set(-1);
        if (nth >= asked) {
            QCOMPARE(rc, ZERF_OK);
            break;
        }
        QVERIFY2(rc == ZERF_OK || rc == ZERF_ERR_MEMORY,
                 qPrintable(QString("allocation %1 gave %2").arg(nth).arg(rc)));

        int saveRc = -1;
        const QByteArray saved = save(data.get(), &saveRc);
        QCOMPARE(saveRc, ZERF_OK);
        if (rc == ZERF_OK)
            QCOMPARE(contentOf(saved), contentOf(done));
        else if (!mayChange)
            QCOMPARE(contentOf(saved), contentOf(base));
        checkWhole(saved);
        if (QTest::currentTestFailed()) {
            qWarning("failing allocation: %ld", nth);
            return;
        }
    }
}

void TestZerfFaults::entriesOutliveTheirHandle()
{
    Data data = load(basePicture());
    ZerfFormatEntry *stream = zerf_data_get_single_stream_data(data.get(), 0xa);
    ZerfFormatEntry *entry = zerf_data_get_single_entry_data(data.get(), 0x010e, 1);
    ZerfFormatEntry **all = nullptr;
    uint32_t count = 0;
    QCOMPARE(zerf_data_get_all_stream_data(data.get(), &all, &count), ZERF_OK);
    QCOMPARE(zerf_data_remove_stream_data(data.get(), 0xa), ZERF_OK);
    data.reset();

    QCOMPARE(entryBytes(stream), kOldA);
    QCOMPARE(entryBytes(entry), QByteArray("old text"));
    QCOMPARE(count, 2u);
    zerf_format_entries_free(all, &count);
    zerf_format_entry_unref(stream);
    zerf_format_entry_unref(entry);
}

// 40 bytes: one radiometric entry of 234,881,024 doubles over an 8-byte
// value. Nothing may be sized by that count.
void TestZerfFaults::countBeyondValueIsRefused()
{
    const QByteArray file = QByteArray::fromHex("ffd8ffe10022") + QByteArray("Zerf")
                            + QByteArray::fromHex("01010000" "0100" "01a0" "0c00" "0000000e" "08000000"
                                                  "0102030405060708" "0000" "ffd9");
    QCOMPARE(file.size(), 40);
    qorf_fault_set(-1);
    Data data = load(file);
    QVERIFY(data);
    ZerfFormatEntry **values = nullptr;
    QCOMPARE(zerf_data_get_all_entry_value(data.get(), &values), ZERF_OK);
    uint32_t count = entryCount(data.get());
    QCOMPARE(count, 0u);
    zerf_format_entries_free(values, &count);
    // The largest block asked for is the save buffer's first 4 KB.
    QCOMPARE(save(data.get()), file); // the refused segment stays as it was
    QVERIFY2(qorf_fault_largest() <= 4096, qPrintable(QString::number(qorf_fault_largest())));
}

void TestZerfFaults::saveAsksForItsOutputOnce_data()
{
    everyAllocationFails_data();
    QTest::newRow("nothing changed") << Operation([](ZerfData *) { return ZERF_OK; }) << false;
}

// The output block is asked for once, at the size of the saved picture, also
// when edited sections are written larger than they were read.
void TestZerfFaults::saveAsksForItsOutputOnce()
{
    QFETCH(Operation, operation);
    Data data = load(basePicture());
    QCOMPARE(operation(data.get()), ZERF_OK);
    qorf_fault_set(-1);
    const QByteArray saved = save(data.get());
    QVERIFY(!saved.isEmpty());
    QCOMPARE(qorf_fault_largest(), size_t(saved.size()));
}

QTEST_GUILESS_MAIN(TestZerfFaults)
#include "tst_zerf_faults.moc"
