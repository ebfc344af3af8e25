// Renaming user collections in place: the column's list delegate and the
// choose-collection dialog's table delegate, over a fixture library.
#include "../../control/material/LibraryFixture.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/MaterialManager.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CustomDlgCollectionDelegate.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/CBaseDialogWithBottom.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using Ovrana::CollectionManager;
using Ovrana::MgmtTabPreview;

namespace {

// Column 0 read from top to bottom, so comparing the result checks row order as well as names and
// counts.
QStringList rowTexts(const QStandardItemModel *model)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->item(row, 0)->text();
    return texts;
}

// Asks the live manager rather than the model, so a rename that reached only the rows shows up
// here. The pointer is used unchecked, so do not call this after dropManagers().
QStringList managerNames()
{
    QStringList names;
    for (const std::string &name : Ovrana::findCollectionManager()->getCustomCollectionNames())
        names << QString::fromStdString(name);
    return names;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every case
// starts from a reset fixture. Between the two, a case calls build() to get managers, collections
// and the column.
class CollectionRenameTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void renameInTheList_data();
    void renameInTheList();
    void renameInTheDialogTable();
    void refusedOrMissingManager();
    void editorRules_data();
    void editorRules();
    void editorPlaceAndClearButton();
    void displayWidths_data();
    void displayWidths();
    void toolTipShowsTheFullName();

private:
    // The column with user collections of these names and one picture in
    // the first.
    bool build(const QStringList &names);
    // The returned index is in column 0, the one the list delegate edits; it is invalid when no
    // row has this name.
    QModelIndex rowOf(const QString &name) const;
    // Runs the list delegate's commit on the row of `from` with `typed`.
    void commit(QAbstractItemDelegate *delegate, const QModelIndex &index, const QString &typed);

    LibraryFixture m_fixture;
    std::unique_ptr<MgmtTabPreview> m_column;
    // Dialogs seen by the handler in renameInTheList(). One object runs all the data rows, so
    // init() has to zero it.
    int m_questions = 0;
};

// A failed check here makes Qt Test skip the test function, so no case runs on a fixture that
// could not be reset. The manage path is set before build() creates the managers.
void CollectionRenameTest::init()
{
    QVERIFY(m_fixture.reset());
    Ovrana::LocationsSetting().setManagePath(m_fixture.folder() + QStringLiteral("/Library"));
    m_questions = 0;
}

// Runs after failed checks too. The column goes before the managers it was built over. The modal
// handler is emptied because the one in renameInTheList() captures that function's locals by
// reference and would dangle in the next case.
void CollectionRenameTest::cleanup()
{
    m_column.reset();
    TesselControl::setSuppressedModalHandler({});
    LibraryFixture::dropManagers();
}

// Returns false at the first step that fails, so callers wrap it in QVERIFY. The picture goes to
// the first name alone: that collection shows (1/256), the others (0/256), and the count tells a
// test which row is the renamed one.
bool CollectionRenameTest::build(const QStringList &names)
{
    // The picture is in the fixture before loadMaterials() runs, and its id is needed again for
    // addMaterials() below.
    const int picture = m_fixture.addPicture(m_fixture.writeJpeg(QStringLiteral("a.jpg")), 1, 1000);
    // Neither manager is kept in a member: the tests reach the collection manager through
    // findCollectionManager(), and cleanup() ends with dropManagers().
    auto *materials = new Ovrana::MaterialManager();
    auto *collections = new CollectionManager();
    if (!materials->loadMaterials() || !collections->loadCollections())
        return false;
    for (const QString &name : names) {
        int id = 0;
        if (!collections->addCustomCollection(&id, name.toStdString()))
            return false;
    }
    // The emptiness test comes first because names.first() must not be called on an empty list.
    if (!names.isEmpty()
        && !collections->findCollection(CollectionManager::CustomKind, names.first().toStdString())
                ->addMaterials({picture}))
        return false;
    // Built last, when the collections and the picture are in place, so that its first rows
    // already carry the final counts.
    m_column = std::make_unique<MgmtTabPreview>();
    m_column->init();
    LibraryFixture::settle();
    return true;
}

