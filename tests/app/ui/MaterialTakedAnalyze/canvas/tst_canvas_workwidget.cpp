// The canvas widget: form and menus, work modes, rule items of a picture,
// selection and deletion, full screen, reset and the palette bar.
#include "CanvasFixture.h"

#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/EggMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagramGraphicsView.h"
#include "app/ui/MaterialTakedAnalyze/canvas/LineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PointMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolygonMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/util/UnitConversion.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace Ovrana;
using canvasFixture::ruleSettings;

namespace {

// The reported selections; the signal's reference argument is not queueable.
struct SelectionSpy
{
    QList<QList<MeasureItem *>> reports;
    // The lambda appends a copy of the list, so a test can still compare a report after the
    // signal's own list has changed or gone. Delivery is direct: a report is stored by the time
    // the emit returns.
    explicit SelectionSpy(WorkWidget *canvas)
    {
        QObject::connect(canvas, &WorkWidget::signalRulesSelected, canvas,
                         [this](QList<MeasureItem *> &items) { reports.append(items); });
    }
};

// Ids are counted per menu, and the menu type given to getAction decides which one is meant. Id 3
// here and id 3 from display() are two different actions, so a number must be read together with
// its helper.
QAction *measurement(TabWindow &tab, int id)
{
    return tab.getAction<TabWindow::MeasurementMenu>(id);
}

QAction *display(TabWindow &tab, int id)
{
    return tab.getAction<TabWindow::DisplayMenu>(id);
}

QAction *view(TabWindow &tab, int id)
{
    return tab.getAction<TabWindow::ViewMenu>(id);
}

QAction *file(TabWindow &tab, int id)
{
    return tab.getAction<TabWindow::FileMenu>(id);
}

// Converts grey levels by a fixed rule, or fails.
class FakeConversion : public PicTempAnlyzAlgo
{
public:
    explicit FakeConversion(bool works) : m_works(works) {}
    // A grey level of 3550 becomes 35.5. On failure the record's temperature stays unwritten, so a
    // caller has to go by the return value.
    bool pointTemperature(PointTempRecord &record) override
    {
        if (!m_works)
            return false;
        record.temperature = record.grayValue / 100.0f;
        return true;
    }
    // These three conversions fail whatever the constructor was given, so a converted temperature
    // seen in a test can only have come from pointTemperature().
    bool temperatureToGray(TempGrayRecord &) override { return false; }
    bool batchPointTemperature(BatchConvertRecord &) override { return false; }
    bool batchTemperatureToGray(BatchConvertRecord &) override { return false; }

private:
    bool m_works;
};

} // namespace

// Qt Test runs init() and cleanup() around each test function and, for those with a _data partner,
// around each row. Every case therefore starts with a new canvas, new actions and no pictures, and
// no test may rely on what an earlier one left behind.
class TestCanvasWorkWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formAndInit();
    void initWithoutTabWindow();
    void workModes_data();
    void workModes();
    void perMille_data();
    void perMille();
    void ruleItemsForEveryShape();
    void ruleColoursAndAlarm();
    void loadingReportsNothing();
    void plainJpegClearsTheItems();
    void badPicturesLeaveNoItems();
    void selectionSwitchesActions();
    void noSelectionSignalWhileDrawing();
    void deleteActionRemovesEachSelected();
    void fullScreenToggles();
    void doubleClickNeedsAPictureAndNoTool();
    void escapeResetsTheAction();
    void resetEmptiesEverything();
    void paletteTipOnTheBar();
    void paletteBar_data();
    void paletteBar();
    void paletteBarConvertsOfflineGreys_data();
    void paletteBarConvertsOfflineGreys();
    void paletteBarWithoutPictures();

private:
    // The owners are declared in the order in which they are built. Destroying them in reverse
    // takes the canvas first and the pictures last, the same order that cleanup() uses.
    std::unique_ptr<canvasFixture::Pictures> m_pictures;
    std::unique_ptr<TabWindow> m_tab;
    std::unique_ptr<QWidget> m_area;
    // Owned by m_area as its child widget, so it is a plain pointer and is valid only while m_area
    // lives.
    WorkWidget *m_canvas = nullptr;
};

