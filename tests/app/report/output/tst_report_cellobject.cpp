/*
 * Checks a registry that maps class names to functions making cell objects: what it lists at the
 * start, how it treats a name registered twice, and what create answers for known and unknown
 * names. The registry keeps its entries between the test functions, so their order matters: the
 * first needs it untouched, and the last looks up OtherCell, which the second registers. Qt Test
 * runs the slots in the order of their declaration.
 */
#include "app/report/output/CellObject.h"

#include <QtTest>

using Ovrana::CellObject;

namespace {

class OtherCell : public CellObject
{
public:
    QString className() const override { return QStringLiteral("OtherCell"); }
};

} // namespace

class CellObjectTest : public QObject
{
    Q_OBJECT

private slots:
    void registeredBeforeMain();
    void registeringAgainKeepsOneEntry();
    void creatorsByName_data();
    void creatorsByName();
};

void CellObjectTest::registeredBeforeMain()
{
    // Runs first: nothing in this test has registered anything yet.
    QCOMPARE(CellObject::registeredNames(), QStringList({QStringLiteral("CellObject")}));
}

void CellObjectTest::registeringAgainKeepsOneEntry()
{
    const int before = CellObject::registeredNames().size();
    QVERIFY(!CellObject::registerCreator());
    QVERIFY(!CellObject::registerCreator());
    QCOMPARE(CellObject::registeredNames().count(QStringLiteral("CellObject")), 1);
    QCOMPARE(CellObject::registeredNames().size(), before);

    QVERIFY(CellObject::registerCreator(QStringLiteral("OtherCell"), [] { return std::make_unique<OtherCell>(); }));
    QVERIFY(!CellObject::registerCreator(QStringLiteral("OtherCell"), [] { return std::make_unique<OtherCell>(); }));
    // An empty creator is refused even under a new name, so only one of the five calls adds an
    // entry.
    QVERIFY(!CellObject::registerCreator(QStringLiteral("Empty"), CellObject::Creator()));
    QCOMPARE(CellObject::registeredNames().size(), before + 1);
}

void CellObjectTest::creatorsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("made");
    QTest::newRow("CellObject") << "CellObject" << "CellObject";
    QTest::newRow("registered later") << "OtherCell" << "OtherCell";
    QTest::newRow("unknown") << "TextCell" << "";
    QTest::newRow("case matters") << "cellobject" << "";
    QTest::newRow("empty") << "" << "";
}

void CellObjectTest::creatorsByName()
{
    QFETCH(QString, name);
    QFETCH(QString, made);
    const std::unique_ptr<CellObject> object = CellObject::create(name);
    // A null object becomes a null string, which compares equal to the empty one in the table.
    QCOMPARE(object ? object->className() : QString(), made);
}

QTEST_GUILESS_MAIN(CellObjectTest)
#include "tst_report_cellobject.moc"
