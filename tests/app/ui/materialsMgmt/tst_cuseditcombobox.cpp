// Editable path combo box: clicks on its line edit, the three context menus,
// the text reported when the drop list closes, the elided read-only face.
#include "app/ui/materialsMgmt/CusEditComboBox.h"
#include "platform/tesselcontrol/CDropListView.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QSignalSpy>
#include <QStringListModel>
#include <QtTest>

using Ovrana::CusEditComboBox;
using TesselControl::CMenu;

// Tests the combo box through its inner line edit. Each case builds a fresh CusEditComboBox on the
// stack, sends it mouse clicks or opens and closes its drop list, then compares text, selection
// and signals. Context menus are not shown on screen: a handler given to setSuppressedMenuHandler
// is called in their place and records what would have opened. The two cases with a _data()
// partner run once per row of their table.
class CusEditComboBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void form();
    void leftClickTogglesSelection();
    void contextMenus_data();
    void contextMenus();
    void contextMenuWithoutMenuPassesThrough();
    void skipNextPress();
    void dropListResult_data();
    void dropListResult();
    void suppressedDropResult();
    void readOnlyFaceElides();
};

void CusEditComboBoxTest::cleanup()
{
    // The handler belongs to the whole process, not to one combo, and the lambdas below capture
    // locals of their case by reference. Left installed, it would point at dead variables in the
    // next case, so it is emptied after every case, failed ones included.
    TesselControl::setSuppressedMenuHandler({});
}

void CusEditComboBoxTest::form()
{
    CusEditComboBox combo;
    QVERIFY(combo.editLine());
    QCOMPARE(combo.editLine()->objectName(), QStringLiteral("lineEdit"));
    QVERIFY(combo.editLine()->isReadOnly());
    combo.setEditable(true);
    QVERIFY(!combo.editLine()->isReadOnly());
    combo.setPlaceholder(QStringLiteral("path"));
    QCOMPARE(combo.placeholder(), QStringLiteral("path"));
    // A start of -1 together with an empty text means that no selection has been saved yet.
    QCOMPARE(combo.savedSelectionStart(), -1);
    QVERIFY(combo.savedSelectionText().isEmpty());
    combo.resize(200, 32);
    combo.show();
    // The line edit covers the whole combo, so the click positions used in the cases below are the
    // same in both widgets.
    QCOMPARE(combo.editLine()->size(), QSize(200, 32));
}

void CusEditComboBoxTest::leftClickTogglesSelection()
{
    CusEditComboBox combo;
    combo.setEditable(true);
    combo.resize(240, 32);
    combo.show();
    combo.editLine()->setText(QStringLiteral("/home/user"));
    combo.editLine()->deselect();

    // The three clicks hit the same point, so what changes the outcome is the selection found at
    // each click: with none the whole text is selected, with one it is cleared, and the third
    // click selects again.
    QTest::mouseClick(combo.editLine(), Qt::LeftButton, {}, QPoint(20, 16));
    QCOMPARE(combo.editLine()->selectedText(), QStringLiteral("/home/user"));
    QTest::mouseClick(combo.editLine(), Qt::LeftButton, {}, QPoint(20, 16));
    QVERIFY(!combo.editLine()->hasSelectedText());
    QTest::mouseClick(combo.editLine(), Qt::LeftButton, {}, QPoint(20, 16));
    QVERIFY(combo.editLine()->hasSelectedText());
}

void CusEditComboBoxTest::contextMenus_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("expectedMenu");
    QTest::addColumn<QString>("saved");

    // A selStart of -1 leaves the text unselected. The menu follows from the state of the line
    // edit: empty text, text without a selection, or text with one.
    QTest::newRow("empty text") << QString() << -1 << 0 << "empty" << QString();
    QTest::newRow("text, no selection") << "/home/user" << -1 << 0 << "address" << QString();
    // Position 0 is the slash, so start 1 with length 4 covers "home", and that text and start
    // must be saved.
    QTest::newRow("selected text") << "/home/user" << 1 << 4 << "edit" << "home";
}

