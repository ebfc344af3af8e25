// The on-screen temperature table of the canvas: labels, markers, the
// whole-picture markers and the HTML table, by overlay position, switches,
// rule flags and unit; and which pictures the canvas takes as shown.
#include "CanvasFixture.h"

#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FeaturePointItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ForegroundTextItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagramGraphicsView.h"
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"
#include "tests/PaintCounter.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

using namespace Ovrana;
using canvasFixture::ruleSettings;

namespace {

// The overlay is compared as an exact string, so blanks and attribute order in these templates
// matter. Body text is slightly transparent, while titles override it with full white.
const QString table = QStringLiteral(
    "<head></head><body style=\"color:rgba(255,255,255,0.7);font-size:14pt;\"><table>%1</table></body>");

// Heading row of a rule. A colspan of 2 spans the label and value columns of the rows below it;
// the name goes in as given, so a caller must pass it already escaped.
QString title(int colspan, const QString &name)
{
    return QStringLiteral("<tr><td colspan=\"%1\" style=\"font-size:16pt; font-weight:bold; "
                          "color:rgba(255,255,255,1)\">%2</td></tr>")
        .arg(colspan)
        .arg(name);
}

// The value brings its own first character, a condition symbol or a blank, which follows the blank
// in the template. Thus " 20.0" ends up with two blanks before the digits. Both arguments are
// replaced in one pass, so a percent sign in the label is not taken for a placeholder.
QString row(const QString &label, const QString &value)
{
    return QStringLiteral("<tr><td>%1 </td><td align=\"right\"> %2</td></tr>").arg(label, value);
}

// A title with its single value beside it. The cell is slipped in before the closing row tag, so
// the title spans one column, and unlike row() no extra blank is added around the value.
QString titleWithCell(const QString &name, const QString &value)
{
    QString r = title(1, name);
    return r.insert(r.lastIndexOf(QStringLiteral("</tr>")), "<td align=\"right\">" + value + "</td>");
}

// The unit stands in a text item of its own, apart from the table. The default of 0 matches the
// unit that init() sets.
QString unitParagraph(int unit = 0)
{
    return QStringLiteral("<head><style type=\"text/css\">p{color:rgba(255,255,255,1);font-size:14pt;}</style>"
                          "</head><p>%1</p>")
        .arg(temperatureUnitText(unit));
}

// Works on its own copy of the settings and overwrites all five flags, so nothing is left over
// from the fixture. These are the rule's flags; outside position 0 a value also needs the
// picture's overlay switch.
RuleSettings flagged(RuleSettings settings, bool max, bool min, bool average, bool difference = false,
                     bool centre = false)
{
    settings.showMax = max;
    settings.showMin = min;
    settings.showAverage = average;
    settings.showDifference = difference;
    settings.showCentre = centre;
    return settings;
}

// A result with its extremes at given per-mille points.
RuleResult placed(float max, int maxCondition, QPoint maxAt, float min, QPoint minAt, float average)
{
    // The fixture takes maximum, minimum, average, an order unlike this function's own parameters.
    // Just the maximum's condition is set here; a test that needs one for the minimum sets it
    // afterwards.
    RuleResult r = canvasFixture::result(max, min, average);
    r.maxCondition = maxCondition;
    r.maxX = maxAt.x();
    r.maxY = maxAt.y();
    r.minX = minAt.x();
    r.minY = minAt.y();
    return r;
}

} // namespace

// Checks what updateInfoOverlay() draws for a picture. A test stores rules and results in a
// picture record, sets the overlay position and switches, lets loadRuleItems() create the items,
// calls updateInfoOverlay() and reads labels, markers and HTML back from the scene. Position 0
// shows markers without values, 1 puts values beside the markers, 2 gathers them in a corner
// table, and 3 leaves everything as it was. Fixtures are rebuilt around each data row, so no
// overlay carries over.
class TestCanvasOverlay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tableInTheCorner();
    void valuesAlongTheRules();
    void averageInLabels();
    void pointRuleInTheTable();
    void wholePictureRows();
    void differenceRules_data();
    void differenceRules();
    void fahrenheitConvertsTemperaturesOnly();
    void conditionSymbols();
    void namesAreEscapedInTheTable();
    void positionOffShowsPositionsOnly();
    void nothingToShowLeavesTheUnit();
    void otherPositionsChangeNothing();
    void picturesShown_data();
    void picturesShown();
    void sameValuesRepaintNothing_data();
    void sameValuesRepaintNothing();

