#include "FileDigest.h"
#include "LibraryFixture.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/material/MaterialRefreshParam.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/IdleProcesser.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <shared_mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Ovrana::Material;
using Ovrana::MaterialManager;

namespace {

std::string str(const QString &text)
{
    return text.toStdString();
}

void setLibraryFolder(const QString &folder)
{
    Ovrana::LocationsSetting().setManagePath(folder);
}

} // namespace

class TestMaterialManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpLoadMarksLostFilesAndReadsNewRows();
    void failedLostFlagWriteDoesNotStopTheLoad();
    void unfinishedImportIsKnownByName();
    void unfinishedImportsAreClearedAtStart_data();
    void unfinishedImportsAreClearedAtStart();
    void unfinishedImportRowThatCannotGo();
    void listsKeepPictureOrder();
    void stateFlagsMoveIdsBetweenLists();
    void uniqueNames_data();
    void uniqueNames();
    void timestampNames_data();
    void timestampNames();
    void copiesIntoTheLibraryFolderAreHandedBack();
    void copiesOfOneNameAtOnceKeepEveryFile();
    void copiesWaitForALibraryFolderChange();
    void factReadingReadsPicturesWhereTheyAre_data();
    void factReadingReadsPicturesWhereTheyAre();
    void factReadingEndsWithItsManager();
    void libraryFolderChangeMovesWhatItCopied();
    void libraryFolderChangeWithNothingToMove();
    void failedPathWriteKeepsTheOldFiles();
    void libraryMoveLeavesImportsTheirSources();
    void moveWithOnlyImportsOnTheirWay();
    void interruptedMoveIsSettledByTheRows_data();
    void interruptedMoveIsSettledByTheRows();
    void deletionPurgesRulesAndMemberships();
    void fileDeletionKeepsFilesOutsideTheLibraryFolder_data();
    void fileDeletionKeepsFilesOutsideTheLibraryFolder();
    void renames();
    void refreshReachesThePictureById_data();
    void refreshReachesThePictureById();

private:
    MaterialManager *loadedManager();

    LibraryFixture m_fixture;
};

void TestMaterialManager::init()
{
    QVERIFY(m_fixture.reset());
    setLibraryFolder(QString());
}

void TestMaterialManager::cleanup()
{
    LibraryFixture::dropManagers();
}

MaterialManager *TestMaterialManager::loadedManager()
{
    auto *manager = new MaterialManager();
    if (!manager->loadMaterials())
        return nullptr;
    return manager;
}

void TestMaterialManager::startUpLoadMarksLostFilesAndReadsNewRows()
{
    const QString missing = m_fixture.folder() + "/missing.jpg";
    const int lost = m_fixture.addPicture(missing, 1, 100);
    const int trashed = m_fixture.addPicture(m_fixture.folder() + "/gone.jpg", 4, 200);
    const int fresh = m_fixture.addPicture(m_fixture.writeJpeg("fresh.jpg", QSize(64, 32)), 0);
    const int back = m_fixture.addPicture(m_fixture.writeJpeg("back.jpg", QSize(48, 40)), 3, 300);

    MaterialManager *manager = loadedManager();
    QVERIFY(manager);
    QCOMPARE(manager->findMaterial(lost)->getMaterialFlag(), 3);
    QCOMPARE(m_fixture.value("SELECT material_flag FROM materials WHERE rowid = ?", {lost}).toInt(), 3);
    QCOMPARE(manager->findMaterial(trashed)->getMaterialFlag(), 4);
    QCOMPARE(*manager->trashMaterialIds(), std::vector<int>{trashed});

    // New rows and lost files that came back are read in the background.
    QVERIFY(LibraryFixture::waitFor([&] {
        return m_fixture.value("SELECT material_flag FROM materials WHERE rowid = ?", {fresh}).toInt() == 1
               && m_fixture.value("SELECT material_flag FROM materials WHERE rowid = ?", {back}).toInt() == 1;
    }));
    QCOMPARE(m_fixture.value("SELECT pixel_width FROM materials WHERE rowid = ?", {fresh}).toInt(), 64);
    QCOMPARE(m_fixture.value("SELECT type FROM materials WHERE rowid = ?", {fresh}).toInt(), 4);
    QCOMPARE(m_fixture.value("SELECT pixel_height FROM materials WHERE rowid = ?", {back}).toInt(), 40);
    QCOMPARE(m_fixture.value("SELECT material_flag FROM materials WHERE rowid = ?", {trashed}).toInt(), 4);
    QCOMPARE(manager->findMaterial(fresh)->getMaterialFlag(), 1);
    QCOMPARE(manager->findMaterial(fresh)->getPixelWidth(), 64);
    // Their names arrive with their facts and enter the name map.
    QCOMPARE(manager->findMaterialByName("fresh.jpg"), manager->findMaterial(fresh));
    QCOMPARE(manager->allMaterialIds()->size(), std::size_t(3));

    Ovrana::MaterialInfo info;
    QVERIFY(!manager->readFileInfo(info, std::string()));
}

// Rows of an import cut short carry no name yet; the library knows them by
// their file's name from the start, so importing the same files again finds
// them, and the facts read later keep that name.
void TestMaterialManager::unfinishedImportIsKnownByName()
{
    const int named = m_fixture.addPicture(m_fixture.writeJpeg("site.jpg"), 1, 100);
    const QString source = m_fixture.writeJpeg("sources/site.jpg", QSize(40, 30));
    QVERIFY(m_fixture.sql("INSERT INTO materials (file_dir, file_name, material_flag, is_reference) VALUES (?, '', 0, 1)", {source}));
    const int cut = m_fixture.value("SELECT max(rowid) FROM materials").toInt();
    const QString other = m_fixture.writeJpeg("sources/other.jpg", QSize(40, 30));
    QVERIFY(m_fixture.sql("INSERT INTO materials (file_dir, material_flag, is_reference) VALUES (?, 0, 1)", {other}));
    const int otherId = m_fixture.value("SELECT max(rowid) FROM materials").toInt();

    MaterialManager *manager = loadedManager();
    QVERIFY(manager);
    // At once, before any background reading.
    QVERIFY(manager->isNameUsed("other.jpg"));
    QCOMPARE(manager->findMaterialByName("other.jpg"), manager->findMaterial(otherId));
    QCOMPARE(manager->findMaterialByName("site.jpg"), manager->findMaterial(named));
    QCOMPARE(manager->findMaterialByName("site (2).jpg"), manager->findMaterial(cut));

    QVERIFY(LibraryFixture::waitFor([&] {
        return m_fixture.value("SELECT count(*) FROM materials WHERE material_flag = 0").toInt() == 0;
    }));
    LibraryFixture::settle();
    QCOMPARE(m_fixture.value("SELECT file_name FROM materials WHERE rowid = ?", {cut}).toString(),
             QStringLiteral("site (2).jpg"));
    QCOMPARE(manager->findMaterial(cut)->fileName(), std::string("site (2).jpg"));
    QCOMPARE(manager->findMaterialByName("site (2).jpg"), manager->findMaterial(cut));
    QCOMPARE(manager->findMaterialByName("site.jpg"), manager->findMaterial(named));
}

