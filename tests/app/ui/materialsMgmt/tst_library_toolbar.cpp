// Library tool bar: the arrangement read from and written to the user record,
// the start grouping, the group and sort menus, the buttons shown per
// collection and the colour-tag popup under its button.
#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "platform/tesselcontrol/CDropDownPushButton.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CMenu.h"
#include "senv/svc/settings/BaseRecord.h"

#include <QAction>
#include <QFrame>
#include <QHoverEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <utility>

using Ovrana::MgmtToolBar;

namespace {

using Values = QMap<QString, int>;

// The user record's group of the library window.
QSettings *recordSettings()
{
    // The object stays owned here and the caller only borrows it. The next call destroys it, so a
    // pointer from an earlier call must not be used any more.
    static std::unique_ptr<QSettings> settings;
    settings.reset(new QSettings(Ovrana::BaseRecord::filePath(), QSettings::IniFormat));
    settings->beginGroup(QStringLiteral("UILayout"));
    return settings.get();
}

// Replaces the record as a whole: keys not among the values are gone afterwards, and an empty map
// leaves an empty record.
void writeRecord(const Values &values)
{
    {
        QSettings settings(Ovrana::BaseRecord::filePath(), QSettings::IniFormat);
        settings.clear();
        settings.beginGroup(QStringLiteral("UILayout"));
        for (auto it = values.begin(); it != values.end(); ++it)
            settings.setValue(it.key(), it.value());
        settings.endGroup();
        // The values have to be in the file before a tool bar reads them; the end of the block
        // then also lets go of the settings object.
        settings.sync();
    }
}

// Icons are compared by their pixels at one fixed size, as QIcon itself can't be compared.
QImage picture(const QIcon &icon)
{
    return icon.pixmap(24, 24).toImage();
}

// The same picture for an icon named by its file in the button resources, for use as the expected
// side.
QImage picture(const char *file)
{
    return picture(QIcon(QStringLiteral(":/Editor/Button/Images/Button/") + QLatin1String(file)));
}

// Entries without data must not count, as they would read as 0 and pass for the first time or sort
// entry. Submenus are skipped, so Time inside the group menu is never returned.
QAction *actionWithData(const QMenu *menu, int value)
{
    for (QAction *action : menu->actions()) {
        if (!action->menu() && action->data().isValid() && action->data().toInt() == value)
            return action;
    }
    return nullptr;
}

// Records every grouping and sort signal of a tool bar in order.
struct Emissions
{
    // The connections keep a pointer to this object, so it must not be copied or moved while the
    // bar can emit. Created before initToolBar it also catches the start grouping; created after,
    // it sees just what the test triggers.
    explicit Emissions(MgmtToolBar &bar)
    {
        QObject::connect(&bar, &MgmtToolBar::signalTimeGroupPreview, &bar,
                         [this](Ovrana::DateFilterFlag flag) { time.append(int(flag)); });
        QObject::connect(&bar, &MgmtToolBar::signalColorTagGroupPreview, &bar, [this] { ++tag; });
        QObject::connect(&bar, &MgmtToolBar::signalSortPreview, &bar,
                         [this](Ovrana::SortMode mode, Qt::SortOrder order) { sort.append({int(mode), int(order)}); });
    }
    // Granularities as emitted: 0 year, 1 month, 2 day.
    QList<int> time;
    int tag = 0;
    // Pairs of sort mode and order, where ascending is 0 and descending 1.
    QList<QPair<int, int>> sort;
};

} // namespace

// Tests the tool bar alone, with no library or tab behind it. The usual course is to write a user
// record, construct a bar, call initToolBar, which takes the record over, and then trigger menu
// entries or send events. Results are read from the emitted signals, the state of the actions and
// buttons, and the record itself.
class LibraryToolBarTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void freshRecord();
    void startGrouping_data();
    void startGrouping();
    void groupMenu();
    void sortSequence();
    void recordOfChoices_data();
    void recordOfChoices();
    void collectionButtons_data();
    void collectionButtons();
    void colorTagPopup_data();
    void colorTagPopup();
    void popupHidingUnchecksButton();
    void menusAlignWithTheirButtons();

private:
    // Holds the record for all tests and is deleted with the test object.
    QTemporaryDir m_home;
};

void LibraryToolBarTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The user record lives under the home folder.
    qputenv("HOME", QFile::encodeName(m_home.path()));
    // A guard for the user's own data: writeRecord clears the file it finds, so no test may run if
    // the path still points outside the temporary home.
    QVERIFY(Ovrana::BaseRecord::filePath().startsWith(m_home.path()));
}

void LibraryToolBarTest::init()
{
    // Tests share one record file, so each starts from an empty one and writes its own values if
    // it needs others.
    writeRecord({});
}

void LibraryToolBarTest::freshRecord()
{
    MgmtToolBar bar;
    Emissions seen(bar);
    bar.initToolBar();
    QCOMPARE(bar.groupMode(), 0);
    QCOMPARE(bar.dateFilterFlag(), 2);
    QCOMPARE(bar.sortMode(), 0);
    QCOMPARE(bar.sortOrder(0), int(Qt::DescendingOrder));
    // The start grouping is announced once, as days. The sort isn't announced, so whoever needs
    // the start order has to ask for it.
    QCOMPARE(seen.time, QList<int>{2});
    QCOMPARE(seen.tag, 0);
    QVERIFY(seen.sort.isEmpty());

    QAction *day = actionWithData(bar.timeMenu(), 2);
    QVERIFY(day && day->isChecked());
    QCOMPARE(picture(day->icon()), picture("common_check.svg"));
    QCOMPARE(picture(bar.timeMenu()->icon()), picture("common_check.svg"));
    QVERIFY(!bar.tagAction()->isChecked());
    // Only the current sort entry shows its direction.
    QCOMPARE(picture(actionWithData(bar.sortMenu(), 0)->icon()), picture("b.svg"));
    QVERIFY(actionWithData(bar.sortMenu(), 1)->icon().isNull());
    QVERIFY(actionWithData(bar.sortMenu(), 2)->icon().isNull());

    QVERIFY(!bar.DeleteButton->isEnabled());
    QVERIFY(!bar.AnalysisButton->isEnabled());
    QVERIFY(bar.MoreButton->isEnabled());
    QVERIFY(bar.ColorTagBtn->isCheckable());
    QCOMPARE(bar.LeadButton->text(), QStringLiteral("Import"));
    QCOMPARE(bar.LeadButton->toolTip(), QStringLiteral("TheImportMaterialAWcDQomDmM"));
    QVERIFY(bar.colorTagPopup() && bar.colorTagPopup()->isHidden());
    QVERIFY(bar.colorTagPopup()->windowFlags() & Qt::Popup);
}

void LibraryToolBarTest::startGrouping_data()
{
    QTest::addColumn<Values>("record");
    QTest::addColumn<QList<int>>("timeEmitted");
    QTest::addColumn<int>("tagEmitted");
    // The data of the one checked Time entry, or -1 if none may be checked.
    QTest::addColumn<int>("checkedTime");

    QTest::newRow("by month") << Values{{"UIGroupMode", 0}, {"UISortTime", 1}} << QList<int>{1} << 0 << 1;
    // Without a stored group mode the bar groups by date.
    QTest::newRow("by year") << Values{{"UISortTime", 0}} << QList<int>{0} << 0 << 0;
    // A stored granularity that no entry has is not replaced by a default: nothing is emitted and
    // no entry is checked. The same goes for -1.
    QTest::newRow("stored 5") << Values{{"UIGroupMode", 0}, {"UISortTime", 5}} << QList<int>{} << 0 << -1;
    QTest::newRow("stored -1") << Values{{"UISortTime", -1}} << QList<int>{} << 0 << -1;
    // Grouping by tag wins over the stored granularity, which is neither emitted nor checked.
    QTest::newRow("by tag") << Values{{"UIGroupMode", 1}, {"UISortTime", 1}} << QList<int>{} << 1 << -1;
}

