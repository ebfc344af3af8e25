/*
 * Drives a real DoubleSliderRuler with synthetic mouse and key events and checks its positions,
 * values, labels and signals. Values map to whole positions from 0 to 100000, and a visible move
 * is posted: the positions change and signalSliderValueChanged fires one event loop pass after the
 * call. For that reason the tests wait with QTRY macros or processEvents before they check a move,
 * and wait 20 ms more to show that no further signal comes. Each test builds its own ruler, and
 * those that need the standard picture of 20 and 30 on 15..35 call prepare() before they attach a
 * signal spy.
 */
#include "../../../control/takedMaterial/TakedTestServer.h"

#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/DoubleSliderRuler.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SliderHandle.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SliderTip.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/SpaceHover.h"
#include "platform/tesselcontrol/CDoubleSpinBox.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using Ovrana::DoubleSliderRuler;

namespace {

// Delivers one left-button event to `widget` directly through sendEvent, so it is handled before
// the function returns and the real cursor plays no part. `buttons` is the state after the event:
// the left button for a press or a move while dragging, none for a release.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons)
{
    // Qt reports no causing button for a move; the button being held shows only in `buttons`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // The local point is worked out for each event, because a dragged handle moves under the
    // pointer and the same global point then has another local one.
    QMouseEvent event(type, widget->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses `widget` at its centre, moves the pointer by each travel in turn
// (relative to the press) and releases.
void drag(QWidget *widget, const QList<int> &travels)
{
    // Taken once in global coordinates. Measuring it again after a move would add the handle's own
    // shift to the next travel.
    const QPoint press = widget->mapToGlobal(widget->rect().center());
    sendMouse(widget, QEvent::MouseButtonPress, press, Qt::LeftButton);
    for (int dx : travels) {
        sendMouse(widget, QEvent::MouseMove, press + QPoint(dx, 0), Qt::LeftButton);
        // Lets a posted move run, so that the next travel meets the ruler in its new state.
        QCoreApplication::processEvents();
    }
    // The release happens where the last move ended, or at the press point if there were no
    // travels.
    sendMouse(widget, QEvent::MouseButtonRelease, press + QPoint(travels.isEmpty() ? 0 : travels.last(), 0),
              Qt::NoButton);
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test runs each private slot as a test, and mapping_data() supplies the rows for mapping(). As
// Q_OBJECT stands in a .cpp file, the generated .moc has to be included at the end.
class SliderRulerTest : public QObject
{
    Q_OBJECT

private slots:
    void mapping_data();
    void mapping();
    void rangeOfOneScaledUnit();
    void inverseValuesIgnored();
    void moveRule();
    void smallDragWithoutSignal();
    void handleDragStopsShortOfOtherHandle();
    void oddTravelSendsNothing();
    void barDragAgainstLeftEnd();
    void tipReturnAndEscape();
    void labelsFollowValues();

private:
    // A shown ruler 600 px wide over 15.0..35.0 with handles at 20 and 30.
    void prepare(DoubleSliderRuler &ruler);
};

// Brings the ruler to the state most tests start from: 20 is 500 hundredths above 15, at 50
// positions each, so 25000, and 30 lies at 75000.
void SliderRulerTest::prepare(DoubleSliderRuler &ruler)
{
    ruler.resize(600, 48);
    ruler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ruler));
    ruler.setRange(15.0, 35.0);
    ruler.setTargetMarks(20.0, 30.0);
    ruler.setValues(20.0, 30.0);
    // setValues() takes effect later, so both positions are awaited here. Otherwise the signal of
    // this first move could be counted by a spy the caller attaches next.
    QTRY_COMPARE(ruler.leftPosition(), 25000);
    QTRY_COMPARE(ruler.rightPosition(), 75000);
}

// The expected scale is 100000 divided by the range in units of the precision: 15..35 with two
// decimals is 2000 hundredths, which gives 50 positions each.
void SliderRulerTest::mapping_data()
{
    QTest::addColumn<int>("precision");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("position");

    QTest::newRow("15..35, 20") << 2 << 15.0 << 35.0 << 20.0 << 50.0 << 25000;
    QTest::newRow("15..35, 35") << 2 << 15.0 << 35.0 << 35.0 << 50.0 << 100000;
    QTest::newRow("15..35, 15") << 2 << 15.0 << 35.0 << 15.0 << 50.0 << 0;
    // A scale that is no whole number: 0 lies 2000 hundredths above -20, and 2000 * 100000 / 17000
    // = 11764.7 is rounded to 11765.
    QTest::newRow("-20..150, 0") << 2 << -20.0 << 150.0 << 0.0 << 100000.0 / 17000 << 11765;
    // With one decimal, 25.04 becomes 250 tenths before it is scaled, so the position is 25000 and
    // not 25040.
    QTest::newRow("precision 1") << 1 << 0.0 << 100.0 << 25.04 << 100.0 << 25000;
    // The ends 15 and 35 degrees Celsius in Fahrenheit. 68 is 900 of 3600 hundredths, the same
    // quarter of the ruler as 20 on 15..35.
    QTest::newRow("fahrenheit ends") << 2 << 59.0 << 95.0 << 68.0 << 100000.0 / 3600 << 25000;
}

void SliderRulerTest::mapping()
{
    QFETCH(int, precision);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, value);
    QFETCH(double, scale);
    QFETCH(int, position);

    DoubleSliderRuler ruler(nullptr, precision, QString());
    ruler.setRange(min, max);
    QCOMPARE(ruler.scale(), scale);
    QCOMPARE(ruler.positionOf(value), position);
    // Back to the value within one position.
    QVERIFY(qAbs(ruler.valueOf(position) - value) <= 1.0 / scale / std::pow(10.0, precision) + 0.05);
}

void SliderRulerTest::rangeOfOneScaledUnit()
{
    // Ends that round to the same hundredth would divide by zero.
    DoubleSliderRuler ruler(nullptr, 2, QString());
    // Both ends become 2000 hundredths, and the empty span counts as one unit, so the scale is
    // 100000 / 1.
    ruler.setRange(20.001, 20.002);
    QCOMPARE(ruler.scale(), 100000.0);
    QVERIFY(std::isfinite(ruler.valueOf(50000)));
    // Ends in the wrong order must still give a positive scale.
    ruler.setRange(30.0, 10.0);
    QVERIFY(ruler.scale() > 0);
}

void SliderRulerTest::inverseValuesIgnored()
{
    DoubleSliderRuler ruler(nullptr, 2, QString());
    prepare(ruler);
    QSignalSpy spy(&ruler, &DoubleSliderRuler::signalSliderValueChanged);
    // A left value above the right one drops the whole call; the two are not swapped. The event
    // loop runs twice so that a move posted by mistake would show.
    ruler.setValues(30.0, 20.0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(ruler.leftPosition(), 25000);
    QCOMPARE(ruler.rightPosition(), 75000);
    QCOMPARE(spy.count(), 0);
}

void SliderRulerTest::moveRule()
{
    DoubleSliderRuler ruler(nullptr, 2, QString());
    prepare(ruler);
    QSignalSpy spy(&ruler, &DoubleSliderRuler::signalSliderValueChanged);

    // The same values again: nothing.
    ruler.setValues(20.0, 30.0);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 0);

    // A value that rounds to the same hundredth is no move.
    ruler.setValues(20.0, 30.001);
    QCOMPARE(ruler.rightPosition(), 75000);
    QCOMPARE(spy.count(), 0);

    // A hundredth (50 positions) is a visible move: one signal, one pass later.
    ruler.setValues(20.01, 30.0);
    QCOMPARE(ruler.leftPosition(), 25000);
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(ruler.leftPosition(), 25050);
    QCOMPARE(spy.at(0).at(0).toDouble(), 20.01);
    QCOMPARE(spy.at(0).at(1).toDouble(), 30.0);
    // Time for a second signal to turn up, which would be one too many.
    QTest::qWait(20);
    QCOMPARE(spy.count(), 1);

    // Two posted moves run in order, each with its own signal.
    ruler.setValues(21.0, 30.0);
    ruler.setValues(22.0, 31.0);
    QTRY_COMPARE(spy.count(), 3);
    QCOMPARE(spy.at(1).at(0).toDouble(), 21.0);
    QCOMPARE(spy.at(2).at(0).toDouble(), 22.0);
    QCOMPARE(spy.at(2).at(1).toDouble(), 31.0);
}

void SliderRulerTest::smallDragWithoutSignal()
{
    // Over 20.00..20.10 a hundredth is 10000 positions and d = 1538: a drag
    // of two pixels (about 380 positions) is applied at once, silently.
    DoubleSliderRuler ruler(nullptr, 2, QString());
    ruler.resize(600, 48);
    ruler.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ruler));
    // Ten hundredths share 100000 positions, hence the scale of 10000, and 20.02 lies at 2 * 10000
    // = 20000.
    ruler.setRange(20.0, 20.1);
    QCOMPARE(ruler.scale(), 10000.0);
    QSignalSpy spy(&ruler, &DoubleSliderRuler::signalSliderValueChanged);
    ruler.setValues(20.02, 20.08);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(ruler.leftPosition(), 20000);

    Ovrana::SliderHandle *left = ruler.handle(1);
    const QPoint press = left->mapToGlobal(left->rect().center());
    sendMouse(left, QEvent::MouseButtonPress, press, Qt::LeftButton);
    sendMouse(left, QEvent::MouseMove, press + QPoint(2, 0), Qt::LeftButton);
    // No event loop pass has run since the move, so the new position proves that a travel below d
    // is applied inside the mouse handler.
    QVERIFY(ruler.leftPosition() > 20000);
    QVERIFY(ruler.leftPosition() < 20000 + 1538);
    sendMouse(left, QEvent::MouseButtonRelease, press + QPoint(2, 0), Qt::NoButton);
    QTest::qWait(20);
    QCOMPARE(spy.count(), 1);
}

