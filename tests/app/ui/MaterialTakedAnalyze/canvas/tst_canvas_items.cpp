// Measurement items: geometry setters and getters, handle limits, the label
// and marker children, the moved-item protocol and the context menu.
#include "app/ui/MaterialTakedAnalyze/canvas/CircleMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/EggMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/LineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PointMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolyLineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolygonMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TriangleItem.h"
#include "senv/svc/model/graphicsItem/NodeItem.h"
#include "senv/svc/model/graphicsItem/NodeRectLayout.h"
#include "senv/svc/model/graphicsItem/shapeEntity/ShapeEntity.h"

#include <QAction>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// A scene showing a blank picture of the given size.
std::unique_ptr<DiagramScene> sceneWithPicture(int width, int height)
{
    // The caller owns the scene, and the scene deletes the items in it, so the tests insert items
    // made with new and do not delete them. The picture is set before any item goes in, as its
    // size is the limit for handle drags.
    std::unique_ptr<DiagramScene> scene(new DiagramScene);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    scene->setPicture(image);
    return scene;
}

// The caller owns the result until it is inserted into a scene. The default id -1 belongs to an
// item that is not a rule yet, whose moves are not reported. A type without a case of its own ends
// up as a polyline.
MeasureItem *makeItem(int type, int ruleId = -1, QMenu *menu = nullptr)
{
    switch (type) {
    case ItemType::PointMeasure: return new PointMeasureItem(ruleId, menu);
    case ItemType::LineMeasure: return new LineMeasureItem(ruleId, menu);
    case ItemType::RectMeasure: return new RectMeasureItem(ruleId, menu);
    case ItemType::EggMeasure: return new EggMeasureItem(ruleId, menu);
    case ItemType::CircleMeasure: return new CircleMeasureItem(ruleId, menu);
    case ItemType::PolygonMeasure: return new PolygonMeasureItem(ruleId, menu);
    default: return new PolyLineMeasureItem(ruleId, menu);
    }
}

} // namespace

// The tests share no state: each builds its own scene or items. Handle drags are imitated by
// showing and selecting a handle and then calling setPos on it, which returns the position after
// limiting.
class TestCanvasItems : public QObject
{
    Q_OBJECT

private slots:
    void typeNumbers_data();
    void typeNumbers();
    void composeLabelText_data();
    void composeLabelText();
    void labelLosesItsAdditionOnMove();
    void moveRemovesMarkersAndReportsRulesOnly();
    void markerSitsOnItsPixel();
    void lineGeometry();
    void ellipseAndCircleGeometry();
    void ellipseHandleStopsAtThePicture();
    void circleRadiusLimitedByNearestEdge();
    void rectangleGeometry();
    void rectangleHandlesStayInsideThePicture();
    void polygonGeometry();
    void handlesFollowHoverAndSelection();
    void contextMenuShowsEnhancementForAreas_data();
    void contextMenuShowsEnhancementForAreas();
};

// Each row lists numbers that isTypeOf must accept; 65760, 65729 and 65728 are common to all rows.
// The circle has one more, 65764, which leads the ellipse row: a circle also counts as an ellipse.
void TestCanvasItems::typeNumbers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("bases");
    QTest::newRow("point") << int(ItemType::PointMeasure) << QList<int>{65761, 65760, 65729, 65728};
    QTest::newRow("line") << int(ItemType::LineMeasure) << QList<int>{65762, 65760, 65729, 65728};
    QTest::newRow("rectangle") << int(ItemType::RectMeasure) << QList<int>{65763, 65760, 65729, 65728};
    QTest::newRow("ellipse") << int(ItemType::EggMeasure) << QList<int>{65764, 65760, 65729, 65728};
    QTest::newRow("circle") << int(ItemType::CircleMeasure) << QList<int>{65765, 65764, 65760, 65729, 65728};
    QTest::newRow("polygon") << int(ItemType::PolygonMeasure) << QList<int>{65766, 65760, 65729, 65728};
    QTest::newRow("polyline") << int(ItemType::PolyLineMeasure) << QList<int>{65767, 65760, 65729, 65728};
}