void TestMaterialManager::unfinishedImportsAreClearedAtStart_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("reference");
    QTest::addColumn<QString>("where"); // the row's file: source, none or library
    QTest::addColumn<bool>("cleared");

    QTest::newRow("copy failed, the row names the source") << 0 << false << "source" << true;
    QTest::newRow("copy failed, the row names no file") << 0 << false << "none" << true;
    QTest::newRow("copy in the library folder, facts unread") << 0 << false << "library" << false;
    QTest::newRow("reference, facts unread") << 0 << true << "source" << false;
    QTest::newRow("stored picture") << 1 << false << "library" << false;
}

// A row of an import whose copy never landed is not a picture of the
// library: the next start neither shows nor copies it and clears the row
// with its memberships and rules; the user's file stays as it was.
void TestMaterialManager::unfinishedImportsAreClearedAtStart()
{
    QFETCH(int, flag);
    QFETCH(bool, reference);
    QFETCH(QString, where);
    QFETCH(bool, cleared);
    const QString library = m_fixture.folder() + "/library";
    setLibraryFolder(library);
    QVERIFY(QDir(library).removeRecursively() && QDir().mkpath(library));
    const QString source = m_fixture.writeJpeg("sources/IR_9.jpg", QSize(40, 30), Qt::green);
    const QByteArray sourceSum = fileMd5(source);
    QString path = where == "source" ? source : QString();
    if (where == "library") {
        path = library + "/IR_9.jpg";
        QVERIFY(QFile::copy(source, path));
    }
    const int id = m_fixture.addPicture(path, flag, 10, QString(), reference);
    const int kept = m_fixture.addPicture(m_fixture.writeJpeg(library + "/kept.jpg"), 1, 20, "kept.jpg", false);
    QVERIFY(m_fixture.sql("INSERT INTO collections (name) VALUES ('c')"));
    for (int member : {id, kept}) {
        QVERIFY(m_fixture.sql("INSERT INTO collection_materials VALUES (1, ?)", {member}));
        QVERIFY(m_fixture.sql("INSERT INTO material_extend_data (materials_rowid, rule_name) VALUES (?, 'R')",
                              {member}));
    }

    // Read after the row above (later shoot time): once its facts are
    // written, the start-up reading is done.
    const int last = m_fixture.addPicture(m_fixture.writeJpeg("sources/last.jpg"), 0, 30, QString(), true);

    MaterialManager *manager = loadedManager();
    QVERIFY(manager);
    QVERIFY(LibraryFixture::waitFor(
        [&] { return m_fixture.value("SELECT material_flag FROM materials WHERE rowid = ?", {last}).toInt() == 1; }));
    LibraryFixture::settle();

    QCOMPARE(manager->hasMaterial(id), !cleared);
    QCOMPARE(std::count(manager->allMaterialIds()->begin(), manager->allMaterialIds()->end(), id), cleared ? 0 : 1);
    QCOMPARE(m_fixture.value("SELECT count(*) FROM materials WHERE rowid = ?", {id}).toInt(), cleared ? 0 : 1);
    QCOMPARE(m_fixture.value("SELECT count(*) FROM collection_materials WHERE materials_rowid = ?", {id}).toInt(),
             cleared ? 0 : 1);
    QCOMPARE(m_fixture.value("SELECT count(*) FROM material_extend_data WHERE materials_rowid = ?", {id}).toInt(),
             cleared ? 0 : 1);
    // Nothing of it was copied in, and the user's file is as it was.
    const QStringList expected =
        where == "library" ? QStringList{"IR_9.jpg", "kept.jpg"} : QStringList{"kept.jpg"};
    QCOMPARE(QDir(library).entryList(QDir::Files, QDir::Name), expected);
    QCOMPARE(fileMd5(source), sourceSum);
    QVERIFY(manager->hasMaterial(kept));
    QCOMPARE(m_fixture.value("SELECT count(*) FROM collection_materials WHERE materials_rowid = ?", {kept}).toInt(), 1);
}

