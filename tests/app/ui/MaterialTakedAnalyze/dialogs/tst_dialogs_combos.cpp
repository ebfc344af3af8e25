/*
 * Exercises combo boxes whose entries carry ticks, are ordered by how often they are chosen, or
 * are remembered on disk. choose() imitates a user's pick; the sort helper then raises the entry's
 * count and reorders the box. A box built with a key writes its entries to a file when it is
 * destroyed, and the next box built with that key reads them back, so inner blocks and smart
 * pointers decide when files appear. init() empties the configuration folder first, so the tests
 * don't see each other's files.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/ComboBoxSortHelper.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ComboBoxWithCheckBox.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ComboBoxWithMemory.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/QLineEditForComboBox.h"

#include <QAbstractItemView>
#include <QCryptographicHash>
#include <QCursor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Ovrana;

namespace {

// Acts as a user's pick: setCurrentIndex() doesn't emit activated(), so the signal is sent by
// hand. The index is looked up by text at each call because the previous pick may have reordered
// the box. A missing text fails the test but returns from this helper only.
void choose(QComboBox &box, const QString &text)
{
    const int index = box.findText(text);
    QVERIFY(index >= 0);
    box.setCurrentIndex(index);
    emit box.activated(index);
}

QStringList texts(const QComboBox &box)
{
    QStringList result;
    for (int i = 0; i < box.count(); ++i)
        result << box.itemText(i);
    return result;
}

QString memoryPath(const QString &key)
{
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + QLatin1Char('/')
           + QString::fromLatin1(QCryptographicHash::hash(key.toLatin1(), QCryptographicHash::Md5).toHex());
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// Builds one remembered entry the way the box stores it, as three streamed variants in the order
// text, data, count. damagedMemoryFile_data() joins, cuts or spoils these bytes.
QByteArray record(const QVariant &text, const QVariant &data, const QVariant &count)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << text << data << count;
    return bytes;
}

} // namespace

class DialogsCombosTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void checkListEntries();
    void clickTicksAndKeepsListOpen();
    void popupClosesOnlyOutsideList_data();
    void popupClosesOnlyOutsideList();
    void lineEditPressOnlySignals();
    void choicesOrderEntries();
    void pinnedEntryStaysFirst();
    void memoryFileNameAndContent();
    void memorySurvivesReconstruction();
    void keysKeepSeparateFiles();
    void damagedMemoryFile_data();
    void damagedMemoryFile();
    void unwritableConfigFolderWritesNothing();
};

// Runs before each test function and each data row and deletes the whole configuration folder,
// which is why writeFile() has to make it again.
void DialogsCombosTest::init()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)).removeRecursively();
}

void DialogsCombosTest::checkListEntries()
{
    ComboBoxWithCheckBox box;
    QCOMPARE(box.view()->width(), 280);
    // The list form takes text, data, tick, while addCheckItem() takes text, tick, data.
    box.addCheckItems({{QStringLiteral("A"), 1, true}, {QStringLiteral("B"), QStringLiteral("b"), false}});
    box.addCheckItem(QStringLiteral("C"), true, 3.5);
    const QList<CheckComboItem> items = box.checkItems();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0].text, QStringLiteral("A"));
    QCOMPARE(items[0].data, QVariant(1));
    QVERIFY(items[0].checked);
    QCOMPARE(items[1].data, QVariant(QStringLiteral("b")));
    QVERIFY(!items[1].checked);
    QCOMPARE(items[2].data, QVariant(3.5));
    QCOMPARE(box.itemAt(1)->toolTip(), QStringLiteral("B"));
    QVERIFY(box.itemAt(1)->isCheckable());
    QVERIFY(!box.itemAt(3));
    QVERIFY(!box.itemAt(-1));

    box.setItemChecked(1, true);
    box.setItemChecked(7, true); // no entry: nothing
    QVERIFY(box.checkItems()[1].checked);
    // Each activation flips the tick: entry 0 begins ticked, is cleared by the first call and
    // ticked again by the second.
    box.onSelectActivated(0);
    QVERIFY(!box.checkItems()[0].checked);
    box.onSelectActivated(0);
    QVERIFY(box.checkItems()[0].checked);
    box.onSelectActivated(9);
    QCOMPARE(box.checkItems().size(), 3);
}

void DialogsCombosTest::clickTicksAndKeepsListOpen()
{
    QWidget window;
    auto *box = new ComboBoxWithCheckBox(&window);
    box->addCheckItems({{QStringLiteral("A"), 1, false}, {QStringLiteral("B"), 2, false}});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy activated(box, QOverload<int>::of(&QComboBox::activated));
    box->onMoursePressEdit();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());

    // visualRect() answers in viewport coordinates, so the click must go to the viewport and not
    // to the view.
    const QPoint onB = list->visualRect(list->model()->index(1, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onB);
    QVERIFY(box->checkItems()[1].checked);
    QVERIFY(!box->checkItems()[0].checked);
    QVERIFY(list->isVisible());
    // The release is the list's own: no activation toggles it back.
    QCOMPARE(activated.count(), 0);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onB);
    QVERIFY(!box->checkItems()[1].checked);
    QVERIFY(list->isVisible());
    // The qualified call reaches Qt's own hidePopup(); the box's own version keeps the list open
    // while the pointer is on it.
    box->QComboBox::hidePopup();
}

void DialogsCombosTest::popupClosesOnlyOutsideList_data()
{
    QTest::addColumn<bool>("insideList");
    QTest::newRow("pointer on the list") << true;
    QTest::newRow("pointer below the list") << false;
}

void DialogsCombosTest::popupClosesOnlyOutsideList()
{
    QFETCH(bool, insideList);
    QWidget window;
    window.resize(400, 400);
    auto *box = new ComboBoxWithCheckBox(&window);
    box->addCheckItems({{QStringLiteral("A"), 1, false}, {QStringLiteral("B"), 2, false}});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());
    // Positions are relative to the box, with the list hanging below it. For a box 30 high and a
    // list 60 high, y is 60 inside the list and 110 below it.
    const QPoint local = insideList ? QPoint(10, box->height() + list->height() / 2)
                                    : QPoint(10, box->height() + list->height() + 20);
    QCursor::setPos(box->mapToGlobal(local));
    QCOMPARE(box->mapFromGlobal(QCursor::pos()), local);
    box->hidePopup();
    QTRY_COMPARE(list->isVisible(), insideList);
    box->QComboBox::hidePopup();
}

void DialogsCombosTest::lineEditPressOnlySignals()
{
    QLineEditForComboBox edit;
    QVERIFY(!edit.parent());
    edit.setText(QStringLiteral("abcdefghij"));
    edit.setCursorPosition(0);
    edit.resize(200, 30);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy pressed(&edit, &QLineEditForComboBox::signalMoursePressed);
    // The press lands near the right edge, beyond the ten letters, where a plain QLineEdit would
    // move its cursor to 10. The cursor staying at 0 shows that the press only leads to the
    // signal.
    QTest::mousePress(&edit, Qt::LeftButton, {}, QPoint(190, 15));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(edit.cursorPosition(), 0);
    QVERIFY(!edit.hasSelectedText());
}

void DialogsCombosTest::choicesOrderEntries()
{
    QComboBox box;
    box.addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")});
    for (int i = 0; i < 3; ++i)
        box.setItemData(i, 0, ComboBoxSortHelper::DefaultCountRole);
    // D has no count: choosing it counts nothing, the list is still sorted.
    ComboBoxSortHelper helper;
    helper.attach(nullptr);
    helper.attach(&box);
    // The picks give A 1, B 2 and C 1, so B leads and A stays before C on the tie. D is taken out
    // of the comparison, since its place isn't fixed here.
    for (const char *text : {"A", "B", "C", "B"})
        choose(box, QLatin1String(text));
    QStringList counted = texts(box);
    counted.removeAll(QStringLiteral("D"));
    QCOMPARE(counted, (QStringList{"B", "A", "C"}));
    QCOMPARE(box.itemData(box.findText(QStringLiteral("B")), ComboBoxSortHelper::DefaultCountRole).toInt(), 2);
    choose(box, QStringLiteral("D"));
    QVERIFY(!box.itemData(box.findText(QStringLiteral("D")), ComboBoxSortHelper::DefaultCountRole).isValid());

    // Switched off, a choice is not counted.
    helper.setActive(false);
    choose(box, QStringLiteral("C"));
    choose(box, QStringLiteral("C"));
    QCOMPARE(box.itemData(box.findText(QStringLiteral("C")), ComboBoxSortHelper::DefaultCountRole).toInt(), 1);
    helper.setActive(true);
    helper.setActive(true); // once connected, not twice
    // C goes from 1 to 2 here; a second connection from the repeated setActive(true) would make it
    // 3.
    choose(box, QStringLiteral("C"));
    QCOMPARE(box.itemData(box.findText(QStringLiteral("C")), ComboBoxSortHelper::DefaultCountRole).toInt(), 2);
}

void DialogsCombosTest::pinnedEntryStaysFirst()
{
    ComboBoxWithMemory box(nullptr, QStringLiteral("pinned"));
    QCOMPARE(box.count(), 0); // nothing remembered yet
    box.addMemoryItem(QStringLiteral("A"), 1, ComboBoxWithMemory::OrdinaryKind);
    box.addMemoryItem(QStringLiteral("B"), 2, ComboBoxWithMemory::OrdinaryKind);
    // The pinned entry's data, 7, becomes the helper's pinned value, and the entry moves to the
    // front although it was added last.
    box.addMemoryItem(QStringLiteral("Auto"), 7, ComboBoxWithMemory::PinnedKind);
    QCOMPARE(box.sortHelper()->pinnedValue(), 7);
    QCOMPARE(box.itemText(0), QStringLiteral("Auto"));
    for (int i = 0; i < 5; ++i)
        choose(box, QStringLiteral("B"));
    choose(box, QStringLiteral("Auto"));
    // B reaches 5 and A stays at 0. Auto's own pick doesn't raise its count, which stays at
    // PinnedCount and keeps it first.
    QCOMPARE(texts(box), (QStringList{"Auto", "B", "A"}));
    QCOMPARE(box.itemData(0, ComboBoxWithMemory::CountRole).toInt(), ComboBoxSortHelper::PinnedCount);
    QCOMPARE(box.itemData(1, ComboBoxWithMemory::CountRole).toInt(), 5);
}

void DialogsCombosTest::memoryFileNameAndContent()
{
    // The key holds a slash, so it couldn't serve as a file name itself; its hash can.
    const QString key = QStringLiteral("export/colour");
    QCOMPARE(ComboBoxSortHelper::memoryFileNameOf(key),
             QString::fromLatin1(QCryptographicHash::hash("export/colour", QCryptographicHash::Md5).toHex()));
    {
        ComboBoxWithMemory box(nullptr, key);
        box.addMemoryItem(QStringLiteral("A"), 1, ComboBoxWithMemory::OrdinaryKind);
        box.addMemoryItem(QStringLiteral("B"), QStringLiteral("b"), ComboBoxWithMemory::OrdinaryKind);
        choose(box, QStringLiteral("B"));
        // Nothing is written before the box goes.
        QVERIFY(!QFile::exists(memoryPath(key)));
    }
    // The file has no header: entries follow one another in the box's sorted order, so B with
    // count 1 comes before A with count 0, and nothing follows the last count.
    QFile file(memoryPath(key));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDataStream in(&file);
    QVariant text, data, count;
    in >> text >> data >> count;
    QCOMPARE(text, QVariant(QStringLiteral("B")));
    QCOMPARE(data, QVariant(QStringLiteral("b")));
    QCOMPARE(count.toInt(), 1);
    in >> text >> data >> count;
    QCOMPARE(text, QVariant(QStringLiteral("A")));
    QCOMPARE(data, QVariant(1));
    QCOMPARE(count.toInt(), 0);
    QVERIFY(in.atEnd());
    QCOMPARE(in.status(), QDataStream::Ok);
    // No temporary file is left beside it.
    QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files).size(), 1);
}

void DialogsCombosTest::memorySurvivesReconstruction()
{
    const QString key = QStringLiteral("units");
    {
        ComboBoxWithMemory box(nullptr, key);
        box.addMemoryItem(QStringLiteral("A"), 1, ComboBoxWithMemory::OrdinaryKind);
        box.addMemoryItem(QStringLiteral("B"), 2, ComboBoxWithMemory::OrdinaryKind);
        box.addMemoryItem(QStringLiteral("C"), 3, ComboBoxWithMemory::OrdinaryKind);
        // C ends at 2, A at 1 and B at 0, which gives the order C, A, B for the next box.
        choose(box, QStringLiteral("C"));
        choose(box, QStringLiteral("C"));
        choose(box, QStringLiteral("A"));
    }
    {
        ComboBoxWithMemory box(nullptr, key);
        QCOMPARE(texts(box), (QStringList{"C", "A", "B"}));
        QCOMPARE(box.itemData(0, Qt::UserRole), QVariant(3));
        QCOMPARE(box.itemData(0, ComboBoxWithMemory::CountRole).toInt(), 2);
        // Remembered counts keep growing.
        for (int i = 0; i < 3; ++i)
            choose(box, QStringLiteral("B"));
        // B climbs from its remembered 0 to 3, past C at 2 and A at 1.
        QCOMPARE(texts(box), (QStringList{"B", "C", "A"}));
        QCOMPARE(box.itemData(0, ComboBoxWithMemory::CountRole).toInt(), 3);
    }
    ComboBoxWithMemory box(nullptr, key);
    QCOMPARE(texts(box), (QStringList{"B", "C", "A"}));
}

void DialogsCombosTest::keysKeepSeparateFiles()
{
    // Heap objects let the test choose the order of destruction. Two boxes share the key "one",
    // and each writes its own list over the file rather than merging, so "again" is gone once
    // first is reset.
    auto first = std::make_unique<ComboBoxWithMemory>(nullptr, QStringLiteral("one"));
    auto second = std::make_unique<ComboBoxWithMemory>(nullptr, QStringLiteral("two"));
    auto again = std::make_unique<ComboBoxWithMemory>(nullptr, QStringLiteral("one"));
    first->addMemoryItem(QStringLiteral("first"), 1, 0);
    second->addMemoryItem(QStringLiteral("second"), 2, 0);
    again->addMemoryItem(QStringLiteral("again"), 3, 0);
    second.reset();
    again.reset();
    first.reset(); // destroyed last: its entries win
    QCOMPARE(texts(ComboBoxWithMemory(nullptr, QStringLiteral("one"))), QStringList{"first"});
    QCOMPARE(texts(ComboBoxWithMemory(nullptr, QStringLiteral("two"))), QStringList{"second"});
}

// Reading stops at the first entry that can't be used: those before it are kept, those after it
// are lost even when they are whole.
void DialogsCombosTest::damagedMemoryFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");

    const QByteArray a = record(QStringLiteral("A"), 1, 4);
    const QByteArray b = record(QStringLiteral("B"), 2, 3);
    QTest::newRow("whole") << a + b << QStringList{"A", "B"};
    // Three bytes short means the count's four-byte integer is cut, so B is dropped although its
    // text and data are whole.
    QTest::newRow("cut in the second entry") << a + b.left(b.size() - 3) << QStringList{"A"};
    QTest::newRow("cut in the first entry") << a.left(5) << QStringList();
    QTest::newRow("foreign bytes") << QByteArray("\x89PNG\r\n\x1a\n and then some more bytes", 33) << QStringList();

    // A list claiming two thousand million values must not be believed.
    QByteArray hugeList;
    {
        // Written by hand in the layout of a streamed variant: type number, null flag, then the
        // list's length with no values after it. Reserving room for that length before reading
        // would ask for gigabytes.
        QDataStream out(&hugeList, QIODevice::WriteOnly);
        out << quint32(QMetaType::QVariantList) << qint8(0) << quint32(0x7FFFFFF0);
    }
    QTest::newRow("list of a huge count") << a + hugeList << QStringList{"A"};
    QByteArray userType;
    {
        QDataStream out(&userType, QIODevice::WriteOnly);
        // For a user type the type's name follows the flag; this name isn't registered, so the
        // variant can't be read.
        out << quint32(QMetaType::User) << qint8(0) << QByteArray("NoSuchType");
    }
    QTest::newRow("unknown user type") << userType + b << QStringList();
    // This entry streams without error, but its text is an integer, so it is refused by type and
    // the good entry after it is lost too.
    QTest::newRow("text that is a number") << record(5, 1, 1) + a << QStringList();
    QTest::newRow("count that is no number") << record(QStringLiteral("A"), 1, QStringLiteral("many")) << QStringList();
    QTest::newRow("empty") << QByteArray() << QStringList();
    // A good entry stands at the front and would be kept by the stop rule alone; the empty result
    // shows that size by itself refuses the file.
    QTest::newRow("far too large") << a + QByteArray(5 * 1024 * 1024, '\0') << QStringList();
}

void DialogsCombosTest::damagedMemoryFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    const QString key = QStringLiteral("damaged");
    writeFile(memoryPath(key), bytes);
    ComboBoxWithMemory box(nullptr, key);
    QCOMPARE(texts(box), entries);
}

void DialogsCombosTest::unwritableConfigFolderWritesNothing()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // On Linux and similar systems QStandardPaths reads this variable at each call, so changing it
    // redirects the box. The old value is kept for the tests that follow.
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // A configuration folder below a plain file can be neither made nor written.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("file/config"))));
    {
        ComboBoxWithMemory box(nullptr, QStringLiteral("nowhere"));
        QCOMPARE(box.count(), 0);
        box.addMemoryItem(QStringLiteral("A"), 1, 0);
        choose(box, QStringLiteral("A"));
    }
    // Put back only after the block, because the box would save in its destructor and must still
    // see the blocked folder then.
    qputenv("XDG_CONFIG_HOME", saved);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"file"});
    QCOMPARE(QFileInfo(blocker).size(), qint64(0));
}

QTEST_MAIN(DialogsCombosTest)
#include "tst_dialogs_combos.moc"
