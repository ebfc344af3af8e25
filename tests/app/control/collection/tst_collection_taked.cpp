#include "../material/LibraryFixture.h"
#include "../takedMaterial/TakedTestPicture.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "senv/svc/task/ErrorCode.h"

#include <QSignalSpy>
#include <QtTest>

using Ovrana::MaterialTakedManager;
using Ovrana::TakedCollection;

class TestCollectionTaked : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void freeTimeAddReportsEachItem();
    void openPictureIsShownNotCopied_data();
    void openPictureIsShownNotCopied();
    void capacityOf256();
    void referencesAcrossTwoCollections();
    void managerInToolMode();

private:
    QString picture(const QString &name);

    LibraryFixture m_fixture;
    MaterialTakedManager *m_registry = nullptr;
    std::unique_ptr<TakedCollection> m_work;
    std::unique_ptr<TakedCollection> m_report;
};

void TestCollectionTaked::init()
{
    m_registry = new MaterialTakedManager;
    Ovrana::TakedPictureMakers makers;
    makers.parse = [](const std::string &path) -> Ovrana::TakedMaterial * { return TestPicture::parse(path); };
    makers.createForPath = [](const std::string &path) -> Ovrana::TakedMaterial * {
        return QFile::exists(QString::fromStdString(path)) ? new TestPicture(path, 4) : nullptr;
    };
    m_registry->setPictureMakers(makers);
    m_work = std::make_unique<TakedCollection>(-6, "WorkCollection", 0, 0);
    m_report = std::make_unique<TakedCollection>(-7, "ReportCollection", 0, 0);
}

void TestCollectionTaked::cleanup()
{
    m_work.reset();
    m_report.reset();
    delete m_registry;
    m_registry = nullptr;
}

QString TestCollectionTaked::picture(const QString &name)
{
    return m_fixture.writeBytes(name, QByteArray("picture bytes of ") + name.toUtf8());
}

void TestCollectionTaked::freeTimeAddReportsEachItem()
{
    const QString missing = m_fixture.folder() + "/not-a-picture.jpg";
    const std::vector<std::string> paths{picture("a.jpg").toStdString(), missing.toStdString(),
                                         picture("c.jpg").toStdString()};
    QStringList events;
    TakedCollection *work = m_work.get();
    connect(work, &TakedCollection::signalMaterialsBatchParseBegin, this,
            [&](Ovrana::muint32 n) { events << QString("begin %1").arg(n); });
    connect(work, &TakedCollection::signalMaterialParseStart, this,
            [&](Ovrana::muint32 i) { events << QString("start %1").arg(i); });
    connect(work, &TakedCollection::signalMaterialParseFinish, this, [&](Ovrana::muint32 id, bool failed) {
        events << QString("finish %1 %2").arg(failed ? 0 : int(id) > 0 ? 1 : -1).arg(failed);
    });
    connect(work, &TakedCollection::signalAddEnd, this, [&](Ovrana::muint32 n) { events << QString("end %1").arg(n); });
    connect(work, &TakedCollection::signalMaterialsBatchParseEnd, this,
            [&](Ovrana::muint32 n) { events << QString("batch end %1").arg(n); });

    QVERIFY(work->addMaterialsByPath(paths));
    QCOMPARE(events, QStringList{"begin 3"});
    QVERIFY(LibraryFixture::waitFor([&] { return !work->isParsing() && events.size() == 9; }));
    QCOMPARE(events, (QStringList{"begin 3", "start 0", "finish 1 0", "start 1", "finish 0 1", "start 2",
                                  "finish 1 0", "end 2", "batch end 2"}));
    QCOMPARE(work->takedIdCount(), 2);
    QCOMPARE(work->getTakedMaterial(work->takedIdAt(1))->fullPath(), paths[2]);
    // The failed item's code and text stay with the GUI thread.
    QCOMPARE(cplusplusx::lastErrorCode().major, 3);
    QCOMPARE(cplusplusx::lastErrorCode().minor, 0xE10113);
    QCOMPARE(QString::fromStdString(cplusplusx::lastErrorText()), "addMaterials() error : path=" + missing);
    // The taked ids are never listed as library ids.
    QVERIFY(work->getMaterialIds().empty());
}

