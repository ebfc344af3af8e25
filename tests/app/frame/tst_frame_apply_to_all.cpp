/*
 * Runs the main frame as a user would, through clicks, typed values and menu actions, and copies
 * one picture's measurement values and rules onto the other pictures in the strip. The camera
 * picture is parsed from disk before anything changes, and that reading is the yardstick for every
 * later check of it. The checks then follow the result outwards: the pictures in memory, the
 * exported CSV matrix, and the file after a save. These stages build on each other, so their order
 * matters. One frame serves all data rows, while each row works on its own copies in its own
 * folder.
 */
#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/TakedPictureMakers.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/CustomTableView.h"
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

#include <map>
#include <memory>

using namespace Ovrana;

namespace {

// What a file states, read afresh: the five measurement values and the
// values of each rule by name.
struct Stated
{
    MeasureParameters parameters;
    std::map<std::string, RuleSettings> rules;
};

// Parses the file into an object of its own, so the result shows what is on disk and not what an
// open picture holds in memory. When the file yields no infrared picture it returns false and
// leaves `out` as it was.
bool readStated(const QString &path, Stated &out)
{
    std::unique_ptr<TakedMaterial> parsed(defaultTakedPictureMakers().parse(path.toStdString()));
    // The cast gives null both for a failed parse and for a material of another kind, so the one
    // check below covers both.
    auto *picture = dynamic_cast<IRTakedMaterial *>(parsed.get());
    if (!picture)
        return false;
    out.parameters = picture->getMeasureParameters();
    out.rules.clear();
    // Rules are keyed by name here, not by the id the picture uses, so callers can ask for "G" or
    // "R1". If two rules shared a name, the later one would replace the earlier.
    for (const auto &entry : picture->rules())
        out.rules[entry.second->getSettings().name] = entry.second->getSettings();
    return true;
}

// The value stated after "<label>:," on the first line from `from` on that
// holds it; empty when none does.
QByteArray statedIn(const QList<QByteArray> &lines, int from, const QString &label)
{
    // The lines are raw bytes from the file, so the label is brought to the local 8-bit encoding
    // before the search. For a line "Humidity:,35.0" the key is 10 bytes long, and what follows it
    // is "35.0".
    const QByteArray key = label.toLocal8Bit() + ":,";
    // A start of -1, as indexOf gives for a miss, is raised to 0. The search runs on to the last
    // line and does not stop where a block ends, so the start line alone decides which block
    // answers.
    for (int i = std::max(0, from); i < lines.size(); ++i) {
        const int at = lines.at(i).indexOf(key);
        if (at >= 0)
            return lines.at(i).mid(at + key.size()).trimmed();
    }
    return QByteArray();
}

} // namespace

// "Apply measurement parameters to all" as a user runs it from the
// Measurement menu: offline pictures take the current picture's values and
// rules; a camera-format picture takes the rules but keeps the values its
// temperatures were measured with, in memory, in its matrix and in its
// saved file, and the finish notice says so.
class FrameApplyToAllTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameApplyToAllTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cameraKeepsItsOwnValues_data();
    void cameraKeepsItsOwnValues();

private:
    // These shortcuts go through m_frame, so they work only between initTestCase and
    // cleanupTestCase.
    MateTakedAnlyzWidgetMag *window() const { return m_frame->analysisWindow(); }
    WorkAreaWidget *area() const { return window()->workArea(); }
    ThumbnailWidget *strip() const { return area()->thumbnailWidget(); }
    TabWindow *tab() const
    {
        return qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    }
    QString messageText() const
    {
        // Gives an empty text while no tip exists, so the waiting checks can poll it from the
        // start.
        TesselControl::CNomalMessage *tip = area()->messageTip();
        return tip ? tip->msgText() : QString();
    }
    bool clickCard(int index)
    {
        // True only when the click worked and a picture is current afterwards, so callers may use
        // currentPicture without a null check.
        return analysisTab::clickCard(area(), index) && analysisTab::currentPicture(area());
    }
    bool selectRuleRow(const QString &name);
    void typeInto(QWidget *field, const QString &text);

    QString m_folder;
    // The dialog handler reads this through `this` each time a dialog opens, so it has to be set
    // before the export is triggered.
    QString m_matrixName;
    std::unique_ptr<EditorMainFrame> m_frame;
    // Installing a translator does not hand over ownership, so it is kept as a member for as long
    // as texts are looked up.
    QTranslator m_english;
};

