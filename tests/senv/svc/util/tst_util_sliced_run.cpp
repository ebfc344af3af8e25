#include "senv/svc/util/SlicedRun.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Ovrana;

class UtilSlicedRunTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyStepInOrderThenDone_data();
    void everyStepInOrderThenDone();
    void eventsRunBetweenSlices();
    void contextGoneStopsTheRun();
};

void UtilSlicedRunTest::initTestCase()
{
    qputenv("TZ", "UTC");
}

void UtilSlicedRunTest::everyStepInOrderThenDone_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("stepMs");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("one") << 1 << 0;
    QTest::newRow("quick steps, one slice") << 50 << 0;
    QTest::newRow("slow steps, many slices") << 12 << 5;
}

void UtilSlicedRunTest::everyStepInOrderThenDone()
{
    QFETCH(int, count);
    QFETCH(int, stepMs);
    QObject context;
    QList<int> steps;
    int doneWhenStepsWere = -1;
    runInSlices(
        &context, count,
        [&](int index) {
            steps.append(index);
            if (stepMs > 0)
                QThread::msleep(stepMs);
        },
        [&] { doneWhenStepsWere = steps.size(); }, 8);
    QTRY_COMPARE_WITH_TIMEOUT(doneWhenStepsWere, count, 20000);
    QList<int> expected;
    for (int i = 0; i < count; ++i)
        expected.append(i);
    QCOMPARE(steps, expected);
}

void UtilSlicedRunTest::eventsRunBetweenSlices()
{
    // Steps of 30 ms each in slices of 8 ms: one step a slice, and a timer
    // due at once gets its turn before the last step.
    QObject context;
    int stepsWhenTimerRan = -1;
    int steps = 0;
    bool done = false;
    QTimer::singleShot(0, &context, [&] { stepsWhenTimerRan = steps; });
    runInSlices(
        &context, 4,
        [&](int) {
            ++steps;
            QThread::msleep(30);
        },
        [&] { done = true; }, 8);
    QVERIFY(!done);
    QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
    QCOMPARE(steps, 4);
    QVERIFY(stepsWhenTimerRan >= 1);
    QVERIFY(stepsWhenTimerRan < 4);
}

void UtilSlicedRunTest::contextGoneStopsTheRun()
{
    auto context = std::make_unique<QObject>();
    int steps = 0;
    bool done = false;
    runInSlices(
        context.get(), 5,
        [&](int) {
            ++steps;
            QThread::msleep(20);
        },
        [&] { done = true; }, 8);
    QCOMPARE(steps, 1);
    context.reset();
    QTest::qWait(200);
    QCOMPARE(steps, 1);
    QVERIFY(!done);
}

QTEST_GUILESS_MAIN(UtilSlicedRunTest)
#include "tst_util_sliced_run.moc"