// The row of an import cut short that the database will not let go (a full
// disk) is passed over at every start until it can go.
void TestMaterialManager::unfinishedImportRowThatCannotGo()
{
    const QString library = m_fixture.folder() + "/library";
    setLibraryFolder(library);
    QVERIFY(QDir(library).removeRecursively() && QDir().mkpath(library));
    const QString source = m_fixture.writeJpeg("sources/IR_5.jpg", QSize(40, 30), Qt::blue);
    const QByteArray sourceSum = fileMd5(source);
    const int id = m_fixture.addPicture(source, 0, 10, QString(), false);
    QVERIFY(m_fixture.sql("INSERT INTO collections (name) VALUES ('c')"));
    QVERIFY(m_fixture.sql("INSERT INTO collection_materials VALUES (1, ?)", {id}));
    QVERIFY(m_fixture.sql("CREATE TRIGGER refuse_deletes BEFORE DELETE ON materials "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    for (int start = 0; start < 2; ++start) {
        LibraryFixture::dropManagers();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("whose import did not finish are left"));
        MaterialManager *manager = loadedManager();
        QVERIFY(manager);
        auto *collections = new Ovrana::CollectionManager();
        QVERIFY(collections->loadCollections());
        LibraryFixture::settle();
        QVERIFY(!manager->hasMaterial(id));
        QVERIFY(manager->allMaterialIds()->empty());
        QVERIFY(!manager->isNameUsed("IR_5.jpg"));
        QCOMPARE(collections->getAllCollection()->getMaterialCount(), 0);
        Ovrana::Collection *custom = collections->findCollection(Ovrana::CollectionManager::CustomKind, "c");
        QVERIFY(custom);
        QCOMPARE(custom->getMaterialCount(), 0);
        QCOMPARE(QDir(library).entryList(QDir::Files), QStringList());
        QCOMPARE(fileMd5(source), sourceSum);
    }
    QCOMPARE(m_fixture.value("SELECT count(*) FROM materials").toInt(), 1);

    // Once it can, the next start clears it.
    QVERIFY(m_fixture.sql("DROP TRIGGER refuse_deletes"));
    LibraryFixture::dropManagers();
    QVERIFY(loadedManager());
    QCOMPARE(m_fixture.value("SELECT count(*) FROM materials").toInt(), 0);
    QCOMPARE(m_fixture.value("SELECT count(*) FROM collection_materials").toInt(), 0);
    QCOMPARE(fileMd5(source), sourceSum);
}

void TestMaterialManager::failedLostFlagWriteDoesNotStopTheLoad()
{
    const int lost = m_fixture.addPicture(m_fixture.folder() + "/missing.jpg", 1, 100);
    const int kept = m_fixture.addPicture(m_fixture.writeJpeg("kept.jpg", QSize(16, 16)), 1, 200);
    QVERIFY(m_fixture.sql("CREATE TRIGGER refuse_flags BEFORE UPDATE OF material_flag ON materials "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("updateMaterialFlag failed"));
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);
    // Lost in memory even though the row could not say so; the rest loads.
    QCOMPARE(manager->findMaterial(lost)->getMaterialFlag(), 3);
    QCOMPARE(m_fixture.value("SELECT material_flag FROM materials WHERE rowid = ?", {lost}).toInt(), 1);
    QVERIFY(manager->findMaterial(kept));
    QCOMPARE(manager->allMaterialIds()->size(), std::size_t(2));
}

void TestMaterialManager::listsKeepPictureOrder()
{
    const int a = m_fixture.addPicture("/x/a.jpg", 4, 30);
    const int b = m_fixture.addPicture("/x/b.jpg", 1, 30);
    const int c = m_fixture.addPicture("/x/c.jpg", 1, 50);
    const int d = m_fixture.addPicture("/x/d.jpg", 1, 30);
    const int e = m_fixture.addPicture("/x/e.jpg", 4, 10);
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);

    // Later shoot time first; the larger id first on equal times.
    QCOMPARE(*manager->allMaterialIds(), (std::vector<int>{c, d, b}));
    QCOMPARE(*manager->trashMaterialIds(), (std::vector<int>{a, e}));

    std::vector<int> list = *manager->allMaterialIds();
    int position = -7;
    QVERIFY(!manager->insertIntoIdList(list, d, 0, position));
    QCOMPARE(position, 1);
    QCOMPARE(list.size(), std::size_t(3));

    // A new shoot time re-sorts both lists at once.
    Ovrana::MaterialInfo record = manager->findMaterial(b)->getMaterialInfo();
    record.shoot_time = 60;
    manager->findMaterial(b)->setMaterialInfo({record, QImage()});
    record = manager->findMaterial(e)->getMaterialInfo();
    record.shoot_time = 40;
    manager->findMaterial(e)->setMaterialInfo({record, QImage()});
    QCOMPARE(*manager->allMaterialIds(), (std::vector<int>{b, c, d}));
    QCOMPARE(*manager->trashMaterialIds(), (std::vector<int>{e, a}));
}

void TestMaterialManager::stateFlagsMoveIdsBetweenLists()
{
    const int a = m_fixture.addPicture("/x/a.jpg", 1, 30, "a.jpg");
    const int b = m_fixture.addPicture("/x/b.jpg", 1, 20, "b.jpg");
    const int c = m_fixture.addPicture("/x/c.jpg", 1, 10, "c.jpg");
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);

    QVERIFY(!manager->setBatchMaterialFlag({}, 4));
    QVERIFY(manager->setBatchMaterialFlag({b}, 4));
    QCOMPARE(*manager->allMaterialIds(), (std::vector<int>{a, c}));
    QCOMPARE(*manager->trashMaterialIds(), std::vector<int>{b});
    QVERIFY(!manager->isNameUsed("b.jpg"));

    QVERIFY(manager->setBatchMaterialFlag({b}, 1));
    QCOMPARE(*manager->allMaterialIds(), (std::vector<int>{a, b, c}));
    QVERIFY(manager->trashMaterialIds()->empty());
    QVERIFY(manager->isNameUsed("b.jpg"));

    QVERIFY(manager->setBatchMaterialFlag({c}, 5));
    QCOMPARE(*manager->allMaterialIds(), (std::vector<int>{a, b}));
    QVERIFY(!manager->isNameUsed("c.jpg"));
    QVERIFY(manager->hasMaterial(c));
}

void TestMaterialManager::uniqueNames_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("unique");
    QTest::newRow("free") << QStringList{"other.jpg"} << "IR_0001.jpg" << "IR_0001.jpg";
    QTest::newRow("taken") << QStringList{"IR_0001.jpg"} << "IR_0001.jpg" << "IR_0001 (2).jpg";
    QTest::newRow("taken twice") << QStringList{"IR_0001.jpg", "IR_0001 (2).jpg"} << "IR_0001.jpg"
                                 << "IR_0001 (3).jpg";
    QTest::newRow("split at the first dot") << QStringList{"x.y.jpg"} << "x.y.jpg" << "x (2).y.jpg";
    QTest::newRow("no dot") << QStringList{"README"} << "README" << "README (2)";
}

void TestMaterialManager::uniqueNames()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QFETCH(QString, unique);
    for (const QString &used : taken)
        m_fixture.addPicture("/x/" + used, 1, 10, used);
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);
    QCOMPARE(QString::fromStdString(manager->makeUniqueName(str(name))), unique);
}

void TestMaterialManager::timestampNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("path") << "a/b/IR_0001.jpg" << "a/b/IR_0001" << ".jpg";
    QTest::newRow("no extension") << "IR_0001" << "IR_0001" << "";
    QTest::newRow("dot in a folder only") << "/pics.old/IR_0001" << "/pics.old/IR_0001" << "";
    QTest::newRow("dot in a folder, backslashes") << "C:\\a.b\\IR_1.jpeg" << "C:\\a.b\\IR_1" << ".jpeg";
}

