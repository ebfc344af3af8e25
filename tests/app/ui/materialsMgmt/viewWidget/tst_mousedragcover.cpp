// The rubber-band cover alone and laid over the grouped view.
#include "../../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/viewWidget/MaterialListView.h"
#include "app/ui/materialsMgmt/viewWidget/MouseDragCoverWidget.h"
#include "app/ui/materialsMgmt/viewWidget/ScrollAreaItemWgt.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"

#include <QHoverEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

using Ovrana::MouseDragCoverWidget;

namespace {

// Records the wheel steps and presses it receives.
class Recorder : public QWidget
{
public:
    using QWidget::QWidget;
    QList<int> wheelSteps;
    QList<QPair<Qt::MouseButton, Qt::KeyboardModifiers>> presses;
    QList<QPoint> pressPoints;
    int hovers = 0;

protected:
    // The base call must stay, since QWidget::event() is what hands wheel and press events on to
    // the two handlers below.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove)
            ++hovers;
        return QWidget::event(event);
    }
    // Without a call to the base class the event stays accepted, so a step is recorded here and
    // does not travel on to a parent widget.
    void wheelEvent(QWheelEvent *event) override { wheelSteps << event->angleDelta().y(); }
    void mousePressEvent(QMouseEvent *event) override
    {
        presses << qMakePair(event->button(), event->modifiers());
        pressPoints << event->pos();
    }
};

// Sends the move straight to the cover with the left button held, as in a drag. Delivery is
// synchronous, so the cover has handled it when this returns.
void move(QWidget *cover, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(cover, &event);
}

} // namespace

// The first tests put the cover over plain widgets to pin down scrolling, the band and the passing
// on of events; the last one repeats the press and the drag over real picture groups.
class TestMouseDragCover : public QObject
{
    Q_OBJECT

private slots:
    void edgeBandsScroll_data();
    void edgeBandsScroll();
    void dragKeepsBandCorners();
    void pressReachesChildUnderPointer();
    void withoutParentHoverIsConsumed();
    void bandOverGroupsPassesPressToPicture();
};

void TestMouseDragCover::edgeBandsScroll_data()
{
    QTest::addColumn<QList<int>>("path"); // y positions of successive moves
    QTest::addColumn<bool>("running");
    QTest::addColumn<QList<int>>("steps"); // wheel deltas of one timer step
    // The cover is 300 high, so 295 lies close to its lower edge and 3 close to its upper one. A
    // negative delta scrolls down, a positive one up.
    QTest::newRow("bottom band") << QList<int>{150, 295} << true << QList<int>{-10};
    QTest::newRow("top band") << QList<int>{150, 3} << true << QList<int>{10};
    QTest::newRow("bottom then middle") << QList<int>{295, 150} << false << QList<int>{};
    // The pointer jumps from one band to the other without a move in the middle, the place where
    // the row above sees scrolling stop. One step then gives both deltas, the upward one first.
    QTest::newRow("bottom straight to top") << QList<int>{295, 2} << true << QList<int>{10, -10};
    QTest::newRow("middle only") << QList<int>{100, 200} << false << QList<int>{};
}

void TestMouseDragCover::edgeBandsScroll()
{
    QFETCH(QList<int>, path);
    QFETCH(bool, running);
    QFETCH(QList<int>, steps);
    Recorder parent;
    parent.resize(400, 300);
    auto *cover = new MouseDragCoverWidget(&parent);
    cover->resize(400, 300);
    // The press starts the drag; the moves that follow belong to it.
    QTest::mousePress(cover, Qt::LeftButton, {}, QPoint(200, 150));
    for (int y : path)
        move(cover, QPoint(200, y));
    QCOMPARE(cover->scrollTimer()->isActive(), running);
    if (running)
        QCOMPARE(cover->scrollTimer()->interval(), 50);

    // Takes one step by hand instead of waiting for the timer. In the rows that end in the middle
    // it must send nothing, even when called directly.
    cover->autoScrollStep();
    // Gives events that the step may have posted the chance to reach the parent before they are
    // compared.
    QCoreApplication::processEvents();
    QCOMPARE(parent.wheelSteps, steps);
    if (running) {
        // The timer keeps stepping until the release.
        QTRY_VERIFY(parent.wheelSteps.size() >= 2 * steps.size());
        // Released at the last position, still inside the band, so it is the release that stops
        // the timer and not the pointer leaving the edge.
        QTest::mouseRelease(cover, Qt::LeftButton, {}, QPoint(200, path.last()));
        QVERIFY(!cover->scrollTimer()->isActive());
        QVERIFY(!cover->isDragging());
    }
}

void TestMouseDragCover::dragKeepsBandCorners()
{
    QWidget parent;
    parent.resize(300, 300);
    auto *cover = new MouseDragCoverWidget(&parent);
    cover->resize(300, 300);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    QTest::mousePress(cover, Qt::LeftButton, {}, QPoint(100, 100));
    move(cover, QPoint(20, 30));
    // Paints at once rather than at the next update, so the checks also cover what painting does
    // to the stored band. It needs the visible window from above.
    cover->repaint();
    QVERIFY(cover->isDragging());
    // The band keeps the press point as its first corner and is not normalized. Dragging from
    // (100,100) to (20,30) gives a width of 20 - 100 + 1 = -79 and a height of -69, so isValid()
    // is false for it.
    QCOMPARE(cover->dragRect().topLeft(), QPoint(100, 100));
    QCOMPARE(cover->dragRect().bottomRight(), QPoint(20, 30));
    QTest::mouseRelease(cover, Qt::LeftButton, {}, QPoint(20, 30));
    cover->repaint();
    // The band stays readable after the release.
    QCOMPARE(cover->dragRect(), QRect(QPoint(100, 100), QPoint(20, 30)));
}

