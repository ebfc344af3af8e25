#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"
#include "tests/app/control/takedMaterial/OfflineIrFixtures.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/PathSelectLineEdit.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleSettingDialog.h"
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/InternationalSetting.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>

using namespace Ovrana;

namespace {

// What a picture holds that an edit could change: every rule's settings and
// alarm, and the measurement values.
struct Held
{
    std::map<int, RuleSettings> rules;
    std::map<int, int> alarms;
    MeasureParameters parameters;

    explicit Held(IRTakedMaterial *picture)
    {
        for (const auto &entry : picture->rules()) {
            rules[entry.first] = entry.second->getSettings();
            RuleResult result;
            entry.second->getResultValues(result);
            alarms[entry.first] = result.alarm;
        }
        parameters = picture->getMeasureParameters();
    }
};

bool sameSettings(const RuleSettings &a, const RuleSettings &b)
{
    return a.name == b.name && a.emissivity == b.emissivity && a.distance == b.distance
        && a.reflectedTemperature == b.reflectedTemperature && a.alarmMode == b.alarmMode
        && a.alarmThreshold == b.alarmThreshold && a.colour == b.colour;
}

// The user clicks into a field, then leaves it the way `how` says: "enter"
// presses Enter, "elsewhere" clicks into `elsewhere`.
void touch(QWidget *field, const QString &how, QWidget *elsewhere)
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(field);
    if (!edit)
        edit = field->findChild<QLineEdit *>();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(field->hasFocus());
    if (how == QLatin1String("enter")) {
        QTest::keyClick(field, Qt::Key_Return);
    } else {
        QLineEdit *other = elsewhere->findChild<QLineEdit *>();
        QTest::mouseClick(other ? other : elsewhere, Qt::LeftButton);
        QTRY_VERIFY(!field->hasFocus());
    }
}

} // namespace

// Fields of the parameter dock and of the rule properties dialog that the
// user clicks into and leaves, or confirms, without changing them: in every
// unit the picture keeps its values and alarms, counts as unchanged, and
// closing its card asks nothing.
class FrameUneditedValuesTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameUneditedValuesTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void untouchedFieldChangesNothing_data();
    void untouchedFieldChangesNothing();

private:
    MateTakedAnlyzWidgetMag *window() const { return m_frame->analysisWindow(); }
    WorkAreaWidget *area() const { return window()->workArea(); }
    ThumbnailWidget *strip() const { return area()->thumbnailWidget(); }
    TabWindow *tab() const
    {
        return qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    }
    void answer(QDialog *dialog);
    bool writePicture(const QString &path);
    bool openPicture(const QString &path);
    void setAlarm(IRTakedMaterial *picture);
    bool closeCard();
    void chooseUnits(int temperature, int length);
    QStringList questions() const;

    QString m_folder;
    QString m_picture;
    std::unique_ptr<EditorMainFrame> m_frame;
    // Answers the next dialog; the others are declined.
    std::function<void(QDialog *)> m_answer;
    bool m_answering = false;
    QTimer m_modalAnswerer;
};

void FrameUneditedValuesTest::answer(QDialog *dialog)
{
    // An answer waits for the dialog to show; meanwhile it is not answered
    // again.
    if (m_answering)
        return;
    const QScopedValueRollback<bool> answering(m_answering, true);
    if (m_answer) {
        const auto answerNow = std::move(m_answer);
        m_answer = {};
        answerNow(dialog);
        return;
    }
    analysisTab::answerDialog(dialog, m_folder, QStringLiteral("matrix"));
}

// The offline picture of the tests: values whose text in Kelvin, Fahrenheit
// or feet reads back as another number.
bool FrameUneditedValuesTest::writePicture(const QString &path)
{
    OfflinePicTakedMaterialRecord record = offlineIrFixtures::record();
    record.measureParameters.ambientTemperature = 17.3f;
    record.measureParameters.humidity = 60.4f;
    record.measureParameters.reflectedTemperature = 21.3f;
    record.measureParameters.emissivity = 0.955f;
    record.measureParameters.distance = 2.0f;
    for (auto &entry : record.rules) {
        RuleSettings settings = entry.second->getSettings();
        settings.reflectedTemperature = 21.3f;
        settings.emissivity = 0.955f;
        settings.distance = 2.0f;
        entry.second->setSettings(settings);
    }
    return offlineIrFixtures::writeFile(path.toStdString(), record);
}

bool FrameUneditedValuesTest::openPicture(const QString &path)
{
    analysisTab::dropFile(area(), path);
    if (!QTest::qWaitFor([&] { return strip()->count() == 1; }, 60000))
        return false;
    FileListItem *item = strip()->itemAt(0);
    item->setSelected(true);
    const QString opened = MateTakedAnlyzWidgetMag::tr("PicturesOpenedForAnalysis", nullptr, 1);
    return QTest::qWaitFor(
        [&] {
            return strip()->currentItem() == item && analysisTab::currentPicture(area())
                   && area()->workWidget()->infraredDiagram()->scene()->pictureItem() && area()->messageTip()
                   && area()->messageTip()->msgText() == opened;
        },
        60000);
}