private:
    int addR1Picture(int position, OverlaySettings switches);
    MeasureItem *item(int ruleId) const;
    QStringList overlayTexts() const;
    static QString labelOf(MeasureItem *item);
    static QVariant markerAt(MeasureItem *item, int key);
    static QString captionOf(MeasureItem *item, int key);
    FeaturePointItem *featurePoint(int index) const;

    // Declared in order of creation. Members are destroyed in reverse, the same order that
    // cleanup() uses.
    std::unique_ptr<canvasFixture::Pictures> m_pictures;
    std::unique_ptr<TabWindow> m_tab;
    std::unique_ptr<WorkWidget> m_canvas;
};

// Runs before each test and each data row. The unit setting outlives the temporary object that
// writes it, so it is put to 0 explicitly.
void TestCanvasOverlay::init()
{
    InternationalSetting().setTempUnit(0);
    m_pictures = std::make_unique<canvasFixture::Pictures>();
    m_tab = std::make_unique<TabWindow>();
    m_canvas = std::make_unique<WorkWidget>();
    // The canvas gets a plain pointer to the window, so the window must exist first and outlive
    // it.
    m_canvas->init(m_tab.get());
    QImage image(canvasFixture::displayWidth, canvasFixture::displayHeight, QImage::Format_RGB32);
    image.fill(Qt::darkGray);
    m_canvas->infraredDiagram()->setImage(image);
}

// Qt Test calls this after a failed test too, so the Fahrenheit test cannot pass its unit on. The
// canvas goes first because it was given a pointer to the window.
void TestCanvasOverlay::cleanup()
{
    m_canvas.reset();
    m_tab.reset();
    m_pictures.reset();
    InternationalSetting().setTempUnit(0);
}

// R1, a rectangle showing maximum, minimum and average, with its hottest
// pixel (41.26, condition 3) at 500/500 and its coldest (20.0) at 250/250.
int TestCanvasOverlay::addR1Picture(int position, OverlaySettings switches)
{
    // The rule flags ask for maximum, minimum and average; the switches passed in then decide
    // which of them appear. The overlay is not drawn here, so each caller runs updateInfoOverlay()
    // itself.
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.rules[2] = new Rule(2, Rule::Rectangle,
                               flagged(ruleSettings("R1", {{100, 200}, {300, 400}}, int(0xFF112233u)), true, true,
                                       true));
    const int id = m_pictures->addCamera(std::move(record));
    IRTakedMaterial *picture = m_pictures->picture(id);
    picture->setOverlayPosition(position);
    picture->setOverlaySettings(switches);
    picture->rule(2)->setResult(placed(41.26f, 3, {500, 500}, 20.0f, {250, 250}, 25.0f));
    // Creates the items that item() finds later, so it has to come after the rule is in the
    // record.
    m_canvas->loadRuleItems(id);
    return id;
}

// Gives nullptr when the canvas has no item for the rule.
MeasureItem *TestCanvasOverlay::item(int ruleId) const
{
    for (MeasureItem *candidate : m_canvas->infraredDiagram()->measureItems()) {
        if (candidate->ruleId == ruleId)
            return candidate;
    }
    return nullptr;
}

// Lists the visible texts alone, the table before the unit. The length of the list therefore tells
// what is on screen, and a hidden text counts as none, even if it still holds old HTML.
QStringList TestCanvasOverlay::overlayTexts() const
{
    QStringList shown;
    DiagramScene *scene = m_canvas->infraredDiagram()->scene();
    if (scene->overlayText() && scene->overlayText()->isVisible())
        shown << scene->overlayText()->htmlText();
    if (scene->overlaySubText() && scene->overlaySubText()->isVisible())
        shown << scene->overlaySubText()->htmlText();
    return shown;
}

