#include "DatabaseFixture.h"

#include <QCoreApplication>
#include <QtTest>

using Ovrana::FileMgmtDatabase;
using Ovrana::MaterialInfo;

namespace {

MaterialInfo record(int id, const std::string &name)
{
    MaterialInfo info;
    info.rowid = id;
    info.file_name = name;
    info.file_dir = "/elsewhere/" + name;
    info.type = 2;
    info.pixel_width = 640;
    info.pixel_height = 480;
    info.device_serial = "SN-" + name;
    info.color = 3;
    info.material_flag = 1;
    info.is_reference = false;
    info.annotation_flag = 1;
    info.shoot_time = 1609459200; // 2021-01-01 00:00:00 UTC
    return info;
}

} // namespace

class TestDbPictures : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void insertNewMaterialsIds_data();
    void insertNewMaterialsIds();
    void newPicturesNeverGetOldRuleRows();
    void deletedIdsAreNeverGivenAgain_data();
    void deletedIdsAreNeverGivenAgain();
    void getMaterialsReadsEveryColumn();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void singleColumnUpdates_data();
    void singleColumnUpdates();
    void batchUpdates();
    void parallelListGuards_data();
    void parallelListGuards();
    void remanentInfoBatch();
    void remanentInfoBatchOfTwoThousand();
    void wholeRecordWrites();
    void rowTimesAndDeletes();
    void closedDatabaseWritesNothing();

private:
    DatabaseFixture m_fixture;
};

void TestDbPictures::init()
{
    QVERIFY(m_fixture.reset());
}

void TestDbPictures::insertNewMaterialsIds_data()
{
    QTest::addColumn<int>("existing");  // pictures 1..existing are added first
    QTest::addColumn<int>("deleteBelow"); // then ids below this are deleted
    QTest::addColumn<int>("paths");
    QTest::addColumn<QVector<int>>("ids");
    QTest::newRow("empty table") << 0 << 0 << 3 << QVector<int>{1, 2, 3};
    QTest::newRow("rows 3 to 7") << 7 << 3 << 2 << QVector<int>{8, 9};
    QTest::newRow("one path") << 1 << 0 << 1 << QVector<int>{2};
    QTest::newRow("past the bound-value limit") << 0 << 0 << 20000 << QVector<int>();
}

void TestDbPictures::insertNewMaterialsIds()
{
    QFETCH(int, existing);
    QFETCH(int, deleteBelow);
    QFETCH(int, paths);
    QFETCH(QVector<int>, ids);
    QVERIFY(m_fixture.addPictures(existing));
    QVERIFY(m_fixture.sql(QStringLiteral("DELETE FROM materials WHERE rowid < ?"), {deleteBelow}));
    if (ids.isEmpty()) {
        for (int id = existing + 1; id <= existing + paths; ++id)
            ids << id;
    }

    std::vector<std::string> pathList;
    for (int i = 0; i < paths; ++i)
        pathList.push_back("/import/p" + std::to_string(i) + ".jpg");
    std::vector<int> newIds{42}; // appended to, not cleared
    QVERIFY(m_fixture.db().insertNewMaterials(newIds, pathList, false));
    QCOMPARE(int(newIds.size()), paths + 1);
    QCOMPARE(newIds.front(), 42);
    QCOMPARE(QVector<int>(newIds.begin() + 1, newIds.end()), ids);
    // The n-th id names the n-th path, with the table's defaults elsewhere.
    for (int i : {0, paths - 1}) {
        QCOMPARE(m_fixture.value(QStringLiteral("SELECT file_dir FROM materials WHERE rowid = ?"), {ids[i]}).toString(),
                 QString::fromStdString(pathList[std::size_t(i)]));
        QCOMPARE(m_fixture.value(QStringLiteral("SELECT material_flag || is_reference FROM materials WHERE rowid = ?"),
                                 {ids[i]}).toString(),
                 QStringLiteral("00"));
    }

    std::vector<int> none;
    QVERIFY(!m_fixture.db().insertNewMaterials(none, {}, true));
    QVERIFY(none.empty());
}

