// Scene items with content painters: type tests, bounds, hover, keeping an
// item inside its parent, the drag payload and the scene base.
#include "senv/svc/model/graphicsItem/GrahphicsItemMimeStruct.h"
#include "senv/svc/model/graphicsItem/GraphicsItem.h"
#include "senv/svc/model/graphicsItem/GraphicsLayoutItem.h"
#include "senv/svc/model/graphicsItem/GraphicsScene.h"
#include "senv/svc/model/graphicsItem/ItemWithNodes.h"
#include "senv/svc/model/graphicsItem/NodeItem.h"
#include "senv/svc/model/graphicsItem/ParallelNodeItem.h"
#include "senv/svc/model/graphicsItem/RectItemWithNodes.h"
#include "senv/svc/model/graphicsItem/RectItemWithNodesInLayout.h"
#include "senv/svc/model/graphicsItem/VerticalNodeItem.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RectEntity.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

using namespace Ovrana;

namespace {

// A framework item whose hover filter can refuse, recording hoverChanged.
class ProbeItem : public GraphicsItem
{
public:
    explicit ProbeItem(QGraphicsItem *parent = nullptr)
        : GraphicsItem(new RectEntity, parent)
    {
    }
    bool filterHovered(bool, bool requested) override { return allowHover && requested; }
    void hoverChanged(bool, bool requested) override { requestedSeen.append(requested); }
    bool allowHover = true;
    QList<bool> requestedSeen;
};

} // namespace

class TestGraphicsItemFramework : public QObject
{
    Q_OBJECT

private slots:
    void typeNumbers_data();
    void typeNumbers();
    void castsPassTheRangeTestFirst();
    void boundsComeFromThePainter();
    void hoverProtocolStoresTheFilteredState();
    void keepInsideParent_data();
    void keepInsideParent();
    void payloadIs32BigEndianBytes();
    void droppedItemRefusesForeignAndStaleData();
    void metaTypesAreRegisteredUnderBothNames();
    void dragPictureFollowsTheViewZoom();
    void dragDistanceIsStraightLine();
    void viewLengthToScene();
    void rightPressNeverSelects();
    void viewResizeIsDeferredAndDiesWithTheScene();
};

void TestGraphicsItemFramework::typeNumbers_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("bases");
    QTest::addColumn<QList<int>>("notBases");
    QTest::newRow("GraphicsItem") << int(ItemType::Graphics) << QList<int>{65728} << QList<int>{65729, 65744};
    QTest::newRow("ItemWithNodes") << int(ItemType::WithNodes) << QList<int>{65729, 65728} << QList<int>{65730};
    QTest::newRow("RectItemWithNodes") << int(ItemType::RectWithNodes) << QList<int>{65730, 65729, 65728}
                                       << QList<int>{65731, 65744};
    QTest::newRow("RectItemWithNodesInLayout") << int(ItemType::RectWithNodesInLayout)
                                               << QList<int>{65731, 65730, 65729, 65728} << QList<int>{65744};
    QTest::newRow("NodeItem") << int(ItemType::Node) << QList<int>{65744, 65728} << QList<int>{65745, 65729};
    QTest::newRow("ParallelNodeItem") << int(ItemType::ParallelNode) << QList<int>{65745, 65744, 65728}
                                      << QList<int>{65746};
    QTest::newRow("VerticalNodeItem") << int(ItemType::VerticalNode) << QList<int>{65746, 65744, 65728}
                                      << QList<int>{65745};
}

void TestGraphicsItemFramework::typeNumbers()
{
    QFETCH(int, type);
    QFETCH(QList<int>, bases);
    QFETCH(QList<int>, notBases);
    std::unique_ptr<GraphicsItem> item;
    switch (type) {
    case ItemType::Graphics: item.reset(new ProbeItem); break;
    case ItemType::WithNodes: item.reset(new ItemWithNodes(new RectEntity)); break;
    case ItemType::RectWithNodes: item.reset(new RectItemWithNodes(QSize(10, 10), 4)); break;
    case ItemType::RectWithNodesInLayout: item.reset(new RectItemWithNodesInLayout(QSize(10, 10), 4)); break;
    case ItemType::Node: item.reset(new NodeItem); break;
    case ItemType::ParallelNode: item.reset(new ParallelNodeItem); break;
    case ItemType::VerticalNode: item.reset(new VerticalNodeItem); break;
    }
    QCOMPARE(item->type(), type);
    for (int base : bases)
        QVERIFY2(item->isTypeOf(base), qPrintable(QString::number(base)));
    for (int other : notBases)
        QVERIFY2(!item->isTypeOf(other), qPrintable(QString::number(other)));
}