void TestMaterialManager::timestampNames()
{
    QFETCH(QString, name);
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QString stamped = QString::fromStdString(MaterialManager::timestampName(str(name)));
    const QRegularExpression shape("^" + QRegularExpression::escape(before) + "(\\d{14})"
                                   + QRegularExpression::escape(after) + "$");
    const QRegularExpressionMatch match = shape.match(stamped);
    QVERIFY2(match.hasMatch(), qPrintable(stamped));
    const QDateTime stamp = QDateTime::fromString(match.captured(1), "yyyyMMddhhmmss");
    QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 5);
    QCOMPARE(MaterialManager::timestampName(std::string()), std::string());
    QCOMPARE(MaterialManager::fileNameOfPath("C:\\a\\IR_1.jpg"), std::string("IR_1.jpg"));
    QCOMPARE(MaterialManager::fileNameOfPath("/a/IR_1.jpg"), std::string("IR_1.jpg"));
}

void TestMaterialManager::copiesIntoTheLibraryFolderAreHandedBack()
{
    const QString library = m_fixture.folder() + "/library";
    QVERIFY(!m_fixture.writeJpeg(library + "/IR_1.jpg").isEmpty());
    const QString source = m_fixture.writeJpeg("import/IR_1.jpg", QSize(32, 32), Qt::blue);
    const int id = m_fixture.addPicture(source, 1, 10, "IR_1.jpg", false);
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);

    std::map<int, std::string> copies;
    // Without a library folder nothing is copied to the file system root.
    QVERIFY(!manager->copyMaterialFilesTask({id}, {str(source)}, copies));
    // Parallel lists must be parallel.
    setLibraryFolder(library);
    QVERIFY(!manager->copyMaterialFilesTask({id, id + 1}, {str(source)}, copies));
    QVERIFY(copies.empty());

    QVERIFY(manager->copyMaterialFilesTask({id}, {str(source)}, copies));
    QCOMPARE(copies.size(), std::size_t(1));
    const QString copied = QString::fromStdString(copies[id]);
    QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(library) + "/IR_1\\d{14}\\.jpg$")
                 .match(copied)
                 .hasMatch(),
             qPrintable(copied));
    QVERIFY(QFile::exists(copied));
    QVERIFY(QFile::exists(source));
    // The path is the caller's to store with the record; until then the
    // row and the picture keep the source.
    LibraryFixture::settle();
    QCOMPARE(m_fixture.value("SELECT file_dir FROM materials WHERE rowid = ?", {id}).toString(), source);
    QCOMPARE(QString::fromStdString(manager->findMaterial(id)->getFileDir()), source);
}

void TestMaterialManager::copiesOfOneNameAtOnceKeepEveryFile()
{
    const QString library = m_fixture.folder() + "/library";
    setLibraryFolder(library);
    // Three files of one name from three folders, large enough for the
    // copies to overlap: the second and third get the same stamp.
    QVector<QString> sources;
    QVector<QByteArray> contents;
    for (const QString folder : {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}) {
        QVERIFY(QDir().mkpath(m_fixture.folder() + "/" + folder));
        QByteArray bytes(8 << 20, Qt::Uninitialized);
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 31 + folder.size()) & 0xff);
        QFile file(m_fixture.folder() + "/" + folder + "/IR_2.jpg");
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        sources << file.fileName();
        contents << bytes;
    }
    const QVector<int> ids = {m_fixture.addPicture(sources[0], 1, 10, "IR_2.jpg", false),
                              m_fixture.addPicture(sources[1], 1, 10, "IR_2 (2).jpg", false),
                              m_fixture.addPicture(sources[2], 1, 10, "IR_2 (3).jpg", false)};
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);

    std::atomic<int> ready{0};
    std::atomic<int> copied{0};
    std::vector<std::map<int, std::string>> copies(3);
    const auto copy = [&](int i) {
        ++ready;
        while (ready.load() < 3) {
        }
        if (manager->copyMaterialFilesTask({ids[i]}, {str(sources[i])}, copies[std::size_t(i)]))
            ++copied;
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back(copy, i);
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(copied.load(), 3);
    const auto pathOf = [&](int id) {
        for (const std::map<int, std::string> &handed : copies) {
            const auto found = handed.find(id);
            if (found != handed.end())
                return QString::fromStdString(found->second);
        }
        return QString();
    };
    QSet<QString> targets;
    for (int i = 0; i < 3; ++i) {
        targets.insert(pathOf(ids[i]));
        QFile file(pathOf(ids[i]));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QVERIFY(file.readAll() == contents[i]);
    }
    QCOMPARE(targets.size(), 3);
}

// A library picture whose lost file is back outside the library folder
// (an old library folder) is brought in.
void TestMaterialManager::factReadingReadsPicturesWhereTheyAre_data()
{
    // The library folder may hold another picture's file of the same name.
    QTest::addColumn<bool>("nameTakenInLibrary");
    QTest::newRow("the name is free in the library folder") << false;
    QTest::newRow("another picture's file has the name") << true;
}