// A missing label and an empty one both read as an empty string.
QString TestCanvasOverlay::labelOf(MeasureItem *item)
{
    return item->label() ? item->label()->text() : QString();
}

// Marker positions are relative to their rule item, so they are mapped to its parent and rounded
// to whole pixels. A missing marker gives an invalid variant, which never equals a point.
QVariant TestCanvasOverlay::markerAt(MeasureItem *item, int key)
{
    QGraphicsItem *marker = item->marker(key);
    return marker ? QVariant(item->mapToParent(marker->pos()).toPoint()) : QVariant();
}

// An empty result can mean no entry, no label or a blank caption. Use marker() to prove that a
// marker is gone.
QString TestCanvasOverlay::captionOf(MeasureItem *item, int key)
{
    const auto found = item->children().find(key);
    if (found == item->children().end() || !found->second.label)
        return QString();
    return found->second.label->text();
}

// Index 0 is the minimum, 1 the maximum and 2 the centre, as for the marker kinds. The result may
// be null.
FeaturePointItem *TestCanvasOverlay::featurePoint(int index) const
{
    return m_canvas->infraredDiagram()->scene()->featurePoint(index);
}

void TestCanvasOverlay::tableInTheCorner()
{
    OverlaySettings switches;
    switches.showMax = 1;
    switches.showMin = 1;
    const int id = addR1Picture(2, switches);
    m_canvas->updateInfoOverlay(id);

    // 41.26 is rounded to 41.3, and its condition 3 shows as a greater-than sign, escaped for
    // HTML. The minimum has a blank where the symbol would be. There is no average row although
    // the rule asks for one, because that switch keeps its default.
    const QString rows =
        title(2, "R1") + row("Max", "&gt;41.3") + row("Min", " 20.0");
    QCOMPARE(overlayTexts(), (QStringList{table.arg(rows), unitParagraph()}));
    // Spells the markup out once, so that a slip in title() or row() cannot go unnoticed.
    QVERIFY(rows.startsWith(QStringLiteral("<tr><td colspan=\"2\" style=\"font-size:16pt; font-weight:bold; "
                                           "color:rgba(255,255,255,1)\">R1</td></tr><tr><td>Max </td><td "
                                           "align=\"right\"> &gt;41.3</td></tr>")));
    MeasureItem *r1 = item(2);
    QCOMPARE(labelOf(r1), QStringLiteral("R1"));
    // Per-mille points turned into pixels: 500/500 lands on 319/239 and 250/250 on 159/119.
    QCOMPARE(markerAt(r1, MeasureItem::MaximumKey), QVariant(QPoint(319, 239)));
    QCOMPARE(markerAt(r1, MeasureItem::MinimumKey), QVariant(QPoint(159, 119)));
    // The table carries the values, so the markers stand without captions.
    QCOMPARE(captionOf(r1, MeasureItem::MaximumKey), QString());
    QCOMPARE(captionOf(r1, MeasureItem::MinimumKey), QString());
    QCOMPARE(r1->penColor(), QColor(0x11, 0x22, 0x33));
    // Rule 0 shows nothing: its flags are off.
    for (int index = 0; index < 3; ++index)
        QVERIFY(!featurePoint(index) || !featurePoint(index)->isVisible());
}

