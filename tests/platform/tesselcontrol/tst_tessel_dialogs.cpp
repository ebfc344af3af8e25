// The modal seam and the dialog family of the widget layer: what a click on
// each button gives back, the run log, menus and message bubbles.
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/CPopoverDialog.h"
#include "platform/tesselcontrol/CSpecialDialogWithBottom.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/CWarningDlg.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QtTest>

using namespace TesselControl;

namespace {

// A form whose confirm is refused until it is filled in.
class CheckedDialog : public CBaseDialogWithBottom
{
    Q_OBJECT

public:
    using CBaseDialogWithBottom::CBaseDialogWithBottom;
    // Starts false, so a fresh dialog refuses confirm until a test sets this.
    bool filled = false;
    // Counts attempts, including refused ones, so a refusal can be told from a confirm click that
    // never got here.
    int accepts = 0;
    int ownSlotCalls = 0;

    // The count goes up before the check. With filled false, a confirm click leaves accepts at 1
    // while result() stays 0, because the base accept(), which would end the dialog, is not
    // reached.
    void accept() override
    {
        ++accepts;
        if (filled)
            CBaseDialogWithBottom::accept();
    }

public slots:
    // Has to stay a declared slot: one test connects to it with SLOT(), which Qt looks up by name
    // at run time through the meta-object.
    void onOwnConfirm() { ++ownSlotCalls; }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the test of the same name, which then runs once per row; cleanup() runs
// after each of those runs.
class TesselDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void buttonsGiveResults_data();
    void buttonsGiveResults();
    void reconnectReachesOnlyTheSlot();
    void customButtons();
    void modalTipKeepsCallers();
    void staticMessagesAreLogged();
    void menuHandler_data();
    void menuHandler();
    void toolTipRecord();
    void nomalMessageCloseSignal_data();
    void nomalMessageCloseSignal();
    void nomalMessageStaysInside_data();
    void nomalMessageStaysInside();
    void nomalMessageLaterTimeOut();
    void nomalMessageOneLine_data();
    void nomalMessageOneLine();
    void nomalMessageAccentEdge_data();
    void nomalMessageAccentEdge();
    void popoverHidesOnClose();
    void popoverStaysOnScreen_data();
    void popoverStaysOnScreen();
    void nomalMessageInsideItsWindow();
    void contentWindowReplaces();
};

void TesselDialogsTest::cleanup()
{
    // The handlers are global and their lambdas capture locals of the test function by reference.
    // Left installed, they would be called in a later row or test with references to variables
    // that are gone.
    setSuppressedModalHandler({});
    setSuppressedMenuHandler({});
    clearModalLog();
    // The last tip's text and position are static too, and toolTipRecord() starts by expecting an
    // empty text.
    CToolTip::hideTipImmediately();
}

void TesselDialogsTest::buttonsGiveResults_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("withHandler");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("accepts");

    QTest::newRow("confirm, form filled") << "confirm" << true << true << 1 << 1;
    // The click reaches accept(), so accepts is 1, but the form is not filled and exec() still
    // gives 0.
    QTest::newRow("confirm refused by accept") << "confirm" << false << true << 0 << 1;
    QTest::newRow("cancel") << "cancel" << true << true << 0 << 0;
    QTest::newRow("close") << "close" << true << true << 0 << 0;
    // A handler that returns without ending the dialog must not leave exec() waiting; the result
    // is then 0, the same as with no handler at all.
    QTest::newRow("handler clicks nothing") << "" << true << true << 0 << 0;
    QTest::newRow("no handler") << "" << true << false << 0 << 0;
}

void TesselDialogsTest::buttonsGiveResults()
{
    QFETCH(QString, press);
    QFETCH(bool, filled);
    QFETCH(bool, withHandler);
    QFETCH(int, result);
    QFETCH(int, accepts);

    CheckedDialog dialog;
    dialog.filled = filled;
    dialog.SetCloseBtnVisible(true);
    bool stillOpenAfterRefusal = false;
    if (withHandler) {
        // The handler is called from inside exec() with the dialog being run, so captured locals
        // are still alive. A QVERIFY in here returns from the lambda only; the test function
        // carries on with its own checks afterwards.
        setSuppressedModalHandler([&](QDialog *shown) {
            auto *form = qobject_cast<CheckedDialog *>(shown);
            QVERIFY(form);
            if (press == QLatin1String("confirm"))
                form->GetConfirmBtn()->click();
            else if (press == QLatin1String("cancel"))
                form->GetCancelBtn()->click();
            else if (press == QLatin1String("close"))
                form->GetCloseBtn()->click();
            // Read inside the handler, before exec() returns. Cancel and close give 0 as well,
            // since QDialog::Rejected is 0, so the flag is looked at only for the refused confirm.
            stillOpenAfterRefusal = form->result() == 0;
        });
    }
    QCOMPARE(dialog.exec(), result);
    QCOMPARE(dialog.accepts, accepts);
    if (press == QLatin1String("confirm") && !filled)
        QVERIFY(stillOpenAfterRefusal);
}