void SliderRulerTest::handleDragStopsShortOfOtherHandle()
{
    DoubleSliderRuler ruler(nullptr, 2, QString());
    prepare(ruler);
    QSignalSpy spy(&ruler, &DoubleSliderRuler::signalSliderValueChanged);
    const int gap = ruler.spanRect().width();
    // Dividing and multiplying by 2 makes the travel even, since odd travels are ignored: a gap of
    // 263 becomes 262. The second travel goes 40 pixels further, past the other handle.
    drag(ruler.handle(1), {gap / 2 * 2, gap / 2 * 2 + 40});
    QTRY_VERIFY(spy.count() >= 1);
    QTest::qWait(20);
    QCOMPARE(ruler.rightPosition(), 75000);
    // Five pixels short of the right handle, within a pixel of rounding.
    const int distance = ruler.spanRect().width();
    QVERIFY2(distance >= 4 && distance <= 6, qPrintable(QString::number(distance)));
    QVERIFY(ruler.leftPosition() < ruler.rightPosition());
    QCOMPARE(spy.last().at(0).toDouble(), ruler.leftSliderValue());

    // The right handle dragged far beyond the end stops at the maximum.
    drag(ruler.handle(2), {1000});
    QTRY_COMPARE(ruler.rightPosition(), DoubleSliderRuler::PositionMaximum);
    QCOMPARE(spy.last().at(1).toDouble(), 35.0);
}

