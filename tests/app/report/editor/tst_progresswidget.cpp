// The busy overlay: counted runs, the busy animation and its size.
#include "app/report/editor/ProgressWidget.h"
#include "platform/tesselcontrol/CIconTextProgressBar.h"
#include "tests/PaintCounter.h"

#include <QFrame>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>
#include <QtTest>

using Ovrana::ProgressWidget;
using TesselControl::CIconTextProgressBar;

// Drives a progress overlay through its public calls, then reads back its counters, bar, label and
// animation. Qt Test runs init before and cleanup after every test function, and again for each
// data row, so no count, text or busy state leaks from one case to the next. Most tests share the
// overlay made in init, setting a total, showing it and stepping it. The last two test functions
// build a bar of their own to check clamping and painting without the overlay.
class ProgressWidgetTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void builtHidden();
    void countedRun_data();
    void countedRun();
    void zeroTotalResets();
    void nextRunStartsFromZero();
    void busyMidCount();
    void sizeFollowsOnlyShowOverParent();
    void nullParentKeepsSize();
    void barClampsFill_data();
    void barClampsFill();
    void stepsPaintOnceLater();

private:
    QWidget *m_parent = nullptr;
    // Owned by m_parent through Qt's parent-child tree. It dangles after cleanup until init
    // assigns a new one.
    ProgressWidget *m_overlay = nullptr;
};

void ProgressWidgetTest::init()
{
    m_parent = new QWidget;
    m_parent->resize(640, 400);
    // A child reports isVisible() only while its ancestors are shown, so the visibility checks in
    // the tests depend on this call.
    m_parent->show();
    m_overlay = new ProgressWidget(m_parent);
}

void ProgressWidgetTest::cleanup()
{
    delete m_parent;
    m_parent = nullptr;
}

void ProgressWidgetTest::builtHidden()
{
    QVERIFY(m_overlay->isHidden());
    QCOMPARE(m_overlay->objectName(), QStringLiteral("ProgressWidget"));
    auto *frame = m_overlay->findChild<QFrame *>(QStringLiteral("frame"));
    // findChild returns null if either the type or the object name differs, so each result is
    // verified before it is used. Renaming one of these objects in the widget breaks this test.
    QVERIFY(frame);
    QCOMPARE(frame->maximumSize(), QSize(500, 150));
    QVERIFY(m_overlay->findChild<QVBoxLayout *>(QStringLiteral("verticalLayout")));
    auto *bar = m_overlay->findChild<CIconTextProgressBar *>(QStringLiteral("pProgressBar"));
    QVERIFY(bar);
    QCOMPARE(bar->minimumSize(), QSize(300, 24));
    QCOMPARE(bar->maximumSize(), QSize(300, 24));
    QCOMPARE(bar->radius(), CIconTextProgressBar::RadiusRound);
    QCOMPARE(bar->textPos(), CIconTextProgressBar::TextCenter);
    auto *label = m_overlay->findChild<QLabel *>(QStringLiteral("pLoadingLabel"));
    QVERIFY(label);
    QCOMPARE(label->size(), QSize(100, 110));
    QVERIFY(label->isHidden());
    QVERIFY(m_overlay->movie()->isValid());
    QVERIFY(m_overlay->autoFillBackground());
    QCOMPARE(m_overlay->palette().color(QPalette::Window), QColor(0, 0, 0, 180));
}

void ProgressWidgetTest::countedRun_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<float>("percent");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("progressAfter");
    QTest::addColumn<int>("totalAfter");

    // 1 * 100 / 3 gives 33.3333, shown with two decimals after the label. The total is not
    // reached, so both counters keep their values.
    QTest::newRow("1 of 3 with label") << "Parsing" << 3 << QList<int>{1} << 33.3333f << "Parsing 33.33%" << 1 << 3;
    // The third step reaches the total, which sets both counters back to 0 while the bar goes on
    // showing the final percentage.
    QTest::newRow("3 of 3 with label") << "Parsing" << 3 << QList<int>{1, 2, 3} << 100.0f << "Parsing 100.00%" << 0
                                       << 0;
    QTest::newRow("3 of 3 without label") << "" << 3 << QList<int>{1, 2, 3} << 100.0f << "100.00%" << 0 << 0;
    // 3 of 2 is 150%. The percentage is not capped, and a step beyond the total ends the run just
    // as an exact hit does.
    QTest::newRow("past the total") << "" << 2 << QList<int>{3} << 150.0f << "150.00%" << 0 << 0;
    // 1 * 100 / -3 gives -33.33. Step 1 is already above -3, so the run ends at once.
    QTest::newRow("negative total") << "Parsing" << -3 << QList<int>{1} << -33.3333f << "Parsing -33.33%" << 0 << 0;
}