void TesselDialogsTest::reconnectReachesOnlyTheSlot()
{
    CheckedDialog dialog;
    // Filled in on purpose: if the confirm button still reached accept(), exec() would return 1.
    // The 0 below therefore shows that ReConnect() took the old connection away and did not just
    // add a second one.
    dialog.filled = true;
    dialog.ReConnect(&dialog, &CheckedDialog::onOwnConfirm);
    setSuppressedModalHandler([](QDialog *shown) { static_cast<CheckedDialog *>(shown)->GetConfirmBtn()->click(); });
    QCOMPARE(dialog.exec(), 0);
    QCOMPARE(dialog.ownSlotCalls, 1);
    QCOMPARE(dialog.accepts, 0);

    // The string form replaces it again.
    CheckedDialog second;
    second.ReConnect(&second, SLOT(onOwnConfirm()));
    // No exec() is needed here, since click() calls the connected slot directly before it returns.
    second.GetConfirmBtn()->click();
    QCOMPARE(second.ownSlotCalls, 1);
    QCOMPARE(second.accepts, 0);
}

void TesselDialogsTest::customButtons()
{
    CBaseDialogWithBottom dialog;
    // An index without a button gives null rather than an error: 0 while there are none, and later
    // 2 and -1 when only 0 and 1 exist.
    QVERIFY(!dialog.GetNewCustomBtn(0));
    QPushButton *preview = dialog.NewCustomBtn(QStringLiteral("Preview"));
    QPushButton *more = dialog.NewCustomBtn();
    // Custom buttons are numbered from 0 in the order they were created.
    QCOMPARE(dialog.GetNewCustomBtn(0), preview);
    QCOMPARE(dialog.GetNewCustomBtn(1), more);
    QVERIFY(!dialog.GetNewCustomBtn(2));
    QVERIFY(!dialog.GetNewCustomBtn(-1));
    QCOMPARE(preview->text(), QStringLiteral("Preview"));
    // A custom button neither accepts nor rejects.
    setSuppressedModalHandler([](QDialog *shown) {
        auto *form = static_cast<CBaseDialogWithBottom *>(shown);
        // Both clicks happen in one run: the result must still be 0 after the custom button, and
        // the confirm click that follows turns it into 1.
        form->GetNewCustomBtn(0)->click();
        QVERIFY(form->result() == 0);
        form->GetConfirmBtn()->click();
    });
    QCOMPARE(dialog.exec(), 1);

    dialog.SetYesAndNoText(QStringLiteral("Yes"), QStringLiteral("No"));
    QCOMPARE(dialog.GetConfirmBtn()->text(), QStringLiteral("Yes"));
    QCOMPARE(dialog.GetCancelBtn()->text(), QStringLiteral("No"));
    dialog.SetCancelBtnVisible(false);
    // isHidden() rather than isVisible(): the dialog is not on screen here, so isVisible() would
    // be false for its children in any case.
    QVERIFY(dialog.GetCancelBtn()->isHidden());
    dialog.HideBottom();
    QVERIFY(dialog.bottomBar()->isHidden());
}