void LibraryToolBarTest::startGrouping()
{
    QFETCH(Values, record);
    QFETCH(QList<int>, timeEmitted);
    QFETCH(int, tagEmitted);
    QFETCH(int, checkedTime);
    writeRecord(record);
    MgmtToolBar bar;
    Emissions seen(bar);
    bar.initToolBar();
    QCOMPARE(seen.time, timeEmitted);
    QCOMPARE(seen.tag, tagEmitted);
    int checked = -1;
    for (QAction *action : bar.timeMenu()->actions()) {
        if (action->isChecked()) {
            // Fails at a second checked entry, so the loop also proves that no more than one is
            // checked.
            QCOMPARE(checked, -1);
            checked = action->data().toInt();
        }
    }
    QCOMPARE(checked, checkedTime);
    QCOMPARE(bar.tagAction()->isChecked(), tagEmitted == 1);
    // The Time submenu carries the mark whenever grouping is by date, even
    // when no entry matches the stored value.
    QCOMPARE(bar.timeMenu()->icon().isNull(), tagEmitted == 1);
}

void LibraryToolBarTest::groupMenu()
{
    MgmtToolBar bar;
    bar.initToolBar();
    // Created after initToolBar, so the start emission of days isn't in the lists compared below.
    Emissions seen(bar);
    QAction *year = actionWithData(bar.timeMenu(), 0);
    QAction *month = actionWithData(bar.timeMenu(), 1);
    QAction *day = actionWithData(bar.timeMenu(), 2);

    // Days are already in force on an empty record, so picking them again emits nothing.
    day->trigger();
    QVERIFY(seen.time.isEmpty());
    month->trigger();
    QCOMPARE(seen.time, QList<int>{1});
    QVERIFY(month->isChecked() && !day->isChecked());
    QVERIFY(day->icon().isNull());
    QCOMPARE(picture(month->icon()), picture("common_check.svg"));

    // Changing to tags takes the mark off both the month entry and the Time submenu, so that one
    // way of grouping is marked at a time.
    bar.tagAction()->trigger();
    QCOMPARE(seen.tag, 1);
    QCOMPARE(bar.groupMode(), 1);
    QVERIFY(bar.tagAction()->isChecked());
    QVERIFY(!month->isChecked() && month->icon().isNull());
    QVERIFY(bar.timeMenu()->icon().isNull());
    // Tag again while grouping by tag: nothing, and it stays chosen.
    bar.tagAction()->trigger();
    QCOMPARE(seen.tag, 1);
    QVERIFY(bar.tagAction()->isChecked());

    // Back to dates, to the granularity last used: it is emitted again.
    month->trigger();
    QCOMPARE(seen.time, (QList<int>{1, 1}));
    QVERIFY(!bar.tagAction()->isChecked() && bar.tagAction()->icon().isNull());
    year->trigger();
    QCOMPARE(seen.time, (QList<int>{1, 1, 0}));
    // The granularity and the group mode are kept apart: the pick of a year sets the first to 0,
    // while the second has been 0 since the return to dates.
    QCOMPARE(bar.dateFilterFlag(), 0);
    QCOMPARE(bar.groupMode(), 0);
}

// Each sort entry has an order of its own, which a pick turns. Name goes ascending, then
// descending; time, descending at the start, comes back ascending. Name keeps its descending order
// meanwhile, as the last line checks.
void LibraryToolBarTest::sortSequence()
{
    MgmtToolBar bar;
    bar.initToolBar();
    Emissions seen(bar);
    QAction *time = actionWithData(bar.sortMenu(), 0);
    QAction *name = actionWithData(bar.sortMenu(), 2);
    const int asc = Qt::AscendingOrder;
    const int desc = Qt::DescendingOrder;

    name->trigger();
    QCOMPARE(seen.sort.last(), qMakePair(2, asc));
    QCOMPARE(picture(name->icon()), picture("a.svg"));
    QVERIFY(time->icon().isNull());
    name->trigger();
    QCOMPARE(seen.sort.last(), qMakePair(2, desc));
    QCOMPARE(picture(name->icon()), picture("b.svg"));
    time->trigger();
    QCOMPARE(seen.sort.last(), qMakePair(0, asc));
    QCOMPARE(picture(time->icon()), picture("a.svg"));
    QVERIFY(name->icon().isNull());
    QCOMPARE(seen.sort.size(), 3);
    QCOMPARE(bar.sortOrder(2), desc);
}