void ProgressWidgetTest::countedRun()
{
    QFETCH(QString, label);
    QFETCH(int, total);
    QFETCH(QList<int>, steps);
    QFETCH(float, percent);
    QFETCH(QString, shown);
    QFETCH(int, progressAfter);
    QFETCH(int, totalAfter);

    m_overlay->setTotal(total);
    m_overlay->setText(label);
    m_overlay->showOverParent();
    QVERIFY(m_overlay->isVisible());
    QCOMPARE(m_overlay->size(), m_parent->size());
    for (int step : steps)
        m_overlay->setProgress(step);
    CIconTextProgressBar *bar = m_overlay->progressBar();
    // The expected values are rounded decimals, so thirds need a tolerance rather than an exact
    // match.
    QVERIFY(qAbs(bar->percentage() - percent) < 0.001f);
    QCOMPARE(bar->text(), shown);
    QCOMPARE(m_overlay->progress(), progressAfter);
    QCOMPARE(m_overlay->total(), totalAfter);
    // Finishing a count does not hide the overlay; that takes a separate call such as
    // resetAndHide.
    QVERIFY(m_overlay->isVisible());
    // The label is cleared with the counters, although the bar text built from it stays.
    if (totalAfter == 0)
        QVERIFY(m_overlay->text().isEmpty());
}

void ProgressWidgetTest::zeroTotalResets()
{
    m_overlay->setTotal(4);
    m_overlay->showOverParent();
    m_overlay->setProgress(1);
    // Taken at 1 of 4, before the label is set, so it holds a plain 25.00%.
    const QString before = m_overlay->progressBar()->text();
    m_overlay->setText(QStringLiteral("Export"));
    m_overlay->setBusy(true);
    m_overlay->setTotal(0);
    // With a total of 0 this step is ignored: progress stays 0 and the bar text does not change.
    m_overlay->setProgress(2);
    QCOMPARE(m_overlay->progress(), 0);
    QCOMPARE(m_overlay->total(), 0);
    QVERIFY(m_overlay->text().isEmpty());
    QCOMPARE(m_overlay->movie()->state(), QMovie::NotRunning);
    QVERIFY(m_overlay->loadingLabel()->isHidden());
    QVERIFY(!m_overlay->progressBar()->isHidden());
    QVERIFY(!m_overlay->progressBar()->progressBarBusyState());
    // The bar keeps what it showed; the overlay stays where it was.
    QCOMPARE(m_overlay->progressBar()->text(), before);
    QVERIFY(m_overlay->isVisible());

    m_overlay->resetAndHide();
    QVERIFY(m_overlay->isHidden());
    // A late step after the reset must not bring the overlay back.
    m_overlay->setProgress(1);
    QVERIFY(m_overlay->isHidden());
}

// A run ended short of its total and put away; the next one shows its bar
// from zero, not where the last one stopped.
void ProgressWidgetTest::nextRunStartsFromZero()
{
    m_overlay->setTotal(251);
    m_overlay->showOverParent();
    // 250 of 251 is 99.60%. Stopping one short avoids the reset that reaching the total triggers,
    // so the old percentage is still on the bar when the overlay is put away.
    m_overlay->setProgress(250);
    CIconTextProgressBar *bar = m_overlay->progressBar();
    QCOMPARE(bar->text(), QStringLiteral("99.60%"));
    m_overlay->resetAndHide();

    m_overlay->setTotal(1);
    m_overlay->showOverParent();
    QVERIFY(bar->isVisible());
    // No setProgress has been called in this run, so the zero has to come from the reset, setTotal
    // or showOverParent.
    QCOMPARE(bar->percentage(), 0.0f);
    QCOMPARE(bar->text(), QStringLiteral("0.00%"));
    QCOMPARE(bar->value(), bar->minimum());
}