void TesselDialogsTest::modalTipKeepsCallers()
{
    CModalTipDialog tip;
    // The default label is taken from the replaceable text table, so the test compares with the
    // table and not with a fixed word.
    QCOMPARE(tip.GetConfirmBtn()->text(), CModalTipDialog::constString(CModalTipDialog::ConfirmText));
    tip.setCloseBtnVisible(true);
    QVERIFY(!tip.GetCloseBtn()->isHidden());

    // A question offers cancel unless the caller chose otherwise.
    tip.setDialogModel(CModalTipDialog::QuestionModel);
    QVERIFY(!tip.GetCancelBtn()->isHidden());
    tip.setDialogModel(CModalTipDialog::NoticeModel);
    QVERIFY(tip.GetCancelBtn()->isHidden());
    // From here on the caller has chosen. NoticeModel hid cancel a moment ago, but the switch to
    // SuccessModel must now leave it shown.
    tip.SetCancelBtnVisible(true);
    tip.setDialogModel(CModalTipDialog::SuccessModel);
    QVERIFY(!tip.GetCancelBtn()->isHidden());

    tip.SetYesAndNoText(QStringLiteral("Yes"), QStringLiteral("No"));
    tip.setContentTitle(QStringLiteral("Caution"));
    tip.setContentText(QStringLiteral("Unsaved"));
    // New labels do not change what the buttons give back: cancel still ends the run with 0 and
    // confirm with 1. The same dialog is run twice, so the first result must not stick.
    setSuppressedModalHandler([](QDialog *shown) { static_cast<CModalTipDialog *>(shown)->GetCancelBtn()->click(); });
    QCOMPARE(tip.exec(), 0);
    setSuppressedModalHandler([](QDialog *shown) { static_cast<CModalTipDialog *>(shown)->GetConfirmBtn()->click(); });
    QCOMPARE(tip.exec(), 1);

    // One text for each entry of the table, in its order; "E", the fifth, is the one ErrorText
    // must return.
    const QStringList texts{"C", "U", "Cl", "S", "E", "Ca", "I"};
    const QStringList before = CModalTipDialog::constStrings();
    CModalTipDialog::setConstStrings(texts);
    QCOMPARE(CModalTipDialog::constString(CModalTipDialog::ErrorText), QStringLiteral("E"));
    // A list that is too short is ignored as a whole, so the seven texts set before stay in force
    // and none of them is partly replaced.
    CModalTipDialog::setConstStrings(QStringList{"too", "short"});
    QCOMPARE(CModalTipDialog::constStrings(), texts);
    // The table is static and cleanup() does not reset it, so the texts saved above are put back
    // for the tests that follow.
    CModalTipDialog::setConstStrings(before);
}

void TesselDialogsTest::staticMessagesAreLogged()
{
    QStringList shown;
    // Only a CModalTipDialog gets a click. The other two dialogs are just noted and left alone,
    // which is why their calls below give 0 while the tip messages give 1.
    setSuppressedModalHandler([&shown](QDialog *dialog) {
        // The meta-object's class name includes the namespace, so the expected names below carry
        // it as well.
        shown << QString::fromLatin1(dialog->metaObject()->className());
        if (auto *tip = qobject_cast<CModalTipDialog *>(dialog)) {
            // These messages only inform, so confirm is the one choice they offer.
            QVERIFY(tip->GetCancelBtn()->isHidden());
            tip->GetConfirmBtn()->click();
        }
    });
    QCOMPARE(CModalTipDialog::ShowMessageError(QStringLiteral("Broken file")), 1);
    QCOMPARE(CModalTipDialog::ShowMessageWarn(QStringLiteral("Too many rules"), 0), 1);
    QCOMPARE(CWarningDlg::ShowMessageInfo(QStringLiteral("Prompt"), QStringLiteral("No licences")), 0);
    CSpecialDialogWithBottom special;
    special.SetTitle(QStringLiteral("Rename"));
    QCOMPARE(special.exec(), 0);
    // The extra parentheses are needed: QCOMPARE is a macro, and the commas inside the braces
    // would otherwise split the list into several macro arguments.
    QCOMPARE(shown, (QStringList{"TesselControl::CModalTipDialog", "TesselControl::CModalTipDialog",
                                 "TesselControl::CWarningDlg", "TesselControl::CSpecialDialogWithBottom"}));

    // Entries are in the order the dialogs were run, one per run, whether or not the handler
    // clicked anything.
    const QList<ModalLogEntry> log = modalLog();
    QCOMPARE(log.size(), 4);
    // The caller passed only the message; the heading comes from the text table, ErrorText here
    // and CautionText for the warning.
    QCOMPARE(log.at(0).contentTitle, CModalTipDialog::constString(CModalTipDialog::ErrorText));
    QCOMPARE(log.at(0).text, QStringLiteral("Broken file"));
    QCOMPARE(log.at(1).contentTitle, CModalTipDialog::constString(CModalTipDialog::CautionText));
    QCOMPARE(log.at(1).text, QStringLiteral("Too many rules"));
    QCOMPARE(log.at(2).className, QStringLiteral("TesselControl::CWarningDlg"));
    QCOMPARE(log.at(2).title, QStringLiteral("Prompt"));
    QCOMPARE(log.at(2).text, QStringLiteral("No licences"));
    QCOMPARE(log.at(3).title, QStringLiteral("Rename"));
    // This dialog was given a title but no message, and the log keeps the text empty instead of
    // repeating the title.
    QVERIFY(log.at(3).text.isEmpty());
    clearModalLog();
    QVERIFY(modalLog().isEmpty());
}

