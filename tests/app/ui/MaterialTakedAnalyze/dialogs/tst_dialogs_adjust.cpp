/*
 * Tests a colour dialog and an image adjustment dialog through their public calls and through
 * child widgets found by object name, so renaming a child in a dialog breaks the lookup here. A
 * test sets values, acts as the user would by clicking, typing or emitting a signal, and compares
 * the dialog's answer with what its widgets show. Slots ending in _data feed rows to the slot of
 * the same name. One test answers exec() through a handler shared by TesselControl, which is taken
 * away after each run.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/AdvancedEditDialog.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/SelecColorDialog.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QtTest>

using namespace Ovrana;

class DialogsAdjustTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void colourListAndSize();
    void setColorMatchesOpaqueValue_data();
    void setColorMatchesOpaqueValue();
    void cancelOrCloseIsNotAccepted_data();
    void cancelOrCloseIsNotAccepted();
    void adjustmentEditsAcceptUpTo100_data();
    void adjustmentEditsAcceptUpTo100();
    void restoreDefaultsAndClamp();
    void restoreLinkFollowsButtons();
    void algorithmByteChoosesEntry_data();
    void algorithmByteChoosesEntry();
    void clearedEditShowsValueAgain();
};

// QtTest calls this after each test run, also after a failed one, so a handler left by
// cancelOrCloseIsNotAccepted() can't press buttons in a later test's dialog.
void DialogsAdjustTest::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
}

void DialogsAdjustTest::colourListAndSize()
{
    SelecColorDialog dialog;
    QCOMPARE(dialog.size(), QSize(370, 200));
    QCOMPARE(dialog.Title(), QStringLiteral("Color"));
    const QStringList expected = {"#FFFFFF", "#000000", "#D40000", "#FF0000", "#FFBE00", "#FFEF00",
                                  "#08FF00", "#00B442", "#00B2F6", "#0070C6", "#001F64", "#7B25A6"};
    for (const char *name : {"m_pColorCombox", "m_pAlarmColorCombox"}) {
        auto *box = dialog.findChild<QComboBox *>(QLatin1String(name));
        QVERIFY(box);
        QCOMPARE(box->count(), 12);
        QCOMPARE(box->currentIndex(), 0);
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(box->itemText(i), expected.at(i));
            // The item data is the opaque ARGB number, so "#FFEF00" is stored as 0xFFFFEF00; the
            // OR forces the alpha byte on.
            QCOMPARE(box->itemData(i).toUInt(), 0xFF000000u | QColor(expected.at(i)).rgb());
        }
    }
    auto *box = dialog.findChild<QComboBox *>(QStringLiteral("m_pColorCombox"));
    box->setCurrentIndex(5);
    QCOMPARE(dialog.getColor(), QColor(255, 239, 0));
    QCOMPARE(box->itemIcon(5).pixmap(80, 20).toImage().pixel(10, 10), QColor(255, 239, 0).rgb());
}

void DialogsAdjustTest::setColorMatchesOpaqueValue_data()
{
    QTest::addColumn<QColor>("given");
    QTest::addColumn<QColor>("result");
    QTest::newRow("red") << QColor(255, 0, 0) << QColor(255, 0, 0);
    // Alpha is left out of the match: 0, 112, 198 is "#0070C6" in the list, so the answer is that
    // entry with full alpha.
    QTest::newRow("half transparent blue") << QColor(0, 112, 198, 100) << QColor(0, 112, 198);
    QTest::newRow("unknown stays white") << QColor(1, 2, 3) << QColor(255, 255, 255);
}

void DialogsAdjustTest::setColorMatchesOpaqueValue()
{
    QFETCH(QColor, given);
    QFETCH(QColor, result);
    SelecColorDialog dialog;
    auto *box = dialog.findChild<QComboBox *>(QStringLiteral("m_pAlarmColorCombox"));
    // The spy is attached before the setters because a colour set by code must stay silent: the
    // red row moves the alarm box from entry 0 to entry 3, and still no index change may be
    // signalled.
    QSignalSpy changed(box, QOverload<int>::of(&QComboBox::currentIndexChanged));
    dialog.setColor(given);
    dialog.setAlarmColor(given);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(dialog.getColor(), result);
    QCOMPARE(dialog.getAlarmColor(), result);
    QCOMPARE(dialog.getColor().alpha(), 255);
}

void DialogsAdjustTest::cancelOrCloseIsNotAccepted_data()
{
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("result");
    QTest::newRow("confirm") << "confirm" << 1;
    QTest::newRow("cancel") << "cancel" << 0;
    QTest::newRow("close") << "close" << 0;
}

void DialogsAdjustTest::cancelOrCloseIsNotAccepted()
{
    QFETCH(QString, press);
    QFETCH(int, result);
    // The handler plays the user: during exec() it gets the shown dialog and clicks one button. It
    // has to be set before exec() and keeps its own copy of press.
    TesselControl::setSuppressedModalHandler([press](QDialog *shown) {
        auto *dialog = qobject_cast<SelecColorDialog *>(shown);
        if (press == QLatin1String("confirm"))
            dialog->GetConfirmBtn()->click();
        else if (press == QLatin1String("cancel"))
            dialog->GetCancelBtn()->click();
        else
            dialog->GetCloseBtn()->click();
    });
    SelecColorDialog dialog;
    QCOMPARE(dialog.exec(), result);
}

void DialogsAdjustTest::adjustmentEditsAcceptUpTo100_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");
    QTest::newRow("100") << "100" << true;
    QTest::newRow("7") << "7" << true;
    // A leading zero is allowed, and toInt() reads "07" as 7, so the record then holds 7.
    QTest::newRow("07") << "07" << true;
    QTest::newRow("101") << "101" << false;
    QTest::newRow("three digits") << "250" << false;
    QTest::newRow("letter") << "a" << false;
}

void DialogsAdjustTest::adjustmentEditsAcceptUpTo100()
{
    QFETCH(QString, text);
    QFETCH(bool, acceptable);
    AdvancedEditDialog dialog;
    for (const char *name :
         {"BrightnessLineEdit", "ContrastLineEdit", "SharpeningLineEdit", "NoiseReductionLevelLineEdit"}) {
        auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(name));
        // validate() may change both the text and the position, so each edit gets fresh copies.
        // Only Acceptable counts: an Intermediate answer is treated as a refusal here.
        int pos = 0;
        QString input = text;
        QCOMPARE(edit->validator()->validate(input, pos) == QValidator::Acceptable, acceptable);
    }
    // Typed and finished: record and slider follow.
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("ContrastLineEdit"));
    // setText() goes past the validator and emits no editingFinished(), so refused text such as
    // "250" does land in the edit and the signal is sent by hand; the contrast must then stay at
    // the 0 of a fresh dialog.
    edit->setText(text);
    emit edit->editingFinished();
    const int expected = acceptable ? text.toInt() : 0;
    QCOMPARE(dialog.getImageParam().contrast, expected);
    if (acceptable)
        QCOMPARE(dialog.findChild<QSlider *>(QStringLiteral("ContrastSlider"))->value(), expected);
}

void DialogsAdjustTest::restoreLinkFollowsButtons()
{
    AdvancedEditDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *link = dialog.findChild<QAbstractButton *>(QStringLiteral("restoreDefaultsLink"));
    QVERIFY(link);
    QVERIFY(link->isVisible());
    QCOMPARE(link->parentWidget(), dialog.GetConfirmBtn()->parentWidget());
    QCOMPARE(link->text(), QStringLiteral("RestoreTheDefaultFIA896K7"));
    // The link ends where a button one step past confirm would end. With preview at 100, confirm
    // at 210, a preview width of 100 and text 90 wide, the step is 110, that slot spans 320 to
    // 420, and the link, 100 wide, starts at 320. It is worked out afresh at each call because the
    // text and the dialog's size change below.
    const auto expected = [&dialog, link] {
        const QPushButton *confirm = dialog.GetConfirmBtn();
        const QPushButton *preview = dialog.GetNewCustomBtn(0);
        const int w = QFontMetrics(link->font()).horizontalAdvance(link->text());
        return QRect(2 * confirm->x() - preview->x() + preview->width() - (w + 10), confirm->y(), w + 10,
                     confirm->height());
    };
    QTRY_COMPARE(link->geometry(), expected());
    // The link is placed on every paint: a longer text and a wider dialog
    // move it with the buttons.
    link->setText(QStringLiteral("A much longer restore text"));
    dialog.setFixedSize(700, 517);
    dialog.update();
    QTRY_COMPARE(link->geometry(), expected());
    QCOMPARE(link->width(), QFontMetrics(link->font()).horizontalAdvance(link->text()) + 10);
}

void DialogsAdjustTest::restoreDefaultsAndClamp()
{
    AdvancedEditDialog dialog;
    QCOMPARE(dialog.size(), QSize(580, 517));
    QCOMPARE(dialog.Title(), QStringLiteral("SeniorEditornOlyJLpXlj"));
    QVERIFY(dialog.GetNewCustomBtn(0));
    QCOMPARE(dialog.GetNewCustomBtn(0)->text(), QStringLiteral("PreviewIRIEBBQwAcbmGwE"));
    // Brightness 150 lies above the range and must come back as 100 in the record, the slider and
    // the edit alike. The reserved 33 has to pass through unchanged.
    ImageParam param{150, 10, 20, 1, 0, 33, 40};
    dialog.setImageParam(param);
    ImageParam got = dialog.getImageParam();
    QCOMPARE(got.brightness, 100);
    QCOMPARE(dialog.findChild<QSlider *>(QStringLiteral("BrightnessSlider"))->value(), 100);
    QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("BrightnessLineEdit"))->text(), QStringLiteral("100"));
    QCOMPARE(got.reserved, 33);
    QCOMPARE(got.digitalNoiseReduction, 0);
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("ImagingAlgorithmComboBox"))->currentIndex(), 1);

    auto *link = dialog.findChild<QAbstractButton *>(QStringLiteral("restoreDefaultsLink"));
    QVERIFY(link);
    link->click();
    got = dialog.getImageParam();
    // Restoring sets the whole record, not just the sliders: the noise reduction switch goes from
    // 0 to 1 and the reserved value from 33 to 50, although setImageParam() had left both as
    // given.
    QCOMPARE(QList<int>({got.brightness, got.contrast, got.sharpening, got.algorithm, got.digitalNoiseReduction,
                         got.reserved, got.noiseReductionLevel}),
             QList<int>({50, 50, 50, 0, 1, 50, 50}));
    for (QSlider *slider : dialog.findChildren<QSlider *>())
        QCOMPARE(slider->value(), 50);
    QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("ImagingAlgorithmComboBox"))->currentIndex(), 0);
}

void DialogsAdjustTest::algorithmByteChoosesEntry_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("entry");
    // Bytes 0 and 8 select entry 0 and byte 5 selects entry 1; for those rows the box starts on
    // the other entry, so a call that did nothing would fail. Bytes 7 and 12 leave the selection
    // as it was.
    QTest::newRow("0") << 0 << 1 << 0;
    QTest::newRow("8") << 8 << 1 << 0;
    QTest::newRow("5") << 5 << 0 << 1;
    QTest::newRow("7 keeps linear") << 7 << 0 << 0;
    QTest::newRow("7 keeps histogram") << 7 << 1 << 1;
    QTest::newRow("12 keeps") << 12 << 1 << 1;
}

void DialogsAdjustTest::algorithmByteChoosesEntry()
{
    QFETCH(int, byte);
    QFETCH(int, before);
    QFETCH(int, entry);
    AdvancedEditDialog dialog;
    auto *box = dialog.findChild<QComboBox *>(QStringLiteral("ImagingAlgorithmComboBox"));
    box->setCurrentIndex(before);
    ImageParam param{50, 50, 50, std::uint8_t(byte), 1, 50, 50};
    dialog.setImageParam(param);
    QCOMPARE(box->currentIndex(), entry);
}

void DialogsAdjustTest::clearedEditShowsValueAgain()
{
    AdvancedEditDialog dialog;
    dialog.setImageParam(ImageParam{30, 40, 50, 0, 1, 50, 60});
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("SharpeningLineEdit"));
    edit->clear();
    emit edit->editingFinished();
    // The focus event is sent straight to the edit, so the test needs no shown window. Finishing
    // with empty text must not turn the sharpening into 0: the record keeps 50, and the edit shows
    // it again once focus is lost.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(edit, &out);
    QCOMPARE(edit->text(), QStringLiteral("50"));
    QCOMPARE(dialog.getImageParam().sharpening, 50);
}

QTEST_MAIN(DialogsAdjustTest)
#include "tst_dialogs_adjust.moc"