void FrameApplyToAllTest::initTestCase()
{
    // The translation is loaded and installed before the frame is built, so texts that widgets
    // fetch while being constructed are English as well. A failed load ends the set-up here,
    // before the checks on English wording could mislead.
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    m_frame = analysisTab::startMainFrame(QSize(1600, 1000));
    QVERIFY(m_frame);
    TesselControl::setSuppressedModalHandler(
        [this](QDialog *dialog) { analysisTab::answerDialog(dialog, m_folder + "/export", m_matrixName); });
    QVERIFY(QDir().mkpath(m_folder + "/export"));
}

void FrameApplyToAllTest::cleanupTestCase()
{
    // The handler holds a pointer to this object, so it is taken out before the object goes away.
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

// Looks for the first row whose first column shows the name and clicks it. False means that no
// such row exists yet, which lets callers poll it while the table is still filling.
bool FrameApplyToAllTest::selectRuleRow(const QString &name)
{
    QTableView *table = window()->resultDock()->resultView();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        const QModelIndex cell = table->model()->index(row, 0);
        if (cell.data().toString() == name) {
            // A row outside the visible part has no usable place in the viewport, so it is
            // scrolled into view before its rectangle is taken for the click.
            table->scrollTo(cell);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualRect(cell).center());
            return true;
        }
    }
    return false;
}