void TestCanvasItems::typeNumbers()
{
    QFETCH(int, type);
    QFETCH(QList<int>, bases);
    // This item never enters a scene, so the smart pointer has to delete it.
    std::unique_ptr<MeasureItem> item(makeItem(type));
    QCOMPARE(item->type(), type);
    QCOMPARE(item->measureType(), type);
    for (int base : bases)
        QVERIFY(item->isTypeOf(base));
    // A number absent from the rows must be refused; otherwise an isTypeOf that accepts everything
    // would pass the loop above.
    QVERIFY(!item->isTypeOf(65744));
    QCOMPARE(MeasureItem::fromItem(item.get()), item.get());
    QVERIFY(item->keepInsideParent());
    // A rule's triangle marker is no rule.
    TriangleItem triangle(0, nullptr);
    QVERIFY(!MeasureItem::fromItem(&triangle));
}

// With both parts present the text goes in brackets after the value; with one part missing the
// other stands alone, without brackets.
void TestCanvasItems::composeLabelText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("value only") << "R1" << "" << "R1";
    QTest::newRow("both") << "R1" << "hot" << "R1(hot)";
    QTest::newRow("text only") << "" << "hot" << "hot";
}

void TestCanvasItems::composeLabelText()
{
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(MeasureItem::composeLabelText(QVariant(value), text), expected);
}

// A label consists of a lasting value and an addition in brackets. The addition goes as soon as
// the item moves, while the value is stored apart and survives.
void TestCanvasItems::labelLosesItsAdditionOnMove()
{
    auto scene = sceneWithPicture(200, 200);
    auto *item = new RectMeasureItem(3, nullptr);
    QVERIFY(scene->insertMeasureItem(item));
    item->setRect(QRectF(20, 20, 40, 30));
    item->setChild(MeasureItem::LabelKey, QVariant(QStringLiteral("R1")), QStringLiteral("hot"));
    QVERIFY(item->label());
    QCOMPARE(item->label()->text(), QStringLiteral("R1(hot)"));
    QCOMPARE(item->labelValue(), QStringLiteral("R1"));
    // The label sits at the middle of the rectangle's left edge, in item coordinates: the height
    // is 30, hence (0, 15).
    QCOMPARE(item->label()->pos(), QPointF(0, 15));
    // One pixel is enough to count as a move.
    item->setPos(item->pos() + QPointF(1, 0));
    QCOMPARE(item->label()->text(), QStringLiteral("R1"));
    // Removing the label clears its value.
    item->setChild(MeasureItem::LabelKey, QVariant(), QString());
    QVERIFY(!item->label());
    QVERIFY(item->labelValue().isEmpty());
}

// Two things depend on a move: the scene's signal, which is emitted for the item with id 7 but not
// for the one with id -1, and the markers, which are dropped because they were set for the old
// position.
void TestCanvasItems::moveRemovesMarkersAndReportsRulesOnly()
{
    auto scene = sceneWithPicture(200, 200);
    QSignalSpy moved(scene.get(), &DiagramScene::signalItemPositionChange);
    auto *fresh = new PointMeasureItem(-1, nullptr);
    QVERIFY(scene->insertMeasureItem(fresh));
    // The item does move, but with id -1 it is not a rule, so the scene stays silent.
    fresh->setPos(30, 30);
    QCOMPARE(moved.count(), 0);

    auto *rule = new PointMeasureItem(7, nullptr);
    QVERIFY(scene->insertMeasureItem(rule));
    rule->setPos(50, 50);
    QCOMPARE(moved.count(), 1);
    // The signal's first argument is the moved item, taken out of the QVariant as a base pointer;
    // the cast gives both sides of QCOMPARE the same type.
    QCOMPARE(moved.at(0).at(0).value<MeasureItem *>(), static_cast<MeasureItem *>(rule));
    rule->setChild(MeasureItem::MaximumKey, QVariant(QPointF(52, 50)), QStringLiteral("40.1"));
    rule->setChild(MeasureItem::MinimumKey, QVariant(QPointF(48, 50)), QString());
    QVERIFY(rule->marker(MeasureItem::MaximumKey));
    QVERIFY(rule->marker(MeasureItem::MinimumKey));
    rule->setPos(60, 50);
    QVERIFY(!rule->marker(MeasureItem::MaximumKey));
    QVERIFY(!rule->marker(MeasureItem::MinimumKey));
    // The entry itself must be gone from the container, not merely hold a null marker. The cast
    // matches the type of the literal 0.
    QCOMPARE(int(rule->children().count(MeasureItem::MaximumKey)), 0);
}

