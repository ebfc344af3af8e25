// The report page view: scene ownership and relay, scene rectangle around
// the shown page, background clicks, and auto-scrolling while dragging.
#include "app/report/editor/AutoScroller.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/TextUnitItem.h"

#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace Ovrana;

// Lets the spy's arguments be read back as cell pointers with value(). The declaration has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Ovrana::ReportCellItem *)

namespace {

// The space kept above and below the page in the scene rectangle: its top is at -Margin and its
// bottom at 2970 + Margin, about 2988.10.
const qreal Margin = 18.103448275862068;

struct ViewFixture
{
    // The page and its cell are complete before the view gets them, and the scene is set before
    // the page because it is the scene that holds the page. The page itself already exists here,
    // created by its member initializer.
    ViewFixture()
    {
        view.resize(1000, 700);
        scene = new ReportScene(&view);
        view.setReportScene(scene);
        cell = new TextUnitItem(20, 2, 4);
        page->lineAt(0)->appendCell(cell);
        view.setPage(page);
        view.show();
    }
    // The page is taken out of the view before it is deleted. The view is a member and outlives
    // this body, so it would otherwise be left holding a deleted page.
    ~ViewFixture()
    {
        view.setPage(nullptr);
        delete page;
    }

    // Viewport position of a scene point.
    QPoint viewPos(const QPointF &scenePoint) const { return view.mapFromScene(scenePoint); }

    ReportEditView view;
    ReportScene *scene = nullptr;
    ContentPageItemObj *page = new ContentPageItemObj;
    TextUnitItem *cell = nullptr;
};

} // namespace

class TestReportPageView : public QObject
{
    Q_OBJECT

private slots:
    // Registers the type under the name without a namespace, next to the qualified declaration
    // above, so that arguments spelled that way can be recorded.
    void initTestCase() { qRegisterMetaType<ReportCellItem *>("ReportCellItem*"); }

    void sceneRectangleFollowsThePage()
    {
        ReportEditView view;
        auto *scene = new ReportScene(&view);
        view.setReportScene(scene);
        QCOMPARE(view.reportScene(), scene);
        QCOMPARE(scene->backgroundBrush().color(), QColor("#1A1F26"));

        view.setPage(nullptr);
        // The two points are opposite corners, so without a page the rectangle has no width but is
        // still twice Margin high.
        QCOMPARE(view.sceneRect(), QRectF(QPointF(0, -Margin), QPointF(0, Margin)));

        // The page is declared after the view and is therefore destroyed first, so the view has to
        // be set back to no page before the test ends.
        ContentPageItemObj page;
        view.setPage(&page);
        QCOMPARE(scene->page(), &page);
        QCOMPARE(page.geometry(), QRectF(0, 0, 2100, 2970));
        QCOMPARE(view.sceneRect().bottom(), 2988.103448275862);
        QCOMPARE(view.sceneRect().top(), -Margin);

        // Back to no page: an empty rectangle again.
        view.setPage(nullptr);
        QCOMPARE(view.sceneRect().width(), 0.0);
        // A second null in a row must also work, with no page left to take out.
        view.setPage(nullptr);
    }

    void aReplacedSceneIsDeleted()
    {
        ReportEditView view;
        // This scene has no parent, so its deletion below can come only from the view letting go
        // of it. The guarded pointer shows that this happens inside setReportScene().
        QPointer<ReportScene> first = new ReportScene;
        view.setReportScene(first);
        auto *second = new ReportScene(&view);
        view.setReportScene(second);
        QVERIFY(first.isNull());
        QCOMPARE(view.scene(), second);

        // Only the held scene's changes are relayed.
        QSignalSpy relayed(&view, &ReportEditView::currentCellChanged);
        // The signal is emitted by hand with null cells. A count of exactly 1 also shows that the
        // new scene is not connected twice.
        emit second->currentCellChanged(nullptr, nullptr);
        QCOMPARE(relayed.count(), 1);
    }

