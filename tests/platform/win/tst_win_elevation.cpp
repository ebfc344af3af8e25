// Administrator rights: what counts as elevated and what the elevated
// relaunch answers; it never starts a process.
#include "platform/win/WinElevation.h"

#include <QCoreApplication>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// Compares the elevation check with the effective user id, then fixes its answer through a hook to
// see what relaunchElevated returns for different command lines. In each row the expected result
// equals the elevation answer, whatever the arguments are. The first test needs the real answer,
// so cleanup must clear the hook.
class WinElevationTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void elevatedIsEffectiveRoot();
    void relaunch_data();
    void relaunch();
};

void WinElevationTest::cleanup()
{
    winplatform::setElevatedAnswerForTests({});
}

void WinElevationTest::elevatedIsEffectiveRoot()
{
    // Comparing with geteuid lets the test pass both as root and as an ordinary user.
    QCOMPARE(winplatform::isProcessElevated(), geteuid() == 0);
}

void WinElevationTest::relaunch_data()
{
    QTest::addColumn<bool>("elevated");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("result");

    const QString program = QStringLiteral("/opt/korvessa/Korvessa");
    QTest::newRow("relaunched, still not elevated") << false << QStringList{program, "runas"} << false;
    QTest::newRow("first start, not elevated") << false << QStringList{program} << false;
    QTest::newRow("other second argument") << false << QStringList{program, "--help"} << false;
    QTest::newRow("runas later on the line") << false << QStringList{program, "x", "runas"} << false;
    QTest::newRow("already elevated") << true << QStringList{program} << true;
    QTest::newRow("relaunched and elevated") << true << QStringList{program, "runas"} << true;
}

void WinElevationTest::relaunch()
{
    QFETCH(bool, elevated);
    QFETCH(QStringList, arguments);
    QFETCH(bool, result);
    winplatform::setElevatedAnswerForTests([elevated] { return elevated; });
    // Confirms that the hook took effect before the relaunch result is judged by it.
    QCOMPARE(winplatform::isProcessElevated(), elevated);
    QCOMPARE(winplatform::relaunchElevated(arguments), result);
    // Nothing was started: this process has no child.
    QCOMPARE(waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means no child exists at all; with WNOHANG a running child would have given 0 and an
    // exited one its pid. errno must be read before another call changes it.
    QCOMPARE(errno, ECHILD);
}

QTEST_GUILESS_MAIN(WinElevationTest)
#include "tst_win_elevation.moc"