// Markers are given in picture coordinates but placed in the item's own: with the item at (40,
// 40), the pixel (50, 60) becomes (10, 20).
void TestCanvasItems::markerSitsOnItsPixel()
{
    auto scene = sceneWithPicture(200, 200);
    auto *item = new RectMeasureItem(1, nullptr);
    QVERIFY(scene->insertMeasureItem(item));
    item->setRect(QRectF(40, 40, 30, 30));
    item->setChild(MeasureItem::MaximumKey, QVariant(QPoint(50, 60)), QString());
    auto *triangle = static_cast<TriangleItem *>(item->marker(MeasureItem::MaximumKey));
    QVERIFY(triangle);
    QCOMPARE(triangle->kind(), 0);
    QCOMPARE(triangle->pos(), QPointF(10, 20));
    QVERIFY(triangle->childItems().isEmpty());
    // Setting an existing key updates the marker in place, which is why the old pointer is still
    // used: (55, 61) becomes (15, 21). The caption is not a child of the triangle, so its child
    // list stays empty.
    item->setChild(MeasureItem::MaximumKey, QVariant(QPoint(55, 61)), QStringLiteral("31.2"));
    QCOMPARE(triangle->pos(), QPointF(15, 21));
    QVERIFY(triangle->childItems().isEmpty());
    // A minimum marker with a caption: white text below the pixel.
    item->setChild(MeasureItem::MinimumKey, QVariant(QPointF(45, 45)), QStringLiteral("20.0"));
    auto *down = static_cast<TriangleItem *>(item->marker(MeasureItem::MinimumKey));
    // The kind tells the two markers apart: 0 for the maximum above, 1 for the minimum.
    QCOMPARE(down->kind(), 1);
    QCOMPARE(item->children().at(MeasureItem::MinimumKey).label->alignment(), int(Qt::AlignBottom));
    QCOMPARE(item->children().at(MeasureItem::MinimumKey).label->pos(), QPointF(1, 0));
    // Invalid values and unknown keys.
    QVERIFY(!item->addChild(MeasureItem::MaximumKey, QVariant(), QString()));
    // Updating an unknown key fails, but removing one succeeds, since the key is absent afterwards
    // either way.
    QVERIFY(!item->updateChild(12, QVariant(1), QString()));
    QVERIFY(item->removeChild(12));
}

// The item sits at the upper left of the line's bounding box, whichever end that is. Here it is
// the end point, (10, 20), so the end node is at (0, 0) and the start node at (30 - 10, 40 - 20) =
// (20, 20). The direction of the line is kept.
void TestCanvasItems::lineGeometry()
{
    auto scene = sceneWithPicture(200, 200);
    auto *line = new LineMeasureItem(-1, nullptr);
    QVERIFY(scene->insertMeasureItem(line));
    line->setLine(QLineF(30, 40, 10, 20));
    QCOMPARE(line->pos(), QPointF(10, 20));
    QCOMPARE(line->startNode()->pos(), QPointF(20, 20));
    QCOMPARE(line->endNode()->pos(), QPointF(0, 0));
    QCOMPARE(line->parentLine(), QLineF(30, 40, 10, 20));
    // The anchor is the midpoint between the nodes, in item coordinates.
    QCOMPARE(line->labelAnchor(), QPointF(10, 10));
    QCOMPARE(line->polygon(), QPolygonF() << QPointF(20, 20) << QPointF(0, 0));
    // A handle drag reshapes the painter.
    line->endNode()->setVisible(true);
    // Qt refuses to select an invisible item, so the handle has to be shown before this call; the
    // order matters in the other drag tests as well.
    line->endNode()->setSelected(true);
    line->endNode()->setPos(5, 30);
    // The start stays in place and the end follows its handle: (10, 20) + (5, 30) = (15, 50).
    QCOMPARE(line->parentLine(), QLineF(30, 40, 15, 50));
    QCOMPARE(line->polygon().at(1), QPointF(5, 30));
}

