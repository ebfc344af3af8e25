// The library information box and the batch rename form: texts, sizes and
// buttons, the input rule of the rename fields, the names it forms and its
// host dialog's answers.
#include "app/ui/materialsMgmt/MaterialLibInfoDlg.h"
#include "app/ui/materialsMgmt/RenameDialog.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CSpecialDialogWithBottom.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

using Ovrana::MaterialLibInfoDlg;
using Ovrana::RenameDialog;

// Checks two widgets by building them, feeding them input and reading back their public members.
// Qt Test runs the private slots one after another, and a slot whose name ends in _data supplies
// the rows for the test of the same name, which then runs once per row. The information box is
// checked for its looks and its four values. The rename form is followed from typed keys, through
// the names formed from a prefix and a start number, to the dialog that hosts it. Just the last
// test installs a global modal handler, and cleanup() removes it after every run.
class LibraryInfoRenameTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void infoDialogLook();
    void infoDialogTexts();
    void renameFormStart();
    void typedInput_data();
    void typedInput();
    void numberedNames_data();
    void numberedNames();
    void hostDialog();
    void hostAnswers_data();
    void hostAnswers();
};

void LibraryInfoRenameTest::cleanup()
{
    // hostAnswers() installs a handler that captures its locals by reference. Qt Test calls
    // cleanup() after each row, failed ones included, so the handler cannot outlive those locals
    // and be called by a later dialog.
    TesselControl::setSuppressedModalHandler({});
}

