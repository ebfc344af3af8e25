// The library's question dialog: sizes by message length, icons, the check
// box, the line wrapping and its edge under the application's style sheet.
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QtTest>

using Ovrana::CheckBoxDialogWithButton;

// The tests drive dialogs through their setters or a simulated modal run and read the child
// widgets directly. The _data slots feed sizes() and icons(), which build a new dialog for each
// row. Only results() installs a modal handler, and only edgeUnderStyleSheet() calls show() and
// puts a style sheet on the application.
class CheckBoxDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void startState();
    void sizes_data();
    void sizes();
    void checkBoxBeforeMessageOnly();
    void icons_data();
    void icons();
    void results();
    void wrapText();
    void edgeUnderStyleSheet();
};

// Qt Test calls this after each test function and each data row, even when a check failed, so a
// handler left by results() cannot answer a later test's dialogs.
void CheckBoxDialogTest::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
}

void CheckBoxDialogTest::startState()
{
    CheckBoxDialogWithButton dialog;
    // The dialog is not shown here, so isVisible() would be false for every child; isHidden()
    // tells which children are hidden on their own account.
    QVERIFY(dialog.cusTitleWidget->isHidden());
    QVERIFY(dialog.CheckboxWidget->isHidden());
    QVERIFY(!dialog.pixmapMsg->isHidden());
    QVERIFY(dialog.pixmapLongMsg->isHidden());
    QCOMPARE(dialog.GetConfirmBtn()->text(), QStringLiteral("ConfirmVRJ8P15E"));
    QCOMPARE(dialog.GetCancelBtn()->text(), QStringLiteral("UndoMerge"));
    QCOMPARE(dialog.pixmapLabel->size(), QSize(40, 40));
    QCOMPARE(dialog.checkBoxState->size(), QSize(20, 20));
    QVERIFY(!dialog.isChecked());

    CheckBoxDialogWithButton closable(true);
    QVERIFY(!closable.cusTitleWidget->isHidden());
    QCOMPARE(closable.TitleBtn->size(), QSize(36, 36));
    closable.setTitleText(QStringLiteral("Question"));
    QCOMPARE(closable.TitleLabel->text(), QStringLiteral("Question"));
}

// The rows sit on both sides of two limits: the width goes from 400 to 500 at 40 characters and to
// 580 at 300, where the long field also takes over. The check box adds 36 to the height, but 20 to
// the width only from 40 characters up.
void CheckBoxDialogTest::sizes_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("checkBox");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("longField");

    QTest::newRow("39") << 39 << false << QSize(400, 164) << false;
    QTest::newRow("39 with box") << 39 << true << QSize(400, 200) << false;
    QTest::newRow("40") << 40 << false << QSize(500, 204) << false;
    QTest::newRow("40 with box") << 40 << true << QSize(520, 240) << false;
    QTest::newRow("299") << 299 << false << QSize(500, 204) << false;
    QTest::newRow("300") << 300 << false << QSize(580, 204) << true;
    QTest::newRow("300 with box") << 300 << true << QSize(600, 240) << true;
}

void CheckBoxDialogTest::sizes()
{
    QFETCH(int, length);
    QFETCH(bool, checkBox);
    QFETCH(QSize, size);
    QFETCH(bool, longField);

    CheckBoxDialogWithButton dialog;
    // The box has to be set before the message, because setMessage() reads its state when it works
    // out the size.
    dialog.setCheckBoxInfo(checkBox, QStringLiteral("  Do the same for the rest  "));
    dialog.setChecked(false);
    // Surrounding white space does not count.
    const QString message = QString(length, QLatin1Char('m'));
    // The padding is five characters, so row "39" passes 44 and row "299" passes 304. Counting
    // them untrimmed would push both rows into the next size.
    dialog.setMessage(QStringLiteral("  \n") + message + QStringLiteral(" \t"));
    QCOMPARE(dialog.size(), size);
    QCOMPARE(dialog.minimumSize(), size);
    // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
    QCOMPARE(dialog.maximumSize(), size);
    QCOMPARE(dialog.pixmapLongMsg->isHidden(), !longField);
    QCOMPARE(dialog.pixmapMsg->isHidden(), longField);
    if (longField)
        QCOMPARE(dialog.pixmapLongMsg->toPlainText(), message);
    else
        QCOMPARE(dialog.pixmapMsg->text(), message);
    QCOMPARE(dialog.CheckboxWidget->isHidden(), !checkBox);
    QCOMPARE(dialog.checkBoxMsg->text(), QStringLiteral("Do the same for the rest"));
}