// An ellipse is positioned by its centre, unlike a rectangle. The rectangle (10, 20, 40, 20) gives
// the centre (30, 30) and the half axes 20 and 10, from which the four handles follow. Its polygon
// holds just two opposite corners relative to the centre.
void TestCanvasItems::ellipseAndCircleGeometry()
{
    auto scene = sceneWithPicture(200, 200);
    auto *egg = new EggMeasureItem(-1, nullptr);
    QVERIFY(scene->insertMeasureItem(egg));
    egg->setEllipseRect(QRectF(10, 20, 40, 20));
    QCOMPARE(egg->pos(), QPointF(30, 30));
    QCOMPARE(egg->topNode()->pos(), QPointF(0, -10));
    QCOMPARE(egg->bottomNode()->pos(), QPointF(0, 10));
    QCOMPARE(egg->leftNode()->pos(), QPointF(-20, 0));
    QCOMPARE(egg->rightNode()->pos(), QPointF(20, 0));
    QCOMPARE(egg->polygon(), QPolygonF() << QPointF(-20, -10) << QPointF(20, 10));
    QCOMPARE(egg->parentEllipseRect(), QRectF(10, 20, 40, 20));
    QVERIFY(!egg->topNode()->isVisible());

    auto *circle = new CircleMeasureItem(-1, nullptr);
    QVERIFY(scene->insertMeasureItem(circle));
    // From a rectangle that is not square the circle takes the shorter side, 20, as its diameter
    // and keeps the upper left corner. The centre is therefore (10 + 10, 20 + 10) = (20, 30), not
    // the middle of the rectangle.
    circle->setEllipseRect(QRectF(10, 20, 40, 20));
    QCOMPARE(circle->pos(), QPointF(20, 30));
    QCOMPARE(circle->parentEllipseRect(), QRectF(10, 20, 20, 20));
}

// The centre at y = 30 stays fixed, so the upper handle can go no further than -30, where the
// ellipse touches the picture's top. The asked -50 is cut to that, the lower handle mirrors it at
// 30, and the height becomes 60.
void TestCanvasItems::ellipseHandleStopsAtThePicture()
{
    auto scene = sceneWithPicture(100, 100);
    auto *egg = new EggMeasureItem(2, nullptr);
    QVERIFY(scene->insertMeasureItem(egg));
    egg->setEllipseRect(QRectF(30, 20, 40, 20));
    QCOMPARE(egg->pos(), QPointF(50, 30));
    NodeItem *top = egg->topNode();
    top->setVisible(true);
    top->setSelected(true);
    top->setPos(0, -50);
    QCOMPARE(top->pos(), QPointF(0, -30));
    QCOMPARE(egg->bottomNode()->pos(), QPointF(0, 30));
    QCOMPARE(egg->parentEllipseRect(), QRectF(30, 0, 40, 60));
    // The other axis is untouched.
    QCOMPARE(egg->rightNode()->pos(), QPointF(20, 0));
}

// A circle grows in all directions at once, so the nearest edge limits it, not the edge in the
// direction of the drag. From the centre (90, 50) there are 50 pixels downwards but 10 to the
// right; the asked radius 40 becomes 10, and all four handles take it.
void TestCanvasItems::circleRadiusLimitedByNearestEdge()
{
    auto scene = sceneWithPicture(100, 100);
    auto *circle = new CircleMeasureItem(2, nullptr);
    QVERIFY(scene->insertMeasureItem(circle));
    circle->setEllipseRect(QRectF(85, 45, 10, 10));
    QCOMPARE(circle->pos(), QPointF(90, 50));
    NodeItem *bottom = circle->bottomNode();
    bottom->setVisible(true);
    bottom->setSelected(true);
    bottom->setPos(0, 40);
    QCOMPARE(bottom->pos(), QPointF(0, 10));
    QCOMPARE(circle->topNode()->pos(), QPointF(0, -10));
    QCOMPARE(circle->leftNode()->pos(), QPointF(-10, 0));
    QCOMPARE(circle->rightNode()->pos(), QPointF(10, 0));
    QCOMPARE(circle->parentEllipseRect(), QRectF(80, 40, 20, 20));
}

