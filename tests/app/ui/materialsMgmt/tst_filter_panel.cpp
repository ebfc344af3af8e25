// Filter panel and its remark list: the record each field state sends, the
// reset, the instrument check with its recent list, and the records applied
// through the library's display groups to a small fixture library.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/model/materialInfoListModel/InstrumentSearchModel.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"
#include "app/model/materialInfoListModel/ProxyModelManager.h"
#include "app/ui/materialsMgmt/AnnotationWidget.h"
#include "app/ui/materialsMgmt/CusEditComboBox.h"
#include "app/ui/materialsMgmt/FilterStateWidget.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/CRadioIconGroup.h"
#include "platform/tesselcontrol/CRangeDateTimeEdit.h"
#include "senv/svc/util/DateTimeText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLayout>
#include <QListView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>
#include <functional>

using Ovrana::AnnotationWidget;
using Ovrana::FilterStateData;
using Ovrana::FilterStateWidget;

namespace {

using Setup = std::function<void(FilterStateWidget &)>;

// The record the panel emits on Filter.
FilterStateData pressFilter(FilterStateWidget &panel)
{
    // The spy has to be connected before the click, because the record is delivered while the
    // click is handled.
    QSignalSpy spy(&panel, &FilterStateWidget::signalFilterBtnClicked);
    QTest::mouseClick(panel.FilterBtn, Qt::LeftButton);
    // If Filter sent no record or several, a default record is returned, so the caller's
    // comparisons do not work on a signal picked by chance.
    if (spy.count() != 1)
        return FilterStateData();
    return spy.at(0).at(0).value<FilterStateData>();
}

void chooseRemark(FilterStateWidget &panel, int row)
{
    // Makes the choice without showing the popup: the view's current item is set first and its
    // pressed signal is then emitted by hand. Row 0 is all remarks, row 1 no remark, row 2 text
    // remark.
    AnnotationWidget *popup = panel.annotationPopup();
    const QModelIndex index = popup->choiceModel()->index(row, 0);
    popup->listView->setCurrentIndex(index);
    emit popup->listView->pressed(index);
}

void setSearchText(FilterStateWidget &panel, const QString &text)
{
    panel.annotationPopup()->SearchTextEdit->setPlainText(text);
}

void clickTimeChoice(FilterStateWidget &panel, int index)
{
    // Button 0 is the known time and button 1 the unknown time. Using click() sends the button's
    // own signals, so the panel reacts as it does to a user.
    panel.TimeRadioGroup->button(index)->click();
}

QStringList recentInstruments(const FilterStateWidget &panel)
{
    QStringList rows;
    // The rows are read from the top, and the newest name comes first.
    const QAbstractItemModel *model = panel.instrumentModel();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

void pressEnter(FilterStateWidget &panel, const QString &text)
{
    TesselControl::CLineEdit *edit = panel.instrumentLineEdit();
    // Setting the text alone confirms nothing; the Return key that follows starts the check of the
    // name.
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

QDateTime local(int y, int m, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi));
}

// Sets the process's time zone for local-time conversions.
void setZone(const QByteArray &zone)
{
    // qgetenv() returns an empty array for an unset variable, so an empty zone passed back here
    // removes TZ again.
    if (zone.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    // The C library keeps the zone it read earlier. This call makes it read TZ again, so that
    // later local-time conversions use the new zone.
    tzset();
}

} // namespace

// Lets a std::function travel as a column of a test table. addColumn and QFETCH need the type
// declared at global scope, before their first use.
Q_DECLARE_METATYPE(Setup)

class FilterPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void remarkChoices_data();
    void remarkChoices();
    void remarkChosenItemStaysChecked();
    void remarkReset();
    void remarkEditFinished();

    void form();
    void untouchedFilter();
    void records_data();
    void records();
    void unknownThenReset();
    void remarkFieldFollowsPopup();
    void instrumentEnter_data();
    void instrumentEnter();
    void instrumentNamesKept();
    void instrumentDropListChoice();

    void appliedToLibrary_data();
    void appliedToLibrary();
    void unknownMatchesUndatedInEveryZone_data();
    void unknownMatchesUndatedInEveryZone();

private:
    // Gives the sorted names of the library pictures that a filter record lets through, or a
    // one-word-pair marker when the library or its groups could not be set up.
    QStringList passing(const FilterStateData &filter);
    bool loadLibrary();

