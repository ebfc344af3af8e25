// The analysis diagram widget: form, picture fitting, the empty-state hint,
// the mouse-follow readout and the relayed signals.
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagramGraphicsView.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PointMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"
#include "tests/PaintCounter.h"

#include <QGraphicsPixmapItem>
#include <QScreen>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

using namespace Ovrana;

namespace {

// Shows the diagram at `size` with a grey 640 x 480 picture.
bool showGreyPicture(InfraredDiagram &diagram, const QSize &size)
{
    // The size is fixed before the window is shown, so the exposed window already has it. A helper
    // cannot abort the calling test, so a timeout comes back as false and callers wrap the call in
    // QVERIFY.
    diagram.resize(size);
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::gray);
    diagram.setImage(image);
    diagram.show();
    return QTest::qWaitForWindowExposed(&diagram);
}

// A rule with a label and a hottest-pixel marker, and the overlay box, as a
// re-measurement leaves them.
enum OverlayStep { LabelStep, ColourStep, MarkerStep, OverlayTextStep };

// Hands the new item back through the reference; callers use the pointer without deleting it. The
// values set here are the baseline for applyOverlayStep: its unchanged branches repeat them
// exactly, so an edit here must be made there too, or the "same" rows would no longer set the same
// values.
void showRuleOverlay(InfraredDiagram &diagram, RectMeasureItem *&rect)
{
    rect = new RectMeasureItem(9, nullptr);
    diagram.insertMeasureItem(rect);
    rect->setRect(QRectF(100, 100, 100, 100));
    rect->setChild(MeasureItem::LabelKey, QStringLiteral("B1"), QStringLiteral("\u03bc=31.5"));
    rect->setChild(MeasureItem::MaximumKey, QPointF(150, 120), QStringLiteral("36.5"));
    rect->setColor(Qt::red);
    diagram.setOverlayTexts(QStringLiteral("<table><tr><td>B1</td></tr></table>"), QStringLiteral("<p>C</p>"));
}

// Calls exactly one setter per step, with the value from showRuleOverlay or with one that differs.
// The marker step keeps the pixel (150, 120) and varies the caption alone; the overlay step varies
// the first text and keeps the second. That way a repaint can be traced to a single change.
void applyOverlayStep(InfraredDiagram &diagram, RectMeasureItem *rect, int step, bool changed)
{
    switch (step) {
    case LabelStep:
        rect->setChild(MeasureItem::LabelKey, QStringLiteral("B1"),
                       changed ? QStringLiteral("\u03bc=31.6") : QStringLiteral("\u03bc=31.5"));
        break;
    case ColourStep:
        rect->setColor(changed ? QColor(Qt::blue) : QColor(Qt::red));
        break;
    case MarkerStep:
        rect->setChild(MeasureItem::MaximumKey, QPointF(150, 120),
                       changed ? QStringLiteral("36.6") : QStringLiteral("36.5"));
        break;
    case OverlayTextStep:
        diagram.setOverlayTexts(changed ? QStringLiteral("<table><tr><td>B2</td></tr></table>")
                                        : QStringLiteral("<table><tr><td>B1</td></tr></table>"),
                                QStringLiteral("<p>C</p>"));
        break;
    }
}

// Lets every posted update and paint run.
void settle()
{
    // One round is not enough when handling an update posts another one, so the queue is drained
    // five times. Each wait also gives timers and the window system 20 ms, at least 100 ms in
    // total.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

} // namespace

// Each test builds its own diagram, so the order of the tests does not matter. Qt Test runs the
// private slots as tests, except those ending in _data, which supply the rows for the slot of the
// same name.
class TestCanvasDiagram : public QObject
{
    Q_OBJECT

private slots:
    void formAndSceneRect();
    void largePicturesAreReduced();
    void shownPictureFollowsItsImage();
    void hintShowsWithoutAPicture();
    void readoutFollowsTheMouse();
    void readoutStaysNearTheRightEdge();
    void wheelNeverZooms();
    void signalsAreRelayed();
    void unchangedOverlayRepaintsNothing_data();
    void unchangedOverlayRepaintsNothing();
    void changedLabelsShowAsAFreshPaint();
    void pointMarkerShowsAtEveryZoom_data();
    void pointMarkerShowsAtEveryZoom();
};