void TestDbPictures::newPicturesNeverGetOldRuleRows()
{
    QVERIFY(m_fixture.addPictures(3));
    const std::vector<Ovrana::MaterialExtendData> rules{{"R1", 0xFF00FF00u, 1, 3550, 0}};
    QVERIFY(m_fixture.db().insertMaterialExtendData(2, rules));
    QVERIFY(m_fixture.db().insertMaterialExtendData(3, rules));
    // Rows left for an id that no picture has had yet.
    QVERIFY(m_fixture.db().insertMaterialExtendData(4, rules));
    QVERIFY(m_fixture.db().deleteMaterial(3));

    std::vector<int> ids;
    QVERIFY(m_fixture.db().insertNewMaterials(ids, {"/new.jpg"}, true));
    QCOMPARE(ids, std::vector<int>{4});
    std::vector<Ovrana::MaterialExtendData> read;
    QVERIFY(m_fixture.db().getMaterialExtendData(read, 4));
    QVERIFY(read.empty());
    QVERIFY(m_fixture.db().getMaterialExtendData(read, 2));
    QCOMPARE(int(read.size()), 1);

    // The same through the one-record insert.
    QVERIFY(m_fixture.db().insertMaterialExtendData(5, rules));
    int id = 0;
    QVERIFY(m_fixture.db().insertMaterial(id, record(0, "single")));
    QCOMPARE(id, 5);
    read.clear();
    QVERIFY(m_fixture.db().getMaterialExtendData(read, 5));
    QVERIFY(read.empty());
}

void TestDbPictures::deletedIdsAreNeverGivenAgain_data()
{
    QTest::addColumn<QString>("next");         // how the next picture comes
    QTest::addColumn<bool>("earlierDatabase"); // made by a program without the id mark
    for (const bool earlier : {false, true}) {
        const char *made = earlier ? ", database of an earlier program" : "";
        QTest::newRow(qPrintable(QStringLiteral("import%1").arg(made))) << QStringLiteral("import") << earlier;
        QTest::newRow(qPrintable(QStringLiteral("one record%1").arg(made))) << QStringLiteral("record") << earlier;
        QTest::newRow(qPrintable(QStringLiteral("import after a new start%1").arg(made)))
            << QStringLiteral("reopened") << earlier;
    }
}

// The newest pictures deleted for good: the next picture takes the id after
// theirs, whatever road it comes by, also after the program starts again.
void TestDbPictures::deletedIdsAreNeverGivenAgain()
{
    QFETCH(QString, next);
    QFETCH(bool, earlierDatabase);
    if (earlierDatabase) {
        QVERIFY(m_fixture.sql(QStringLiteral("DROP TABLE IF EXISTS material_id_mark")));
        QVERIFY(m_fixture.addPictures(3));
    } else {
        std::vector<int> ids;
        QVERIFY(m_fixture.db().insertNewMaterials(ids, {"/a.jpg", "/b.jpg", "/c.jpg"}, false));
        QCOMPARE(ids, (std::vector<int>{1, 2, 3}));
    }
    QVERIFY(m_fixture.db().deleteMaterials({2, 3}));

    std::vector<int> given;
    if (next == QLatin1String("import")) {
        QVERIFY(m_fixture.db().insertNewMaterials(given, {"/d.jpg", "/e.jpg"}, false));
    } else if (next == QLatin1String("record")) {
        int id = 0;
        QVERIFY(m_fixture.db().insertMaterial(id, record(0, "d.jpg")));
        given.push_back(id);
    } else {
        Ovrana::FileMgmtDatabase later;
        QVERIFY(later.open(DatabaseFixture::templateFolder().toStdString(), "CollectionDatabase.db"));
        QVERIFY(later.insertNewMaterials(given, {"/d.jpg"}, false));
    }
    QVERIFY(!given.empty());
    QCOMPARE(given.front(), 4);
    QVERIFY(m_fixture.value(QStringLiteral("SELECT file_dir FROM materials WHERE rowid = ?"), {given.front()})
                .toString()
                .endsWith(QLatin1String("d.jpg")));
    QCOMPARE(m_fixture.value(QStringLiteral("SELECT count(*) FROM materials WHERE rowid IN (2, 3)")).toInt(), 0);
    QCOMPARE(m_fixture.value(QStringLiteral("SELECT largest_given FROM material_id_mark")).toInt(), given.back());
    QCOMPARE(m_fixture.value(QStringLiteral("SELECT count(*) FROM material_id_mark")).toInt(), 1);
}