void CheckBoxDialogTest::checkBoxBeforeMessageOnly()
{
    // The size is fixed by setMessage: a box shown afterwards keeps it.
    CheckBoxDialogWithButton dialog;
    // Seven characters fall in the smallest size. With the box set first the height would be 200,
    // as in the row "39 with box".
    dialog.setMessage(QStringLiteral("Delete?"));
    dialog.setCheckBoxInfo(true, QStringLiteral("Also the files"));
    QCOMPARE(dialog.size(), QSize(400, 164));
    QVERIFY(!dialog.CheckboxWidget->isHidden());
    dialog.setCheckBoxWidgetVisible(false);
    QVERIFY(dialog.CheckboxWidget->isHidden());
}

// Types 0 to 4 have their own pictures. The rows 7 and -1 lie beyond either end and must fall back
// to the question picture.
void CheckBoxDialogTest::icons_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("path");

    const QString base = QStringLiteral(":/Editor/Dialog/Images/Dialog/");
    QTest::newRow("success") << 0 << base + "picSuccess.svg";
    QTest::newRow("error") << 1 << base + "picError.svg";
    QTest::newRow("notice") << 2 << base + "picNotice.svg";
    QTest::newRow("question") << 3 << base + "picQuestion.svg";
    QTest::newRow("information") << 4 << base + "picInfo.svg";
    QTest::newRow("7") << 7 << base + "picQuestion.svg";
    QTest::newRow("-1") << -1 << base + "picQuestion.svg";
}

void CheckBoxDialogTest::icons()
{
    QFETCH(int, type);
    QFETCH(QString, path);
    CheckBoxDialogWithButton dialog;
    dialog.setTipIcon(type);
    QCOMPARE(dialog.tipIconPath(), path);
    // The path comparison would pass even if the picture were not among the compiled resources, so
    // the file and the label's pixmap are checked too.
    QVERIFY(QFile::exists(path));
    QVERIFY(!dialog.pixmapLabel->pixmap(Qt::ReturnByValue).isNull());
}

void CheckBoxDialogTest::results()
{
    // Confirm with the box ticked; cancel and the title's close button give 0.
    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        // The handler plays the user: it receives the dialog that exec() runs and clicks its
        // buttons, so no real input is needed.
        auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog);
        question->checkBoxState->click();
        question->GetConfirmBtn()->click();
    });
    CheckBoxDialogWithButton confirmed;
    confirmed.setCheckBoxInfo(true, QStringLiteral("Same for the rest"));
    // The handler's click toggles the box, so it has to start unticked for isChecked() to be true
    // afterwards.
    confirmed.setChecked(false);
    confirmed.setMessage(QStringLiteral("Replace the file?"));
    QVERIFY(confirmed.exec() != 0);
    QVERIFY(confirmed.isChecked());

    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        qobject_cast<CheckBoxDialogWithButton *>(dialog)->GetCancelBtn()->click();
    });
    CheckBoxDialogWithButton cancelled;
    QCOMPARE(cancelled.exec(), 0);

    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        qobject_cast<CheckBoxDialogWithButton *>(dialog)->TitleBtn->click();
    });
    CheckBoxDialogWithButton closed(true);
    QCOMPARE(closed.exec(), 0);
}