void TestCanvasOverlay::valuesAlongTheRules()
{
    OverlaySettings switches;
    switches.showMax = 1;
    switches.showMin = 1;
    const int id = addR1Picture(2, switches);
    // Drawn as a table first, so the second update also has to take the table down and leave just
    // the unit.
    m_canvas->updateInfoOverlay(id);
    m_pictures->picture(id)->setOverlayPosition(1);
    m_canvas->updateInfoOverlay(id);

    MeasureItem *r1 = item(2);
    QCOMPARE(labelOf(r1), QStringLiteral("R1"));
    QCOMPARE(markerAt(r1, MeasureItem::MaximumKey), QVariant(QPoint(319, 239)));
    // Captions are plain text, so the sign is not escaped as it is in the table.
    QCOMPARE(captionOf(r1, MeasureItem::MaximumKey), QStringLiteral(">41.3"));
    QCOMPARE(captionOf(r1, MeasureItem::MinimumKey), QStringLiteral(" 20.0"));
    QCOMPARE(overlayTexts(), QStringList{unitParagraph()});

    // The maximum switched off removes its marker.
    switches.showMax = 0;
    m_pictures->picture(id)->setOverlaySettings(switches);
    m_canvas->updateInfoOverlay(id);
    // The rule's own maximum flag is still set; the switch alone takes the marker away, and the
    // minimum keeps its own.
    QVERIFY(!r1->marker(MeasureItem::MaximumKey));
    QVERIFY(r1->marker(MeasureItem::MinimumKey));
}

void TestCanvasOverlay::averageInLabels()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    // Three cases for the average: a point that asks for it, an area that asks for it, and a point
    // that does not.
    record.rules[1] = new Rule(1, Rule::Point, flagged(ruleSettings("P1", {{100, 100}}), false, false, true));
    record.rules[2] = new Rule(2, Rule::Polygon,
                               flagged(ruleSettings("Po1", {{100, 100}, {500, 100}, {300, 500}}), true, true, true));
    record.rules[3] = new Rule(3, Rule::Point, flagged(ruleSettings("P2", {{200, 100}}), false, false, false));
    const int id = m_pictures->addCamera(std::move(record));
    IRTakedMaterial *picture = m_pictures->picture(id);
    picture->rule(1)->setResult(canvasFixture::result(30, 30, 30));
    picture->rule(2)->setResult(canvasFixture::result(40, 10, 25));
    picture->rule(3)->setResult(canvasFixture::result(31, 31, 31));
    picture->setOverlayPosition(1);
    OverlaySettings switches;
    switches.showMax = 0;
    switches.showMin = 0;
    switches.showAverage = 1;
    picture->setOverlaySettings(switches);
    m_canvas->loadRuleItems(id);
    m_canvas->updateInfoOverlay(id);

    // A point has a single value, shown bare in brackets. The polygon's average is marked with the
    // Greek mu, to tell it from its extremes, and P2 keeps its plain name.
    QCOMPARE(labelOf(item(1)), QStringLiteral("P1( 30.0)"));
    QCOMPARE(labelOf(item(2)), QString::fromUtf8("Po1(\u03bc= 25.0)"));
    QCOMPARE(labelOf(item(3)), QStringLiteral("P2"));
    QVERIFY(!item(2)->marker(MeasureItem::MaximumKey));
}

void TestCanvasOverlay::pointRuleInTheTable()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.rules[1] = new Rule(1, Rule::Point, flagged(ruleSettings("P1", {{100, 100}}), true, false, false));
    const int id = m_pictures->addCamera(std::move(record));
    IRTakedMaterial *picture = m_pictures->picture(id);
    picture->rule(1)->setResult(canvasFixture::result(30, 30, 30));
    m_canvas->loadRuleItems(id);
    m_canvas->updateInfoOverlay(id);

    // Position and switches are left as the fixture has them, which gives the table with the
    // maximum on. Since a point has one value, it stands beside the title instead of in a "Max"
    // row.
    QCOMPARE(overlayTexts(), (QStringList{table.arg(titleWithCell("P1", " 30.0")), unitParagraph()}));
    QCOMPARE(labelOf(item(1)), QStringLiteral("P1"));
}

