// Rules of a library picture edited together in the rule properties dialog,
// one then given an alarm, saved, closed and opened again from the library:
// every rule keeps its own name and shows the alarm it had when saved, in the
// library's rule rows as on the canvas.
#include "FrameTestApp.h"
#include "LibraryAnalysisSession.h"

#include "app/control/takedMaterial/TakedRuleRows.h"
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ColorItem.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleSettingDialog.h"
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QDoubleSpinBox>
#include <QGraphicsItem>
#include <QSqlQuery>
#include <QtTest>

#include <map>

using namespace Ovrana;

namespace {

// What a reopened picture must show again of each rule; the threshold as
// the library keeps it (a hundredth of a degree).
struct Kept
{
    std::string name;
    std::int32_t colour;
    int alarmMode;
    // Degrees Celsius as the settings hold them. TakedRuleRows::storedThreshold() turns them into
    // hundredths when they are compared, so 40 here stands against 4000 in a row.
    float threshold;
};

// A snapshot by value, keyed by rule id: it holds no pointer into the picture, so it can still be
// compared after saveCloseReopen() has closed that picture.
std::map<int, Kept> keptOf(IRTakedMaterial *picture)
{
    std::map<int, Kept> kept;
    for (const auto &entry : picture->rules()) {
        const RuleSettings settings = entry.second->getSettings();
        kept[entry.first] = {settings.name, settings.colour, settings.alarmMode, settings.alarmThreshold};
    }
    return kept;
}

// One line of text for the whole picture, in ascending rule id because std::map sorts its keys.
// The threshold goes through storedThreshold(), so two snapshots are compared at the precision of
// the library, and a failed QCOMPARE prints each rule's values instead of only saying that the
// maps differ.
QString describe(const std::map<int, Kept> &kept)
{
    QStringList rules;
    for (const auto &entry : kept)
        rules << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(entry.first)
                     .arg(QString::fromStdString(entry.second.name))
                     .arg(entry.second.colour)
                     .arg(entry.second.alarmMode)
                     .arg(TakedRuleRows::storedThreshold(entry.second.threshold));
    return rules.join(QStringLiteral("; "));
}

} // namespace

// All test functions share one session. Qt Test calls initTestCase() once, init() and cleanup()
// around each test function and each data row, and cleanupTestCase() at the end. Every test
// therefore opens the picture itself and must not count on rules drawn by an earlier one.
class FrameSeveralRulesTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameSeveralRulesTest(const QString &folder)
        : m_session(folder, QStringLiteral("several-rules-side"))
    {
    }

private slots:
    // When this check fails Qt Test runs none of the test functions, so they can take the started
    // session for granted.
    void initTestCase() { QVERIFY(m_session.start({QStringLiteral("Transformer.jpg")})); }
    void init() { QVERIFY(m_session.clear()); }
    // The handlers put into `answer` capture locals of the test by reference. A failed check
    // returns before the handler is reset, so it is dropped here too, or a later dialog would
    // write to variables that no longer exist.
    void cleanup() { m_session.answer = {}; }
    void cleanupTestCase() { m_session.stop(); }
    void editedTogetherReopenAsSaved_data();
    void editedTogetherReopenAsSaved();
    void sameNamedRulesKeepTheirRows();

private:
    WorkAreaWidget *area() const { return m_session.area(); }
    ParamSettingDock *dock() const { return m_session.window()->paramDock(); }
    void chooseUnits(int temperature);
    // Two rectangles drawn on the open picture; their rule ids.
    std::vector<int> drawTwoRules();
    // A click on the rule's item, with `modifiers` held.
    void clickRule(int rule, Qt::KeyboardModifiers modifiers);
    // The rule, clicked on the canvas, gets alarm type `mode` in the dock and
    // the threshold typed as `threshold`.
    void giveAlarm(int rule, int mode, const QString &threshold);
    // Saved, closed, and opened again through the library.
    void saveCloseReopen(int id);
    // The picture's rule rows: name, alarm type, stored threshold.
    QStringList rows(int id);

    LibraryAnalysisSession m_session;
};

// Goes through the preferences dialog as a user would. The checks in here return from this
// function only, so callers have to ask QTest::currentTestFailed() before they go on.
void FrameSeveralRulesTest::chooseUnits(int temperature)
{
    if (InternationalSetting().tempUnit() == temperature)
        return;
    bool confirmed = false;
    // Set before the menu action is triggered, since the dialog is answered through it. A dialog
    // of another type is rejected; `confirmed` then stays false and the wait below fails. The same
    // happens when the check inside the handler fails, as it leaves only the handler.
    m_session.answer = [&](QDialog *dialog) {
        auto *preferences = qobject_cast<PreferencesDialog *>(dialog);
        if (!preferences)
            return dialog->reject();
        preferences->show();
        QVERIFY(QTest::qWaitForWindowExposed(preferences));
        confirmed = analysisTab::chooseUnitsIn(preferences, temperature, 0);
    };
    m_session.analysisMenus()->getAction<TabWindow::ConfigMenu>(2)->trigger();
    QTRY_VERIFY(confirmed);
    m_session.answer = {};
    QCOMPARE(InternationalSetting().tempUnit(), temperature);
}