    // Shared by the cases that need pictures: loadLibrary() fills it and cleanup() drops it.
    LibraryModelFixture m_library;
};

void FilterPanelTest::cleanup()
{
    // Runs after a failed case too, so pictures of one case do not reach the next.
    m_library.drop();
}

// ---- remark list ----

void FilterPanelTest::remarkChoices_data()
{
    // Presses are row numbers, while emitted values are remark flags, and the two differ: row 0
    // sends 0, row 1 sends 4 and row 2 sends 1.
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QList<int>>("emitted");
    QTest::addColumn<bool>("searchEnabled");
    QTest::addColumn<int>("checkedRow");

    QTest::newRow("the chosen item again") << QList<int>{0} << QList<int>{} << true << 0;
    QTest::newRow("no remark") << QList<int>{1} << QList<int>{4} << false << 1;
    QTest::newRow("text remark") << QList<int>{2} << QList<int>{1} << true << 2;
    QTest::newRow("no remark, then all") << QList<int>{1, 0} << QList<int>{4, 0} << true << 0;
    // The second press meets an item that is already chosen and sends nothing, so one 4 is
    // expected, not two.
    QTest::newRow("no remark twice") << QList<int>{1, 1} << QList<int>{4} << false << 1;
    QTest::newRow("no remark, then text") << QList<int>{1, 2} << QList<int>{4, 1} << true << 2;
}

void FilterPanelTest::remarkChoices()
{
    QFETCH(QList<int>, presses);
    QFETCH(QList<int>, emitted);
    QFETCH(bool, searchEnabled);
    QFETCH(int, checkedRow);
    AnnotationWidget popup;
    // The popup needs a size and must be on screen, because the click position is taken from the
    // row's rectangle in the view.
    popup.resize(186, 160);
    popup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    QList<int> seen;
    // The flag is stored as a plain int so that the result compares directly with the numbers in
    // the table.
    connect(&popup, &AnnotationWidget::signalItemPressed, this,
            [&seen](Ovrana::AnnotationFlag flag) { seen << int(flag); });
    for (int row : presses) {
        const QModelIndex index = popup.choiceModel()->index(row, 0);
        // The click is aimed to the right of the row's centre, so it presses the item and not its
        // check box. The boxes have their own case below.
        QTest::mouseClick(popup.listView->viewport(), Qt::LeftButton, {},
                          popup.listView->visualRect(index).center() + QPoint(30, 0));
    }
    QCOMPARE(seen, emitted);
    QCOMPARE(popup.SearchTextEdit->isEnabled(), searchEnabled);
    // The boxes behave like radio buttons: after any of these sequences exactly one of the three
    // rows is checked.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(popup.choiceModel()->item(row)->checkState(), row == checkedRow ? Qt::Checked : Qt::Unchecked);
}