// Column 1 holds the bare name while column 0 adds the count, so an exact match on "Trip" finds
// the row that displays "Trip (1/256)".
QModelIndex CollectionRenameTest::rowOf(const QString &name) const
{
    const QList<QStandardItem *> found = m_column->collectionModel->findItems(name, Qt::MatchExactly, 1);
    return found.isEmpty() ? QModelIndex() : m_column->collectionModel->index(found.first()->row(), 0);
}

// Makes the delegate calls a view makes for one edit, but without the view opening an editor. The
// QVERIFY leaves only this helper, not the calling test, which goes on to its own checks.
void CollectionRenameTest::commit(QAbstractItemDelegate *delegate, const QModelIndex &index, const QString &typed)
{
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(delegate->createEditor(m_column->ui.listView->viewport(), option, index));
    QVERIFY(editor);
    delegate->setEditorData(editor.get(), index);
    // setText() does not consult the validator, so texts such as blanks reach setModelData() as
    // given. The static cast relies on the delegate's editor being a QLineEdit.
    static_cast<QLineEdit *>(editor.get())->setText(typed);
    delegate->setModelData(editor.get(), m_column->collectionModel, index);
}

// `answer` is 1 to confirm the question and 0 to cancel it, `questions` is how many dialogs must
// appear, and `rowsAfter` is column 0 in its final order. The first of `names` owns the picture,
// and in these rows it is also the one renamed.
void CollectionRenameTest::renameInTheList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("rowsAfter");

    const QStringList tripSite{QStringLiteral("Trip"), QStringLiteral("Site")};
    // "Site" is taken, so "Site_2" is proposed and accepted. The (1/256) moves with the renamed
    // collection, while the old "Site" keeps (0/256).
    QTest::newRow("taken name, confirmed")
        << tripSite << "Trip" << "Site" << 1 << 1
        << QStringList{QStringLiteral("Site (0/256)"), QStringLiteral("Site_2 (1/256)")};
    // The proposal skips suffixes already in use: with "Site" and "Site_2" present, the next free
    // name is "Site_3". It still takes a single question.
    QTest::newRow("taken twice, confirmed")
        << QStringList{QStringLiteral("Trip"), QStringLiteral("Site"), QStringLiteral("Site_2")} << "Trip" << "Site"
        << 1 << 1
        << QStringList{QStringLiteral("Site (0/256)"), QStringLiteral("Site_2 (0/256)"),
                       QStringLiteral("Site_3 (1/256)")};
    // Trip before Site is the descending order set up by the test, so the expected rows also show
    // that no sort took place.
    QTest::newRow("taken name, declined")
        << tripSite << "Trip" << "Site" << 0 << 1
        << QStringList{QStringLiteral("Trip (1/256)"), QStringLiteral("Site (0/256)")};
    // The name clashes with nothing but the collection's own old name, so no question is asked and
    // the new spelling is stored.
    QTest::newRow("case change is no conflict")
        << QStringList{QStringLiteral("site"), QStringLiteral("Zed")} << "site" << "Site" << 1 << 0
        << QStringList{QStringLiteral("Site (1/256)"), QStringLiteral("Zed (0/256)")};
    // The rows start as Trip, Site. Ending as Site, Trip with both names unchanged shows that the
    // sort runs even when nothing is renamed.
    QTest::newRow("blanks: no change, re-sorted")
        << tripSite << "Trip" << "   " << 1 << 0
        << QStringList{QStringLiteral("Site (0/256)"), QStringLiteral("Trip (1/256)")};
    // The surrounding blanks are trimmed before comparing, so " Trip " counts as the present name
    // and not as a clash with it.
    QTest::newRow("same name: no change, re-sorted")
        << tripSite << "Trip" << " Trip " << 1 << 0
        << QStringList{QStringLiteral("Site (0/256)"), QStringLiteral("Trip (1/256)")};
    // The name has its own parentheses, so the name part has to end at the count: "A (b) c
    // (1/256)" must give "A (b) c", not "A".
    QTest::newRow("parentheses kept whole")
        << tripSite << "Trip" << "A (b) c" << 1 << 0
        << QStringList{QStringLiteral("A (b) c (1/256)"), QStringLiteral("Site (0/256)")};
}