// A picture a move left in another folder, lost for a while and back at the
// start: its facts are read from its own file, which stays where it is, and
// no file of the library folder changes.
void TestMaterialManager::factReadingReadsPicturesWhereTheyAre()
{
    QFETCH(bool, nameTakenInLibrary);
    const QString library = m_fixture.folder() + "/managed";
    setLibraryFolder(library);
    const QString outside = m_fixture.writeJpeg("elsewhere/IR_7.jpg", QSize(64, 48), Qt::blue);
    const int back = m_fixture.addPicture(outside, 3, -1, "IR_7.jpg", false);
    const QString other = library + "/IR_7.jpg";
    int otherId = 0;
    if (nameTakenInLibrary) {
        m_fixture.writeJpeg(other, QSize(32, 24), Qt::green);
        otherId = m_fixture.addPicture(other, 1, 10, "IR_7 (2).jpg", false);
    }
    const QByteArray outsideMd5 = fileMd5(outside);
    const QByteArray otherMd5 = fileMd5(other);
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);

    QVERIFY(LibraryFixture::waitFor([&] {
        return m_fixture.value("SELECT material_flag FROM materials WHERE rowid = ?", {back}).toInt() == 1;
    }));
    LibraryFixture::settle();
    QCOMPARE(m_fixture.value("SELECT file_dir FROM materials WHERE rowid = ?", {back}).toString(), outside);
    QCOMPARE(QString::fromStdString(manager->findMaterial(back)->getFileDir()), outside);
    QCOMPARE(manager->findMaterial(back)->getPixelWidth(), 64);
    QCOMPARE(fileMd5(outside), outsideMd5);
    if (nameTakenInLibrary) {
        QCOMPARE(m_fixture.value("SELECT file_dir FROM materials WHERE rowid = ?", {otherId}).toString(), other);
        QCOMPARE(fileMd5(other), otherMd5);
        QCOMPARE(QDir(library).entryList(QDir::Files | QDir::Hidden), QStringList{"IR_7.jpg"});
    } else {
        QCOMPARE(QDir(library).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

void TestMaterialManager::copiesWaitForALibraryFolderChange()
{
    const QString library = m_fixture.folder() + "/library";
    setLibraryFolder(library);
    const QString source = m_fixture.writeJpeg("import/IR_3.jpg");
    const int id = m_fixture.addPicture(source, 1, 10, "IR_3.jpg", false);
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);

    // A folder change holds the lock alone: no copy may land meanwhile.
    std::unique_lock<std::shared_mutex> change(MaterialManager::libraryFolderLock);
    std::atomic<bool> done{false};
    std::map<int, std::string> copies;
    std::thread copier([&] {
        manager->copyMaterialFilesTask({id}, {str(source)}, copies);
        done = true;
    });
    QTest::qWait(150);
    const bool doneWhileHeld = done.load();
    const bool landedWhileHeld = QFile::exists(library + "/IR_3.jpg");
    change.unlock();
    copier.join();
    QVERIFY(!doneWhileHeld);
    QVERIFY(!landedWhileHeld);
    QCOMPARE(QString::fromStdString(copies[id]), library + "/IR_3.jpg");
    QVERIFY(QFile::exists(library + "/IR_3.jpg"));
}

// The program ends while the start still reads pictures: the reading stops
// at the next picture instead of holding the ending program.
void TestMaterialManager::factReadingEndsWithItsManager()
{
    // The first file answers only when the test says so, as a slow drive
    // would; the others would be read at once.
    const QString slow = m_fixture.folder() + "/slow.jpg";
    QVERIFY(::mkfifo(QFile::encodeName(slow).constData(), 0600) == 0);
    m_fixture.addPicture(slow, 0, 10);
    std::vector<int> waiting;
    for (int i = 0; i < 5; ++i)
        waiting.push_back(m_fixture.addPicture(m_fixture.writeJpeg(QStringLiteral("later-%1.jpg").arg(i)), 0, 20 + i));
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);
    // The reading waits for the slow file; the program ends meanwhile.
    int fifo = -1;
    QVERIFY(LibraryFixture::waitFor(
        [&fifo, &slow] { return (fifo = ::open(QFile::encodeName(slow).constData(), O_WRONLY | O_NONBLOCK)) >= 0; },
        30000));
    delete manager;

    // The slow file answers with nothing; the reading goes on to its end.
    ::close(fifo);
    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    QVERIFY(LibraryFixture::waitFor([pool] { return pool->busyCount() == 0 && pool->queuedCount() == 0; }, 30000));
    // Free-time tasks run in order: once this one ran, a write the reading
    // posted has run too.
    bool idleRan = false;
    Ovrana::postIdleTask([&idleRan] { idleRan = true; });
    QVERIFY(LibraryFixture::waitFor([&idleRan] { return idleRan; }, 30000));
    for (int id : waiting)
        QCOMPARE(m_fixture.value("SELECT material_flag FROM materials WHERE rowid = ?", {id}).toInt(), 0);
}

void TestMaterialManager::libraryFolderChangeMovesWhatItCopied()
{
    const QString oldFolder = m_fixture.folder() + "/old";
    const QString newFolder = m_fixture.folder() + "/new";
    setLibraryFolder(oldFolder);
    const int x = m_fixture.addPicture(m_fixture.writeJpeg(oldFolder + "/x.jpg"), 1, 30, "x.jpg", false);
    const int y = m_fixture.addPicture(m_fixture.writeJpeg(oldFolder + "/y.jpg"), 1, 20, "y.jpg", false);
    const int missing = m_fixture.addPicture(oldFolder + "/z.jpg", 1, 10, "z.jpg", false);
    const int referenced = m_fixture.addPicture(m_fixture.writeJpeg("ref.jpg"), 1, 5, "ref.jpg", true);
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);

    QVERIFY(!manager->changeLibraryDirectory(oldFolder, nullptr, 10000));
    QVERIFY(!manager->changeLibraryDirectory(QString(), nullptr, 10000));

    std::atomic<int> progressed{0};
    // The file of z.jpg is gone: its copy fails, the others go on.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^copy materialDir: +" + QRegularExpression::escape(oldFolder + "/z.jpg")
                                            + " failed\\.$"));
    std::vector<std::vector<int>> movedFiles;
    connect(manager, &MaterialManager::signalMaterialFilesMoved,
            [&](const std::vector<int> &ids) { movedFiles.push_back(ids); });
    Ovrana::LibraryMoveResult told;
    int tellings = 0;
    QVERIFY(manager->changeLibraryDirectory(newFolder, [&](int step) { progressed += step; }, 10000,
                                            [&](const Ovrana::LibraryMoveResult &result) {
                                                told = result;
                                                ++tellings;
                                            }));
    // Two copies of a third each, then the last step of 100 on the GUI thread.
    QVERIFY(LibraryFixture::waitFor([&] { return progressed.load() == 33 + 33 + 100; }));
    // The end tells what moved and which file stayed where it was.
    QCOMPARE(tellings, 1);
    QCOMPARE(told.folder, newFolder.toStdString());
    QCOMPARE(told.moved, (std::vector<int>{x, y}));
    QCOMPARE(told.stayed, (std::map<int, std::string>{{missing, (oldFolder + "/z.jpg").toStdString()}}));
    QCOMPARE(movedFiles, (std::vector<std::vector<int>>{{x, y}}));

    for (int id : {x, y}) {
        const QString path = m_fixture.value("SELECT file_dir FROM materials WHERE rowid = ?", {id}).toString();
        QCOMPARE(QFileInfo(path).path(), newFolder);
        QVERIFY(QFile::exists(path));
        QCOMPARE(QString::fromStdString(manager->findMaterial(id)->getFileDir()), path);
    }
    QVERIFY(!QFile::exists(oldFolder + "/x.jpg"));
    QVERIFY(!QFile::exists(oldFolder + "/y.jpg"));
    QCOMPARE(m_fixture.value("SELECT file_dir FROM materials WHERE rowid = ?", {missing}).toString(),
             oldFolder + "/z.jpg");
    QCOMPARE(m_fixture.value("SELECT file_dir FROM materials WHERE rowid = ?", {referenced}).toString(),
             m_fixture.folder() + "/ref.jpg");
    QVERIFY(QFile::exists(m_fixture.folder() + "/ref.jpg"));
}