// Clicks into the field, replaces what it holds and presses Enter.
void FrameApplyToAllTest::typeInto(QWidget *field, const QString &text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    // Selecting everything first makes the typed text replace the old value; otherwise it would be
    // inserted into it. Enter then commits the edit.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void FrameApplyToAllTest::cameraKeepsItsOwnValues_data()
{
    QTest::addColumn<QStringList>("examples");
    // An index into `examples`, and also into the strip, because the cards are added in the same
    // order.
    QTest::addColumn<int>("camera");
    // Two pictures show no progress overlay; three do.
    QTest::newRow("offline and camera") << QStringList{"Boiler.jpg", "Window_frame.jpg"} << 1;
    // The camera picture is in the middle at index 1, so an offline picture still follows it at
    // index 2 and must receive the values too.
    QTest::newRow("two offline and a camera")
        << QStringList{"Boiler.jpg", "Chimney.jpg", "Breaker_panel.jpg"} << 1;
}

void FrameApplyToAllTest::cameraKeepsItsOwnValues()
{
    QFETCH(QStringList, examples);
    QFETCH(int, camera);

    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    // Clears cards left by an earlier row. Item 0 is taken each time because the rest move up
    // after a removal.
    while (strip()->count() > 0)
        strip()->removeItem(strip()->itemAt(0));
    const QString folder = m_folder + QLatin1Char('/') + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(folder));
    QStringList paths;
    for (const QString &example : examples) {
        const QString path = analysisTab::copyExample(folder, example);
        QVERIFY2(!path.isEmpty(), qPrintable(example));
        analysisTab::dropFile(area(), path);
        // Waiting for each card before the next drop keeps card i matched with examples[i]. The
        // first drop waits for 0 + 1 = 1 card, the second for 2.
        QTRY_COMPARE_WITH_TIMEOUT(strip()->count(), paths.size() + 1, 10000);
        paths << path;
    }
    const QString cameraPath = paths.at(camera);
    Stated original;
    QVERIFY(readStated(cameraPath, original));
    // Checked first because `at` would throw if the rule were missing. Its values are what every
    // rule of the camera picture is compared with later.
    QVERIFY(original.rules.count("G"));
    const RuleSettings originalWhole = original.rules.at("G");

    // On the first offline picture: a rectangle, then its values typed into
    // the parameter dock.
    QVERIFY(clickCard(0));
    IRTakedMaterial *source = analysisTab::currentPicture(area());
    QCOMPARE(source->pictureType(), 3);
    QVERIFY(analysisTab::drawRule(area(), window()->toolBar(), 7,
                                  {analysisTab::pictureAt(area(), 0.2, 0.2), analysisTab::pictureAt(area(), 0.5, 0.6)}));
    QTRY_VERIFY(selectRuleRow(QStringLiteral("R1")));
    // The rectangle's row was clicked just before, so the selection is moved to "G" and the dock
    // must report rule 0 before anything is typed. Typing earlier could reach the dock while it
    // still shows another rule.
    QVERIFY(selectRuleRow(QStringLiteral("G")));
    ParamSettingDock *dock = window()->paramDock();
    QTRY_COMPARE(dock->ruleId(), 0);
    typeInto(dock->findChild<QComboBox *>("EmissivityComboBox")->lineEdit(), QStringLiteral("0.85"));
    typeInto(dock->findChild<QDoubleSpinBox *>("EnvTempDoubleSpinBox"), QStringLiteral("28"));
    typeInto(dock->findChild<QDoubleSpinBox *>("EnvHumiDoubleSpinBox"), QStringLiteral("35"));
    // The edits may arrive after the key presses, so each value is polled. Going on too early
    // could copy the old values to the other pictures.
    QTRY_COMPARE(source->getMeasureParameters().emissivity, 0.85f);
    QTRY_COMPARE(source->getMeasureParameters().ambientTemperature, 28.0f);
    QTRY_COMPARE(source->getMeasureParameters().humidity, 35.0f);
    // The camera picture's own values differ from these.
    QVERIFY(std::abs(original.parameters.emissivity - 0.85f) > 0.001f);

    // Applied to all from the Measurement menu.
    QAction *applyToAll = tab()->getAction<TabWindow::MeasurementMenu>(9);
    QVERIFY(applyToAll && applyToAll->isEnabled());
    applyToAll->trigger();
    // The count of 1 picks the singular form of the last sentence, as each data row holds exactly
    // one camera picture.
    const QString finished = WorkAreaWidget::tr("ImageParametersAreApLMpWHmqi") + QLatin1Char(' ')
                             + WorkAreaWidget::tr("Finished") + QLatin1Char('\n')
                             + WorkAreaWidget::tr("CameraPicturesKeptOwnParameters", nullptr, 1);
    QTRY_COMPARE_WITH_TIMEOUT(messageText(), finished, 20000);
    // The comparison above would also hold if both sides were untranslated keys, so the English
    // wording is checked on its own.
    QVERIFY(finished.contains(QStringLiteral("1 camera picture kept its own measurement parameters")));
    QTRY_VERIFY(strip()->isEnabled());
    // Applying to all must leave the source as the current card.
    QCOMPARE(int(strip()->currentItem()->takedId()), int(strip()->itemAt(0)->takedId()));

    // Offline targets took the values; the camera picture took the rectangle
    // with the values its temperatures were measured with.
    MaterialTakedManager *pictures = WorkAreaWidget::findMaterialTakedManager();
    // Starts at 1 because card 0 is the source of the values.
    for (int i = 1; i < strip()->count(); ++i) {
        auto *target = dynamic_cast<IRTakedMaterial *>(pictures->materialTaked(int(strip()->itemAt(i)->takedId())));
        QVERIFY(target);
        const MeasureParameters now = target->getMeasureParameters();
        QVERIFY(target->rule(0));
        bool rectangle = false;
        for (const auto &entry : target->rules())
            rectangle = rectangle || entry.second->getSettings().name == "R1";
        QVERIFY2(rectangle, qPrintable(examples.at(i)));
        // Offline pictures are checked for the three typed values and are then done; what follows
        // concerns the camera picture alone.
        if (i != camera) {
            QCOMPARE(now.emissivity, 0.85f);
            QCOMPARE(now.ambientTemperature, 28.0f);
            QCOMPARE(now.humidity, 35.0f);
            continue;
        }
        QCOMPARE(now.emissivity, original.parameters.emissivity);
        QCOMPARE(now.distance, original.parameters.distance);
        QCOMPARE(now.ambientTemperature, original.parameters.ambientTemperature);
        QCOMPARE(now.humidity, original.parameters.humidity);
        QCOMPARE(now.reflectedTemperature, original.parameters.reflectedTemperature);
        // This covers the copied rectangle as well as the rules that were there before, so R1 must
        // have taken on the camera picture's values on its way over.
        for (const auto &entry : target->rules()) {
            const RuleSettings settings = entry.second->getSettings();
            QCOMPARE(settings.emissivity, originalWhole.emissivity);
            QCOMPARE(settings.distance, originalWhole.distance);
            QCOMPARE(settings.reflectedTemperature, originalWhole.reflectedTemperature);
        }
    }

    // The camera picture's matrix states its own values, the rectangle's
    // block too.
    QVERIFY(clickCard(camera));
    // Set before the action is triggered, because the handler uses it to answer the export dialog.
    m_matrixName = QFileInfo(cameraPath).completeBaseName() + QStringLiteral(" matrix");
    QAction *exportMatrix = tab()->getAction<TabWindow::FileMenu>(19);
    QVERIFY(exportMatrix && exportMatrix->isEnabled());
    exportMatrix->trigger();
    // The notice from the previous step may still be showing, so the text is polled until the
    // export's own message replaces it.
    QTRY_VERIFY2(messageText().startsWith(WorkAreaWidget::tr("ExportSuccessful")), qPrintable(messageText()));
    QFile csv(m_folder + "/export/" + m_matrixName + ".csv");
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    csv.close();
    // Both searches need a whole line to match, and a miss gives -1. The check below therefore
    // also proves that both headings were found, and in that order.
    const int global = lines.indexOf(WorkAreaWidget::tr("Global").toLocal8Bit());
    const int block = lines.indexOf(QByteArray("R1,"));
    QVERIFY(global > 0 && block > global);
    // The values are compared as text, so they are written with the expected number of decimals:
    // 28 with one decimal becomes "28.0".
    const auto fixed = [](float value, int decimals) { return QByteArray::number(double(value), 'f', decimals); };
    QCOMPARE(statedIn(lines, global, WorkAreaWidget::tr("Emissivity")), fixed(original.parameters.emissivity, 2));
    QCOMPARE(statedIn(lines, global, WorkAreaWidget::tr("TheEnvironmentTemperCOFDvJQz")),
             fixed(original.parameters.ambientTemperature, 1));
    QCOMPARE(statedIn(lines, global, WorkAreaWidget::tr("Humidity")), fixed(original.parameters.humidity, 1));
    // Starting at the R1 line skips the global block, which states an emissivity of its own.
    QCOMPARE(statedIn(lines, block, WorkAreaWidget::tr("Emissivity")), fixed(originalWhole.emissivity, 2));

    // Saved, the file states its own values beside the new rectangle.
    const QByteArray before = analysisTab::md5Of(cameraPath);
    IRTakedMaterial *shown = analysisTab::currentPicture(area());
    // The camera picture gained a rectangle, so it must count as changed even though its values
    // stayed the same.
    QVERIFY(shown->isModified());
    QTest::mouseClick(window()->toolBar()->findChild<QAbstractButton *>("m_pSaveBtn"), Qt::LeftButton);
    // The cleared flag alone would not prove a write, so the file's hash must also differ from the
    // one taken before the click.
    QTRY_VERIFY_WITH_TIMEOUT(!shown->isModified() && analysisTab::md5Of(cameraPath) != before, 10000);
    Stated saved;
    QVERIFY(readStated(cameraPath, saved));
    QCOMPARE(saved.parameters.emissivity, original.parameters.emissivity);
    QCOMPARE(saved.parameters.distance, original.parameters.distance);
    QCOMPARE(saved.parameters.ambientTemperature, original.parameters.ambientTemperature);
    QCOMPARE(saved.parameters.humidity, original.parameters.humidity);
    QCOMPARE(saved.parameters.reflectedTemperature, original.parameters.reflectedTemperature);
    QVERIFY(saved.rules.count("R1"));
    for (const auto &entry : saved.rules) {
        QCOMPARE(entry.second.emissivity, originalWhole.emissivity);
        QCOMPARE(entry.second.reflectedTemperature, originalWhole.reflectedTemperature);
    }

    // A failed check returns before this point, which is why the same loop also stands at the
    // start of the test.
    while (strip()->count() > 0)
        strip()->removeItem(strip()->itemAt(0));
}

int main(int argc, char *argv[])
{
    // The test object needs the folder, so it is built inside the callback and lives until qExec
    // returns.
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameApplyToAllTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_apply_to_all.moc"