void TestGraphicsItemFramework::castsPassTheRangeTestFirst()
{
    QGraphicsRectItem plain(0, 0, 10, 10);
    QVERIFY(!graphicsItemCast<NodeItem>(&plain));
    QVERIFY(!GraphicsItem::frameworkItem(&plain));
    QVERIFY(!graphicsItemCast<NodeItem>(static_cast<QGraphicsItem *>(nullptr)));

    ParallelNodeItem parallel;
    QCOMPARE(graphicsItemCast<NodeItem>(&parallel), static_cast<NodeItem *>(&parallel));
    QVERIFY(!graphicsItemCast<ItemWithNodes>(&parallel));
    RectItemWithNodes rect(QSize(10, 10), 0);
    QCOMPARE(graphicsItemCast<ItemWithNodes>(&rect), static_cast<ItemWithNodes *>(&rect));
    QVERIFY(!graphicsItemCast<NodeItem>(&rect));
}

void TestGraphicsItemFramework::boundsComeFromThePainter()
{
    auto *entity = new RectEntity;
    entity->setPoints(QPolygonF() << QPointF(0, 0) << QPointF(100, 50));
    entity->setPenWidth(1);
    GraphicsItem holder(entity);
    QCOMPARE(entity->owner(), &holder);
    QCOMPARE(entity->boundingRect(), QRectF(0, 0, 100, 50));
    QCOMPARE(holder.boundingRect(), QRectF(-8, -8, 116, 66));
    holder.setPos(5, 7);
    QCOMPARE(holder.entityGeometry(), QRectF(5, 7, 100, 50));
    holder.setColor(Qt::red);
    QCOMPARE(holder.penColor(), QColor(Qt::red));
    holder.setPenWidth(2);
    QCOMPARE(holder.boundingRect(), QRectF(-16, -16, 132, 82));
}

void TestGraphicsItemFramework::hoverProtocolStoresTheFilteredState()
{
    ProbeItem item;
    item.allowHover = false;
    item.setHovered(true);
    QVERIFY(!item.isHovered());
    QCOMPARE(item.requestedSeen, QList<bool>{true});
    item.allowHover = true;
    item.setHovered(true);
    QVERIFY(item.isHovered());
    item.setHovered(false);
    QVERIFY(!item.isHovered());
}

void TestGraphicsItemFramework::keepInsideParent_data()
{
    QTest::addColumn<QPointF>("target");
    QTest::addColumn<QPointF>("expected");
    QTest::newRow("left of 0") << QPointF(-3, 5) << QPointF(0, 5);
    QTest::newRow("beyond right") << QPointF(190, 5) << QPointF(179, 5);
    QTest::newRow("above 0") << QPointF(5, -4) << QPointF(5, 0);
    QTest::newRow("below bottom") << QPointF(5, 95) << QPointF(5, 89);
    QTest::newRow("inside") << QPointF(50, 50) << QPointF(50, 50);
}

void TestGraphicsItemFramework::keepInsideParent()
{
    QFETCH(QPointF, target);
    QFETCH(QPointF, expected);
    QGraphicsRectItem parent(0, 0, 200, 100);
    parent.setPen(Qt::NoPen);
    auto *child = new ProbeItem(&parent);
    child->entity()->setPoints(QPolygonF() << QPointF(0, 0) << QPointF(20, 10));
    child->setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    child->setKeepInsideParent(true);
    QCOMPARE(child->parentArea(), QRect(0, 0, 200, 100));
    child->setPos(target);
    QCOMPARE(child->pos(), expected);
    if (target.x() > 100)
        QCOMPARE(child->entityGeometry().right(), 199.0);
}

void TestGraphicsItemFramework::payloadIs32BigEndianBytes()
{
    GrahphicsItemMimeStruct data;
    data.itemAddress = Q_UINT64_C(0x0102030405060708);
    data.hotSpot = QPoint(-2, 3);
    data.pressScenePos = QPointF(1.5, -0.25);
    const QByteArray bytes = data.toByteArray();
    QCOMPARE(bytes.size(), 32);
    QCOMPARE(bytes.left(8), QByteArray::fromHex("0102030405060708"));
    QCOMPARE(bytes.mid(8, 8), QByteArray::fromHex("fffffffe00000003"));
    QCOMPARE(bytes.mid(16, 8), QByteArray::fromHex("3ff8000000000000"));

    QDataStream in(bytes);
    GrahphicsItemMimeStruct back;
    in >> back;
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(back.itemAddress, data.itemAddress);
    QCOMPARE(back.hotSpot, data.hotSpot);
    QCOMPARE(back.pressScenePos, data.pressScenePos);
}