void LibraryToolBarTest::recordOfChoices_data()
{
    QTest::addColumn<Values>("before");
    QTest::addColumn<QList<int>>("sortTriggers");
    QTest::addColumn<int>("groupTrigger"); // -1 none, 0..2 a time entry, 3 Tag
    QTest::addColumn<Values>("after");
    // Keys that must not be in the record: the order of a sort entry that was neither stored
    // before nor picked.
    QTest::addColumn<QStringList>("absent");

    // One pick of name stores order 0. The grouping is stored as well, with its start values 0 and
    // 2, although no group entry was touched.
    QTest::newRow("name ascending")
        << Values{} << QList<int>{2} << -1
        << Values{{"UIGroupMode", 0}, {"UISortTime", 2}, {"UISortMode", 2}, {"UINameSortOrder", 0}}
        << QStringList{"UITimeSortOrder", "UIColorTagSortOrder"};
    // Two picks turn the tag order to 0 and then to 1. The time order stored before is another
    // entry's and stays 0.
    QTest::newRow("tag twice, monthly")
        << Values{{"UITimeSortOrder", 0}} << QList<int>{1, 1} << 1
        << Values{{"UIGroupMode", 0}, {"UISortTime", 1}, {"UISortMode", 1}, {"UIColorTagSortOrder", 1},
                  {"UITimeSortOrder", 0}}
        << QStringList{"UINameSortOrder"};
    // Grouping by tag still stores the granularity, 2, so a later return to dates has it. The sort
    // wasn't picked, so its stored order isn't turned.
    QTest::newRow("grouped by tag, untouched sort")
        << Values{{"UISortMode", 0}, {"UITimeSortOrder", 0}} << QList<int>{} << 3
        << Values{{"UIGroupMode", 1}, {"UISortTime", 2}, {"UISortMode", 0}, {"UITimeSortOrder", 0}}
        << QStringList{"UINameSortOrder", "UIColorTagSortOrder"};
    // A mode that no entry has is left in the record as it is, and no order is stored for it.
    QTest::newRow("unknown stored mode")
        << Values{{"UISortMode", 7}} << QList<int>{} << -1 << Values{{"UISortMode", 7}}
        << QStringList{"UINameSortOrder", "UIColorTagSortOrder", "UITimeSortOrder"};
}

void LibraryToolBarTest::recordOfChoices()
{
    QFETCH(Values, before);
    QFETCH(QList<int>, sortTriggers);
    QFETCH(int, groupTrigger);
    QFETCH(Values, after);
    QFETCH(QStringList, absent);
    writeRecord(before);
    {
        MgmtToolBar bar;
        bar.initToolBar();
        for (int mode : sortTriggers)
            actionWithData(bar.sortMenu(), mode)->trigger();
        if (groupTrigger == 3)
            bar.tagAction()->trigger();
        else if (groupTrigger >= 0)
            actionWithData(bar.timeMenu(), groupTrigger)->trigger();
        // Stored while the bar still lives: a killed program keeps them.
        QSettings *settings = recordSettings();
        for (auto it = after.begin(); it != after.end(); ++it)
            QCOMPARE(settings->value(it.key()).toInt(), it.value());
        for (const QString &key : absent)
            QVERIFY2(!settings->contains(key), qPrintable(key));
    }
    // Read a second time with the bar gone: its destruction must not change what was stored.
    QSettings *settings = recordSettings();
    for (auto it = after.begin(); it != after.end(); ++it)
        QCOMPARE(settings->value(it.key()).toInt(), it.value());
}

void LibraryToolBarTest::collectionButtons_data()
{
    // Names the way by which the bar learns of the collection: one of its methods, or the record
    // alone.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("id");
    // Visible among Clearn, Lead, Delete, Analysis, ColorTag.
    QTest::addColumn<QString>("visible");

    QTest::newRow("all pictures") << "system" << -2 << "LDAT";
    QTest::newRow("managed") << "system" << -3 << "DAT";
    QTest::newRow("unmanaged") << "system" << -4 << "DAT";
    QTest::newRow("trash") << "system" << -5 << "C";
    QTest::newRow("user collection") << "custom" << 0 << "LDAT";
    QTest::newRow("column's own signal") << "slot" << 0 << "LDAT";
    QTest::newRow("ordinary -3") << "ordinary" << -3 << "DAT";
    // The flag decides before the id: with false, even -2, which otherwise means all pictures,
    // gets the trash's button.
    QTest::newRow("not ordinary") << "plain" << -2 << "C";
    // Here the id is a collection type for the record, not a collection id; type 3 alone is enough
    // for the trash.
    QTest::newRow("record: trash type") << "recordType" << 3 << "C";
    QTest::newRow("record: managed id") << "recordId" << -3 << "DAT";
    QTest::newRow("record: all pictures") << "recordId" << -2 << "LDAT";
}