void TesselDialogsTest::menuHandler_data()
{
    // The key the handler looks up in the map of actions. "none" is not in the map; it means that
    // no handler is installed.
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no handler") << "none" << "";
    QTest::newRow("own action") << "second" << "second";
    QTest::newRow("sub-menu action") << "nested" << "nested";
    // A picked action counts only if it belongs to the menu or to one of its sub-menus, and is
    // enabled. Otherwise exec() returns null and nothing is triggered.
    QTest::newRow("action of another menu") << "foreign" << "";
    QTest::newRow("handler picks nothing") << "null" << "";
    QTest::newRow("disabled action") << "disabled" << "";
}

void TesselDialogsTest::menuHandler()
{
    QFETCH(QString, pick);
    QFETCH(QString, expected);

    CMenu menu;
    menu.addAction(QStringLiteral("first"));
    QAction *second = menu.addAction(QStringLiteral("second"));
    QAction *disabled = menu.addAction(QStringLiteral("disabled"));
    disabled->setEnabled(false);
    QMenu *sub = menu.addMenu(QStringLiteral("sub"));
    QAction *nested = sub->addAction(QStringLiteral("nested"));
    CMenu other;
    QAction *foreign = other.addAction(QStringLiteral("foreign"));
    // "null" maps to a null pointer, so that row installs a handler that is called but picks
    // nothing.
    const QMap<QString, QAction *> actions{{"second", second}, {"nested", nested}, {"foreign", foreign},
                                           {"disabled", disabled}, {"null", nullptr}};
    int handlerCalls = 0;
    QMenu *handed = nullptr;
    if (pick != QLatin1String("none")) {
        setSuppressedMenuHandler([&](QMenu *shown) {
            ++handlerCalls;
            handed = shown;
            return actions.value(pick);
        });
    }
    // Listens on the outer menu only. QMenu passes a sub-menu's triggered signal up to its parent
    // menu, so the nested action must be counted here once as well.
    QSignalSpy triggered(&menu, &QMenu::triggered);
    QAction *chosen = menu.exec(QPoint(10, 10));
    QAction *viaBase = nullptr;
    if (expected.isEmpty()) {
        QVERIFY(!chosen);
        QCOMPARE(triggered.count(), 0);
    } else {
        QVERIFY(chosen);
        QCOMPARE(chosen->text(), expected);
        QCOMPARE(triggered.count(), 1);
        // The overload without a position must ask the same handler and give the same action. The
        // signal count was checked before this second run, which would raise it.
        viaBase = menu.exec();
        QCOMPARE(viaBase, chosen);
    }
    // No handler gives 0 calls. A refused pick such as "foreign" gives 1, from the first exec()
    // alone. An accepted one such as "second" gives 2, because the menu is run again above.
    QCOMPARE(handlerCalls, pick == QLatin1String("none") ? 0 : (expected.isEmpty() ? 1 : 2));
    if (handlerCalls)
        QCOMPARE(handed, static_cast<QMenu *>(&menu));
}

void TesselDialogsTest::toolTipRecord()
{
    QVERIFY(CToolTip::lastText().isEmpty());
    CToolTip::showText(QPoint(40, 50), QStringLiteral("Name can not be empty"), nullptr);
    QCOMPARE(CToolTip::lastText(), QStringLiteral("Name can not be empty"));
    QCOMPARE(CToolTip::lastPos(), QPoint(40, 50));
    // The two overloads take text and position in opposite order but leave the same kind of
    // record.
    CToolTip::showText(QStringLiteral("Collection"), QPoint(7, 9));
    QCOMPARE(CToolTip::lastText(), QStringLiteral("Collection"));
    QCOMPARE(CToolTip::lastPos(), QPoint(7, 9));

    // A null position with a widget puts the tip under the widget.
    QWidget anchor;
    anchor.setGeometry(100, 200, 30, 20);
    anchor.show();
    CToolTip::showText(QPoint(), QStringLiteral("Camera range"), &anchor);
    // The anchor is 20 high, so (0, 20) is the point just under its left edge. It is mapped from
    // the widget, not written as (100, 220), because the window system may place the window
    // elsewhere.
    QCOMPARE(CToolTip::lastPos(), anchor.mapToGlobal(QPoint(0, 20)));

    // The record has to be empty right after the call, with no event loop in between.
    CToolTip::hideTipImmediately();
    QVERIFY(CToolTip::lastText().isEmpty());
    QCOMPARE(CToolTip::lastPos(), QPoint());
}