// The scene reaches from -2048 to 4096 on both axes. A picture at the origin that is 2048 wide,
// the width to which largePicturesAreReduced sees one reduced, therefore keeps a margin of 2048 on
// its left and right.
void TestCanvasDiagram::formAndSceneRect()
{
    InfraredDiagram diagram;
    QCOMPARE(diagram.objectName(), QStringLiteral("InfraredDiagramClass"));
    QCOMPARE(diagram.scene()->sceneRect(), QRectF(-2048, -2048, 6144, 6144));
    QCOMPARE(diagram.graphicsView()->objectName(), QStringLiteral("graphicsView"));
    QCOMPARE(diagram.graphicsView()->focusPolicy(), Qt::NoFocus);
    // QCOMPARE needs the same type on both sides, hence the cast to the base class.
    QCOMPARE(diagram.graphicsView()->scene(), static_cast<QGraphicsScene *>(diagram.scene()));
    // The readout exists from the start but stays hidden until the mouse gives it something to
    // show. Having no parent, it has its position in scene coordinates, which
    // readoutStaysNearTheRightEdge relies on.
    TextItem *readout = diagram.scene()->readoutItem;
    QVERIFY(readout);
    QVERIFY(!readout->isVisible());
    QCOMPARE(readout->zValue(), 10000001.0);
    QVERIFY(!readout->parentItem());
    diagram.setBackgroundBrush(QColor("#1A1F26"));
    QCOMPARE(diagram.backgroundBrush().color(), QColor("#1A1F26"));
}

// The longer side is brought to 2048 and the shorter follows by the same factor: 2048 / 4000 =
// 0.512, and 3000 * 0.512 = 1536. With the item at the origin, its coordinates equal the scene's.
void TestCanvasDiagram::largePicturesAreReduced()
{
    InfraredDiagram diagram;
    QImage big(4000, 3000, QImage::Format_RGB32);
    big.fill(Qt::gray);
    diagram.setImage(big);
    QCOMPARE(diagram.scene()->pictureItem()->boundingRect().size(), QSizeF(2048, 1536));
    QCOMPARE(diagram.scene()->pictureItem()->pos(), QPointF(0, 0));
    QVERIFY(diagram.graphicsView()->hasImage());
}

// The image shown again is not set again, yet a change of its pixels, or
// another picture in between, is shown.
void TestCanvasDiagram::shownPictureFollowsItsImage()
{
    InfraredDiagram diagram;
    QVERIFY(showGreyPicture(diagram, QSize(660, 500)));
    // Reads the pixmap held by the scene, not the window, so no repaint has to be awaited. The
    // picture item is looked up again at each call, in case it was replaced.
    const auto shownColour = [&] { return diagram.scene()->pictureItem()->pixmap().toImage().pixelColor(5, 5); };
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::red);
    diagram.setImage(image);
    QCOMPARE(shownColour(), QColor(Qt::red));
    // Set again, the picture keeps the view as it is.
    const QTransform fitted = diagram.graphicsView()->transform();
    // The extra zoom serves as a trace: a picture that was set anew would be fitted again and lose
    // it, as the comparison with the fitted transform after the blue fill shows.
    diagram.graphicsView()->scale(2, 2);
    diagram.setImage(image);
    QCOMPARE(diagram.graphicsView()->transform(), fitted * QTransform::fromScale(2, 2));
    QCOMPARE(shownColour(), QColor(Qt::red));

    // The same QImage object is refilled, so neither its address nor its size tells that something
    // changed; the new pixels must still be noticed, and the view is fitted again.
    image.fill(Qt::blue);
    diagram.setImage(image);
    QCOMPARE(shownColour(), QColor(Qt::blue));
    QCOMPARE(diagram.graphicsView()->transform(), fitted);
    QImage other(640, 480, QImage::Format_RGB32);
    other.fill(Qt::green);
    // The copy shares its pixels with image through Qt's implicit sharing. Setting it after the
    // green picture checks that an earlier picture comes back when another was shown in between.
    const QImage blue = image;
    diagram.setImage(other);
    diagram.setImage(blue);
    QCOMPARE(shownColour(), QColor(Qt::blue));
    diagram.setImage(QImage());
    QVERIFY(!diagram.graphicsView()->hasImage());
    // Blue was the last picture before the null image. Clearing must therefore also forget which
    // image was shown, or this call would be taken for a repetition and leave the view empty.
    diagram.setImage(blue);
    QVERIFY(diagram.graphicsView()->hasImage());
}