void TestDbPictures::getMaterialsReadsEveryColumn()
{
    QVERIFY(m_fixture.sql(QStringLiteral(
        "INSERT INTO materials (file_name, file_dir, type, pixel_width, pixel_height, device_serial, color, "
        "material_flag, is_reference, annotation_flag, shoot_time) VALUES "
        "('late', '/a/late.jpg', 2, 640, 480, 'SN1', 2, 1, 2, 3, '2021-05-01 08:00:00'), "
        "('early', '/a/early.jpg', 4, 320, 240, 'SN2', 4, 4, 0, 1, '2020-01-01 00:00:00')")));
    QVERIFY(m_fixture.sql(QStringLiteral(
        "INSERT INTO materials (file_name, file_dir, type, pixel_width, pixel_height, device_serial, color, "
        "material_flag, is_reference, annotation_flag, shoot_time) VALUES "
        "(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)")));

    std::vector<MaterialInfo> materials{record(99, "stale")};
    QVERIFY(m_fixture.db().getMaterials(materials));
    QCOMPARE(int(materials.size()), 3);
    // Oldest shoot time first; NULL sorts before any time.
    const MaterialInfo &empty = materials[0];
    QCOMPARE(empty.rowid, 3);
    QCOMPARE(empty.file_name, std::string());
    QCOMPARE(empty.type, 0);
    QCOMPARE(empty.is_reference, false);
    QCOMPARE(empty.shoot_time, qint64(4291722061LL));
    const MaterialInfo &early = materials[1];
    QCOMPARE(early.rowid, 2);
    QCOMPARE(early.shoot_time, qint64(1577836800));
    QCOMPARE(early.is_reference, false);
    const MaterialInfo &late = materials[2];
    QCOMPARE(late.rowid, 1);
    QCOMPARE(late.file_name, std::string("late"));
    QCOMPARE(late.file_dir, std::string("/a/late.jpg"));
    QCOMPARE(late.type, 2);
    QCOMPARE(late.pixel_width, 640);
    QCOMPARE(late.pixel_height, 480);
    QCOMPARE(late.device_serial, std::string("SN1"));
    QCOMPARE(late.color, 2);
    QCOMPARE(late.material_flag, 1);
    QCOMPARE(late.is_reference, true); // stored 2
    QCOMPARE(late.annotation_flag, 3);
    QCOMPARE(late.shoot_time, qint64(1619856000));
    QCOMPARE(late.create_time, qint64(4291722061LL)); // not loaded
}

void TestDbPictures::textsRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << QStringLiteral("Kessel's pump.jpg");
    QTest::newRow("two apostrophes") << QStringLiteral("it''s");
    QTest::newRow("statement end") << QStringLiteral("a'; DELETE FROM materials; --");
    QTest::newRow("comment only") << QStringLiteral("--");
    QTest::newRow("non-latin") << QStringLiteral("变电站 Überprüfung");
}

