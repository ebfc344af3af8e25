// Fields, combo boxes, switches and views of the widget layer: what users
// and the later windows rely on.
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CBeginEndCalendarWidget.h"
#include "platform/tesselcontrol/CMonthTimeEditPopup.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CDropDownPushButton.h"
#include "platform/tesselcontrol/CDropListView.h"
#include "platform/tesselcontrol/CFancyLineEdit.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "platform/tesselcontrol/CFixedContentLineEdit.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CPathFrame.h"
#include "platform/tesselcontrol/CRadioIconGroup.h"
#include "platform/tesselcontrol/CRangeCalendarPopup.h"
#include "platform/tesselcontrol/CRegExpValidator.h"
#include "platform/tesselcontrol/CScrollBarDelegate.h"
#include "platform/tesselcontrol/CSearchLine.h"
#include "platform/tesselcontrol/CSwitchControl.h"
#include "platform/tesselcontrol/CTableView.h"
#include "platform/tesselcontrol/CTreeView.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/tesselcontrol/RangeDateTimeEdit.h"
#include "platform/tesselcontrol/TesselGui.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QToolButton>
#include <QtTest>

using namespace TesselControl;

// Each slot is one Qt Test function, and a slot ending in _data fills the table that its namesake
// then runs through row by row. Widgets are built on the stack inside the slot, so no widget state
// passes from one test to the next. What does outlive a slot is global: the two hooks reset in
// cleanup() and the static placeholder text that rangeField() borrows.
class TesselFieldsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void disabledEntryIsSkipped();
    void itemEnableOutOfRange();
    void comboEntriesCarryTexts();
    void clearButtonEmptiesChoice();
    void switchEmitsOnChangeOnly();
    void radioGroupNumbersInAddingOrder();
    void lineEditSignals();
    void fancyButtonAndLabels();
    void fieldTextLimit_data();
    void fieldTextLimit();
    void searchModes_data();
    void searchModes();
    void validator_data();
    void validator();
    void pathFrameAsksTheChooser();
    void rangeField();
    void rangeCalendarChecks();
    void rangeCalendarNamesTheDate_data();
    void rangeCalendarNamesTheDate();
    void dropDownButtonRunsMenuThroughSeam();
    void iconPropertiesFollowState();
    void scrollBarDelegate();
    void columnFollowsContents();
    void tableNoDataPicture();
};

// Qt Test runs this after each test function and after each data row, also when a failed check has
// returned early. That makes it the right place to undo global state.
void TesselFieldsTest::cleanup()
{
    setSuppressedMenuHandler({});
    // The chooser set in pathFrameAsksTheChooser() captures that function's locals by reference,
    // so it must not stay installed once the function has returned.
    setPathChooser({});
}

// Covers both ways a user can reach an entry, the keyboard and the drop list, and then checks that
// enabling the entry brings it back.
void TesselFieldsTest::disabledEntryIsSkipped()
{
    CComboBox combo;
    for (const char *text : {"Maximum", "Minimum", "Average", "Difference"})
        combo.AddItem(QString::fromLatin1(text));
    combo.show();
    combo.setCurrentIndex(1);
    combo.setFocus();
    combo.setItemEnable(2, false);
    QVERIFY(!combo.isItemEnabled(2));

    // Keys step over the disabled entry.
    QTest::keyClick(&combo, Qt::Key_Down);
    // Down from 1 would land on 2. That entry is disabled, so the choice goes on to 3, and Up
    // makes the same jump back from 3 to 1.
    QCOMPARE(combo.currentIndex(), 3);
    QTest::keyClick(&combo, Qt::Key_Up);
    QCOMPARE(combo.currentIndex(), 1);

    // A click on it in the drop list changes nothing.
    combo.showPopup();
    QListView *list = combo.dropListView();
    // The entry's rectangle is worth asking for only when the list is up, so the test waits for it
    // instead of assuming that showPopup() has finished.
    QTRY_VERIFY(list->isVisible());
    const QRect entry = list->visualRect(combo.model()->index(2, 0));
    // visualRect() answers in viewport coordinates, so the click has to go to the viewport and not
    // to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
    QCOMPARE(combo.currentIndex(), 1);
    combo.hidePopup();

    combo.setItemEnable(2, true);
    QVERIFY(combo.isItemEnabled(2));
    QTest::keyClick(&combo, Qt::Key_Down);
    // The same key press from 1 that skipped to 3 before now stops at 2.
    QCOMPARE(combo.currentIndex(), 2);
}

