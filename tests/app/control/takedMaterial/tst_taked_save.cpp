#include "TakedTestFiles.h"
#include "TakedTestPicture.h"

#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/TakedLibraryLink.h"
#include "app/control/takedMaterial/TakedRuleRows.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using Ovrana::MaterialExtendData;

namespace {

const int materialId = 12;
const char *const sideConnection = "taked-save-side";

// Rows as "name colour type upper lower", in table order.
QStringList storedRows(Ovrana::FileMgmtDatabase &database, int id)
{
    std::vector<MaterialExtendData> rows;
    if (!database.getMaterialExtendData(rows, id))
        return {QStringLiteral("read failed")};
    QStringList lines;
    for (const MaterialExtendData &row : rows)
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(QString::fromStdString(row.ruleName))
                     .arg(row.ruleColor)
                     .arg(row.alarmType)
                     .arg(row.alarmUpperThreshold)
                     .arg(row.alarmLowerThreshold);
    return lines;
}

// A store whose delete or insert can be made to fail, to see what a save
// leaves behind.
struct FakeRowStore
{
    std::map<int, std::vector<MaterialExtendData>> rows;
    bool failDelete = false;
    int failInsertCalls = 0; // this many inserts fail, the rest succeed

    bool getMaterialExtendData(std::vector<MaterialExtendData> &out, int id)
    {
        const auto &list = rows[id];
        out.insert(out.end(), list.begin(), list.end());
        return true;
    }
    bool deleteMaterialExtendData(int id)
    {
        if (failDelete)
            return false;
        rows[id].clear();
        return true;
    }
    bool insertMaterialExtendData(int id, const std::vector<MaterialExtendData> &list)
    {
        if (failInsertCalls > 0) {
            --failInsertCalls;
            return false;
        }
        rows[id].insert(rows[id].end(), list.begin(), list.end());
        return true;
    }
};

MaterialExtendData row(const char *name, std::uint32_t colour, int type, int upper)
{
    MaterialExtendData data;
    data.ruleName = name;
    data.ruleColor = colour;
    data.alarmType = type;
    data.alarmUpperThreshold = upper;
    data.alarmLowerThreshold = 0;
    return data;
}

// Enters the file as library picture `materialId` under `fileName`, tagged "NONE".
Ovrana::Material *addLibraryEntry(Ovrana::MaterialManager &library, const QString &path, const std::string &fileName)
{
    library.createMaterial(materialId, path.toStdString(), true);
    Ovrana::MaterialInfoWithImage entry;
    entry.info.file_dir = path.toStdString();
    entry.info.file_name = fileName;
    entry.info.color = Ovrana::ColorTagNone;
    if (!library.replaceMaterialInfo(materialId, entry))
        return nullptr;
    Ovrana::Material *material = library.findMaterial(materialId);
    material->setType(2);
    return material;
}

} // namespace

class TestTakedSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void thresholdStoredTimes100_data();
    void thresholdStoredTimes100();
    void storedRowsGiveRulesTheirSettings();
    void failedReplaceKeepsPreviousRows_data();
    void failedReplaceKeepsPreviousRows();

    void saveOfLibraryPictureReplacesRuleRows();
    void saveAsTouchesNoRows();
    void onlyOwnSaveRefreshesLibraryRecord();
    void savedAsPictureGoesOnInItsCopy();
    void savingAsItsOwnFileIsASave();
    void openByIdAppliesStoredRows();
    void failedInsertInDatabaseKeepsOldRows();
    void failedWriteKeepsRows();
    void unsavableTypes_data();
    void unsavableTypes();

    void colorTagWritesDescription();
    void colorTagFailureLeavesPicture();

private:
    TestPicture *libraryPicture(const QString &name);

    QTemporaryDir m_dir;
    Ovrana::FileMgmtDatabase *m_database = nullptr;
};

void TestTakedSave::initTestCase()
{
    QDir(Ovrana::LocationsSetting::databaseFilePath(QString())).removeRecursively();
    m_database = new Ovrana::FileMgmtDatabase;
    QCOMPARE(m_database->parent(), QCoreApplication::instance());
    QVERIFY(m_database->open((qEnvironmentVariable("KORVESSA_BIN_DIR") + QLatin1Char('/')).toStdString(),
                             "CollectionDatabase.db"));
    QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), sideConnection);
    side.setDatabaseName(Ovrana::LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db")));
    QVERIFY(side.open());
}