void TestDbPictures::textsRoundTrip()
{
    QFETCH(QString, text);
    const std::string value = text.toUtf8().toStdString();
    QVERIFY(m_fixture.addPictures(2));

    // Picture rows: path, name, serial, and the rename by name.
    std::vector<int> ids;
    QVERIFY(m_fixture.db().insertNewMaterials(ids, {value}, true));
    QVERIFY(m_fixture.db().updateMaterialName(ids[0], value));
    MaterialInfo info = record(1, value);
    QVERIFY(m_fixture.db().updateBatchRemanentInfoToDB({info}));
    QVERIFY(m_fixture.db().updateMaterialNameByName(value, value + "'"));
    std::vector<MaterialInfo> materials;
    QVERIFY(m_fixture.db().getMaterials(materials));
    QCOMPARE(int(materials.size()), 3);
    for (const MaterialInfo &m : materials) {
        if (m.rowid == 1) {
            QCOMPARE(m.file_name, value + "'");
            QCOMPARE(m.device_serial, "SN-" + value);
        } else if (m.rowid == ids[0]) {
            QCOMPARE(m.file_dir, value);
            QCOMPARE(m.file_name, value + "'");
        } else {
            QCOMPARE(m.file_name, std::string("pic1"));
        }
    }

    // Collection rows: insert, find, rename, delete.
    int collection = 0;
    QVERIFY(m_fixture.db().insertCollection(collection, value));
    qint64 created = 0;
    QVERIFY(m_fixture.db().getCollectionCreateTime(created, value));
    QVERIFY(created > 1600000000 && created < 4291722061LL);
    QVERIFY(m_fixture.db().renameCollection(value + value, value));
    std::vector<Ovrana::CollectionInfo> collections;
    QVERIFY(m_fixture.db().getCollections(collections));
    QCOMPARE(int(collections.size()), 1);
    QCOMPARE(collections[0].name, value + value);
    QVERIFY(m_fixture.db().deleteCollection(value + value));
    QVERIFY(m_fixture.rows(QStringLiteral("collections")).isEmpty());

    // Rule rows.
    QVERIFY(m_fixture.db().insertMaterialExtendData(1, {{value, 1u, 0, 0, 0}}));
    std::vector<Ovrana::MaterialExtendData> rules;
    QVERIFY(m_fixture.db().getMaterialExtendData(rules, 1));
    QCOMPARE(int(rules.size()), 1);
    QCOMPARE(rules[0].ruleName, value);
    QCOMPARE(m_fixture.rows(QStringLiteral("materials")).size(), 3);
}

void TestDbPictures::singleColumnUpdates_data()
{
    QTest::addColumn<DbOperation>("onRow2");
    QTest::addColumn<DbOperation>("onFailRow");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    auto both = [](std::function<bool(FileMgmtDatabase &, int)> call) {
        return std::make_pair(DbOperation([call](FileMgmtDatabase &db) { return call(db, 2); }),
                              DbOperation([call](FileMgmtDatabase &db) { return call(db, DatabaseFixture::FailId); }));
    };
    const struct {
        const char *name;
        std::function<bool(FileMgmtDatabase &, int)> call;
        const char *column;
        const char *value;
    } cases[] = {
        {"updateMaterialName", [](FileMgmtDatabase &db, int id) { return db.updateMaterialName(id, "n"); }, "file_name", "n"},
        {"updateMaterialDir", [](FileMgmtDatabase &db, int id) { return db.updateMaterialDir(id, "/d"); }, "file_dir", "/d"},
        {"updateColorTag", [](FileMgmtDatabase &db, int id) { return db.updateColorTag(id, 4); }, "color", "4"},
        {"updateMaterialFlag", [](FileMgmtDatabase &db, int id) { return db.updateMaterialFlag(id, 3); }, "material_flag", "3"},
        {"updateAnnotationFlag", [](FileMgmtDatabase &db, int id) { return db.updateAnnotationFlag(id, 2); }, "annotation_flag", "2"},
        {"updateReference", [](FileMgmtDatabase &db, int id) { return db.updateReference(id, false); }, "is_reference", "0"},
    };
    for (const auto &c : cases) {
        const auto ops = both(c.call);
        QTest::newRow(c.name) << ops.first << ops.second << c.column << c.value;
    }
}

void TestDbPictures::singleColumnUpdates()
{
    QFETCH(DbOperation, onRow2);
    QFETCH(DbOperation, onFailRow);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QVERIFY(m_fixture.addPictures(3));
    QVERIFY(m_fixture.sql(QStringLiteral("INSERT INTO materials (rowid, file_name) VALUES (?, 'marker')"),
                          {DatabaseFixture::FailId}));
    QVERIFY(m_fixture.addFailTriggers());
    const QStringList before = m_fixture.rows(QStringLiteral("materials"));

    QVERIFY(onRow2(m_fixture.db()));
    const QString select = QStringLiteral("SELECT %1 FROM materials WHERE rowid = ?").arg(column);
    QCOMPARE(m_fixture.value(select, {2}).toString(), value);
    QStringList after = m_fixture.rows(QStringLiteral("materials"));
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after[0], before[0]);
    QCOMPARE(after[2], before[2]);

    // A statement that fails is reported, not answered with true.
    QVERIFY(!onFailRow(m_fixture.db()));
    QCOMPARE(m_fixture.rows(QStringLiteral("materials")), after);
}