void TestMaterialManager::libraryFolderChangeWithNothingToMove()
{
    const QString newFolder = m_fixture.folder() + "/empty-new";
    setLibraryFolder(m_fixture.folder() + "/current");
    m_fixture.addPicture(m_fixture.writeJpeg("outside.jpg"), 1, 10, "outside.jpg", true);
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^copyOrigMgmtMaterialsToNew failed\\. ori: .*current +new: +"
                                                          + QRegularExpression::escape(newFolder) + "$"));
    QVERIFY(!manager->changeLibraryDirectory(newFolder, nullptr, 10000));
    QVERIFY(!QFileInfo::exists(newFolder));
}

void TestMaterialManager::failedPathWriteKeepsTheOldFiles()
{
    const QString oldFolder = m_fixture.folder() + "/keep";
    const QString newFolder = m_fixture.folder() + "/refused";
    setLibraryFolder(oldFolder);
    const QString original = m_fixture.writeJpeg(oldFolder + "/k.jpg");
    const int id = m_fixture.addPicture(original, 1, 30, "k.jpg", false);
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);
    QVERIFY(m_fixture.sql("CREATE TRIGGER refuse_dirs BEFORE UPDATE OF file_dir ON materials "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"));

    std::atomic<int> steps{0};
    QTest::ignoreMessage(QtWarningMsg, "size 1");
    std::vector<std::vector<int>> movedFiles;
    connect(manager, &MaterialManager::signalMaterialFilesMoved,
            [&](const std::vector<int> &ids) { movedFiles.push_back(ids); });
    Ovrana::LibraryMoveResult told;
    QVERIFY(manager->changeLibraryDirectory(newFolder, [&](int) { ++steps; }, 10000,
                                            [&](const Ovrana::LibraryMoveResult &result) { told = result; }));
    // The copy's step, then the last one on the GUI thread.
    QVERIFY(LibraryFixture::waitFor([&] { return steps.load() == 2; }));
    // Nothing moved: the picture is told as left where it was.
    QVERIFY(told.moved.empty());
    QCOMPARE(told.stayed, (std::map<int, std::string>{{id, original.toStdString()}}));
    QVERIFY(movedFiles.empty());

    QCOMPARE(m_fixture.value("SELECT file_dir FROM materials WHERE rowid = ?", {id}).toString(), original);
    QCOMPARE(QString::fromStdString(manager->findMaterial(id)->getFileDir()), original);
    QVERIFY(QFile::exists(original));
    QCOMPARE(QDir(newFolder).entryList(QDir::Files), QStringList());
}

void TestMaterialManager::libraryMoveLeavesImportsTheirSources()
{
    const QString oldFolder = m_fixture.folder() + "/importing-old";
    const QString newFolder = m_fixture.folder() + "/importing-new";
    setLibraryFolder(oldFolder);
    const int stored = m_fixture.addPicture(m_fixture.writeJpeg(oldFolder + "/x.jpg"), 1, 30, "x.jpg", false);
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);
    // Two pictures of the user's being imported: one copy has landed, the
    // other has not started.
    const QString waiting = m_fixture.writeJpeg("mine/waiting.jpg", QSize(64, 48), Qt::green);
    const QString landing = m_fixture.writeJpeg("mine/landed.jpg", QSize(64, 48), Qt::blue);
    const QByteArray waitingMd5 = fileMd5(waiting);
    const QByteArray landingMd5 = fileMd5(landing);
    MaterialManager::IdList ids;
    QVERIFY(manager->addBatchNewMaterial(ids, {str(waiting), str(landing)}, false));
    QCOMPARE(ids.size(), std::size_t(2));
    std::map<int, std::string> copies;
    QVERIFY(manager->copyMaterialFilesTask({ids[1]}, {str(landing)}, copies));
    QCOMPARE(QString::fromStdString(manager->importedCopyPath(ids[1])), oldFolder + "/landed.jpg");

    Ovrana::LibraryMoveResult told;
    bool ended = false;
    // From a worker, as the preferences run it.
    std::thread mover([&] {
        manager->changeLibraryDirectory(newFolder, nullptr, 10000, [&](const Ovrana::LibraryMoveResult &result) {
            told = result;
            ended = true;
        });
    });
    const bool moved = LibraryFixture::waitFor([&] { return ended; }, 20000);
    mover.join();
    QVERIFY(moved);

    // The user's files are whole; the library's files, the landed copy too,
    // are in the new folder and nothing is left in the old one.
    QCOMPARE(fileMd5(waiting), waitingMd5);
    QCOMPARE(fileMd5(landing), landingMd5);
    QCOMPARE(told.moved, (std::vector<int>{stored, ids[1]}));
    QVERIFY(told.stayed.empty());
    QCOMPARE(m_fixture.value("SELECT file_dir FROM materials WHERE rowid = ?", {stored}).toString(),
             newFolder + "/x.jpg");
    QCOMPARE(QDir(oldFolder).entryList(QDir::Files), QStringList());
    QCOMPARE(Ovrana::LocationsSetting().managePath(), newFolder);
    QVERIFY(Ovrana::LocationsSetting().libraryMoveTarget().isEmpty());

    // The import stores the landed copy where it is now, and the copy that
    // had not started lands in the new folder.
    QVERIFY(manager->isAwaitingCopy(ids[1]));
    Ovrana::MaterialInfo record;
    record.rowid = ids[1];
    record.file_dir = copies[ids[1]];
    manager->carryIntoImportedCopy(record);
    QCOMPARE(QString::fromStdString(record.file_dir), newFolder + "/landed.jpg");
    QCOMPARE(fileMd5(newFolder + "/landed.jpg"), landingMd5);
    copies.clear();
    QVERIFY(manager->copyMaterialFilesTask({ids[0]}, {str(waiting)}, copies));
    QCOMPARE(QString::fromStdString(copies[ids[0]]), newFolder + "/waiting.jpg");
    QCOMPARE(fileMd5(newFolder + "/waiting.jpg"), waitingMd5);
    QCOMPARE(fileMd5(waiting), waitingMd5);
}