// A null image puts the view back to having no picture, the same state as before the first
// setImage. The hint's pixels are judged from a grab taken before any picture was set.
void TestCanvasDiagram::hintShowsWithoutAPicture()
{
    InfraredDiagram diagram;
    diagram.resize(400, 300);
    QVERIFY(!diagram.graphicsView()->hasImage());
    QVERIFY(!InfraredDiagramGraphicsView::hintText().isEmpty());
    // grab() renders the widget into a pixmap, so the diagram need not be shown on screen for
    // this.
    const QImage hint = diagram.grab().toImage();
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::black);
    diagram.setImage(image);
    QVERIFY(diagram.graphicsView()->hasImage());
    diagram.setImage(QImage());
    QVERIFY(!diagram.graphicsView()->hasImage());
    // The hint draws its picture at the view's centre.
    bool drawn = false;
    // The centre of a 400 x 300 widget is (200, 150); the loops scan the 64 x 64 box around it, x
    // from 168 to 231 and y from 118 to 181. Pixel (2, 2) stands for the plain background, and one
    // differing pixel ends the search.
    for (int y = 118; y < 182 && !drawn; ++y)
        for (int x = 168; x < 232 && !drawn; ++x)
            drawn = hint.pixelColor(x, y) != hint.pixelColor(2, 2);
    QVERIFY(drawn);
}

// Walks the readout through its states in order: shown over an item, shown beside it, hidden by an
// empty text, shown again and hidden by leaving. Each step starts from the state the previous one
// left, so they cannot be reordered freely.
void TestCanvasDiagram::readoutFollowsTheMouse()
{
    InfraredDiagram diagram;
    QVERIFY(showGreyPicture(diagram, QSize(660, 500)));
    auto *rect = new RectMeasureItem(9, nullptr);
    QVERIFY(diagram.insertMeasureItem(rect));
    rect->setRect(QRectF(100, 100, 100, 100));
    QPointF seenPoint;
    MeasureItem *seenItem = nullptr;
    QString text = QStringLiteral("36.5");
    // The lambda captures by reference: it records what it was asked for and returns the current
    // value of text, so the steps below change the answer just by assigning to that variable.
    diagram.setTextProvider([&](QPointF p, MeasureItem *item) {
        seenPoint = p;
        seenItem = item;
        return text;
    });
    QWidget *viewport = diagram.graphicsView()->viewport();
    // Mouse positions are viewport pixels while the rule lies in scene coordinates, and the fitted
    // view scales between them. (150, 150) is the middle of the rule, which spans 100 to 200.
    const QPoint over = diagram.graphicsView()->mapFromScene(QPointF(150, 150));
    QTest::mouseMove(viewport, over);
    TextItem *readout = diagram.scene()->readoutItem;
    QTRY_VERIFY(readout->isVisible());
    QCOMPARE(readout->text(), QStringLiteral("36.5"));
    QCOMPARE(seenItem, static_cast<MeasureItem *>(rect));
    // Mapping to a whole viewport pixel and back rounds the position, so the point is compared
    // with a tolerance instead of exactly.
    QVERIFY(qAbs(seenPoint.x() - 150) < 2);
    // (400, 300) is on the picture but outside the rule, so the provider has to be asked with a
    // null item.
    const QPoint away = diagram.graphicsView()->mapFromScene(QPointF(400, 300));
    QTest::mouseMove(viewport, away);
    QTRY_VERIFY(!seenItem);
    // An empty answer must hide the readout instead of showing an empty box, even though the mouse
    // is over a rule.
    text.clear();
    QTest::mouseMove(viewport, over);
    QTRY_VERIFY(!readout->isVisible());
    text = QStringLiteral("20.0");
    QTest::mouseMove(viewport, away);
    QTRY_VERIFY(readout->isVisible());
    // The event is sent directly and handled before sendEvent returns, so a plain check is enough
    // here where the moves above need polling.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewport, &leave);
    QVERIFY(!readout->isVisible());
    // A provider that gives a null point never moves the cursor.
    int asked = 0;
    diagram.setCursorPointProvider([&](QPointF, MeasureItem *) {
        ++asked;
        return QPointF();
    });
    QTest::mouseMove(viewport, over);
    // Waiting for the counter proves that the provider was consulted; without it the cursor check
    // below could pass before anything had happened.
    QTRY_VERIFY(asked > 0);
    QCOMPARE(QCursor::pos(), viewport->mapToGlobal(over));

}