void LibraryToolBarTest::collectionButtons()
{
    QFETCH(QString, how);
    QFETCH(int, id);
    QFETCH(QString, visible);
    // For the two record rows nothing is called after initToolBar, so the buttons must come from
    // the stored values. The other rows store the trash, so their call has to change the buttons
    // to pass.
    if (how == "recordType")
        writeRecord({{"UICollectionType", id}});
    else if (how == "recordId")
        writeRecord({{"UICollectionType", 1}, {"UICollectionId", id}});
    else
        writeRecord({{"UICollectionType", 3}}); // start from the trash's buttons
    MgmtToolBar bar;
    bar.initToolBar();
    if (how == "system")
        bar.showSystemCollectionButtons(id);
    else if (how == "custom")
        bar.showCustomCollectionButtons();
    else if (how == "slot")
        bar.onControlSystemShow();
    else if (how == "ordinary")
        bar.setCollectionButtons(true, id);
    else if (how == "plain")
        bar.setCollectionButtons(false, id);

    const QList<QPair<QChar, QWidget *>> switched{{'C', bar.ClearnButton},
                                                  {'L', bar.LeadButton},
                                                  {'D', bar.DeleteButton},
                                                  {'A', bar.AnalysisButton},
                                                  {'T', bar.ColorTagBtn}};
    // The bar is never shown in this test, so isVisible would be false for all its buttons;
    // isVisibleTo tells whether they would show along with the bar.
    for (const auto &button : switched)
        QVERIFY2(button.second->isVisibleTo(&bar) == visible.contains(button.first),
                 qPrintable(button.second->objectName()));
    // These five don't depend on the collection and must be there in each row.
    for (QWidget *always : {static_cast<QWidget *>(bar.RefreshButton), static_cast<QWidget *>(bar.MoreButton),
                            static_cast<QWidget *>(bar.GroupComboBtn), static_cast<QWidget *>(bar.SortComboBtn),
                            static_cast<QWidget *>(bar.FilterBtn)})
        QVERIFY2(always->isVisibleTo(&bar), qPrintable(always->objectName()));
}

void LibraryToolBarTest::colorTagPopup_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("opens");

    QTest::newRow("hover") << true << "hover" << true;
    QTest::newRow("left press") << true << "left" << true;
    QTest::newRow("right press") << true << "right" << false;
    QTest::newRow("disabled hover") << false << "hover" << false;
    QTest::newRow("disabled press") << false << "left" << false;
}

void LibraryToolBarTest::colorTagPopup()
{
    QFETCH(bool, enabled);
    QFETCH(QString, event);
    QFETCH(bool, opens);
    MgmtToolBar bar;
    bar.initToolBar();
    bar.resize(1000, 48);
    bar.show();
    // The popup's place is worked out in screen coordinates, which hold only once the window is on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    bar.ColorTagBtn->setEnabled(enabled);
    QWidget *button = bar.ColorTagBtn;
    const QPoint inside = button->rect().center();
    if (event == "hover") {
        // The hover event is made by hand and sent straight to the button, so the test doesn't
        // depend on where the real pointer is. sendEvent returns after delivery, so the popup can
        // be checked without waiting.
        QHoverEvent hover(QEvent::HoverMove, inside, inside + QPoint(-1, 0));
        QCoreApplication::sendEvent(button, &hover);
    } else {
        // Just a press, without a release: the left button opens the popup on the way down.
        QMouseEvent press(QEvent::MouseButtonPress, inside, button->mapToGlobal(inside),
                          event == "left" ? Qt::LeftButton : Qt::RightButton,
                          event == "left" ? Qt::LeftButton : Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &press);
    }
    Ovrana::ColorTagOperate *popup = bar.colorTagPopup();
    QCOMPARE(popup->isVisible(), opens);
    // The button's checked state mirrors the popup, so where nothing opens it must stay unchecked.
    QCOMPARE(bar.ColorTagBtn->isChecked(), opens);
    if (!opens)
        return;
    // 11 pixels under the button's bottom-left corner.
    QCOMPARE(popup->pos(), button->mapToGlobal(button->rect().bottomLeft()) + QPoint(0, 11));

    QSignalSpy picked(&bar, &MgmtToolBar::signalColorTagClicked);
    // The pick is made in the popup, but listened for at the bar, which has to pass it on once,
    // with the tag value 3.
    QTest::mouseClick(popup->Y_Button, Qt::LeftButton);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(int(picked.at(0).at(0).value<Ovrana::ColorTag>()), 3);
    popup->hide();
}

