// The page list view: keys, the Delete key's hand-over, clicks and right
// clicks beside the entries, the scene rectangle, and the auto-scroller
// that moves the list while an entry is dragged near an edge.
#include "app/report/editor/AutoScroller.h"
#include "app/report/editor/EntryView.h"
#include "app/report/model/ContentPageEntryItem.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CoverEntryItem.h"
#include "app/report/model/CoverPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// A shown view holding `count` content entries with pages.
struct ViewFixture
{
    // The entries go in before the view is shown, and settle() runs last, so a test can read
    // positions and send clicks as soon as the fixture exists. At 160 by 300 the view is wider
    // than the 82 units of the list and shorter than a list of three entries, which is 336 high.
    explicit ViewFixture(int count)
    {
        for (int i = 0; i < count; ++i)
            view.container()->appendEntry(new ContentPageEntryItem(new ContentPageItemObj));
        view.resize(160, 300);
        view.show();
        settle();
    }
    // Activating the layout places the entries at once, and processing events then delivers
    // whatever that posted. Call it after adding or removing entries and before reading geometry,
    // or the old positions may still be in force.
    void settle()
    {
        view.container()->layout()->activate();
        QCoreApplication::processEvents();
    }
    EntryItem *at(int index) const { return view.container()->entryAt(index); }
    // Gives -1 for an empty selection. With several entries selected it reports just the first of
    // them, so a test that cares about the number must look at selectedEntries() itself.
    int selectedIndex() const
    {
        const QList<EntryItem *> selected = view.container()->selectedEntries();
        if (selected.isEmpty())
            return -1;
        return view.container()->indexOfEntry(selected.first());
    }
    // Goes from the entry's own coordinates through the scene to viewport pixels. The result holds
    // for the current scroll position, so compute it right before sending the event.
    QPoint viewPos(EntryItem *entry) const
    {
        return view.mapFromScene(entry->mapToScene(entry->layoutPosition().center()));
    }
    // Keys are sent to the view itself, while the mouse, context menu and drag events in the tests
    // below go to its viewport, as Qt delivers them in a scroll area.
    void key(int key) { QTest::keyClick(&view, Qt::Key(key)); }

    EntryView view;
};

} // namespace

class TestReportPageListView : public QObject
{
    Q_OBJECT

private slots:
    void viewSettings();
    void sceneRectFollowsTheList();
    void keys_data();
    void keys();
    void deleteHandsEntriesOver();
    void deletedEntriesWithoutReceiverAreReleased();
    void clicksBesideEntriesKeepSelection();
    void rightClicks();
    void scrollerTicks_data();
    void scrollerTicks();
    void scrollerTimer();
    void dragNearEdgesScrolls();
};

void TestReportPageListView::viewSettings()
{
    EntryView view;
    QVERIFY(view.scene());
    // With the view as its parent, the scene is destroyed together with it.
    QCOMPARE(view.scene()->parent(), &view);
    QCOMPARE(view.scene()->backgroundBrush().color(), QColor(QStringLiteral("#282D36")));
    QCOMPARE(view.container()->scene(), view.scene());
    QCOMPARE(view.cacheMode(), QGraphicsView::CacheMode(QGraphicsView::CacheBackground));
    QCOMPARE(view.alignment(), Qt::AlignHCenter | Qt::AlignTop);
    QCOMPARE(view.autoScroller()->parent(), &view);
    QCOMPARE(view.autoScroller()->scrollBar(), view.verticalScrollBar());
    QVERIFY(!view.viewMenu());
}

// A content entry counts 88 and a cover entry 112, each followed by a gap of 16. Three content
// entries give 12 + 264 + 48 + 12 = 336, adding the cover gives 464, and dropping two content
// entries leaves 256. The comparisons retry because the rectangle may follow the layout a little
// later.
void TestReportPageListView::sceneRectFollowsTheList()
{
    ViewFixture fixture(3);
    EntryContainer *container = fixture.view.container();
    // Margins of 12, 16 between entries and before the closing stretch.
    QTRY_COMPARE(fixture.view.sceneRect(), QRectF(0, 0, 82, 12 + 3 * 88 + 3 * 16 + 12));
    container->appendEntry(new CoverEntryItem(new CoverPageItemObj));
    fixture.settle();
    QTRY_COMPARE(fixture.view.sceneRect().height(), 12.0 + 3 * 88 + 112 + 4 * 16 + 12);
    // Removing index 0 twice takes out the first two entries, since the rest move up after the
    // first call. One content entry and the cover remain.
    container->removeEntryAt(0);
    container->removeEntryAt(0);
    fixture.settle();
    QTRY_COMPARE(fixture.view.sceneRect().height(), 12.0 + 88 + 112 + 2 * 16 + 12);
    QCOMPARE(fixture.view.sceneRect().topLeft(), QPointF(0, 0));
}

