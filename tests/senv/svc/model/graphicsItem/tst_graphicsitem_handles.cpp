// Items with edit handles: handle painter sizes, cursors, visibility, the
// rectangle layouts and their size and aspect rules.
#include "senv/svc/model/graphicsItem/LayoutNodeRectLayout.h"
#include "senv/svc/model/graphicsItem/NodeItem.h"
#include "senv/svc/model/graphicsItem/NodeRectLayout.h"
#include "senv/svc/model/graphicsItem/ParallelNodeItem.h"
#include "senv/svc/model/graphicsItem/RectItemWithNodes.h"
#include "senv/svc/model/graphicsItem/RectItemWithNodesInLayout.h"
#include "senv/svc/model/graphicsItem/VerticalNodeItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/NodeEntity.h"

#include <QGraphicsLinearLayout>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsWidget>
#include <QPainter>
#include <QtTest>

using namespace Ovrana;

using PlaceMap = QMap<int, QPointF>;

namespace {

// Ends a handle drag as a mouse release on the handle would.
void releaseOn(QGraphicsScene &scene, NodeItem *node)
{
    // The event carries no position, just its type and button. QGraphicsScene::sendEvent hands it
    // straight to the node without a hit test, but the node must already belong to this scene.
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    scene.sendEvent(node, &release);
}

} // namespace

// Drags are played without mouse moves: a handle is made visible, selected and then moved with
// setPos. The visible call has to come first, because QGraphicsItem refuses to select a hidden
// item. Items created with new are added to a scene on the stack, which deletes them at the end of
// the test.
class TestGraphicsItemHandles : public QObject
{
    Q_OBJECT

private slots:
    void handlePainterSizes_data();
    void handlePainterSizes();
    void cursorsFollowTheHandleId();
    void handlesOfTheFlags_data();
    void handlesOfTheFlags();
    void handlesShowOnHoverAndSelection();
    void parallelHandleMovesOnlyInX();
    void verticalHandleMovesOnlyInY();
    void sizeLimitsHoldDuringOneDrag();
    void cornerDragKeepsTheAspect();
    void fitToAspect_data();
    void fitToAspect();
    void freeResizeFollowsTheHandle();
    void itemOutsideALayoutKeepsItsSize();
    void itemInALayoutResizesThroughIt();
    void addNodeRefusesAUsedId();
};

void TestGraphicsItemHandles::handlePainterSizes_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("filled");
    QTest::addColumn<qreal>("hit");
    // The sizes grow with the pen width w: 3w / 0.382 is the base, the filled square is 3w smaller
    // and the hit square 3w larger. For w = 1 the base is 7.8534, giving 4.8534 and 10.8534.
    QTest::newRow("style 1, width 1") << 1 << 1.0 << 3 / 0.382 - 3 << 3 / 0.382 + 3;
    QTest::newRow("style 1, width 2") << 1 << 2.0 << 6 / 0.382 - 6 << 6 / 0.382 + 6;
    // Style 0 fills its whole hit square, so both columns hold the same value.
    QTest::newRow("style 0, width 1") << 0 << 1.0 << 3 / 0.382 + 3 << 3 / 0.382 + 3;
}

