/*
 * Drives one TServer through start-up, use and release inside a single process. main builds it
 * before any test and server() hands it out, so the tests share its caches, task queues,
 * subscriptions and managers. Qt Test runs the slots in declared order: initTestCase brings the
 * server up, the middle tests use what that set up, and releaseStopsEverything has to come last
 * because it stops the workers and destroys the managers. Work is mostly handed over from a plain
 * thread or queued, then awaited with QTRY macros, which turn the event loop the server needs to
 * deliver it.
 */
#include "app/TServer.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/task/BackgroundWorkGroup.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/util/FreedMemory.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#include <unistd.h>
#endif

using Ovrana::TServer;

namespace {

// The cast is unchecked. It holds because main constructs a TServer as the application object
// before the tests run.
TServer *server()
{
    return static_cast<TServer *>(qApp);
}

// CountedEvent carries this type and Subscriber counts it. OtherEvent further down takes the next
// number, so that no Subscriber is registered for it.
const QEvent::Type publishedType = static_cast<QEvent::Type>(QEvent::User + 7);

// Counts how often instances are destroyed, to see an event deleted once.
class CountedEvent : public QEvent
{
public:
    explicit CountedEvent(std::atomic<int> *destroyed)
        : QEvent(publishedType)
        , m_destroyed(destroyed)
    {
    }
    ~CountedEvent() override { ++*m_destroyed; }

private:
    // Owned by the test and must outlive the event. It is atomic because an event may be created
    // on one thread and destroyed on another.
    std::atomic<int> *m_destroyed;
};

class Subscriber : public QObject
{
public:
    int received = 0;

protected:
    // Consumes the published type and passes the rest on, so QObject's own events keep working.
    bool event(QEvent *e) override
    {
        if (e->type() == publishedType) {
            ++received;
            return true;
        }
        return QObject::event(e);
    }
};

// Leaves a one-byte file, closed when the QFile goes out of scope. A failing QVERIFY returns from
// this helper alone; the calling test carries on with the failure recorded.
void writeFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

// Everything here runs on one application object, initialised once in tool
// mode (no single-instance guard, so parallel test runs do not collide).
class TestAppServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUpLeavesItsState();
    void cachesHaveTheirFixedBudgets();
    void largeBlocksAreReusedUntilGivenBack();
    void execOnMainCoalescesABurst();
    void execOnMainKeysAreSeparate();
    void execOnMainIdleRunsThroughTheFreeTimeQueue();
    void throwingTasksDoNotStopTheProgram();
    void runOnMainSkipsAnEmptyTask();
    void subscribeAndPublish();
    void invalidSubscriptions();
    void notifyShowsTextAsToolTip_data();
    void notifyShowsTextAsToolTip();
    void notifySwallowsFontChanges();
    void styleAndSheet();
    void releaseStopsEverything();
};

// Plants the old cache before init, because clearing it is part of start-up; startUpLeavesItsState
// then looks at what remains. If this function fails, Qt Test skips the other tests.
void TestAppServer::initTestCase()
{
    // A previous run's cache: a file, a folder with content and a hidden file.
    const QString cache = Ovrana::LocationsSetting::cacheFolder();
    QVERIFY(QDir().mkpath(cache + "sub/deeper"));
    writeFile(cache + "1.dat");
    writeFile(cache + "sub/deeper/2.dat");
    writeFile(cache + ".keep");

    Ovrana::CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    // Handed back unchanged by commandLineValues, which the next test compares.
    options.values = QStringList{"a.jpg", "b.jpg"};
    // Nothing lies beside the test program: no style plugin, no resource file.
    QTest::ignoreMessage(QtDebugMsg, "[scc][COvrApplication::LoadStyle]The COvrStyle does not exist.");
    // ignoreMessage also expects the message: the test fails if it is not printed. It must
    // therefore be registered before init runs.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("resource file not loaded"));
    QVERIFY(server()->init(options));
}