// A selected value of -1 means that no entry is selected before the key, and an expectedOriginal
// of -1 that none may be selected after it. Other values index the list as it was before the key,
// so they name an entry and not its new position.
void TestReportPageListView::keys_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedOriginal");
    QTest::addColumn<int>("expectedCount");

    // Which entry, by its index before the key, is selected afterwards.
    QTest::newRow("page down, nothing selected") << 5 << -1 << int(Qt::Key_PageDown) << 0 << 5;
    QTest::newRow("page down") << 5 << 1 << int(Qt::Key_PageDown) << 2 << 5;
    QTest::newRow("page down at the end") << 5 << 4 << int(Qt::Key_PageDown) << 4 << 5;
    QTest::newRow("page up, nothing selected") << 5 << -1 << int(Qt::Key_PageUp) << -1 << 5;
    QTest::newRow("page up") << 5 << 2 << int(Qt::Key_PageUp) << 1 << 5;
    QTest::newRow("page up at the top") << 5 << 0 << int(Qt::Key_PageUp) << 0 << 5;
    // The selection passes to the following entry: entry 3 is selected afterwards, although it
    // then sits at index 2. Only when the last entry goes, as two rows further down, does the one
    // before it take over.
    QTest::newRow("delete in the middle") << 5 << 2 << int(Qt::Key_Delete) << 3 << 4;
    QTest::newRow("delete the first") << 5 << 0 << int(Qt::Key_Delete) << 1 << 4;
    QTest::newRow("delete the last") << 5 << 4 << int(Qt::Key_Delete) << 3 << 4;
    QTest::newRow("delete the only one") << 1 << 0 << int(Qt::Key_Delete) << -1 << 0;
    QTest::newRow("delete, nothing selected") << 5 << -1 << int(Qt::Key_Delete) << -1 << 5;
    QTest::newRow("page down, empty list") << 0 << -1 << int(Qt::Key_PageDown) << -1 << 0;
    QTest::newRow("other keys") << 5 << 2 << int(Qt::Key_A) << 2 << 5;
}

void TestReportPageListView::keys()
{
    QFETCH(int, count);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(int, expectedOriginal);
    QFETCH(int, expectedCount);

    ViewFixture fixture(count);
    // Taken before the key, because a deletion shifts the indexes. The deleted entry may be gone
    // by the time of the comparison, but the pointers are just compared, not followed, and
    // expectedOriginal does not name a deleted entry.
    const QList<EntryItem *> before = fixture.view.container()->entryItems();
    if (selected >= 0)
        fixture.view.container()->selectEntry(fixture.at(selected), true);
    fixture.key(key);
    QCOMPARE(fixture.view.container()->count(), expectedCount);
    const QList<EntryItem *> now = fixture.view.container()->selectedEntries();
    if (expectedOriginal < 0) {
        QVERIFY(now.isEmpty());
    } else {
        QCOMPARE(now.size(), 1);
        QCOMPARE(now.first(), before.at(expectedOriginal));
    }
}

// With a receiver connected to entriesRemoved, the removed entries stay alive and pass to that
// receiver. The next test runs the same key without a connection and expects the opposite.
void TestReportPageListView::deleteHandsEntriesOver()
{
    ViewFixture fixture(3);
    EntryItem *middle = fixture.at(1);
    // A guarded pointer turns null when the page is destroyed, so it can tell the two moments
    // apart: still set after the key, null once the entry has been deleted.
    QPointer<ReportPageItemObj> page = middle->page();
    QList<EntryItem *> received;
    QObject::connect(&fixture.view, &EntryView::entriesRemoved,
                     [&](const QList<EntryItem *> &entries) { received = entries; });
    fixture.view.container()->selectEntry(middle, true);
    fixture.key(Qt::Key_Delete);
    QCOMPARE(received, (QList<EntryItem *>{middle}));
    // The receiver owns it now, with its page.
    QVERIFY(page);
    QVERIFY(!middle->scene());
    QCOMPARE(fixture.view.container()->indexOfEntry(middle), -1);
    // The former third entry moved up to index 1 and took over the selection.
    QCOMPARE(fixture.selectedIndex(), 1);
    // Nothing else deletes the entry after the hand-over, so the receiver has to. Its page must go
    // along with it.
    delete middle;
    QVERIFY(!page);
}