void TestGraphicsItemHandles::handlePainterSizes()
{
    QFETCH(int, style);
    QFETCH(qreal, width);
    QFETCH(qreal, filled);
    QFETCH(qreal, hit);
    NodeItem node;
    node.setStyle(style);
    node.setPenWidth(width);
    // The expected widths are quotients by 0.382, so they are compared with a small absolute
    // tolerance.
    QVERIFY(qAbs(node.boundingRect().width() - hit) < 1e-9);
    QCOMPARE(node.boundingRect().center(), QPointF(0, 0));
    QVERIFY(qAbs(node.shape().boundingRect().width() - filled) < 1e-9);
    // The formulas above are pinned to plain numbers once, so a slip made in both the table and
    // the painter would still show.
    if (style == 1 && width == 1.0) {
        QVERIFY(qAbs(filled - 4.8534) < 1e-3);
        QVERIFY(qAbs(hit - 10.8534) < 1e-3);
    }

    // What the painter fills: the square of the shape, plus 3w long brackets
    // at the hit square's corners when highlighted.
    QImage image(40, 40, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the alpha tests below need it cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The handle is centred on its own origin. Moved to (20, 20), the widest hit square of the
    // table (21.7) spans about 9.1 to 30.9 and fits the image.
    painter.translate(20, 20);
    auto *entity = static_cast<NodeEntity *>(node.entity());
    entity->setPenColor(Qt::red);
    entity->setHighlighted(1);
    entity->paint(&painter, nullptr, nullptr);
    painter.end();
    QCOMPARE(image.pixelColor(20, 20), QColor(Qt::red));
    // For width 1 the hit square starts at 20 - 5.4267 = 14.5733, so corner is 14 and the probe is
    // pixel (15, 14), on the top arm of the bracket. The filled square of style 0 starts at the
    // same 14.5733, just past the centre of row 14, and must leave that pixel clear.
    const int corner = int(std::floor(20 - hit / 2));
    const bool bracketDrawn = image.pixelColor(corner + 1, corner).alpha() > 0;
    QCOMPARE(bracketDrawn, style == 1);
}

void TestGraphicsItemHandles::cursorsFollowTheHandleId()
{
    QGraphicsScene scene;
    auto *item = new RectItemWithNodes(QSize(100, 50), 7);
    // Flags 7 is 1|2|4, which creates all eight handles, so the loop below can ask for ids 1 to 8.
    scene.addItem(item);
    item->setHandlesVisible(true);
    // Entry id - 1 belongs to handle id. Ids 1 to 4 are the side middles top, right, bottom and
    // left; 5 to 8 are the corners clockwise from the top right. Opposite handles therefore share
    // a cursor, such as 5 and 7.
    const QList<Qt::CursorShape> expected = {Qt::SizeVerCursor, Qt::SizeHorCursor, Qt::SizeVerCursor,
                                             Qt::SizeHorCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeFDiagCursor};
    for (int id = 1; id <= 8; ++id) {
        NodeItem *node = item->nodeLayout()->node(id);
        QVERIFY(node);
        QGraphicsSceneHoverEvent enter(QEvent::GraphicsSceneHoverEnter);
        scene.sendEvent(node, &enter);
        QCOMPARE(node->cursor().shape(), expected.at(id - 1));
        QVERIFY(node->isMouseOver());
        QGraphicsSceneHoverEvent leave(QEvent::GraphicsSceneHoverLeave);
        scene.sendEvent(node, &leave);
        QCOMPARE(node->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!node->isMouseOver());
    }
    // An id outside 1 to 8 falls back to the arrow instead of failing.
    QCOMPARE(NodeItem::cursorOfNode(9), Qt::ArrowCursor);
}

void TestGraphicsItemHandles::handlesOfTheFlags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<PlaceMap>("places");
    // Bit 1 gives the left and right middles, bit 4 the four corners. For the 100 x 50 rectangle
    // the middles sit at half height, y = 25.
    QTest::newRow("1|4") << 5
                         << PlaceMap{{4, {0, 25}},  {2, {100, 25}}, {5, {100, 0}},
                                               {6, {100, 50}}, {7, {0, 50}},   {8, {0, 0}}};
    // Bit 2 adds the top and bottom middles at half width, x = 50; without bit 4 there are no
    // corners.
    QTest::newRow("1|2") << 3 << PlaceMap{{4, {0, 25}}, {2, {100, 25}}, {1, {50, 0}}, {3, {50, 50}}};
    QTest::newRow("none") << 0 << PlaceMap{};
}

void TestGraphicsItemHandles::handlesOfTheFlags()
{
    QFETCH(int, flags);
    QFETCH(PlaceMap, places);
    // No scene is needed here: the constructor already creates and places the handles.
    RectItemWithNodes item(QSize(100, 50), flags);
    QCOMPARE(int(item.nodeLayout()->nodes().size()), places.size());
    // Comparing the child count as well proves that the handles are the item's sole children, with
    // nothing extra left under it.
    QCOMPARE(item.childItems().size(), places.size());
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        NodeItem *node = item.nodeLayout()->node(it.key());
        QVERIFY2(node, qPrintable(QString::number(it.key())));
        QCOMPARE(node->pos(), it.value());
        QVERIFY(!node->isVisible());
        QCOMPARE(node->parentItem(), static_cast<QGraphicsItem *>(&item));
    }
    // Handle 4 exists just when bit 1 is set; asking for it in the other rows would dereference a
    // missing node.
    if (flags & 1) {
        QCOMPARE(item.nodeLayout()->node(4)->type(), int(ItemType::ParallelNode));
    }
    QCOMPARE(item.entityGeometry(), QRectF(0, 0, 100, 50));
}

