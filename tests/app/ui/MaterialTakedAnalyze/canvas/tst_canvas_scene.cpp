// The analysis scene driven with real mouse events on the diagram's view:
// drawing each shape, discarding previews, deleting, selection reports, the
// stay timer, drops, feature points, overlay texts and rendering.
#include "DropFixture.h"

#include "app/ui/MaterialTakedAnalyze/canvas/CircleMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FeaturePointItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ForegroundTextItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagramGraphicsView.h"
#include "app/ui/MaterialTakedAnalyze/canvas/LineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PointMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolyLineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolygonMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"
#include "senv/svc/model/graphicsItem/NodeItem.h"
#include "senv/svc/model/graphicsItem/NodeRectLayout.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneDragDropEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace Ovrana;

// Tests work in scene coordinates, which equal picture pixels here; at() turns them into viewport
// pixels for the mouse events. init() gives each row a fresh diagram in draw mode with a 640 x 480
// picture, so no item or selection carries over. Lines that use QTRY_ wait for work done later by
// the event loop, such as timers and resizes.
class TestCanvasScene : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void singleClickInsertsAPoint();
    void tooShortOutlineIsDiscarded();
    void rectangleIsNormalised();
    void circlePreviewStaysSquare();
    void squareEllipseBecomesACircle();
    void polygonFinishing_data();
    void polygonFinishing();
    void polylineFinishesOnRightClick();
    void previewEndIsClampedToThePicture();
    void pressOutsideThePictureDrawsNothing();
    void modeChangeDiscardsThePreview();
    void deleteModeRemovesTheWholeSelection();
    void deleteModeRemovesOnlyAnUnselectedItem();
    void clearAllEmitsOnce();
    void staySignalAfterTheLastMove();
    void handleSelectionKeepsTheReportedSet();
    void dropsAcceptOnlyJpegs_data();
    void dropsAcceptOnlyJpegs();
    void featurePoints();
    void overlayTexts();
    void renderPictureKeepsThePictureSize_data();
    void renderPictureKeepsThePictureSize();
    void renderLeavesOutWhatFollowsThePointer_data();
    void renderLeavesOutWhatFollowsThePointer();
    void renderLeavesOutAShapeBeingDrawn();
    void renderKeepsTheOverlayAsShown();
    void operationsWithoutAPicture();
    void viewResizeKeepsTwoPixelOutlines();
    void sceneMenuOnRightClickButNotAfterDrawing();

private:
    QPoint at(const QPointF &scenePoint) const;
    void click(const QPointF &p, Qt::MouseButton button = Qt::LeftButton);
    void drag(const QPointF &from, const QPointF &to);
    // Null unless the scene holds exactly one measure item, so a check for non-null also proves
    // that nothing else was inserted.
    MeasureItem *onlyItem() const;

    std::unique_ptr<InfraredDiagram> m_diagram;
    // Belongs to m_diagram and is valid for as long as that lives; init() and cleanup() set the
    // two together.
    DiagramScene *m_scene = nullptr;
};

void TestCanvasScene::init()
{
    m_diagram.reset(new InfraredDiagram);
    m_diagram->resize(660, 500);
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    m_diagram->setImage(image);
    m_diagram->show();
    // The positions computed by at() depend on the view's transform, which follows the size of the
    // shown view. Waiting for the exposure settles the layout before a test maps a point.
    QVERIFY(QTest::qWaitForWindowExposed(m_diagram.get()));
    m_scene = m_diagram->scene();
    m_diagram->setWorkMode(DiagramScene::DrawMode);
}

void TestCanvasScene::cleanup()
{
    // Destroys the diagram and its scene with it, which is why the plain pointer is cleared right
    // after.
    m_diagram.reset();
    m_scene = nullptr;
}

QPoint TestCanvasScene::at(const QPointF &scenePoint) const
{
    // The result is rounded to whole viewport pixels, so a point sent through the mouse may come
    // back slightly off. That is why the tests allow a difference of 1 in scene coordinates.
    return m_diagram->graphicsView()->mapFromScene(scenePoint);
}

void TestCanvasScene::click(const QPointF &p, Qt::MouseButton button)
{
    QWidget *viewport = m_diagram->graphicsView()->viewport();
    // Moves the pointer to the spot before pressing, so the view has seen the position when the
    // button goes down.
    QTest::mouseMove(viewport, at(p));
    QTest::mousePress(viewport, button, Qt::NoModifier, at(p));
    QTest::mouseRelease(viewport, button, Qt::NoModifier, at(p));
}

// A move with the left button held, as the window system delivers it.
static void dragMove(QWidget *viewport, const QPoint &pos)
{
    // A move changes no button, so the button argument is NoButton, while the held left button
    // goes into the set of pressed ones. A handler that looks at buttons() sees a drag.
    QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
}

void TestCanvasScene::drag(const QPointF &from, const QPointF &to)
{
    QWidget *viewport = m_diagram->graphicsView()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(from));
    // Two moves, one halfway and one at the end, so a preview is created and then updated before
    // the release finishes it.
    dragMove(viewport, at((from + to) / 2));
    dragMove(viewport, at(to));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(to));
}

MeasureItem *TestCanvasScene::onlyItem() const
{
    const QList<MeasureItem *> items = m_scene->measureItems();
    return items.size() == 1 ? items.first() : nullptr;
}