// Commits one edit through the list's own delegate, then compares what was asked, the rows and the
// manager's names with the data row.
void CollectionRenameTest::renameInTheList()
{
    QFETCH(QStringList, names);
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(QStringList, rowsAfter);

    QVERIFY(build(names));
    // Rows as a new collection leaves them: out of order until a commit.
    m_column->collectionModel->sort(0, Qt::DescendingOrder);
    // Answers the question by clicking a real button of the dialog, so no user is needed. It
    // captures `answer` by reference and is valid only during this call; cleanup() takes it out.
    TesselControl::setSuppressedModalHandler([&](QDialog *shown) {
        ++m_questions;
        auto *dialog = qobject_cast<TesselControl::CBaseDialogWithBottom *>(shown);
        (answer ? dialog->GetConfirmBtn() : dialog->GetCancelBtn())->click();
    });
    // Emptied so that last() below is the question of this commit and not one from an earlier row.
    TesselControl::clearModalLog();
    // Looked up after the sort: a plain QModelIndex does not follow its row when the rows move.
    const QModelIndex index = rowOf(from);
    QVERIFY(index.isValid());
    commit(m_column->ui.listView->itemDelegate(), index, typed);

    QCOMPARE(m_questions, questions);
    if (questions) {
        // In the confirmed conflict rows the renamed collection sorts last, so "Site_2 (1/256)"
        // yields the proposal "Site_2". A new conflict row must keep that order. The declined row
        // ends in "Site (0/256)", which is why its proposal is written out below.
        const QString proposed = Ovrana::collectionNamePart(rowsAfter.last());
        QCOMPARE(TesselControl::modalLog().last().text,
                 Ovrana::CollectionDelegate::tr("SOWyhvdKINcvnmHUcG").replace(QStringLiteral("%1"),
                                                                               answer ? proposed : QStringLiteral("Site_2")));
    }
    if (answer == 0 && questions) {
        // Declined: untouched and not re-sorted.
        QCOMPARE(rowTexts(m_column->collectionModel),
                 (QStringList{QStringLiteral("Trip (1/256)"), QStringLiteral("Site (0/256)")}));
        QVERIFY(managerNames().contains(QStringLiteral("Trip")));
        return;
    }
    QCOMPARE(rowTexts(m_column->collectionModel), rowsAfter);
    // Each row holds its bare name in three more places besides the displayed text: the name role,
    // the tooltip and column 1. Rows that were not renamed are checked too, since the sort has to
    // move both columns together.
    for (int row = 0; row < m_column->collectionModel->rowCount(); ++row) {
        const QString name = Ovrana::collectionNamePart(rowsAfter.at(row));
        QStandardItem *entry = m_column->collectionModel->item(row, 0);
        QCOMPARE(entry->data(Ovrana::collectionNameRole()).toString(), name);
        QCOMPARE(entry->toolTip(), name);
        QCOMPARE(m_column->collectionModel->item(row, 1)->text(), name);
        QVERIFY(managerNames().contains(name));
    }
}