void SliderRulerTest::oddTravelSendsNothing()
{
    DoubleSliderRuler ruler(nullptr, 2, QString());
    prepare(ruler);
    QSignalSpy spy(&ruler, &DoubleSliderRuler::signalSliderValueChanged);
    Ovrana::SliderHandle *left = ruler.handle(1);
    const QPoint press = left->mapToGlobal(left->rect().center());
    sendMouse(left, QEvent::MouseButtonPress, press, Qt::LeftButton);
    // An odd distance from the press point neither moves the handle nor sends a signal, to the
    // right or, as with -5 below, to the left.
    sendMouse(left, QEvent::MouseMove, press + QPoint(3, 0), Qt::LeftButton);
    QTest::qWait(20);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(ruler.leftPosition(), 25000);
    sendMouse(left, QEvent::MouseMove, press + QPoint(-5, 0), Qt::LeftButton);
    QTest::qWait(20);
    QCOMPARE(spy.count(), 0);
    // Even travel moves, and exactly one signal follows.
    sendMouse(left, QEvent::MouseMove, press + QPoint(4, 0), Qt::LeftButton);
    QTRY_COMPARE(spy.count(), 1);
    QVERIFY(ruler.leftPosition() > 25000);
    sendMouse(left, QEvent::MouseButtonRelease, press + QPoint(4, 0), Qt::NoButton);
    // After the release the application-wide filter is gone.
    sendMouse(left, QEvent::MouseMove, press + QPoint(40, 0), Qt::NoButton);
    QTest::qWait(20);
    QCOMPARE(spy.count(), 1);
}