void TestCanvasItems::rectangleGeometry()
{
    auto scene = sceneWithPicture(200, 200);
    auto *rect = new RectMeasureItem(-1, nullptr);
    // Before it gets a rectangle the item already has a valid 10 x 10 shape at the origin.
    QCOMPARE(rect->pos(), QPointF(0, 0));
    QCOMPARE(rect->parentRect(), QRectF(0, 0, 10, 10));
    QCOMPARE(int(rect->nodeLayout()->nodes().size()), 4);
    QVERIFY(scene->insertMeasureItem(rect));
    // The position is the upper left corner, and the polygon holds that corner and the opposite
    // one in item coordinates. The label anchor is again the middle of the left edge, (0, 5).
    rect->setRect(QRectF(5, 5, 20, 10));
    QCOMPARE(rect->pos(), QPointF(5, 5));
    QCOMPARE(rect->polygon(), QPolygonF() << QPointF(0, 0) << QPointF(20, 10));
    QCOMPARE(rect->parentRect(), QRectF(5, 5, 20, 10));
    QCOMPARE(rect->entityGeometry(), QRectF(5, 5, 20, 10));
    QCOMPARE(rect->labelAnchor(), QPointF(0, 5));
    // Nodes are looked up by number, not by their index among the four: 6 is the lower right
    // corner, and 8 is used below for the upper left.
    QCOMPARE(rect->nodeLayout()->node(6)->pos(), QPointF(20, 10));
}

void TestCanvasItems::rectangleHandlesStayInsideThePicture()
{
    auto scene = sceneWithPicture(640, 480);
    auto *rect = new RectMeasureItem(4, nullptr);
    QVERIFY(scene->insertMeasureItem(rect));
    rect->setRect(QRectF(600, 400, 20, 20));
    NodeItem *corner = rect->nodeLayout()->node(6);
    corner->setVisible(true);
    corner->setSelected(true);
    // Measured from (600, 400), the corner would land on (800, 600). It stops at the picture's
    // border (640, 480), which leaves a size of 40 x 80.
    corner->setPos(200, 200);
    QCOMPARE(rect->parentRect(), QRectF(600, 400, 40, 80));
    NodeItem *topLeft = rect->nodeLayout()->node(8);
    // The mouse release on the handle ends the first drag.
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    // The scene hands the event straight to the handle, so no mouse position or view is needed.
    scene->sendEvent(corner, &release);
    corner->setSelected(false);
    topLeft->setVisible(true);
    topLeft->setSelected(true);
    // 600 - 700 = -100 lies left of the picture, so the edge stops at 0. The right edge must keep
    // the 640 from the first drag: moving one corner leaves the opposite side alone.
    topLeft->setPos(-700, -10);
    QCOMPARE(rect->parentRect().left(), 0.0);
    QCOMPARE(rect->parentRect().right(), 640.0);
}

void TestCanvasItems::polygonGeometry()
{
    auto scene = sceneWithPicture(200, 200);
    auto *polygon = new PolygonMeasureItem(-1, nullptr);
    // An empty polygon is accepted and yields no handles; setting points later creates them, even
    // before the item is in a scene.
    polygon->setPoints(QPolygonF());
    QVERIFY(polygon->nodes().isEmpty());
    polygon->setPoints(QPolygonF() << QPointF(10, 10) << QPointF(30, 10) << QPointF(20, 30));
    QVERIFY(scene->insertMeasureItem(polygon));
    // The item's position is subtracted from each point: (30, 10) - (10, 10) = (20, 0).
    // parentPolygon adds it again and returns the points as they were given.
    QCOMPARE(polygon->pos(), QPointF(10, 10));
    QCOMPARE(polygon->nodes().size(), 3);
    QCOMPARE(polygon->nodes().at(0)->pos(), QPointF(0, 0));
    QCOMPARE(polygon->nodes().at(1)->pos(), QPointF(20, 0));
    QCOMPARE(polygon->nodes().at(2)->pos(), QPointF(10, 20));
    QCOMPARE(polygon->labelAnchor(), QPointF(0, 0));
    QCOMPARE(polygon->parentPolygon(), QPolygonF() << QPointF(10, 10) << QPointF(30, 10) << QPointF(20, 30));
    // Dragging a vertex outside the picture stops at its last pixel.
    NodeItem *vertex = polygon->nodes().at(2);
    vertex->setVisible(true);
    vertex->setSelected(true);
    vertex->setPos(10, 500);
    // The vertex would reach y = 10 + 500 = 510. It is held at 199, one less than the height of
    // 200, whereas a rectangle's edge may lie on the border itself. In item coordinates that is
    // 199 - 10 = 189.
    QCOMPARE(polygon->parentPolygon().at(2), QPointF(20, 199));
    QCOMPARE(polygon->polygon().at(2), QPointF(10, 189));

    auto *polyline = new PolyLineMeasureItem(-1, nullptr);
    polyline->setPoints(QPolygonF() << QPointF(50, 50) << QPointF(60, 70));
    QVERIFY(scene->insertMeasureItem(polyline));
    QCOMPARE(polyline->parentPolygon(), QPolygonF() << QPointF(50, 50) << QPointF(60, 70));
}