    void backgroundPressesNeverReachTheScene()
    {
        ViewFixture f;
        // Positions are mapped to the viewport below, so the window has to be on screen with its
        // final size first.
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QSignalSpy changes(&f.view, &ReportEditView::currentCellChanged);

        const QPoint onCell = f.viewPos(f.cell->sceneBoundingRect().center());
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, onCell);
        QCOMPARE(f.scene->currentCell(), f.cell);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.first().at(0).value<ReportCellItem *>(), f.cell);

        // Beside the page (the view is wider than 928 pixels of page) and
        // above it: no item there, the press is eaten.
        const QPoint beside(f.view.viewport()->width() - 5, onCell.y());
        // Makes sure that the point is really empty, so the clicks below test the background and
        // not the page.
        QVERIFY(!f.view.itemAt(beside));
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            QTest::mouseClick(f.view.viewport(), button, {}, beside);
            QCOMPARE(f.scene->currentCell(), f.cell);
        }
        // Still the one change from the first click. Comparing the current cell alone would miss a
        // press that cleared it and then set it again.
        QCOMPARE(changes.count(), 1);
    }

    // The view is 700 high, and the bands reach 30 pixels in from each edge with the limit
    // included: 30 still scrolls up and 700 - 30 = 670 scrolls down. The direction of 0 in the
    // middle row is a filler and is not compared.
    void dragNearAnEdgeScrolls_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("scrolling");
        QTest::addColumn<int>("direction");
        QTest::newRow("top band") << 10 << true << int(AutoScroller::Up);
        QTest::newRow("top band edge") << 30 << true << int(AutoScroller::Up);
        QTest::newRow("middle") << 300 << false << 0;
        QTest::newRow("bottom band edge") << 670 << true << int(AutoScroller::Down);
        QTest::newRow("bottom band") << 690 << true << int(AutoScroller::Down);
    }

    void dragNearAnEdgeScrolls()
    {
        QFETCH(int, y);
        QFETCH(bool, scrolling);
        QFETCH(int, direction);

        ViewFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QMimeData mime;
        mime.setText(QStringLiteral("x"));
        QDragEnterEvent enter(QPoint(400, 300), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(f.view.viewport(), &enter);

        // The rows for the bottom band are written for this height, so a view of another size
        // should fail here and not at a misleading later check.
        QCOMPARE(f.view.height(), 700);
        const int viewY = y;
        QDragMoveEvent move(QPoint(400, viewY), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(f.view.viewport(), &move);
        AutoScroller *scroller = f.view.autoScroller();
        QCOMPARE(scroller->isScrolling(), scrolling);
        if (scrolling)
            QCOMPARE(scroller->direction(), direction);

        // Moving back to the middle stops it; a drop always stops it.
        QDragMoveEvent middle(QPoint(400, f.view.height() / 2), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(f.view.viewport(), &middle);
        QVERIFY(!scroller->isScrolling());
        // The same move is sent again so that, in the band rows, the drop has a running scroller
        // to stop. In the middle row nothing runs at any point.
        QApplication::sendEvent(f.view.viewport(), &move);
        QDropEvent drop(QPointF(400, viewY), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(f.view.viewport(), &drop);
        QVERIFY(!scroller->isScrolling());
    }

    void dragTowardsTheBottomScrollsTheView()
    {
        ViewFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        QScrollBar *bar = f.view.verticalScrollBar();
        // Leaves room for the two steps awaited below, as a step that would pass the end of the
        // bar is not carried out.
        QVERIFY(bar->maximum() > 200);
        f.view.scrollToTop();
        // Positions are measured from the bar's minimum and not from 0, because the scene
        // rectangle starts above 0.
        QCOMPARE(bar->value(), bar->minimum());

        QMimeData mime;
        mime.setText(QStringLiteral("x"));
        QDragEnterEvent enter(QPoint(400, 300), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(f.view.viewport(), &enter);
        QDragMoveEvent move(QPoint(400, f.view.height() - 5), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(f.view.viewport(), &move);
        // A single move event was sent, so reaching two steps shows that the timer goes on while
        // the pointer rests near the edge.
        QTRY_VERIFY(bar->value() >= bar->minimum() + 2 * AutoScroller::DefaultStep);

        QDragLeaveEvent leave;
        QApplication::sendEvent(f.view.viewport(), &leave);
        QVERIFY(!f.view.autoScroller()->isScrolling());
    }
};

QTEST_MAIN(TestReportPageView)
#include "tst_report_page_view.moc"
