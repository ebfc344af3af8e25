// Rule content painters: screen-constant outline widths, pick shapes, the
// point painter's cross and the triangle markers.
#include "senv/svc/model/graphicsItem/shapeEntity/EggEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/InvertedTriangleEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/LineEntity.h"
#include "senv/svc/util/ProgramConstants.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PointEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PolyLineEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PolygonEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/PositiveTriangleEntity.h"
#include "senv/svc/model/graphicsItem/shapeEntity/RectEntity.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace Ovrana;

namespace {

// Paints the entity with its origin at the image centre, zoomed by lod.
QImage render(ShapeEntity &entity, qreal lod, int size = 100)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The translation comes before the scale, so it counts in image pixels; the other way round,
    // the origin would move with the zoom. For size 100 the origin is the top left corner of pixel
    // (50, 50).
    painter.translate(size / 2, size / 2);
    painter.scale(lod, lod);
    // Neither style option nor widget is passed, so the zoom can reach the entity just through the
    // painter's transform.
    entity.paint(&painter, nullptr, nullptr);
    return image;
}

bool inked(const QImage &image, qreal x, qreal y)
{
    // Rounding down picks the pixel that contains the point, so 60.5 means pixel 60. A partly
    // covered pixel counts as inked too.
    return image.pixelColor(int(std::floor(x)), int(std::floor(y))).alpha() > 0;
}

int inkedRowsInColumn(const QImage &image, int column)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += image.pixelColor(column, y).alpha() > 0 ? 1 : 0;
    return count;
}

} // namespace

// The entities are painted directly, with no graphics item or scene around them. Probe positions
// in the images are pixels from the centre, not entity units, which matters wherever the zoom is
// not 1.
class TestGraphicsItemPainters : public QObject
{
    Q_OBJECT

private slots:
    void outlinesStayTwoScreenPixels_data();
    void outlinesStayTwoScreenPixels();
    void linePickBand_data();
    void linePickBand();
    void rectanglePickedTwoUnitsOutside();
    void outlineShapes();
    void pointBoundsFollowThePen();
    void pointCrossAtZoomOne();
    void pointHidesDetailsWhenZoomedOut();
    void highlightedPointShowsTheSquare();
    void trianglesKeepTheirScreenSize();
};

void TestGraphicsItemPainters::outlinesStayTwoScreenPixels_data()
{
    QTest::addColumn<qreal>("lod");
    QTest::newRow("zoom 0.5") << 0.5;
    QTest::newRow("zoom 1") << 1.0;
    QTest::newRow("zoom 2") << 2.0;
}

void TestGraphicsItemPainters::outlinesStayTwoScreenPixels()
{
    QFETCH(qreal, lod);
    LineEntity line;
    line.setPenColor(Qt::red);
    // The y of 0.25 keeps the stroke off a pixel boundary. At zoom 1 it spans 49.25 to 51.25 and
    // takes in the centres of rows 49 and 50; an antialiased stroke would tint row 51 as well and
    // fail the count.
    line.setPoints(QPolygonF() << QPointF(-10, 0.25) << QPointF(10, 0.25));
    const QImage image = render(line, lod);
    QCOMPARE(inkedRowsInColumn(image, 50), 2);
    // The pen is in entity units, so it has to shrink as the zoom grows: 4 units at zoom 0.5, 1
    // unit at zoom 2.
    QCOMPARE(line.rulePen(lod).widthF(), 2 / lod);
}

void TestGraphicsItemPainters::linePickBand_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("probe");
    QTest::addColumn<bool>("picked");
    // The steep line passes x = 5 at y = 15, so these probes are shifted sideways from its middle.
    // 1.9 must hit and 2.5 must miss on a band reaching about 2 units to either side.
    QTest::newRow("steep, 1.9 left") << QPointF(10, 30) << QPointF(5 - 1.9, 15) << true;
    QTest::newRow("steep, 1.9 right") << QPointF(10, 30) << QPointF(5 + 1.9, 15) << true;
    QTest::newRow("steep, 2.5 left") << QPointF(10, 30) << QPointF(5 - 2.5, 15) << false;
    // The flat line passes y = 5 at x = 15, so here the probes are shifted up and down. A band
    // widened in one direction alone would fail one of the two groups.
    QTest::newRow("flat, 1.9 below") << QPointF(30, 10) << QPointF(15, 5 + 1.9) << true;
    QTest::newRow("flat, 1.9 above") << QPointF(30, 10) << QPointF(15, 5 - 1.9) << true;
    QTest::newRow("flat, 2.5 below") << QPointF(30, 10) << QPointF(15, 5 + 2.5) << false;
}