void TestCanvasWorkWidget::init()
{
    // The pictures come first and the tab window second, because the canvas looks up the former by
    // id and takes its menu actions from the latter in init().
    m_pictures = std::make_unique<canvasFixture::Pictures>();
    m_tab = std::make_unique<TabWindow>();
    m_area = std::make_unique<QWidget>();
    auto *layout = new QHBoxLayout(m_area.get());
    m_canvas = new WorkWidget(m_area.get());
    layout->addWidget(m_canvas);
    m_canvas->init(m_tab.get());
    // The image goes straight to the diagram without any picture. The canvas thus has something to
    // draw on while currentTakedId() is still -1 and the full screen action is still disabled.
    QImage image(canvasFixture::displayWidth, canvasFixture::displayHeight, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    m_canvas->infraredDiagram()->setImage(image);
    m_area->resize(900, 600);
    m_area->show();
    // The tests that click, press keys or check visibility need a window that is really on screen,
    // so waiting here keeps them from running too early.
    QVERIFY(QTest::qWaitForWindowExposed(m_area.get()));
}

void TestCanvasWorkWidget::cleanup()
{
    // Deleting the area deletes the canvas with it. This has to come before the tab window and the
    // pictures go, as the canvas works with both.
    m_area.reset();
    m_canvas = nullptr;
    m_tab.reset();
    m_pictures.reset();
}

void TestCanvasWorkWidget::formAndInit()
{
    // This canvas never gets init(), which separates what the form sets up from what init() adds:
    // its alarm colour is still invalid, while m_canvas below already has red.
    WorkWidget fresh;
    QCOMPARE(fresh.objectName(), QStringLiteral("WorkWidget"));
    QCOMPARE(fresh.size(), QSize(813, 445));
    auto *layout = fresh.findChild<QHBoxLayout *>(QStringLiteral("horizontalLayout"));
    QVERIFY(layout);
    QCOMPARE(layout->contentsMargins(), QMargins(10, 10, 16, 10));
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(fresh.pseudoColorBar()->minimumWidth(), 72);
    QCOMPARE(fresh.pseudoColorBar()->maximumWidth(), 72);
    QCOMPARE(fresh.infraredDiagram()->objectName(), QStringLiteral("m_pInfraredDiagram"));
    QVERIFY(!fresh.alarmColor().isValid());

    QCOMPARE(m_canvas->infraredDiagram()->backgroundBrush().color(), QColor("#1A1F26"));
    QCOMPARE(m_canvas->infraredDiagram()->ruleColor(), QColor("#08FF00"));
    QCOMPARE(m_canvas->alarmColor(), QColor("#FF0000"));
    QCOMPARE(m_canvas->currentTakedId(), -1);
    QCOMPARE(m_canvas->workMode(), 0);
    QVERIFY(m_canvas->acceptDrops());

    // The lists are compared with the menus element by element, so the order of the ids matters as
    // well as their presence.
    const QList<QAction *> itemActions{measurement(*m_tab, 3), measurement(*m_tab, 7), display(*m_tab, 3)};
    QCOMPARE(m_canvas->itemMenu()->actions(), itemActions);
    // The two menus differ in ownership: the item menu has no parent widget, while the picture
    // menu is a child of the canvas.
    QVERIFY(!m_canvas->itemMenu()->parent());
    const QList<QAction *> pictureActions{measurement(*m_tab, 6), measurement(*m_tab, 4)};
    QCOMPARE(m_canvas->pictureMenu()->actions(), pictureActions);
    QCOMPARE(m_canvas->pictureMenu()->parent(), m_canvas);
    // With no picture and no selection the actions stay visible but are disabled. Later tests
    // check what enables them.
    for (QAction *action : itemActions + pictureActions + QList<QAction *>{view(*m_tab, 1)}) {
        QVERIFY(action->isVisible());
        QVERIFY(!action->isEnabled());
    }
    QCOMPARE(view(*m_tab, 1)->text(), WorkWidget::tr("FullScreen"));
}

// A canvas may be initialised without a tab window. It then has no menus, and reset() must cope
// with the absent actions.
void TestCanvasWorkWidget::initWithoutTabWindow()
{
    WorkWidget canvas;
    canvas.init(nullptr);
    QVERIFY(!canvas.itemMenu());
    QVERIFY(!canvas.pictureMenu());
    canvas.reset();
    QCOMPARE(canvas.currentTakedId(), -1);
}

void TestCanvasWorkWidget::workModes_data()
{
    // Each row gives the canvas mode, the mode that the scene must take and the shape it must
    // draw. A shape of -1 means that the mode leaves the scene's shape alone.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("diagramMode");
    QTest::addColumn<int>("shape");
    QTest::newRow("select") << 0 << 0 << -1;
    QTest::newRow("delete") << 1 << 1 << -1;
    // The seven drawing tools, 2 to 8, share scene mode 2 and differ only in the shape. The shape
    // numbers don't follow the order of the modes: polyline is mode 4 but shape 7.
    QTest::newRow("point") << 2 << 2 << 1;
    QTest::newRow("line") << 3 << 2 << 2;
    QTest::newRow("polyline") << 4 << 2 << 7;
    QTest::newRow("circle") << 5 << 2 << 4;
    QTest::newRow("ellipse") << 6 << 2 << 5;
    QTest::newRow("rectangle") << 7 << 2 << 3;
    QTest::newRow("polygon") << 8 << 2 << 6;
    // Values outside 0 to 8 are accepted and kept as the canvas mode, while the scene falls back
    // to selecting.
    QTest::newRow("other") << 9 << 0 << -1;
    QTest::newRow("negative") << -3 << 0 << -1;
}

void TestCanvasWorkWidget::workModes()
{
    QFETCH(int, mode);
    QFETCH(int, diagramMode);
    QFETCH(int, shape);
    DiagramScene *scene = m_canvas->infraredDiagram()->scene();
    // Start from a known state. Mode 2 sets the shape to 1, so the 5 has to be written afterwards;
    // a mode without a shape must then leave that 5 in place.
    m_canvas->setWorkMode(2);
    scene->setShapeType(5);
    // No row uses -100, so this value would show that the signal never arrived.
    int modeAtSignal = -100;
    connect(m_canvas, &WorkWidget::signalWorkModeChanged, this,
            [&](int) { modeAtSignal = m_canvas->workMode(); });
    QSignalSpy changed(m_canvas, &WorkWidget::signalWorkModeChanged);
    m_canvas->setWorkMode(mode);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), mode);
    // The signal goes out before the new mode is stored: a slot still reads the old mode 2 from
    // workMode() and gets the new one as the argument. In the row for mode 2 the signal comes
    // although the mode stays the same.
    QCOMPARE(modeAtSignal, 2);
    QCOMPARE(m_canvas->workMode(), mode);
    QCOMPARE(scene->workMode(), diagramMode);
    QCOMPARE(scene->shapeType(), shape < 0 ? 5 : shape);
}

