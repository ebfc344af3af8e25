/*
 * Checks the cover that lies over a window while a background task runs: how it looks, how
 * progress rises, when it hides and when it refuses work. A fixture posts a task that blocks on a
 * semaphore, so each test decides when the work ends. A second semaphore tells the test that the
 * task has reported its start. The progress value is read at once after a call, while the bar, the
 * busy state and the hiding are polled because they follow later.
 */
#include "app/frame/CoverPage.h"
#include "platform/tesselcontrol/CRoundProgressBar.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <climits>

using Ovrana::CoverPage;

// Needed so that a list of this type can be a column of test data and be fetched again.
Q_DECLARE_METATYPE(QList<unsigned int>)

namespace {

// A shown window with its cover and a task that holds the cover until it
// is released, reporting its start and end as the main window's wrapper does.
struct CoverFixture
{
    // Declared first, so it is built before the cover and destroyed after it.
    cplusplusx::BackgroundWorkGroup pool{2};
    QWidget window;
    CoverPage *cover = new CoverPage(&window);
    // Starts without permits, so a held task blocks until the test releases one. Each task uses up
    // one permit.
    QSemaphore release;
    QSemaphore running;

    CoverFixture()
    {
        window.resize(800, 600);
        window.show();
    }

    ~CoverFixture()
    {
        // Eight permits are more than the tasks any test here starts. Letting blocked tasks go
        // before the pool is stopped means that a test left early by a failed check does not
        // strand a worker on a semaphore that is about to be destroyed.
        release.release(8);
        pool.stop();
    }

    QFuture<void> runHeldTask()
    {
        // The start is reported before `running` is released, so a test that has acquired
        // `running` knows the report was made. The lambda uses the fixture, which must therefore
        // outlive the task.
        return cover->runTask([this] {
            cover->reportStarted();
            running.release();
            release.acquire();
            cover->reportFinished();
        });
    }

    float bar() const
    {
        // This is the percentage the bar shows, which can lag behind the cover's own progress().
        return cover->findChild<TesselControl::CRoundProgressBar *>(QStringLiteral("progressBar"))->percentage();
    }
};

} // namespace

class FrameCoverTest : public QObject
{
    Q_OBJECT

private slots:
    void appearance();
    void progressSequences_data();
    void progressSequences();
    void endsAndHides();
    void progressAboveHundredEndsTheCover();
    void secondTaskIsRefused();
    void lateHideTimerKeepsNewTask();
    void keepsSizeOfPostTime();
    void idleCoverIgnoresProgress();
};

void FrameCoverTest::appearance()
{
    QWidget window;
    CoverPage cover(&window);
    QCOMPARE(cover.objectName(), QStringLiteral("Ui_CoverPageClass"));
    QCOMPARE(cover.palette().color(QPalette::Window), QColor(0, 0, 0, 180));
    QVERIFY(cover.autoFillBackground());
    QCOMPARE(cover.windowModality(), Qt::ApplicationModal);
    QVERIFY(cover.isHidden());
    auto *bar = cover.findChild<TesselControl::CRoundProgressBar *>(QStringLiteral("progressBar"));
    QVERIFY(bar);
    QCOMPARE(bar->minimumSize(), QSize(256, 256));
    QCOMPARE(bar->maximumSize(), QSize(256, 256));
    QCOMPARE(cover.progress(), 0);
    QVERIFY(!cover.isBusy());
}

void FrameCoverTest::progressSequences_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<unsigned int>>("values");
    QTest::addColumn<QList<int>>("progress");

    // A lower value must not pull the progress back: 30 after 40 leaves 40.
    QTest::newRow("set 40 then 30 stays") << "set" << QList<unsigned int>{40, 30} << QList<int>{40, 40};
    QTest::newRow("set rises") << "set" << QList<unsigned int>{10, 55, 100} << QList<int>{10, 55, 100};
    // The fourth step would make 120, and the progress stops at 100.
    QTest::newRow("add 30 four times") << "add" << QList<unsigned int>{30, 30, 30, 30} << QList<int>{30, 60, 90, 100};
    QTest::newRow("add past the cap") << "add" << QList<unsigned int>{95, 20} << QList<int>{95, 100};
    // In 32-bit unsigned arithmetic 10 + (UINT_MAX - 5) wraps round to 4. The progress must
    // neither drop to that nor jump to the cap, so it stays at 10.
    QTest::newRow("add a huge step") << "add" << QList<unsigned int>{10, UINT_MAX - 5} << QList<int>{10, 10};
}