void SliderRulerTest::barDragAgainstLeftEnd()
{
    DoubleSliderRuler ruler(nullptr, 2, QString());
    prepare(ruler);
    QSignalSpy spy(&ruler, &DoubleSliderRuler::signalSliderValueChanged);
    // Taken before the drag, as the bar shrinks once its left end is stopped.
    const int width = ruler.spanRect().width();
    // The bar moved left by its own width and more: the left handle stops at
    // the lower end while the right one follows down to five pixels.
    QList<int> travels;
    // Steps of 20 keep every travel even, and the last one lies close to twice the bar's width,
    // far enough to reach the lower end.
    for (int dx = -20; dx >= -2 * width; dx -= 20)
        travels << dx;
    drag(ruler.spaceHover(), travels);
    QTRY_VERIFY(spy.count() >= 1);
    QTest::qWait(20);
    QCOMPARE(ruler.leftPosition(), DoubleSliderRuler::PositionMinimum);
    const int distance = ruler.spanRect().width();
    QVERIFY2(distance >= 4 && distance <= 6, qPrintable(QString::number(distance)));
    QCOMPARE(spy.last().at(0).toDouble(), 15.0);
}

void SliderRulerTest::tipReturnAndEscape()
{
    DoubleSliderRuler ruler(nullptr, 2, QString());
    prepare(ruler);
    QSignalSpy spy(&ruler, &DoubleSliderRuler::signalSliderValueChanged);
    Ovrana::SliderTip *tip = ruler.tip(1);
    // A double click on a handle swaps its value label for the tip with the spin box; the other
    // handle's tip stays hidden.
    QTest::mouseDClick(ruler.handle(1), Qt::LeftButton);
    QVERIFY(tip->isVisible());
    QVERIFY(!ruler.valueLabel(1)->isVisible());
    QVERIFY(!ruler.tip(2)->isVisible());
    TesselControl::CDoubleSpinBox *spin = tip->spinBox();
    QCOMPARE(spin->value(), 20.0);

    // With everything selected, the typed text replaces the old value instead of being inserted
    // into it.
    spin->selectAll();
    QTest::keyClicks(spin, "22.5");
    QTest::keyClick(spin, Qt::Key_Return);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(ruler.leftSliderValue(), 22.5);
    QCOMPARE(spy.at(0).at(0).toDouble(), 22.5);
    // The committed value is what Escape falls back to, so it has to follow each accepted entry.
    QCOMPARE(tip->committedValue(), 22.5);

    // Escape puts the committed value back and sends nothing.
    spin->selectAll();
    QTest::keyClicks(spin, "31");
    QTest::keyClick(spin, Qt::Key_Escape);
    QTest::qWait(20);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spin->value(), 22.5);
    QCOMPARE(ruler.leftSliderValue(), 22.5);

    // A value beyond the other handle stops five pixels short of it.
    spin->selectAll();
    QTest::keyClicks(spin, "34");
    QTest::keyClick(spin, Qt::Key_Return);
    QTRY_COMPARE(spy.count(), 2);
    QVERIFY(ruler.leftPosition() < ruler.rightPosition());
    QCOMPARE(ruler.rightPosition(), 75000);
}

void SliderRulerTest::labelsFollowValues()
{
    DoubleSliderRuler ruler(nullptr, 2, QStringLiteral("U"));
    // Until the first values arrive, the left label shows a fixed text.
    QCOMPARE(ruler.valueLabel(1)->text(), QStringLiteral("LEFT"));
    prepare(ruler);
    // Labels show one decimal although the ruler works with two, followed directly by the unit.
    QCOMPARE(ruler.valueLabel(1)->text(), QStringLiteral("20.0U"));
    QCOMPARE(ruler.valueLabel(2)->text(), QStringLiteral("30.0U"));
    // A new unit reaches the labels at once, without a change of values.
    ruler.setUnit(QStringLiteral("V"));
    QCOMPARE(ruler.valueLabel(2)->text(), QStringLiteral("30.0V"));
    // Handles hang centred on the span's ends; the band covers the marks.
    const QRect span = ruler.spanRect();
    QCOMPARE(ruler.spaceHover()->geometry(), span);
    QCOMPARE(ruler.handle(1)->geometry().center().x(), span.left());
    // The band rounds its ends, the span truncates them.
    QVERIFY(qAbs(ruler.bandRect().left() - span.left()) <= 1);
    QVERIFY(qAbs(ruler.bandRect().right() - span.right()) <= 1);
    QVERIFY(ruler.grooveRect().contains(span));
}

// Hands the test object to runTakedTestWithServer and returns its result as the exit code, so
// ctest and scripts see a failure.
int main(int argc, char *argv[])
{
    SliderRulerTest test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_slider_ruler.moc"