void TestTakedSave::init()
{
    QVERIFY(m_database->deleteMaterialExtendData(materialId));
    QSqlQuery(QSqlDatabase::database(sideConnection)).exec(QStringLiteral("DROP TRIGGER IF EXISTS refuse_boom"));
}

void TestTakedSave::cleanupTestCase()
{
    QSqlDatabase::database(sideConnection).close();
    QSqlDatabase::removeDatabase(sideConnection);
    delete m_database;
}

TestPicture *TestTakedSave::libraryPicture(const QString &name)
{
    const QString path = m_dir.filePath(name);
    if (!writeTestFile(path, "original"))
        return nullptr;
    auto *picture = TestPicture::parse(path.toStdString());
    picture->setMaterialId(materialId);
    picture->setModified(false, false);
    picture->addRule(0, "G", 0x01020304, 1, 25.5f);
    picture->addRule(1, "R1", -1, 2, -0.019f);
    picture->addRule(2, "R2", 7, 5, 36.6f);
    return picture;
}

void TestTakedSave::thresholdStoredTimes100_data()
{
    QTest::addColumn<float>("threshold");
    QTest::addColumn<int>("stored");
    QTest::newRow("25.5") << 25.5f << 2550;
    QTest::newRow("36.6") << 36.6f << 3659;
    QTest::newRow("-0.019") << -0.019f << -1;
    QTest::newRow("0") << 0.0f << 0;
    QTest::newRow("too large") << 1e12f << std::numeric_limits<int>::max();
    QTest::newRow("nan") << std::numeric_limits<float>::quiet_NaN() << 0;
}

void TestTakedSave::thresholdStoredTimes100()
{
    QFETCH(float, threshold);
    QFETCH(int, stored);
    QCOMPARE(Ovrana::TakedRuleRows::storedThreshold(threshold), stored);
}

void TestTakedSave::storedRowsGiveRulesTheirSettings()
{
    TestPicture picture("/lib/a.jpg", 2);
    picture.addRule(0, "G", 1, 0, 1.0f);
    picture.addRule(1, "R1", 2, 0, 2.0f);
    picture.addRule(2, "R2", 3, 4, 3.0f);
    picture.rules[2]->setSettings([&] {
        Ovrana::RuleSettings settings = picture.rules[2]->getSettings();
        settings.pointCount = 2;
        return settings;
    }());
    QVERIFY(m_database->insertMaterialExtendData(
        materialId, {row("R1", 0xFFFF0000u, 3, 2550), row("G", 9, 1, -150), row("R1", 5, 5, 5)}));

    QCOMPARE(Ovrana::applyLibraryRuleRows(materialId, picture.rulesInIdOrder()), Ovrana::LibraryStep::Done);
    const Ovrana::RuleSettings g = picture.rules[0]->getSettings();
    QCOMPARE(g.colour, 9);
    QCOMPARE(g.alarmMode, 1);
    QCOMPARE(g.alarmThreshold, -1.5f);
    const Ovrana::RuleSettings r1 = picture.rules[1]->getSettings();
    QCOMPARE(std::uint32_t(r1.colour), 0xFFFF0000u);
    QCOMPARE(r1.alarmMode, 3);
    QCOMPARE(r1.alarmThreshold, 25.5f);
    // No row of its name: the rule keeps what the file gave it.
    const Ovrana::RuleSettings r2 = picture.rules[2]->getSettings();
    QCOMPARE(r2.colour, 3);
    QCOMPARE(r2.alarmMode, 4);
    QCOMPARE(r2.alarmThreshold, 3.0f);
    QCOMPARE(r2.pointCount, 2);
    QVERIFY(!picture.isModified());
}

void TestTakedSave::failedReplaceKeepsPreviousRows_data()
{
    QTest::addColumn<bool>("failDelete");
    QTest::addColumn<int>("failInserts");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("replaced") << false << 0 << true << QStringList{"G", "R1", "R2"};
    QTest::newRow("delete fails") << true << 0 << false << QStringList{"old1", "old2"};
    QTest::newRow("insert fails") << false << 1 << false << QStringList{"old1", "old2"};
    QTest::newRow("restore fails too") << false << 2 << false << QStringList{};
}