void LibraryInfoRenameTest::infoDialogLook()
{
    MaterialLibInfoDlg dialog;
    QCOMPARE(dialog.size(), QSize(332, 202));
    // Equal minimum and maximum sizes mean that the user cannot resize the box.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.Title(), QStringLiteral("BasicInformation"));
    // Only the confirm button and the title bar's close button.
    QVERIFY(!dialog.GetConfirmBtn()->isHidden());
    QCOMPARE(dialog.GetConfirmBtn()->text(), QStringLiteral("ConfirmVRJ8P15E"));
    // The dialog is not shown yet, so isVisible() would be false for every button. isHidden()
    // singles out a button that was hidden on its own account.
    QVERIFY(dialog.GetCancelBtn()->isHidden());
    QVERIFY(!dialog.GetCloseBtn()->isHidden());
    QCOMPARE(dialog.GetCloseBtn()->toolTip(), QString());

    const QList<TesselControl::CLabel *> captions{dialog.CreateTimeLabel, dialog.ModifyTimeLabel,
                                                  dialog.LibLimitLabel, dialog.CurNumLabel};
    // The keys are matched to the captions by index, so both lists must keep the same order.
    const QStringList keys{QStringLiteral("CreationTimedniEGhIl"), QStringLiteral("ModifyTheTimeHkkjmLmZH"),
                           QStringLiteral("TheGalleryCapacityhmJCzWpyVN"),
                           QStringLiteral("TheCurrentNumberOfaLVMKxPpyT")};
    for (int i = 0; i < captions.size(); ++i) {
        QCOMPARE(captions[i]->text(), keys[i]);
        QCOMPARE(captions[i]->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    }
    for (TesselControl::CLabel *value : {dialog.CreateTime, dialog.ModifyTime, dialog.LibLimit, dialog.CurNum})
        QVERIFY(value->text().isEmpty());

    // A click on confirm closes it.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.GetConfirmBtn(), Qt::LeftButton);
    // A new QDialog holds Rejected as its result, so Accepted shows that the click accepted the
    // box and did not merely hide it.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

void LibraryInfoRenameTest::infoDialogTexts()
{
    MaterialLibInfoDlg dialog;
    // All four arguments are strings, so swapped ones would still compile. Four different values
    // make a mix-up show in the comparisons.
    dialog.setLibInfo(QStringLiteral("2026/01/02 03:04:05"), QStringLiteral("2026/12/15 10:00:00"),
                      QStringLiteral("10240 pictures"), QStringLiteral("0 pictures"));
    QCOMPARE(dialog.CreateTime->text(), QStringLiteral("2026/01/02 03:04:05"));
    QCOMPARE(dialog.ModifyTime->text(), QStringLiteral("2026/12/15 10:00:00"));
    QCOMPARE(dialog.LibLimit->text(), QStringLiteral("10240 pictures"));
    QCOMPARE(dialog.CurNum->text(), QStringLiteral("0 pictures"));
    // The captions are left alone.
    QCOMPARE(dialog.CreateTimeLabel->text(), QStringLiteral("CreationTimedniEGhIl"));
}

void LibraryInfoRenameTest::renameFormStart()
{
    RenameDialog form;
    QCOMPARE(form.PrefixLabel->text(), QStringLiteral("NamePrefixtPTXGFVfzW"));
    QCOMPARE(form.SuffixLabel->text(), QStringLiteral("NameStartSuffixBDztRnyqET"));
    QCOMPARE(form.ExampleLabel->text(), QStringLiteral("ExampleFactoryPpragkoEEG"));
    QCOMPARE(form.FactoryLineEdit->placeholderText(), QStringLiteral("TheFactoryhQBDlWiwkD"));
    QCOMPARE(form.NumLineEdit->placeholderText(), QStringLiteral("001"));
    // Placeholders are never values.
    QString params[2] = {QStringLiteral("x"), QStringLiteral("y")};
    // The array needs room for two strings: the prefix goes to index 0 and the number to index 1.
    // Starting from x and y proves that empty fields overwrite old contents.
    form.renameParams(params);
    QCOMPARE(params[0], QString());
    QCOMPARE(params[1], QString());
    QCOMPARE(form.prefix(), QString());
    QCOMPARE(form.startNumber(), QString());
}

void LibraryInfoRenameTest::typedInput_data()
{
    QTest::addColumn<QString>("prefixKeys");
    QTest::addColumn<QString>("numberKeys");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("number");

    QTest::newRow("plain") << "Site" << "007" << "Site" << "007";
    QTest::newRow("rule punctuation") << "a.b (1)~^!%{}#@$-_" << "12" << "a.b (1)~^!%{}#@$-_" << "12";
    QTest::newRow("separators dropped") << "a/b\\c:d" << "1" << "abcd" << "1";
    QTest::newRow("quotes and wildcards dropped") << "x*?\"<>|y" << "" << "xy" << "";
    // Digits survive on both sides of a refused key: of 1a2-3 and a trailing space, 123 remains.
    QTest::newRow("letters in the number dropped") << "P" << "1a2-3 " << "P" << "123";
    QTest::newRow("CJK kept") << QString::fromUtf8("\xe7\x8e\xb0\xe5\x9c\xba") << "5"
                              << QString::fromUtf8("\xe7\x8e\xb0\xe5\x9c\xba") << "5";
    QTest::newRow("other scripts dropped") << QString::fromUtf8("\xc3\xa9t\xc3\xa9") << "5" << "t" << "5";
    // Of 70 keys typed the first 64 stay; the surplus is ignored and does not clear the field.
    QTest::newRow("prefix capped at 64") << QString(70, QLatin1Char('a')) << "1" << QString(64, QLatin1Char('a'))
                                         << "1";
}

void LibraryInfoRenameTest::typedInput()
{
    QFETCH(QString, prefixKeys);
    QFETCH(QString, numberKeys);
    QFETCH(QString, prefix);
    QFETCH(QString, number);

    RenameDialog form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // keyClicks() sends one key event per character, so a refused character is lost alone and the
    // next is judged afresh. Setting the whole text at once would not test this.
    QTest::keyClicks(form.FactoryLineEdit, prefixKeys);
    QTest::keyClicks(form.NumLineEdit, numberKeys);
    QCOMPARE(form.prefix(), prefix);
    QCOMPARE(form.startNumber(), number);
    QString params[2];
    form.renameParams(params);
    QCOMPARE(params[0], prefix);
    QCOMPARE(params[1], number);
}

void LibraryInfoRenameTest::numberedNames_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("names");

    // The start's length sets the minimum width: 007 has three digits, so 8 becomes 008.
    QTest::newRow("padded to the start's width")
        << "Site" << "007" << 3 << QStringList{"Site007", "Site008", "Site009"};
    QTest::newRow("empty start counts from 001") << "A" << "" << 2 << QStringList{"A001", "A002"};
    // Padding never cuts a number: 98 gives width two, yet 100 keeps its three digits.
    QTest::newRow("width grows past the last number") << "B" << "98" << 3 << QStringList{"B98", "B99", "B100"};
    QTest::newRow("single digit start") << "C" << "9" << 2 << QStringList{"C9", "C10"};
    QTest::newRow("empty prefix") << "" << "1" << 2 << QStringList{"1", "2"};
    QTest::newRow("prefix with spaces") << "North wall " << "01" << 1 << QStringList{"North wall 01"};
    // Unusable input yields an empty list, not a partial one.
    QTest::newRow("non-decimal start") << "A" << "1a" << 2 << QStringList();
    QTest::newRow("negative start") << "A" << "-1" << 2 << QStringList();
    QTest::newRow("prefix outside the rule") << "a/b" << "1" << 1 << QStringList();
    // The default start 001 adds three characters: 62 + 3 = 65 is over the limit, while 61 + 3 =
    // 64 in the next row just fits.
    QTest::newRow("name longer than 64") << QString(62, QLatin1Char('x')) << "" << 1 << QStringList();
    QTest::newRow("name of exactly 64") << QString(61, QLatin1Char('x')) << "" << 1
                                        << QStringList{QString(61, QLatin1Char('x')) + "001"};
    // A count of zero gives the same empty list as refused input, so the list alone does not tell
    // a caller which it was.
    QTest::newRow("nothing to name") << "A" << "1" << 0 << QStringList();
}

void LibraryInfoRenameTest::numberedNames()
{
    QFETCH(QString, prefix);
    QFETCH(QString, start);
    QFETCH(int, count);
    QFETCH(QStringList, names);
    QCOMPARE(RenameDialog::numberedNames(prefix, start, count), names);
}

void LibraryInfoRenameTest::hostDialog()
{
    QWidget parent;
    RenameDialog *form = nullptr;
    // The host has both a Qt parent and a unique_ptr. Being declared after parent, it is destroyed
    // first and leaves the parent's child list; in the reverse order it would be deleted twice.
    std::unique_ptr<TesselControl::CSpecialDialogWithBottom> host(RenameDialog::createHostDialog(&parent, &form));
    QVERIFY(form);
    QCOMPARE(host->parentWidget(), &parent);
    QCOMPARE(host->size(), QSize(480, 252));
    QCOMPARE(host->minimumSize(), host->maximumSize());
    QCOMPARE(host->Title(), QStringLiteral("RenamingOfMaterialmcbOQrSfnJ"));
    QCOMPARE(host->ContentWnd(), form);
    // The form lies inside the host's widget tree and is deleted with it, so the test must not
    // delete it.
    QVERIFY(host->GetSetUpUiWidget()->isAncestorOf(form));
    QCOMPARE(host->GetConfirmBtn()->text(), QStringLiteral("ConfirmVRJ8P15E"));
    QCOMPARE(host->GetCancelBtn()->text(), QStringLiteral("UndoMerge"));
    QVERIFY(!host->GetConfirmBtn()->isHidden());
    QVERIFY(!host->GetCancelBtn()->isHidden());
    QVERIFY(!host->GetCloseBtn()->isHidden());
}

void LibraryInfoRenameTest::hostAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirm") << "confirm" << true;
    QTest::newRow("cancel") << "cancel" << false;
    QTest::newRow("close button") << "close" << false;
    QTest::newRow("escape") << "escape" << false;
}