void FilterPanelTest::remarkChosenItemStaysChecked()
{
    AnnotationWidget popup;
    QSignalSpy pressed(&popup, &AnnotationWidget::signalItemPressed);
    // Clicking the box of the chosen item unchecks it first; it is checked
    // again, whatever item the view's cursor is on.
    popup.listView->setCurrentIndex(popup.choiceModel()->index(2, 0));
    popup.choiceModel()->item(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(popup.choiceModel()->item(0)->checkState(), Qt::Checked);
    QCOMPARE(pressed.count(), 0);
    // Checking another item's box chooses it.
    popup.choiceModel()->item(2)->setCheckState(Qt::Checked);
    // Two boxes change here, since item 0 loses its mark as item 2 gains one, yet the choice is
    // announced once. The view's cursor follows to the chosen row.
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(popup.chosen().row(), 2);
    QCOMPARE(popup.listView->currentIndex().row(), 2);
    QCOMPARE(popup.choiceModel()->item(0)->checkState(), Qt::Unchecked);
}

void FilterPanelTest::remarkReset()
{
    AnnotationWidget popup;
    popup.select(popup.choiceModel()->index(1, 0));
    // The text is entered and row 2 chosen before the listener is connected, so reset() has both a
    // choice and a text to undo and the list holds its signals alone.
    popup.SearchTextEdit->setPlainText("leak");
    popup.select(popup.choiceModel()->index(2, 0));
    QList<int> seen;
    connect(&popup, &AnnotationWidget::signalItemPressed, this,
            [&seen](Ovrana::AnnotationFlag flag) { seen << int(flag); });
    popup.reset();
    // One signal with flag 0 covers the whole reset; clearing the text adds none.
    QCOMPARE(seen, QList<int>{0});
    QVERIFY(popup.searchText().isEmpty());
    QVERIFY(popup.SearchTextEdit->isEnabled());
    QCOMPARE(popup.currentText(), QStringLiteral("All"));
    // Reset on the start state emits nothing.
    popup.reset();
    QCOMPARE(seen, QList<int>{0});
}

void FilterPanelTest::remarkEditFinished()
{
    AnnotationWidget popup;
    QSignalSpy finished(&popup, &AnnotationWidget::signalEditFinished);
    popup.select(popup.choiceModel()->index(2, 0));
    popup.listView->setCurrentIndex(popup.choiceModel()->index(2, 0));
    // With an empty text the popup reports the label of the chosen row, and with "valve" the text
    // itself. The panel can thus show whichever it receives.
    popup.onEditFinished(QString());
    popup.onEditFinished("valve");
    QCOMPARE(finished.count(), 2);
    QCOMPARE(finished.at(0).at(0).toString(), QStringLiteral("HaveCommentsRezhoUMIdR"));
    QCOMPARE(finished.at(1).at(0).toString(), QStringLiteral("valve"));
}

// ---- panel ----

void FilterPanelTest::form()
{
    FilterStateWidget panel;
    QVERIFY(panel.windowFlags() & Qt::FramelessWindowHint);
    // The frameless flag is set by the constructor, but the fields and the popup are read only
    // after initPanel(), which every case in this class calls first.
    panel.initPanel();
    QCOMPARE(panel.TimeRadioGroup->count(), 2);
    QCOMPARE(panel.TimeRadioGroup->checkedItem(), 0);
    QCOMPARE(panel.ColorTagComboBox->count(), 5);
    // The order in the list is not the order of the values. Index 4 carries 1 and index 1 carries
    // 2, so code must read the item's data and not use its index as the tag.
    const QList<int> tags{0, 2, 3, 4, 1};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(panel.ColorTagComboBox->itemData(i).toInt(), tags.at(i));
    QVERIFY(panel.AnnotationLineEdit->isReadOnly());
    QCOMPARE(panel.AnnotationLineEdit->text(), QStringLiteral("All"));
    QVERIFY(panel.annotationPopup()->windowFlags() & Qt::Popup);
    QVERIFY(panel.annotationPopup()->isHidden());
    // The six rows wrap inside the flow layout in this order.
    const QList<QWidget *> rows{panel.TimeRadioWidget, panel.DuringTimeWidget, panel.NameEditWidget,
                                panel.ColorTagWidget, panel.AnnotationEditWidget, panel.InstrumentEditWidget};
    QLayout *flow = panel.FlowLayoutWidgt->layout();
    QCOMPARE(flow->count(), 6);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(flow->itemAt(i)->widget(), rows.at(i));
}

void FilterPanelTest::untouchedFilter()
{
    FilterStateWidget panel;
    panel.initPanel();
    const FilterStateData data = pressFilter(panel);
    // An untouched panel still sends an active record. With 0 for colour and remark, empty texts
    // and null times, it sets no limit; the record of a reset differs by not being active.
    QVERIFY(data.active);
    QCOMPARE(data.colorTag, 0);
    QCOMPARE(data.annotation, 0);
    QVERIFY(data.name.isEmpty() && data.annotationText.isEmpty() && data.instrument.isEmpty());
    QVERIFY(data.beginTime.isNull() && data.endTime.isNull());
    // The panel also keeps the record it sent.
    QVERIFY(panel.filterData().active);
}

void FilterPanelTest::records_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("colorTag");
    QTest::addColumn<int>("annotation");
    QTest::addColumn<QString>("annotationText");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("instrument");
    QTest::addColumn<QDateTime>("begin");
    QTest::addColumn<QDateTime>("end");

    // A null time stands for a side of the range that has no bound.
    const QDateTime open;
    // Tag 1 asks for pictures without a colour, while 0 in the untouched record asks for any
    // colour. The two must not be mixed up.
    QTest::newRow("colour None") << Setup([](FilterStateWidget &p) { p.ColorTagComboBox->setCurrentIndex(4); })
                                 << 1 << 0 << "" << "" << "" << open << open;
    QTest::newRow("colour Red") << Setup([](FilterStateWidget &p) { p.ColorTagComboBox->setCurrentIndex(1); })
                                << 2 << 0 << "" << "" << "" << open << open;
    QTest::newRow("search text with all remarks")
        << Setup([](FilterStateWidget &p) { setSearchText(p, "Crack"); }) << 0 << 0 << "Crack" << "" << ""
        << open << open;
    QTest::newRow("search text with no remark") << Setup([](FilterStateWidget &p) {
        // The text is set before the choice that disables the search field. Disabling it does not
        // clear it, so "x" is still sent along with flag 4.
        setSearchText(p, "x");
        chooseRemark(p, 1);
    }) << 0 << 4 << "x"
                                                << "" << "" << open << open;
    QTest::newRow("text remark") << Setup([](FilterStateWidget &p) { chooseRemark(p, 2); }) << 0 << 1 << "" << ""
                                 << "" << open << open;
    QTest::newRow("name and instrument as typed") << Setup([](FilterStateWidget &p) {
        // Filter sends the fields as typed: the trailing space stays, and the instrument is not
        // checked against the known names.
        p.MaterialNameEdit->setText("Roof ");
        p.instrumentLineEdit()->setText("not-known");
    }) << 0 << 0 << ""
                                                  << "Roof "
                                                  << "not-known" << open << open;
    QTest::newRow("range") << Setup([](FilterStateWidget &p) {
        p.DuringDateTimeEdit->SetDateTimeRange(local(2024, 3, 11), local(2024, 3, 12, 23, 59));
    }) << 0 << 0 << ""
                           << "" << "" << local(2024, 3, 11) << local(2024, 3, 12, 23, 59);
    // The no-date value as every view of the library shows it: local 2106-01-01 01:01:01.
    const QDateTime unknown(QDate(2106, 1, 1), QTime(1, 1, 1));
    QTest::newRow("unknown") << Setup([](FilterStateWidget &p) {
        // The range is set first to show that the unknown choice overrides it. Both bounds then
        // hold the same no-date time.
        p.DuringDateTimeEdit->SetDateTimeRange(local(2024, 3, 11), local(2024, 3, 12));
        clickTimeChoice(p, 1);
    }) << 0 << 0 << ""
                             << "" << "" << unknown << unknown;
    QTest::newRow("unknown, then known again") << Setup([](FilterStateWidget &p) {
        // Going to unknown and back must not leave the no-date time in the record. No range was
        // entered, so both bounds are null again.
        clickTimeChoice(p, 1);
        clickTimeChoice(p, 0);
    }) << 0 << 0 << ""
                                               << "" << "" << open << open;
}

