/*
 * Drives a real main frame through clicks and keys to show that a field entered and left, or a
 * dialog confirmed, without an edit alters nothing in an infrared picture. A generated picture is
 * copied and opened for each row, units are chosen in the preferences, and a Held snapshot taken
 * before the gesture is compared with the picture afterwards. Dialogs arrive at answer() from a
 * handler or a polling timer, and m_answer carries the reply for the next one, so it has to be set
 * before the action that opens the dialog. Helpers that use the Qt check macros return only from
 * themselves, so callers ask currentTestFailed().
 */
#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"
#include "tests/app/control/takedMaterial/OfflineIrFixtures.h"

#include "app/control/takedMaterial/ArithmeticRule.h"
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
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffDialog.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/CustomTableView.h"
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/UnitConversion.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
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
    // Keyed by rule id, where 0 is the whole picture. The settings are copies, so later edits of
    // the picture leave the snapshot as it was.
    std::map<int, RuleSettings> rules;
    std::map<int, int> alarms;
    MeasureParameters parameters;

    explicit Held(IRTakedMaterial *picture)
    {
        for (const auto &entry : picture->rules()) {
            rules[entry.first] = entry.second->getSettings();
            RuleResult result;
            entry.second->getResultValues(result);
            // The alarm is taken from the rule's evaluated result and not from its settings, so a
            // threshold that moves past the measured value shows up here as well.
            alarms[entry.first] = result.alarm;
        }
        parameters = picture->getMeasureParameters();
    }
};

bool sameSettings(const RuleSettings &a, const RuleSettings &b)
{
    // Floats are compared exactly on purpose: a value that went through a field's text and came
    // back a hair different has to count as changed.
    return a.name == b.name && a.emissivity == b.emissivity && a.distance == b.distance
        && a.reflectedTemperature == b.reflectedTemperature && a.alarmMode == b.alarmMode
        && a.alarmThreshold == b.alarmThreshold && a.colour == b.colour;
}

// The user clicks into a field, then leaves it the way `how` says: "enter"
// presses Enter, "elsewhere" clicks into `elsewhere`.
void touch(QWidget *field, const QString &how, QWidget *elsewhere)
{
    // The field may be a line edit itself, as with an editable combo box, or a spin box that holds
    // one as a child.
    QLineEdit *edit = qobject_cast<QLineEdit *>(field);
    if (!edit)
        edit = field->findChild<QLineEdit *>();
    QTest::mouseClick(edit, Qt::LeftButton);
    // A spin box's line edit passes its focus to the spin box, so focus is looked for on the field
    // and not on the line edit that was clicked.
    QTRY_VERIFY(field->hasFocus());
    if (how == QLatin1String("enter")) {
        QTest::keyClick(field, Qt::Key_Return);
    } else {
        QLineEdit *other = elsewhere->findChild<QLineEdit *>();
        QTest::mouseClick(other ? other : elsewhere, Qt::LeftButton);
        // Losing focus is what makes a Qt spin box or line edit finish its editing, so the gesture
        // is complete only once the focus has really gone.
        QTRY_VERIFY(!field->hasFocus());
    }
}