void TesselFieldsTest::itemEnableOutOfRange()
{
    CBaseComboBox combo;
    combo.addItems({"a", "b"});
    combo.setItemEnable(5, false);
    combo.setItemEnable(-1, false);
    // With two entries the valid rows are 0 and 1. Neither 5 nor -1 may be clamped or wrapped onto
    // one of them, so both must still be enabled.
    QVERIFY(combo.isItemEnabled(0));
    QVERIFY(combo.isItemEnabled(1));
    // A row that does not exist reads as disabled, although nothing was stored for it.
    QVERIFY(!combo.isItemEnabled(5));

    // A foreign model keeps the library's list view and ignores the call.
    QStringListModel names(QStringList{"x", "y"});
    combo.setModel(&names);
    QCOMPARE(combo.view(), static_cast<QAbstractItemView *>(combo.dropListView()));
    combo.setItemEnable(0, false);
    // The answer stays true because the call before it had no effect on a model the combo did not
    // make.
    QVERIFY(combo.isItemEnabled(0));
}

void TesselFieldsTest::comboEntriesCarryTexts()
{
    CComboBox combo;
    combo.AddItem(QStringLiteral("Rule 1"), QStringLiteral("Rectangle rule"));
    // The third argument is the entry's user data. It is read back below through itemData()
    // without a role, which means Qt::UserRole.
    combo.AddItem(QStringLiteral("Rule 2"), QStringLiteral("#2"), 42);
    QCOMPARE(combo.itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("Rectangle rule"));
    QCOMPARE(combo.itemData(1, CComboBox::SecondTextRole).toString(), QStringLiteral("#2"));
    QCOMPARE(combo.itemData(1).toInt(), 42);
    combo.dropListView()->setItemHeight(28);
    // The height set on the view decides the row's size hint, whatever the font would ask for.
    QCOMPARE(combo.dropListView()->sizeHintForRow(0), 28);
}

void TesselFieldsTest::clearButtonEmptiesChoice()
{
    CBaseComboBox combo;
    combo.addItems({"Red", "Green"});
    combo.setCurrentIndex(1);
    combo.resize(160, 32);
    combo.show();
    // The inner buttons are reached by object name, so renaming them in the widget breaks this
    // test at the check below and not with a null pointer.
    auto *clear = combo.findChild<QAbstractButton *>(QStringLiteral("clearButton"));
    auto *arrow = combo.findChild<QAbstractButton *>(QStringLiteral("arrowButton"));
    QVERIFY(clear && arrow);
    // Enter and Leave are sent by hand because a real pointer may not be over the window.
    // sendEvent() delivers at once, so the result can be checked on the next line.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&combo, &enter);
    // isHidden() looks at the button's own flag, whereas isVisible() would also depend on the
    // state of its parents.
    QVERIFY(clear->isHidden()); // clearing not allowed yet
    combo.setClearEnable(true);
    QCoreApplication::sendEvent(&combo, &enter);
    // Allowing the clearing is not enough by itself here: a second Enter follows it, and then the
    // clear button takes the place of the arrow.
    QVERIFY(!clear->isHidden());
    QVERIFY(arrow->isHidden());
    clear->click();
    // An index of -1 is how a combo box says that nothing is chosen. The entries themselves stay
    // in the list.
    QCOMPARE(combo.currentIndex(), -1);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&combo, &leave);
    QVERIFY(clear->isHidden());
    QVERIFY(!arrow->isHidden());
}

