// Rule labels and markers: label font and placement, keeping labels inside
// the picture, feature points and the overlay text box.
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FeaturePointItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ForegroundTextItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"
#include "senv/svc/util/ProgramConstants.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QtTest>

using namespace Ovrana;

// Exercises the small canvas items directly, mostly without a view, and reads back their geometry,
// flags and painted pixels. Qt Test runs each private slot as a test, and a slot ending in _data
// supplies the rows for the test of the same name. Text rectangles are relative to the label's own
// position, so the alignment decides whether the text stands above, across or below that point.
class TestCanvasLabels : public QObject
{
    Q_OBJECT

private slots:
    void labelFontFollowsTheApplicationFont();
    void textRectPlacement_data();
    void textRectPlacement();
    void emptyLabelPaintsNothing();
    void labelIsNeverPicked();
    void labelKeptInsideThePicture();
    void featurePointColoursAndCaption_data();
    void featurePointColoursAndCaption();
    void featurePointIgnoresNegativePoints();
    void overlayBoxIsFourWider();
};

void TestCanvasLabels::labelFontFollowsTheApplicationFont()
{
    // The application font is global, so it is kept here and put back at the end for the tests
    // that follow.
    const QFont saved = QApplication::font();
    QFont points = saved;
    points.setPointSize(9);
    QApplication::setFont(points);
    QCOMPARE(TextItem::labelFont().pointSize(), 14);
    // A font sized in pixels reports a point size of -1, so there is no usable point size to start
    // from, and the label must still come out at 14.
    QFont pixels = saved;
    pixels.setPixelSize(12);
    QApplication::setFont(pixels);
    QCOMPARE(TextItem::labelFont().pointSize(), 14);
    QApplication::setFont(saved);
}

void TestCanvasLabels::textRectPlacement_data()
{
    QTest::addColumn<int>("alignment");
    // Counted in half heights, whatever the column name says: for a label 20 high, -2 puts the top
    // at -20, -1 at -10 and 0 at 0.
    QTest::addColumn<int>("topInHeights");
    QTest::newRow("top") << int(Qt::AlignTop) << -2;
    QTest::newRow("bottom") << int(Qt::AlignBottom) << 0;
    QTest::newRow("vcenter") << int(Qt::AlignVCenter) << -1;
}

void TestCanvasLabels::textRectPlacement()
{
    QFETCH(int, alignment);
    QFETCH(int, topInHeights);
    TextItem label(QColor(Qt::white), nullptr);
    label.setText(QStringLiteral("36.5"), alignment);
    // Measured with the label's own font, so the expected size holds whichever font the machine
    // provides.
    const QRectF measured(QFontMetrics(TextItem::labelFont()).boundingRect(QRect(), Qt::AlignLeft, QStringLiteral("36.5")));
    const QRectF r = label.textRect();
    QCOMPARE(r.size(), measured.size());
    QCOMPARE(r.left(), 0.0);
    QCOMPARE(r.top(), topInHeights * r.height() / 2);
    QVERIFY(label.flags() & QGraphicsItem::ItemIgnoresTransformations);
    // Qt reports position changes to an item only while this flag is set.
    QVERIFY(label.flags() & QGraphicsItem::ItemSendsGeometryChanges);
    QCOMPARE(label.boundingRect(), r);
}

void TestCanvasLabels::emptyLabelPaintsNothing()
{
    TextItem label(QColor(Qt::white), nullptr);
    // A text is set first so that clearing it has a rectangle and a flag to take away.
    label.setText(QStringLiteral("x"), Qt::AlignTop);
    label.setText(QString(), Qt::AlignTop);
    QVERIFY(label.boundingRect().isEmpty());
    QVERIFY(!(label.flags() & QGraphicsItem::ItemSendsGeometryChanges));
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    label.paint(&painter, nullptr, nullptr);
    painter.end();
    QCOMPARE(image.pixelColor(10, 10).alpha(), 0);
}

void TestCanvasLabels::labelIsNeverPicked()
{
    QGraphicsScene scene;
    auto *label = new TextItem(QColor(Qt::white), nullptr);
    scene.addItem(label);
    label->setText(QStringLiteral("Label"), Qt::AlignBottom);
    QVERIFY(label->shape().isEmpty());
    // AlignBottom puts the text below and to the right of the origin, so this point lies on the
    // text; the empty shape is what keeps the label out of the hit list.
    QVERIFY(scene.items(QPointF(2, 2)).isEmpty());
}