void ProgressWidgetTest::busyMidCount()
{
    m_overlay->setTotal(2);
    m_overlay->setText(QStringLiteral("Generating"));
    m_overlay->showOverParent();
    m_overlay->setProgress(1);
    // Turns on the bar's own busy state, separate from the overlay's setBusy, so that the check
    // after the last step has something to see cleared.
    m_overlay->progressBar()->setProgressBarBusyState(true);
    m_overlay->setBusy(true);
    QVERIFY(!m_overlay->loadingLabel()->isHidden());
    QVERIFY(m_overlay->progressBar()->isHidden());
    QCOMPARE(m_overlay->movie()->state(), QMovie::Running);
    QCOMPARE(m_overlay->movie()->fileName(), QStringLiteral(":/Editor/Images/loading.gif"));
    // The count reaching its total stops the animation and shows the bar.
    m_overlay->setProgress(2);
    QVERIFY(m_overlay->loadingLabel()->isHidden());
    QVERIFY(!m_overlay->progressBar()->isHidden());
    QCOMPARE(m_overlay->movie()->state(), QMovie::NotRunning);
    QVERIFY(!m_overlay->progressBar()->progressBarBusyState());
    // The label still appears here, so the final text is built before the reset empties it.
    QCOMPARE(m_overlay->progressBar()->text(), QStringLiteral("Generating 100.00%"));
}

void ProgressWidgetTest::sizeFollowsOnlyShowOverParent()
{
    m_overlay->setBusy(true);
    m_overlay->showOverParent();
    QCOMPARE(m_overlay->size(), QSize(640, 400));
    m_parent->resize(800, 500);
    // Delivers pending events first, so an overlay that reacted to the parent's resize would be
    // caught here.
    QCoreApplication::processEvents();
    QCOMPARE(m_overlay->size(), QSize(640, 400));
    // Calling it again while already visible takes the parent's current size.
    m_overlay->showOverParent();
    QCOMPARE(m_overlay->size(), QSize(800, 500));
}

void ProgressWidgetTest::nullParentKeepsSize()
{
    ProgressWidget alone(nullptr);
    const QSize before = alone.size();
    alone.showOverParent();
    QCOMPARE(alone.size(), before);
    QVERIFY(alone.isVisible());
}

void ProgressWidgetTest::barClampsFill_data()
{
    QTest::addColumn<float>("percent");
    QTest::addColumn<float>("fill");
    QTest::addColumn<QString>("text");
    // The fill of 42.5 also covers rounding: qRound makes the bar's integer value 43.
    QTest::newRow("inside") << 42.5f << 42.5f << "42.50%";
    // Only the fill is held to 0..100; the text keeps the percentage as given.
    QTest::newRow("above 100") << 120.0f << 100.0f << "120.00%";
    QTest::newRow("below 0") << -5.0f << 0.0f << "-5.00%";
}

void ProgressWidgetTest::barClampsFill()
{
    QFETCH(float, percent);
    QFETCH(float, fill);
    QFETCH(QString, text);
    CIconTextProgressBar bar;
    // setPercentage has to replace this text, or the text comparison below fails.
    bar.setCustomText(QStringLiteral("old run"));
    bar.setPercentage(percent);
    QCOMPARE(bar.fillPercentage(), fill);
    QCOMPARE(bar.text(), text);
    QCOMPARE(bar.value(), qRound(fill));
}

// A report of a hundred pages steps the bar a hundred times: each step
// takes its value at once, and the steps between two passes of the event
// loop paint the bar once, not once each.
void ProgressWidgetTest::stepsPaintOnceLater()
{
    CIconTextProgressBar bar;
    bar.resize(300, 24);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // Drains the paints caused by showing the bar before the counter is attached, so that only
    // those from the steps are counted.
    QCoreApplication::processEvents();
    PaintCounter counter(&bar);
    for (int step = 1; step <= 20; ++step) {
        bar.setPercentage(float(step * 5));
        QCOMPARE(bar.value(), step * 5);
    }
    // The loop never returns to the event loop, so a count above 0 would mean that a step painted
    // synchronously.
    QCOMPARE(counter.paints, 0);
    QTRY_VERIFY(counter.paints >= 1);
    // One more pass gives a surplus paint the chance to arrive before the exact count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints, 1);
    QCOMPARE(bar.text(), QStringLiteral("100.00%"));
}

// Supplies main with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(ProgressWidgetTest)
#include "tst_progresswidget.moc"