void TestGraphicsItemFramework::droppedItemRefusesForeignAndStaleData()
{
    QGraphicsScene scene;
    auto *item = new ProbeItem;
    scene.addItem(item);
    QObject source;
    GrahphicsItemMimeStruct data;
    data.itemAddress = quint64(reinterpret_cast<quintptr>(item));
    data.hotSpot = QPoint(4, 5);
    const QString type = QString::fromLatin1(GrahphicsItemMimeStruct::mimeType());

    QMimeData good;
    good.setData(type, data.toByteArray());
    GrahphicsItemMimeStruct read;
    QCOMPARE(GrahphicsItemMimeStruct::droppedItem(&good, &source, &scene, &read), static_cast<QGraphicsItem *>(item));
    QCOMPARE(read.hotSpot, QPoint(4, 5));

    // From another process: no drag source.
    QVERIFY(!GrahphicsItemMimeStruct::droppedItem(&good, nullptr, &scene));
    // Wrong sizes.
    QMimeData shortData;
    shortData.setData(type, data.toByteArray().left(31));
    QVERIFY(!GrahphicsItemMimeStruct::droppedItem(&shortData, &source, &scene));
    QMimeData longData;
    longData.setData(type, data.toByteArray() + "x");
    QVERIFY(!GrahphicsItemMimeStruct::droppedItem(&longData, &source, &scene));
    // An address that names nothing in this scene.
    GrahphicsItemMimeStruct stale = data;
    stale.itemAddress = 0xdeadbeef;
    QMimeData staleData;
    staleData.setData(type, stale.toByteArray());
    QVERIFY(!GrahphicsItemMimeStruct::droppedItem(&staleData, &source, &scene));
    // The item left the scene.
    scene.removeItem(item);
    QVERIFY(!GrahphicsItemMimeStruct::droppedItem(&good, &source, &scene));
    delete item;
    QVERIFY(!GrahphicsItemMimeStruct::droppedItem(nullptr, &source, &scene));
}

void TestGraphicsItemFramework::metaTypesAreRegisteredUnderBothNames()
{
    RectItemWithNodesInLayout cell(QSize(10, 10), 0);
    const int id = QMetaType::type("Ovrana::GrahphicsItemMimeStruct");
    QVERIFY(id != QMetaType::UnknownType);
    QCOMPARE(QMetaType::type("application/x-Marlinet-graphic-item"), id);
    RectItemWithNodesInLayout again(QSize(10, 10), 0);
    QCOMPARE(QMetaType::type("Ovrana::GrahphicsItemMimeStruct"), id);
}

void TestGraphicsItemFramework::dragPictureFollowsTheViewZoom()
{
    QGraphicsScene scene;
    auto *cell = new RectItemWithNodesInLayout(QSize(100, 50), 0);
    scene.addItem(cell);
    cell->setPos(10, 20);
    QTransform zoom;
    zoom.scale(2, 2);
    const QPixmap pixmap = GraphicsLayoutItem::dragPicture(cell, QPointF(10, 20), zoom);
    QCOMPARE(pixmap.size(), QSize(200, 100));
    QCOMPARE(GraphicsLayoutItem::dragPicture(cell, QPointF(10, 20), QTransform()).size(), QSize(100, 50));

    RectItemWithNodesInLayout outside(QSize(10, 10), 0);
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
    QVERIFY(!outside.startDrag(&event));
}

void TestGraphicsItemFramework::dragDistanceIsStraightLine()
{
    RectItemWithNodesInLayout cell(QSize(10, 10), 0);
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
    event.setButtonDownScenePos(Qt::LeftButton, QPointF(10, 10));
    event.setScenePos(QPointF(13, 14));
    QVERIFY(cell.isDragDistanceReached(&event, 5));
    QVERIFY(!cell.isDragDistanceReached(&event, 6));
}

void TestGraphicsItemFramework::viewLengthToScene()
{
    QCOMPARE(GraphicsScene::mapViewLengthToScene(nullptr, 8), 8.0);
    QGraphicsView view;
    view.scale(4, 4);
    QCOMPARE(GraphicsScene::mapViewLengthToScene(&view, 8), 2.0);
}

void TestGraphicsItemFramework::rightPressNeverSelects()
{
    GraphicsScene scene;
    auto *item = new RectItemWithNodes(QSize(100, 50), 0);
    scene.addItem(item);
    QGraphicsView view(&scene);
    scene.setView(&view);
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QPoint at = view.mapFromScene(QPointF(50, 25));
    QTest::mousePress(view.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QVERIFY(!item->isSelected());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(item->isSelected());
}

namespace {

class ResizeCountingScene : public GraphicsScene
{
public:
    int *counter = nullptr;

protected:
    void onViewResized() override { ++*counter; }
};

} // namespace

void TestGraphicsItemFramework::viewResizeIsDeferredAndDiesWithTheScene()
{
    int count = 0;
    QGraphicsView view;
    auto *scene = new ResizeCountingScene;
    scene->counter = &count;
    scene->setView(&view);
    QCOMPARE(view.scene(), static_cast<QGraphicsScene *>(scene));
    view.resize(320, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(count > 0);
    const int before = count;
    view.resize(400, 300);
    QCOMPARE(count, before);
    view.resize(500, 300);
    delete scene;
    QCoreApplication::processEvents();
    QCOMPARE(count, before);
}

QTEST_MAIN(TestGraphicsItemFramework)
#include "tst_graphicsitem_framework.moc"