void TestCanvasWorkWidget::perMille_data()
{
    QTest::addColumn<int>("perMille");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pixel");
    QTest::newRow("zero") << 0 << 640 << 0;
    // The full 1000 must land on the last pixel, 639, since 640 would lie outside the image. The
    // other rows are cut down in the same way: 100 of 640 gives 63 and not 64.
    QTest::newRow("whole width") << 1000 << 640 << 639;
    QTest::newRow("100 of 640") << 100 << 640 << 63;
    QTest::newRow("300 of 640") << 300 << 640 << 191;
    QTest::newRow("200 of 480") << 200 << 480 << 95;
    QTest::newRow("400 of 480") << 400 << 480 << 191;
    // Positions that come out below one pixel stay at 0 and never turn negative. A frame of size 0
    // gives 0 too.
    QTest::newRow("one of 480") << 1 << 480 << 0;
    QTest::newRow("no frame") << 500 << 0 << 0;
}

void TestCanvasWorkWidget::perMille()
{
    QFETCH(int, perMille);
    QFETCH(int, size);
    QFETCH(int, pixel);
    // The same values are passed for x and y, so one row checks both axes.
    QCOMPARE(WorkWidget::perMilleToPixel(perMille, perMille, size, size), QPoint(pixel, pixel));
}

void TestCanvasWorkWidget::ruleItemsForEveryShape()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    // The coordinates are per mille of the picture. With its 640 by 480 pixels, (100, 200) becomes
    // pixel (63, 95) and (300, 400) becomes (191, 191), which the checks below rely on.
    record.rules[1] = new Rule(1, Rule::Point, ruleSettings("P1", {{100, 200}}));
    record.rules[2] = new Rule(2, Rule::Line, ruleSettings("L1", {{100, 200}, {300, 400}}));
    // A rectangle may also be stored with just two opposite corners. Rules 3 and 4 describe the
    // same area in the two forms and must give equal items.
    record.rules[3] = new Rule(3, Rule::Rectangle, ruleSettings("R1", {{100, 200}, {300, 400}}));
    // Four corners clockwise, as the program stores rectangles.
    record.rules[4] =
        new Rule(4, Rule::Rectangle, ruleSettings("R2", {{100, 200}, {300, 200}, {300, 400}, {100, 400}}));
    record.rules[5] =
        new Rule(5, Rule::Ellipse, ruleSettings("Ep1", {{500, 500}, {900, 500}, {900, 700}, {500, 700}}));
    record.rules[6] =
        new Rule(6, Rule::Circle, ruleSettings("Cr1", {{500, 100}, {700, 100}, {700, 300}, {500, 300}}));
    record.rules[7] = new Rule(7, Rule::Polygon, ruleSettings("Po1", {{0, 0}, {1000, 0}, {500, 1000}}));
    RuleSettings polyline = ruleSettings("FL1", {{100, 100}, {200, 300}, {300, 100}, {400, 300}});
    record.rules[8] = new Rule(8, Rule::Polyline, polyline);
    // More points than the array holds: only the array is read.
    RuleSettings overfull = ruleSettings("Po2", {{10, 10}, {20, 10}, {20, 20}});
    // The count claims 50 points although only three were given. The polygon must end up with
    // exactly MaxPoints corners, the unset ones included.
    overfull.pointCount = 50;
    record.rules[9] = new Rule(9, Rule::Polygon, overfull);
    // This kind has no shape on the canvas, so loading must pass over it without an item and
    // without disturbing the others.
    record.rules[10] = new Rule(10, Rule::NinthKind, ruleSettings("X", {{10, 10}, {20, 20}, {30, 10}}));
    const int id = m_pictures->addCamera(std::move(record));

    m_canvas->loadRuleItems(id);
    // Sorting by rule id makes the checks independent of the order in which the diagram returns
    // its items.
    QMap<int, MeasureItem *> items;
    for (MeasureItem *item : m_canvas->infraredDiagram()->measureItems())
        items.insert(item->ruleId, item);
    // The ids stop at 9: rule 10 has no item, and no item carries the id 0 of the rule that other
    // tests use for the whole picture.
    QCOMPARE(items.keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    QCOMPARE(items[1]->type(), int(ItemType::PointMeasure));
    QCOMPARE(items[1]->pos(), QPointF(63, 95));
    auto *line = dynamic_cast<LineMeasureItem *>(items[2]);
    QVERIFY(line);
    QCOMPARE(line->parentLine(), QLineF(63, 95, 191, 191));
    for (int rectId : {3, 4}) {
        auto *rect = dynamic_cast<RectMeasureItem *>(items[rectId]);
        QVERIFY(rect);
        // Both corner pixels belong to the rectangle, so the size is one more than the difference:
        // 191 - 63 + 1 = 129 wide and 191 - 95 + 1 = 97 high.
        QCOMPARE(rect->parentRect(), QRectF(63, 95, 129, 97));
    }
    auto *ellipse = dynamic_cast<EggMeasureItem *>(items[5]);
    QVERIFY(ellipse);
    QCOMPARE(items[5]->type(), int(ItemType::EggMeasure));
    // Built from two QPoints on purpose: QRect counts both corners in, which gives 257 by 97 here.
    // A QRectF made from the same two points would be one smaller each way.
    QCOMPARE(ellipse->parentEllipseRect(), QRectF(QRect(QPoint(319, 239), QPoint(575, 335))));
    QCOMPARE(items[6]->type(), int(ItemType::CircleMeasure));
    auto *polygon = dynamic_cast<PolygonMeasureItem *>(items[7]);
    QVERIFY(polygon);
    QCOMPARE(polygon->parentPolygon(), QPolygonF({QPointF(0, 0), QPointF(639, 0), QPointF(319, 479)}));
    QCOMPARE(items[8]->type(), int(ItemType::PolyLineMeasure));
    QCOMPARE(dynamic_cast<PolygonMeasureItem *>(items[9])->parentPolygon().size(), RuleSettings::MaxPoints);

    // Loading again replaces the items.
    m_canvas->loadRuleItems(id);
    // Still nine, not eighteen: a second load removes the old items before it adds the new ones.
    QCOMPARE(m_canvas->infraredDiagram()->measureItems().size(), 9);
}