void LibraryInfoRenameTest::hostAnswers()
{
    QFETCH(QString, answer);
    QFETCH(bool, confirmed);

    int runs = 0;
    // The handler answers in place of a user, who would otherwise have to end the modal run.
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        ++runs;
        auto *host = qobject_cast<TesselControl::CSpecialDialogWithBottom *>(dialog);
        // In a lambda QVERIFY returns from the lambda alone; the failure is still recorded, but
        // the test goes on after the dialog call.
        QVERIFY(host);
        auto *form = qobject_cast<RenameDialog *>(host->ContentWnd());
        QVERIFY(form);
        // The fields are filled before every answer, so the cancelling rows prove that entered
        // text is discarded.
        form->FactoryLineEdit->setText(QStringLiteral("Site"));
        form->NumLineEdit->setText(QStringLiteral("007"));
        if (answer == QLatin1String("confirm"))
            host->GetConfirmBtn()->click();
        else if (answer == QLatin1String("cancel"))
            host->GetCancelBtn()->click();
        else if (answer == QLatin1String("close"))
            host->GetCloseBtn()->click();
        else
            QTest::keyClick(host, Qt::Key_Escape);
    });
    QWidget parent;
    // These markers show whether the outputs were written: after any answer but confirm, both must
    // still read unchanged.
    QString prefix = QStringLiteral("unchanged");
    QString start = QStringLiteral("unchanged");
    QCOMPARE(RenameDialog::askRenameParams(&parent, &prefix, &start), confirmed);
    QCOMPARE(runs, 1);
    QCOMPARE(prefix, confirmed ? QStringLiteral("Site") : QStringLiteral("unchanged"));
    QCOMPARE(start, confirmed ? QStringLiteral("007") : QStringLiteral("unchanged"));
    // The host dialog is gone again.
    QVERIFY(parent.findChildren<QDialog *>().isEmpty());
}

// Widgets need a QApplication, which this macro creates before it runs the slots.
QTEST_MAIN(LibraryInfoRenameTest)
#include "tst_library_info_rename.moc"