void TestCanvasScene::singleClickInsertsAPoint()
{
    QSignalSpy inserted(m_scene, &DiagramScene::signalItemInserted);
    QSignalSpy selection(m_scene, &DiagramScene::signalItemSelectionChange);
    m_diagram->setShapeType(DiagramScene::PointShape);
    click(QPointF(100, 120));
    QCOMPARE(inserted.count(), 1);
    MeasureItem *item = onlyItem();
    QVERIFY(item);
    QCOMPARE(item->type(), int(ItemType::PointMeasure));
    QVERIFY(qAbs(item->pos().x() - 100) <= 1 && qAbs(item->pos().y() - 120) <= 1);
    // An item drawn with the mouse has the rule id -1, unlike the items that other tests construct
    // with an id of their own.
    QCOMPARE(item->ruleId, -1);
    QVERIFY(item->isSelected());
    // Inserting selects the new item, and that is reported once, not once for the insertion and
    // again for the selection.
    QCOMPARE(selection.count(), 1);
    QCOMPARE(m_scene->selectedMeasureItems(), QList<MeasureItem *>{item});
    QVERIFY(m_diagram->paintFinished());
    QVERIFY(!m_scene->previewItem());
}

void TestCanvasScene::tooShortOutlineIsDiscarded()
{
    QSignalSpy inserted(m_scene, &DiagramScene::signalItemInserted);
    m_diagram->setShapeType(DiagramScene::LineShape);
    // Six picture pixels are too short for a line, so the release drops the preview instead of
    // inserting an item. The second drag, 60 by 30, is long enough.
    drag(QPointF(100, 100), QPointF(106, 100));
    QCOMPARE(inserted.count(), 0);
    QVERIFY(m_scene->measureItems().isEmpty());
    QVERIFY(!m_scene->previewItem());
    // A discarded preview lets selections be reported again.
    QVERIFY(m_diagram->paintFinished());
    drag(QPointF(100, 100), QPointF(160, 130));
    QCOMPARE(inserted.count(), 1);
    auto *line = static_cast<LineMeasureItem *>(onlyItem());
    QCOMPARE(line->type(), int(ItemType::LineMeasure));
    QVERIFY(qAbs(line->parentLine().p1().x() - 100) <= 1);
    QVERIFY(qAbs(line->parentLine().p2().y() - 130) <= 1);
}

void TestCanvasScene::rectangleIsNormalised()
{
    m_diagram->setShapeType(DiagramScene::RectShape);
    // Drawn from the lower right to the upper left, which gives a width of -100 and a height of
    // -50 before normalising. The item must hold left 100, top 100 and the size 100 x 50.
    drag(QPointF(200, 150), QPointF(100, 100));
    auto *rect = static_cast<RectMeasureItem *>(onlyItem());
    QVERIFY(rect);
    QCOMPARE(rect->type(), int(ItemType::RectMeasure));
    const QRectF r = rect->parentRect();
    QVERIFY(qAbs(r.left() - 100) <= 1 && qAbs(r.top() - 100) <= 1);
    QVERIFY(qAbs(r.width() - 100) <= 1 && qAbs(r.height() - 50) <= 1);
}

void TestCanvasScene::circlePreviewStaysSquare()
{
    m_diagram->setShapeType(DiagramScene::CircleShape);
    QWidget *viewport = m_diagram->graphicsView()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(100, 100)));
    dragMove(viewport, at(QPointF(200, 140)));
    // The cast gives null for another item type, so this also checks that the circle is previewed
    // with a plain ellipse item.
    auto *preview = qgraphicsitem_cast<QGraphicsEllipseItem *>(m_scene->previewItem());
    QVERIFY(preview);
    // Stays false for as long as a shape is being drawn; the release below ends that.
    QVERIFY(!m_diagram->paintFinished());
    const QRectF r = preview->rect();
    QCOMPARE(r.width(), r.height());
    // The pointer is 100 to the right and 40 below the start; the shorter distance sets the side,
    // so the circle is 40 wide and keeps its left edge at 100.
    QVERIFY(qAbs(r.width() - 40) <= 1);
    QVERIFY(qAbs(r.left() - 100) <= 1);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(200, 140)));
    MeasureItem *item = onlyItem();
    QVERIFY(item);
    QCOMPARE(item->type(), int(ItemType::CircleMeasure));
}

void TestCanvasScene::squareEllipseBecomesACircle()
{
    m_diagram->setShapeType(DiagramScene::EllipseShape);
    // Scene points that map to whole view pixels both ways keep the square.
    const QPointF from = m_diagram->graphicsView()->mapToScene(at(QPointF(100, 100)));
    const QPoint fromView = at(from);
    // Equal steps in whole view pixels give equal width and height in the scene, as both axes have
    // the same scale. With two rounded scene points one side could come out a pixel longer, and
    // the shape would be no circle.
    const QPoint toView = fromView + QPoint(60, 60);
    QWidget *viewport = m_diagram->graphicsView()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, fromView);
    dragMove(viewport, toView);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, toView);
    MeasureItem *item = onlyItem();
    QVERIFY(item);
    QCOMPARE(item->type(), int(ItemType::CircleMeasure));

    // Clears the circle, because onlyItem() would return null with two items. The ellipse shape
    // type stays set for the next drag.
    m_diagram->clearMeasureItems();
    // 100 x 40 is not square, so the same tool now yields the egg item.
    drag(QPointF(100, 100), QPointF(200, 140));
    item = onlyItem();
    QVERIFY(item);
    QCOMPARE(item->type(), int(ItemType::EggMeasure));
}