void TestMaterialManager::moveWithOnlyImportsOnTheirWay()
{
    const QString oldFolder = m_fixture.folder() + "/first";
    const QString newFolder = m_fixture.folder() + "/second";
    setLibraryFolder(oldFolder);
    QVERIFY(QDir().mkpath(newFolder));
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);
    const QString source = m_fixture.writeJpeg("mine/only.jpg");
    const QByteArray sourceMd5 = fileMd5(source);
    MaterialManager::IdList ids;
    QVERIFY(manager->addBatchNewMaterial(ids, {str(source)}, false));

    // Nothing to move: the library changes folder, and the copy lands there.
    Ovrana::LibraryMoveResult told;
    int tellings = 0;
    QVERIFY(manager->changeLibraryDirectory(newFolder, nullptr, 10000, [&](const Ovrana::LibraryMoveResult &result) {
        told = result;
        ++tellings;
    }));
    QCOMPARE(tellings, 1);
    QVERIFY(told.moved.empty() && told.stayed.empty());
    QCOMPARE(Ovrana::LocationsSetting().managePath(), newFolder);
    std::map<int, std::string> copies;
    QVERIFY(manager->copyMaterialFilesTask(ids, {str(source)}, copies));
    QCOMPARE(QString::fromStdString(copies[ids[0]]), newFolder + "/only.jpg");
    QCOMPARE(fileMd5(source), sourceMd5);
}

void TestMaterialManager::interruptedMoveIsSettledByTheRows_data()
{
    // Where the rows were when the program stopped in the middle of a move.
    QTest::addColumn<bool>("rowsMoved");
    QTest::newRow("rows written for the new folder") << true;
    QTest::newRow("rows not written yet") << false;
}

void TestMaterialManager::interruptedMoveIsSettledByTheRows()
{
    QFETCH(bool, rowsMoved);
    const QString oldFolder = m_fixture.folder() + "/before";
    const QString newFolder = m_fixture.folder() + "/after";
    setLibraryFolder(oldFolder);
    QVERIFY(Ovrana::LocationsSetting().setLibraryMoveTarget(newFolder));
    const QString kept = m_fixture.writeJpeg(oldFolder + "/a.jpg");
    const QString copy = m_fixture.writeJpeg(newFolder + "/a.jpg");
    // A copy cut short, and a file of the user's put there meanwhile.
    const QString partial = m_fixture.writeBytes("after/b.jpg.Xy12Ab", QByteArray(100, 'b'));
    const QString mine = m_fixture.writeJpeg(newFolder + "/b.jpg", QSize(64, 48), Qt::green);
    const int id = m_fixture.addPicture(rowsMoved ? copy : kept, 1, 10, "a.jpg", false);
    const QString other = m_fixture.writeJpeg(oldFolder + "/b.jpg");
    m_fixture.addPicture(rowsMoved ? newFolder + "/b.jpg" : other, 1, 20, "b.jpg", false);
    m_fixture.addPicture(m_fixture.writeJpeg("ref.jpg"), 1, 5, "ref.jpg", true);

    MaterialManager *manager = loadedManager();
    QVERIFY(manager);
    QCOMPARE(Ovrana::LocationsSetting().managePath(), rowsMoved ? newFolder : oldFolder);
    QVERIFY(Ovrana::LocationsSetting().libraryMoveTarget().isEmpty());
    QCOMPARE(QString::fromStdString(manager->findMaterial(id)->getFileDir()), rowsMoved ? copy : kept);
    // The copies of a move cut short before its rows go, so the move can be
    // made again; the library's files and the user's stay.
    QCOMPARE(QFile::exists(copy), rowsMoved);
    QCOMPARE(QFile::exists(partial), rowsMoved);
    QVERIFY(QFile::exists(mine));
    QVERIFY(QFile::exists(kept));
    QVERIFY(QFile::exists(other));
}

void TestMaterialManager::deletionPurgesRulesAndMemberships()
{
    const int gone = m_fixture.addPicture("/x/gone.jpg", 4, 10, "gone.jpg");
    const int kept = m_fixture.addPicture("/x/kept.jpg", 1, 20, "kept.jpg");
    QVERIFY(m_fixture.sql("INSERT INTO collections (name) VALUES ('c')"));
    for (int id : {gone, kept}) {
        QVERIFY(m_fixture.sql("INSERT INTO collection_materials VALUES (1, ?)", {id}));
        QVERIFY(m_fixture.sql("INSERT INTO material_extend_data (materials_rowid, rule_name) VALUES (?, 'R')", {id}));
    }
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);

    QVERIFY(manager->deleteBatchMaterial({gone}));
    QVERIFY(!manager->hasMaterial(gone));
    QVERIFY(manager->trashMaterialIds()->empty());
    QCOMPARE(m_fixture.column("SELECT rowid FROM materials"), QVariantList{kept});
    QCOMPARE(m_fixture.column("SELECT materials_rowid FROM collection_materials"), QVariantList{kept});
    QCOMPARE(m_fixture.column("SELECT materials_rowid FROM material_extend_data"), QVariantList{kept});

    // File deletion: an unknown id deletes nothing; a missing file is passed over.
    setLibraryFolder(m_fixture.folder());
    const QString file = m_fixture.writeJpeg("delete-me.jpg");
    // A path list shorter than its id list changes nothing.
    QVERIFY(!manager->modBatchMaterialDir({kept}, {}));
    QCOMPARE(QString::fromStdString(manager->findMaterial(kept)->getFileDir()), QString("/x/kept.jpg"));
    QVERIFY(manager->modBatchMaterialDir({kept}, {str(file)}));
    QVERIFY(!manager->deleteBatchOriginalFile({kept, 4242}));
    QVERIFY(QFile::exists(file));
    QVERIFY(manager->deleteBatchOriginalFile({kept}));
    QVERIFY(!QFile::exists(file));
    QVERIFY(manager->deleteBatchOriginalFile({kept}));
}