// The whole picture's alarm as a user sets it in Celsius: minimum below
// the shown minimum cut to a tenth, so not in alarm, then saved.
void FrameUneditedValuesTest::setAlarm(IRTakedMaterial *picture)
{
    chooseUnits(0, 0);
    ParamSettingDock *dock = window()->paramDock();
    QTRY_COMPARE(dock->ruleId(), 0);
    auto *types = dock->findChild<QComboBox *>(QStringLiteral("AlarmTypeComboBox"));
    types->setFocus();
    for (int step = 0; step < types->count() && types->currentIndex() != 4; ++step)
        QTest::keyClick(types, types->currentIndex() < 4 ? Qt::Key_Down : Qt::Key_Up);
    QTRY_COMPARE(picture->rule(0)->getSettings().alarmMode, 4);
    RuleResult whole;
    picture->rule(0)->getResultValues(whole);
    const double threshold = std::floor(double(whole.minTemperature) * 10) / 10;
    auto *field = dock->findChild<QDoubleSpinBox *>(QStringLiteral("AlarmThredDoubleSpinBox"));
    QTRY_VERIFY(field->isVisible());
    QTest::mouseClick(field->findChild<QLineEdit *>(), Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QLocale().toString(threshold, 'f', 1));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(picture->rule(0)->getSettings().alarmThreshold, float(threshold));
    QTest::mouseClick(window()->toolBar()->findChild<QAbstractButton *>(QStringLiteral("m_pSaveBtn")),
                      Qt::LeftButton);
    QTRY_VERIFY(!picture->isModified());
}

bool FrameUneditedValuesTest::closeCard()
{
    strip()->currentItem()->setSelected(true);
    tab()->getAction<TabWindow::FileMenu>(26)->trigger();
    return QTest::qWaitFor([&] { return strip()->count() == 0; }, 10000);
}

// The questions asked since the log was last cleared.
QStringList FrameUneditedValuesTest::questions() const
{
    QStringList texts;
    for (const TesselControl::ModalLogEntry &entry : TesselControl::modalLog()) {
        if (entry.className.contains(QLatin1String("ModalTipDialog")))
            texts << entry.text;
    }
    return texts;
}

// Settings > Preferences: the units chosen with the keyboard, then Confirm.
void FrameUneditedValuesTest::chooseUnits(int temperature, int length)
{
    InternationalSetting units;
    if (units.tempUnit() == temperature && units.lengthUnit() == length)
        return;
    // The list's order: Kelvin, Celsius, Fahrenheit.
    const int temperatureRow = temperature == 1 ? 0 : temperature == 0 ? 1 : 2;
    bool confirmed = false;
    m_answer = [&](QDialog *dialog) {
        auto *preferences = qobject_cast<PreferencesDialog *>(dialog);
        if (!preferences)
            return dialog->reject();
        preferences->show();
        QVERIFY(QTest::qWaitForWindowExposed(preferences));
        // A fresh home names no library folder yet: the tests' own.
        if (preferences->pPathSelectEidt->text().isEmpty()) {
            const QString library = m_folder + QStringLiteral("/library");
            QVERIFY(QDir().mkpath(library));
            QTest::keyClicks(preferences->pPathSelectEidt, library);
        }
        QVERIFY(analysisTab::chooseRowWithKeys(preferences->tempUnitComb, temperatureRow));
        QVERIFY(analysisTab::chooseRowWithKeys(preferences->distUnitComb, length));
        QTest::mouseClick(preferences->GetConfirmBtn(), Qt::LeftButton);
        confirmed = !preferences->isVisible();
    };
    tab()->getAction<TabWindow::ConfigMenu>(2)->trigger();
    QTRY_VERIFY(confirmed);
    QCOMPARE(units.tempUnit(), temperature);
    QCOMPARE(units.lengthUnit(), length);
}

void FrameUneditedValuesTest::initTestCase()
{
    m_frame = analysisTab::startMainFrame(QSize(1400, 900));
    QVERIFY(m_frame);
    TesselControl::setSuppressedModalHandler([this](QDialog *dialog) { answer(dialog); });
    // A real screen runs dialogs modally: they are answered the same way.
    connect(&m_modalAnswerer, &QTimer::timeout, this, [this] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            answer(dialog);
    });
    m_modalAnswerer.start(200);
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));

    m_picture = m_folder + QStringLiteral("/site.jpg");
    QVERIFY(writePicture(m_picture));
}