void TesselDialogsTest::nomalMessageCloseSignal_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("time-out") << false;
    QTest::newRow("close button") << true;
}

void TesselDialogsTest::nomalMessageCloseSignal()
{
    QFETCH(bool, byButton);

    QWidget window;
    window.resize(400, 300);
    window.show();
    // The QPointer turns null when the message is destroyed, which is what the wait at the end
    // looks for.
    QPointer<CNomalMessage> message = new CNomalMessage(&window);
    message->setShadowIsShow(true);
    QVERIFY(message->shadowIsShow());
    message->setMsgText(QStringLiteral("Saved"));
    message->setCloseEable(true);
    int closes = 0;
    // The receivers free it from the signal, as callers do.
    connect(message, &CNomalMessage::nomalMessageClose, &window, [&closes, message] {
        ++closes;
        // The message is still inside its own signal here, so it must not be deleted at once. The
        // event loop that QTRY_VERIFY keeps running does the deletion.
        message->deleteLater();
    });
    if (byButton) {
        message->show();
        // No time-out is set in this row, so the click is the only thing that can close the
        // message.
        message->findChild<QToolButton *>()->click();
    } else {
        message->setTimeOut(20);
        message->show();
    }
    QTRY_VERIFY(message.isNull());
    QCOMPARE(closes, 1);
}

void TesselDialogsTest::nomalMessageStaysInside_data()
{
    // In the parent's coordinates, where the parent is 400 x 300. At (380, 120), for example, only
    // 20 pixels are left to the right, so the message has to move left.
    QTest::addColumn<QPoint>("asked");
    QTest::addColumn<QString>("text");
    QTest::newRow("above the parent") << QPoint(100, -90) << QStringLiteral("Saved");
    QTest::newRow("past the right edge") << QPoint(380, 120) << QStringLiteral("Saved");
    QTest::newRow("below the parent") << QPoint(20, 400) << QStringLiteral("Saved");
    QTest::newRow("wider than the parent")
        << QPoint(-50, 10) << QStringLiteral("Cannot open \"damaged.jpg\": its image is damaged and cannot be decoded").repeated(3);
}

// A child message is clipped by its parent: wherever it is asked to go, it
// is placed whole inside, and stays inside when the parent shrinks.
void TesselDialogsTest::nomalMessageStaysInside()
{
    QFETCH(QPoint, asked);
    QFETCH(QString, text);
    QWidget window;
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *message = new CNomalMessage(&window);
    message->setMsgText(text);
    message->setCloseEable(true);
    message->customMove(asked);
    message->show();
    // A child's geometry is in its parent's coordinates, so it can be compared with the window's
    // rect() directly.
    QVERIFY(window.rect().contains(message->geometry()));
    // Fitting inside must not be bought by cutting the text: the message keeps at least the height
    // its content needs.
    QVERIFY(message->height() >= message->minimumSizeHint().height());
    window.resize(320, 260);
    QTRY_VERIFY(window.rect().contains(message->geometry()));
    // A message that fits stays where it was asked to be.
    message->customMove(QPoint(20, 30));
    // The window is 320 wide by now. A message narrower than 260 placed at x 20 ends before 280
    // and has no reason to move; a wider one may be pushed left, so its position is not checked.
    if (message->width() < 260)
        QCOMPARE(message->pos(), QPoint(20, 30));
}

void TesselDialogsTest::nomalMessageOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("closable");
    QTest::newRow("short sentence") << QStringLiteral("Not enough disk space") << true;
    QTest::newRow("sentence without close button")
        << QStringLiteral("3 pictures were imported; 2 files are not pictures") << false;
    QTest::newRow("rich text") << QStringLiteral("Saved <b>Boiler.jpg</b> to the library") << true;
}