void TestCanvasWorkWidget::ruleColoursAndAlarm()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.rules[1] = new Rule(1, Rule::Point, ruleSettings("P1", {{100, 200}}));
    // The colour is packed as alpha, red, green, blue: 0x800000FF is half transparent blue.
    record.rules[2] = new Rule(2, Rule::Point, ruleSettings("P2", {{300, 200}}, int(0x800000FFu)));
    RuleSettings alarmed = ruleSettings("P3", {{500, 200}}, int(0xFF0000FFu));
    alarmed.alarmMode = 1;
    alarmed.alarmThreshold = 30;
    record.rules[3] = new Rule(3, Rule::Point, alarmed);
    const int id = m_pictures->addCamera(std::move(record));
    IRTakedMaterial *picture = m_pictures->picture(id);
    // The first two arguments are the maximum and the minimum. All three figures lie above the
    // threshold of 30 here and all lie below it in the later result, so the alarm is clear
    // whichever one is compared.
    picture->rule(3)->setResult(canvasFixture::result(40, 35, 38));

    m_canvas->loadRuleItems(id);
    QMap<int, MeasureItem *> items;
    for (MeasureItem *item : m_canvas->infraredDiagram()->measureItems())
        items.insert(item->ruleId, item);
    QCOMPARE(items[1]->penColor(), QColor("#08FF00"));
    // A rule that came without a colour of its own takes the diagram's rule colour, and loading
    // writes it back to the rule as opaque green.
    QCOMPARE(std::uint32_t(picture->rule(1)->getSettings().colour), 0xFF08FF00u);
    // The stored alpha is not used.
    QCOMPARE(items[2]->penColor(), QColor(0, 0, 255));
    // The colour is made opaque for drawing only; the rule keeps its stored alpha.
    QCOMPARE(std::uint32_t(picture->rule(2)->getSettings().colour), 0x800000FFu);
    QCOMPARE(items[3]->penColor(), QColor("#FF0000"));

    // The alarm goes away: the item takes its rule colour again.
    picture->rule(3)->setResult(canvasFixture::result(20, 15, 18));
    m_canvas->setAlarmColor(Qt::yellow);
    m_canvas->refreshRuleItemColors(id);
    QCOMPARE(items[3]->penColor(), QColor(0, 0, 255));
    picture->rule(3)->setResult(canvasFixture::result(40, 35, 38));
    m_canvas->refreshRuleItemColors(id);
    QCOMPARE(items[3]->penColor(), QColor(Qt::yellow));
    // An item without a rule and a picture of another kind change nothing.
    picture->removeRule(3);
    m_canvas->refreshRuleItemColors(id);
    QCOMPARE(items[3]->penColor(), QColor(Qt::yellow));
    // A plain picture has no infrared rules to take colours from, so the items on the canvas keep
    // theirs.
    m_canvas->refreshRuleItemColors(m_pictures->addPlain());
    QCOMPARE(items[1]->penColor(), QColor("#08FF00"));
}

void TestCanvasWorkWidget::loadingReportsNothing()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.rules[1] = new Rule(1, Rule::Point, ruleSettings("P1", {{100, 200}}));
    record.rules[2] = new Rule(2, Rule::Rectangle, ruleSettings("R1", {{100, 200}, {300, 400}}));
    const int id = m_pictures->addCamera(std::move(record));
    // The first load runs before the spies exist. The second one then has to remove items as well
    // as add them, so it could set off all three signals.
    m_canvas->loadRuleItems(id);

    QSignalSpy inserted(m_canvas, &WorkWidget::singalRuleInsert);
    SelectionSpy selected(m_canvas);
    QSignalSpy deleted(m_canvas, &WorkWidget::signalRuleDeleted);
    m_canvas->loadRuleItems(id);
    // Selection reports may arrive only after the event loop has run. Without this step the zero
    // counts below could be reached too early.
    QCoreApplication::processEvents();
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(selected.reports.size(), 0);
    QCOMPARE(deleted.count(), 0);
    QVERIFY(m_canvas->infraredDiagram()->selectedMeasureItems().isEmpty());
    for (MeasureItem *item : m_canvas->infraredDiagram()->measureItems())
        QVERIFY(!item->isSelected());
    // Loading must not leave the diagram's signals blocked, or later drawing and selecting by the
    // user would go unnoticed.
    QVERIFY(!m_canvas->infraredDiagram()->signalsBlocked());
}