void TestCollectionTaked::openPictureIsShownNotCopied_data()
{
    QTest::addColumn<QString>("openedBy");
    QTest::addColumn<QString>("askedBy");
    QTest::newRow("path, then the same path") << "path" << "path";
    QTest::newRow("path, then a link to it") << "path" << "link";
    QTest::newRow("path, then a roundabout path") << "path" << "roundabout";
    QTest::newRow("path, then its library id") << "path" << "id";
    QTest::newRow("library id, then the id") << "id" << "id";
    QTest::newRow("library id, then its file") << "id" << "path";
    // The library knows a picture by its id, whatever its file is called now.
    QTest::newRow("library id, then the id of a moved file") << "id" << "moved id";
}

// An item whose picture is open already is not opened a second time: two
// copies in memory would each save over what the other saved. The held
// picture is announced instead, and counted, in the add that asked for it.
void TestCollectionTaked::openPictureIsShownNotCopied()
{
    QFETCH(QString, openedBy);
    QFETCH(QString, askedBy);

    // A library of this test's own, gone with it.
    LibraryFixture library;
    QVERIFY(library.reset());
    const QString file = library.writeBytes("open.jpg", "picture bytes of open.jpg");
    const QString other = library.writeBytes("other.jpg", "picture bytes of other.jpg");
    const QString link = library.folder() + "/link.jpg";
    QFile::remove(link);
    QVERIFY(QFile::link(file, link));
    const int libraryId = library.addPicture(file, 1);
    const int otherId = library.addPicture(other, 1);
    QVERIFY(libraryId > 0 && otherId > 0);
    auto *materials = new Ovrana::MaterialManager();
    QVERIFY(materials->loadMaterials());

    TakedCollection *work = m_work.get();
    QVERIFY(openedBy == "id" ? work->addMaterials({libraryId}) : work->addMaterialsByPath({file.toStdString()}));
    QVERIFY(LibraryFixture::waitFor([&] { return !work->isParsing() && work->takedIdCount() == 1; }));
    const int opened = work->takedIdAt(0);
    QCOMPARE(work->alreadyOpenCount(), 0);
    if (askedBy == "moved id") {
        const QString moved = library.folder() + "/moved.jpg";
        QFile::remove(moved);
        QVERIFY(QFile::rename(file, moved));
        QVERIFY(library.sql("UPDATE materials SET file_dir = ? WHERE rowid = ?", {moved, libraryId}));
        delete materials;
        QVERIFY((new Ovrana::MaterialManager())->loadMaterials());
    }
    QVERIFY(QDir(library.folder()).mkpath("sub"));
    const QString asked = askedBy == "link" ? link
                          : askedBy == "roundabout" ? library.folder() + "/sub/../open.jpg"
                                                    : file;
    if (askedBy.endsWith("id"))
        QCOMPARE(work->openedTakedIdOfLibraryPicture(libraryId), opened);
    else
        QCOMPARE(work->openedTakedIdOfFile(asked.toStdString()), opened);
    QCOMPARE(work->openedTakedIdOfFile(other.toStdString()), -1);
    QCOMPARE(work->openedTakedIdOfLibraryPicture(otherId), -1);

    QStringList events;
    connect(work, &TakedCollection::signalMaterialParseStart, this,
            [&](Ovrana::muint32 i) { events << QString("start %1").arg(i); });
    connect(work, &TakedCollection::signalMaterialParseFinish, this, [&](Ovrana::muint32 id, bool failed) {
        events << (failed ? QString("failed") : id == unsigned(opened) ? QString("copy") : QString("opened"));
    });
    connect(work, &TakedCollection::signalMaterialAlreadyOpen, this, [&](Ovrana::muint32 id) {
        events << (id == unsigned(opened) ? QString("shown") : QString("other shown"));
    });
    QSignalSpy ends(work, &TakedCollection::signalMaterialsBatchParseEnd);
    // Asked for twice in one add, beside a picture that is not open.
    if (askedBy.endsWith("id"))
        QVERIFY(work->addMaterials({libraryId, otherId, libraryId}));
    else
        QVERIFY(work->addMaterialsByPath({asked.toStdString(), other.toStdString(), asked.toStdString()}));
    QVERIFY(LibraryFixture::waitFor([&] { return ends.count() == 1 && !work->isParsing(); }));
    QCOMPARE(events, (QStringList{"start 0", "shown", "start 1", "opened", "start 2", "shown"}));
    QCOMPARE(ends.at(0).at(0).toInt(), 1);
    QCOMPARE(work->alreadyOpenCount(), 2);
    QCOMPARE(work->takedIdCount(), 2);
    QCOMPARE(work->takedIdAt(0), opened);
    QCOMPARE(m_registry->materialTaked(opened)->refCount(), 1);
    QVERIFY(work->failedPaths().empty());
}