// Returns an empty vector when drawing fails or the rules don't appear in time, which callers
// catch by comparing the size with 2. The rectangles lie apart, 0.1 to 0.35 and 0.6 to 0.85, so
// that a click in the middle of one can't land on the other.
std::vector<int> FrameSeveralRulesTest::drawTwoRules()
{
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    const int rules = int(picture->rules().size());
    if (!m_session.draw(7, {{0.1, 0.1}, {0.35, 0.35}}) || !m_session.draw(7, {{0.6, 0.6}, {0.85, 0.85}}))
        return {};
    // Counted from the number of rules before drawing, because the opened picture may already have
    // some: with 3 there, the wait is for 5.
    if (!QTest::qWaitFor([&] { return int(picture->rules().size()) == rules + 2; }, 5000))
        return {};
    area()->closeMessage();
    std::vector<int> ids;
    for (const auto &entry : picture->rules())
        ids.push_back(entry.first);
    // The new rules are taken to be the last two entries of rules(). Both accesses are in range,
    // as the wait above has seen at least two rules.
    return {ids.at(ids.size() - 2), ids.back()};
}

// Finds the canvas item by its rule id and clicks its centre. QFAIL marks the test as failed but
// leaves only this function, so the caller's next wait still runs.
void FrameSeveralRulesTest::clickRule(int rule, Qt::KeyboardModifiers modifiers)
{
    for (MeasureItem *item : area()->workWidget()->infraredDiagram()->measureItems()) {
        if (item->ruleId != rule)
            continue;
        QGraphicsView *view = analysisTab::canvasView(area());
        // mapFromScene() takes the view's zoom and scroll position into account. The result is in
        // viewport coordinates, which is why the click goes to the viewport and not to the view.
        const QPoint at = view->mapFromScene(item->sceneBoundingRect().center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
        return;
    }
    QFAIL("no item of the rule");
}

void FrameSeveralRulesTest::giveAlarm(int rule, int mode, const QString &threshold)
{
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    // A click on the rule selects it alone, and the dock shows it.
    clickRule(rule, Qt::NoModifier);
    QTRY_COMPARE(area()->workWidget()->infraredDiagram()->selectedMeasureItems().size(), 1);
    // The dock edits the rule it shows, so nothing may be typed before it has switched to this
    // one.
    QTRY_COMPARE(dock()->ruleId(), rule);
    // Each entry passed is stored, and the dock shown again, in turn.
    auto *types = dock()->findChild<QComboBox *>(QStringLiteral("AlarmTypeComboBox"));
    // Steps through the list with the Down key, one entry at a time. From index 0 to mode 4 that
    // is four presses, with 1, 2, 3 and 4 each seen in the rule and in the box before the next
    // key. If the box already stands at `mode` or beyond, no key is sent.
    for (int passed = types->currentIndex() + 1; passed <= mode; ++passed) {
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Down);
        QTRY_COMPARE(picture->rule(rule)->getSettings().alarmMode, passed);
        QTRY_COMPARE(types->currentIndex(), passed);
    }
    auto *field = dock()->findChild<QDoubleSpinBox *>(QStringLiteral("AlarmThredDoubleSpinBox"));
    QTRY_VERIFY(field->isVisible());
    QTest::mouseClick(field->findChild<QLineEdit *>(), Qt::LeftButton);
    // Selects the old value so that the typed one replaces it; otherwise the digits would be added
    // to what is there.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, threshold);
    QTest::keyClick(field, Qt::Key_Return);
    // The text is in the unit on display while the rule holds Celsius: 104 typed with unit 2 is
    // expected as 40. The cast to float gives the expected value the type and precision of the
    // setting.
    const float celsius =
        float(convertTemperature(QLocale().toDouble(threshold), InternationalSetting().tempUnit(), 0, false));
    QTRY_COMPARE(picture->rule(rule)->getSettings().alarmThreshold, celsius);
}