void TestGraphicsItemHandles::handlesShowOnHoverAndSelection()
{
    QGraphicsScene scene;
    auto *item = new RectItemWithNodes(QSize(100, 50), 4);
    scene.addItem(item);
    NodeItem *corner = item->nodeLayout()->node(6);
    QVERIFY(!corner->isVisible());
    item->setHovered(true);
    QVERIFY(corner->isVisible());
    item->setHovered(false);
    QVERIFY(!corner->isVisible());
    item->setSelected(true);
    QVERIFY(corner->isVisible());
    item->setSelected(false);
    QVERIFY(!corner->isVisible());
    // The item is neither hovered nor selected at this point, so this call alone has to bring the
    // handle up.
    item->setHandlesVisible(true);
    QVERIFY(corner->isVisible());
    // A new pen reaches the handles.
    item->setPenWidth(3);
    QCOMPARE(corner->pen().widthF(), 3.0);
}

void TestGraphicsItemHandles::parallelHandleMovesOnlyInX()
{
    QGraphicsScene scene;
    auto *item = new RectItemWithNodes(QSize(100, 50), 1);
    scene.addItem(item);
    NodeItem *right = item->nodeLayout()->node(2);
    right->setVisible(true);
    right->setSelected(true);
    // The y of 80 is discarded: the handle stays at half height, 25, and the rectangle grows to
    // the right without getting taller.
    right->setPos(150, 80);
    QCOMPARE(right->pos(), QPointF(150, 25));
    QCOMPARE(item->nodeLayout()->rect(), QRectF(0, 0, 150, 50));
    QCOMPARE(item->entity()->boundingRect(), QRectF(0, 0, 150, 50));
    releaseOn(scene, right);
    // The rectangle remembered at the start of a drag must be gone after the release, or the next
    // drag would be measured from an old one.
    QVERIFY(item->nodeLayout()->dragStartRect().isNull());
    // Placed by the layout (not selected) it takes both coordinates.
    right->setSelected(false);
    item->setItemRect(QRectF(0, 0, 60, 40), true);
    // The y changes from 25 to 20, half of the new height 40, which a handle still treated as
    // dragged would not allow.
    QCOMPARE(right->pos(), QPointF(60, 20));
}

void TestGraphicsItemHandles::verticalHandleMovesOnlyInY()
{
    QGraphicsScene scene;
    auto *item = new RectItemWithNodes(QSize(100, 50), 2);
    scene.addItem(item);
    NodeItem *bottom = item->nodeLayout()->node(3);
    bottom->setVisible(true);
    bottom->setSelected(true);
    // The mirror case of the side handle: x = 10 is discarded, the handle keeps x = 50, and y = 70
    // becomes the new bottom edge.
    bottom->setPos(10, 70);
    QCOMPARE(bottom->pos(), QPointF(50, 70));
    QCOMPARE(item->nodeLayout()->rect(), QRectF(0, 0, 100, 70));
}