void TestCollectionTaked::capacityOf256()
{
    std::vector<std::string> paths;
    for (int i = 0; i < 250; ++i)
        paths.push_back(picture(QStringLiteral("p%1.jpg").arg(i)).toStdString());
    std::vector<int> takedIds{99};
    QVERIFY(m_work->addMaterialsChecked(takedIds, paths));
    QCOMPARE(takedIds.size(), std::size_t(250));
    QCOMPARE(m_work->takedIds(), takedIds);

    // 250 held: 7 more are refused before anything is announced.
    std::vector<std::string> more;
    for (int i = 250; i < 257; ++i)
        more.push_back(picture(QStringLiteral("p%1.jpg").arg(i)).toStdString());
    bool announced = false;
    connect(m_work.get(), &TakedCollection::signalMaterialsBatchParseBegin, this, [&] { announced = true; });
    QVERIFY(!m_work->addMaterialsByPath(more));
    QVERIFY(!announced);
    QVERIFY(!m_work->addMaterialsChecked(takedIds, std::vector<std::string>(7, paths[0])));
    QVERIFY(takedIds.empty());
    QVERIFY(m_work->addMaterialIdsChecked({}));

    for (int i = 0; i < 6; ++i) {
        int takedId = 0;
        QVERIFY(!m_work->isFull());
        QVERIFY(m_work->addTakedMaterial(takedId, paths[std::size_t(i)]));
    }
    QVERIFY(m_work->isFull());
    int takedId = 0;
    QVERIFY(!m_work->addTakedMaterial(takedId, paths[0]));
    QCOMPARE(m_work->getMaterialCount(), 256);

    // Pictures open already take no place: asking for them again is shown.
    QVERIFY(!m_work->addMaterialsByPath({more[0]}));
    QSignalSpy shown(m_work.get(), &TakedCollection::signalMaterialAlreadyOpen);
    QVERIFY(m_work->addMaterialsByPath({paths[10], paths[11]}));
    QVERIFY(LibraryFixture::waitFor([&] { return shown.count() == 2 && !m_work->isParsing(); }));
    QCOMPARE(shown.at(0).at(0).toInt(), m_work->takedIdAt(10));
    QCOMPARE(m_work->getMaterialCount(), 256);
}

void TestCollectionTaked::referencesAcrossTwoCollections()
{
    int takedId = 0;
    QVERIFY(m_work->addTakedMaterial(takedId, picture("shared.jpg").toStdString()));
    QCOMPARE(m_work->takedIds(), std::vector<int>{takedId});
    QVERIFY(m_report->retainAll({takedId}));
    QCOMPARE(m_registry->materialTaked(takedId)->refCount(), 2);
    QCOMPARE(m_report->pictureTypeOf(takedId), 4);
    QCOMPARE(m_report->pictureTypeOf(takedId + 1), 1);
    QVERIFY(!m_report->getTakedMaterial(takedId + 1));

    QVERIFY(m_work->releaseTakedMaterial(takedId));
    QVERIFY(m_registry->containsTakedId(takedId));
    QVERIFY(!m_work->releaseTakedMaterial(takedId));

    bool cleared = false;
    m_report->setTaskFinishedCallback([&] { cleared = true; });
    QVERIFY(m_report->clear());
    QVERIFY(cleared);
    QVERIFY(m_report->isEmpty());
    QVERIFY(!m_registry->containsTakedId(takedId));

    // A list with an id of no picture is taken but refused.
    QVERIFY(!m_report->retainAll({4242}));
}

void TestCollectionTaked::managerInToolMode()
{
    Ovrana::CollectionManager manager;
    QVERIFY(!manager.getWorkCollection());
    QVERIFY(manager.createTakedCollections(0));
    QVERIFY(qobject_cast<TakedCollection *>(manager.getWorkCollection()));
    QCOMPARE(manager.getReportCollection()->getId(), -7);
    QCOMPARE(manager.getBasicReportCollection()->getId(), -8);
    QVERIFY(!manager.getAllCollection());
    QVERIFY(!manager.loadCollections());
}

int main(int argc, char *argv[])
{
    TestCollectionTaked test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_collection_taked.moc"