void TestCanvasLabels::labelKeptInsideThePicture()
{
    DiagramScene scene;
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::black);
    scene.setPicture(image);
    auto *label = new TextItem(QColor(Qt::white), scene.pictureItem());
    label->setText(QStringLiteral("A long label text"), Qt::AlignVCenter);
    // About 0.1459. The limit is checked against the label's width at this scale, not its full
    // width.
    const qreal shrink = 0.618 * 0.618 * 0.618 * 0.618;
    const QRectF r = label->textRect();
    const qreal scaledRight = r.left() * shrink + r.width() * shrink + (r.left() - r.left() * shrink);
    // Asks for a place 5 beyond the right limit. With a left edge of 0 and a width of 120,
    // scaledRight is about 17.5, so the label is asked to 87.5 and must end at 82.5.
    label->setPos(100 - scaledRight + 5, 40);
    QVERIFY(qAbs(label->pos().x() - (100 - scaledRight)) < 1e-6);
    label->setPos(-3, 40);
    QVERIFY(qAbs(label->pos().x() - 0) < 1e-6);
    // Outside an analysis scene a label stands where it is asked to.
    QGraphicsScene plain;
    auto *free = new TextItem(QColor(Qt::white), nullptr);
    plain.addItem(free);
    free->setText(QStringLiteral("x"), Qt::AlignTop);
    free->setPos(-50, -50);
    QCOMPARE(free->pos(), QPointF(-50, -50));
}

void TestCanvasLabels::featurePointColoursAndCaption_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("minimum") << 0 << minimumMarkerColor;
    QTest::newRow("maximum") << 1 << maximumMarkerColor;
    QTest::newRow("centre") << 2 << centreMarkerColor;
}

void TestCanvasLabels::featurePointColoursAndCaption()
{
    QFETCH(int, kind);
    QFETCH(QColor, colour);
    // Declared before the marker so that it is destroyed after it; a parent destroyed first would
    // delete a child that lives on the stack.
    QGraphicsRectItem picture(0, 0, 100, 100);
    FeaturePointItem marker(kind, &picture);
    QCOMPARE(marker.penColor(), colour);
    QCOMPARE(marker.type(), int(ItemType::FeaturePoint));
    QVERIFY(marker.isTypeOf(65761));
    QVERIFY(!marker.isTypeOf(65760));
    QCOMPARE(marker.label().pos(), QPointF(2.618, 0));
    QVERIFY(marker.flags() == QGraphicsItem::GraphicsItemFlags());
    marker.setPointText(QPointF(10, 10), QStringLiteral("36.5"));
    QCOMPARE(marker.pos(), QPointF(10, 10));
    QCOMPARE(marker.label().text(), QStringLiteral("36.5"));
    QCOMPARE(marker.label().alignment(), int(Qt::AlignVCenter));
    // The caption is painted in the marker's colour.
    QImage image(200, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The caption is centred on its anchor, so half of it lies above y = 0 and would fall outside
    // the image without this shift.
    painter.translate(0, 30);
    const_cast<TextItem &>(marker.label()).paint(&painter, nullptr, nullptr);
    painter.end();
    bool sawColour = false;
    // Smoothed glyph edges blend with the background, so one pixel of the exact colour is enough.
    for (int y = 0; y < image.height() && !sawColour; ++y)
        for (int x = 0; x < image.width() && !sawColour; ++x)
            sawColour = image.pixelColor(x, y) == colour;
    QVERIFY(sawColour);
}

void TestCanvasLabels::featurePointIgnoresNegativePoints()
{
    FeaturePointItem marker(1, nullptr);
    marker.setPointText(QPointF(10, 10), QStringLiteral("1"));
    // One negative coordinate rejects the whole call: neither the position nor the text may
    // change.
    marker.setPointText(QPointF(-1, 10), QStringLiteral("2"));
    QCOMPARE(marker.pos(), QPointF(10, 10));
    QCOMPARE(marker.label().text(), QStringLiteral("1"));
}

void TestCanvasLabels::overlayBoxIsFourWider()
{
    ForegroundTextItem overlay;
    overlay.setHtml(QStringLiteral("<b>Emissivity</b> 0.95"));
    overlay.adjustSize();
    // The width Qt picks for the same HTML serves as the base, so the check does not depend on the
    // font.
    const qreal adjusted = overlay.textWidth();
    overlay.setHtmlText(QStringLiteral("<b>Emissivity</b> 0.95"));
    QCOMPARE(overlay.textWidth(), adjusted + 4);
    QVERIFY(overlay.shape().isEmpty());
    QCOMPARE(overlay.type(), 66050);
    QVERIFY(overlay.flags() & QGraphicsItem::ItemIgnoresTransformations);
}

QTEST_MAIN(TestCanvasLabels)
#include "tst_canvas_labels.moc"