void TestCanvasScene::polygonFinishing_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("rightClick");
    QTest::addColumn<int>("vertices");
    // Two vertices enclose no area: the right click discards the outline, and 0 stands for nothing
    // inserted.
    QTest::newRow("right click after 2") << 2 << true << 0;
    QTest::newRow("right click after 3") << 3 << true << 3;
    // The tenth vertex completes the polygon by itself, without a right click.
    QTest::newRow("10th click finishes") << 10 << false << 10;
}

void TestCanvasScene::polygonFinishing()
{
    QFETCH(int, clicks);
    QFETCH(bool, rightClick);
    QFETCH(int, vertices);
    QSignalSpy inserted(m_scene, &DiagramScene::signalItemInserted);
    m_diagram->setShapeType(DiagramScene::PolygonShape);
    // The clicks zigzag between y 160 and y 100 in steps of 30, so no two vertices coincide and no
    // three neighbours lie on one line. Ten clicks end at x = 100 + 30 * 9 = 370, inside the
    // picture.
    for (int i = 0; i < clicks; ++i)
        click(QPointF(100 + 30 * i, (i % 2) ? 100 : 160));
    if (rightClick)
        click(QPointF(400, 300), Qt::RightButton);
    QVERIFY(!m_scene->previewItem());
    QVERIFY(m_diagram->paintFinished());
    if (vertices == 0) {
        QCOMPARE(inserted.count(), 0);
        return;
    }
    QCOMPARE(inserted.count(), 1);
    auto *polygon = static_cast<PolygonMeasureItem *>(onlyItem());
    QVERIFY(polygon);
    QCOMPARE(polygon->type(), int(ItemType::PolygonMeasure));
    // The count equals the left clicks: the right click at (400, 300) finishes the shape without
    // adding a vertex there.
    QCOMPARE(polygon->parentPolygon().size(), vertices);
    QVERIFY(qAbs(polygon->parentPolygon().at(1).x() - 130) <= 1);
}

void TestCanvasScene::polylineFinishesOnRightClick()
{
    m_diagram->setShapeType(DiagramScene::PolyLineShape);
    for (int i = 0; i < 4; ++i)
        click(QPointF(50 + 40 * i, 50 + 20 * i));
    QVERIFY(m_scene->previewItem());
    QCOMPARE(m_scene->previewItem()->type(), int(ItemType::PolyLinePreview));
    // With an empty shape the preview is not found by the scene's shape-based lookups, so it does
    // not get in the way of the clicks that follow.
    QVERIFY(m_scene->previewItem()->shape().isEmpty());
    click(QPointF(300, 300), Qt::RightButton);
    auto *polyline = static_cast<PolyLineMeasureItem *>(onlyItem());
    QVERIFY(polyline);
    QCOMPARE(polyline->type(), int(ItemType::PolyLineMeasure));
    // Four left clicks and four vertices: the right click at (300, 300) ends the line but does not
    // extend it.
    QCOMPARE(polyline->parentPolygon().size(), 4);
}

void TestCanvasScene::previewEndIsClampedToThePicture()
{
    m_diagram->setShapeType(DiagramScene::RectShape);
    QWidget *viewport = m_diagram->graphicsView()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(600, 440)));
    dragMove(viewport, at(QPointF(630, 470)));
    // The last pixel of the viewport lies beyond the lower right corner of the fitted picture, so
    // the end point needs clamping.
    dragMove(viewport, QPoint(viewport->width() - 1, viewport->height() - 1));
    auto *preview = qgraphicsitem_cast<QGraphicsRectItem *>(m_scene->previewItem());
    QVERIFY(preview);
    // The end stops at the last pixel, 640 - 1 = 639 and 480 - 1 = 479, not at the picture's width
    // and height.
    QCOMPARE(preview->rect().right(), 639.0);
    QCOMPARE(preview->rect().bottom(), 479.0);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(viewport->width() - 1, viewport->height() - 1));
    auto *rect = static_cast<RectMeasureItem *>(onlyItem());
    QVERIFY(rect);
    // The finished item must respect the picture's edge as well, not just the preview.
    QVERIFY(rect->parentRect().right() <= 640);
}

void TestCanvasScene::pressOutsideThePictureDrawsNothing()
{
    m_diagram->setShapeType(DiagramScene::PointShape);
    QWidget *viewport = m_diagram->graphicsView()->viewport();
    // A wide view leaves room beside the fitted picture.
    m_diagram->resize(900, 500);
    // The resize reaches the view through the event loop, and x = -5 is inside the viewport only
    // once the picture has been fitted again. Clicking earlier would miss the viewport.
    QTRY_VERIFY(viewport->rect().contains(at(QPointF(-5, 240))));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(-5, 240)));
    QVERIFY(m_scene->measureItems().isEmpty());
    QVERIFY(!m_scene->previewItem());
    // A shape type outside 1 to 7 draws nothing either.
    m_diagram->setShapeType(42);
    click(QPointF(100, 100));
    QVERIFY(m_scene->measureItems().isEmpty());
    // An unknown shape type must not leave the diagram in the state of drawing, or it would wait
    // for an end that does not come.
    QVERIFY(m_diagram->paintFinished());
}

void TestCanvasScene::modeChangeDiscardsThePreview()
{
    m_diagram->setShapeType(DiagramScene::PolygonShape);
    click(QPointF(100, 100));
    click(QPointF(150, 100));
    QVERIFY(m_scene->previewItem());
    // Two polygon clicks leave the shape open, so there is something to discard when the mode
    // changes.
    QVERIFY(!m_diagram->paintFinished());
    m_diagram->setWorkMode(DiagramScene::SelectMode);
    QVERIFY(!m_scene->previewItem());
    QVERIFY(m_diagram->paintFinished());
    QVERIFY(m_scene->measureItems().isEmpty());
}