// The caller's picture pointer must not be used after this; the tests fetch the reopened picture
// again with currentPicture().
void FrameSeveralRulesTest::saveCloseReopen(int id)
{
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    QVERIFY(m_session.pressSave());
    // Closing waits until the picture counts as unmodified, so that the close comes after the save
    // and not in the middle of it.
    QTRY_VERIFY(!picture->isModified());
    TesselControl::clearModalLog();
    m_session.strip()->currentItem()->setSelected(true);
    m_session.analysisMenus()->getAction<TabWindow::FileMenu>(26)->trigger();
    // The strip has to be empty before the picture is opened again; otherwise the comparison could
    // be made with the picture that was still open.
    QTRY_COMPARE(m_session.strip()->count(), 0);
    QVERIFY(m_session.openFromLibrary({id}));
}

// Reads the table directly, so that what was written is checked apart from how the application
// loads it. Rows come in rowid order, which lets a test compare them as a list. A failed query
// gives the single entry "unreadable", which matches no expected row.
QStringList FrameSeveralRulesTest::rows(int id)
{
    QStringList rows;
    QSqlQuery query(m_session.database());
    query.prepare(QStringLiteral("SELECT rule_name, alarm_type, alarm_upper_threshold FROM material_extend_data "
                                 "WHERE materials_rowid = ? ORDER BY rowid"));
    query.addBindValue(id);
    if (!query.exec())
        return {QStringLiteral("unreadable")};
    while (query.next())
        rows << QStringLiteral("%1 %2 %3").arg(query.value(0).toString(), query.value(1).toString(),
                                               query.value(2).toString());
    return rows;
}

void FrameSeveralRulesTest::editedTogetherReopenAsSaved_data()
{
    // The index chosen in the preferences dialog, which is also what
    // InternationalSetting::tempUnit() returns; the other two columns are typed in that unit.
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<QString>("reflected");
    QTest::addColumn<QString>("threshold");
    // 25 and 40 degrees Celsius.
    QTest::newRow("Celsius") << 0 << QStringLiteral("25") << QStringLiteral("40");
    QTest::newRow("Kelvin") << 1 << QStringLiteral("298.2") << QStringLiteral("313.2");
    // (77 - 32) * 5 / 9 is 25, and (104 - 32) * 5 / 9 is 40.
    QTest::newRow("Fahrenheit") << 2 << QStringLiteral("77") << QStringLiteral("104");
}