void FilterPanelTest::records()
{
    QFETCH(Setup, setup);
    QFETCH(int, colorTag);
    QFETCH(int, annotation);
    QFETCH(QString, annotationText);
    QFETCH(QString, name);
    QFETCH(QString, instrument);
    QFETCH(QDateTime, begin);
    QFETCH(QDateTime, end);
    FilterStateWidget panel;
    panel.initPanel();
    setup(panel);
    const FilterStateData data = pressFilter(panel);
    QVERIFY(data.active);
    QCOMPARE(data.colorTag, colorTag);
    QCOMPARE(data.annotation, annotation);
    QCOMPARE(data.annotationText, annotationText);
    QCOMPARE(data.name, name);
    QCOMPARE(data.instrument, instrument);
    QCOMPARE(data.beginTime, begin);
    QCOMPARE(data.endTime, end);
}

void FilterPanelTest::unknownThenReset()
{
    FilterStateWidget panel;
    panel.initPanel();
    panel.DuringDateTimeEdit->SetDateTimeRange(local(2024, 1, 1), local(2024, 2, 1));
    clickTimeChoice(panel, 1);
    // Choosing the unknown time disables the range editor and empties it, so the earlier range is
    // lost.
    QVERIFY(!panel.DuringDateTimeEdit->isEnabled());
    QVERIFY(!panel.DuringDateTimeEdit->hasRange());
    QVERIFY(!panel.isTimeKnown());
    panel.MaterialNameEdit->setText("abc");
    panel.ColorTagComboBox->setCurrentIndex(2);
    chooseRemark(panel, 2);
    setSearchText(panel, "leak");
    panel.instrumentLineEdit()->setText("TX");
    // Sends a record first so that the panel holds an active one. The check after the reset then
    // shows that it was really switched off.
    pressFilter(panel);
    QVERIFY(panel.filterData().active);

    QSignalSpy reset(&panel, &FilterStateWidget::signalResetBtnClicked);
    QTest::mouseClick(panel.ResetBtn, Qt::LeftButton);
    QCOMPARE(reset.count(), 1);
    QVERIFY(!reset.at(0).at(0).value<FilterStateData>().active);
    QVERIFY(!panel.filterData().active);
    QCOMPARE(panel.TimeRadioGroup->checkedItem(), 0);
    QVERIFY(panel.DuringDateTimeEdit->isEnabled());
    QVERIFY(panel.isTimeKnown());
    QVERIFY(panel.MaterialNameEdit->text().isEmpty());
    QCOMPARE(panel.ColorTagComboBox->currentIndex(), 0);
    QCOMPARE(panel.annotationFlag(), 0);
    QCOMPARE(panel.AnnotationLineEdit->text(), QStringLiteral("All"));
    QVERIFY(panel.annotationPopup()->searchText().isEmpty());
    QVERIFY(panel.instrumentLineEdit()->text().isEmpty());
    // An index of -1 means that no recent instrument is current.
    QCOMPARE(panel.InstrumentNameComboBox->currentIndex(), -1);

    // The next Filter sends the editor's bounds, not the no-date time.
    panel.DuringDateTimeEdit->SetDateTimeRange(local(2024, 3, 1), local(2024, 3, 2));
    const FilterStateData data = pressFilter(panel);
    QCOMPARE(data.beginTime, local(2024, 3, 1));
    QCOMPARE(data.endTime, local(2024, 3, 2));
    QCOMPARE(data.colorTag, 0);
    QCOMPARE(data.annotation, 0);
}