void TestCanvasDiagram::readoutStaysNearTheRightEdge()
{
    InfraredDiagram diagram;
    QVERIFY(showGreyPicture(diagram, QSize(660, 500)));
    diagram.setTextProvider([](QPointF, MeasureItem *) { return QStringLiteral("123.4 readout"); });
    QWidget *viewport = diagram.graphicsView()->viewport();
    // The point lies 4 pixels from the right and lower borders of the 640 x 480 picture. A readout
    // placed right of and below the mouse would run past that corner, so it has to start left of
    // and above the mouse.
    const QPoint nearCorner = diagram.graphicsView()->mapFromScene(QPointF(636, 476));
    QCursor::setPos(viewport->mapToGlobal(nearCorner));
    QTest::mouseMove(viewport, nearCorner);
    TextItem *readout = diagram.scene()->readoutItem;
    QTRY_VERIFY(readout->isVisible());
    QVERIFY2(readout->pos().x() < 636, qPrintable(QString::number(readout->pos().x())));
    QVERIFY2(readout->pos().y() < 476, qPrintable(QString::number(readout->pos().y())));
}

void TestCanvasDiagram::wheelNeverZooms()
{
    InfraredDiagram diagram;
    QVERIFY(showGreyPicture(diagram, QSize(400, 300)));
    const QTransform before = diagram.graphicsView()->transform();
    QWidget *viewport = diagram.graphicsView()->viewport();
    // A delta of 120 is one notch of an ordinary wheel, and Ctrl with the wheel is the usual zoom
    // gesture. The event goes to the viewport, where a scroll area receives its wheel input.
    QWheelEvent wheel(QPointF(100, 100), viewport->mapToGlobal(QPoint(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &wheel);
    QCOMPARE(diagram.graphicsView()->transform(), before);
}

void TestCanvasDiagram::signalsAreRelayed()
{
    InfraredDiagram diagram;
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::gray);
    diagram.setImage(image);
    // The spies have to exist before the insertion, since a QSignalSpy counts only what is emitted
    // after its construction.
    QSignalSpy inserted(&diagram, &InfraredDiagram::signalItemInserted);
    QSignalSpy selection(&diagram, &InfraredDiagram::signalItemSelectionChange);
    QSignalSpy moved(&diagram, &InfraredDiagram::signalItemPositionChange);
    QSignalSpy deleted(&diagram, &InfraredDiagram::signalItemDeleted);
    QSignalSpy stayed(&diagram, &InfraredDiagram::signalItemStayedNewPosition);
    auto *item = new PointMeasureItem(3, nullptr);
    QVERIFY(diagram.insertMeasureItem(item));
    QCOMPARE(inserted.count(), 1);
    // Insertion selects the new item by itself: one selection change arrives although the test
    // selects nothing.
    QCOMPARE(selection.count(), 1);
    QCOMPARE(diagram.selectedMeasureItems(), QList<MeasureItem *>{item});
    item->setPos(20, 20);
    // The move is reported during setPos, while the signal for the item having stayed at its new
    // place comes later and is polled for.
    QCOMPARE(moved.count(), 1);
    QTRY_COMPARE(stayed.count(), 1);
    // The item is gone after this call, so its pointer must not be used below.
    diagram.removeAndDeleteItem(item);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(diagram.ruleColor(), QColor(Qt::black));
}

// The rows come in pairs, one repeating the baseline and one differing from it. The enum values
// are cast because the type streamed in must match the column's declared type, int.
void TestCanvasDiagram::unchangedOverlayRepaintsNothing_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("changed");
    QTest::newRow("same label") << int(LabelStep) << false;
    QTest::newRow("new label") << int(LabelStep) << true;
    QTest::newRow("same colour") << int(ColourStep) << false;
    QTest::newRow("new colour") << int(ColourStep) << true;
    QTest::newRow("same marker caption") << int(MarkerStep) << false;
    QTest::newRow("new marker caption") << int(MarkerStep) << true;
    QTest::newRow("same overlay text") << int(OverlayTextStep) << false;
    QTest::newRow("new overlay text") << int(OverlayTextStep) << true;
}