void TestCanvasOverlay::wholePictureRows()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    // Rule 0 covers the whole picture. It has markers of its own in the scene instead of a rule
    // item, so its points are read through featurePoint().
    record.rules[0]->setSettings(flagged(irFixtures::wholePicture(), true, true, true, true, true));
    const int id = m_pictures->addCamera(std::move(record));
    IRTakedMaterial *picture = m_pictures->picture(id);
    RuleResult whole = placed(50, 0, {900, 100}, 10, {100, 900}, 30);
    whole.centreTemperature = 33;
    whole.centreX = 500;
    whole.centreY = 500;
    picture->rule(0)->setResult(whole);
    OverlaySettings switches;
    switches.showAverage = 1;
    switches.showDifference = 1;
    switches.fifth = 1;
    picture->setOverlaySettings(switches);
    m_canvas->loadRuleItems(id);
    m_canvas->updateInfoOverlay(id);

    // The rows keep a fixed order. The difference is 50 - 10 = 40, while the centre comes from its
    // own field in the result.
    const QString rows = title(2, "G") + row("Max", " 50.0") + row("Min", " 10.0") + row("Average", " 30.0") +
                         row("TempDiff", " 40.0") + row("Center", " 33.0");
    QCOMPARE(overlayTexts(), (QStringList{table.arg(rows), unitParagraph()}));
    QVERIFY(featurePoint(1)->isVisible());
    // The maximum at 900/100 per mille lands on 575/47.
    QCOMPARE(featurePoint(1)->pos(), QPointF(575, 47));
    QVERIFY(featurePoint(0)->isVisible());
    QVERIFY(featurePoint(2)->isVisible());
    QCOMPARE(featurePoint(2)->pos(), QPointF(319, 239));
    QCOMPARE(featurePoint(2)->label().text(), QString());

    // Along the rules the extremes carry their values; average and
    // difference stay in the corner.
    picture->setOverlayPosition(1);
    // The centre value moves from the table to its marker as well, so "Max", "Min" and "Center"
    // all leave the table and the title stays for the two rows that remain.
    m_canvas->updateInfoOverlay(id);
    QCOMPARE(featurePoint(1)->label().text(), QStringLiteral(" 50.0"));
    QCOMPARE(featurePoint(2)->label().text(), QStringLiteral(" 33.0"));
    QCOMPARE(overlayTexts(), (QStringList{table.arg(title(2, "G") + row("Average", " 30.0") +
                                                    row("TempDiff", " 40.0")),
                                          unitParagraph()}));
}

void TestCanvasOverlay::differenceRules_data()
{
    // Position 1 expects the same as position 2: a difference rule has no place in the picture, so
    // its value stays in the corner table.
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("shown");
    QTest::newRow("table, shown") << 2 << true;
    QTest::newRow("table, hidden") << 2 << false;
    QTest::newRow("along, shown") << 1 << true;
    QTest::newRow("along, hidden") << 1 << false;
}

void TestCanvasOverlay::differenceRules()
{
    QFETCH(int, position);
    QFETCH(bool, shown);
    OverlaySettings switches;
    // With both extremes off, R1 adds no rows, and the table holds the difference rule or nothing.
    switches.showMax = 0;
    switches.showMin = 0;
    const int id = addR1Picture(position, switches);
    ArithmeticRuleSettings settings;
    settings.name = "D1";
    // Operand A resolves to the maximum of rule 2, and operand B carries its number in the third
    // field: 41.26 - 38.06 = 3.20, shown as 3.2. The maximum's condition symbol is not carried
    // over to the result.
    settings.operandA = {2, 0, 0};
    settings.operandB = {ArithmeticOperand::ConstantRuleId, 0, 38.06f};
    settings.showInOverlay = shown ? 1 : 0;
    // Added after the rule items were loaded; the overlay reads the picture's rules anew on each
    // update.
    m_pictures->picture(id)->addArithmeticRule(new ArithmeticRule(1, ArithmeticRule::Difference, settings));
    m_canvas->updateInfoOverlay(id);

    if (shown)
        QCOMPARE(overlayTexts(), (QStringList{table.arg(titleWithCell("D1", " 3.2")), unitParagraph()}));
    else
        QCOMPARE(overlayTexts(), QStringList{unitParagraph()});
}

