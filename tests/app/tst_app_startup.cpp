// Start-up helpers of the program's entry: the OpenGL switch-off up to the
// first window and the display probe whose connection outlives the question.
#include "app/GlIntegrationGuard.h"
#include "platform/win/WinDisplayResolution.h"

#include <QFile>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <QTest>

using Ovrana::GlIntegrationGuard;

class TestAppStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void glGuardSetsOnlyWhileAlive_data();
    void glGuardSetsOnlyWhileAlive();
    void glGuardReleaseEarly();

    void probeWithoutDisplay();
    void probeReadsScreenSize();

private:
    QByteArray m_savedGl;
    bool m_hadGl = false;
    QByteArray m_savedDisplay;
    bool m_hadDisplay = false;
};

void TestAppStartup::init()
{
    m_hadGl = qEnvironmentVariableIsSet(GlIntegrationGuard::variableName());
    m_savedGl = qgetenv(GlIntegrationGuard::variableName());
    m_hadDisplay = qEnvironmentVariableIsSet("DISPLAY");
    m_savedDisplay = qgetenv("DISPLAY");
}

void TestAppStartup::cleanup()
{
    if (m_hadGl)
        qputenv(GlIntegrationGuard::variableName(), m_savedGl);
    else
        qunsetenv(GlIntegrationGuard::variableName());
    if (m_hadDisplay)
        qputenv("DISPLAY", m_savedDisplay);
    else
        qunsetenv("DISPLAY");
}

void TestAppStartup::glGuardSetsOnlyWhileAlive_data()
{
    QTest::addColumn<bool>("userSet");
    QTest::addColumn<QByteArray>("userValue");
    QTest::addColumn<QByteArray>("whileAlive");

    QTest::newRow("not set") << false << QByteArray() << QByteArray("none");
    QTest::newRow("user chose glx") << true << QByteArray("xcb_glx") << QByteArray("xcb_glx");
    QTest::newRow("user chose none") << true << QByteArray("none") << QByteArray("none");
    QTest::newRow("set but empty") << true << QByteArray() << QByteArray();
}

// The user's own choice is never overridden, and nothing is left behind for
// programs started later.
void TestAppStartup::glGuardSetsOnlyWhileAlive()
{
    QFETCH(bool, userSet);
    QFETCH(QByteArray, userValue);
    QFETCH(QByteArray, whileAlive);
    const char *name = GlIntegrationGuard::variableName();
    if (userSet)
        qputenv(name, userValue);
    else
        qunsetenv(name);

    {
        GlIntegrationGuard guard;
        QCOMPARE(qEnvironmentVariableIsSet(name), true);
        QCOMPARE(qgetenv(name), whileAlive);
    }
    QCOMPARE(qEnvironmentVariableIsSet(name), userSet);
    QCOMPARE(qgetenv(name), userValue);
}

void TestAppStartup::glGuardReleaseEarly()
{
    const char *name = GlIntegrationGuard::variableName();
    qunsetenv(name);
    GlIntegrationGuard guard;
    QCOMPARE(qgetenv(name), QByteArray("none"));
    guard.release();
    QVERIFY(!qEnvironmentVariableIsSet(name));

    // A value set after the release is somebody else's and stays.
    qputenv(name, "xcb_egl");
    guard.release();
    QCOMPARE(qgetenv(name), QByteArray("xcb_egl"));
}

void TestAppStartup::probeWithoutDisplay()
{
    qunsetenv("DISPLAY");
    int width = -7;
    int height = -9;
    winplatform::DisplayProbe probe;
    QVERIFY(!probe.primaryResolution(&width, &height));
    QCOMPARE(width, -7);
    QCOMPARE(height, -9);
    QVERIFY(!probe.primaryResolution(nullptr, &height));
    probe.release();
    probe.release();
    QVERIFY(!winplatform::primaryDisplayResolution(&width, &height));
}

// Against a virtual X server of a known size: the answer is the screen's,
// it stays the same after the connection is closed, and a display that
// cannot be reached answers false.
void TestAppStartup::probeReadsScreenSize()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed");
    // A display of its own: a number another server holds (this test of
    // another build, run beside it) is passed over. The server that owns a
    // display writes its process id into the display's lock file.
    QProcess server;
    QString display;
    for (int attempt = 0; attempt < 20 && display.isEmpty(); ++attempt) {
        const QString candidate = QStringLiteral(":%1").arg(350 + (QCoreApplication::applicationPid() + attempt) % 200);
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(candidate.mid(1));
        const QString lock = QStringLiteral("/tmp/.X%1-lock").arg(candidate.mid(1));
        // Without -noreset the server resets when its last client leaves,
        // and a connection made meanwhile fails: the probe connects twice.
        server.start(xvfb, {candidate, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1279x1024x24"),
                            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QVERIFY(server.waitForStarted());
        const auto ownsDisplay = [&] {
            QFile file(lock);
            return QFile::exists(socket) && file.open(QIODevice::ReadOnly)
                   && file.readAll().trimmed().toLongLong() == server.processId();
        };
        QTRY_VERIFY_WITH_TIMEOUT(ownsDisplay() || server.state() != QProcess::Running, 60000);
        if (server.state() == QProcess::Running)
            display = candidate;
        else
            server.waitForFinished();
    }
    if (display.isEmpty())
        QSKIP("Xvfb did not start");
    qputenv("DISPLAY", display.toLatin1());

    int width = 0;
    int height = 0;
    {
        winplatform::DisplayProbe probe;
        QVERIFY(probe.primaryResolution(&width, &height));
        QCOMPARE(width, 1279);
        QCOMPARE(height, 1024);
        probe.release();
        width = height = 0;
        QVERIFY(probe.primaryResolution(&width, &height));
        QCOMPARE(width, 1279);
        QCOMPARE(height, 1024);
    }
    width = height = 0;
    QVERIFY(winplatform::primaryDisplayResolution(&width, &height));
    QCOMPARE(QSize(width, height), QSize(1279, 1024));

    server.terminate();
    QVERIFY(server.waitForFinished(10000));
    qputenv("DISPLAY", display.toLatin1());
    width = height = 5;
    QVERIFY(!winplatform::primaryDisplayResolution(&width, &height));
    QCOMPARE(QSize(width, height), QSize(5, 5));
}

QTEST_GUILESS_MAIN(TestAppStartup)
#include "tst_app_startup.moc"