void TestCanvasWorkWidget::plainJpegClearsTheItems()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.rules[1] = new Rule(1, Rule::Point, ruleSettings("P1", {{100, 200}}));
    // The items of a camera picture have to be there first, or the empty list after the plain
    // picture would prove nothing.
    m_canvas->loadRuleItems(m_pictures->addCamera(std::move(record)));
    QCOMPARE(m_canvas->infraredDiagram()->measureItems().size(), 1);

    m_canvas->loadRuleItems(m_pictures->addPlain());
    QVERIFY(m_canvas->infraredDiagram()->measureItems().isEmpty());
    QVERIFY(!m_canvas->infraredDiagram()->signalsBlocked());
    // A rule drawn now is reported.
    QSignalSpy inserted(m_canvas, &WorkWidget::singalRuleInsert);
    m_canvas->infraredDiagram()->insertMeasureItem(new PointMeasureItem(-1, nullptr));
    QCOMPARE(inserted.count(), 1);
}

void TestCanvasWorkWidget::badPicturesLeaveNoItems()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.rules[1] = new Rule(1, Rule::Point, ruleSettings("P1", {{100, 200}}));
    const int id = m_pictures->addCamera(std::move(record));
    for (int bad : {-1, 0, 9999}) {
        // The good picture is loaded again on each pass so that there is an item for the bad id to
        // clear.
        m_canvas->loadRuleItems(id);
        m_canvas->loadRuleItems(bad);
        QVERIFY(m_canvas->infraredDiagram()->measureItems().isEmpty());
        QVERIFY(!m_canvas->infraredDiagram()->signalsBlocked());
    }
    // Without the picture manager nothing is found either.
    m_canvas->loadRuleItems(id);
    // The canvas outlives the picture manager here, so each later call has to cope with finding
    // none. The reset in cleanup() then meets an empty pointer, which does no harm.
    m_pictures.reset();
    m_canvas->loadRuleItems(id);
    QVERIFY(m_canvas->infraredDiagram()->measureItems().isEmpty());
    m_canvas->refreshRuleItemColors(id);
    m_canvas->updatePseudoColorBar(id);
    m_canvas->updateInfoOverlay(id);
    QCOMPARE(m_canvas->currentTakedId(), -1);
}

void TestCanvasWorkWidget::selectionSwitchesActions()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.rules[1] = new Rule(1, Rule::Point, ruleSettings("P1", {{100, 200}}));
    m_canvas->loadRuleItems(m_pictures->addCamera(std::move(record)));
    MeasureItem *item = m_canvas->infraredDiagram()->measureItems().first();
    SelectionSpy selected(m_canvas);
    const QList<QAction *> actions{measurement(*m_tab, 7), measurement(*m_tab, 3), display(*m_tab, 3)};

    item->setSelected(true);
    // The report may come after setSelected() has returned, so the test waits for it and checks
    // the actions only then.
    QTRY_VERIFY(!selected.reports.isEmpty());
    for (QAction *action : actions)
        QVERIFY(action->isEnabled());
    QCOMPARE(selected.reports.last(), QList<MeasureItem *>{item});

    // Emptied so that the wait below can't be satisfied by the report of the first selection.
    selected.reports.clear();
    m_canvas->infraredDiagram()->clearSelection();
    QTRY_VERIFY(!selected.reports.isEmpty());
    for (QAction *action : actions)
        QVERIFY(!action->isEnabled());
    // Clearing the selection is reported as well, with an empty list, so listeners learn that
    // nothing is selected any more.
    QVERIFY(selected.reports.last().isEmpty());
}

void TestCanvasWorkWidget::noSelectionSignalWhileDrawing()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.rules[1] = new Rule(1, Rule::Point, ruleSettings("P1", {{100, 200}}));
    m_canvas->loadRuleItems(m_pictures->addCamera(std::move(record)));
    MeasureItem *item = m_canvas->infraredDiagram()->measureItems().first();
    InfraredDiagram *diagram = m_canvas->infraredDiagram();
    // Lets pending events run before drawing starts, so that nothing left over from loading falls
    // into the checked part.
    QTest::qWait(0);

    // A polygon is drawn: its first click leaves a preview.
    m_canvas->setWorkMode(8);
    QWidget *viewport = diagram->graphicsView()->viewport();
    // Mouse events need viewport coordinates, hence the mapping. The spot is well away from the
    // loaded point at pixel (63, 95), so the click starts a polygon and doesn't hit the item.
    const QPoint at = diagram->graphicsView()->mapFromScene(QPointF(300, 300));
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(!diagram->paintFinished());

    SelectionSpy selected(m_canvas);
    // Qt Test fails the case if an announced message doesn't appear. This proves that the canvas
    // noticed the selection and held back the signal, rather than missing the change.
    QTest::ignoreMessage(QtDebugMsg, "is Painting, dont emit!");
    item->setSelected(true);
    QCoreApplication::processEvents();
    QCOMPARE(selected.reports.size(), 0);
    // The actions follow the selection all the same.
    QVERIFY(measurement(*m_tab, 3)->isEnabled());
}

void TestCanvasWorkWidget::deleteActionRemovesEachSelected()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    for (int id = 1; id <= 4; ++id)
        record.rules[id] = new Rule(id, Rule::Point, ruleSettings("P", {{100 * id, 200}}));
    m_canvas->loadRuleItems(m_pictures->addCamera(std::move(record)));
    // A copy of the list, taken before the deletion changes the diagram's own.
    const QList<MeasureItem *> items = m_canvas->infraredDiagram()->measureItems();
    for (int i = 0; i < 3; ++i)
        items[i]->setSelected(true);
    // The delete action is enabled only once the selection has been handled, so wait for that
    // before triggering it.
    QTRY_VERIFY(measurement(*m_tab, 3)->isEnabled());

    QSignalSpy deleted(m_canvas, &WorkWidget::signalRuleDeleted);
    measurement(*m_tab, 3)->trigger();
    // Three signals with one id each, not one signal with three ids. The ids are collected in a
    // set because their order is left open.
    QCOMPARE(deleted.count(), 3);
    QSet<int> ids;
    for (const QList<QVariant> &arguments : deleted) {
        const QList<int> one = arguments.first().value<QList<int>>();
        QCOMPARE(one.size(), 1);
        ids.insert(one.first());
    }
    QCOMPARE(ids, (QSet<int>{1, 2, 3}));
    QCOMPARE(m_canvas->infraredDiagram()->measureItems().size(), 1);
}