// The dialog's delegate edits the name cell in column 1, not the combined text in column 0. It is
// used here without a view, so the editor has no parent and the unique_ptr owns it.
void CollectionRenameTest::renameInTheDialogTable()
{
    QVERIFY(build({QStringLiteral("Trip"), QStringLiteral("Site")}));
    Ovrana::CustomDlgCollectionDelegate delegate;
    TesselControl::setSuppressedModalHandler([](QDialog *shown) {
        qobject_cast<TesselControl::CBaseDialogWithBottom *>(shown)->GetConfirmBtn()->click();
    });
    // rowOf() answers with column 0, so the index is moved across to column 1 of the same row.
    const QModelIndex nameCell = rowOf(QStringLiteral("Trip")).sibling(rowOf(QStringLiteral("Trip")).row(), 1);
    QStyleOptionViewItem option;
    option.rect = QRect(10, 20, 200, 40);
    std::unique_ptr<QWidget> editor(delegate.createEditor(nullptr, option, nameCell));
    auto *field = qobject_cast<QLineEdit *>(editor.get());
    QVERIFY(field);
    delegate.setEditorData(field, nameCell);
    QCOMPARE(field->text(), QStringLiteral("Trip"));
    QCOMPARE(field->selectedText(), QStringLiteral("Trip"));
    // Placing the field again keeps what was typed.
    field->selectAll();
    // Typing replaces the selection and leaves "Tri"; without the selectAll() it would be
    // "TripTri". The second setEditorData() must then not put "Trip" back over unfinished typing.
    QTest::keyClicks(field, QStringLiteral("Tri"));
    delegate.updateEditorGeometry(field, option, nameCell);
    delegate.setEditorData(field, nameCell);
    // Here the field fills the whole cell, unlike the list's editor, which starts 52 pixels in.
    QCOMPARE(field->geometry(), option.rect);
    QCOMPARE(field->text(), QStringLiteral("Tri"));
    // A taken name again: the handler confirms "Site_2", and after the sort that row is number 1,
    // below "Site".
    field->setText(QStringLiteral("Site"));
    delegate.setModelData(field, m_column->collectionModel, nameCell);

    QCOMPARE(rowTexts(m_column->collectionModel),
             (QStringList{QStringLiteral("Site (0/256)"), QStringLiteral("Site_2 (1/256)")}));
    QCOMPARE(m_column->collectionModel->item(1, 1)->text(), QStringLiteral("Site_2"));
    QCOMPARE(m_column->collectionModel->item(1, 0)->data(Ovrana::collectionNameRole()).toString(),
             QStringLiteral("Site_2"));
    QVERIFY(managerNames().contains(QStringLiteral("Site_2")));

    // Other columns are the base delegate's.
    std::unique_ptr<QWidget> plain(delegate.createEditor(nullptr, option, nameCell.sibling(nameCell.row(), 2)));
    // The clear button marks the name editor, so an editor without one shows that column 2 was
    // passed on.
    QVERIFY(plain);
    QVERIFY(!plain->findChild<TesselControl::CIconPushButton *>());
}

// Two ways for a rename to come to nothing: the database rejects the update, then there is no
// manager at all.
void CollectionRenameTest::refusedOrMissingManager()
{
    QVERIFY(build({QStringLiteral("Trip"), QStringLiteral("Site")}));
    // A starting order that a sort would change, so comparing with `before` catches a re-sort as
    // well as a changed name.
    m_column->collectionModel->sort(0, Qt::DescendingOrder);
    const QStringList before = rowTexts(m_column->collectionModel);

    // The database refuses the new name: row and collection unchanged.
    QVERIFY(m_fixture.sql(QStringLiteral("CREATE TRIGGER refuse_rename BEFORE UPDATE ON collections BEGIN "
                                         "SELECT RAISE(FAIL, 'refused'); END")));
    // Has to be registered before the commit. It also makes the test fail if this exact warning
    // does not come.
    QTest::ignoreMessage(QtWarningMsg, "modifyCollectionName failed.");
    commit(m_column->ui.listView->itemDelegate(), rowOf(QStringLiteral("Trip")), QStringLiteral("Moon"));
    QCOMPARE(rowTexts(m_column->collectionModel), before);
    QVERIFY(managerNames().contains(QStringLiteral("Trip")));

    // Without the manager the edit is dropped, not even re-sorted.
    LibraryFixture::dropManagers();
    // The column outlives the managers at this point. rowOf() still works because it reads the
    // model, but managerNames() can no longer be used.
    commit(m_column->ui.listView->itemDelegate(), rowOf(QStringLiteral("Trip")), QStringLiteral("Moon"));
    QCOMPARE(rowTexts(m_column->collectionModel), before);
}