void FilterPanelTest::remarkFieldFollowsPopup()
{
    FilterStateWidget panel;
    panel.initPanel();
    panel.resize(900, 160);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    AnnotationWidget *popup = panel.annotationPopup();

    // A press on the read-only field opens the list under it; another closes it.
    QTest::mouseClick(panel.AnnotationLineEdit, Qt::LeftButton);
    QTRY_VERIFY(popup->isVisible());
    QVERIFY(panel.isPopupShown());
    QCOMPARE(popup->width(), panel.AnnotationLineEdit->width());
    // The popup sits 5 px below the field's lower left corner, in screen coordinates because it is
    // a window of its own, and is as wide as the field.
    QCOMPARE(popup->pos(),
             panel.AnnotationLineEdit->mapToGlobal(panel.AnnotationLineEdit->rect().bottomLeft()) + QPoint(0, 5));
    chooseRemark(panel, 2);
    QCOMPARE(panel.AnnotationLineEdit->text(), QStringLiteral("HaveCommentsRezhoUMIdR"));
    // The signal is emitted by hand in place of a real loss of focus. A text replaces the label in
    // the field, and an empty one brings back the label of the chosen remark.
    emit popup->SearchTextEdit->SignalFousOut(QStringLiteral("valve"));
    QCOMPARE(panel.AnnotationLineEdit->text(), QStringLiteral("valve"));
    emit popup->SearchTextEdit->SignalFousOut(QString());
    QCOMPARE(panel.AnnotationLineEdit->text(), QStringLiteral("HaveCommentsRezhoUMIdR"));
    panel.arrowButton()->click();
    QTRY_VERIFY(!popup->isVisible());
    QVERIFY(!panel.isPopupShown());
}