void TestGraphicsItemHandles::sizeLimitsHoldDuringOneDrag()
{
    QGraphicsScene scene;
    // The limits are set on the layout before the item is built with it, so they hold from the
    // first move.
    auto *layout = new LayoutNodeRectLayout;
    layout->setMinimumSize(QSizeF(20, 10));
    layout->setMaximumSize(QSizeF(200, 100));
    auto *item = new RectItemWithNodes(QSize(100, 50), 5, nullptr, layout);
    scene.addItem(item);
    NodeItem *right = layout->node(2);
    right->setVisible(true);
    right->setSelected(true);
    // The left edge stays at 0, so x = 5 would mean a width of 5; the minimum width stops the
    // handle at 20.
    right->setPos(5, 25);
    QCOMPARE(right->pos().x(), 20.0);
    right->setPos(500, 25);
    QCOMPARE(right->pos().x(), 200.0);
    QCOMPARE(layout->rect(), QRectF(0, 0, 200, 50));
    // The moves since the selection form one drag with no release between them. Hitting a limit
    // must not stick: after 5 gave 20 and 500 gave 200, 150 still gives exactly 150.
    right->setPos(150, 25);
    QCOMPARE(layout->rect(), QRectF(0, 0, 150, 50));
    // The first drag is ended before another handle is used, so the second one starts from the 150
    // x 50 rectangle.
    releaseOn(scene, right);
    QVERIFY(!layout->dragStartRect().isValid());
    NodeItem *top = layout->node(5);
    top->setVisible(true);
    top->setSelected(true);
    // The bottom edge stays at 50 and the height is capped at 100, so the top stops at 50 - 100 =
    // -50 instead of -200.
    top->setPos(150, -200);
    QCOMPARE(top->pos().y(), -50.0);
}

void TestGraphicsItemHandles::cornerDragKeepsTheAspect()
{
    QGraphicsScene scene;
    auto *layout = new LayoutNodeRectLayout;
    layout->setKeepAspectRatio(true, QSize(4, 3));
    auto *item = new RectItemWithNodes(QSize(100, 75), 4, nullptr, layout);
    scene.addItem(item);
    NodeItem *corner = layout->node(6);
    corner->setVisible(true);
    corner->setSelected(true);
    // The pointer asks for 200 x 100. At 4:3 the height is the tighter bound, so the width becomes
    // 100 * 4 / 3 = 133.33 while the opposite corner, the top left, stays at the origin.
    corner->setPos(200, 100);
    QCOMPARE(layout->rect().topLeft(), QPointF(0, 0));
    QVERIFY(qAbs(layout->rect().width() - 400.0 / 3) < 1e-9);
    QCOMPARE(layout->rect().height(), 100.0);
    QCOMPARE(layout->aspectRatio(), QSizeF(4, 3));
    // A ratio with zero sides cannot be divided by; the layout stores 1:1 in its place.
    layout->setKeepAspectRatio(true, QSize(0, 0));
    QCOMPARE(layout->aspectRatio(), QSizeF(1, 1));
}

void TestGraphicsItemHandles::fitToAspect_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QSizeF>("aspect");
    QTest::addColumn<QSizeF>("expected");
    // The full width of 200 would need a height of 150, more than the 100 given, so the height
    // decides.
    QTest::newRow("height bound") << QSizeF(200, 100) << QSizeF(4, 3) << QSizeF(400.0 / 3, 100);
    // The full width of 100 needs a height of 75, which fits into 200, so the width decides.
    QTest::newRow("width bound") << QSizeF(100, 200) << QSizeF(4, 3) << QSizeF(100, 75);
    // An aspect with a side of zero or less imposes nothing: the size comes back unchanged.
    QTest::newRow("zero aspect width") << QSizeF(100, 200) << QSizeF(0, 3) << QSizeF(100, 200);
    QTest::newRow("negative aspect height") << QSizeF(100, 200) << QSizeF(4, -1) << QSizeF(100, 200);
}

void TestGraphicsItemHandles::fitToAspect()
{
    QFETCH(QSizeF, size);
    QFETCH(QSizeF, aspect);
    QFETCH(QSizeF, expected);
    const QSizeF fitted = LayoutNodeRectLayout::fitToAspect(size, aspect);
    QVERIFY(qAbs(fitted.width() - expected.width()) < 1e-9);
    QVERIFY(qAbs(fitted.height() - expected.height()) < 1e-9);
}