// Acceptable means not Invalid, so an Intermediate state passes too. The 64 and 65 character rows
// sit on either side of the length limit.
void CollectionRenameTest::editorRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("acceptable");

    QTest::newRow("64 characters") << QString(64, QLatin1Char('a')) << true;
    QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << false;
    QTest::newRow("all the signs") << QStringLiteral("a.() ~^!%{}#@$-_9") << true;
    QTest::newRow("ideographs") << QString(QChar(0x4E00)) + QChar(0x9FA5) << true;
    QTest::newRow("slash") << QStringLiteral("a/b") << false;
    QTest::newRow("comma") << QStringLiteral("a,b") << false;
    QTest::newRow("accented letter") << QStringLiteral("caf\u00e9") << false;
    // QLineEdit undoes a keystroke whose result is Invalid, so if empty were Invalid the last
    // character could not be deleted.
    QTest::newRow("empty while typing") << QString() << true;
}

void CollectionRenameTest::editorRules()
{
    QFETCH(QString, text);
    QFETCH(bool, acceptable);

    std::unique_ptr<QLineEdit> editor(Ovrana::createCollectionNameEditor(nullptr));
    int pos = 0;
    // validate() takes its text by non-const reference and may change it, so it gets a copy.
    QString input = text;
    const QValidator::State state = editor->validator()->validate(input, pos);
    QCOMPARE(state != QValidator::Invalid, acceptable);
    // The mask drops the vertical flags, which are not under test.
    QCOMPARE(editor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// Here the view itself opens the editor, so the window has to be shown and active: the geometry
// comes from the laid-out cell, and the last check needs keyboard focus.
void CollectionRenameTest::editorPlaceAndClearButton()
{
    QVERIFY(build({QStringLiteral("Trip")}));
    m_column->resize(289, 600);
    m_column->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_column.get()));
    QApplication::setActiveWindow(m_column.get());
    QListView *list = m_column->ui.listView;
    const QModelIndex index = m_column->collectionModel->index(0, 0);
    QCOMPARE(list->sizeHintForIndex(index), QSize(210, 32));
    list->edit(index);
    auto *field = list->viewport()->findChild<QLineEdit *>();
    QVERIFY(field);
    const QRect cell = list->visualRect(index);
    // The field starts 52 pixels into the cell and ends one pixel short of its right edge. With a
    // cell 210 wide at x = 0 it is 157 wide and covers pixels 52 to 208.
    QCOMPARE(field->geometry(), QRect(cell.x() + 52, cell.y(), cell.width() - 53, cell.height()));
    QCOMPARE(field->text(), QStringLiteral("Trip"));

    auto *clear = field->findChild<TesselControl::CIconPushButton *>();
    QVERIFY(clear);
    QCOMPARE(clear->size(), QSize(24, 24));
    // The margin equals the button's width, so the text stops before the button instead of running
    // under it.
    QCOMPARE(field->textMargins().right(), 24);
    QCOMPARE(clear->toolTip(), Ovrana::CollectionDelegate::tr("Clear"));
    clear->click();
    QCOMPARE(field->text(), QString());
    // The index still has the same widget, so the click emptied the field without ending the edit.
    // Focus may return a little later, hence the retrying check.
    QCOMPARE(list->indexWidget(index), static_cast<QWidget *>(field));
    QTRY_VERIFY(field->hasFocus());
}