void TestCanvasOverlay::fahrenheitConvertsTemperaturesOnly()
{
    // Set before the overlay is built, since the values are converted for display. cleanup() puts
    // the unit back.
    InternationalSetting().setTempUnit(2);
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.rules[2] = new Rule(2, Rule::Line,
                               flagged(ruleSettings("L1", {{100, 100}, {500, 100}}), true, false, false, true));
    const int id = m_pictures->addCamera(std::move(record));
    IRTakedMaterial *picture = m_pictures->picture(id);
    // 100 degrees Celsius is 212 Fahrenheit and 50 is 122. Sending the difference of 90 through
    // the conversion again would give 194.
    picture->rule(2)->setResult(canvasFixture::result(100, 50, 75));
    OverlaySettings switches;
    switches.showDifference = 1;
    picture->setOverlaySettings(switches);
    m_canvas->loadRuleItems(id);
    m_canvas->updateInfoOverlay(id);
    // The difference comes in the display unit already: 212 - 122.
    QCOMPARE(overlayTexts(), (QStringList{table.arg(title(2, "L1") + row("Max", " 212.0") + row("TempDiff", " 90.0")),
                                          unitParagraph(2)}));
}

void TestCanvasOverlay::conditionSymbols()
{
    OverlaySettings switches;
    const int id = addR1Picture(2, switches);
    // Condition 2 gives a less-than sign and condition 1 a tilde. The symbol takes the place of
    // the leading blank and stands before the minus sign.
    RuleResult r = placed(-30, 2, {500, 500}, -35, {250, 250}, -32);
    r.minCondition = 1;
    m_pictures->picture(id)->rule(2)->setResult(r);
    m_canvas->updateInfoOverlay(id);
    // value(0) gives an empty string when nothing is shown, so the comparison fails instead of
    // stopping the run.
    QCOMPARE(overlayTexts().value(0), table.arg(title(2, "R1") + row("Max", "&lt;-30.0") + row("Min", "~-35.0")));

    m_pictures->picture(id)->setOverlayPosition(1);
    m_canvas->updateInfoOverlay(id);
    QCOMPARE(captionOf(item(2), MeasureItem::MaximumKey), QStringLiteral("<-30.0"));
    QCOMPARE(captionOf(item(2), MeasureItem::MinimumKey), QStringLiteral("~-35.0"));
}

void TestCanvasOverlay::namesAreEscapedInTheTable()
{
    OverlaySettings switches;
    switches.showMin = 0;
    const int id = addR1Picture(2, switches);
    IRTakedMaterial *picture = m_pictures->picture(id);
    // The settings are changed in a copy and written back after the rule item was created, so the
    // label check below also shows that an update picks up a new name.
    RuleSettings settings = picture->rule(2)->getSettings();
    settings.name = "A<b>&c";
    picture->rule(2)->setSettings(settings);
    ArithmeticRuleSettings difference;
    difference.name = "D<i>";
    difference.operandA = {2, 0, 0};
    // 41.26 - 40 = 1.26, shown as 1.3.
    difference.operandB = {ArithmeticOperand::ConstantRuleId, 0, 40};
    difference.showInOverlay = 1;
    picture->addArithmeticRule(new ArithmeticRule(1, ArithmeticRule::Difference, difference));
    m_canvas->updateInfoOverlay(id);

    QCOMPARE(overlayTexts().value(0), table.arg(title(2, "A&lt;b&gt;&amp;c") + row("Max", "&gt;41.3") +
                                                titleWithCell("D&lt;i&gt;", " 1.3")));
    // The label is not HTML, so it keeps the name exactly as typed; escaping it would put the
    // entities on screen.
    QCOMPARE(labelOf(item(2)), QStringLiteral("A<b>&c"));
}