// A re-measurement sets every label, colour and the overlay again; what did
// not change must not repaint the view, what did must.
void TestCanvasDiagram::unchangedOverlayRepaintsNothing()
{
    QFETCH(int, step);
    QFETCH(bool, changed);
    InfraredDiagram diagram;
    QVERIFY(showGreyPicture(diagram, QSize(660, 500)));
    RectMeasureItem *rect = nullptr;
    showRuleOverlay(diagram, rect);
    // The paints caused by showing and filling the diagram must be over before the counter starts,
    // or they would be counted against the step.
    settle();
    PaintCounter counter(diagram.graphicsView()->viewport());
    applyOverlayStep(diagram, rect, step, changed);
    settle();
    // How many paints a change takes depends on how updates are merged, so more than zero is
    // enough; for a repeated value even one paint is a failure.
    if (changed)
        QVERIFY(counter.paints > 0);
    else
        QCOMPARE(counter.paints, 0);
}

// Labels and captions that grow and shrink leave the view as a paint of the
// whole scene shows it: nothing of an old text stays behind.
void TestCanvasDiagram::changedLabelsShowAsAFreshPaint()
{
    InfraredDiagram diagram;
    QVERIFY(showGreyPicture(diagram, QSize(660, 500)));
    RectMeasureItem *rect = nullptr;
    showRuleOverlay(diagram, rect);
    settle();
    QGraphicsView *view = diagram.graphicsView();
    QScreen *screen = view->screen();
    QVERIFY(screen);
    // The long text comes first so that the shorter ones have something to leave behind. With the
    // empty text the label falls back to its value, and the marker gets the caption "1" so that it
    // still has one.
    const QStringList texts = {QStringLiteral("\u03bc=1234.5 long"), QStringLiteral("\u03bc=1.0"), QString()};
    for (const QString &text : texts) {
        rect->setChild(MeasureItem::LabelKey, QStringLiteral("B1"), text);
        rect->setChild(MeasureItem::MaximumKey, QPointF(150, 120), text.isEmpty() ? QStringLiteral("1") : text);
        settle();
        // What the window shows, against the scene painted afresh.
        QWidget *viewport = view->viewport();
        // The grab is taken relative to the top-level window, so the viewport's corner is
        // converted to that window's coordinates first.
        const QPoint corner = viewport->mapTo(viewport->window(), QPoint(0, 0));
        const QImage shown = screen->grabWindow(viewport->window()->winId(), corner.x(), corner.y(), viewport->width(),
                                                viewport->height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        // grab() renders the viewport anew, whereas grabWindow reads what is already on the
        // screen. Both are brought to one format, so that the comparison is about pixels and not
        // about storage.
        const QImage fresh = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), fresh.size());
        QVERIFY2(shown == fresh, qPrintable(QStringLiteral("stale pixels after label \"%1\"").arg(text)));
    }
}