// The room for the name shrinks by 10 pixels for each further digit of the count: 88 for one
// digit, 78 for two, 68 for three. The rows stand on both sides of each step, 9 and 10, 99 and
// 100.
void CollectionRenameTest::displayWidths_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");

    QTest::newRow("0") << 0 << 88;
    QTest::newRow("9") << 9 << 88;
    QTest::newRow("10") << 10 << 78;
    QTest::newRow("99") << 99 << 78;
    QTest::newRow("100") << 100 << 68;
    QTest::newRow("256") << 256 << 68;
}

// Splits the displayed text back into name and count and compares the name with Qt's own elision
// at the expected width, measured with the application font.
void CollectionRenameTest::displayWidths()
{
    QFETCH(int, count);
    QFETCH(int, width);

    Ovrana::CollectionDelegate delegate;
    const QFontMetrics metrics(QApplication::font());
    const QString tail = QStringLiteral("(%1/256)").arg(count);
    const QString longName = QStringLiteral("Inspection of the north substation");
    const QString shown = delegate.displayText(longName + QLatin1Char(' ') + tail, QLocale());
    QVERIFY(shown.endsWith(QLatin1Char(' ') + tail));
    // Cuts off the count and the blank before it. For a count of 10 the tail "(10/256)" has 8
    // characters, so 9 are removed.
    const QString name = shown.left(shown.size() - tail.size() - 1);
    QCOMPARE(name, metrics.elidedText(longName, Qt::ElideMiddle, width, Qt::TextShowMnemonic));
    // Makes sure the name really was shortened. If it fitted whole, the comparison above would
    // hold at any larger width and prove nothing about this one.
    QVERIFY(name.contains(QChar(0x2026)));
    QVERIFY(name.startsWith(QLatin1Char('I')));
    QVERIFY(name.endsWith(QLatin1Char('n')));
    QVERIFY(metrics.horizontalAdvance(name) <= width);

    // Short names whole; texts without a count show nothing.
    QCOMPARE(delegate.displayText(QStringLiteral("Ab ") + tail, QLocale()), QStringLiteral("Ab ") + tail);
    QCOMPARE(delegate.displayText(QStringLiteral("Ab"), QLocale()), QString());
    // Parentheses alone are not a count: without the "/256" part the text is treated like one that
    // has none.
    QCOMPARE(delegate.displayText(QStringLiteral("Ab (3)"), QLocale()), QString());
}

// The name contains parentheses, so a tooltip cut at the first one would read "A long name".
void CollectionRenameTest::toolTipShowsTheFullName()
{
    QVERIFY(build({QStringLiteral("A long name (with parts)")}));
    m_column->resize(289, 600);
    m_column->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_column.get()));
    QListView *list = m_column->ui.listView;
    const QModelIndex index = m_column->collectionModel->index(0, 0);
    QStyleOptionViewItem option;
    option.rect = list->visualRect(index);
    option.widget = list;
    // The event is built by hand and passed straight to the delegate, so the test does not depend
    // on the real pointer or on the tooltip delay.
    QHelpEvent help(QEvent::ToolTip, option.rect.center(), list->viewport()->mapToGlobal(option.rect.center()));
    QVERIFY(list->itemDelegate()->helpEvent(&help, list, option, index));
    QCOMPARE(TesselControl::CToolTip::lastText(), QStringLiteral("A long name (with parts)"));
    // The tip is placed from the cell, 105 pixels right of its left edge and level with its top,
    // and not where the pointer is.
    QCOMPARE(TesselControl::CToolTip::lastPos(),
             list->mapToGlobal(m_column->pos()) + option.rect.topLeft() + QPoint(105, 0));
    // Without a valid index there is no name to show, and the delegate must report the event as
    // not handled.
    QVERIFY(!list->itemDelegate()->helpEvent(&help, list, option, QModelIndex()));
}

// The test object is constructed before runLibraryTest() is entered, so its members must not need
// anything which that call sets up. The column, a widget, stays null until build().
int main(int argc, char *argv[])
{
    CollectionRenameTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_collection_rename.moc"