void TestCanvasScene::deleteModeRemovesTheWholeSelection()
{
    // Created without a parent; a successful insertion takes them into the scene, and the tests do
    // not delete them. The ids 11 to 13 are what the delete signal is expected to carry.
    auto *a = new RectMeasureItem(11, nullptr);
    auto *b = new RectMeasureItem(12, nullptr);
    auto *c = new RectMeasureItem(13, nullptr);
    for (RectMeasureItem *item : {a, b, c})
        QVERIFY(m_diagram->insertMeasureItem(item));
    a->setRect(QRectF(50, 50, 60, 60));
    b->setRect(QRectF(200, 50, 60, 60));
    c->setRect(QRectF(350, 50, 60, 60));
    // Inserting selects an item, so the selection is emptied first to start from exactly a and b.
    m_scene->clearSelection();
    a->setSelected(true);
    b->setSelected(true);
    QSignalSpy deleted(m_scene, &DiagramScene::signalItemDeleted);
    m_diagram->setWorkMode(DiagramScene::DeleteMode);
    // Hits b, which covers x 200 to 260 and y 50 to 110. As b belongs to the selection, a goes
    // with it, though the pointer is not on it.
    click(QPointF(230, 80));
    QCOMPARE(deleted.count(), 2);
    QList<int> ids;
    // Deleting this way emits one signal per item, each with a list of ids; the lists are joined
    // here and sorted below, as the order of deletion is not part of the test.
    for (const QList<QVariant> &args : deleted)
        ids += args.at(0).value<QList<int>>();
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<int>{11, 12}));
    QCOMPARE(m_scene->measureItems(), QList<MeasureItem *>{c});
    // The item that is left must not take over the selection.
    QVERIFY(!c->isSelected());
}

void TestCanvasScene::deleteModeRemovesOnlyAnUnselectedItem()
{
    auto *a = new RectMeasureItem(21, nullptr);
    auto *b = new RectMeasureItem(22, nullptr);
    QVERIFY(m_diagram->insertMeasureItem(a));
    QVERIFY(m_diagram->insertMeasureItem(b));
    a->setRect(QRectF(50, 50, 60, 60));
    b->setRect(QRectF(200, 50, 60, 60));
    m_scene->clearSelection();
    a->setSelected(true);
    QSignalSpy deleted(m_scene, &DiagramScene::signalItemDeleted);
    m_diagram->setWorkMode(DiagramScene::DeleteMode);
    // Again a click on b, but now a is the selected one: the item under the pointer goes alone.
    click(QPointF(230, 80));
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).value<QList<int>>(), QList<int>{22});
    QCOMPARE(m_scene->measureItems(), QList<MeasureItem *>{a});
    // The item a survives, yet its selection is dropped by the click.
    QVERIFY(m_scene->selectedItems().isEmpty());
}

void TestCanvasScene::clearAllEmitsOnce()
{
    QVERIFY(m_diagram->insertMeasureItem(new PointMeasureItem(1, nullptr)));
    QVERIFY(m_diagram->insertMeasureItem(new PointMeasureItem(2, nullptr)));
    QVERIFY(m_diagram->setFeaturePoint(1, QVariant(QPointF(10, 10)), QStringLiteral("50")));
    m_diagram->setOverlayTexts(QStringLiteral("a"), QStringLiteral("b"));
    QSignalSpy deleted(m_scene, &DiagramScene::signalItemDeleted);
    m_diagram->clearAll();
    // Clearing reports both ids in a single signal, unlike a click in delete mode, which emits one
    // for each item.
    QCOMPARE(deleted.count(), 1);
    QList<int> ids = deleted.at(0).at(0).value<QList<int>>();
    std::sort(ids.begin(), ids.end());
    QCOMPARE(ids, (QList<int>{1, 2}));
    QVERIFY(m_scene->measureItems().isEmpty());
    // The feature point is hidden rather than deleted: the scene still returns the item. The
    // overlay text behaves the same.
    QVERIFY(!m_scene->featurePoint(1)->isVisible());
    QVERIFY(!m_scene->overlayText()->isVisible());
    m_diagram->clearAll();
    QCOMPARE(deleted.count(), 2);
    // Clearing a picture without items still emits, with an empty list, so listeners must cope
    // with no ids.
    QVERIFY(deleted.at(1).at(0).value<QList<int>>().isEmpty());
}

void TestCanvasScene::staySignalAfterTheLastMove()
{
    auto *item = new PointMeasureItem(5, nullptr);
    QVERIFY(m_diagram->insertMeasureItem(item));
    QSignalSpy stayed(m_scene, &DiagramScene::signalItemStayedNewPosition);
    QSignalSpy moved(m_scene, &DiagramScene::signalItemPositionChange);
    for (int i = 0; i < 5; ++i)
        item->setPos(100 + i, 100);
    // Five different positions from x = 100 to 104 give five move reports at once, while the stay
    // report waits for a pause and has not come yet.
    QCOMPARE(moved.count(), 5);
    QCOMPARE(stayed.count(), 0);
    QTRY_COMPARE(stayed.count(), 1);
    // One report for the five moves, and it names the item that moved.
    QCOMPARE(stayed.at(0).at(0).value<MeasureItem *>(), static_cast<MeasureItem *>(item));
    // A deleted item is never reported; the next timeout names only the other.
    auto *other = new PointMeasureItem(6, nullptr);
    QVERIFY(m_diagram->insertMeasureItem(other));
    item->setPos(120, 100);
    other->setPos(200, 100);
    // Deleted while its move still waits for the timer. If the scene kept the pointer, the timeout
    // would report an item that no longer exists. The local pointer must not be used after this
    // line either.
    m_diagram->removeAndDeleteItem(item);
    // The count goes from 1 to 2: the two moves end in one further report, for the item still
    // alive.
    QTRY_COMPARE(stayed.count(), 2);
    QCOMPARE(stayed.at(1).at(0).value<MeasureItem *>(), static_cast<MeasureItem *>(other));
}