void TesselFieldsTest::switchEmitsOnChangeOnly()
{
    CSwitchControl control;
    QSignalSpy toggled(&control, &CSwitchControl::toggled);
    // A new switch is off, so this first call is a real change and counts one signal.
    control.setToggle(true);
    QCOMPARE(toggled.count(), 1);
    QCOMPARE(toggled.at(0).at(0).toBool(), true);
    control.setToggle(true);
    // Setting the value it already has adds nothing, so the count stays at 1.
    QCOMPARE(toggled.count(), 1);
    control.resize(36, 20);
    control.show();
    // mouseClick() without a position hits the middle of the widget, which is why the switch is
    // given a size first.
    QTest::mouseClick(&control, Qt::LeftButton);
    QVERIFY(!control.isToggled());
    QCOMPARE(toggled.count(), 2);
    QCOMPARE(toggled.at(1).at(0).toBool(), false);
}

void TesselFieldsTest::radioGroupNumbersInAddingOrder()
{
    CRadioIconGroup group;
    const QString icon = QStringLiteral(":/TesselControl/Images/check.svg");
    group.addButton(icon, icon, icon, icon, icon);
    group.addButton(icon, icon, icon, icon, icon);
    // Icon buttons and text items share one numbering: the two buttons are 0 and 1, and this item
    // becomes 2.
    group.addItem(QStringLiteral("Unknown"));
    group.setButtonSize(24, 24);
    QCOMPARE(group.count(), 3);
    QCOMPARE(group.button(0)->size(), QSize(24, 24));
    group.setCheckedItem(0);
    QCOMPARE(group.checkedItem(), 0);
    // Only 0 to 2 exist. A number outside them leaves the earlier choice in place and does not
    // uncheck the group.
    group.setCheckedItem(7);
    QCOMPARE(group.checkedItem(), 0);
    QSignalSpy clicked(&group, &CRadioGroup::buttonClicked);
    group.show();
    QTest::mouseClick(group.button(1), Qt::LeftButton);
    group.button(2)->click();
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(clicked.at(0).at(0).toInt(), 1);
    QCOMPARE(clicked.at(1).at(0).toInt(), 2);
    // Button 1 was clicked first and then 2. The last click decides, so the group holds one
    // choice.
    QCOMPARE(group.checkedItem(), 2);
    // Checking by program is not a click.
    group.setCheckedItem(0);
    QCOMPARE(clicked.count(), 2);
}

