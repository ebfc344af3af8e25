// A first start that makes no picture library: the new-library dialog is
// left with Escape, then the units are changed in Settings > Preferences
// with the library folder field left empty as it shows. Each change is
// stored and read back; no tip refuses the folder, and no library folder is
// named or made.
#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"

#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/PathSelectLineEdit.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QDir>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Ovrana;

class FrameUnitsWithoutLibraryTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameUnitsWithoutLibraryTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void unitsChange_data();
    void unitsChange();

private:
    QString m_folder;
    std::unique_ptr<EditorMainFrame> m_frame;
    // Answers the preferences; other dialogs are declined.
    std::function<void(PreferencesDialog *)> m_preferences;
};

void FrameUnitsWithoutLibraryTest::initTestCase()
{
    QVERIFY(LocationsSetting().managePath().isEmpty());
    TesselControl::setSuppressedModalHandler([this](QDialog *dialog) {
        auto *preferences = qobject_cast<PreferencesDialog *>(dialog);
        if (preferences && m_preferences)
            return m_preferences(preferences);
        // Such as the examples offered beside the program.
        if (auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelBtn")))
            return cancel->click();
        dialog->reject();
    });
    m_frame = analysisTab::startMainFrame(QSize(1400, 900));
    QVERIFY(m_frame);

    // The new-library dialog, left with Escape.
    CreateMaterialLibDlg *create = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((create = m_frame->findChild<CreateMaterialLibDlg *>()) && create->isVisible(), 10000);
    QTest::keyClick(create, Qt::Key_Escape);
    QTRY_VERIFY(!m_frame->findChild<CreateMaterialLibDlg *>());
    QVERIFY(LocationsSetting().managePath().isEmpty());
}

void FrameUnitsWithoutLibraryTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

void FrameUnitsWithoutLibraryTest::unitsChange_data()
{
    // One after the other, each from the units the row before stored.
    QTest::addColumn<int>("temperature");
    QTest::addColumn<int>("length");
    QTest::newRow("Kelvin") << int(InternationalSetting::Kelvin) << int(InternationalSetting::Meter);
    QTest::newRow("Fahrenheit and feet") << int(InternationalSetting::Fahrenheit) << int(InternationalSetting::Feet);
    QTest::newRow("Celsius and metres again") << int(InternationalSetting::Celsius) << int(InternationalSetting::Meter);
}

void FrameUnitsWithoutLibraryTest::unitsChange()
{
    QFETCH(int, temperature);
    QFETCH(int, length);
    QString folderShown = QStringLiteral("not shown");
    bool confirmed = false;
    m_preferences = [&](PreferencesDialog *preferences) {
        preferences->show();
        QVERIFY(QTest::qWaitForWindowExposed(preferences));
        folderShown = preferences->pPathSelectEidt->text();
        confirmed = analysisTab::chooseUnitsIn(preferences, temperature, length);
    };
    TesselControl::CToolTip::hideTipImmediately();
    auto *library = qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("MATERIAL_MGMT")));
    QVERIFY(library);
    library->getAction<TabWindow::ConfigMenu>(2)->trigger();
    m_preferences = {};

    QCOMPARE(folderShown, QString());
    QVERIFY2(confirmed, qPrintable(TesselControl::CToolTip::lastText()));
    QCOMPARE(TesselControl::CToolTip::lastText(), QString());
    const InternationalSetting units;
    QCOMPARE(int(units.tempUnit()), temperature);
    QCOMPARE(int(units.lengthUnit()), length);
    // No library: none named, none made.
    QVERIFY(LocationsSetting().managePath().isEmpty());
    QVERIFY(m_frame->preferencesDialog()->managePath().isEmpty());
    QCOMPARE(QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameUnitsWithoutLibraryTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_units_without_library.moc"