void TestAppServer::startUpLeavesItsState()
{
    QCOMPARE(TServer::instance(), server());
    QCOMPARE(server()->runMode(), 1);
    QCOMPARE(server()->commandLineValues(), QStringList({"a.jpg", "b.jpg"}));
    QCOMPARE(server()->productName(), QStringLiteral("Korvessa"));
    QCOMPARE(server()->organizationName(), QStringLiteral("vuruvazuza"));
    QVERIFY(server()->isCustomBranding());

    const QString cache = Ovrana::LocationsSetting::cacheFolder();
    // 1.dat and the whole sub tree are gone, while the hidden file stays. Without QDir::Hidden in
    // the filter .keep would not be listed and its survival would go unnoticed.
    QCOMPARE(QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{".keep"});

    // The record's settings reach the file once the event loop turns.
    QFile record(QDir::homePath() + "/Public/Korvessa/UserRecord.ini");
    QTRY_VERIFY(record.exists());
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QByteArray recordText = record.readAll();
    QVERIFY(recordText.contains("[BaseRecord]"));
    QVERIFY(recordText.contains("RecordVersion=V1.1.0"));

    cplusplusx::BackgroundWorkGroup *pool = cplusplusx::BackgroundWorkGroup::instance();
    QVERIFY(pool);
    const int hardware = static_cast<int>(std::thread::hardware_concurrency());
    // Two hardware threads are left free, within limits: 8 give 6 workers, 2 give 0 and so the
    // minimum of 2, and 64 give 62, cut to 32. hardware_concurrency may return 0 when it cannot
    // tell, which also ends at 2.
    QCOMPARE(pool->workerCount(), qBound(2, hardware - 2, 32));
    QVERIFY(Ovrana::IdleProcesser::instance());
    QCOMPARE(Ovrana::IdleProcesser::instance()->thread()->priority(), QThread::IdlePriority);
}

void TestAppServer::cachesHaveTheirFixedBudgets()
{
    // Fixed amounts, whatever the report or the pictures open.
    QCOMPARE(server()->commonFreeCache().memoryBudget(), 268435456u);
    // 2047 MiB, one MiB short of 2 GiB, so the figure still fits a signed 32-bit integer.
    QCOMPARE(server()->commonFreeCache().diskBudget(), 2146435072u);
    QCOMPARE(server()->reportPixmapCache().memoryBudget(), 8388608u);
    QCOMPARE(server()->reportPixmapCache().diskBudget(), 0u);

    // A block of more than 64 MiB is still the large cache's to hold.
    std::vector<char> block(size_t(65) << 20);
    // insert takes the contents over and leaves the vector empty; an id of 0 would mean the block
    // was not accepted.
    const int id = server()->commonFreeCache().insert(block);
    QVERIFY(id != 0);
    QVERIFY(block.empty());
    // An exact comparison, 68157440 bytes, so it relies on the cache holding nothing else at this
    // point. Removing the block brings the figure back to 0 for the tests that follow.
    QCOMPARE(server()->commonFreeCache().memoryInUse(), qint64(65) << 20);
    QVERIFY(server()->commonFreeCache().remove(id));
    QCOMPARE(server()->commonFreeCache().memoryInUse(), qint64(0));
}

namespace {

#ifdef __GLIBC__
// Multiplies the resident page count, the second field of statm, by the page size. Returns -1 when
// the file cannot be opened or parsed, which the caller rejects by asking for values above 0.
long residentBytes()
{
    long pages = 0, resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return -1;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? resident * sysconf(_SC_PAGESIZE) : -1;
}
#endif

} // namespace

// A picture-sized block made again on a worker thread comes from the
// thread's arena, without a new mapping to fault in: the program leaves the
// allocator its own thresholds. Once given back explicitly, the freed
// block's pages leave the program.
void TestAppServer::largeBlocksAreReusedUntilGivenBack()
{
#ifndef __GLIBC__
    QSKIP("the allocator's figures are glibc's");
#else
    // 8 MiB is above glibc's initial threshold for giving a block its own mapping. Freeing such a
    // mapped block raises the threshold, so the second round can be served from the arena.
    constexpr size_t kBlock = size_t(8) << 20;
    size_t mappedBefore = 0;
    size_t mappedWhileHeld = 0;
    long residentFreed = -1;
    long residentReturned = -1;
    std::thread worker([&] {
        for (int round = 0; round < 2; ++round) {
            // Both figures are overwritten in each round, so the values compared after the join
            // are those of the second round. A block mapped anew would raise the mapped total by
            // at least kBlock; one from the arena leaves it lower than that.
            mappedBefore = mallinfo2().hblkhd;
            char *bytes = static_cast<char *>(std::malloc(kBlock));
            if (!bytes)
                return;
            // Writing to the block makes its pages resident; untouched pages would not show up in
            // residentBytes.
            std::memset(bytes, round + 1, kBlock);
            // The block must really be made and freed.
            asm volatile("" : : "r"(bytes) : "memory");
            mappedWhileHeld = mallinfo2().hblkhd;
            std::free(bytes);
        }
        // Measured on the worker while it is still alive, right before and after
        // returnFreedMemory, so that the thread's end plays no part in the difference.
        residentFreed = residentBytes();
        Ovrana::returnFreedMemory();
        residentReturned = residentBytes();
    });
    worker.join();
    QVERIFY2(mappedWhileHeld < mappedBefore + kBlock,
             qPrintable(QStringLiteral("the second block was mapped anew: %1 bytes mapped before it, %2 with it")
                            .arg(mappedBefore)
                            .arg(mappedWhileHeld)));
    // Also catches a failed malloc: the worker then returns early and both values are still -1.
    QVERIFY(residentFreed > 0 && residentReturned > 0);
    // Half the block, 4 MiB, is enough, which leaves room for other memory changing between the
    // two readings.
    QVERIFY2(residentFreed - residentReturned >= long(kBlock / 2),
             qPrintable(QStringLiteral("resident %1 bytes after the free, %2 after giving memory back")
                            .arg(residentFreed)
                            .arg(residentReturned)));
#endif
}