void TestGraphicsItemPainters::linePickBand()
{
    QFETCH(QPointF, end);
    QFETCH(QPointF, probe);
    QFETCH(bool, picked);
    LineEntity line;
    line.setPoints(QPolygonF() << QPointF(0, 0) << end);
    QCOMPARE(line.shape().contains(probe), picked);
}

void TestGraphicsItemPainters::rectanglePickedTwoUnitsOutside()
{
    RectEntity rect;
    // The corners are given in reverse, which makes a rectangle with width -20 and height -10. The
    // shape has to treat it as x 10 to 30 and y 10 to 20.
    rect.setRect(QRectF(QPointF(30, 20), QPointF(10, 10)));
    const QPainterPath shape = rect.shape();
    QVERIFY(shape.contains(QPointF(20, 15)));
    QVERIFY(shape.contains(QPointF(8.5, 15)));
    // 7.5 lies 2.5 units left of the edge at 10 and misses, while 8.5 above lies 1.5 away and
    // hits.
    QVERIFY(!shape.contains(QPointF(7.5, 15)));
    // The margin holds at the corner as well, 1.5 units out in both directions.
    QVERIFY(shape.contains(QPointF(31.5, 21.5)));
    QVERIFY(!shape.contains(QPointF(33, 15)));
}

void TestGraphicsItemPainters::outlineShapes()
{
    EggEntity egg;
    egg.setRect(QRectF(0, 0, 40, 20));
    QVERIFY(egg.shape().contains(QPointF(20, 10)));
    // (1, 1) is inside the bounding rectangle but outside the ellipse: (19/20)² + (9/10)² is about
    // 1.71, more than 1.
    QVERIFY(!egg.shape().contains(QPointF(1, 1)));
    PolygonEntity polygon;
    polygon.setPoints(QPolygonF() << QPointF(0, 0) << QPointF(20, 0) << QPointF(10, 20));
    QVERIFY(polygon.shape().contains(QPointF(10, 5)));
    // At y = 15 the left edge of the triangle is at x = 7.5, so x = 1 is within the bounds but not
    // within the outline.
    QVERIFY(!polygon.shape().contains(QPointF(1, 15)));
    PolyLineEntity empty;
    QVERIFY(empty.shape().isEmpty());
    // Bounds are those of the points plus 8 pen widths.
    polygon.setPenWidth(0.5);
    // 8 * 0.5 = 4 units are added on every side: 0 to 20 becomes -4 to 24, which is 28 wide.
    QCOMPARE(polygon.hitRect(), QRectF(-4, -4, 28, 28));
}

void TestGraphicsItemPainters::pointBoundsFollowThePen()
{
    PointEntity point(0);
    point.setPenWidth(1);
    // The hit rectangle is 12 pen widths across, so half the pen gives half the size below.
    QCOMPARE(point.hitRect(), QRectF(-6, -6, 12, 12));
    QCOMPARE(point.shape().boundingRect(), QRectF(-2, -2, 4, 4));
    point.setPenWidth(0.5);
    QCOMPARE(point.hitRect(), QRectF(-3, -3, 6, 6));
    QCOMPARE(point.boundingRect(), QRectF(-0.5, -0.5, 1, 1));
}