void TestTakedSave::failedReplaceKeepsPreviousRows()
{
    QFETCH(bool, failDelete);
    QFETCH(int, failInserts);
    QFETCH(bool, result);
    QFETCH(QStringList, names);
    std::unique_ptr<TestPicture> picture(libraryPicture("fake.jpg"));
    FakeRowStore store;
    store.rows[materialId] = {row("old1", 1, 1, 100), row("old2", 2, 2, 200)};
    store.failDelete = failDelete;
    store.failInsertCalls = failInserts;
    if (failInserts == 2)
        QTest::ignoreMessage(QtCriticalMsg, "[FAIL] rule rows lost for material 12.\n");
    QCOMPARE((Ovrana::TakedRuleRows::replaceStoredRows<MaterialExtendData>(store, materialId,
                                                                          picture->rulesInIdOrder())),
             result);
    QStringList got;
    for (const MaterialExtendData &data : store.rows[materialId])
        got << QString::fromStdString(data.ruleName);
    QCOMPARE(got, names);
}

void TestTakedSave::saveOfLibraryPictureReplacesRuleRows()
{
    std::unique_ptr<TestPicture> picture(libraryPicture("library.jpg"));
    QVERIFY(m_database->insertMaterialExtendData(materialId, {row("stale", 1, 1, 1), row("G", 1, 1, 1)}));
    const std::unique_ptr<TestPicture> reread(TestPicture::parse(picture->fullPath()));
    picture->setPictureBytes(reread->getPictureBytes());
    picture->setModified(true, true);

    QVERIFY(picture->saveToFile(""));
    QCOMPARE(readTestFile(QString::fromStdString(picture->fullPath())), QByteArray("original"));
    QCOMPARE(storedRows(*m_database, materialId),
             (QStringList{"G 16909060 1 2550 0", "R1 4294967295 2 -1 0", "R2 7 5 3659 0"}));
    // Its own file holds every change now; the counter stays.
    QVERIFY(!picture->isModified());
    QCOMPARE(picture->changeCount(), 1);

    picture->rules.erase(1);
    QVERIFY(picture->saveToFile(""));
    QCOMPARE(storedRows(*m_database, materialId).size(), 2);
}

void TestTakedSave::saveAsTouchesNoRows()
{
    std::unique_ptr<TestPicture> picture(libraryPicture("own.jpg"));
    QVERIFY(m_database->insertMaterialExtendData(materialId, {row("kept", 1, 1, 1)}));
    const QString other = m_dir.filePath("copy.jpg");
    QVERIFY(picture->saveToFile(other.toStdString()));
    QCOMPARE(readTestFile(other), QByteArray("original"));
    QCOMPARE(storedRows(*m_database, materialId), QStringList{"kept 1 1 1 0"});

    // A picture opened from a path never reaches the library either.
    picture->setMaterialId(0);
    QVERIFY(picture->saveToFile(""));
    QCOMPARE(storedRows(*m_database, materialId), QStringList{"kept 1 1 1 0"});
}

void TestTakedSave::onlyOwnSaveRefreshesLibraryRecord()
{
    std::unique_ptr<TestPicture> picture(libraryPicture("refreshed.jpg"));
    Ovrana::MaterialManager library;
    Ovrana::Material *material =
        addLibraryEntry(library, QString::fromStdString(picture->fullPath()), picture->getInfo().fileName);
    QVERIFY(material);
    std::string texts[2];
    picture->getFileRemarkTexts(texts);
    QCOMPARE(texts[0], std::string("Red"));

    QVERIFY(picture->saveToFile(m_dir.filePath("elsewhere.jpg").toStdString()));
    QCOMPARE(material->getColorTag(), Ovrana::ColorTagNone);
    picture->failWrite = true;
    QVERIFY(!picture->saveToFile(""));
    QCOMPARE(material->getColorTag(), Ovrana::ColorTagNone);

    picture->failWrite = false;
    QVERIFY(picture->saveToFile(""));
    QCOMPARE(material->getColorTag(), Ovrana::ColorTagRed);
}

