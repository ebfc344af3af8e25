// The start-up load places its pictures into the lists at once; the lists
// must come out exactly as placing each picture at its place one by one.
#include "LibraryFixture.h"

#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"

#include <QtTest>

#include <random>
#include <vector>

using Ovrana::MaterialManager;

class TestMaterialLoadOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadOrderAsOneByOne_data();
    void loadOrderAsOneByOne();
    void secondLoadKeepsTheLists();

private:
    LibraryFixture m_fixture;
};

void TestMaterialLoadOrder::init()
{
    QVERIFY(m_fixture.reset());
}

void TestMaterialLoadOrder::cleanup()
{
    LibraryFixture::dropManagers();
}

void TestMaterialLoadOrder::loadOrderAsOneByOne_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("distinctTimes"); // 0: some rows without a shoot time
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("all the same time") << 40 << 1;
    QTest::newRow("few times") << 300 << 7;
    QTest::newRow("unique times") << 300 << 100000;
    QTest::newRow("times missing") << 200 << 0;
}

void TestMaterialLoadOrder::loadOrderAsOneByOne()
{
    QFETCH(int, rows);
    QFETCH(int, distinctTimes);
    std::mt19937 random(unsigned(rows * 31 + distinctTimes));
    QVERIFY(m_fixture.sql(QStringLiteral("BEGIN")));
    for (int i = 0; i < rows; ++i) {
        const int flag = (random() % 5 == 0) ? 4 : 3; // trash or lost
        const qint64 time = distinctTimes == 0 ? (random() % 3 == 0 ? -1 : qint64(random() % 50))
                                               : qint64(1500000000 + random() % unsigned(distinctTimes));
        QVERIFY(m_fixture.addPicture(QStringLiteral("/x/%1.jpg").arg(i), flag, time) > 0);
    }
    QVERIFY(m_fixture.sql(QStringLiteral("COMMIT")));

    auto *manager = new MaterialManager();
    QVERIFY(manager->loadMaterials());
    const std::vector<int> all = *manager->allMaterialIds();
    const std::vector<int> trash = *manager->trashMaterialIds();
    QCOMPARE(int(all.size() + trash.size()), rows);

    // The same pictures placed one at a time, in the load's row order.
    std::vector<int> allOneByOne, trashOneByOne;
    const QVariantList ids = m_fixture.column(
        QStringLiteral("SELECT rowid FROM materials ORDER BY shoot_time ASC"));
    for (const QVariant &id : ids) {
        const bool inTrash = manager->findMaterial(id.toInt())->getMaterialFlag() == 4;
        QVERIFY(manager->insertIntoIdList(inTrash ? trashOneByOne : allOneByOne, id.toInt()));
    }
    QCOMPARE(all, allOneByOne);
    QCOMPARE(trash, trashOneByOne);
}

// A load into lists that already hold pictures places only the new ones.
void TestMaterialLoadOrder::secondLoadKeepsTheLists()
{
    const int a = m_fixture.addPicture("/x/a.jpg", 3, 30);
    const int b = m_fixture.addPicture("/x/b.jpg", 4, 20);
    auto *manager = new MaterialManager();
    QVERIFY(manager->loadMaterials());
    const int c = m_fixture.addPicture("/x/c.jpg", 3, 40);
    const int d = m_fixture.addPicture("/x/d.jpg", 3, 10);
    const int e = m_fixture.addPicture("/x/e.jpg", 4, 50);
    QVERIFY(manager->loadMaterials());
    QCOMPARE(*manager->allMaterialIds(), (std::vector<int>{c, a, d}));
    QCOMPARE(*manager->trashMaterialIds(), (std::vector<int>{e, b}));
}

int main(int argc, char *argv[])
{
    TestMaterialLoadOrder test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_material_load_order.moc"