void TesselFieldsTest::lineEditSignals()
{
    // The window is the edit's parent and deletes it, so the plain new below needs no delete.
    QWidget window;
    auto *edit = new CLineEdit(&window);
    window.show();
    QSignalSpy focusIn(edit, &CLineEdit::SignalFocusIn);
    QSignalSpy focusOut(edit, &CLineEdit::SignalFousOut);
    QSignalSpy enter(edit, &CLineEdit::SignalEnterClicked);
    QSignalSpy finished(edit, &CLineEdit::SignalEditingFinished);
    // The focus events are sent directly so that the counts do not depend on whether the window
    // system has made the window active.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    QCOMPARE(focusIn.count(), 1);
    QTest::keyClicks(edit, QStringLiteral("Camera"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(enter.count(), 1);
    // Counted before focus is lost, because a line edit can also finish editing at that moment.
    // One Return gives one signal of each kind.
    QCOMPARE(finished.count(), 1);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(edit, &out);
    QCOMPARE(focusOut.count(), 1);
    // The signal brings the text along, so a receiver need not ask the edit for it.
    QCOMPARE(focusOut.at(0).at(0).toString(), QStringLiteral("Camera"));

    edit->setPlaceholder(QStringLiteral("Please enter"));
    QCOMPARE(edit->placeholder(), QStringLiteral("Please enter"));
    edit->setPHTextMarginLeft(12);
    QCOMPARE(edit->getPHTextMarginLeft(), 12);
    edit->setModelColor(8, QColor(32, 37, 45));
    edit->setModelColor(2, QColor(7, 141, 245));
    QCOMPARE(edit->modelColor(2), QColor(7, 141, 245));
    // The colour set for state 2 ends up in the style sheet as lower-case hex: 7, 141 and 245
    // become 07, 8d and f5. It is the border used while the edit has focus.
    QVERIFY(edit->styleSheet().contains(QStringLiteral(":focus{border:1px solid #078df5;}")));
}

void TesselFieldsTest::fancyButtonAndLabels()
{
    CFixedContentLineEdit edit;
    edit.resize(200, 32);
    // The button starts hidden, and setting a picture does not stand in for SetButtonVisible().
    QVERIFY(!edit.IsButtonVisible());
    edit.SetButtonPixmap(QStringLiteral(":/TesselControl/Images/folder.svg"), QSize(24, 24));
    edit.SetButtonVisible(true);
    QVERIFY(edit.IsButtonVisible());
    edit.SetLabelText(CFancyLineEdit::Right, QStringLiteral("W"));
    // The side is written as an enum value and read back as 1, which pins Right to that number.
    QCOMPARE(edit.LabelText(1), QStringLiteral("W"));
    // The button picture alone is 24 wide and the label adds to it. The right text margin has to
    // be larger than 24, or typed text would run underneath them.
    QVERIFY(edit.textMargins().right() > 24);
    // 9 names no side. Writing to it is dropped, and reading from it gives an empty text.
    edit.SetLabelText(9, QStringLiteral("ignored"));
    QVERIFY(edit.LabelText(9).isEmpty());
    QSignalSpy right(&edit, &CFancyLineEdit::SignalRightButtonClicked);
    QSignalSpy sided(&edit, &CFancyLineEdit::SignalButtonClicked);
    edit.GetButton()->click();
    QCOMPARE(right.count(), 1);
    // One click raises both signals: the one for the right side only, and the general one that
    // carries the side as its argument.
    QCOMPARE(sided.count(), 1);
    QCOMPARE(sided.at(0).at(0).value<CFancyLineEdit::Side>(), CFancyLineEdit::Right);
}

void TesselFieldsTest::fieldTextLimit_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("within") << 1 << 10 << "short" << "short";
    // With a limit of 5 the first five letters are kept and the last two key presses are dropped.
    QTest::newRow("cut at the limit") << 1 << 5 << "remarks" << "remar";
    // A limit of 0 switches the check off. It does not mean an empty field.
    QTest::newRow("no limit") << 1 << 0 << "remarks" << "remarks";
    // The first number is the edit type. Type 0 drops the Return between the letters, so "a",
    // Return, "b" leaves "ab", while type 1 keeps the line break in the row below.
    QTest::newRow("one paragraph ignores Enter") << 0 << 20 << "a\nb" << "ab";
    QTest::newRow("several lines") << 1 << 20 << "a\nb" << "a\nb";
}

void TesselFieldsTest::fieldTextLimit()
{
    QFETCH(int, type);
    QFETCH(int, limit);
    QFETCH(QString, typed);
    QFETCH(QString, kept);

    CFieldTextEdit field;
    field.setTextEditType(type);
    field.setMaxNum(limit);
    field.show();
    field.setFocus();
    // The text is typed key by key, since the limit is meant for typing and a line break has to
    // arrive as a press of Return.
    for (const QChar c : typed) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(&field, Qt::Key_Return);
        else
            QTest::keyClicks(&field, QString(c));
    }
    QCOMPARE(field.toPlainText(), kept);
    QSignalSpy out(&field, &CTextEdit::SignalFousOut);
    QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(&field, &focusOut);
    QCOMPARE(out.count(), 1);
    // The text sent on leaving is the one after the limit was applied, not what was typed.
    QCOMPARE(out.at(0).at(0).toString(), kept);
}

void TesselFieldsTest::searchModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("whileTyping");
    // The second number is how often the filter signal comes while three letters are typed: once
    // per letter in mode 0, not at all in mode 1.
    QTest::newRow("live filter") << 0 << 3;
    QTest::newRow("on Enter") << 1 << 0;
}

void TesselFieldsTest::searchModes()
{
    QFETCH(int, mode);
    QFETCH(int, whileTyping);
    CSearchLine search;
    search.setDropMode(mode);
    QSignalSpy filter(&search, &CSearchLine::SignalFilterChanged);
    QTest::keyClicks(&search, QStringLiteral("abc"));
    QCOMPARE(filter.count(), whileTyping);
    QTest::keyClick(&search, Qt::Key_Return);
    // Return adds nothing in mode 0, where the filter already had "abc", so the count stays 3. In
    // mode 1 it sends the first and only signal.
    QCOMPARE(filter.count(), mode == 0 ? 3 : 1);
    QCOMPARE(filter.last().at(0).toString(), QStringLiteral("abc"));
    // Clearing always shows everything again.
    search.clear();
    // Looks at the last signal and not at the count, so the check holds for both modes.
    QCOMPARE(filter.last().at(0).toString(), QString());
}