void TestCanvasScene::handleSelectionKeepsTheReportedSet()
{
    auto *rect = new RectMeasureItem(3, nullptr);
    QSignalSpy selection(m_scene, &DiagramScene::signalItemSelectionChange);
    QVERIFY(m_diagram->insertMeasureItem(rect));
    rect->setRect(QRectF(100, 100, 80, 60));
    // The one report comes from the insertion, which selects the item; setting its rectangle adds
    // none.
    QCOMPARE(selection.count(), 1);
    // The handle takes over the selection: still the same rule selected.
    NodeItem *handle = rect->nodeLayout()->node(6);
    QVERIFY(handle->isVisible());
    // The handle is selected before the rectangle lets go. In the other order the rule would for a
    // moment have nothing selected, and its handles could hide and a change be reported.
    handle->setSelected(true);
    rect->setSelected(false);
    QVERIFY(handle->isVisible());
    // A selected handle counts as its rule being selected, so callers get the rule and not the
    // handle.
    QCOMPARE(m_scene->selectedMeasureItems(), QList<MeasureItem *>{rect});
    QCOMPARE(selection.count(), 1);
    // With neither the handle nor the rectangle selected the reported set becomes empty, and this
    // is a real change: the second report.
    handle->setSelected(false);
    QCOMPARE(selection.count(), 2);
    QVERIFY(m_scene->selectedMeasureItems().isEmpty());
}

void TestCanvasScene::dropsAcceptOnlyJpegs_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("JPG and jpeg") << QStringList{"a.JPG", "b.jpeg"} << true;
    QTest::newRow("with a png") << QStringList{"a.JPG", "b.jpeg", "c.png"} << false;
    // As on the palette bar, a name that is nothing but "jpg" is taken for a JPEG.
    QTest::newRow("bare jpg") << QStringList{"jpg"} << true;
    QTest::newRow("no urls") << QStringList{} << false;
}

void TestCanvasScene::dropsAcceptOnlyJpegs()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    QMimeData mime;
    // The fixture returns the URLs it put into the mime data, so the dropped list can be compared
    // with them.
    const QList<QUrl> urls = dropFixture::fill(mime, names);
    QCOMPARE(dropFixture::enterAccepted(m_scene, mime, false), accepted);
    // A drag that was refused on entry is not followed by a drop, so those rows end here.
    if (!accepted)
        return;
    QList<QList<QUrl>> dropped;
    connect(m_diagram.get(), &InfraredDiagram::signalFileDragInDiagram, this,
            [&dropped](QList<QUrl> &files) { dropped.append(files); });
    dropFixture::drop(m_scene, mime);
    QCOMPARE(dropped, QList<QList<QUrl>>{urls});
}

void TestCanvasScene::featurePoints()
{
    // 3 is no valid kind and is refused; 0 and 1 are used with success in this file.
    QVERIFY(!m_diagram->setFeaturePoint(3, QVariant(QPointF(1, 1)), QString()));
    // x = 700 lies outside the picture, which is 640 wide, so the point is refused and not moved
    // to the edge.
    QVERIFY(!m_diagram->setFeaturePoint(0, QVariant(QPointF(700, 1)), QString()));
    QVERIFY(m_diagram->setFeaturePoint(0, QVariant(QPointF(20, 30)), QStringLiteral("12.5")));
    FeaturePointItem *minimum = m_scene->featurePoint(0);
    QVERIFY(minimum);
    QCOMPARE(minimum->kind(), 0);
    QCOMPARE(minimum->pos(), QPointF(20, 30));
    // As a child of the picture the point has its position in picture coordinates, and it follows
    // the picture in the scene.
    QCOMPARE(minimum->parentItem(), static_cast<QGraphicsItem *>(m_scene->pictureItem()));
    QVERIFY(minimum->isVisible());
    // An invalid QVariant means that there is no point: the call succeeds and hides the item
    // instead of failing.
    QVERIFY(m_diagram->setFeaturePoint(0, QVariant(), QString()));
    QVERIFY(!minimum->isVisible());
    // The feature point also lies on the picture but is no measure item. It must neither be listed
    // nor leave a null entry behind.
    QVERIFY(!m_scene->measureItems().contains(nullptr));
    QVERIFY(m_scene->measureItems().isEmpty());
}