void TestGraphicsItemHandles::freeResizeFollowsTheHandle()
{
    QGraphicsScene scene;
    auto *item = new RectItemWithNodes(QSize(100, 50), 4);
    scene.addItem(item);
    // Handle positions and the layout's rectangle are in item coordinates, so this offset in the
    // scene must not appear in the results below.
    item->setPos(10, 10);
    NodeItem *topLeft = item->nodeLayout()->node(8);
    topLeft->setVisible(true);
    topLeft->setSelected(true);
    topLeft->setPos(-20, -5);
    // The right and bottom edges stay at 100 and 50: the width is 100 + 20 and the height 50 + 5.
    // The neighbouring corners each take over one coordinate of the dragged one.
    QCOMPARE(item->nodeLayout()->rect(), QRectF(-20, -5, 120, 55));
    QCOMPARE(item->nodeLayout()->node(6)->pos(), QPointF(100, 50));
    QCOMPARE(item->nodeLayout()->node(5)->pos(), QPointF(100, -5));
    QCOMPARE(item->nodeLayout()->node(7)->pos(), QPointF(-20, 50));
}

void TestGraphicsItemHandles::itemOutsideALayoutKeepsItsSize()
{
    QGraphicsScene scene;
    auto *cell = new RectItemWithNodesInLayout(QSize(100, 50), 1);
    scene.addItem(cell);
    NodeItem *right = cell->nodeLayout()->node(2);
    right->setVisible(true);
    right->setSelected(true);
    // With no graphics layout around the cell, nothing applies the new size: the handle itself
    // moves to 160, but the painted rectangle stays 100 wide.
    right->setPos(160, 25);
    QCOMPARE(cell->entity()->boundingRect(), QRectF(0, 0, 100, 50));
    QCOMPARE(right->pos(), QPointF(160, 25));
    QCOMPARE(cell->layoutMinimumSize(), QSizeF(0, 0));
    QCOMPARE(cell->layoutMaximumSize(), QSizeF(8388608, 8388608));
    QCOMPARE(cell->layoutAlignment(), Qt::Alignment(Qt::AlignCenter));
}

void TestGraphicsItemHandles::itemInALayoutResizesThroughIt()
{
    QGraphicsScene scene;
    auto *form = new QGraphicsWidget;
    auto *linear = new QGraphicsLinearLayout(Qt::Horizontal, form);
    linear->setContentsMargins(0, 0, 0, 0);
    auto *cell = new RectItemWithNodesInLayout(QSize(100, 50), 1);
    linear->addItem(cell);
    // The alignment lets the cell keep its own size instead of being stretched to the space it
    // gets, and it is read back through the cell below.
    linear->setAlignment(cell, Qt::AlignLeft | Qt::AlignTop);
    scene.addItem(form);
    // Runs the layout pass now. Otherwise it would wait for a posted event, and this test does not
    // run the event loop.
    linear->activate();
    QCOMPARE(cell->entity()->boundingRect().size(), QSizeF(100, 50));
    QCOMPARE(cell->layoutAlignment(), Qt::AlignLeft | Qt::AlignTop);
    NodeItem *right = cell->nodeLayout()->node(2);
    right->setVisible(true);
    right->setSelected(true);
    right->setPos(140, 25);
    // No second activate is called: the handle's move has to reach the layout and return to the
    // cell before setPos ends.
    QCOMPARE(cell->entity()->boundingRect().size(), QSizeF(140, 50));
    QCOMPARE(cell->layoutGeometry().size(), QSizeF(140, 50));
}

void TestGraphicsItemHandles::addNodeRefusesAUsedId()
{
    RectItemWithNodes item(QSize(100, 50), 4);
    NodeRectLayout *layout = static_cast<NodeRectLayout *>(item.nodeLayout());
    NodeItem *before = layout->node(6);
    // Id 6 is taken by a corner, so the existing handle keeps its place and the new one is not
    // registered.
    layout->addNode(new NodeItem, 6);
    QCOMPARE(layout->node(6), before);
    QCOMPARE(int(layout->nodes().size()), 4);
    // Adding without an id must not displace a corner or raise the count either.
    layout->addNode(new NodeItem);
    QVERIFY(layout->node(5));
    QCOMPARE(int(layout->nodes().size()), 4);
    // Refused handles must not stay behind as children of the item, where they would be painted
    // without the layout knowing them.
    QCOMPARE(item.childItems().size(), 4);
}

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the meta-object code would be missing at link time.
QTEST_MAIN(TestGraphicsItemHandles)
#include "tst_graphicsitem_handles.moc"