void CheckBoxDialogTest::wrapText()
{
    CheckBoxDialogWithButton dialog;
    // The limit is a pixel width, so it is measured with the dialog's own font and the test holds
    // for whatever font the machine has.
    const QFontMetrics metrics(dialog.font());
    QCOMPARE(dialog.wrapText(QStringLiteral("ab\ncd"), 10000), QStringLiteral("ab\ncd"));
    QCOMPARE(dialog.wrapText(QStringLiteral("  ab  "), 10000), QStringLiteral("ab"));
    // A line is broken right after the character that reaches the limit.
    const QString text = QStringLiteral("abcdefghij");
    // "abc" is narrower than this limit and "abcd" just reaches it, so the first break must follow
    // the "d".
    const int limit = metrics.horizontalAdvance(QStringLiteral("abcd"));
    const QString wrapped = dialog.wrapText(text, limit);
    QVERIFY(wrapped.startsWith(QStringLiteral("abcd\n")));
    QCOMPARE(QString(wrapped).remove(QLatin1Char('\n')), text);
    // Without its last character every line must be below the limit, as only that character may
    // reach it. Empty parts are skipped because a break after the very last character leaves one.
    for (const QString &line : wrapped.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY(metrics.horizontalAdvance(line.left(line.size() - 1)) < limit);
}

void CheckBoxDialogTest::edgeUnderStyleSheet()
{
    // The variable must name the source tree; otherwise the sheet is not found and the open check
    // ends the test.
    QFile sheet(qEnvironmentVariable("KORVESSA_SOURCE_DIR")
                + QStringLiteral("/platform/tesselcontrol/guiresource/Qss/Dark.qss"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    CheckBoxDialogWithButton dialog;
    dialog.setTipIcon(3);
    dialog.setCheckBoxInfo(true, QStringLiteral("Also delete the files"));
    dialog.setChecked(false);
    // The message has 38 characters, which with the check box gives the 400 by 200 expected below.
    dialog.setMessage(QStringLiteral("Move the chosen pictures to the trash?"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QImage shown = dialog.grab().toImage();
    // The sheet is taken off before the comparisons, since a failed one returns at once and would
    // leave it on the application.
    qApp->setStyleSheet(QString());
    const int w = shown.width();
    const int h = shown.height();
    // The probes count image pixels, so this also requires a device pixel ratio of 1; at 2 the
    // image would be 800 by 400.
    QCOMPARE(QSize(w, h), QSize(400, 200));
    // Every side's outer pixel row against the surface just inside it, in
    // the middle of the side and near both of its ends.
    struct Probe
    {
        QPoint edge;
        QPoint surface;
    };
    // At 400 by 200 the bottom probe compares row 199 with row 197, and the probes near the ends
    // stay six pixels away from the corner.
    const Probe probes[] = {
        {{w / 2, 0}, {w / 2, 2}},           {{6, 0}, {6, 2}},
        {{w / 2, h - 1}, {w / 2, h - 3}},   {{w - 7, h - 1}, {w - 7, h - 3}},
        {{0, h / 2}, {2, h / 2}},           {{0, 6}, {2, 6}},
        {{w - 1, h / 2}, {w - 3, h / 2}},   {{w - 1, h - 7}, {w - 3, h - 7}},
    };
    // The middle of the left side is the reference, so the edge must have one colour all the way
    // round.
    const QColor edge = shown.pixelColor(0, h / 2);
    for (const Probe &probe : probes) {
        const QString where = QStringLiteral("edge at (%1, %2)").arg(probe.edge.x()).arg(probe.edge.y());
        QVERIFY2(shown.pixelColor(probe.edge) != shown.pixelColor(probe.surface), qPrintable(where));
        QVERIFY2(shown.pixelColor(probe.edge) == edge, qPrintable(where));
    }
}

QTEST_MAIN(CheckBoxDialogTest)
#include "tst_checkboxdialog.moc"