void TestCanvasWorkWidget::fullScreenToggles()
{
    const int id = m_pictures->addPlain();
    m_canvas->updateInfoOverlay(id);
    QAction *fullScreen = view(*m_tab, 1);
    // Showing a picture's information is what enables the action; init() leaves it disabled.
    QVERIFY(fullScreen->isEnabled());

    fullScreen->trigger();
    QCOMPARE(fullScreen->text(), WorkWidget::tr("QuitFullScreen"));
    QCOMPARE(fullScreen->shortcut(), QKeySequence(QKeySequence::Cancel));
    // Only a top-level window can fill the screen, so the canvas has to become a window for as
    // long as this lasts.
    QVERIFY(m_canvas->windowFlags() & Qt::Window);
    QVERIFY(m_canvas->isFullScreen());

    fullScreen->trigger();
    QCOMPARE(fullScreen->text(), WorkWidget::tr("FullScreen"));
    QCOMPARE(fullScreen->shortcut(), QKeySequence(QKeySequence::FullScreen));
    QVERIFY(!m_canvas->isWindow());
    QVERIFY(!m_canvas->isFullScreen());
    // Going back must make the canvas a child of the same area again. Qt hides a widget whose
    // window flags change, so it also has to be shown anew, which the last check waits for.
    QCOMPARE(m_canvas->parentWidget(), m_area.get());
    QTRY_VERIFY(m_canvas->isVisible());
}

void TestCanvasWorkWidget::doubleClickNeedsAPictureAndNoTool()
{
    // No picture: nothing.
    QTest::mouseDClick(m_canvas, Qt::LeftButton);
    QVERIFY(!m_canvas->isFullScreen());

    m_canvas->updateInfoOverlay(m_pictures->addPlain());
    // A drawing tool: nothing.
    m_canvas->setWorkMode(7);
    QTest::mouseDClick(m_canvas, Qt::LeftButton);
    QVERIFY(!m_canvas->isFullScreen());
    // Mode 9 selects but is no drawing tool.
    m_canvas->setWorkMode(9);
    QTest::mouseDClick(m_canvas, Qt::LeftButton);
    QVERIFY(m_canvas->isFullScreen());
    // The same double click leads back out of full screen.
    QTest::mouseDClick(m_canvas, Qt::LeftButton);
    QVERIFY(!m_canvas->isFullScreen());
}

void TestCanvasWorkWidget::escapeResetsTheAction()
{
    QAction *fullScreen = view(*m_tab, 1);
    // A text that the canvas would never set itself shows that Escape rewrites the action even
    // when the canvas isn't in full screen.
    fullScreen->setText(QStringLiteral("changed"));
    QTest::keyClick(m_canvas, Qt::Key_Escape);
    QCOMPARE(fullScreen->text(), WorkWidget::tr("FullScreen"));
    QCOMPARE(fullScreen->shortcut(), QKeySequence(QKeySequence::FullScreen));
    QVERIFY(!m_canvas->isWindow());

    m_canvas->updateInfoOverlay(m_pictures->addPlain());
    fullScreen->trigger();
    QVERIFY(m_canvas->isFullScreen());
    QTest::keyClick(m_canvas, Qt::Key_Escape);
    QVERIFY(!m_canvas->isFullScreen());
    QVERIFY(!m_canvas->isWindow());
}

void TestCanvasWorkWidget::resetEmptiesEverything()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    // Everything that reset() should clear is filled first: rule items, information text, palette
    // bar, enabled actions and full screen. Otherwise the checks at the end would hold without it.
    record.rules[1] = new Rule(1, Rule::Rectangle, ruleSettings("R1", {{100, 200}, {300, 400}}));
    record.rules[1]->setResult(canvasFixture::result(30, 20, 25));
    const int id = m_pictures->addCamera(std::move(record));
    m_canvas->loadRuleItems(id);
    m_canvas->updateInfoOverlay(id);
    m_canvas->updatePseudoColorBar(id);
    // Nothing else in this test enables these three actions, so it is done by hand.
    for (QAction *action : {file(*m_tab, 26), display(*m_tab, 6), measurement(*m_tab, 9)})
        action->setEnabled(true);
    view(*m_tab, 1)->trigger();
    QVERIFY(m_canvas->isFullScreen());
    QVERIFY(!m_canvas->infraredDiagram()->overlayPlainText().isEmpty());

    QSignalSpy deleted(m_canvas, &WorkWidget::signalRuleDeleted);
    m_canvas->reset();
    // Emptying the canvas is not a deletion of rules. Listeners must not be told of one, since the
    // picture still has its rules.
    QCOMPARE(deleted.count(), 0);
    QVERIFY(!m_canvas->isFullScreen());
    QVERIFY(!m_canvas->isWindow());
    QCOMPARE(m_canvas->currentTakedId(), -1);
    InfraredDiagram *diagram = m_canvas->infraredDiagram();
    QVERIFY(diagram->measureItems().isEmpty());
    QVERIFY(diagram->overlayPlainText().isEmpty());
    QVERIFY(!diagram->graphicsView()->hasImage());
    QVERIFY(!diagram->signalsBlocked());
    PseudoColorBarWidget *bar = m_canvas->pseudoColorBar();
    // isHidden() tells that the bar itself was hidden. A check for not being visible would also
    // pass if merely a parent were hidden.
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->maxTemperature(), 0.0f);
    QCOMPARE(bar->minTemperature(), 0.0f);
    QCOMPARE(view(*m_tab, 1)->text(), WorkWidget::tr("FullScreen"));
    for (QAction *action :
         {view(*m_tab, 1), file(*m_tab, 26), display(*m_tab, 6), measurement(*m_tab, 9), measurement(*m_tab, 6)})
        QVERIFY(!action->isEnabled());
    // Disabled but not hidden: the action keeps its place in the menu.
    QVERIFY(measurement(*m_tab, 6)->isVisible());
}