void TestAppServer::execOnMainCoalescesABurst()
{
    QList<int> runs;
    std::thread worker([&runs] {
        for (int i = 1; i <= 3; ++i)
            server()->execOnMain("tst_app_server.cpp:burst", [&runs, i] { runs.append(i); });
    });
    // The main thread blocks here without turning its event loop, so all three calls are pending
    // before any can run. The last one replaces the others, hence 3 alone.
    worker.join();
    QTRY_COMPARE(runs, QList<int>{3});
    // QTRY_COMPARE stops at the first match. This wait gives a surplus run the time to appear
    // before the list is compared again.
    QTest::qWait(50);
    QCOMPARE(runs, QList<int>{3});

    // A later call from the same site starts a new drain.
    server()->execOnMain("tst_app_server.cpp:burst", [&runs] { runs.append(4); });
    QTRY_COMPARE(runs, (QList<int>{3, 4}));
}

void TestAppServer::execOnMainKeysAreSeparate()
{
    // Two keys pending together must not replace each other. The order between them is left open.
    QStringList runs;
    server()->execOnMain("site:1", [&runs] { runs.append("one"); });
    server()->execOnMain("site:2", [&runs] { runs.append("two"); });
    QTRY_COMPARE(runs.size(), 2);
    QVERIFY(runs.contains("one") && runs.contains("two"));
}

void TestAppServer::execOnMainIdleRunsThroughTheFreeTimeQueue()
{
    // The idle drain queues behind free-time tasks posted before it; a plain
    // queued call would not wait for them.
    QList<int> order;
    Ovrana::postIdleTask([&order] { order.append(0); });
    std::thread worker([&order] {
        for (int i = 1; i <= 3; ++i)
            server()->execOnMain("site:idle", [&order, i] { order.append(i); }, true);
    });
    worker.join();
    Ovrana::postIdleTask([&order] { order.append(9); });
    // The 9 comes before the 3 although it is posted after the worker's calls: the drain takes its
    // place behind free-time tasks posted before the main event loop turns again. The values 1 and
    // 2 are coalesced away as in the plain burst.
    QTRY_COMPARE(order, (QList<int>{0, 9, 3}));
    QTRY_COMPARE(Ovrana::IdleProcesser::instance()->pendingFreeTimeTaskCount(), 0);
}

void TestAppServer::throwingTasksDoNotStopTheProgram()
{
    // Each exception has to surface as one critical message holding its text. The three patterns
    // cover the three routes: a timer slot, execOnMain and the free-time queue.
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("slot failure"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("task failure"));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("free-time failure"));
    bool afterSlot = false;
    QTimer::singleShot(0, this, [] { throw std::runtime_error("slot failure"); });
    QTimer::singleShot(0, this, [&afterSlot] { afterSlot = true; });
    QTRY_VERIFY(afterSlot);

    server()->execOnMain("site:throw", [] { throw std::runtime_error("task failure"); });
    bool afterTask = false;
    // Lets the throwing task run first. Without the wait the next call, having the same key, would
    // replace it and the expected message would not come.
    QTest::qWait(20);
    // Reuses the key on purpose: if the exception left the key marked as pending, this task would
    // not be run.
    server()->execOnMain("site:throw", [&afterTask] { afterTask = true; });
    QTRY_VERIFY(afterTask);

    bool afterFreeTime = false;
    Ovrana::postIdleTask([] { throw std::runtime_error("free-time failure"); });
    Ovrana::postIdleTask([&afterFreeTime] { afterFreeTime = true; });
    QTRY_VERIFY(afterFreeTime);
}