void TestMouseDragCover::pressReachesChildUnderPointer()
{
    QWidget parent;
    parent.resize(300, 300);
    auto *left = new Recorder(&parent);
    left->setGeometry(0, 0, 150, 300);
    auto *right = new Recorder(&parent);
    right->setGeometry(150, 0, 150, 300);
    auto *cover = new MouseDragCoverWidget(&parent);
    cover->resize(300, 300);
    cover->raise();
    QTest::mousePress(cover, Qt::RightButton, Qt::ControlModifier, QPoint(200, 40));
    QVERIFY(right->presses.isEmpty()); // posted, not sent
    QTRY_COMPARE(right->presses.size(), 1);
    QCOMPARE(right->presses.at(0).first, Qt::RightButton);
    QCOMPARE(right->presses.at(0).second, Qt::KeyboardModifiers(Qt::ControlModifier));
    // The position is translated for the receiver: x 200 on the cover less the child's left edge
    // at 150 gives 50, while y stays 40.
    QCOMPARE(right->pressPoints.at(0), QPoint(50, 40));
    QVERIFY(left->presses.isEmpty());
    // If this attribute were left set after the press was passed on, later mouse events would go
    // past the cover.
    QVERIFY(!cover->testAttribute(Qt::WA_TransparentForMouseEvents));
}

void TestMouseDragCover::withoutParentHoverIsConsumed()
{
    // No parent to pass the hover to. sendEvent() returns the receiver's answer, so true means the
    // cover took the event itself.
    MouseDragCoverWidget cover;
    QHoverEvent enter(QEvent::HoverEnter, QPointF(1, 1), QPointF(0, 0));
    QVERIFY(QCoreApplication::sendEvent(&cover, &enter));
    QHoverEvent moveEvent(QEvent::HoverMove, QPointF(2, 2), QPointF(1, 1));
    QVERIFY(QCoreApplication::sendEvent(&cover, &moveEvent));
}

void TestMouseDragCover::bandOverGroupsPassesPressToPicture()
{
    // A cover over the grouped view: a press at a picture reaches the
    // group's list view and selects that picture alone.
    LibraryModelFixture library;
    // c.jpg is the only picture from 2023, so selecting it alone can turn a whole group to
    // Checked.
    const std::vector<int> ids = library.load({PictureSpec("a.jpg", localTime(2024, 1, 1)),
                                               PictureSpec("b.jpg", localTime(2024, 1, 1, 13)),
                                               PictureSpec("c.jpg", localTime(2023, 1, 1))});
    QCOMPARE(ids.size(), std::size_t(3));
    {
        // The inner scope ends the view and then the model before library.drop() runs, so neither
        // outlives the library it shows.
        Ovrana::MaterialInfoListModel model;
        QVERIFY(model.setCurrentCollection(library.all()));
        Ovrana::ViewWidget view;
        view.init();
        view.resize(900, 700);
        view.setSourceModel(&model, 0);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget *container = view.groupContainerWidget();
        auto *cover = new MouseDragCoverWidget(container);
        cover->setGeometry(container->rect());
        cover->raise();
        // A child made after its parent is already visible stays hidden until it is shown
        // explicitly.
        cover->show();

        Ovrana::MaterialListView *list = view.groupWidgets().at(1)->listView();
        // The item has no valid rectangle until the view has laid out its groups, and the press
        // point is computed from that rectangle.
        QTRY_VERIFY(list->visualRect(list->model()->index(0, 0)).isValid());
        const QModelIndex target = list->model()->index(0, 0);
        // Middle of the thumbnail, clear of the cell's icons and name line.
        const QPoint inList = list->visualRect(target).topLeft() + QPoint(90, 70);
        // visualRect() is in viewport coordinates while the cover has its own, so the point goes
        // through global coordinates.
        const QPoint inCover = cover->mapFromGlobal(list->viewport()->mapToGlobal(inList));
        QTest::mousePress(cover, Qt::LeftButton, {}, inCover);
        const int id = target.data(Ovrana::MaterialIdRole).toInt();
        // Waits because the cover posts the press. The comparison with a list of one id also shows
        // that no other picture was selected.
        QTRY_COMPARE(model.checkedMaterialIds(), std::vector<int>{id});
        QTRY_COMPARE(view.groupWidgets().at(1)->checkState(), int(Qt::Checked));
        QCOMPARE(view.groupWidgets().at(0)->checkState(), int(Qt::Unchecked));

        // Dragging over two groups draws one band across them.
        move(cover, inCover + QPoint(300, -250));
        cover->repaint();
        // The band again runs from the press point, here up and to the right, with a width of 301
        // and a height of -249.
        QCOMPARE(cover->dragRect(), QRect(inCover, inCover + QPoint(300, -250)));
        QTest::mouseRelease(cover, Qt::LeftButton, {}, inCover + QPoint(300, -250));
    }
    library.drop();
}

int main(int argc, char *argv[])
{
    // Made before runLibraryTest() gets the command line, so the class must not hold widgets as
    // members: a QWidget needs the application object first.
    TestMouseDragCover test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_mousedragcover.moc"