void LibraryToolBarTest::popupHidingUnchecksButton()
{
    MgmtToolBar bar;
    bar.initToolBar();
    bar.resize(1000, 48);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QWidget *button = bar.ColorTagBtn;
    QHoverEvent hover(QEvent::HoverMove, button->rect().center(), button->rect().center());
    QCoreApplication::sendEvent(button, &hover);
    Ovrana::ColorTagOperate *popup = bar.colorTagPopup();
    QVERIFY(popup->isVisible() && bar.ColorTagBtn->isChecked());

    // The pointer leaves the popup and the zone of its button.
    QSignalSpy hidden(popup, &Ovrana::ColorTagOperate::signalColorOperateHide);
    // 200 pixels beyond the popup's bottom-right corner. The popup hangs below its button, so this
    // point is clear of both.
    const QPoint far = popup->geometry().bottomRight() + QPoint(200, 200);
    // The event carries the point twice, relative to the popup and on the screen; the two must
    // agree, whichever the popup looks at.
    QMouseEvent move(QEvent::MouseMove, popup->mapFromGlobal(far), far, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &move);
    QCOMPARE(hidden.count(), 1);
    QVERIFY(!popup->isVisible());
    QVERIFY(!bar.ColorTagBtn->isChecked());

    // Closed some other way (a press outside a popup closes it): unchecked too.
    QCoreApplication::sendEvent(button, &hover);
    QVERIFY(popup->isVisible() && bar.ColorTagBtn->isChecked());
    // No pointer event is involved here, so the button has to follow the hiding itself and not the
    // check of the pointer's position.
    popup->close();
    QVERIFY(!bar.ColorTagBtn->isChecked());
}

void LibraryToolBarTest::menusAlignWithTheirButtons()
{
    MgmtToolBar bar;
    bar.initToolBar();
    bar.resize(1000, 48);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    for (const auto &pair : {qMakePair(static_cast<QMenu *>(bar.groupMenu()), static_cast<QWidget *>(bar.GroupComboBtn)),
                             qMakePair(static_cast<QMenu *>(bar.sortMenu()), static_cast<QWidget *>(bar.SortComboBtn))}) {
        QMenu *menu = pair.first;
        QWidget *button = pair.second;
        // The menu is asked to open at the button's left edge but has to move itself so that it
        // ends at the right one.
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        QTRY_VERIFY(menu->isVisible());
        // For a button 40 wide at screen x 100 the right corner is at 139, so a menu 120 wide
        // belongs at 19.
        QCOMPARE(menu->x(), button->mapToGlobal(button->rect().bottomRight()).x() - menu->width());
        if (menu == bar.groupMenu()) {
            // Asked for at the screen's corner, the submenu must still land left of the group menu
            // with the tops level. The group menu has to be open meanwhile, as its position is
            // what counts.
            bar.timeMenu()->popup(QPoint(0, 0));
            QTRY_VERIFY(bar.timeMenu()->isVisible());
            QCOMPARE(bar.timeMenu()->pos(), QPoint(menu->x() - bar.timeMenu()->width(), menu->y()));
            bar.timeMenu()->hide();
        }
        // An open menu holds the mouse and keyboard as a popup, so it is closed before the next
        // one is opened.
        menu->hide();
    }
}

QTEST_MAIN(LibraryToolBarTest)
#include "tst_library_toolbar.moc"
