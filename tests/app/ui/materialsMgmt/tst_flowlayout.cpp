// Flow layout: wrapping at the row's last pixel, row heights, item ownership.
#include "app/ui/materialsMgmt/FlowLayout.h"

#include <QWidget>
#include <QtTest>

using Ovrana::FlowLayout;

// Each case builds its own layout on a local host, so no state passes from one slot to the next.
// Heights are checked through a data table, positions through setGeometry().
class FlowLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void placesItemsInRows();
    void emptyLayout();
    void outOfRangeIndexes();
};

// The fixed size sets minimum and maximum alike, so the expected numbers follow from w and h
// alone. The parent owns the child.
static QWidget *fixedChild(QWidget *parent, int w, int h)
{
    auto *child = new QWidget(parent);
    child->setFixedSize(w, h);
    return child;
}

void FlowLayoutTest::geometry_data()
{
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("vSpacing");
    QTest::addColumn<int>("itemWidth");
    QTest::addColumn<int>("itemHeight");
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    // 186 + 12 + 186 + 12 + 186 = 582: the last column of a 583 row holds it.
    QTest::newRow("three fit at 583") << 0 << 8 << 186 << 32 << 3 << 583 << 32;
    QTest::newRow("third wraps at 582") << 0 << 8 << 186 << 32 << 3 << 582 << 72;
    // Two items need 186 + 12 + 186 = 384 pixels, more than 300, so the height is 32 + 8 + 32 =
    // 72.
    QTest::newRow("two rows of 32 with spacing 8") << 0 << 8 << 186 << 32 << 2 << 300 << 72;
    // A margin of 5 on each side leaves 593 - 10 = 583 for the row, just enough for three; the
    // height is 32 + 10 = 42.
    QTest::newRow("margins add top and bottom") << 5 << 8 << 186 << 32 << 3 << 593 << 42;
    QTest::newRow("margins narrow the row") << 5 << 8 << 186 << 32 << 3 << 592 << 82;
    // An item too wide for any row still gets one, so two of them give 20 + 8 + 20 = 48.
    QTest::newRow("item wider than row stays alone") << 0 << 8 << 400 << 20 << 2 << 300 << 48;
}

void FlowLayoutTest::geometry()
{
    QFETCH(int, margin);
    QFETCH(int, vSpacing);
    QFETCH(int, itemWidth);
    QFETCH(int, itemHeight);
    QFETCH(int, items);
    QFETCH(int, width);
    QFETCH(int, height);

    QWidget host;
    auto *layout = new FlowLayout(&host, margin, 12, vSpacing);
    for (int i = 0; i < items; ++i)
        layout->addWidget(fixedChild(&host, itemWidth, itemHeight));
    QVERIFY(layout->hasHeightForWidth());
    QCOMPARE(layout->heightForWidth(width), height);
    QCOMPARE(layout->expandingDirections(), Qt::Orientations());
}

void FlowLayoutTest::placesItemsInRows()
{
    QWidget host;
    auto *layout = new FlowLayout(&host, 0, 12, 8);
    QWidget *a = fixedChild(&host, 186, 32);
    QWidget *b = fixedChild(&host, 186, 32);
    QWidget *c = fixedChild(&host, 186, 32);
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(c);

    // Here b starts at 186 + 12 = 198, and c wraps to y = 32 + 8 = 40.
    layout->setGeometry(QRect(0, 0, 582, 72));
    QCOMPARE(a->geometry(), QRect(0, 0, 186, 32));
    QCOMPARE(b->geometry(), QRect(198, 0, 186, 32));
    QCOMPARE(c->geometry(), QRect(0, 40, 186, 32));

    // The rectangle's origin shifts every item, and 396 is two steps of 186 + 12.
    layout->setGeometry(QRect(10, 20, 583, 32));
    QCOMPARE(c->geometry(), QRect(10 + 396, 20, 186, 32));

    // The minimum is the size of one item, not of a row, since the layout can wrap down to a
    // single column.
    QCOMPARE(layout->minimumSize(), QSize(186, 32));
    QCOMPARE(layout->sizeHint(), layout->minimumSize());
}

void FlowLayoutTest::emptyLayout()
{
    FlowLayout layout(7, 12, 8);
    QCOMPARE(layout.count(), 0);
    // With no items only the margins count: 7 + 7 = 14.
    QCOMPARE(layout.heightForWidth(100), 14);
    QCOMPARE(layout.minimumSize(), QSize(14, 14));
    // Without a parent the default spacings are unknown.
    FlowLayout defaults;
    QCOMPARE(defaults.horizontalSpacing(), -1);
    QCOMPARE(defaults.verticalSpacing(), -1);
}

void FlowLayoutTest::outOfRangeIndexes()
{
    QWidget host;
    auto *layout = new FlowLayout(&host, 0, 12, 8);
    layout->addWidget(fixedChild(&host, 10, 10));
    layout->addWidget(fixedChild(&host, 10, 10));
    QVERIFY(!layout->itemAt(-1));
    // count() is one past the last valid index, so it must be refused just like -1.
    QVERIFY(!layout->itemAt(layout->count()));
    QVERIFY(!layout->takeAt(layout->count()));
    QVERIFY(!layout->takeAt(-1));
    QCOMPARE(layout->count(), 2);
    QLayoutItem *taken = layout->takeAt(0);
    QVERIFY(taken);
    QCOMPARE(layout->count(), 1);
    // takeAt() passes ownership of the item to the caller. Deleting it leaves the widget alone,
    // which still belongs to host.
    delete taken;
}

QTEST_MAIN(FlowLayoutTest)
#include "tst_flowlayout.moc"
