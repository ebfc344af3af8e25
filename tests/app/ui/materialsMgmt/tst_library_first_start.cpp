// The first start of the real main window without a library folder: the
// new-library dialog opens once, the library tool bar waits for the new
// library, the preferences follow the new and the renamed library folder,
// and a library path changed in the preferences renames the all-pictures
// entry.
#include "../../frame/FrameTestApp.h"

#include "app/TServer.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/AllCollectionRename.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CPathFrame.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QFrame>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using namespace Ovrana;

// A single function plays the whole first start in order, as each step needs the state the one
// before it left: no library, then Site A, then Site B, then the announced path.
class LibraryFirstStartTest : public QObject
{
    Q_OBJECT

public:
    explicit LibraryFirstStartTest(const QString &folder)
        : m_folder(folder)
    {
    }

private slots:
    void firstStart();

private:
    // Cuts at the last bracket, so an entry such as "Site A (0/10240)" gives "Site A".
    QString allEntryName() const
    {
        const QString text = tab()->collectionColumn()->allCollectionText();
        return text.left(text.lastIndexOf(QLatin1Char('('))).trimmed();
    }
    // Looked up again on each call and null until the window has made its tab.
    MaterialsMgmt *tab() const { return m_frame->findChild<MaterialsMgmt *>(); }

    const QString m_folder;
    std::unique_ptr<EditorMainFrame> m_frame;
};

void LibraryFirstStartTest::firstStart()
{
    // The rest only makes sense without a library path, so leftover settings stop the test here.
    QVERIFY(LocationsSetting().managePath().isEmpty());
    // The managers have to exist before the main window is built.
    QVERIFY(TServer::instance() && TServer::instance()->createManagers());
    // Examples beside the program are declined.
    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        // The button is found by its object name; a dialog without one is left unanswered.
        if (QPushButton *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelBtn")))
            cancel->click();
    });
    m_frame = std::make_unique<EditorMainFrame>();
    m_frame->init();
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    // tab() comes first in the condition because it may still be null.
    QTRY_VERIFY_WITH_TIMEOUT(tab() && tab()->isInitFinished(), 10000);

    // The dialog opens some time after the tab is ready. The count below then makes sure there is
    // just one.
    QTRY_VERIFY(tab()->findChild<CreateMaterialLibDlg *>());
    QCOMPARE(tab()->findChildren<CreateMaterialLibDlg *>().size(), 1);
    CreateMaterialLibDlg *dialog = tab()->findChild<CreateMaterialLibDlg *>();
    QVERIFY(dialog->isVisible());
    QVERIFY(!tab()->toolBar()->isVisible());
    QVERIFY(!tab()->ToolBarDividerFrame->isVisible());
    QVERIFY(!tab()->CheckAllWidget->isVisible());

    QTest::keyClicks(dialog->ui.NameEdit, "Site A");
    // The library folder is made from both fields: this directory plus the typed name.
    dialog->ui.PathEdit->SetDirectory(m_folder);
    dialog->GetConfirmBtn()->click();
    // The dialog is destroyed through the event loop, so it can outlast the click for a moment.
    QTRY_VERIFY(!tab()->findChild<CreateMaterialLibDlg *>());

    QCOMPARE(LocationsSetting().managePath(), m_folder + QStringLiteral("/Site A"));
    // The preferences take the new library as their library path.
    QCOMPARE(m_frame->preferencesDialog()->managePath(), m_folder + QStringLiteral("/Site A"));
    QVERIFY(tab()->toolBar()->isVisible());
    QVERIFY(tab()->ToolBarDividerFrame->isVisible());
    // The page expected when the examples are declined.
    QCOMPARE(tab()->previewTabWidget->currentIndex(), 2);
    QCOMPARE(allEntryName(), QStringLiteral("Site A"));

    // The library folder renamed: the preferences follow.
    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        if (auto *rename = qobject_cast<AllCollectionRename *>(dialog)) {
            rename->ui.NameEdit->setText(QStringLiteral("Site B"));
            rename->GetConfirmBtn()->click();
        }
    });
    // The handler answers inside this call, so the results can be checked straight away.
    tab()->openAllPicturesRenameDialog();
    QCOMPARE(LocationsSetting().managePath(), m_folder + QStringLiteral("/Site B"));
    QCOMPARE(m_frame->preferencesDialog()->managePath(), m_folder + QStringLiteral("/Site B"));
    QCOMPARE(allEntryName(), QStringLiteral("Site B"));

    // The preferences dialog announces a new library path.
    emit m_frame->preferencesDialog()->signalMagmtPathChaged(QStringLiteral("C:\\Users\\Me\\Site Z"));
    // The name is the part after the last back slash, even where back slashes aren't the system's
    // separator.
    QCOMPARE(allEntryName(), QStringLiteral("Site Z"));

    // The handler goes first, then the window, while the application is still running.
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

int main(int argc, char *argv[])
{
    // The folder is known only inside the callback, so the test object is made there.
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        LibraryFirstStartTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_library_first_start.moc"