void FilterPanelTest::instrumentEnter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("invalid");
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("currentRow");

    // The first batch pushed every name: the last three, newest first.
    QTest::newRow("unknown name") << "TX-999" << 1 << QStringList{"TX-400", "TX-300", "TX-200"} << true << -1;
    // A name the recent list holds keeps its place and becomes current.
    QTest::newRow("known, in the list") << "TX-300" << 0 << QStringList{"TX-400", "TX-300", "TX-200"} << false
                                        << 1;
    // TX-100 is still a known name although it has left the list. Confirming it puts it on top at
    // row 0 and pushes out TX-200, the oldest.
    QTest::newRow("known, dropped from the list")
        << "TX-100" << 0 << QStringList{"TX-100", "TX-400", "TX-300"} << false << 0;
    // An empty field is neither refused nor added to the list.
    QTest::newRow("empty") << "" << 0 << QStringList{"TX-400", "TX-300", "TX-200"} << false << -1;
    // Names are compared with their case, so "tx-100" is refused although "TX-100" is known.
    QTest::newRow("case differs") << "tx-100" << 1 << QStringList{"TX-400", "TX-300", "TX-200"} << true << -1;
}

void FilterPanelTest::instrumentEnter()
{
    QFETCH(QString, typed);
    QFETCH(int, invalid);
    QFETCH(QStringList, recent);
    QFETCH(bool, selected);
    QFETCH(int, currentRow);
    FilterStateWidget panel;
    panel.initPanel();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.addInstrumentNames({"TX-100", "TX-200", "TX-300", "TX-400"});
    // The names are pushed to the top one after another and three are kept: after TX-300 the list
    // is 300, 200, 100, and TX-400 then drops TX-100. Adding names makes none of them current.
    QCOMPARE(recentInstruments(panel), (QStringList{"TX-400", "TX-300", "TX-200"}));
    QCOMPARE(panel.InstrumentNameComboBox->currentIndex(), -1);

    QSignalSpy refused(&panel, &FilterStateWidget::signalInvalidInstrument);
    panel.instrumentLineEdit()->setFocus();
    pressEnter(panel, typed);
    QCOMPARE(refused.count(), invalid);
    QCOMPARE(recentInstruments(panel), recent);
    TesselControl::CLineEdit *edit = panel.instrumentLineEdit();
    QCOMPARE(edit->text(), typed);
    // A refused name stays in the field, fully selected, so the next key typed replaces it. An
    // accepted one is left unselected.
    QCOMPARE(edit->selectedText(), selected ? typed : QString());
    QCOMPARE(panel.InstrumentNameComboBox->currentIndex(), currentRow);
    // Leaving the field confirms nothing.
    const int before = refused.count();
    // In the refused rows the field still holds the bad name, so a second check here would raise
    // the count.
    emit edit->SignalEditingFinished();
    QCOMPARE(refused.count(), before);
}

void FilterPanelTest::instrumentNamesKept()
{
    FilterStateWidget panel;
    panel.initPanel();
    panel.addInstrumentNames({});
    QVERIFY(recentInstruments(panel).isEmpty());
    panel.addInstrumentNames({"A-1", "B-2"});
    QCOMPARE(recentInstruments(panel), (QStringList{"B-2", "A-1"}));
    // Later batches push only the new names.
    panel.addInstrumentNames({"A-1", "C-3", ""});
    QCOMPARE(recentInstruments(panel), (QStringList{"C-3", "B-2", "A-1"}));
    QCOMPARE(panel.instrumentNames(), (std::set<std::string>{"A-1", "B-2", "C-3"}));

    // A removed name stays offered, but confirming it fails.
    panel.removeInstrumentNames({"B-2", "never-there"});
    QCOMPARE(recentInstruments(panel), (QStringList{"C-3", "B-2", "A-1"}));
    QSignalSpy refused(&panel, &FilterStateWidget::signalInvalidInstrument);
    QVERIFY(!panel.checkInstrumentName("B-2"));
    QVERIFY(panel.checkInstrumentName("A-1"));
    // The one refusal comes from B-2. A-1 passes and becomes current at row 2 without moving up,
    // because it is already in the list.
    QCOMPARE(refused.count(), 1);
    QCOMPARE(recentInstruments(panel), (QStringList{"C-3", "B-2", "A-1"}));
    QCOMPARE(panel.InstrumentNameComboBox->currentIndex(), 2);
}