// The dock's field `name` as the user types into it: all selected, `text`
// typed, Enter.
void typeInto(ParamSettingDock *dock, const char *name, const QString &text)
{
    auto *field = dock->findChild<QDoubleSpinBox *>(QLatin1String(name));
    QVERIFY(field && field->isVisible());
    QTest::mouseClick(field->findChild<QLineEdit *>(), Qt::LeftButton);
    // Without selecting everything first, the typed characters would be inserted into the text
    // already shown.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// The two ends of the range a field's tool tip shows ("...: low~high").
QStringList shownRange(const QWidget *field)
{
    // Takes what follows the last ": " and splits it at the tilde: "Ambient: -100~100" gives
    // "-100" and "100". The ends stay text, so they can be typed back exactly as they are shown.
    // With no tilde the list has one entry, which is then both first and last.
    return field->toolTip().section(QStringLiteral(": "), -1).split(QLatin1Char('~'));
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
    void shownEndConfirmedUnchanged_data();
    void shownEndConfirmedUnchanged();
    void differenceEditKeepsConstant_data();
    void differenceEditKeepsConstant();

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
    // A fresh copy of the test picture named `name`, opened; null when it
    // could not be.
    IRTakedMaterial *openCopy(const QString &name);
    void setAlarm(IRTakedMaterial *picture);
    bool closeCard();
    void chooseUnits(int temperature, int length);
    // Opens the dialog of the Measure menu's entry `entry` and confirms it
    // after clicking into every field it offers, changing none.
    bool confirmUnchanged(int entry);
    QStringList questions() const;

    QString m_folder;
    // The template that openCopy() copies. Tests open and save the copies, so this file keeps the
    // values writePicture() gave it.
    QString m_picture;
    std::unique_ptr<EditorMainFrame> m_frame;
    // Answers the next dialog; the others are declined.
    std::function<void(QDialog *)> m_answer;
    bool m_answering = false;
    // Polls for an active modal dialog. Its timeouts are delivered inside a dialog's own event
    // loop too, which is how a dialog that blocks its caller still gets an answer.
    QTimer m_modalAnswerer;
};

void FrameUneditedValuesTest::answer(QDialog *dialog)
{
    // An answer waits for the dialog to show; meanwhile it is not answered
    // again.
    if (m_answering)
        return;
    // Reset on every way out. While an answer waits for its dialog to be exposed, events are
    // processed and the timer can fire for that same dialog; the flag turns those calls away.
    const QScopedValueRollback<bool> answering(m_answering, true);
    if (m_answer) {
        // Moved out before the call, so an answer serves one dialog only. The member is then
        // emptied explicitly, because a moved-from std::function has no specified content.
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
    // 21.3 °C, for example, is 70.34 °F; shown with one decimal as 70.3 it would read back as
    // about 21.28 °C. A field that stores its own text on leaving would therefore change the
    // picture.
    OfflinePicTakedMaterialRecord record = offlineIrFixtures::record();
    record.measureParameters.ambientTemperature = 17.3f;
    record.measureParameters.humidity = 60.4f;
    record.measureParameters.reflectedTemperature = 21.3f;
    record.measureParameters.emissivity = 0.955f;
    record.measureParameters.distance = 2.0f;
    // Rules carry their own reflected temperature, emissivity and distance, so they get the same
    // awkward values as the picture's parameters.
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
    // Needs an empty strip beforehand, which init() provides: with another card already there the
    // count would go to 2 and the wait would run out.
    if (!QTest::qWaitFor([&] { return strip()->count() == 1; }, 60000))
        return false;
    FileListItem *item = strip()->itemAt(0);
    item->setSelected(true);
    // Built with the program's own translation and a count of 1, so the comparison below holds in
    // whatever language the frame runs.
    const QString opened = MateTakedAnlyzWidgetMag::tr("PicturesOpenedForAnalysis", nullptr, 1);
    // The card being current is not enough: the picture, its item in the scene and the message
    // about the opened picture must all be there before a test starts to click.
    return QTest::qWaitFor(
        [&] {
            return strip()->currentItem() == item && analysisTab::currentPicture(area())
                   && area()->workWidget()->infraredDiagram()->scene()->pictureItem() && area()->messageTip()
                   && area()->messageTip()->msgText() == opened;
        },
        60000);
}

IRTakedMaterial *FrameUneditedValuesTest::openCopy(const QString &name)
{
    const QString path = m_folder + QLatin1Char('/') + name;
    // QFile::copy() does not overwrite, and the rows of a test share one file name. Removing the
    // old copy also drops the alarm an earlier row saved into it.
    QFile::remove(path);
    if (!QFile::copy(m_picture, path) || !openPicture(path))
        return nullptr;
    return analysisTab::currentPicture(area());
}

// The whole picture's alarm as a user sets it in Celsius: minimum below
// the shown minimum cut to a tenth, so not in alarm, then saved.
void FrameUneditedValuesTest::setAlarm(IRTakedMaterial *picture)
{
    // In Celsius the typed threshold needs no conversion, so it can be compared exactly below.
    chooseUnits(0, 0);
    ParamSettingDock *dock = window()->paramDock();
    QTRY_COMPARE(dock->ruleId(), 0);
    auto *types = dock->findChild<QComboBox *>(QStringLiteral("AlarmTypeComboBox"));
    types->setFocus();
    // Walks to row 4 with the arrow keys, down from a lower row and up from a higher one: from row
    // 0 that is four presses. The step limit ends the loop if a key press has no effect.
    for (int step = 0; step < types->count() && types->currentIndex() != 4; ++step)
        QTest::keyClick(types, types->currentIndex() < 4 ? Qt::Key_Down : Qt::Key_Up);
    QTRY_COMPARE(picture->rule(0)->getSettings().alarmMode, 4);
    RuleResult whole;
    picture->rule(0)->getResultValues(whole);
    // Rounds down and not towards zero, so the threshold never lies above the minimum: 18.37 gives
    // 18.3 and -2.34 gives -2.4, where plain truncation would give -2.3.
    const double threshold = std::floor(double(whole.minTemperature) * 10) / 10;
    auto *field = dock->findChild<QDoubleSpinBox *>(QStringLiteral("AlarmThredDoubleSpinBox"));
    QTRY_VERIFY(field->isVisible());
    QTest::mouseClick(field->findChild<QLineEdit *>(), Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Written with the default locale, so that the decimal separator is the one the field is
    // expected to read.
    QTest::keyClicks(field, QLocale().toString(threshold, 'f', 1));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(picture->rule(0)->getSettings().alarmThreshold, float(threshold));
    // Saving clears the modified mark. The tests need that as a baseline, since they later take
    // the mark as the sign of an unwanted change.
    QTest::mouseClick(window()->toolBar()->findChild<QAbstractButton *>(QStringLiteral("m_pSaveBtn")),
                      Qt::LeftButton);
    QTRY_VERIFY(!picture->isModified());
}

bool FrameUneditedValuesTest::closeCard()
{
    strip()->currentItem()->setSelected(true);
    tab()->getAction<TabWindow::FileMenu>(26)->trigger();
    // A question raised by closing is answered by the installed handler and stays in the modal
    // log, where questions() finds it; this only tells whether the card went away.
    return QTest::qWaitFor([&] { return strip()->count() == 0; }, 10000);
}

// The questions asked since the log was last cleared.
QStringList FrameUneditedValuesTest::questions() const
{
    QStringList texts;
    for (const TesselControl::ModalLogEntry &entry : TesselControl::modalLog()) {
        // The log also holds other dialogs, such as the preferences, so only the tip dialogs that
        // put a question or message to the user are picked out.
        if (entry.className.contains(QLatin1String("ModalTipDialog")))
            texts << entry.text;
    }
    return texts;
}

// Settings > Preferences: the units chosen with the keyboard, then Confirm.
void FrameUneditedValuesTest::chooseUnits(int temperature, int length)
{
    InternationalSetting units;
    // With the units already set no dialog is opened and no answer is left waiting for one.
    if (units.tempUnit() == temperature && units.lengthUnit() == length)
        return;
    bool confirmed = false;
    m_answer = [&](QDialog *dialog) {
        auto *preferences = qobject_cast<PreferencesDialog *>(dialog);
        // An unexpected dialog uses up the answer. confirmed then stays false and the check after
        // the trigger fails, so the mix-up does not pass unnoticed.
        if (!preferences)
            return dialog->reject();
        preferences->show();
        // A failed check in here leaves only the lambda; the test goes on until the wait for
        // confirmed reports it.
        QVERIFY(QTest::qWaitForWindowExposed(preferences));
        // A fresh home names no library folder yet: the tests' own.
        if (preferences->pPathSelectEidt->text().isEmpty()) {
            const QString library = m_folder + QStringLiteral("/library");
            QVERIFY(QDir().mkpath(library));
            QTest::keyClicks(preferences->pPathSelectEidt, library);
        }
        confirmed = analysisTab::chooseUnitsIn(preferences, temperature, length);
    };
    tab()->getAction<TabWindow::ConfigMenu>(2)->trigger();
    QTRY_VERIFY(confirmed);
    QCOMPARE(units.tempUnit(), temperature);
    QCOMPARE(units.lengthUnit(), length);
}

bool FrameUneditedValuesTest::confirmUnchanged(int entry)
{
    bool confirmed = false;
    m_answer = [&](QDialog *dialog) {
        auto *properties = qobject_cast<TesselControl::CBaseDialogWithBottom *>(dialog);
        // Only the rule properties and the temperature difference dialogs are accepted. Another
        // dialog is rejected, and the caller gets false after the wait.
        if (!properties || (!qobject_cast<RuleSettingDialog *>(dialog) && !qobject_cast<TempDiffDialog *>(dialog)))
            return dialog->reject();
        properties->show();
        QVERIFY(QTest::qWaitForWindowExposed(properties));
        // Clicking from one field into the next makes each one lose focus in turn, as when a user
        // looks through the dialog. Hidden, disabled and read-only fields are passed over.
        for (QLineEdit *edit : properties->findChildren<QLineEdit *>()) {
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly())
                QTest::mouseClick(edit, Qt::LeftButton);
        }
        QTest::mouseClick(properties->GetConfirmBtn(), Qt::LeftButton);
        // A dialog that refuses its values stays open, so being hidden after the click is the sign
        // that Confirm was accepted.
        confirmed = !properties->isVisible();
    };
    // A negative entry means that the caller opens the dialog by other means, as
    // differenceEditKeepsConstant() does from a context menu.
    if (entry >= 0)
        tab()->getAction<TabWindow::MeasurementMenu>(entry)->trigger();
    // Also keeps the local flag alive while the answer, which refers to it, may still run, and
    // lets events queued by the caller be delivered.
    return QTest::qWaitFor([&] { return confirmed; }, 10000);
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
    // A row that failed before its dialog appeared leaves an answer that refers to locals of a
    // finished function, so it must go before another dialog comes.
    m_answer = {};
    // Cards are removed directly and not through the menu, so pictures that a row left modified
    // need no closing question.
    while (strip()->count() > 0)
        strip()->removeItem(strip()->itemAt(0));
    QTRY_COMPARE(strip()->count(), 0);
}

void FrameUneditedValuesTest::cleanupTestCase()
{
    // The timer and the handler both refer to this object and its frame, so they are switched off
    // before the frame is destroyed.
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
    // For the dock rows, field is the widget's object name and how is passed to touch(). In the
    // two "confirm" rows it names the dialog to open instead.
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
    // Three unit pairs times eight gestures make 24 rows, with names such as "Kelvin, feet:
    // humidity, Enter".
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
    IRTakedMaterial *picture = openCopy(QStringLiteral("untouched.jpg"));
    QVERIFY(picture);
    ParamSettingDock *dock = window()->paramDock();
    QTRY_COMPARE(dock->materiaIndex(), strip()->currentTakedId());
    // Has to come before the row's units are chosen, because it switches to Celsius itself.
    setAlarm(picture);
    if (QTest::currentTestFailed())
        return;
    chooseUnits(tempUnit, lengthUnit);
    if (QTest::currentTestFailed())
        return;
    // Taken after the change of units, so the comparison covers the gesture alone; the two checks
    // below make sure that changing units has not marked the picture modified.
    const Held before(picture);
    // The threshold lies less than a tenth below the minimum, so a small upward drift on reading
    // it back could raise the alarm and be caught.
    QCOMPARE(before.alarms.at(0), 0);
    QVERIFY(!picture->isModified());
    // Drops the dialogs of the set-up, so that questions() reports only what comes from here on.
    TesselControl::clearModalLog();

    if (how == QLatin1String("confirm")) {
        if (field == QLatin1String("rule")) {
            // R1 chosen in the dock's rule list, which selects it on the canvas.
            auto *rules = dock->findChild<QComboBox *>(QStringLiteral("ruleNameComboBox"));
            rules->setFocus();
            // One step down from the whole picture, which is the entry the dock starts on.
            QTest::keyClick(rules, Qt::Key_Down);
            QTRY_COMPARE(area()->workWidget()->infraredDiagram()->selectedMeasureItems().size(), 1);
        }
        QVERIFY(confirmUnchanged(field == QLatin1String("rule") ? 7 : 6));
    } else {
        QTRY_COMPARE(dock->ruleId(), 0);
        // Focus moves only inside the active window.
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        auto *widget = dock->findChild<QWidget *>(field);
        QVERIFY(widget && widget->isVisible() && widget->isEnabled());
        // An editable combo box is typed into through its line edit, so that is what gets the
        // click and the key.
        if (auto *list = qobject_cast<QComboBox *>(widget))
            widget = list->lineEdit();
        // The rows that click elsewhere are ambient and distance, so the humidity field is always
        // a different one from the field under test.
        touch(widget, how, dock->findChild<QWidget *>(QStringLiteral("EnvHumiDoubleSpinBox")));
    }
    // Lets changes that the gesture has only queued reach the picture before it is read again.
    QApplication::processEvents();

    const Held after(picture);
    for (const auto &entry : before.rules) {
        QVERIFY2(sameSettings(entry.second, after.rules.at(entry.first)), qPrintable(QString::number(entry.first)));
        QCOMPARE(after.alarms.at(entry.first), before.alarms.at(entry.first));
    }
    // Byte for byte, so a change in the last bit of a float is enough to fail.
    QVERIFY(std::memcmp(&after.parameters, &before.parameters, sizeof before.parameters) == 0);
    QVERIFY(!picture->isModified());
    QVERIFY(closeCard());
    QCOMPARE(questions(), QStringList());
}

// Values typed into the dock at the ends of the ranges it shows, then the
// rule dialogs confirmed unchanged: they close and store nothing, and the
// typed values lie within the limits up to the conversion's rounding.
void FrameUneditedValuesTest::shownEndConfirmedUnchanged_data()
{
    QTest::addColumn<int>("tempUnit");
    QTest::addColumn<QString>("ends");
    const struct
    {
        const char *name;
        int temperature;
    } units[] = {{"Celsius", 0}, {"Kelvin", 1}, {"Fahrenheit", 2}};
    // Three ends for each of three units, nine rows in all.
    for (const auto &unit : units) {
        QTest::newRow(qPrintable(QStringLiteral("%1: top ambient, bottom reflected").arg(unit.name)))
            << unit.temperature << "ambient and reflected";
        QTest::newRow(qPrintable(QStringLiteral("%1: threshold at the top").arg(unit.name)))
            << unit.temperature << "threshold top";
        QTest::newRow(qPrintable(QStringLiteral("%1: threshold at the bottom").arg(unit.name)))
            << unit.temperature << "threshold bottom";
    }
}

void FrameUneditedValuesTest::shownEndConfirmedUnchanged()
{
    QFETCH(int, tempUnit);
    QFETCH(QString, ends);
    IRTakedMaterial *picture = openCopy(QStringLiteral("ends.jpg"));
    QVERIFY(picture);
    ParamSettingDock *dock = window()->paramDock();
    QTRY_COMPARE(dock->materiaIndex(), strip()->currentTakedId());
    chooseUnits(tempUnit, 0);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(dock->ruleId(), 0);
    m_frame->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    // Within the limits up to the factor of the Fahrenheit conversion.
    const auto within = [](float celsius, double low, double high) {
        // The slack takes in conversion rounding but no real excess: 100.0005 passes a limit of
        // 100, while 100.1 does not.
        return celsius >= low - 0.001 && celsius <= high + 0.001;
    };

    // Measure menu entry 6 opens the picture's properties and 7 those of the selected rule, so the
    // entry has to match where the value was typed.
    int entry = 6;
    int rule = 0;
    if (ends == QLatin1String("ambient and reflected")) {
        // The ends are read from the tool tips after the units were chosen, so they are in the
        // unit the field expects.
        const QString top = shownRange(dock->findChild<QWidget *>(QStringLiteral("EnvTempDoubleSpinBox"))).last();
        const QString bottom =
            shownRange(dock->findChild<QWidget *>(QStringLiteral("ReflectTempDoubleSpinBox"))).first();
        typeInto(dock, "EnvTempDoubleSpinBox", top);
        typeInto(dock, "ReflectTempDoubleSpinBox", bottom);
        QTRY_VERIFY(picture->isModified());
        QVERIFY2(within(picture->getMeasureParameters().ambientTemperature, -100, 100), qPrintable(top));
        QTRY_VERIFY2(within(picture->rule(0)->getSettings().reflectedTemperature, -100, 1000), qPrintable(bottom));
    } else {
        // R1 chosen in the dock's rule list, which selects it on the canvas,
        // given an alarm, and its threshold typed at an end of the range shown.
        auto *rules = dock->findChild<QComboBox *>(QStringLiteral("ruleNameComboBox"));
        QVERIFY(analysisTab::chooseRowWithKeys(rules, 1));
        QTRY_VERIFY(dock->ruleId() != 0);
        // The id is taken from the dock, since a row in the list need not equal a rule id.
        rule = dock->ruleId();
        QTRY_COMPARE(area()->workWidget()->infraredDiagram()->selectedMeasureItems().size(), 1);
        QVERIFY(analysisTab::chooseRowWithKeys(dock->findChild<QComboBox *>(QStringLiteral("AlarmTypeComboBox")), 1));
        QTRY_COMPARE(picture->rule(rule)->getSettings().alarmMode, 1);
        auto *threshold = dock->findChild<QWidget *>(QStringLiteral("AlarmThredDoubleSpinBox"));
        QTRY_VERIFY(threshold->isVisible());
        const QStringList range = shownRange(threshold);
        const QString end = ends == QLatin1String("threshold top") ? range.last() : range.first();
        typeInto(dock, "AlarmThredDoubleSpinBox", end);
        const MeasureParameters parameters = picture->getMeasureParameters();
        // A threshold still at 0 would lie within any range that spans zero, so it must also
        // differ from 0 before the typed value counts as stored.
        QTRY_VERIFY2(within(picture->rule(rule)->getSettings().alarmThreshold, parameters.rangeLow,
                            parameters.rangeHigh)
                         && picture->rule(rule)->getSettings().alarmThreshold != 0,
                     qPrintable(end));
        entry = 7;
    }
    // Taken after the typing: the typed values are the ones the dialog must leave alone.
    const Held typed(picture);
    // The typing has already marked the picture modified, so that mark could not show a further
    // change; the count of changes can.
    const int changes = picture->changeCount();

    QVERIFY2(confirmUnchanged(entry), "the dialog refused a value it shows");
    QApplication::processEvents();
    const Held after(picture);
    for (const auto &held : typed.rules)
        QVERIFY2(sameSettings(held.second, after.rules.at(held.first)), qPrintable(QString::number(held.first)));
    QVERIFY(std::memcmp(&after.parameters, &typed.parameters, sizeof typed.parameters) == 0);
    QCOMPARE(picture->changeCount(), changes);
}

// A difference rule made in Fahrenheit with a constant of 68, then edited in
// a unit and confirmed unchanged: its constant and result stay as they were.
void FrameUneditedValuesTest::differenceEditKeepsConstant_data()
{
    QTest::addColumn<int>("tempUnit");
    QTest::newRow("Celsius") << 0;
    QTest::newRow("Kelvin") << 1;
    QTest::newRow("Fahrenheit") << 2;
}

void FrameUneditedValuesTest::differenceEditKeepsConstant()
{
    QFETCH(int, tempUnit);
    IRTakedMaterial *picture = openCopy(QStringLiteral("difference.jpg"));
    QVERIFY(picture);
    chooseUnits(2, 0);
    if (QTest::currentTestFailed())
        return;

    // The tool bar's difference rule: the whole picture's maximum minus 68.
    bool made = false;
    m_answer = [&](QDialog *dialog) {
        auto *difference = qobject_cast<TempDiffDialog *>(dialog);
        if (!difference)
            return dialog->reject();
        difference->show();
        QVERIFY(QTest::qWaitForWindowExposed(difference));
        QVERIFY(analysisTab::chooseRowWithKeys(difference->findChild<QComboBox *>(QStringLiteral("firstRuleComboBox")), 1));
        auto *constant = difference->findChild<QLineEdit *>(QStringLiteral("secondConstTempLineEdit"));
        QTest::mouseClick(constant, Qt::LeftButton);
        QTest::keyClick(constant, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(constant, QStringLiteral("68"));
        QTest::mouseClick(difference->GetConfirmBtn(), Qt::LeftButton);
        made = !difference->isVisible();
    };
    QTest::mouseClick(window()->toolBar()->findChild<QAbstractButton *>(QStringLiteral("m_pDrawTempDiffRuleBtn")),
                      Qt::LeftButton);
    QTRY_VERIFY(made);
    QCOMPARE(int(picture->arithmeticRules().size()), 1);
    // The same pointer is read again after the edit, so the test relies on the dialog changing
    // this rule in place.
    ArithmeticRule *difference = picture->arithmeticRules().begin()->second;
    const ArithmeticRuleSettings before = difference->getSettings();
    // The constant is expected in Celsius, so 68 °F is stored as 20 up to rounding. The unit codes
    // are those of chooseUnits(): 2 for Fahrenheit, 0 for Celsius.
    QCOMPARE(before.operandB.constant, float(convertTemperature(68, 2, 0, false)));
    // Read while Fahrenheit is set, which is why the test goes back to that unit before it
    // compares the result.
    const float result = difference->getResult().value;

    chooseUnits(tempUnit, 0);
    if (QTest::currentTestFailed())
        return;
    // Right click on its row in the results dock, Edit.
    CustomTableView *table = window()->resultDock()->tempDiffView();
    QTRY_COMPARE(table->model()->rowCount(), 1);
    // Stands in for the user's choice in the context menu. The entry is found by its translated
    // text, and null means that nothing was chosen.
    TesselControl::setSuppressedMenuHandler([](QMenu *menu) -> QAction * {
        for (QAction *action : menu->actions()) {
            if (action->text() == AnalysisResultDock::tr("Edit"))
                return action;
        }
        return nullptr;
    });
    const QPoint row = table->visualRect(table->model()->index(0, 0)).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, row, table->viewport()->mapToGlobal(row));
    // Queued and not sent at once: it is delivered when confirmUnchanged() waits, by which time
    // the answer for the dialog is installed. The event and the table outlive that wait because
    // both are locals of this function.
    QTimer::singleShot(0, table->viewport(), [&] { QApplication::sendEvent(table->viewport(), &rightClick); });
    const bool confirmed = confirmUnchanged(-1);
    // Cleared before the check, since a failed check returns at once and would leave the handler
    // in place for later rows.
    TesselControl::setSuppressedMenuHandler({});
    QVERIFY(confirmed);

    const ArithmeticRuleSettings after = difference->getSettings();
    // Exactly: a fuzzy comparison would pass 20.0 for 20.000016.
    QVERIFY2(after.operandB.constant == before.operandB.constant,
             qPrintable(QString::number(double(after.operandB.constant), 'g', 9)));
    QCOMPARE(after.operandA.ruleId, before.operandA.ruleId);
    QCOMPARE(after.name, before.name);
    chooseUnits(2, 0);
    if (QTest::currentTestFailed())
        return;
    // Tried repeatedly, because the result may be worked out again some time after the units
    // change; the comparison itself is exact.
    QTRY_VERIFY2(difference->getResult().value == result,
                 qPrintable(QString::number(double(difference->getResult().value), 'g', 9)));
}

int main(int argc, char *argv[])
{
    // The test object is created inside the callback, once its folder exists, and the result of
    // qExec() is handed back as the outcome of the run.
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameUneditedValuesTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_unedited_values.moc"