void CusEditComboBoxTest::contextMenus()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, expectedMenu);
    QFETCH(QString, saved);

    CusEditComboBox combo;
    combo.setEditable(true);
    combo.resize(240, 32);
    combo.show();
    CMenu address, edit, empty;
    address.setObjectName(QStringLiteral("address"));
    edit.setObjectName(QStringLiteral("edit"));
    empty.setObjectName(QStringLiteral("empty"));
    combo.setAddressMenu(&address);
    combo.setEditMenu(&edit);
    combo.setEmptyTextMenu(&empty);
    combo.editLine()->setText(text);
    combo.editLine()->deselect();
    if (selStart >= 0)
        combo.editLine()->setSelection(selStart, selLength);

    QSignalSpy shown(&combo, &CusEditComboBox::signalShowContextMenu);
    QStringList opened;
    QList<int> signalsAtOpen;
    QString selectionAtOpen;
    // Runs at the moment the menu would open. Noting the signal count and the selection here lets
    // the checks prove the order of events, which the final counts alone could not. Returning
    // nullptr means that no action was picked.
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) -> QAction * {
        opened << menu->objectName();
        signalsAtOpen << shown.count();
        selectionAtOpen = combo.editLine()->selectedText();
        return nullptr;
    });

    QTest::mouseClick(combo.editLine(), Qt::RightButton, {}, QPoint(20, 16));

    QCOMPARE(opened, QStringList{expectedMenu});
    // One signal had been sent when the menu opened and two after it closed: true goes out before
    // the menu, false after it.
    QCOMPARE(signalsAtOpen, QList<int>{1});
    QCOMPARE(shown.count(), 2);
    QCOMPARE(shown.at(0).at(0).toBool(), true);
    QCOMPARE(shown.at(1).at(0).toBool(), false);
    QCOMPARE(combo.savedSelectionText(), saved);
    QCOMPARE(combo.savedSelectionStart(), saved.isEmpty() ? -1 : selStart);
    // The selection stays marked while its menu is open.
    QCOMPARE(selectionAtOpen, saved);
}

void CusEditComboBoxTest::contextMenuWithoutMenuPassesThrough()
{
    // No menu is set on this combo. A right click on empty text and one on "abc" must then open
    // nothing, and the pair of signals around a menu must stay away too.
    CusEditComboBox combo;
    combo.setEditable(true);
    combo.resize(240, 32);
    combo.show();
    QSignalSpy shown(&combo, &CusEditComboBox::signalShowContextMenu);
    int opened = 0;
    TesselControl::setSuppressedMenuHandler([&](QMenu *) -> QAction * {
        ++opened;
        return nullptr;
    });
    QTest::mouseClick(combo.editLine(), Qt::RightButton, {}, QPoint(20, 16));
    combo.editLine()->setText(QStringLiteral("abc"));
    QTest::mouseClick(combo.editLine(), Qt::RightButton, {}, QPoint(20, 16));
    QCOMPARE(opened, 0);
    QCOMPARE(shown.count(), 0);
}

void CusEditComboBoxTest::skipNextPress()
{
    CusEditComboBox combo;
    combo.setEditable(true);
    combo.resize(240, 32);
    combo.show();
    combo.editLine()->setText(QStringLiteral("/tmp"));
    combo.editLine()->deselect();
    // The flag is used up by one press. The first click leaves the text unselected, and the
    // second, at the same point, selects it as usual.
    combo.setSkipNextPress(true);
    QTest::mouseClick(combo.editLine(), Qt::LeftButton, {}, QPoint(200, 16));
    QVERIFY(!combo.editLine()->hasSelectedText());
    // Only the one press was skipped.
    QTest::mouseClick(combo.editLine(), Qt::LeftButton, {}, QPoint(200, 16));
    QCOMPARE(combo.editLine()->selectedText(), QStringLiteral("/tmp"));
}