// Saved as another file, the library picture goes on as the picture of that
// file: the next save writes the copy, and the library's file, record and
// rule rows keep what they held.
void TestTakedSave::savedAsPictureGoesOnInItsCopy()
{
    std::unique_ptr<TestPicture> picture(libraryPicture("camera.jpg"));
    const QString own = QString::fromStdString(picture->fullPath());
    Ovrana::MaterialManager library;
    Ovrana::Material *material = addLibraryEntry(library, own, picture->getInfo().fileName);
    QVERIFY(material);
    QVERIFY(m_database->insertMaterialExtendData(materialId, {row("kept", 1, 1, 1)}));
    picture->setModified(true, true);

    const QString copy = m_dir.filePath("first.jpeg");
    QVERIFY(picture->saveAsOwnFile(copy.toStdString()));
    QCOMPARE(readTestFile(copy), QByteArray("original"));
    QCOMPARE(QString::fromStdString(picture->fullPath()), copy);
    QCOMPARE(picture->fileName(), std::string("first.jpeg"));
    QCOMPARE(picture->materialId(), 0);
    QVERIFY(!picture->isLibraryPicture());
    // The copy holds every change.
    QVERIFY(!picture->isModified());

    Ovrana::TakedDataBlock changed = picture->getPictureBytes();
    changed.bytes = {'c', 'h', 'a', 'n', 'g', 'e', 'd'};
    picture->setPictureBytes(changed);
    picture->setModified(true, true);
    QVERIFY(picture->saveToFile(""));
    QCOMPARE(readTestFile(copy), QByteArray("changed"));
    QVERIFY(!picture->isModified());
    QCOMPARE(readTestFile(own), QByteArray("original"));
    QCOMPARE(storedRows(*m_database, materialId), QStringList{"kept 1 1 1 0"});
    QCOMPARE(material->getColorTag(), Ovrana::ColorTagNone);
}

// Its own file chosen, by another spelling of its path: saved as Save saves
// it, the library brought up to date, the picture still the library's.
void TestTakedSave::savingAsItsOwnFileIsASave()
{
    std::unique_ptr<TestPicture> picture(libraryPicture("same.jpg"));
    const std::string own = picture->fullPath();
    Ovrana::MaterialManager library;
    Ovrana::Material *material = addLibraryEntry(library, QString::fromStdString(own), picture->getInfo().fileName);
    QVERIFY(material);
    picture->setModified(true, true);

    QVERIFY(picture->saveAsOwnFile((m_dir.path() + QStringLiteral("/./same.jpg")).toStdString()));
    QCOMPARE(picture->fullPath(), own);
    QCOMPARE(picture->materialId(), materialId);
    QVERIFY(picture->isLibraryPicture());
    QVERIFY(!picture->isModified());
    QCOMPARE(material->getColorTag(), Ovrana::ColorTagRed);
    QCOMPARE(storedRows(*m_database, materialId).size(), 3);
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("same*")}, QDir::Files), QStringList{"same.jpg"});
}

void TestTakedSave::openByIdAppliesStoredRows()
{
    const QString path = m_dir.filePath("by-id.jpg");
    QVERIFY(writeTestFile(path, "bytes"));
    Ovrana::MaterialManager library;
    QVERIFY(addLibraryEntry(library, path, "stored.jpg"));
    QVERIFY(m_database->insertMaterialExtendData(materialId, {row("R1", 0xFFFF0000u, 3, 2550)}));

    Ovrana::MaterialTakedManager registry;
    Ovrana::TakedPictureMakers makers;
    // A parse that leaves the picture marked, as reading rules may do.
    makers.parse = [](const std::string &file) -> Ovrana::TakedMaterial * {
        TestPicture *picture = TestPicture::parse(file);
        if (picture) {
            picture->addRule(0, "G", 1, 0, 0.0f);
            picture->addRule(1, "R1", 2, 0, 0.0f);
            picture->setModified(true, true);
        }
        return picture;
    };
    registry.setPictureMakers(makers);
    int takedId = -1;
    QVERIFY(registry.addMaterialTakedById(takedId, materialId));
    auto *picture = static_cast<TestPicture *>(registry.materialTaked(takedId));
    QVERIFY(picture);
    const Ovrana::RuleSettings stored = picture->rules[1]->getSettings();
    QCOMPARE(stored.alarmThreshold, 25.5f);
    QCOMPARE(std::uint32_t(stored.colour), 0xFFFF0000u);
    QCOMPARE(stored.alarmMode, 3);
    QCOMPARE(picture->rules[0]->getSettings().colour, 1);
    QCOMPARE(picture->materialId(), materialId);
    QCOMPARE(picture->getInfo().fileName, std::string("stored.jpg"));
    QVERIFY(!picture->isModified());
}