void TestDbPictures::batchUpdates()
{
    QVERIFY(m_fixture.addPictures(10));
    QVERIFY(m_fixture.db().updateBatchMaterialFlag({4, 9}, 3));
    QVERIFY(m_fixture.db().updateBatchColorTag({1, 4}, 2));
    QVERIFY(m_fixture.db().updateBatchReference({4, 10}, 5)); // any non-zero flag is 1
    QVERIFY(!m_fixture.db().updateBatchMaterialFlag({}, 3));
    QVERIFY(m_fixture.db().updateBatchMaterialDir({2, 3}, {"/x/2.jpg", "/x/3.jpg", "/unused"}));
    QVERIFY(m_fixture.db().upDateBatchMaterialNameToDB({3}, {"three"}));
    QVERIFY(m_fixture.db().updateBatchAnnotationFlag({5, 6}, {1, 2}));

    auto column = [this](const char *name) {
        QStringList values;
        for (int id = 1; id <= 10; ++id)
            values << m_fixture.value(QStringLiteral("SELECT %1 FROM materials WHERE rowid = ?").arg(QLatin1String(name)), {id}).toString();
        return values.join(QLatin1Char(','));
    };
    QCOMPARE(column("material_flag"), QStringLiteral("0,0,0,3,0,0,0,0,3,0"));
    QCOMPARE(column("color"), QStringLiteral("2,1,1,2,1,1,1,1,1,1"));
    QCOMPARE(column("is_reference"), QStringLiteral("1,1,1,1,1,1,1,1,1,1"));
    QVERIFY(m_fixture.db().updateBatchReference({4}, 0));
    QCOMPARE(column("is_reference"), QStringLiteral("1,1,1,0,1,1,1,1,1,1"));
    QCOMPARE(column("file_dir").section(QLatin1Char(','), 0, 3), QStringLiteral("/pics/1.jpg,/x/2.jpg,/x/3.jpg,/pics/4.jpg"));
    QCOMPARE(column("file_name").section(QLatin1Char(','), 2, 2), QStringLiteral("three"));
    QCOMPARE(column("annotation_flag"), QStringLiteral("4,4,4,4,1,2,4,4,4,4"));

    // One value for more ids than one statement may bind.
    std::vector<int> many;
    for (int i = 0; i < 40000; ++i)
        many.push_back(i % 10 + 1);
    QVERIFY(m_fixture.db().updateBatchColorTag(many, 4));
    QCOMPARE(column("color"), QStringLiteral("4,4,4,4,4,4,4,4,4,4"));
}

void TestDbPictures::parallelListGuards_data()
{
    QTest::addColumn<DbOperation>("operation");
    QTest::newRow("dirs shorter than ids")
        << DbOperation([](FileMgmtDatabase &db) { return db.updateBatchMaterialDir({1, 2}, {"/only/one"}); });
    QTest::newRow("names shorter than ids")
        << DbOperation([](FileMgmtDatabase &db) { return db.upDateBatchMaterialNameToDB({1, 2, 3}, {"a", "b"}); });
    QTest::newRow("flags shorter than ids")
        << DbOperation([](FileMgmtDatabase &db) { return db.updateBatchAnnotationFlag({1, 2}, {}); });
    QTest::newRow("records shorter than ids")
        << DbOperation([](FileMgmtDatabase &db) { return db.updateBatchMaterialInfo({1, 2}, {record(0, "a")}); });
    QTest::newRow("empty dir ids") << DbOperation([](FileMgmtDatabase &db) { return db.updateBatchMaterialDir({}, {"/a"}); });
    QTest::newRow("empty delete") << DbOperation([](FileMgmtDatabase &db) { return db.deleteMaterials({}); });
    QTest::newRow("empty records") << DbOperation([](FileMgmtDatabase &db) { return db.updateBatchRemanentInfoToDB({}); });
    QTest::newRow("empty info records")
        << DbOperation([](FileMgmtDatabase &db) { return db.updateBatchMaterialInfo({}, {}); });
}