void CusEditComboBoxTest::dropListResult_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QStringList>("reported");

    // A chosen value of -1 keeps the current index. The reported list holds the argument of each
    // signal sent, so an empty list means that closing the drop list sent none.
    QTest::newRow("typed non-item") << "/tmp/elsewhere" << -1 << QStringList{"/tmp/elsewhere"};
    QTest::newRow("unchanged text") << "/tmp/alpha" << -1 << QStringList();
    // The typed text equals the starting text, so the report of "/tmp/beta" can come from the
    // index change alone.
    QTest::newRow("item chosen") << "/tmp/alpha" << 1 << QStringList{"/tmp/beta"};
    // The comparison with the starting text respects case. "/TMP/ALPHA" counts as changed and is
    // reported as typed, not replaced by the item it resembles.
    QTest::newRow("typed item differs in case") << "/TMP/ALPHA" << -1 << QStringList{"/TMP/ALPHA"};
}

void CusEditComboBoxTest::dropListResult()
{
    QFETCH(QString, typed);
    QFETCH(int, chosen);
    QFETCH(QStringList, reported);

    CusEditComboBox combo;
    QStringListModel items({QStringLiteral("/tmp/alpha"), QStringLiteral("/tmp/beta")});
    combo.setModel(&items);
    combo.setEditable(true);
    combo.setCurrentIndex(0);
    // Puts the full text of item 0 in the line edit before the list opens. The "unchanged text"
    // row needs this as its starting point.
    combo.editLine()->setText(combo.currentText());
    combo.resize(240, 32);
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));

    QSignalSpy changed(&combo, &CusEditComboBox::signalDropSelItemChanged);
    combo.showPopup();
    QVERIFY(combo.dropListView()->isVisible());
    // Opening the list selects the whole text, so typing replaces it.
    QCOMPARE(combo.editLine()->selectedText(), combo.editLine()->text());
    combo.editLine()->setText(typed);
    if (chosen >= 0)
        combo.setCurrentIndex(chosen);
    combo.hidePopup();

    // The report may come after hidePopup() returns, so the event loop runs before the signals are
    // counted. Without this, a late report would be missed, and the row that expects none would
    // prove nothing.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QStringList got;
    for (const QList<QVariant> &args : changed)
        got << args.at(0).toString();
    QCOMPARE(got, reported);
}

void CusEditComboBoxTest::suppressedDropResult()
{
    CusEditComboBox combo;
    QStringListModel items({QStringLiteral("/tmp/alpha")});
    combo.setModel(&items);
    combo.setEditable(true);
    combo.setSuppressDropResult(true);
    combo.resize(240, 32);
    combo.show();
    QSignalSpy changed(&combo, &CusEditComboBox::signalDropSelItemChanged);
    combo.showPopup();
    // This text differs from the one at opening and would be reported without the suppression, as
    // in the "typed non-item" row above.
    combo.editLine()->setText(QStringLiteral("/somewhere"));
    combo.hidePopup();
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 0);
}

void CusEditComboBoxTest::readOnlyFaceElides()
{
    const QString longText = QStringLiteral("/home/user/Pictures/a/very/long/folder/name/that/cannot/fit");
    CusEditComboBox combo;
    QStringListModel items({longText, QStringLiteral("/tmp")});
    combo.setModel(&items);
    combo.setCurrentIndex(0);
    combo.resize(120, 32);
    combo.show();
    QVERIFY(combo.editLine()->isReadOnly());
    const QString face = combo.editLine()->text();
    QVERIFY(face != longText);
    // The last character is the single ellipsis character U+2026. Without it the face must be a
    // prefix of the full text, so the cut is at the right end. The tooltip keeps the whole path.
    QVERIFY(face.endsWith(QChar(0x2026)));
    QVERIFY(longText.startsWith(face.left(face.size() - 1)));
    QCOMPARE(combo.editLine()->toolTip(), longText);

    // A text that fits is shown whole.
    QCOMPARE(combo.elidedDisplayText(QStringLiteral("/tmp")), QStringLiteral("/tmp"));
}

QTEST_MAIN(CusEditComboBoxTest)
#include "tst_cuseditcombobox.moc"