void TestTakedSave::failedInsertInDatabaseKeepsOldRows()
{
    std::unique_ptr<TestPicture> picture(libraryPicture("boom.jpg"));
    QVERIFY(picture->saveToFile(""));
    const QStringList saved = storedRows(*m_database, materialId);
    QCOMPARE(saved.size(), 3);

    QSqlQuery side(QSqlDatabase::database(sideConnection));
    QVERIFY(side.exec(QStringLiteral("CREATE TRIGGER refuse_boom BEFORE INSERT ON material_extend_data "
                                     "WHEN NEW.rule_name = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    picture->addRule(3, "boom", 1, 1, 1.0f);
    QVERIFY(!picture->saveToFile(""));
    QCOMPARE(storedRows(*m_database, materialId), saved);
}

// The rows describe the file: a write that failed stores none of the rules
// the file does not hold.
void TestTakedSave::failedWriteKeepsRows()
{
    std::unique_ptr<TestPicture> picture(libraryPicture("unwritable.jpg"));
    QVERIFY(m_database->insertMaterialExtendData(materialId, {row("kept", 1, 1, 1)}));
    picture->setModified(true, true);
    picture->failWrite = true;
    QVERIFY(!picture->saveToFile(""));
    QCOMPARE(storedRows(*m_database, materialId), QStringList{"kept 1 1 1 0"});
    QCOMPARE(readTestFile(QString::fromStdString(picture->fullPath())), QByteArray("original"));
    QVERIFY(picture->isModified());
}

void TestTakedSave::unsavableTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("never parsed") << 1;
    QTest::newRow("plain JPEG") << 4;
}

void TestTakedSave::unsavableTypes()
{
    QFETCH(int, type);
    std::unique_ptr<TestPicture> picture(libraryPicture("plain.jpg"));
    picture->setPictureType(type);
    const QString other = m_dir.filePath("never-written.jpg");
    QVERIFY(!picture->saveToFile(other.toStdString()));
    QVERIFY(!picture->saveToFile(""));
    QVERIFY(!QFile::exists(other));
    QVERIFY(storedRows(*m_database, materialId).isEmpty());
}

void TestTakedSave::colorTagWritesDescription()
{
    const QString path = m_dir.filePath("tagged.jpg");
    QVERIFY(writeTestFile(path, plainTestJpeg()));
    TestPicture picture(path.toStdString(), 4);
    const std::string texts[2] = {"Yellow", "kept"};
    QVERIFY(picture.setColorTag(texts));
    // The description lands in the file's EXIF block, ahead of the image.
    const QByteArray written = readTestFile(path);
    QVERIFY(written.indexOf("Yellow") > 0);
    QVERIFY(written.indexOf("Yellow") < written.indexOf(QByteArray("\xFF\xDA", 2)));
    std::string now[2];
    picture.getFileRemarkTexts(now);
    QCOMPARE(now[0], std::string("Yellow"));
    QCOMPARE(now[1], std::string("kept"));
    QVERIFY(!picture.isModified());
}

void TestTakedSave::colorTagFailureLeavesPicture()
{
    TestPicture picture(m_dir.filePath("absent.jpg").toStdString(), 4);
    const std::string before[2] = {"NONE", ""};
    picture.setFileRemarkTexts(before);
    const std::string texts[2] = {"Red", ""};
    QTest::ignoreMessage(QtDebugMsg, "materialParse.setColorTag error!\n");
    QVERIFY(!picture.setColorTag(texts));
    std::string now[2];
    picture.getFileRemarkTexts(now);
    QCOMPARE(now[0], std::string("NONE"));

    TestPicture noPath("", 4);
    QTest::ignoreMessage(QtDebugMsg, "materialParse.setColorTag error!\n");
    QVERIFY(!noPath.setColorTag(texts));
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestTakedSave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_taked_save.moc"