void TesselFieldsTest::validator_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("fixed");

    QTest::newRow("plain name") << "Report 2026" << int(QValidator::Acceptable) << "Report 2026";
    QTest::newRow("slash") << "a/b" << int(QValidator::Invalid) << "ab";
    QTest::newRow("several forbidden") << "a<b>:c" << int(QValidator::Invalid) << "abc";
    // One character over the limit of 64 is refused, and fixup cuts it back to 64. The next row
    // sits exactly on the limit and passes unchanged.
    QTest::newRow("too long") << QString(65, QLatin1Char('x')) << int(QValidator::Invalid) << QString(64, QLatin1Char('x'));
    QTest::newRow("exactly 64") << QString(64, QLatin1Char('x')) << int(QValidator::Acceptable)
                                << QString(64, QLatin1Char('x'));
}

void TesselFieldsTest::validator()
{
    QFETCH(QString, input);
    QFETCH(int, state);
    QFETCH(QString, fixed);
    // After the C++ escapes the pattern is a character class that matches one backslash, slash,
    // colon, asterisk, question mark, double quote, angle bracket or bar. Here the expression
    // names what is forbidden, not what is allowed.
    CRegExpValidator validator(64, QStringLiteral("[\\\\/:*?\"<>|]"));
    int pos = 0;
    QString text = input;
    QCOMPARE(int(validator.validate(text, pos)), state);
    // fixup runs on accepted inputs too and must leave them as they are.
    validator.fixup(text);
    QCOMPARE(text, fixed);

    // As a line edit's validator it keeps forbidden characters out.
    CLineEdit edit;
    // setValidator() does not take ownership. The edit is declared after the validator and so is
    // destroyed before it.
    edit.setValidator(&validator);
    // The slash would make the text invalid, so that key press is refused and "b" is added
    // straight after "a".
    QTest::keyClicks(&edit, QStringLiteral("a/b"));
    QCOMPARE(edit.text(), QStringLiteral("ab"));
}

void TesselFieldsTest::pathFrameAsksTheChooser()
{
    CPathFrame frame;
    frame.SetFileMode(QFileDialog::Directory);
    frame.SetDirectory(QStringLiteral("/home/user/Pictures"));
    QCOMPARE(frame.GetDirectory(), QStringLiteral("/home/user/Pictures"));
    QSignalSpy selected(&frame, &CPathFrame::SignalPathSelected);

    // Offscreen without a chooser: a cancel.
    frame.GetPathSelBtn()->click();
    // A cancel must leave no trace: no signal, and the directory as it was before the click.
    QCOMPARE(selected.count(), 0);
    QCOMPARE(frame.GetDirectory(), QStringLiteral("/home/user/Pictures"));

    QString askedDir;
    int askedMode = -1;
    // The hook replaces the file dialog, which would block the test. It notes what it was asked
    // for, so the start directory and the file mode can be checked as well as the answer.
    setPathChooser([&](QWidget *, const QString &, const QString &dir, int mode) {
        askedDir = dir;
        askedMode = mode;
        return QStringLiteral("/data/library");
    });
    frame.GetPathSelBtn()->click();
    QCOMPARE(askedDir, QStringLiteral("/home/user/Pictures"));
    QCOMPARE(askedMode, int(QFileDialog::Directory));
    QCOMPARE(frame.GetDirectory(), QStringLiteral("/data/library"));
    // The cancelled click sent nothing, so this one signal belongs to the chosen path.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(frame.GetPathSelEdit()->text(), QStringLiteral("/data/library"));
}