void TestCanvasOverlay::positionOffShowsPositionsOnly()
{
    HotPicTakedMaterialRecord record = canvasFixture::cameraRecord();
    record.rules[2] = new Rule(2, Rule::Rectangle,
                               flagged(ruleSettings("R1", {{100, 200}, {300, 400}}), true, true, true));
    const int id = m_pictures->addCamera(std::move(record));
    IRTakedMaterial *picture = m_pictures->picture(id);
    RuleResult whole = placed(50, 0, {900, 100}, 10, {100, 900}, 30);
    whole.centreX = 500;
    whole.centreY = 500;
    picture->rule(0)->setResult(whole);
    picture->rule(2)->setResult(placed(41.26f, 3, {500, 500}, 20.0f, {250, 250}, 25.0f));
    picture->setOverlayPosition(1);
    OverlaySettings switches;
    switches.fifth = 1;
    picture->setOverlaySettings(switches);
    m_canvas->loadRuleItems(id);
    // A first pass with values along the rules leaves captions and a unit text behind, so the pass
    // with position 0 has something to clear.
    m_canvas->updateInfoOverlay(id);
    picture->setOverlayPosition(0);
    m_canvas->updateInfoOverlay(id);

    // Even the unit is hidden, since no values are on screen.
    QVERIFY(overlayTexts().isEmpty());
    QCOMPARE(labelOf(item(2)), QStringLiteral("R1"));
    QCOMPARE(markerAt(item(2), MeasureItem::MaximumKey), QVariant(QPoint(319, 239)));
    QCOMPARE(captionOf(item(2), MeasureItem::MaximumKey), QString());
    // The centre shows although rule 0's own centre flag is off.
    QVERIFY(featurePoint(2)->isVisible());
    QCOMPARE(featurePoint(2)->pos(), QPointF(319, 239));
    QCOMPARE(featurePoint(2)->label().text(), QString());
    // The maximum of the whole picture shows too. In this position the markers of rule 0 do not
    // wait for its flags, whereas tableInTheCorner expects none of them with the same flags.
    QVERIFY(featurePoint(1)->isVisible());
    QCOMPARE(featurePoint(1)->label().text(), QString());
}

void TestCanvasOverlay::nothingToShowLeavesTheUnit()
{
    OverlaySettings switches;
    switches.showMax = 0;
    switches.showMin = 0;
    const int id = addR1Picture(2, switches);
    m_canvas->updateInfoOverlay(id);
    // With no rows to show, the table itself must be absent, not drawn as an empty frame.
    QCOMPARE(overlayTexts(), QStringList{unitParagraph()});
}

void TestCanvasOverlay::otherPositionsChangeNothing()
{
    OverlaySettings switches;
    const int id = addR1Picture(1, switches);
    m_canvas->updateInfoOverlay(id);
    const QStringList before = overlayTexts();
    m_pictures->picture(id)->setOverlayPosition(3);
    // Had this result been drawn, the caption would read 60.0 and the marker would stand near the
    // top left corner. The checks below expect the old caption and place instead.
    m_pictures->picture(id)->rule(2)->setResult(placed(60, 0, {100, 100}, 0, {900, 900}, 30));
    m_canvas->updateInfoOverlay(id);
    QCOMPARE(overlayTexts(), before);
    QCOMPARE(captionOf(item(2), MeasureItem::MaximumKey), QStringLiteral(">41.3"));
    QCOMPARE(markerAt(item(2), MeasureItem::MaximumKey), QVariant(QPoint(319, 239)));
    // The picture still counts as the current one, although its overlay was left alone.
    QCOMPARE(m_canvas->currentTakedId(), id);
}

void TestCanvasOverlay::picturesShown_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("globalRule");
    // The plain picture lies in between: it counts as the current picture but offers no
    // whole-picture rule.
    QTest::newRow("camera") << "camera" << true << true;
    QTest::newRow("offline") << "offline" << true << true;
    QTest::newRow("plain") << "plain" << false << false;
    QTest::newRow("unknown id") << "unknown" << false << false;
}