void TestGraphicsItemPainters::pointCrossAtZoomOne()
{
    PointEntity point(0);
    point.setPenColor(Qt::red);
    const QImage image = render(point, 1);
    // Arms from 6 to 10.944 units (plus the square cap).
    QVERIFY(inked(image, 50, 50 - 8));
    QVERIFY(inked(image, 50 + 10.5, 50));
    // 13 lies past the end of the arm and its cap, so the arm must not run on to the edge of the
    // image.
    QVERIFY(!inked(image, 50 + 13, 50));
    // Centre mark: a square of half side 4, stroked 2 wide.
    QVERIFY(inked(image, 50 + 4, 50 + 2));
    // The stroke around half side 4 covers 3 to 5, so 5.5 is just outside and 2 is in the hollow
    // middle.
    QVERIFY(!inked(image, 50 + 5.5, 50 + 2));
    QVERIFY(!inked(image, 50 + 2, 50 + 2));
    // The circle mark leaves the square's corner empty.
    PointEntity circle(1);
    circle.setPenColor(Qt::red);
    const QImage round = render(circle, 1);
    // This spot falls on the corner of the square mark's stroke, which is what tells the two marks
    // apart.
    QVERIFY(!inked(round, 50 + 3.6, 50 + 3.6));
    QVERIFY(inked(image, 50 + 3.6, 50 + 3.6));
}

void TestGraphicsItemPainters::pointHidesDetailsWhenZoomedOut()
{
    PointEntity point(0);
    point.setPenColor(Qt::red);
    // At this zoom the 12 unit gap would shrink to 3 pixels; the point then paints nothing at all,
    // arms included.
    const QImage nothing = render(point, 0.25);
    for (int y = 0; y < nothing.height(); ++y)
        for (int x = 0; x < nothing.width(); ++x)
            QVERIFY(nothing.pixelColor(x, y).alpha() == 0);
    // At 0.5 the gap is 12 units (6 pixels): arms but no centre mark.
    const QImage half = render(point, 0.5);
    // 8 pixels are 16 units at this zoom, beyond the 10.944 that the arms reach at zoom 1, so they
    // get longer in units when zoomed out.
    QVERIFY(inked(half, 50, 50 - 8));
    QVERIFY(!inked(half, 50 + 4, 50 + 2));
}

void TestGraphicsItemPainters::highlightedPointShowsTheSquare()
{
    PointEntity point(0);
    point.setPenColor(Qt::red);
    point.setHighlighted(1);
    const QImage image = render(point, 1);
    // Square of side 2 * 10.944, no centre mark.
    QVERIFY(inked(image, 50 + 10.5, 50 + 5));
    // Both side probes lie 5 pixels off the axes, where the arms of the cross cannot supply the
    // ink.
    QVERIFY(inked(image, 50 - 5, 50 - 10.5));
    QVERIFY(!inked(image, 50 + 4, 50 + 2));
}

void TestGraphicsItemPainters::trianglesKeepTheirScreenSize()
{
    PositiveTriangleEntity up;
    InvertedTriangleEntity down;
    // An empty shape contains no point, so the markers cannot be picked through it.
    QVERIFY(up.shape().isEmpty());
    QVERIFY(down.shape().isEmpty());
    // y grows downwards: the upright triangle hangs 13 units below its anchor with its tip at the
    // top, the inverted one stands above it. Both reach 1 unit past the anchor on the other side.
    QCOMPARE(up.hitRect(), QRectF(QPointF(-6.5, -1), QPointF(6.5, 13)));
    QCOMPARE(down.hitRect(), QRectF(QPointF(-6.5, -13), QPointF(6.5, 1)));
    // The probes are fixed in pixels while the zoom varies. A 13 unit triangle that scaled along
    // would end at 6.5 pixels at zoom 0.5 and miss the probe at 8, and at zoom 3 it would reach 39
    // and ink the one at 16.
    for (qreal lod : {0.5, 1.0, 3.0}) {
        const QImage upImage = render(up, lod);
        QCOMPARE(upImage.pixelColor(50, 50 + 8), maximumMarkerColor);
        QVERIFY(!inked(upImage, 50, 50 + 16));
        QVERIFY(!inked(upImage, 50, 50 - 3));
        const QImage downImage = render(down, lod);
        QCOMPARE(downImage.pixelColor(50, 50 - 8), minimumMarkerColor);
        QVERIFY(!inked(downImage, 50, 50 - 16));
    }
}

QTEST_MAIN(TestGraphicsItemPainters)
#include "tst_graphicsitem_painters.moc"