// A sentence that fits the window's width stands on one line, whole, not
// in a narrow box of several lines; when the window becomes too narrow for
// it, it wraps inside the window.
void TesselDialogsTest::nomalMessageOneLine()
{
    QFETCH(QString, text);
    QFETCH(bool, closable);
    QWidget window;
    window.resize(1000, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *message = new CNomalMessage(&window);
    message->setMsgText(text);
    message->setCloseEable(closable);
    // The width used for centring on the next line is right only once the message has taken the
    // size of its text, so this comes after the text and the close button are set.
    message->adjustSize();
    message->customMove(QPoint((window.width() - message->width()) / 2, 64));
    message->show();
    auto *label = message->findChild<QLabel *>();
    QVERIFY(label);
    const QFontMetrics metrics(label->font());
    const int lineHeight = metrics.lineSpacing();
    // Anything below two line heights counts as one line, which leaves room for the label's
    // margins.
    QTRY_VERIFY2(label->height() < 2 * lineHeight,
                 qPrintable(QStringLiteral("%1 x %2, line %3").arg(label->width()).arg(label->height()).arg(lineHeight)));
    // Rich text is measured without its tags, as "Saved Boiler.jpg to the library". The label must
    // be at least that wide, or part of the sentence would be missing.
    QVERIFY(label->width() >= metrics.horizontalAdvance(QTextDocumentFragment::fromHtml(text).toPlainText()));
    QVERIFY(window.rect().contains(message->geometry()));

    window.resize(160, 300);
    QTRY_VERIFY(window.rect().contains(message->geometry()));
    QTRY_VERIFY(label->height() >= 2 * lineHeight);
}

// A message shown again to stay open is not closed by the time-out of the
// one it replaced.
void TesselDialogsTest::nomalMessageLaterTimeOut()
{
    QWidget window;
    window.resize(400, 300);
    window.show();
    QPointer<CNomalMessage> message = new CNomalMessage(&window);
    message->setTimeOut(50);
    message->show();
    // A time-out of 0 means stay open, and it must also stop the 50 ms one already running. The
    // 200 ms wait gives that one ample time to fire.
    message->setTimeOut(0);
    QTest::qWait(200);
    // Covers both ways to fail: a message that was deleted and one that was only hidden.
    QVERIFY(message && message->isVisible());
}

void TesselDialogsTest::nomalMessageAccentEdge_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("accent");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("information") << 0 << QString() << QColor(0x07, 0x8D, 0xF5);
    QTest::newRow("success") << 1 << QString() << QColor(0x2B, 0xB6, 0x73);
    QTest::newRow("warning") << 2 << QString() << QColor(0xF5, 0xA6, 0x23);
    QTest::newRow("error") << 3 << QString() << QColor(0xFE, 0x35, 0x6E);
    // State 0 would give the information blue; the caller's colour must win over it.
    QTest::newRow("caller's own accent") << 0 << QStringLiteral("#FE356E") << QColor(0xFE, 0x35, 0x6E);
}

// The state shows as a coloured left edge, on screen, and only there.
void TesselDialogsTest::nomalMessageAccentEdge()
{
    QFETCH(int, state);
    QFETCH(QString, accent);
    QFETCH(QColor, expected);
    QWidget window;
    window.resize(400, 300);
    auto *message = new CNomalMessage(&window);
    message->setMsgText(QStringLiteral("2 picture(s) could not be recorded"));
    message->setState(state);
    if (!accent.isEmpty())
        message->setAccentColor(accent);
    message->customMove(QPoint(20, 40));
    message->show();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // grab() draws the widget into an image, so the colours are checked as painted, not as set.
    const QImage shot = message->grab().toImage();
    const int middle = shot.height() / 2;
    // Halfway down, away from the corners. Columns 0 and 3 have the accent and column 4 does not,
    // so the edge is exactly 4 pixels wide.
    QCOMPARE(shot.pixelColor(0, middle), expected);
    QCOMPARE(shot.pixelColor(3, middle), expected);
    QVERIFY(shot.pixelColor(4, middle) != expected);
    QVERIFY(shot.pixelColor(shot.width() / 2, 0) != expected);
    QVERIFY(shot.pixelColor(shot.width() - 1, middle) != expected);
}

