// The colour-tag popup: the tag of each button, and when it hides itself.
#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using Ovrana::ColorTagOperate;

class ColorTagOperateTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void buttonsEmitTags();
    void mouseMoves_data();
    void mouseMoves();
};

void ColorTagOperateTest::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, so the type must be registered before a spy
    // listens for it.
    qRegisterMetaType<Ovrana::ColorTag>();
}

void ColorTagOperateTest::form()
{
    ColorTagOperate popup;
    // Equal minimum and maximum heights fix the height at 40, while the width may grow beyond 152.
    QCOMPARE(popup.minimumSize(), QSize(152, 40));
    QCOMPARE(popup.minimumHeight(), 40);
    QCOMPARE(popup.maximumHeight(), 40);
    // Without tracking, a widget gets move events only while a button is held, and the popup could
    // not notice the pointer leaving. mouseMoves() sends its events directly and would not catch
    // that.
    QVERIFY(popup.hasMouseTracking());
    QCOMPARE(popup.TagLabel->text(), QStringLiteral("Tag"));
    QVERIFY(!popup.TagLabel->showTooltip());
    for (QWidget *button : {static_cast<QWidget *>(popup.R_Button), static_cast<QWidget *>(popup.Y_Button),
                            static_cast<QWidget *>(popup.G_Button), static_cast<QWidget *>(popup.N_Button)})
        QCOMPARE(button->size(), QSize(20, 20));
}

// Clicks R, Y, G and N in that order, which must give the values 2, 3, 4 and 1. Picking a tag does
// not close the popup.
void ColorTagOperateTest::buttonsEmitTags()
{
    ColorTagOperate popup;
    popup.show();
    QSignalSpy picked(&popup, &ColorTagOperate::signalColorTagClicked);
    QSignalSpy hidden(&popup, &ColorTagOperate::signalColorOperateHide);
    QTest::mouseClick(popup.R_Button, Qt::LeftButton);
    QTest::mouseClick(popup.Y_Button, Qt::LeftButton);
    QTest::mouseClick(popup.G_Button, Qt::LeftButton);
    QTest::mouseClick(popup.N_Button, Qt::LeftButton);
    QCOMPARE(picked.count(), 4);
    const QList<int> expected{2, 3, 4, 1};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(int(picked.at(i).at(0).value<Ovrana::ColorTag>()), expected.at(i));
    QVERIFY(popup.isVisible());
    QCOMPARE(hidden.count(), 0);
}

// The popup stays open in a zone above it as well. The corner (32, -41) still belongs to it, and
// one pixel further either way, x = 33 or y = -42, closes the popup.
void ColorTagOperateTest::mouseMoves_data()
{
    QTest::addColumn<QPoint>("offset"); // from the popup's top-left corner
    QTest::addColumn<bool>("staysOpen");

    QTest::newRow("inside") << QPoint(60, 20) << true;
    QTest::newRow("straight up into the button") << QPoint(10, -20) << true;
    QTest::newRow("top-right corner of the zone") << QPoint(32, -41) << true;
    QTest::newRow("right of the zone") << QPoint(33, -10) << false;
    QTest::newRow("above the zone") << QPoint(10, -42) << false;
    QTest::newRow("below") << QPoint(60, 45) << false;
    QTest::newRow("left of the popup") << QPoint(-1, 20) << false;
}

void ColorTagOperateTest::mouseMoves()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, staysOpen);

    QWidget owner;
    ColorTagOperate popup(&owner);
    // Set before show(), because changing the window flags hides a widget.
    popup.setWindowFlags(Qt::Popup);
    popup.move(300, 200);
    popup.show();
    QSignalSpy hidden(&popup, &ColorTagOperate::signalColorOperateHide);
    // The offset becomes a screen position: (33, -10) with the popup at (300, 200) is (333, 190).
    // The event carries both the local and the global point.
    const QPoint global = popup.geometry().topLeft() + offset;
    QMouseEvent move(QEvent::MouseMove, popup.mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&popup, &move);
    QCOMPARE(popup.isVisible(), staysOpen);
    QCOMPARE(hidden.count(), staysOpen ? 0 : 1);
    if (!staysOpen) {
        // Already hidden: a further move does not report again.
        QCoreApplication::sendEvent(&popup, &move);
        QCOMPARE(hidden.count(), 1);
    }
}

QTEST_MAIN(ColorTagOperateTest)
#include "tst_colortagoperate.moc"