// Nobody is connected to entriesRemoved here, so the view has to delete the entry itself. The page
// is checked directly after the key, without waiting.
void TestReportPageListView::deletedEntriesWithoutReceiverAreReleased()
{
    ViewFixture fixture(2);
    QPointer<ReportPageItemObj> page = fixture.at(0)->page();
    fixture.view.container()->selectEntry(fixture.at(0), true);
    fixture.key(Qt::Key_Delete);
    QVERIFY(!page);
    QCOMPARE(fixture.view.container()->count(), 1);
    QCOMPARE(fixture.selectedIndex(), 0);
}

void TestReportPageListView::clicksBesideEntriesKeepSelection()
{
    ViewFixture fixture(3);
    EntryItem *first = fixture.at(0);
    EntryItem *second = fixture.at(1);
    fixture.view.container()->selectEntry(first, true);
    // Between the first two entries, and to the side of them.
    const QPoint gap = fixture.view.mapFromScene(QPointF(41, 108));
    // The point (41, 108) is the middle of the gap: the first entry covers 12 to 100, the second
    // starts at 116, and 41 is half the list's width of 82. This check makes sure the click below
    // really misses both entries.
    QVERIFY(!fixture.view.entryAtViewPos(gap));
    QTest::mouseClick(fixture.view.viewport(), Qt::LeftButton, Qt::NoModifier, gap);
    QCOMPARE(fixture.view.container()->selectedEntries(), (QList<EntryItem *>{first}));
    // The corner lies left of the list, which is centred in a wider view.
    QTest::mouseClick(fixture.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QCOMPARE(fixture.view.container()->selectedEntries(), (QList<EntryItem *>{first}));

    // A click with Ctrl on another entry neither adds it to the selection nor moves the selection
    // there. The plain click after it does move it.
    QTest::mouseClick(fixture.view.viewport(), Qt::LeftButton, Qt::ControlModifier, fixture.viewPos(second));
    QCOMPARE(fixture.view.container()->selectedEntries(), (QList<EntryItem *>{first}));
    QTest::mouseClick(fixture.view.viewport(), Qt::LeftButton, Qt::NoModifier, fixture.viewPos(second));
    QCOMPARE(fixture.view.container()->selectedEntries(), (QList<EntryItem *>{second}));
}

void TestReportPageListView::rightClicks()
{
    ViewFixture fixture(2);
    QList<QMenu *> shown;
    // The handler collects the menus in the order they come and returns no chosen action, so the
    // test goes on without a user closing a menu.
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) {
        shown.append(menu);
        return nullptr;
    });
    auto rightClick = [&](const QPoint &pos) {
        // The event carries both the viewport position, which decides what was hit, and the
        // matching global one.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, fixture.view.viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(fixture.view.viewport(), &event);
    };
    const QPoint beside = fixture.view.mapFromScene(QPointF(41, 108));
    rightClick(beside); // no menu yet
    QVERIFY(shown.isEmpty());

    QMenu viewMenu;
    auto *contentMenu = new QMenu;
    fixture.view.setViewMenu(&viewMenu);
    fixture.view.container()->setContextMenu(contentMenu);
    rightClick(beside);
    rightClick(fixture.viewPos(fixture.at(1)));
    // The handler refers to local variables, so it is cleared before the comparisons, which leave
    // the function when they fail.
    TesselControl::setSuppressedMenuHandler({});
    // The click beside the entries brought up the view's menu and the click on an entry the
    // container's. The latter also selected the entry under the pointer, as the next check shows.
    QCOMPARE(shown, (QList<QMenu *>{&viewMenu, contentMenu}));
    QCOMPARE(fixture.selectedIndex(), 1);
}

// Direction 1 moves down and 2 moves up; 0 and 3 stand for values that must leave the bar alone.
void TestReportPageListView::scrollerTicks_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("expected");

    // Range 0..120, 50 per tick, never clamped.
    QTest::newRow("down") << 60 << 1 << 110;
    // 70 + 50 = 120 lands exactly on the maximum and is still carried out.
    QTest::newRow("down to the end") << 70 << 1 << 120;
    // 100 + 50 = 150 would pass 120, so the whole tick is dropped and the bar stays at 100 instead
    // of going to the end.
    QTest::newRow("down past the end") << 100 << 1 << 100;
    QTest::newRow("up") << 60 << 2 << 10;
    QTest::newRow("up to the start") << 50 << 2 << 0;
    // 40 - 50 = -10 lies below the minimum, so the bar stays at 40.
    QTest::newRow("up past the start") << 40 << 2 << 40;
    QTest::newRow("no direction") << 60 << 0 << 60;
    QTest::newRow("unknown direction") << 60 << 3 << 60;
}