void TesselDialogsTest::popoverHidesOnClose()
{
    QWidget anchor;
    CPopoverDialog popover(&anchor, CPopoverDialog::RightOf);
    QCOMPARE(popover.popoverDirection(), int(CPopoverDialog::RightOf));
    // A number that is not a direction falls back to Below instead of being stored.
    popover.setPopoverDirection(42);
    QCOMPARE(popover.popoverDirection(), int(CPopoverDialog::Below));
    popover.setPopoverDirection(CPopoverDialog::Below);
    popover.setContentMargin(0);
    popover.setFixedSize(120, 64);
    // The target covers x 200 to 239, so its QRect centre is 219. Half of the fixed width of 120
    // is 60, which gives x 159; y is 100 + 20 = 120.
    popover.setTargetRect(QRectF(200, 100, 40, 20));

    struct HideWatcher : QObject
    {
        int hides = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Hide)
                ++hides;
            // False lets the event go on to the popover, so that watching does not change how it
            // hides.
            return false;
        }
    } watcher;
    popover.installEventFilter(&watcher);
    popover.show();
    // Below the target, centred on it.
    QCOMPARE(popover.pos(), QPoint(QRect(200, 100, 40, 20).center().x() - 60, 120));
    popover.close();
    QCOMPARE(watcher.hides, 1);
}

// Targets given relative to the screen's available area: x and y as a
// fraction of it, the asked side, and the side the bubble ends up on.
void TesselDialogsTest::popoverStaysOnScreen_data()
{
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("placed");

    QTest::newRow("room on the asked side") << QPointF(0.5, 0.5) << int(CPopoverDialog::RightOf)
                                            << int(CPopoverDialog::RightOf);
    QTest::newRow("right edge flips left") << QPointF(0.97, 0.5) << int(CPopoverDialog::RightOf)
                                           << int(CPopoverDialog::LeftOf);
    QTest::newRow("left edge flips right") << QPointF(0.01, 0.5) << int(CPopoverDialog::LeftOf)
                                           << int(CPopoverDialog::RightOf);
    QTest::newRow("bottom edge flips up") << QPointF(0.5, 0.97) << int(CPopoverDialog::Below)
                                          << int(CPopoverDialog::Above);
    QTest::newRow("top edge flips down") << QPointF(0.5, 0.01) << int(CPopoverDialog::Above)
                                         << int(CPopoverDialog::Below);
    // There is room below the target, so the side is kept, but a popover centred on x 0.99 would
    // pass the right edge and has to slide left.
    QTest::newRow("corner slides along") << QPointF(0.99, 0.01) << int(CPopoverDialog::Below)
                                         << int(CPopoverDialog::Below);
    // Needs both corrections: it flips to the left, and it slides up because it would reach below
    // the screen.
    QTest::newRow("low on the right edge") << QPointF(0.97, 0.98) << int(CPopoverDialog::RightOf)
                                           << int(CPopoverDialog::LeftOf);
}