void TestCanvasWorkWidget::paletteTipOnTheBar()
{
    // Clears a tip left by another widget. The event is then sent by hand, which saves waiting for
    // the mouse to rest on the bar.
    TesselControl::CToolTip::hideTipImmediately();
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), m_canvas->pseudoColorBar()->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(m_canvas->pseudoColorBar(), &tip);
    QCOMPARE(TesselControl::CToolTip::lastText(), WorkWidget::tr("TemperatureIsPseudocmmFZGxQp"));
}

void TestCanvasWorkWidget::paletteBar_data()
{
    // Type 2 builds a camera picture and any other value an offline one. The level columns are the
    // stored range before the update; the last two columns are that range afterwards.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rangeMode");
    QTest::addColumn<float>("levelHigh");
    QTest::addColumn<float>("levelLow");
    QTest::addColumn<bool>("withWhole");
    QTest::addColumn<QString>("maxLabel");
    QTest::addColumn<QString>("minLabel");
    QTest::addColumn<float>("storedHigh");
    QTest::addColumn<float>("storedLow");

    const QString c = temperatureUnitText(0);
    // Rule 0 measured 80.5 / -5.25 with condition 3 on its maximum; the fixed
    // (manual) span is 60 / 10.
    QTest::newRow("camera fixed") << 2 << 2 << 45.0f << 15.0f << true << " 60.0" + c << " 10.0" + c << 45.0f
                                  << 15.0f;
    // Mode 0 is where the two kinds differ: a camera picture shows no number, while an offline one
    // shows what rule 0 measured, as long as it has that rule.
    QTest::newRow("camera mode 0") << 2 << 0 << 45.0f << 15.0f << true << " --" + c << " --" + c << 45.0f
                                   << 15.0f;
    QTest::newRow("camera automatic, stored range") << 2 << 1 << 45.0f << 15.0f << true << " 45.0" + c
                                                    << " 15.0" + c << 45.0f << 15.0f;
    // A range of 0 / 0 counts as unset and is filled from rule 0, also in the picture's settings.
    // Condition 3 puts the ">" before the maximum, and -5.25 is shown with one decimal as -5.3.
    QTest::newRow("camera automatic, unset range") << 2 << 1 << 0.0f << 0.0f << true << ">80.5" + c
                                                   << " -5.3" + c << 80.5f << -5.25f;
    // What is shown and what is stored are separate: the labels take the fixed span of 60 / 10,
    // yet the unset range is still filled with 80.5 / -5.25.
    QTest::newRow("camera fixed, unset range") << 2 << 2 << 0.0f << 0.0f << true << " 60.0" + c << " 10.0" + c
                                               << 80.5f << -5.25f;
    QTest::newRow("camera unset, no rule 0") << 2 << 1 << 0.0f << 0.0f << false << " 0.0" + c << " 0.0" + c
                                             << 0.0f << 0.0f;
    QTest::newRow("offline fixed") << 3 << 2 << 45.0f << 15.0f << true << " 60.0" + c << " 10.0" + c << 45.0f
                                   << 15.0f;
    QTest::newRow("offline mode 0") << 3 << 0 << 45.0f << 15.0f << true << ">80.5" + c << " -5.3" + c << 45.0f
                                    << 15.0f;
    QTest::newRow("offline mode 0, no rule 0") << 3 << 0 << 45.0f << 15.0f << false << " --" + c << " --" + c
                                               << 45.0f << 15.0f;
}