void TestCanvasOverlay::picturesShown()
{
    QFETCH(QString, kind);
    QFETCH(bool, shown);
    QFETCH(bool, globalRule);
    // A picture with a rule item on the canvas first.
    OverlaySettings switches;
    addR1Picture(2, switches);
    QAction *fullScreen = m_tab->getAction<TabWindow::ViewMenu>(1);
    QAction *global = m_tab->getAction<TabWindow::MeasurementMenu>(6);
    // An id that belongs to no picture; it stays in use when none of the kinds below matches.
    int id = 4242;
    if (kind == QLatin1String("camera"))
        id = addR1Picture(2, switches);
    else if (kind == QLatin1String("offline"))
        id = m_pictures->addOffline();
    else if (kind == QLatin1String("plain"))
        id = m_pictures->addPlain();
    const bool plain = kind == QLatin1String("plain");
    // Created after the setup, so it counts just the signals sent by the update below.
    QSignalSpy deleted(m_canvas.get(), &WorkWidget::signalRuleDeleted);
    m_canvas->updateInfoOverlay(id);

    // The condition groups as (shown || plain), so -1 is expected for the unknown id alone.
    QCOMPARE(m_canvas->currentTakedId(), shown || plain ? id : -1);
    QCOMPARE(fullScreen->isEnabled(), shown || plain);
    // The action is greyed out when it does not apply, never hidden.
    QVERIFY(global->isVisible());
    QCOMPARE(global->isEnabled(), globalRule);
    // The unknown id alone empties the canvas. A plain picture leaves the image and the rule items
    // in place.
    const bool emptied = !shown && !plain;
    QCOMPARE(m_canvas->infraredDiagram()->graphicsView()->hasImage(), !emptied);
    QCOMPARE(m_canvas->infraredDiagram()->measureItems().isEmpty(), emptied);
    // The removal of a picture that cannot be shown is reported.
    QCOMPARE(deleted.count(), emptied ? 1 : 0);
}

void TestCanvasOverlay::sameValuesRepaintNothing_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("newValues");
    QTest::addColumn<QString>("caption");
    QTest::newRow("values along the rules, same") << 1 << false << QStringLiteral(">41.3");
    QTest::newRow("values along the rules, new") << 1 << true << QStringLiteral(">42.0");
    // In the table the caption stays empty for both rows; there the repaint is what tells new
    // values from old.
    QTest::newRow("table, same") << 2 << false << QString();
    QTest::newRow("table, new") << 2 << true << QString();
}

// A re-measurement builds the overlay again: with the same values the view
// is not repainted and the markers stay the same objects; new values show.
void TestCanvasOverlay::sameValuesRepaintNothing()
{
    QFETCH(int, position);
    QFETCH(bool, newValues);
    QFETCH(QString, caption);
    OverlaySettings switches;
    switches.showMax = 1;
    switches.showMin = 1;
    switches.showAverage = 1;
    const int id = addR1Picture(position, switches);
    m_canvas->resize(800, 600);
    m_canvas->show();
    // A window that is not exposed gets no paint events, and the rows with unchanged values would
    // then pass without proving anything.
    QVERIFY(QTest::qWaitForWindowExposed(m_canvas.get()));
    m_canvas->updateInfoOverlay(id);
    // Lets the repaints of the first update run out before counting starts.
    QTest::qWait(50);
    MeasureItem *r1 = item(2);
    // Kept to compare addresses later: the second update has to reuse this marker instead of
    // building a new one.
    QGraphicsItem *maximum = r1->marker(MeasureItem::MaximumKey);
    QVERIFY(maximum);
    PaintCounter counter(m_canvas->infraredDiagram()->graphicsView()->viewport());
    if (newValues)
        m_pictures->picture(id)->rule(2)->setResult(placed(42.0f, 3, {500, 500}, 20.0f, {250, 250}, 25.0f));
    m_canvas->updateInfoOverlay(id);
    QTest::qWait(50);
    QCoreApplication::processEvents();
    // Checks both directions: no repaint for equal values, at least one for new ones. The exact
    // number is left open because Qt may merge updates.
    QCOMPARE(counter.paints > 0, newValues);
    QCOMPARE(r1->marker(MeasureItem::MaximumKey), maximum);
    QCOMPARE(captionOf(r1, MeasureItem::MaximumKey), caption);
    QCOMPARE(markerAt(r1, MeasureItem::MaximumKey), QVariant(QPoint(319, 239)));
}

QTEST_MAIN(TestCanvasOverlay)
#include "tst_canvas_overlay.moc"