void TesselDialogsTest::popoverStaysOnScreen()
{
    QFETCH(QPointF, at);
    QFETCH(int, asked);
    QFETCH(int, placed);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Subtracting half of the 20 x 16 size puts the centre of the target, not its corner, at the
    // asked fraction.
    const QRect target(area.left() + int(at.x() * area.width()) - 10, area.top() + int(at.y() * area.height()) - 8,
                       20, 16);
    QWidget anchor;
    CPopoverDialog popover(&anchor, asked);
    // A third of the area fits beside a target in the middle, where nearly half is free, but not
    // in the 3% left beyond 0.97, so the edge rows must flip.
    popover.setFixedSize(area.width() / 3, area.height() / 3);
    popover.setTargetRect(target);
    popover.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popover));

    const QRect shown = popover.frameGeometry();
    QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y())
                                                  .arg(shown.width()).arg(shown.height())));
    QCOMPARE(popover.placedDirection(), placed);
    // The flip is kept apart from the request: popoverDirection() still gives the asked side.
    QCOMPARE(popover.popoverDirection(), asked);
    QVERIFY(!shown.intersects(target));
    // The arrow's side faces the target.
    switch (placed) {
    // QRect::right() is the last column inside, left + width - 1. A target at x 100, 20 wide, ends
    // at 119, so the popover starts at 120: touching without overlap.
    case CPopoverDialog::RightOf: QCOMPARE(shown.left(), target.right() + 1); break;
    case CPopoverDialog::LeftOf: QCOMPARE(shown.right(), target.left() - 1); break;
    case CPopoverDialog::Above: QCOMPARE(shown.bottom(), target.top() - 1); break;
    default: QCOMPARE(shown.top(), target.bottom() + 1); break;
    }
    // The arrow is drawn at the target (unless the target is too close to a
    // corner for it): the pixel at its tip is not see-through.
    const QImage shot = popover.grab().toImage();
    const QPoint centre = popover.mapFromGlobal(target.center());
    const bool across = placed == CPopoverDialog::Above || placed == CPopoverDialog::Below;
    const int along = across ? centre.x() : centre.y();
    const int length = across ? shown.width() : shown.height();
    // After sliding, the target may lie opposite a corner, where the arrow cannot reach it; such a
    // row ends here with only the placing checked.
    if (along < 2 * CPopoverDialog::ArrowSize || along > length - 2 * CPopoverDialog::ArrowSize)
        return;
    QPoint tip;
    switch (placed) {
    // The arrow sits on the side facing the target, so a popover to the right has it on its left
    // edge. The pixel is taken 2 in from the edge; width - 3 is the same distance from the other
    // end.
    case CPopoverDialog::RightOf: tip = QPoint(2, centre.y()); break;
    case CPopoverDialog::LeftOf: tip = QPoint(shown.width() - 3, centre.y()); break;
    case CPopoverDialog::Above: tip = QPoint(centre.x(), shown.height() - 3); break;
    default: tip = QPoint(centre.x(), 2); break;
    }
    QVERIFY(shot.rect().contains(tip));
    QVERIFY(qAlpha(shot.pixel(tip)) > 0);
}

// A message shown for a widget lives inside that widget's window: no window
// of its own, gone when its time is up.
void TesselDialogsTest::nomalMessageInsideItsWindow()
{
    QWidget window;
    window.resize(600, 400);
    auto *inner = new QWidget(&window);
    inner->setGeometry(300, 200, 100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The widget passed is a child in a corner of the window, so the checks below can tell placing
    // by the window from placing by the widget.
    QPointer<CNomalMessage> message = CNomalMessage::showInWindow(inner, 0, QStringLiteral("Saved"), 50);
    QVERIFY(message);
    QCOMPARE(message->window(), &window);
    QVERIFY(!message->isWindow());
    QVERIFY(message->isVisible());
    QCOMPARE(message->y(), 64);
    // Centred in the 600 wide window: a message 200 wide, for example, would stand at x 200.
    QCOMPARE(message->x(), (window.width() - message->width()) / 2);
    // Looks at every top-level widget of the program, so a visible one left behind by another test
    // would fail here too.
    for (QWidget *top : QApplication::topLevelWidgets())
        QVERIFY(top == &window || !top->isVisible());
    // Nothing in this test deletes the message, so it has to free itself once its 50 ms are up.
    QTRY_VERIFY(!message);
    QVERIFY(!CNomalMessage::showInWindow(nullptr, 0, QStringLiteral("Saved"), 0));
}

void TesselDialogsTest::contentWindowReplaces()
{
    CSpecialDialogWithBottom host;
    auto *first = new QLabel(QStringLiteral("first"), host.GetSetUpUiWidget());
    host.SetContentWnd(first);
    QCOMPARE(host.ContentWnd(), static_cast<QWidget *>(first));
    auto *second = new QLabel(QStringLiteral("second"));
    host.SetContentWnd(second);
    // The second label was made without a parent; setting it as content also hands it to the
    // host's content area.
    QCOMPARE(second->parentWidget(), host.GetSetUpUiWidget());
    // The replaced widget is hidden, not deleted, so the pointer to it can still be used.
    QVERIFY(first->isHidden());
    // The new content takes the place of the old one in the layout and is not added beside it.
    QCOMPARE(host.GetSetUpUiWidget()->layout()->count(), 1);
    host.setBtnSize(24, 24);
    QCOMPARE(host.GetCloseBtn()->size(), QSize(24, 24));
    host.HideTitle();
    // The title bar is found by its object name, so it must keep the name "titleBar"; findChild()
    // would otherwise return null here.
    QVERIFY(host.findChild<QWidget *>(QStringLiteral("titleBar"))->isHidden());
}

QTEST_MAIN(TesselDialogsTest)
#include "tst_tessel_dialogs.moc"