void FilterPanelTest::instrumentDropListChoice()
{
    FilterStateWidget panel;
    panel.initPanel();
    panel.addInstrumentNames({"TX-1", "TX-2"});
    Ovrana::CusEditComboBox *box = panel.InstrumentNameComboBox;
    QSignalSpy refused(&panel, &FilterStateWidget::signalInvalidInstrument);
    // A choice from the drop list that names an instrument is shown.
    emit box->signalDropSelItemChanged(QStringLiteral("TX-1"));
    QCOMPARE(panel.instrumentLineEdit()->text(), QStringLiteral("TX-1"));
    QCOMPARE(panel.InstrumentNameComboBox->currentIndex(), 1);
    QCOMPARE(refused.count(), 0);
    // An unknown choice is shown in the field all the same, but it is refused and does not enter
    // the recent list.
    emit box->signalDropSelItemChanged(QStringLiteral("TX-9"));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(panel.instrumentLineEdit()->text(), QStringLiteral("TX-9"));
    QCOMPARE(recentInstruments(panel), (QStringList{"TX-2", "TX-1"}));
}

// ---- records applied to a library ----

bool FilterPanelTest::loadLibrary()
{
    // The pictures differ in just what the rows below ask for. A has a text remark, E a voice
    // remark, D both, and B and C none. C has no date, given as -1, and no instrument; C and E
    // have no colour.
    const std::vector<PictureSpec> specs{
        {"A_red.jpg", localTime(2024, 3, 10), 4, 2, 1, "TX-100", false, "Crack near valve"},
        {"B_yellow.jpg", localTime(2024, 3, 11), 4, 3, 4, "TX-200"},
        {"C_nodate.jpg", -1, 4, 1, 4, ""},
        {"D_both.jpg", localTime(2024, 3, 12, 23, 30), 4, 4, 3, "tx-100b", false, "crack"},
        {"E_voice.jpg", localTime(2024, 3, 12, 0, 10), 4, 1, 2, "QQ-7"},
    };
    // A picture that fails to load would shift the expected lists without a hint, so the count is
    // checked first.
    return m_library.load(specs).size() == specs.size();
}

QStringList FilterPanelTest::passing(const FilterStateData &filter)
{
    Ovrana::MaterialInfoListModel model;
    // A setup failure returns a marker text instead of an empty list. A row that expects pictures
    // then fails with the reason in its message.
    if (!model.setCurrentCollection(m_library.all()))
        return {"no collection"};
    Ovrana::ProxyModelManager groups(&model);
    if (!groups.applyGrouping(2, 0))
        return {"no groups"};
    // Sets the one record on all groups, so the result does not depend on which group a picture
    // falls into.
    groups.setFilterForAll(filter);
    QStringList names;
    for (Ovrana::MaterialSortFilterProxyModel *group : groups.groups()) {
        // A group without a source model has no rows to read and is passed over.
        for (int row = 0; group->sourceModel() && row < group->rowCount(); ++row)
            names << group->index(row, 0).data().toString();
    }
    // Pictures arrive group by group, so sorting makes the result comparable with the expected
    // lists, which are in name order.
    names.sort();
    return names;
}