void TestDbPictures::parallelListGuards()
{
    QFETCH(DbOperation, operation);
    QVERIFY(m_fixture.addPictures(3));
    const QStringList before = m_fixture.snapshot();
    QVERIFY(!operation(m_fixture.db()));
    QCOMPARE(m_fixture.snapshot(), before);
    // No transaction was left open: a later write still commits.
    QVERIFY(m_fixture.db().updateBatchColorTag({1}, 4));
}

void TestDbPictures::remanentInfoBatch()
{
    QVERIFY(m_fixture.addPictures(7));
    MaterialInfo five = record(5, "five's");
    MaterialInfo six = record(6, "six");
    six.is_reference = true;
    six.shoot_time = 4291722061LL; // no date
    MaterialInfo laterFive = record(5, "ignored");
    laterFive.color = 2;
    const QStringList before = m_fixture.rows(QStringLiteral("materials"));
    QVERIFY(m_fixture.db().updateBatchRemanentInfoToDB({five, six, laterFive, record(99, "no row")}));

    const QStringList after = m_fixture.rows(QStringLiteral("materials"));
    QCOMPARE(after.size(), 7);
    for (int i : {0, 1, 2, 3, 6})
        QCOMPARE(after[i], before[i]);
    QCOMPARE(m_fixture.value(QStringLiteral("SELECT shoot_time FROM materials WHERE rowid = 6")).toString(),
             QStringLiteral("2105-12-31 17:01:01"));

    std::vector<MaterialInfo> materials;
    QVERIFY(m_fixture.db().getMaterials(materials));
    for (const MaterialInfo &m : materials) {
        if (m.rowid != 5 && m.rowid != 6)
            continue;
        const MaterialInfo &expected = m.rowid == 5 ? five : six;
        QCOMPARE(m.file_name, expected.file_name);
        QCOMPARE(m.file_dir, "/pics/" + std::to_string(m.rowid) + ".jpg"); // never written here
        QCOMPARE(m.type, expected.type);
        QCOMPARE(m.pixel_width, expected.pixel_width);
        QCOMPARE(m.pixel_height, expected.pixel_height);
        QCOMPARE(m.device_serial, expected.device_serial);
        QCOMPARE(m.color, expected.color);
        QCOMPARE(m.material_flag, expected.material_flag);
        QCOMPARE(m.is_reference, expected.is_reference);
        QCOMPARE(m.annotation_flag, expected.annotation_flag);
        QCOMPARE(m.shoot_time, expected.shoot_time);
    }
}

void TestDbPictures::remanentInfoBatchOfTwoThousand()
{
    QVERIFY(m_fixture.addPictures(2000));
    std::vector<MaterialInfo> records;
    for (int id = 2000; id >= 1; --id)
        records.push_back(record(id, "r" + std::to_string(id)));
    records.push_back(record(1999, "late duplicate")); // in another statement than the first 1999
    QVERIFY(m_fixture.db().updateBatchRemanentInfoToDB(records));
    QCOMPARE(m_fixture.value(QStringLiteral("SELECT count(*) FROM materials WHERE file_name = 'r' || rowid "
                                            "AND device_serial = 'SN-r' || rowid AND color = 3")).toInt(),
             2000);
    QCOMPARE(m_fixture.value(QStringLiteral("SELECT count(*) FROM materials WHERE file_dir LIKE '/pics/%'")).toInt(), 2000);
}