void TestAppServer::runOnMainSkipsAnEmptyTask()
{
    bool ran = false;
    server()->runOnMain({});
    server()->execOnMain("site:empty", {});
    // Queued after the empty ones, to show that they do not hold up later work.
    server()->runOnMain([&ran] { ran = true; });
    QTRY_VERIFY(ran);
}

void TestAppServer::subscribeAndPublish()
{
    Subscriber once;
    Subscriber twice;
    auto *dead = new Subscriber;
    QVERIFY(server()->subscribe(publishedType, &once));
    QVERIFY(server()->subscribe(publishedType, &twice));
    QVERIFY(server()->subscribe(publishedType, &twice));
    QVERIFY(server()->subscribe(publishedType, dead));
    // Turns the event loop so that subscriptions still queued are handled while dead exists.
    // Deleting it afterwards leaves the server with a subscriber that is gone, which publishing
    // must skip.
    QTest::qWait(20);
    delete dead;

    std::atomic<int> destroyed{0};
    // The event is allocated on the heap because publish takes it over. It goes to several
    // receivers and must still be destroyed exactly once.
    std::thread worker([&destroyed] { QVERIFY(server()->publish(new CountedEvent(&destroyed))); });
    worker.join();
    QTRY_COMPARE(destroyed.load(), 1);
    QCOMPARE(once.received, 1);
    // Subscribing the same object twice is not merged: one event arrives twice.
    QCOMPARE(twice.received, 2);

    // Nobody subscribed to this type: delivered to nobody, still deleted.
    struct OtherEvent : CountedEvent
    {
        // The base constructor has already set publishedType, so the type is changed through
        // QEvent's protected member.
        explicit OtherEvent(std::atomic<int> *d) : CountedEvent(d) { t = QEvent::User + 8; }
    };
    QVERIFY(server()->publish(new OtherEvent(&destroyed)));
    QTRY_COMPARE(destroyed.load(), 2);
    QCOMPARE(once.received, 1);
}

void TestAppServer::invalidSubscriptions()
{
    Subscriber subscriber;
    QVERIFY(!server()->subscribe(-1, &subscriber));
    QVERIFY(!server()->subscribe(publishedType, nullptr));
    QVERIFY(!server()->publish(nullptr));
    // Calls the inner functions directly, past the refusals of subscribe and publish. There is no
    // result to compare; they just have to return without crashing.
    server()->onSubscribeInner(-1, &subscriber);
    server()->onSubscribeInner(publishedType, nullptr);
    server()->onPublish(nullptr);
}

void TestAppServer::notifyShowsTextAsToolTip_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("shown");

    // A null tool tip means none is set on the widget; a null expected text means no tip may
    // appear. The line edit row keeps typed text from being shown.
    QTest::newRow("label without tool tip") << "label" << QString() << "label text";
    QTest::newRow("label with tool tip") << "label" << "own tip" << "own tip";
    QTest::newRow("line edit") << "lineedit" << QString() << QString();
    QTest::newRow("combo box") << "combo" << QString() << "current item";
}

void TestAppServer::notifyShowsTextAsToolTip()
{
    QFETCH(QString, kind);
    QFETCH(QString, toolTip);
    QFETCH(QString, shown);

    std::unique_ptr<QWidget> widget;
    if (kind == QLatin1String("label"))
        widget.reset(new QLabel("label text"));
    else if (kind == QLatin1String("lineedit"))
        widget.reset(new QLineEdit("typed text"));
    else {
        auto *combo = new QComboBox;
        combo->addItem("current item");
        widget.reset(combo);
    }
    if (!toolTip.isNull())
        widget->setToolTip(toolTip);
    widget->resize(100, 30);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));

    QToolTip::hideText();
    // Hiding may be delayed, and a tip left from the previous row could otherwise pass for this
    // row's result.
    QTRY_VERIFY(!QToolTip::isVisible());
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    // Sent through the application, so the server's notify sees it before the widget does.
    QApplication::sendEvent(widget.get(), &help);
    if (shown.isEmpty()) {
        QVERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), shown);
    }
    QToolTip::hideText();
}