void TestCanvasScene::overlayTexts()
{
    // With the first text empty the second takes its place: it is shown by the first item, and the
    // item for the second stays hidden.
    m_diagram->setOverlayTexts(QString(), QStringLiteral("second"));
    ForegroundTextItem *first = m_scene->overlayText();
    QVERIFY(first);
    QCOMPARE(m_diagram->overlayPlainText(), QStringLiteral("second"));
    QVERIFY(first->isVisible());
    QVERIFY(!m_scene->overlaySubText()->isVisible());
    QCOMPARE(first->pos(), QPointF(7, 7));
    QCOMPARE(first->zValue(), 10000000.0);
    m_diagram->setOverlayTexts(QStringLiteral("first"), QStringLiteral("second"));
    QCOMPARE(m_diagram->overlayPlainText(), QStringLiteral("first"));
    QVERIFY(m_scene->overlaySubText()->isVisible());
    // The second text stands one unit to the right of the first. The position is given in the
    // first text's own coordinates: with a bounding rectangle 40 wide starting at (0, 0) it would
    // be (41, 0).
    QCOMPARE(m_scene->overlaySubText()->pos(), first->boundingRect().topRight() + QPointF(1, 0));
    m_diagram->setOverlayVisible(false);
    QVERIFY(!first->isVisible());
    // Setting texts must not switch the overlay on again after it was hidden.
    m_diagram->setOverlayTexts(QString(), QString());
    QVERIFY(!first->isVisible());
}

void TestCanvasScene::renderPictureKeepsThePictureSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << QSize(640, 480);
    QTest::newRow("portrait") << QSize(240, 320);
}

void TestCanvasScene::renderPictureKeepsThePictureSize()
{
    QFETCH(QSize, size);
    QImage image(size, QImage::Format_RGB32);
    // A uniform blue background makes a red outline easy to tell apart by comparing channels.
    image.fill(Qt::blue);
    m_diagram->setImage(image);
    auto *rect = new RectMeasureItem(1, nullptr);
    QVERIFY(m_diagram->insertMeasureItem(rect));
    // The rectangle covers 20 to 120 both ways, so (70, 20), probed below, is the middle of its
    // top edge.
    rect->setRect(QRectF(20, 20, 100, 100));
    m_diagram->setRuleColor(Qt::red);
    rect->setColor(Qt::red);
    const QImage rendered = m_diagram->renderPicture();
    // The result has the size of the picture, whatever size the view shows it at; the portrait row
    // would reveal swapped sides or the view's own proportions.
    QCOMPARE(rendered.size(), size);
    // Five pixels from the lower right corner, far from the rule, where the plain picture must
    // show through.
    QCOMPARE(QColor(rendered.pixel(size.width() - 5, size.height() - 5)).blue() > 200, true);
    // The rule outline is drawn into the picture.
    const QColor edge(rendered.pixel(70, 20));
    QVERIFY2(edge.red() > 150 && edge.blue() < 150, qPrintable(edge.name()));
}

void TestCanvasScene::renderLeavesOutWhatFollowsThePointer_data()
{
    QTest::addColumn<int>("shape");
    QTest::addColumn<QPolygonF>("points");
    // Where the pointer rests on the rule.
    QTest::addColumn<QPointF>("rest");
    using Points = QVector<QPointF>;
    // The corners span 120 to 320 across and 120 to 280 down. The resting points follow from that:
    // (220, 200) is the middle of the line, (220, 120) lies on the top edge of the rectangle and
    // (120, 200) is the leftmost point of the ellipse.
    const Points twoCorners{QPointF(120, 120), QPointF(320, 280)};
    const Points threeVertices{QPointF(120, 120), QPointF(320, 140), QPointF(220, 300)};
    QTest::newRow("point") << int(DiagramScene::PointShape) << QPolygonF(Points{QPointF(200, 180)})
                           << QPointF(200, 180);
    QTest::newRow("line") << int(DiagramScene::LineShape) << QPolygonF(twoCorners) << QPointF(220, 200);
    QTest::newRow("rectangle") << int(DiagramScene::RectShape) << QPolygonF(twoCorners) << QPointF(220, 120);
    QTest::newRow("ellipse") << int(DiagramScene::EllipseShape) << QPolygonF(twoCorners) << QPointF(120, 200);
    // (220, 130) is the middle of the side from (120, 120) to (320, 140), which the polygon and
    // the polyline share.
    QTest::newRow("polygon") << int(DiagramScene::PolygonShape) << QPolygonF(threeVertices) << QPointF(220, 130);
    QTest::newRow("polyline") << int(DiagramScene::PolyLineShape) << QPolygonF(threeVertices)
                              << QPointF(220, 130);
}