void TestCanvasDiagram::pointMarkerShowsAtEveryZoom_data()
{
    QTest::addColumn<QSize>("picture");
    // Placed while the picture loads, before the view is shown and fitted,
    // as the canvas places a picture's rules.
    QTest::addColumn<bool>("placedFirst");
    // All four sizes have the same 4:3 shape, so the rows of a group differ in zoom alone. With
    // both placing orders this makes eight rows.
    for (const bool first : {false, true}) {
        const char *when = first ? "placed while loading" : "drawn on the shown picture";
        QTest::addRow("16 x 12, many times enlarged, %s", when) << QSize(16, 12) << first;
        QTest::addRow("64 x 48, %s", when) << QSize(64, 48) << first;
        QTest::addRow("640 x 480, about one to one, %s", when) << QSize(640, 480) << first;
        QTest::addRow("1600 x 1200, reduced, %s", when) << QSize(1600, 1200) << first;
    }
}

// A point rule's cross is drawn in the rule colour around its pixel, the
// same few screen pixels at every zoom, on a tiny picture as on a large one.
void TestCanvasDiagram::pointMarkerShowsAtEveryZoom()
{
    QFETCH(QSize, picture);
    QFETCH(bool, placedFirst);
    InfraredDiagram diagram;
    diagram.resize(660, 500);
    QImage image(picture, QImage::Format_RGB32);
    image.fill(Qt::gray);
    // The half moves the position from the pixel's corner to its middle: a 16 x 12 picture gives
    // (8.5, 6.5), the centre of pixel (8, 6).
    const QPointF pixel(picture.width() / 2 + 0.5, picture.height() / 2 + 0.5);
    // Returns a bool because QVERIFY inside the lambda would leave only the lambda, not the test.
    // The selection that insertion makes is cleared, so the marker is examined in its ordinary
    // state.
    auto place = [&] {
        auto *point = new PointMeasureItem(4, nullptr);
        point->setPos(pixel);
        if (!diagram.insertMeasureItem(point))
            return false;
        diagram.scene()->clearSelection();
        point->setColor(Qt::red);
        point->setChild(MeasureItem::LabelKey, QStringLiteral("P1"), QString());
        return true;
    };
    diagram.setImage(image);
    if (placedFirst)
        QVERIFY(place());
    diagram.show();
    QVERIFY(QTest::qWaitForWindowExposed(&diagram));
    if (!placedFirst)
        QVERIFY(place());
    settle();

    QGraphicsView *view = diagram.graphicsView();
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint centre = view->mapFromScene(pixel);
    // The cross only: left of the label, which starts right of the marker.
    int red = 0;
    // The box covers 15 columns, ending at the centre, and 29 rows. A pixel counts when it is
    // clearly red, which admits softened edges but not the grey of the picture, whose red, green
    // and blue are about equal. The condition adds 0 or 1.
    for (int y = centre.y() - 14; y <= centre.y() + 14; ++y) {
        for (int x = centre.x() - 14; x <= centre.x(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            red += c.red() > 180 && c.green() < 90 && c.blue() < 90;
        }
    }
    QVERIFY2(red >= 12, qPrintable(QStringLiteral("%1 red pixels at zoom %2").arg(red).arg(view->transform().m11())));
}

// QTEST_MAIN creates the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestCanvasDiagram)
#include "tst_canvas_diagram.moc"