void TesselFieldsTest::rangeField()
{
    // The placeholder is a static member, so it is shared by the fields. The old text is kept here
    // and put back below.
    const QString before = RangeDateTimeEdit::m_beginPlaceholder;
    RangeDateTimeEdit::m_beginPlaceholder = QStringLiteral("Any");
    CRangeDateTimeEdit field;
    QDateTime begin;
    QDateTime end;
    field.GetDateTimeRange(begin, end);
    QVERIFY(begin.isNull() && end.isNull());
    QCOMPARE(field.findChild<CLineEdit *>(QStringLiteral("beginEdit"))->placeholder(), QStringLiteral("Any"));
    RangeDateTimeEdit::m_beginPlaceholder = before;

    const QDateTime from(QDate(2026, 3, 1), QTime(8, 0));
    const QDateTime to(QDate(2026, 3, 2), QTime(18, 30));
    QSignalSpy changed(&field, &CRangeDateTimeEdit::SignalDateTimeRangeChanged);
    // A range that ends before it begins is refused with false, and it must not send a signal
    // either, as the count at the end shows.
    QVERIFY(!field.SetDateTimeRange(to, from));
    QVERIFY(field.SetDateTimeRange(from, to));
    field.GetDateTimeRange(begin, end);
    QCOMPARE(begin, from);
    QCOMPARE(end, to);
    QCOMPARE(field.findChild<CLineEdit *>(QStringLiteral("endEdit"))->text(), QStringLiteral("2026-03-02 18:30:00"));
    field.ClearContent();
    field.GetDateTimeRange(begin, end);
    QVERIFY(begin.isNull() && end.isNull());
    // One signal for the accepted range and one for clearing it. The refused call would have made
    // it three.
    QCOMPARE(changed.count(), 2);
}