// A rule drawn with the mouse stays selected, the pointer rests on it and
// its readout shows: the rendered picture is the one rendered with nothing
// selected, hovered or read out, and holds the rule. Everything shows again
// afterwards as it did.
void TestCanvasScene::renderLeavesOutWhatFollowsThePointer()
{
    QFETCH(int, shape);
    QFETCH(QPolygonF, points);
    QFETCH(QPointF, rest);
    m_diagram->setRuleColor(Qt::red);
    // The overlay texts belong in the rendered picture. They are the same in both renders, so they
    // do not disturb the comparison.
    m_diagram->setOverlayTexts(QStringLiteral("<b>R1</b><br>Max 55.7<br>Min 29.3"), QStringLiteral("\u00B0C"));
    m_diagram->setShapeType(shape);
    if (points.size() == 1) {
        click(points.first());
    } else if (shape == DiagramScene::PolygonShape || shape == DiagramScene::PolyLineShape) {
        for (const QPointF &p : points)
            click(p);
        click(points.last(), Qt::RightButton);
    } else {
        drag(points.at(0), points.at(1));
    }
    MeasureItem *item = onlyItem();
    QVERIFY(item);
    QVERIFY(item->isSelected());
    m_diagram->setWorkMode(DiagramScene::SelectMode);
    // A fixed text makes the readout independent of temperatures and of the exact pointer
    // position.
    m_diagram->setTextProvider([](QPointF, MeasureItem *) { return QStringLiteral("55.0\u00B0C"); });

    QWidget *viewport = m_diagram->graphicsView()->viewport();
    // Starts away from the rule, so that the next move really enters it and triggers the hover and
    // the readout.
    QTest::mouseMove(viewport, at(QPointF(600, 440)));
    QTest::mouseMove(viewport, at(rest));
    TextItem *readout = m_scene->readoutItem;
    QTRY_VERIFY(readout->isVisible());
    QTRY_VERIFY(item->isHovered());
    QList<NodeItem *> handles;
    for (QGraphicsItem *child : item->childItems()) {
        // Children of another type give null and are skipped, which leaves the handles.
        if (NodeItem *node = graphicsItemCast<NodeItem>(child))
            handles.append(node);
    }
    for (NodeItem *handle : handles)
        QVERIFY(handle->isVisible());
    const int highlighted = item->entity()->highlighted();
    // Of these shapes the point alone is highlighted while selected and hovered; for the others
    // the value has to be 0.
    QCOMPARE(highlighted != 0, shape == DiagramScene::PointShape);
    const QPointF readoutAt = readout->pos();
    // Grabbed before rendering, with selection, hover and readout on screen, as the reference for
    // what must be there afterwards.
    const QImage shown = viewport->grab().toImage();

    const QImage decorated = m_diagram->renderPicture();

    QCOMPARE(m_scene->selectedMeasureItems(), QList<MeasureItem *>{item});
    QVERIFY(item->isSelected() && item->isHovered());
    QCOMPARE(item->entity()->highlighted(), highlighted);
    for (NodeItem *handle : handles)
        QVERIFY(handle->isVisible() && handle->effectiveOpacity() == 1.0);
    // From here on the readout is checked for visibility, opacity, text and position, because
    // rendering has to hide it for a while and must put each of these back.
    QVERIFY(readout->isVisible());
    QCOMPARE(readout->effectiveOpacity(), 1.0);
    QCOMPARE(readout->text(), QStringLiteral("55.0\u00B0C"));
    QCOMPARE(readout->pos(), readoutAt);
    // Compares the whole viewport pixel by pixel, which also covers decorations that are not
    // checked one by one above.
    QCOMPARE(viewport->grab().toImage(), shown);

    m_diagram->clearSelection();
    QTest::mouseMove(viewport, at(QPointF(600, 440)));
    QTRY_VERIFY(!item->isHovered());
    // Sent by hand, since moving the pointer within the viewport does not leave it. The readout
    // must vanish on this event at once, hence no waiting check.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewport, &leave);
    QVERIFY(!readout->isVisible());
    QCOMPARE(item->entity()->highlighted(), 0);
    for (NodeItem *handle : handles)
        QVERIFY(!handle->isVisible());
    // Rendered with no selection, no hover, no highlight and no readout: the reference that the
    // decorated render has to match.
    const QImage plain = m_diagram->renderPicture();

    QCOMPARE(decorated, plain);
    // Equal renders would also result if both left the rule out. Counting clearly red pixels
    // proves that the rule itself is drawn; even the small point must give at least 20.
    int ruleColoured = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QColor c(plain.pixel(x, y));
            if (c.red() > 150 && c.green() < 100 && c.blue() < 100)
                ++ruleColoured;
        }
    }
    QVERIFY2(ruleColoured >= 20, qPrintable(QString::number(ruleColoured)));
}

// A shape still being drawn follows the pointer: it is no rule yet.
void TestCanvasScene::renderLeavesOutAShapeBeingDrawn()
{
    m_diagram->setRuleColor(Qt::red);
    // Taken before the press, so it shows the bare picture.
    const QImage before = m_diagram->renderPicture();
    m_diagram->setShapeType(DiagramScene::RectShape);
    QWidget *viewport = m_diagram->graphicsView()->viewport();
    // Pressed and moved but not yet released, so the rectangle exists as a preview alone.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(100, 100)));
    dragMove(viewport, at(QPointF(300, 250)));
    QGraphicsItem *preview = m_scene->previewItem();
    QVERIFY(preview);
    QCOMPARE(m_diagram->renderPicture(), before);
    // The preview was kept out of the picture but must be fully visible on the canvas again, as
    // the drawing goes on.
    QCOMPARE(preview->effectiveOpacity(), 1.0);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(300, 250)));
    QVERIFY(onlyItem());
    // After the release the rectangle is a rule, so now the render has to differ.
    QVERIFY(m_diagram->renderPicture() != before);
}

// A table of values too big for the shown picture is shown shrunk, and
// drawn at the image's own scale: after a render the view shows it as before.
void TestCanvasScene::renderKeepsTheOverlayAsShown()
{
    QString table;
    // Six rules of three lines make a table of 18 lines, too tall for the picture at its normal
    // scale.
    for (int rule = 1; rule <= 6; ++rule)
        table += QStringLiteral("<b>Rule %1</b><br>Max 116.3<br>Min 103.5<br>").arg(rule);
    m_diagram->setOverlayTexts(table, QStringLiteral("Degree Celsius"));
    // Shown a while, the canvas resized.
    const qreal first = m_scene->overlayText()->scale();
    m_diagram->resize(700, 520);
    // The resize leads to a new fit in the event loop. Waiting for a changed scale makes sure the
    // values below belong to the new size.
    QTRY_VERIFY(m_scene->overlayText()->scale() != first);
    const qreal tableScale = m_scene->overlayText()->scale();
    const qreal unitScale = m_scene->overlaySubText()->scale();
    // Makes sure the table is really shrunk. At a scale of 1 the render would have nothing to
    // restore and the checks below would prove nothing.
    QVERIFY2(tableScale < 1.0 && tableScale > 0.6, qPrintable(QString::number(tableScale)));
    QWidget *viewport = m_diagram->graphicsView()->viewport();
    const QImage shown = viewport->grab().toImage();
    QVERIFY(!m_diagram->renderPicture().isNull());
    // Compared exactly: a scale left at the value used for rendering, or calculated slightly
    // differently, would shift the texts on screen.
    QCOMPARE(m_scene->overlayText()->scale(), tableScale);
    QCOMPARE(m_scene->overlaySubText()->scale(), unitScale);
    QCOMPARE(viewport->grab().toImage(), shown);
}