void FrameCoverTest::progressSequences()
{
    QFETCH(QString, operation);
    QFETCH(QList<unsigned int>, values);
    QFETCH(QList<int>, progress);

    CoverFixture fixture;
    fixture.runHeldTask();
    // Values are sent only after the task has reported its start, so that report cannot interfere
    // with them.
    QVERIFY(fixture.running.tryAcquire(1, 30000));
    for (int i = 0; i < values.size(); ++i) {
        if (operation == QLatin1String("set"))
            fixture.cover->setProgress(values.at(i));
        else
            fixture.cover->addProgress(values.at(i));
        QCOMPARE(fixture.cover->progress(), progress.at(i));
    }
    QTRY_COMPARE_WITH_TIMEOUT(fixture.bar(), float(progress.last()), 60000);
}

void FrameCoverTest::endsAndHides()
{
    CoverFixture fixture;
    const QFuture<void> future = fixture.runHeldTask();
    QVERIFY(fixture.cover->isVisible());
    QVERIFY(fixture.cover->isBusy());
    QVERIFY(fixture.running.tryAcquire(1, 30000));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.bar(), 0.0f, 60000);
    fixture.cover->setProgress(40);

    fixture.release.release();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.cover->isBusy(), 60000);
    QVERIFY(future.isFinished());
    QVERIFY(!future.isCanceled());
    // The last value set was 40, so it is the end of the task that fills the bar. The progress
    // value is already back at 0 for the next task.
    QCOMPARE(fixture.bar(), 100.0f);
    QCOMPARE(fixture.cover->progress(), 0);
    // Shown at 100 for a moment, then hidden.
    QVERIFY(fixture.cover->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(fixture.cover->isHidden(), 30000);
}

void FrameCoverTest::progressAboveHundredEndsTheCover()
{
    CoverFixture fixture;
    fixture.runHeldTask();
    QVERIFY(fixture.running.tryAcquire(1, 30000));
    // The cast gives the largest unsigned value, far above 100, which ends the cover although the
    // task is still held.
    fixture.cover->setProgress(static_cast<unsigned int>(-1));
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.cover->isBusy(), 60000);
    QCOMPARE(fixture.bar(), 100.0f);
    QTRY_VERIFY_WITH_TIMEOUT(fixture.cover->isHidden(), 30000);
    // The task itself is still running; its late end changes nothing.
    fixture.release.release();
    fixture.pool.stop();
    QVERIFY(fixture.cover->isHidden());
}

void FrameCoverTest::secondTaskIsRefused()
{
    CoverFixture fixture;
    const QFuture<void> first = fixture.runHeldTask();
    // Atomic because the task, if it were taken on after all, would write from a worker thread.
    std::atomic<bool> secondRan{false};
    const QFuture<void> second = fixture.cover->runTask([&secondRan] { secondRan = true; });
    QVERIFY(second.isFinished());
    QVERIFY(second.isCanceled());
    QVERIFY(!first.isFinished());

    fixture.release.release();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.cover->isBusy(), 60000);
    // The flag is read only after the pool has stopped, so a task that started late could not slip
    // past the check.
    fixture.pool.stop();
    QVERIFY(!secondRan);
}

void FrameCoverTest::lateHideTimerKeepsNewTask()
{
    CoverFixture fixture;
    fixture.runHeldTask();
    fixture.release.release();
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.cover->isBusy(), 60000);

    // Taken on while the first task's hide timer is pending.
    const QFuture<void> second = fixture.runHeldTask();
    QVERIFY(!second.isCanceled());
    // Gives the first task's hide timer time to fire while the second task is still held.
    QTest::qWait(800);
    QVERIFY(fixture.cover->isVisible());
    QVERIFY(fixture.cover->isBusy());

    fixture.release.release();
    QTRY_VERIFY_WITH_TIMEOUT(fixture.cover->isHidden(), 30000);
}

void FrameCoverTest::keepsSizeOfPostTime()
{
    CoverFixture fixture;
    fixture.runHeldTask();
    QCOMPARE(fixture.cover->size(), QSize(800, 600));
    fixture.window.resize(900, 700);
    // Delivers the pending resize, so the cover has had its chance to follow the window before its
    // size is compared.
    QCoreApplication::processEvents();
    QCOMPARE(fixture.cover->size(), QSize(800, 600));
}

void FrameCoverTest::idleCoverIgnoresProgress()
{
    QWidget window;
    CoverPage cover(&window);
    // No task is running, so none of these calls may leave a trace, not even the value above 100
    // that would end a busy cover.
    cover.setProgress(50);
    cover.addProgress(10);
    cover.reportStarted();
    cover.reportFinished();
    cover.setProgress(200);
    QCOMPARE(cover.progress(), 0);
    QVERIFY(!cover.isBusy());
    // Without a thread pool nothing can run: the task is refused.
    const QFuture<void> refused = cover.runTask([] {});
    QVERIFY(refused.isCanceled());
    QVERIFY(cover.isHidden());
}

QTEST_MAIN(FrameCoverTest)
#include "tst_frame_cover.moc"