void FrameUneditedValuesTest::init()
{
    m_answer = {};
    while (strip()->count() > 0)
        strip()->removeItem(strip()->itemAt(0));
    QTRY_COMPARE(strip()->count(), 0);
}

void FrameUneditedValuesTest::cleanupTestCase()
{
    m_modalAnswerer.stop();
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

void FrameUneditedValuesTest::untouchedFieldChangesNothing_data()
{
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<int>("lengthUnit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("how");
    const struct
    {
        const char *name;
        int temperature;
        int length;
    } units[] = {{"Celsius, metres", 0, 0}, {"Kelvin, feet", 1, 1}, {"Fahrenheit, feet", 2, 1}};
    const struct
    {
        const char *name;
        const char *field;
        const char *how;
    } fields[] = {
        {"threshold, Enter", "AlarmThredDoubleSpinBox", "enter"},
        {"ambient, click elsewhere", "EnvTempDoubleSpinBox", "elsewhere"},
        {"reflected, Enter", "ReflectTempDoubleSpinBox", "enter"},
        {"emissivity, Enter", "EmissivityComboBox", "enter"},
        {"distance, click elsewhere", "DistanceDoubleSpinBox", "elsewhere"},
        {"humidity, Enter", "EnvHumiDoubleSpinBox", "enter"},
        {"picture properties, Confirm", "picture", "confirm"},
        {"rule properties, Confirm", "rule", "confirm"},
    };
    for (const auto &unit : units) {
        for (const auto &field : fields)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(unit.name, field.name)))
                << unit.temperature << unit.length << field.field << field.how;
    }
}

void FrameUneditedValuesTest::untouchedFieldChangesNothing()
{
    QFETCH(int, tempUnit);
    QFETCH(int, lengthUnit);
    QFETCH(QString, field);
    QFETCH(QString, how);
    const QString path = m_folder + QStringLiteral("/untouched.jpg");
    QFile::remove(path);
    QVERIFY(QFile::copy(m_picture, path));
    QVERIFY(openPicture(path));
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    ParamSettingDock *dock = window()->paramDock();
    QTRY_COMPARE(dock->materiaIndex(), strip()->currentTakedId());
    setAlarm(picture);
    if (QTest::currentTestFailed())
        return;
    chooseUnits(tempUnit, lengthUnit);
    if (QTest::currentTestFailed())
        return;
    const Held before(picture);
    QCOMPARE(before.alarms.at(0), 0);
    QVERIFY(!picture->isModified());
    TesselControl::clearModalLog();

    if (how == QLatin1String("confirm")) {
        if (field == QLatin1String("rule")) {
            // R1 chosen in the dock's rule list, which selects it on the canvas.
            auto *rules = dock->findChild<QComboBox *>(QStringLiteral("ruleNameComboBox"));
            rules->setFocus();
            QTest::keyClick(rules, Qt::Key_Down);
            QTRY_COMPARE(area()->workWidget()->infraredDiagram()->selectedMeasureItems().size(), 1);
        }
        bool confirmed = false;
        m_answer = [&](QDialog *dialog) {
            auto *properties = qobject_cast<RuleSettingDialog *>(dialog);
            if (!properties)
                return dialog->reject();
            properties->show();
            QVERIFY(QTest::qWaitForWindowExposed(properties));
            for (QLineEdit *edit : properties->findChildren<QLineEdit *>()) {
                if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly())
                    QTest::mouseClick(edit, Qt::LeftButton);
            }
            QTest::mouseClick(properties->GetConfirmBtn(), Qt::LeftButton);
            confirmed = !properties->isVisible();
        };
        tab()->getAction<TabWindow::MeasurementMenu>(field == QLatin1String("rule") ? 7 : 6)->trigger();
        QTRY_VERIFY(confirmed);
    } else {
        QTRY_COMPARE(dock->ruleId(), 0);
        // Focus moves only inside the active window.
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        auto *widget = dock->findChild<QWidget *>(field);
        QVERIFY(widget && widget->isVisible() && widget->isEnabled());
        if (auto *list = qobject_cast<QComboBox *>(widget))
            widget = list->lineEdit();
        touch(widget, how, dock->findChild<QWidget *>(QStringLiteral("EnvHumiDoubleSpinBox")));
    }
    QApplication::processEvents();

    const Held after(picture);
    for (const auto &entry : before.rules) {
        QVERIFY2(sameSettings(entry.second, after.rules.at(entry.first)), qPrintable(QString::number(entry.first)));
        QCOMPARE(after.alarms.at(entry.first), before.alarms.at(entry.first));
    }
    QVERIFY(std::memcmp(&after.parameters, &before.parameters, sizeof before.parameters) == 0);
    QVERIFY(!picture->isModified());
    QVERIFY(closeCard());
    QCOMPARE(questions(), QStringList());
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameUneditedValuesTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_unedited_values.moc"