void TestAppServer::notifySwallowsFontChanges()
{
    class FontWatcher : public QWidget
    {
    public:
        int changes = 0;

    protected:
        bool event(QEvent *e) override
        {
            if (e->type() == QEvent::ApplicationFontChange)
                ++changes;
            return QWidget::event(e);
        }
    };
    FontWatcher watcher;
    QEvent change(QEvent::ApplicationFontChange);
    // The event is reported as handled although the watcher does not receive it, so it was stopped
    // in notify before reaching the widget.
    QVERIFY(QApplication::sendEvent(&watcher, &change));
    QCOMPARE(watcher.changes, 0);
}

void TestAppServer::styleAndSheet()
{
    const QString programFolder = qEnvironmentVariable("KORVESSA_BIN_DIR");
    // Lets Qt find the style plugin that was absent during initTestCase. It has to precede
    // loadStyle.
    QApplication::addLibraryPath(programFolder + "/plugins");
    server()->loadStyle(programFolder);
    // With a sheet set, Qt wraps the style; the palette shows whose it is.
    QCOMPARE(QApplication::palette().color(QPalette::Highlight), QColor(0xe0, 0x38, 0x4f));

    QFile library(":/TesselControl/Qss/Dark.qss");
    QVERIFY(library.open(QIODevice::ReadOnly));
    QFile frame(":/ZovOzaz/Qss/Editor/MainFrame.qss");
    QVERIFY(frame.open(QIODevice::ReadOnly));
    // The order matters: the library's sheet comes first, so the frame's rules of equal weight
    // win.
    QCOMPARE(qApp->styleSheet(), QString::fromUtf8(library.readAll() + frame.readAll()));

    // Without the resource file the sheet is the frame's alone.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("resource file not loaded"));
    server()->loadStyle("/nonexistent");
    // The file was read to its end above; without going back readAll would return nothing.
    frame.seek(0);
    QCOMPARE(qApp->styleSheet(), QString::fromUtf8(frame.readAll()));
}

void TestAppServer::releaseStopsEverything()
{
    const QString temp = Ovrana::LocationsSetting::tempFolder();
    QVERIFY(QDir().mkpath(temp + "kept"));
    writeFile(temp + "a.wav");
    writeFile(temp + "readonly.txt");
    QFile::setPermissions(temp + "readonly.txt", QFile::ReadOwner);
    // For root the permission bits do not bind and the file counts as writable, so its survival is
    // not checked in that case.
    const bool root = QFileInfo(temp + "readonly.txt").isWritable();
    auto *named = new QObject(server());
    named->setObjectName("CollectionManager");
    QPointer<QObject> watch(named);
    QVERIFY(server()->createManagers());
    QPointer<Ovrana::MaterialTakedManager> registry = Ovrana::findMaterialTakedManager();
    QVERIFY(registry);
    QCOMPARE(registry->parent(), server());
    // Tool mode makes no picture manager; a stand-in shows where it goes.
    (new QObject(server()))->setObjectName("MaterialManager");
    // Listed in the order release must destroy them, which the comparison after it relies on.
    const QStringList children{"MaterialTakedManager", "CollectionManager", "MaterialManager", "FileMgmtDatabase"};
    QStringList destroyedOrder;
    for (const QString &name : children) {
        QObject *child = server()->findChild<QObject *>(name, Qt::FindDirectChildrenOnly);
        QVERIFY2(child, qPrintable(name));
        // The name is copied into the lambda, and the signal fires during destruction, so the list
        // records the true order. It is a local list, so the objects must go before this function
        // returns.
        connect(child, &QObject::destroyed, this, [&destroyedOrder, name] { destroyedOrder << name; });
    }

    server()->release();

    // Managers go before the database they read from.
    QCOMPARE(destroyedOrder, children);

    QVERIFY(watch.isNull());
    QVERIFY(registry.isNull());
    QVERIFY(!QFile::exists(temp + "a.wav"));
    // Loose files are removed from the temporary folder, but a subfolder stays.
    QVERIFY(QDir(temp + "kept").exists());
    if (!root)
        QVERIFY(QFile::exists(temp + "readonly.txt"));
    // Either outcome will do: the processer is gone, or its thread has finished.
    QVERIFY(!Ovrana::IdleProcesser::instance() || Ovrana::IdleProcesser::instance()->thread()->isFinished());
    QCOMPARE(cplusplusx::BackgroundWorkGroup::instance()->workerCount(), 0);

}

// Written out because Qt Test's own main macro would create a plain QApplication, and server()
// needs a TServer. The two names passed here are the ones startUpLeavesItsState expects.
int main(int argc, char *argv[])
{
    TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    TestAppServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_server.moc"
