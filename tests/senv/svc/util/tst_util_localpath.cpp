// Typed local paths: which open which folder, which are malformed; the
// breadcrumb nodes of a path and back.
#include "senv/svc/util/LocalPathRule.h"

#include <QtTest>

using namespace Ovrana;

class TestLocalPath : public QObject
{
    Q_OBJECT

private slots:
    void openablePath_data();
    void openablePath();
    void crumbNodes_data();
    void crumbNodes();
};

void TestLocalPath::openablePath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");

    QTest::newRow("root") << "/" << "/";
    QTest::newRow("absolute") << "/home/user" << "/home/user";
    QTest::newRow("one trailing slash dropped") << "/home/user/" << "/home/user";
    QTest::newRow("doubled slash") << "/home//user" << "";
    QTest::newRow("leading doubled slash") << "//home" << "";
    QTest::newRow("two trailing slashes") << "/home//" << "";
    QTest::newRow("relative") << "home/user" << "";
    QTest::newRow("dot relative") << "./home" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("spaces kept") << "/my pics/a b" << "/my pics/a b";
}

void TestLocalPath::openablePath()
{
    QFETCH(QString, text);
    QFETCH(QString, opened);
    QCOMPARE(LocalPathRule::openablePath(text), opened);
}

void TestLocalPath::crumbNodes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("nodes");

    QTest::newRow("root") << "/" << QStringList{QString()};
    QTest::newRow("absolute") << "/home/user" << QStringList{QString(), "home", "user"};
    QTest::newRow("backslash is a name character") << "/a\\b" << QStringList{QString(), "a\\b"};
}

void TestLocalPath::crumbNodes()
{
    QFETCH(QString, path);
    QFETCH(QStringList, nodes);
    QCOMPARE(LocalPathRule::crumbNodes(path), nodes);
    QCOMPARE(LocalPathRule::joinCrumbNodes(nodes), path);
}

QTEST_APPLESS_MAIN(TestLocalPath)
#include "tst_util_localpath.moc"