void TestReportPageListView::scrollerTicks()
{
    QFETCH(int, value);
    QFETCH(int, direction);
    QFETCH(int, expected);

    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 120);
    bar.setValue(value);
    AutoScroller scroller(&bar);
    scroller.setDirection(direction);
    // The slot is called directly, which gives exactly one tick without depending on the timer.
    scroller.onScrollTimeOut();
    QCOMPARE(bar.value(), expected);

    AutoScroller without(nullptr);
    without.setDirection(direction);
    without.onScrollTimeOut(); // nothing to move
    auto *gone = new QScrollBar;
    AutoScroller orphan(gone);
    // The bar dies before the tick, so the scroller must notice that it is gone. A valid direction
    // is set afterwards so that the tick would otherwise have moved something.
    delete gone;
    orphan.setDirection(1);
    orphan.onScrollTimeOut();
}

void TestReportPageListView::scrollerTimer()
{
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 1000);
    AutoScroller scroller(&bar);
    QCOMPARE(scroller.step(), 50);
    QCOMPARE(scroller.interval(), 100);
    // A negative interval is refused and the previous value stays.
    scroller.setInterval(-1);
    QCOMPARE(scroller.interval(), 100);
    scroller.setInterval(10);
    QCOMPARE(scroller.interval(), 10);

    // Setting a direction does not start the timer.
    scroller.setDirection(AutoScroller::Down);
    QVERIFY(!scroller.isScrolling());
    QVERIFY(scroller.startScrolling());
    QVERIFY(!scroller.start()); // runs already
    QVERIFY(scroller.isScrolling());
    QVERIFY(scroller.isActive());
    // 150 is reached after three ticks of 50 from 0, which shows that the timer repeats. The check
    // after it allows for further ticks, since the exact number depends on timing.
    QTRY_VERIFY(bar.value() >= 150);
    QCOMPARE(bar.value() % 50, 0);
    QVERIFY(scroller.stop());
    QVERIFY(!scroller.isScrolling());
    // The bar stands at 150 or more here, so there is room for a full step up.
    const int stopped = bar.value();
    scroller.setDirection(AutoScroller::Up);
    QVERIFY(scroller.start());
    QTRY_VERIFY(bar.value() < stopped);
    QVERIFY(scroller.stopScrolling());
    // Stopping a scroller that has already stopped still reports success.
    QVERIFY(scroller.stopScrolling());
}

// The dragged data is plain text and no list entry, so scrolling depends on the pointer's position
// alone. Each way to end it is tried after a fresh start: moving to the middle, leaving and
// dropping.
void TestReportPageListView::dragNearEdgesScrolls()
{
    ViewFixture fixture(8);
    AutoScroller *scroller = fixture.view.autoScroller();
    QMimeData mime;
    mime.setText(QStringLiteral("elsewhere"));
    auto move = [&](int y) {
        QDragMoveEvent event(QPoint(40, y), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(fixture.view.viewport(), &event);
    };
    const int height = fixture.view.height();
    // A real drag begins with an enter event, so one is sent first, and again after each leave or
    // drop.
    QDragEnterEvent enter(QPoint(40, height / 2), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fixture.view.viewport(), &enter);
    move(20);
    QVERIFY(scroller->isScrolling());
    QCOMPARE(scroller->direction(), int(AutoScroller::Up));
    // The move goes straight from the top band to the bottom one, so the direction has to change
    // without a stop in between.
    move(height - 20);
    QVERIFY(scroller->isScrolling());
    QCOMPARE(scroller->direction(), int(AutoScroller::Down));
    move(height / 2);
    QVERIFY(!scroller->isScrolling());
    move(height - 5);
    QVERIFY(scroller->isScrolling());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(fixture.view.viewport(), &leave);
    QVERIFY(!scroller->isScrolling());
    QCoreApplication::sendEvent(fixture.view.viewport(), &enter);
    move(10);
    QVERIFY(scroller->isScrolling());
    QDropEvent drop(QPointF(40, 10), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(fixture.view.viewport(), &drop);
    QVERIFY(!scroller->isScrolling());

    // While it runs near the bottom the list moves down by whole steps.
    QCoreApplication::sendEvent(fixture.view.viewport(), &enter);
    // Earlier ticks may have moved the list, so it starts again from the top.
    fixture.view.verticalScrollBar()->setValue(0);
    // A step that would pass the end is dropped, so the range must have room for whole steps or
    // the wait below could not succeed.
    QVERIFY(fixture.view.verticalScrollBar()->maximum() >= 100);
    move(height - 5);
    QTRY_VERIFY(fixture.view.verticalScrollBar()->value() >= 50);
    move(height / 2);
    QVERIFY(!scroller->isScrolling());
}

QTEST_MAIN(TestReportPageListView)

#include "tst_report_page_list_view.moc"