void TesselFieldsTest::rangeCalendarChecks()
{
    CRangeDateTimeEdit field;
    field.show();
    field.showCalendar();
    CRangeCalendarPopup *popup = field.calendarPopup();
    QVERIFY(popup);
    // Headings use the program's month names.
    QVERIFY(popup->monthHeading(0).startsWith(CMonthTimeEditPopup::monthFormat().value(QDate::currentDate().month() - 1)));

    // Yesterday is used so that the times lie in the past at whatever hour the test runs.
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The popup takes a reversed range without complaint, as its checks run on confirm. The
    // field's own SetDateTimeRange() refuses such a pair directly.
    popup->setRange(QDateTime(yesterday, QTime(12, 0)), QDateTime(yesterday, QTime(8, 0)));
    popup->confirmButton()->click();
    QCOMPARE(popup->errorText(), CBeginEndCalendarWidget::m_beginEndError);
    QDateTime begin;
    QDateTime end;
    field.GetDateTimeRange(begin, end);
    // A refused confirm must not reach the field, which therefore still has no range.
    QVERIFY(begin.isNull());

    // Start and end are both in the future here, yet the message is the one about the start, so
    // that check has to come before the one on the end.
    popup->setRange(QDateTime(QDate::currentDate().addDays(3), QTime(0, 0)),
                    QDateTime(QDate::currentDate().addDays(4), QTime(0, 0)));
    popup->confirmButton()->click();
    QCOMPARE(popup->errorText(), CBeginEndCalendarWidget::m_currentError);
    // The start is in the past and only the end lies ahead, which leaves the end check as the one
    // that can fail.
    popup->setRange(QDateTime(yesterday, QTime(0, 0)), QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    popup->confirmButton()->click();
    QCOMPARE(popup->errorText(), CBeginEndCalendarWidget::m_endFutureError);

    popup->setRange(QDateTime(yesterday, QTime(8, 0)), QDateTime(yesterday, QTime(12, 0)));
    popup->confirmButton()->click();
    // A good range also has to wipe the message left by the three failures before it.
    QVERIFY(popup->errorText().isEmpty());
    field.GetDateTimeRange(begin, end);
    QCOMPARE(begin, QDateTime(yesterday, QTime(8, 0)));
    QCOMPARE(end, QDateTime(yesterday, QTime(12, 0)));
}

void TesselFieldsTest::rangeCalendarNamesTheDate_data()
{
    // Days moved with the arrow keys from today in the begin and the end
    // calendar; the message the confirm then shows.
    QTest::addColumn<int>("beginDays");
    QTest::addColumn<int>("endDays");
    QTest::addColumn<QString>("message");
    // The start stays on today and the end moves to tomorrow, so only the end is too late.
    QTest::newRow("end after today") << 0 << 1 << CBeginEndCalendarWidget::m_endFutureError;
    QTest::newRow("start after now") << 1 << 2 << CBeginEndCalendarWidget::m_currentError;
    // Both days are past, so the order is the one thing wrong with them.
    QTest::newRow("end before start") << -1 << -2 << CBeginEndCalendarWidget::m_beginEndError;
    // An empty message stands for a confirm that is accepted.
    QTest::newRow("today") << 0 << 0 << QString();
}

void TesselFieldsTest::rangeCalendarNamesTheDate()
{
    QFETCH(int, beginDays);
    QFETCH(int, endDays);
    QFETCH(QString, message);
    CRangeDateTimeEdit field;
    field.resize(300, 32);
    field.show();
    // The popup is opened and clicked for real below, so the window has to be on screen before the
    // mouse events are sent.
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    auto *endEdit = field.findChild<CLineEdit *>(QStringLiteral("endEdit"));
    QVERIFY(endEdit);
    QTest::mouseClick(endEdit, Qt::LeftButton);
    CRangeCalendarPopup *popup = field.calendarPopup();
    QVERIFY(popup && popup->isVisible());
    // The loop below takes the first calendar found as the begin and the second as the end. It
    // relies on the order in which the popup holds its children.
    const QList<QCalendarWidget *> calendars = popup->findChildren<QCalendarWidget *>();
    QCOMPARE(calendars.size(), 2);
    const int days[2] = {beginDays, endDays};
    for (int side = 0; side < 2; ++side) {
        // The day grid inside QCalendarWidget is an item view, and that view is what handles the
        // arrow keys.
        auto *grid = calendars[side]->findChild<QAbstractItemView *>();
        QVERIFY(grid);
        for (int step = 0; step < qAbs(days[side]); ++step)
            QTest::keyClick(grid, days[side] > 0 ? Qt::Key_Right : Qt::Key_Left);
        // Shows that the calendar started from today and that the keys arrived, also where the
        // step crosses into another month.
        QCOMPARE(calendars[side]->selectedDate(), QDate::currentDate().addDays(days[side]));
    }
    // Position and size are taken before the confirm, to compare with once the message is showing.
    const QRect confirmAt = popup->confirmButton()->geometry();
    const QSize popupSize = popup->size();
    QTest::mouseClick(popup->confirmButton(), Qt::LeftButton);
    QCOMPARE(popup->errorText(), message);
    // An accepted range closes the popup, so the layout checks further down apply to the refused
    // rows only.
    if (message.isEmpty()) {
        QVERIFY(!popup->isVisible());
        return;
    }
    QVERIFY(popup->isVisible());
    // The message appears without moving the button or growing the popup.
    QTest::qWait(20);
    QCOMPARE(popup->confirmButton()->geometry(), confirmAt);
    QCOMPARE(popup->size(), popupSize);
    auto *label = popup->findChild<QLabel *>(QStringLiteral("errorLabel"));
    QVERIFY(label && label->isVisible());
    // The whole message fits its row.
    QVERIFY(label->heightForWidth(label->width()) <= label->height());
}

void TesselFieldsTest::dropDownButtonRunsMenuThroughSeam()
{
    CDropDownPushButton button;
    QMenu menu;
    QAction *byTime = menu.addAction(QStringLiteral("By time"));
    button.setMenu(&menu);
    QCOMPARE(button.menu(), &menu);
    QSignalSpy triggered(byTime, &QAction::triggered);
    // A menu normally runs its own event loop until the user picks something, which would hang the
    // test. The handler takes its place and returns the picked action at once.
    setSuppressedMenuHandler([byTime](QMenu *) { return byTime; });
    button.show();
    // Pressing is enough to run the menu, and no release is sent. The button must still come up by
    // itself afterwards, or it would stay drawn as pressed.
    QTest::mousePress(&button, Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);
    QVERIFY(!button.isDown());
}

void TesselFieldsTest::iconPropertiesFollowState()
{
    CIconPushButton button;
    button.setCheckable(true);
    // One property as an icon, one as a picture file.
    QPixmap upPicture(8, 8);
    upPicture.fill(Qt::green);
    // The folder and the picture in it are removed when the test ends, so the file exists for as
    // long as the button may need it.
    QTemporaryDir folder;
    const QString down = folder.filePath(QStringLiteral("down.png"));
    QPixmap downPicture(8, 8);
    downPicture.fill(Qt::blue);
    QVERIFY(downPicture.save(down));
    button.setProperty("m_normalIcon", QIcon(upPicture));
    button.setProperty("m_checkedNormalIcon", down);
    // The cache key identifies an icon's contents. A different key when checked and the same key
    // after unchecking show the switch there and back without comparing pixels.
    const qint64 normalKey = button.icon().cacheKey();
    QVERIFY(!button.icon().isNull());
    button.setChecked(true);
    QVERIFY(button.icon().cacheKey() != normalKey);
    button.setChecked(false);
    QCOMPARE(button.icon().cacheKey(), normalKey);
}

void TesselFieldsTest::scrollBarDelegate()
{
    QListView view;
    QStringListModel rows;
    QStringList texts;
    // 200 rows in a view 100 pixels high are sure to need scrolling, so the vertical bar has a
    // range to test.
    for (int i = 0; i < 200; ++i)
        texts << QString::number(i);
    rows.setStringList(texts);
    view.setModel(&rows);
    view.resize(120, 100);
    CScrollBarDelegate delegate(&view);
    // The number is read as an orientation: 2 hides the vertical bar and leaves the horizontal one
    // alone. The call with true further down hides the horizontal one as well.
    delegate.hideScrollBar(2);
    QVERIFY(delegate.isScrollBarHidden(Qt::Vertical));
    QVERIFY(!delegate.isScrollBarHidden(Qt::Horizontal));
    QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    view.show();
    QScrollBar *overlay = delegate.overlayScrollBar(Qt::Vertical);
    QVERIFY(overlay);
    // The range is known only after the view has laid out its rows, so this waits for it.
    QTRY_VERIFY(overlay->maximum() > 0);
    QVERIFY(overlay->isVisible());
    overlay->setValue(10);
    // The real bar is hidden but still does the scrolling, so a move of the overlay has to reach
    // it.
    QCOMPARE(view.verticalScrollBar()->value(), 10);
    delegate.hideScrollBar(true);
    QVERIFY(delegate.isScrollBarHidden(Qt::Horizontal));
}

void TesselFieldsTest::columnFollowsContents()
{
    CTreeView tree;
    tree.setColumnResizeToContents(0); // before any model: applied later
    // Column 0 has to exist before its resize mode can be read, hence a model with two columns.
    QStandardItemModel model(1, 2);
    tree.setModel(&model);
    QCOMPARE(tree.header()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    QVERIFY(tree.scrollBarDeleate());
    // setProperty() returns true only for a property the class declares. A misspelt name would be
    // stored as a dynamic one and return false.
    QVERIFY(tree.setProperty("m_anglerightPath", QStringLiteral(":/x.svg")));
    QCOMPARE(tree.property("m_anglerightPath").toString(), QStringLiteral(":/x.svg"));
}

void TesselFieldsTest::tableNoDataPicture()
{
    CTableView table;
    QStandardItemModel model(0, 2);
    table.setModel(&model);
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    table.setNoDataPixmap(picture);
    table.resize(100, 100);
    table.show();
    const QImage empty = table.viewport()->grab().toImage();
    // The 16 by 16 picture is expected in the middle of the viewport, so the middle pixel shows
    // its colour.
    QCOMPARE(QColor(empty.pixel(empty.width() / 2, empty.height() / 2)), QColor(Qt::red));
    // The model takes ownership of the new items. The first row is what makes the picture go away.
    model.appendRow({new QStandardItem(QStringLiteral("a")), new QStandardItem(QStringLiteral("b"))});
    const QImage filled = table.viewport()->grab().toImage();
    QVERIFY(QColor(filled.pixel(filled.width() / 2, filled.height() / 2)) != QColor(Qt::red));
}

// This main creates a QApplication, which widgets need. The moc include after it is required
// because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TesselFieldsTest)
#include "tst_tessel_fields.moc"