void TestCanvasScene::operationsWithoutAPicture()
{
    DiagramScene empty;
    QVERIFY(empty.renderPicture().isNull());
    // A refused insertion leaves the item with the caller, so the unique_ptr has to delete it.
    std::unique_ptr<PointMeasureItem> orphan(new PointMeasureItem(1, nullptr));
    QVERIFY(!empty.insertMeasureItem(orphan.get()));
    QVERIFY(!empty.insertMeasureItem(nullptr));
    QVERIFY(empty.measureItems().isEmpty());
    // The same point is valid on a picture, as other tests show; here it is refused because there
    // is none.
    QVERIFY(!empty.setFeaturePoint(0, QVariant(QPointF(1, 1)), QString()));
    empty.setOverlayTexts(QStringLiteral("a"), QString());
    QVERIFY(empty.overlayPlainText().isEmpty());
    empty.removeAndDeleteItem(nullptr);
    QSignalSpy deleted(&empty, &DiagramScene::signalItemDeleted);
    empty.clearAll();
    // Without a picture clearing does nothing and stays silent, whereas with a picture it emits
    // even when no items are left.
    QCOMPARE(deleted.count(), 0);
    // With no area to clamp to, any point has to come back as the origin.
    QCOMPARE(empty.clampToPicture(QPointF(5, 5)), QPointF(0, 0));
    // A picture of zero height renders nothing.
    empty.setPicture(QImage());
    QVERIFY(empty.renderPicture().isNull());
}

void TestCanvasScene::viewResizeKeepsTwoPixelOutlines()
{
    auto *rect = new RectMeasureItem(1, nullptr);
    QVERIFY(m_diagram->insertMeasureItem(rect));
    // A width that is plainly wrong, so the right value can only come from the recalculation after
    // the resize.
    rect->setPenWidth(9);
    m_diagram->resize(400, 300);
    const qreal expected = 2 / m_diagram->graphicsView()->transform().m11();
    // The pen is measured in scene units, so two view pixels are 2 divided by the view's scale: at
    // a scale of 0.5 that is 4 units. The scale is read anew on each try, because the resize may
    // still be changing it.
    QTRY_VERIFY(qAbs(rect->pen().widthF() - 2 / m_diagram->graphicsView()->transform().m11()) < 1e-6);
    QVERIFY(expected > 0);
}

void TestCanvasScene::sceneMenuOnRightClickButNotAfterDrawing()
{
    QMenu menu;
    QAction *action = menu.addAction(QStringLiteral("Copy"));
    int shown = 0;
    connect(&menu, &QMenu::aboutToShow, this, [&] {
        ++shown;
        // Icons are off while the menu is open and back on afterwards, as checked below. A failing
        // QVERIFY here leaves the lambda alone, but the test still counts as failed.
        QVERIFY(!action->isIconVisibleInMenu());
        // aboutToShow comes before the menu is on screen, so closing it right here would be too
        // early. The zero timer fires once the event loop runs again with the menu open.
        QTimer::singleShot(0, &menu, &QMenu::close);
    });
    m_diagram->setSceneMenu(&menu);
    m_diagram->setWorkMode(DiagramScene::SelectMode);
    QWidget *viewport = m_diagram->graphicsView()->viewport();
    // The window system follows a right click with a context-menu event.
    auto contextMenu = [&] {
        // The event needs the position twice, relative to the viewport and on the screen.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at(QPointF(300, 300)),
                                viewport->mapToGlobal(at(QPointF(300, 300))));
        QCoreApplication::sendEvent(viewport, &event);
    };
    click(QPointF(300, 300), Qt::RightButton);
    contextMenu();
    // In select mode the right click does not draw, so the context-menu event that follows it
    // opens the menu.
    QCOMPARE(shown, 1);
    QVERIFY(action->isIconVisibleInMenu());
    // The right click that finishes a polygon opens no menu.
    m_diagram->setWorkMode(DiagramScene::DrawMode);
    m_diagram->setShapeType(DiagramScene::PolygonShape);
    for (int i = 0; i < 3; ++i)
        click(QPointF(100 + 40 * i, i == 1 ? 100 : 180));
    // Finishes the triangle. The event sent next belongs to this same click and must be swallowed,
    // although the mouse press has already been handled.
    click(QPointF(300, 300), Qt::RightButton);
    contextMenu();
    QCOMPARE(m_scene->measureItems().size(), 1);
    // Still 1 from the first part, while the polygon has been inserted: the click did one job and
    // not both.
    QCOMPARE(shown, 1);
}

// Provides the main() with the application object that the widgets and the scene need.
QTEST_MAIN(TestCanvasScene)
#include "tst_canvas_scene.moc"