void TestMaterialManager::fileDeletionKeepsFilesOutsideTheLibraryFolder_data()
{
    QTest::addColumn<QString>("relative"); // the picture's path from the fixture folder
    QTest::addColumn<bool>("deleted");

    QTest::newRow("in the library folder") << "library/a.jpg" << true;
    QTest::newRow("through a link to the library folder") << "link/a.jpg" << true;
    QTest::newRow("the user's folder") << "sources/a.jpg" << false;
    QTest::newRow("climbing out of the library folder") << "library/../sources/a.jpg" << false;
    QTest::newRow("below the library folder") << "library/inner/a.jpg" << false;
    QTest::newRow("a folder named like the library's") << "library2/a.jpg" << false;
}

// Only files in the library folder are the library's to delete: a row that
// names a file elsewhere (an older version's import cut short) loses its
// row, never the user's file.
void TestMaterialManager::fileDeletionKeepsFilesOutsideTheLibraryFolder()
{
    QFETCH(QString, relative);
    QFETCH(bool, deleted);
    const QString root = m_fixture.folder();
    setLibraryFolder(root + "/library");
    for (const char *folder : {"library/inner", "sources", "library2"})
        QVERIFY(QDir(root).mkpath(folder));
    QVERIFY(QFileInfo(root + "/link").isSymLink() || QFile::link(root + "/library", root + "/link"));
    const QString path = root + "/" + relative;
    m_fixture.writeJpeg(QDir::cleanPath(path));
    const QByteArray sum = fileMd5(path);
    QVERIFY(!sum.isEmpty());
    const int id = m_fixture.addPicture(path, 1, 10, "a.jpg", false);
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);

    if (!deleted)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Not a file of the library folder; kept:"));
    QVERIFY(manager->deleteBatchOriginalFile({id}));
    QCOMPARE(QFileInfo::exists(path), !deleted);
    if (!deleted)
        QCOMPARE(fileMd5(path), sum);
}

void TestMaterialManager::renames()
{
    const int a = m_fixture.addPicture("/x/a.jpg", 1, 20, "a.jpg");
    m_fixture.addPicture("/x/b.jpg", 1, 10, "b.jpg");
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);

    QVERIFY(!manager->renameWithSoleNewName("a.jpg", "b.jpg"));
    QVERIFY(!manager->renameWithSoleNewName("a.jpg", "a.jpg"));
    QVERIFY(!manager->renameWithSoleNewName("nobody.jpg", "c.jpg"));
    QCOMPARE(manager->findMaterial(a)->fileName(), std::string("a.jpg"));

    QVERIFY(manager->renameWithSoleNewName("a.jpg", "c.jpg"));
    QCOMPARE(manager->findMaterialByName("c.jpg"), manager->findMaterial(a));
    QVERIFY(!manager->isNameUsed("a.jpg"));
    QCOMPARE(m_fixture.value("SELECT file_name FROM materials WHERE rowid = ?", {a}).toString(), QString("c.jpg"));
    QCOMPARE(m_fixture.value("SELECT file_dir FROM materials WHERE rowid = ?", {a}).toString(), QString("/x/a.jpg"));
}

void TestMaterialManager::refreshReachesThePictureById_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("all data, after a save") << int(Ovrana::MaterialRefreshParam::AllData);
    QTest::newRow("colour tag") << int(Ovrana::MaterialRefreshParam::ColorTag);
}

// A refresh after a save reaches the picture with that id, not the one that
// bears its old name now, and writes no file: the opened picture wrote its
// own.
void TestMaterialManager::refreshReachesThePictureById()
{
    QFETCH(int, kind);
    const QString pathA = m_fixture.writeJpeg("a.jpg", QSize(64, 48), Qt::red);
    const QString pathB = m_fixture.writeJpeg("b.jpg", QSize(64, 48), Qt::blue);
    const int a = m_fixture.addPicture(pathA, 1, 20, "a.jpg");
    const int b = m_fixture.addPicture(pathB, 1, 10, "b.jpg");
    MaterialManager *manager = loadedManager();
    QVERIFY(manager);
    QVERIFY(manager->renameWithSoleNewName("a.jpg", "old.jpg"));
    QVERIFY(manager->renameWithSoleNewName("b.jpg", "a.jpg"));
    const QByteArray md5A = fileMd5(pathA);
    const QByteArray md5B = fileMd5(pathB);
    const auto color = [this](int id) {
        return m_fixture.value("SELECT color FROM materials WHERE rowid = ?", {id}).toInt();
    };
    const int tagB = manager->findMaterial(b)->getColorTag();
    QVERIFY(tagB != Ovrana::ColorTagGreen);

    Ovrana::MaterialRefreshParam request;
    request.kind = kind;
    request.descriptionTexts[0] = "Green";
    manager->refreshMaterial(a, request);
    QCOMPARE(manager->findMaterial(a)->getColorTag(), Ovrana::ColorTagGreen);
    QVERIFY(LibraryFixture::waitFor([&] { return color(a) == Ovrana::ColorTagGreen; }));
    QCOMPARE(m_fixture.value("SELECT file_name FROM materials WHERE rowid = ?", {a}).toString(), QString("old.jpg"));
    QCOMPARE(int(manager->findMaterial(b)->getColorTag()), tagB);
    QCOMPARE(color(b), tagB);
    LibraryFixture::settle();
    QCOMPARE(fileMd5(pathA), md5A);
    QCOMPARE(fileMd5(pathB), md5B);

    // An id the library does not know changes nothing.
    request.descriptionTexts[0] = "Red";
    manager->refreshMaterial(b + 100, request);
    QCOMPARE(manager->findMaterial(a)->getColorTag(), Ovrana::ColorTagGreen);
    QCOMPARE(int(manager->findMaterial(b)->getColorTag()), tagB);
}

int main(int argc, char *argv[])
{
    TestMaterialManager test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_material_manager.moc"