void TestCanvasWorkWidget::paletteBar()
{
    QFETCH(int, type);
    QFETCH(int, rangeMode);
    QFETCH(float, levelHigh);
    QFETCH(float, levelLow);
    QFETCH(bool, withWhole);
    QFETCH(QString, maxLabel);
    QFETCH(QString, minLabel);
    QFETCH(float, storedHigh);
    QFETCH(float, storedLow);

    // Takes the common base record, so one set of values serves both kinds of picture. It must run
    // before the record is moved into the fixture.
    auto configure = [&](IRTakedMaterialRecord &record) {
        record.pseudoColorSettings.rangeMode = std::uint8_t(rangeMode);
        record.pseudoColorSettings.colourCode = 7;
        record.pseudoColorSettings.value4 = levelHigh;
        record.pseudoColorSettings.value12 = levelLow;
        record.pseudoColorSettings.spanMax = 60;
        record.pseudoColorSettings.spanMin = 10;
        record.measureParameters.rangeLow = -20;
        record.measureParameters.rangeHigh = 70;
        if (!withWhole) {
            // The map holds plain pointers, so erasing the entry alone would leak the rule.
            delete record.rules[0];
            record.rules.erase(0);
        }
    };
    int id = -1;
    if (type == 2) {
        HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
        configure(record);
        id = m_pictures->addCamera(std::move(record));
    } else {
        OfflinePicTakedMaterialRecord record = canvasFixture::offlineRecord();
        configure(record);
        id = m_pictures->addOffline(std::move(record));
    }
    IRTakedMaterial *picture = m_pictures->picture(id);
    QVERIFY(picture);
    // The measured values are set through the picture, which has the rules by now. Rows without
    // rule 0 skip this.
    if (Rule *whole = picture->rule(0)) {
        RuleResult r = canvasFixture::result(80.5f, -5.25f, 20);
        r.maxCondition = 3;
        whole->setResult(r);
    }
    PseudoColorBarWidget *bar = m_canvas->pseudoColorBar();
    // Hidden first, so that the next check shows that the update itself brings the bar back.
    bar->hide();
    m_canvas->updatePseudoColorBar(id);
    QVERIFY(!bar->isHidden());
    QCOMPARE(bar->maxTempLabel()->text(), maxLabel);
    QCOMPARE(bar->minTempLabel()->text(), minLabel);
    // Read again after the update, because filling an unset range changes the picture's own
    // settings.
    const PseudoColorSettings settings = picture->getPseudoColorSettings();
    QCOMPARE(settings.value4, storedHigh);
    QCOMPARE(settings.value12, storedLow);
    QVERIFY(!bar->pseudoColorLabel()->pixmap()->isNull());
}

void TestCanvasWorkWidget::paletteBarConvertsOfflineGreys_data()
{
    QTest::addColumn<bool>("works");
    QTest::addColumn<float>("high");
    QTest::addColumn<float>("low");
    QTest::newRow("converted") << true << 35.5f << 12.25f;
    // Levels that could not be converted are not written back.
    QTest::newRow("conversion fails") << false << 99.0f << 1.0f;
}

void TestCanvasWorkWidget::paletteBarConvertsOfflineGreys()
{
    QFETCH(bool, works);
    QFETCH(float, high);
    QFETCH(float, low);
    OfflinePicTakedMaterialRecord record = canvasFixture::offlineRecord();
    record.pseudoColorSettings.rangeMode = 1;
    // The grey levels 3550 and 1225 convert to 35.5 and 12.25. The old temperatures 99 and 1 are
    // chosen to differ from both, so it shows whether they were replaced.
    record.pseudoColorSettings.value8 = 3550;
    record.pseudoColorSettings.value16 = 1225;
    record.pseudoColorSettings.value4 = 99;
    record.pseudoColorSettings.value12 = 1;
    const int id = m_pictures->addOffline(std::move(record));
    IRTakedMaterial *picture = m_pictures->picture(id);
    picture->setTempConvertAlgo(new FakeConversion(works));
    // Clears the mark left by setting up, so that isModified() below speaks for the palette update
    // alone.
    picture->setModified(false, false);
    if (!works) {
        // One message is expected for each end of the range: a failure at the maximum doesn't keep
        // the minimum from being tried.
        QTest::ignoreMessage(QtDebugMsg, "maxTempGray pointTempMeasure error");
        QTest::ignoreMessage(QtDebugMsg, "minTempGray pointTempMeasure error");
    }
    m_canvas->updatePseudoColorBar(id);
    const PseudoColorSettings settings = picture->getPseudoColorSettings();
    QCOMPARE(settings.value4, high);
    QCOMPARE(settings.value12, low);
    // Only a successful conversion changes the stored range, so only then does the picture count
    // as modified.
    QCOMPARE(picture->isModified(), works);
    const QString c = temperatureUnitText(0);
    QString shown = works ? QLocale().toString(double(high), 'f', 1) : QStringLiteral("--");
    QCOMPARE(m_canvas->pseudoColorBar()->maxTempLabel()->text(), shown.prepend(' ') + c);

    // Shown again with the same values: no unsaved change.
    picture->setModified(false, false);
    if (!works) {
        // Each announcement covers a single message, so the second update needs its own pair.
        QTest::ignoreMessage(QtDebugMsg, "maxTempGray pointTempMeasure error");
        QTest::ignoreMessage(QtDebugMsg, "minTempGray pointTempMeasure error");
    }
    m_canvas->updatePseudoColorBar(id);
    QVERIFY(!picture->isModified());
}

void TestCanvasWorkWidget::paletteBarWithoutPictures()
{
    PseudoColorBarWidget *bar = m_canvas->pseudoColorBar();
    // A real number is put in first, so the NaN found later must come from the update.
    bar->setMaxTemperature(50, 0);
    bar->hide();
    m_canvas->updatePseudoColorBar(m_pictures->addPlain());
    QVERIFY(!bar->isHidden());
    // No temperatures: nothing to show as a number.
    QVERIFY(qIsNaN(bar->maxTemperature()));
    bar->setMaxTemperature(50, 0);
    // No picture has this id. An unknown picture is treated like a plain one: the old temperature
    // must not stay on the bar.
    m_canvas->updatePseudoColorBar(777);
    QVERIFY(qIsNaN(bar->maxTemperature()));
}

// Supplies main() with the application object that widgets need. The class with Q_OBJECT is
// defined in this source file, so its generated moc code has to be included after it.
QTEST_MAIN(TestCanvasWorkWidget)
#include "tst_canvas_workwidget.moc"
