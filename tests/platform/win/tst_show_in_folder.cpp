// Which file manager call showing a file in its folder makes, recorded
// through the hook so that nothing is launched.
#include "platform/win/WinShowInFolder.h"

#include <QDir>
#include <QUrl>
#include <QtTest>

using winplatform::ShowInFolderCall;

// Swaps the file manager's availability and the launch itself for test hooks, then compares what
// showInFolder and openWithDesktop hand to the recorder. Table rows feed one function with a path
// and a bus answer; the other tests cover relative paths, empty paths and opening a path itself. A
// test has to install its hooks before the call, and the recorder runs inside that call, so
// results are checked right after it. The hooks outlive a test function, which is why cleanup
// resets them.
class TestShowInFolder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void recordedCall_data();
    void recordedCall();
    void relativePathIsMadeAbsolute();
    void emptyPathStartsNothing();
    void openWithDesktopGivesThePathItself();
};

void TestShowInFolder::cleanup()
{
    // The recorder lambdas hold references to locals of the test that just ended, so one left
    // installed could write to dead variables. Qt Test runs cleanup after each data row too.
    winplatform::setShowInFolderRecorderForTests({});
    winplatform::setFileManagerOnBusAnswerForTests({});
}

void TestShowInFolder::recordedCall_data()
{
    // path and onBus are inputs; viaBus, program and arguments describe the expected call.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("onBus");
    QTest::addColumn<bool>("viaBus");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("file, bus") << "/home/u/Reports/r.pdf" << true << true << "ShowItems"
                               << QStringList{"file:///home/u/Reports/r.pdf", QString()};
    // xdg-open gets the containing folder as a plain path, not a URL of the file:
    // /home/u/Reports/r.pdf becomes /home/u/Reports.
    QTest::newRow("file, fallback") << "/home/u/Reports/r.pdf" << false << false << "xdg-open"
                                    << QStringList{"/home/u/Reports"};
    QTest::newRow("folder, bus") << "/home/u/Reports" << true << true << "ShowItems"
                                 << QStringList{"file:///home/u/Reports", QString()};
    QTest::newRow("folder, fallback opens its parent")
        << "/home/u/Reports" << false << false << "xdg-open" << QStringList{"/home/u"};
    // One argument each: a blank, quote or semicolon never splits or runs anything.
    QTest::newRow("spaces, bus") << "/home/u/My Reports/a b.odt" << true << true << "ShowItems"
                                 << QStringList{"file:///home/u/My%20Reports/a%20b.odt", QString()};
    QTest::newRow("spaces, fallback") << "/home/u/My Reports/a b.odt" << false << false << "xdg-open"
                                      << QStringList{"/home/u/My Reports"};
    QTest::newRow("shell characters, fallback")
        << "/tmp/x\"; rm -rf ~; \"/r.pdf" << false << false << "xdg-open"
        << QStringList{"/tmp/x\"; rm -rf ~; \""};
    // A raw # would begin the URL's fragment and a raw % an escape, so 50% #1.pdf has to become
    // 50%25%20%231.pdf.
    QTest::newRow("hash and percent, bus") << "/tmp/50% #1.pdf" << true << true << "ShowItems"
                                           << QStringList{"file:///tmp/50%25%20%231.pdf", QString()};
}

void TestShowInFolder::recordedCall()
{
    QFETCH(QString, path);
    QFETCH(bool, onBus);
    QFETCH(bool, viaBus);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);

    winplatform::setFileManagerOnBusAnswerForTests([onBus] { return onBus; });
    int calls = 0;
    QString recordedPath;
    ShowInFolderCall recorded;
    winplatform::setShowInFolderRecorderForTests([&](const QString &p, const ShowInFolderCall &c) {
        ++calls;
        recordedPath = p;
        recorded = c;
    });

    QVERIFY(winplatform::showInFolder(path));
    // Exactly one record also rules out a bus call followed by the fallback.
    QCOMPARE(calls, 1);
    QCOMPARE(recordedPath, path);
    QCOMPARE(recorded.viaFileManagerBus, viaBus);
    QCOMPARE(recorded.program, program);
    QCOMPARE(recorded.arguments, arguments);
    // Decoding the URL must give back the very path passed in. The fallback is left out because
    // its argument is the parent folder.
    if (viaBus)
        QCOMPARE(QUrl(recorded.arguments.first()).toLocalFile(), path);
}

void TestShowInFolder::relativePathIsMadeAbsolute()
{
    winplatform::setFileManagerOnBusAnswerForTests([] { return false; });
    QString recordedPath;
    ShowInFolderCall recorded;
    winplatform::setShowInFolderRecorderForTests([&](const QString &p, const ShowInFolderCall &c) {
        recordedPath = p;
        recorded = c;
    });

    QVERIFY(winplatform::showInFolder(QStringLiteral("sub/r.pdf")));
    // The path is resolved before its parent is taken: with /w as the current folder, the recorder
    // gets /w/sub/r.pdf and the argument is /w/sub.
    QCOMPARE(recordedPath, QDir::current().absoluteFilePath(QStringLiteral("sub/r.pdf")));
    QCOMPARE(recorded.arguments, QStringList{QDir::current().absoluteFilePath(QStringLiteral("sub"))});
}

void TestShowInFolder::emptyPathStartsNothing()
{
    int calls = 0;
    winplatform::setShowInFolderRecorderForTests([&](const QString &, const ShowInFolderCall &) { ++calls; });
    QVERIFY(!winplatform::showInFolder(QString()));
    QCOMPARE(calls, 0);
    // An empty program is how the call builder says there is nothing to start, whichever way its
    // second argument is set.
    QVERIFY(winplatform::showInFolderCall(QString(), true).program.isEmpty());
    QVERIFY(winplatform::showInFolderCall(QString(), false).program.isEmpty());
}

// A folder or file opened itself, never its parent, as one argument; the
// bus is not asked.
void TestShowInFolder::openWithDesktopGivesThePathItself()
{
    // Answering true makes the test sharper: if the bus had a say here, viaFileManagerBus could
    // come out true below.
    winplatform::setFileManagerOnBusAnswerForTests([] { return true; });
    QStringList paths;
    QList<ShowInFolderCall> calls;
    winplatform::setShowInFolderRecorderForTests([&](const QString &p, const ShowInFolderCall &c) {
        paths << p;
        calls << c;
    });
    QVERIFY(winplatform::openWithDesktop(QStringLiteral("/home/u/My Reports")));
    QVERIFY(winplatform::openWithDesktop(QStringLiteral("/tmp/x\"; rm -rf ~; \"/plan.csv")));
    QVERIFY(!winplatform::openWithDesktop(QString()));
    QCOMPARE(paths, (QStringList{"/home/u/My Reports", "/tmp/x\"; rm -rf ~; \"/plan.csv"}));
    // The refused empty path leaves no record, so three requests give two calls.
    QCOMPARE(calls.size(), 2);
    for (int i = 0; i < calls.size(); ++i) {
        QVERIFY(!calls.at(i).viaFileManagerBus);
        QCOMPARE(calls.at(i).program, QStringLiteral("xdg-open"));
        QCOMPARE(calls.at(i).arguments, QStringList{paths.at(i)});
    }
}

QTEST_GUILESS_MAIN(TestShowInFolder)
#include "tst_show_in_folder.moc"