void TestCanvasItems::handlesFollowHoverAndSelection()
{
    auto scene = sceneWithPicture(200, 200);
    auto *line = new LineMeasureItem(1, nullptr);
    QVERIFY(scene->insertMeasureItem(line));
    line->setLine(QLineF(10, 10, 60, 60));
    // Insertion selects the item, so the selection is cleared first to see the effect of hovering
    // alone.
    scene->clearSelection();
    QVERIFY(!line->startNode()->isVisible());
    line->setHovered(true);
    QVERIFY(line->startNode()->isVisible());
    line->setHovered(false);
    QVERIFY(!line->endNode()->isVisible());
    // A selected handle keeps them shown after the mouse left.
    line->setHovered(true);
    // Without this exception the handles would vanish in the middle of a drag when the mouse
    // leaves the line.
    line->endNode()->setSelected(true);
    line->setHovered(false);
    QVERIFY(line->endNode()->isVisible());

    auto *point = new PointMeasureItem(2, nullptr);
    QVERIFY(scene->insertMeasureItem(point));
    // A point is checked through its entity's highlight. It is lit right after insertion, because
    // that selects the item, and after the selection is cleared hovering lights it again.
    QVERIFY(point->entity()->highlighted());
    scene->clearSelection();
    QVERIFY(!point->entity()->highlighted());
    point->setHovered(true);
    QVERIFY(point->entity()->highlighted());
}

// The action is expected for shapes that enclose an area. A polyline does not, although it is
// built from points just like the polygon.
void TestCanvasItems::contextMenuShowsEnhancementForAreas_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("visible");
    QTest::newRow("point") << int(ItemType::PointMeasure) << false;
    QTest::newRow("line") << int(ItemType::LineMeasure) << false;
    QTest::newRow("rectangle") << int(ItemType::RectMeasure) << true;
    QTest::newRow("ellipse") << int(ItemType::EggMeasure) << true;
    QTest::newRow("circle") << int(ItemType::CircleMeasure) << true;
    QTest::newRow("polygon") << int(ItemType::PolygonMeasure) << true;
    QTest::newRow("polyline") << int(ItemType::PolyLineMeasure) << false;
}

void TestCanvasItems::contextMenuShowsEnhancementForAreas()
{
    QFETCH(int, type);
    QFETCH(bool, visible);
    auto scene = sceneWithPicture(200, 200);
    QMenu menu;
    QAction *other = menu.addAction(QStringLiteral("Delete"));
    QAction *enhancement = menu.addAction(QCoreApplication::translate("Ovrana::TabWindow", "ImageAreaEnhancement"));
    // The action starts in the opposite state, so the final comparison can pass only if handling
    // the event has set it.
    enhancement->setVisible(!visible);
    MeasureItem *item = makeItem(type, 1, &menu);
    QVERIFY(scene->insertMeasureItem(item));
    auto *bystander = new PointMeasureItem(2, nullptr);
    QVERIFY(scene->insertMeasureItem(bystander));
    // Another item holds the selection beforehand, so the last check shows that the menu event
    // selects its own item and deselects the rest.
    bystander->setSelected(true);
    // Armed before the event is sent: the timer fires once an event loop runs and closes the menu,
    // so a menu shown modally cannot hold up the test.
    QTimer::singleShot(0, &menu, &QMenu::close);
    QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
    event.setScreenPos(QPoint(10, 10));
    scene->sendEvent(item, &event);
    QCOMPARE(enhancement->isVisible(), visible);
    QVERIFY(other->isVisible());
    QCOMPARE(scene->selectedItems(), QList<QGraphicsItem *>{item});
}

// The application object made here is needed before any QMenu or scene can be used.
QTEST_MAIN(TestCanvasItems)
#include "tst_canvas_items.moc"