void TestDbPictures::wholeRecordWrites()
{
    QVERIFY(m_fixture.addPictures(9));
    MaterialInfo a = record(100, "A");
    MaterialInfo b = record(200, "B");
    QVERIFY(m_fixture.db().updateBatchMaterialInfo({3, 8}, {a, b}));
    QCOMPARE(m_fixture.value(QStringLiteral("SELECT file_name || file_dir FROM materials WHERE rowid = 3")).toString(),
             QStringLiteral("A/elsewhere/A"));
    QCOMPARE(m_fixture.value(QStringLiteral("SELECT file_name || file_dir FROM materials WHERE rowid = 8")).toString(),
             QStringLiteral("B/elsewhere/B"));
    QVERIFY(m_fixture.db().updateBatchMaterialInfo({}, {a})); // nothing to write, empty commit

    MaterialInfo four = record(4, "four");
    QVERIFY(m_fixture.db().updateMaterialInfo(four));
    QCOMPARE(m_fixture.value(QStringLiteral("SELECT file_name || file_dir FROM materials WHERE rowid = 4")).toString(),
             QStringLiteral("four/pics/4.jpg"));

    int id = 0;
    QVERIFY(m_fixture.db().insertMaterial(id, record(0, "new")));
    QCOMPARE(id, 10);
    std::vector<MaterialInfo> materials;
    QVERIFY(m_fixture.db().getMaterials(materials));
    const MaterialInfo &inserted = materials.back(); // 2021 after the fixture's 2020
    QCOMPARE(inserted.rowid, 10);
    QCOMPARE(inserted.file_dir, std::string("/elsewhere/new"));
    QCOMPARE(inserted.device_serial, std::string("SN-new"));
    QCOMPARE(inserted.shoot_time, qint64(1609459200));
}

void TestDbPictures::rowTimesAndDeletes()
{
    QVERIFY(m_fixture.addPictures(4));
    QVERIFY(m_fixture.sql(QStringLiteral("UPDATE materials SET create_time = '2022-03-04 05:06:07', "
                                         "modify_time = NULL WHERE rowid = 2")));
    qint64 created = -1;
    qint64 modified = -1;
    QVERIFY(m_fixture.db().getMaterialCreateTime(created, 2));
    QCOMPARE(created, qint64(1646370367));
    QVERIFY(m_fixture.db().getMaterialModifyTime(modified, 2));
    QCOMPARE(modified, qint64(4291722061LL));
    qint64 untouched = -1;
    QVERIFY(m_fixture.db().getMaterialCreateTime(untouched, 77));
    QCOMPARE(untouched, qint64(-1));

    QVERIFY(m_fixture.db().deleteMaterials({1, 3}));
    QVERIFY(m_fixture.db().deleteMaterial(4));
    QVERIFY(m_fixture.db().deleteMaterial(77)); // no such row: nothing to delete
    QCOMPARE(m_fixture.rows(QStringLiteral("materials")).size(), 1);
    QCOMPARE(m_fixture.value(QStringLiteral("SELECT rowid FROM materials")).toInt(), 2);
}

void TestDbPictures::closedDatabaseWritesNothing()
{
    QVERIFY(m_fixture.addPictures(3));
    QVERIFY(m_fixture.db().close());
    const QStringList before = m_fixture.snapshot();
    FileMgmtDatabase &db = m_fixture.db();
    std::vector<int> ids{5};
    std::vector<MaterialInfo> materials{record(1, "x")};
    qint64 time = -1;
    int id = -1;
    QVERIFY(!db.insertNewMaterials(ids, {"/a"}, true));
    QCOMPARE(ids, std::vector<int>{5});
    QVERIFY(!db.getMaterials(materials));
    QVERIFY(materials.empty());
    QVERIFY(!db.deleteMaterials({1}));
    QVERIFY(!db.deleteMaterial(1));
    QVERIFY(!db.getMaterialCreateTime(time, 1));
    QVERIFY(!db.getMaterialModifyTime(time, 1));
    QCOMPARE(time, qint64(-1));
    QVERIFY(!db.updateMaterialName(1, "n"));
    QVERIFY(!db.updateMaterialNameByName("pic0", "n"));
    QVERIFY(!db.updateReference(1, false));
    QVERIFY(!db.updateBatchColorTag({1}, 2));
    QVERIFY(!db.updateBatchMaterialDir({1}, {"/d"}));
    QVERIFY(!db.updateBatchRemanentInfoToDB({record(1, "x")}));
    QVERIFY(!db.updateBatchMaterialInfo({1}, {record(1, "x")}));
    QVERIFY(!db.updateMaterialInfo(record(1, "x")));
    QVERIFY(!db.insertMaterial(id, record(1, "x")));
    QCOMPARE(id, -1);
    QCOMPARE(m_fixture.snapshot(), before);
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    TestDbPictures test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_db_pictures.moc"