void FrameSeveralRulesTest::editedTogetherReopenAsSaved()
{
    QFETCH(int, tempUnit);
    QFETCH(QString, reflected);
    QFETCH(QString, threshold);
    const int id = m_session.id(QStringLiteral("Transformer.jpg"));
    QVERIFY(m_session.openFromLibrary({id}));
    chooseUnits(tempUnit);
    if (QTest::currentTestFailed())
        return;
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    const std::vector<int> drawn = drawTwoRules();
    QCOMPARE(int(drawn.size()), 2);
    // Taken before the dialog opens, as the names and alarms in it are what the dialog must leave
    // alone.
    const std::map<int, Kept> drawnKept = keptOf(picture);

    // Click on the first rule, Ctrl+click on the second.
    clickRule(drawn[0], Qt::NoModifier);
    // Ctrl adds the second rule to the selection where a plain click would replace it. Both must
    // be selected before the menu action, since the dialog is to edit the two together.
    clickRule(drawn[1], Qt::ControlModifier);
    QTRY_COMPARE(area()->workWidget()->infraredDiagram()->selectedMeasureItems().size(), 2);

    // Measure > Rule properties: the values typed, a colour picked, Confirm.
    bool confirmed = false;
    // Starts as true so that the check after the dialog can pass only if the handler has really
    // looked at the name field.
    bool nameOffered = true;
    quint32 colour = 0;
    m_session.answer = [&](QDialog *dialog) {
        auto *properties = qobject_cast<RuleSettingDialog *>(dialog);
        if (!properties)
            return dialog->reject();
        properties->show();
        QVERIFY(QTest::qWaitForWindowExposed(properties));
        auto *name = properties->findChild<QLineEdit *>(QStringLiteral("m_pRuleNameEdit"));
        nameOffered = !name->isReadOnly();
        // Clicks into the field, selects its text and types over it.
        const auto type = [](QLineEdit *field, const QString &text) {
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, text);
        };
        // Should the name be editable, "Pair" is typed as well, and the check on nameOffered below
        // then fails the test.
        if (nameOffered)
            type(name, QStringLiteral("Pair"));
        type(properties->findChild<QComboBox *>(QStringLiteral("m_pEmissivityComboBox"))->lineEdit(),
             QStringLiteral("0.90"));
        type(properties->findChild<QLineEdit *>(QStringLiteral("m_pDistanceEdit")), QStringLiteral("3"));
        type(properties->findChild<QLineEdit *>(QStringLiteral("m_pRefTempEdit")), reflected);
        auto *swatches = properties->findChild<QGraphicsView *>(QStringLiteral("graphicsView"));
        // The third item in stacking order. value() gives null if the scene has fewer, which the
        // next check catches.
        QGraphicsItem *swatch = swatches->scene()->items(Qt::AscendingOrder).value(2);
        QVERIFY(swatch);
        // Read from the swatch itself, so the test needs no fixed colour and holds for whatever
        // palette the dialog shows.
        colour = swatch->data(ColorItem::ColorDataKey).toUInt();
        QTest::mouseClick(swatches->viewport(), Qt::LeftButton, Qt::NoModifier,
                          swatches->mapFromScene(swatch->sceneBoundingRect().center()));
        QTest::mouseClick(properties->GetConfirmBtn(), Qt::LeftButton);
        // A dialog that refuses the input stays visible, which leaves `confirmed` false.
        confirmed = !properties->isVisible();
    };
    m_session.analysisMenus()->getAction<TabWindow::MeasurementMenu>(7)->trigger();
    QTRY_VERIFY2(confirmed, "the dialog was not confirmed");
    m_session.answer = {};
    QVERIFY2(!nameOffered, "one name offered for several rules");

    // Both got what was typed and chosen, and kept their names and alarms.
    for (int rule : drawn) {
        const RuleSettings settings = picture->rule(rule)->getSettings();
        QCOMPARE(settings.name, drawnKept.at(rule).name);
        QCOMPARE(settings.alarmMode, drawnKept.at(rule).alarmMode);
        QCOMPARE(settings.alarmThreshold, drawnKept.at(rule).threshold);
        QCOMPARE(quint32(settings.colour), colour);
        QCOMPARE(settings.emissivity, 0.9f);
        QCOMPARE(settings.distance, 3.0f);
        // Typed in the chosen unit but kept in Celsius, so 77 in the Fahrenheit row must arrive as
        // 25.
        QCOMPARE(settings.reflectedTemperature,
                 float(convertTemperature(QLocale().toDouble(reflected), tempUnit, 0, false)));
    }

    // Only the second rule gets an alarm. The two then differ, and alarms swapped or shared
    // between them on reopening would show.
    giveAlarm(drawn[1], 4, threshold);
    const std::map<int, Kept> saved = keptOf(picture);
    saveCloseReopen(id);
    IRTakedMaterial *reopened = analysisTab::currentPicture(area());
    QCOMPARE(describe(keptOf(reopened)), describe(saved));
    QStringList expected;
    for (const auto &entry : saved)
        expected << QStringLiteral("%1 %2 %3")
                        .arg(QString::fromStdString(entry.second.name))
                        .arg(entry.second.alarmMode)
                        .arg(TakedRuleRows::storedThreshold(entry.second.threshold));
    // `saved` runs in rule id order and rows() in rowid order, so this also checks that the rules
    // are written in ascending id.
    QCOMPARE(rows(id), expected);
}

// Two rules of one name, as an earlier version could leave them, the second
// with an alarm: saved and reopened from the library, each rule shows the
// alarm of its own row.
void FrameSeveralRulesTest::sameNamedRulesKeepTheirRows()
{
    const int id = m_session.id(QStringLiteral("Transformer.jpg"));
    QVERIFY(m_session.openFromLibrary({id}));
    chooseUnits(0);
    if (QTest::currentTestFailed())
        return;
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    const std::vector<int> drawn = drawTwoRules();
    QCOMPARE(int(drawn.size()), 2);
    // The name is set on the rules directly, because the properties dialog offers none for several
    // rules. getSettings() fills a local copy here, so the change counts only once setSettings()
    // has handed it back.
    for (int rule : drawn) {
        RuleSettings settings = picture->rule(rule)->getSettings();
        settings.name = "Pair";
        picture->rule(rule)->setSettings(settings);
    }
    giveAlarm(drawn[1], 4, QStringLiteral("40"));
    const std::map<int, Kept> saved = keptOf(picture);
    saveCloseReopen(id);
    // The untouched rule has alarm type 0 and threshold 0; the other has type 4 and 40 degrees,
    // stored as 4000. contains() ignores order, so the comparison below is what ties each alarm to
    // its rule id.
    QVERIFY(rows(id).contains(QStringLiteral("Pair 0 0")));
    QVERIFY(rows(id).contains(QStringLiteral("Pair 4 4000")));
    QCOMPARE(describe(keptOf(analysisTab::currentPicture(area()))), describe(saved));
}

// The test object is built inside the callback because its session needs the folder that is handed
// in there.
int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameSeveralRulesTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_several_rules.moc"