void FilterPanelTest::appliedToLibrary_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QStringList>("expected");

    const QStringList all{"A_red.jpg", "B_yellow.jpg", "C_nodate.jpg", "D_both.jpg", "E_voice.jpg"};
    QTest::newRow("untouched") << Setup([](FilterStateWidget &) {}) << all;
    QTest::newRow("unknown time") << Setup([](FilterStateWidget &p) { clickTimeChoice(p, 1); })
                                  << QStringList{"C_nodate.jpg"};
    QTest::newRow("range of two days") << Setup([](FilterStateWidget &p) {
        // The range ends at 08:00 on 12 March, yet D, taken at 23:30 that day, passes. The bounds
        // count as whole days and their times of day are ignored.
        p.DuringDateTimeEdit->SetDateTimeRange(local(2024, 3, 11, 12), local(2024, 3, 12, 8));
    }) << QStringList{"B_yellow.jpg", "D_both.jpg", "E_voice.jpg"};
    QTest::newRow("colour none") << Setup([](FilterStateWidget &p) { p.ColorTagComboBox->setCurrentIndex(4); })
                                 << QStringList{"C_nodate.jpg", "E_voice.jpg"};
    QTest::newRow("colour green") << Setup([](FilterStateWidget &p) { p.ColorTagComboBox->setCurrentIndex(3); })
                                  << QStringList{"D_both.jpg"};
    QTest::newRow("no remark") << Setup([](FilterStateWidget &p) { chooseRemark(p, 1); })
                               << QStringList{"B_yellow.jpg", "C_nodate.jpg"};
    // A picture with a text and a voice remark is not a text-remark picture.
    QTest::newRow("text remark containing crack") << Setup([](FilterStateWidget &p) {
        // "CRACK" finds "Crack near valve" because case is ignored. D also contains the word, but
        // its remark is of the kind with text and voice, so it stays out.
        chooseRemark(p, 2);
        setSearchText(p, "CRACK");
    }) << QStringList{"A_red.jpg"};
    // The text is sent but has no effect while all remarks are chosen, so no picture is lost
    // although none contains it.
    QTest::newRow("search text without the text choice") << Setup([](FilterStateWidget &p) {
        setSearchText(p, "nothing like this");
    }) << all;
    // The name matches on a part and ignores case: "_B" is found in "D_both.jpg" but not in
    // "B_yellow.jpg", where the underscore follows the letter.
    QTest::newRow("name part") << Setup([](FilterStateWidget &p) { p.MaterialNameEdit->setText("_B"); })
                               << QStringList{"D_both.jpg"};
    // The instrument also matches on a part without regard to case, so "TX-1" finds TX-100 and
    // tx-100b but not TX-200. This is looser than the check on Return, which wants the exact name.
    QTest::newRow("instrument part") << Setup([](FilterStateWidget &p) { p.instrumentLineEdit()->setText("TX-1"); })
                                     << QStringList{"A_red.jpg", "D_both.jpg"};
    QTest::newRow("reset after fields") << Setup([](FilterStateWidget &p) {
        p.ColorTagComboBox->setCurrentIndex(1);
        clickTimeChoice(p, 1);
        // Filter is pressed after this reset, so the record is active again, but it carries
        // neither the colour nor the no-date time set before.
        p.resetFields();
    }) << all;
}

void FilterPanelTest::appliedToLibrary()
{
    QFETCH(Setup, setup);
    QFETCH(QStringList, expected);
    QVERIFY(loadLibrary());
    FilterStateWidget panel;
    panel.initPanel();
    setup(panel);
    QCOMPARE(passing(pressFilter(panel)), expected);
}

void FilterPanelTest::unknownMatchesUndatedInEveryZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    // The zones lie on both sides of UTC. Auckland counts as UTC+13 because the no-date time falls
    // in January, during its summer time.
    QTest::newRow("UTC") << QByteArray("UTC");
    QTest::newRow("UTC+8") << QByteArray("Asia/Shanghai");
    QTest::newRow("UTC-5") << QByteArray("America/New_York");
    QTest::newRow("UTC+13") << QByteArray("Pacific/Auckland");
}

void FilterPanelTest::unknownMatchesUndatedInEveryZone()
{
    QFETCH(QByteArray, zone);
    const QByteArray before = qgetenv("TZ");
    // The zone is changed before the library is loaded and the panel is built, so both work out
    // their times in the same zone.
    setZone(zone);
    QVERIFY(loadLibrary());
    FilterStateWidget panel;
    panel.initPanel();
    clickTimeChoice(panel, 1);
    const FilterStateData data = pressFilter(panel);
    const QStringList result = passing(data);
    // The no-date value is one fixed moment, so its local text moves with the zone: 01:01:01 on 1
    // January at UTC+8 is 17:01:01 on 31 December in UTC.
    const QString shown = data.beginTime.toString("yyyy-MM-dd hh:mm:ss");
    // The old zone is put back before the comparisons, since a failed QCOMPARE leaves the function
    // at once and would carry the changed zone into later cases.
    setZone(before);
    QCOMPARE(result, QStringList{"C_nodate.jpg"});
    // Where the library's no-date time was chosen, it reads as that text.
    if (zone == "Asia/Shanghai")
        QCOMPARE(shown, QStringLiteral("2106-01-01 01:01:01"));
}

int main(int argc, char *argv[])
{
    // The user record and the library live under a home of this run's own.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // HOME has to change before the test object and the application exist, because paths worked
    // out earlier would still point to the real home. This is why the test has its own main()
    // instead of QTEST_MAIN.
    qputenv("HOME", QFile::encodeName(home.path()));
    // Declared after the temporary directory and so destroyed before it: the fixture inside goes
    // first and the directory is removed last.
    FilterPanelTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_filter_panel.moc"
