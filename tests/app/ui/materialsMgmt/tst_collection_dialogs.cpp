// The library folder rename dialog on a temporary folder and the
// choose-collection dialog over the column's model.
#include "../../control/material/LibraryFixture.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/MaterialManager.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/AllCollectionRename.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CustomDialog.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QScopeGuard>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

#include <memory>

using Ovrana::AllCollectionRename;
using Ovrana::CustomDialog;

// Drives the two dialogs with real clicks and keys, checking both the widgets and what lies behind
// them: folders on disk, the stored path setting and the collection managers. init() and cleanup()
// bracket every test and every data row, so each starts with fresh files and no column. The rename
// tests need only the fixture and the path setting. The choosing tests that need rows first call
// buildColumn(), then hand the column's own model to a CustomDialog on the stack, which is
// therefore gone before cleanup() destroys the column.
class CollectionDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void renameForm();
    void renameFolder_data();
    void renameFolder();
    void clearButtonKeepsTheFocus();
    void chooseForm();
    void chooseRowsAndConfirm();
    void countFollowsTheMarkedRow_data();
    void countFollowsTheMarkedRow();
    void chooseWithoutRows();
    void newCollectionIsEditedInPlace();

private:
    bool buildColumn(const QStringList &names);

    LibraryFixture m_fixture;
    // Owns the model the choosing dialogs borrow. It stays empty in tests that do not call
    // buildColumn().
    std::unique_ptr<Ovrana::MgmtTabPreview> m_column;
};

// Runs before each data row as well as each plain test. Hiding the tip keeps text left by one row
// from answering a lastText() check in the next.
void CollectionDialogsTest::init()
{
    QVERIFY(m_fixture.reset());
    TesselControl::CToolTip::hideTipImmediately();
}

// The column goes before the managers, so it is never left standing over managers that have been
// dropped. This runs after a failed test too.
void CollectionDialogsTest::cleanup()
{
    m_column.reset();
    LibraryFixture::dropManagers();
}

// Stores a library path, registers one picture, adds the named collections in the given order and
// builds the column over them. It returns false at the first step that fails, leaving m_column
// empty, so callers wrap it in QVERIFY.
bool CollectionDialogsTest::buildColumn(const QStringList &names)
{
    Ovrana::LocationsSetting().setManagePath(m_fixture.folder() + QStringLiteral("/Library"));
    const int picture = m_fixture.addPicture(m_fixture.writeJpeg(QStringLiteral("a.jpg")), 1, 1000);
    // Neither manager is kept in a member: tests reach the collections again through
    // findCollectionManager(), and cleanup() calls dropManagers().
    auto *materials = new Ovrana::MaterialManager();
    auto *collections = new Ovrana::CollectionManager();
    if (!materials->loadMaterials() || !collections->loadCollections())
        return false;
    for (const QString &name : names) {
        int id = 0;
        if (!collections->addCustomCollection(&id, name.toStdString()))
            return false;
    }
    // The picture goes to the second name given, not the second in sort order: with {"B", "A",
    // "C"} it lands in "A". A list of one name leaves the picture in no custom collection.
    if (names.size() > 1
        && !collections->findCollection(Ovrana::CollectionManager::CustomKind, names.at(1).toStdString())
                ->addMaterials({picture}))
        return false;
    // Built last, so that init() already finds the collections and the picture in place.
    m_column = std::make_unique<Ovrana::MgmtTabPreview>();
    m_column->init();
    LibraryFixture::settle();
    return true;
}

// Checks the dialog as constructed, without showing it. Expected texts go through the same tr()
// contexts as the dialog, so they hold with or without a translation installed.
void CollectionDialogsTest::renameForm()
{
    AllCollectionRename dialog(QStringLiteral("Library"));
    QCOMPARE(dialog.size(), QSize(400, 200));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.Title(), AllCollectionRename::tr("Rename"));
    QCOMPARE(dialog.ui.ShowLabel->text(), QStringLiteral("Library") + AllCollectionRename::tr("Rename"));
    QCOMPARE(dialog.ui.NameEdit->text(), QStringLiteral("Library"));
    QCOMPARE(dialog.ui.NameEdit->toolTip(), QStringLiteral("Library"));
    QCOMPARE(dialog.newName(), QStringLiteral("Library"));
    QCOMPARE(dialog.GetConfirmBtn()->text(), AllCollectionRename::tr("ConfirmVRJ8P15E"));
    QCOMPARE(dialog.GetCancelBtn()->text(), AllCollectionRename::tr("UndoMerge"));
    QCOMPARE(dialog.ui.ClearButton->toolTip(), Ovrana::CollectionDelegate::tr("Clear"));
    // The name rule of the collections.
    QString input(65, QLatin1Char('a'));
    // validate() takes both arguments by non-const reference, hence the named variables. The 65
    // letters are one over the limit of 64, and Invalid, unlike Intermediate, means that typing on
    // could not make the text acceptable.
    int pos = 0;
    QCOMPARE(dialog.ui.NameEdit->validator()->validate(input, pos), QValidator::Invalid);
    input = QStringLiteral("a/b");
    QCOMPARE(dialog.ui.NameEdit->validator()->validate(input, pos), QValidator::Invalid);
}

// "<tmp>" stands for the fixture folder, whose path is known only at run time. In "emitted" it is
// replaced by that path; "stored" is only searched for a back slash, which selects the spelling of
// the path. An empty "emitted" means no signal, and an empty "tip" means the tip is not checked.
void CollectionDialogsTest::renameFolder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sibling");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("emitted");
    QTest::addColumn<QString>("tip");

    // Confirming the same name closes the dialog as accepted but emits nothing, since no folder
    // moved.
    QTest::newRow("unchanged") << "<tmp>/Library" << "Library" << QString() << true << true << QString() << QString();
    QTest::newRow("renamed") << "<tmp>/Library" << "Thermal" << QString() << true << true << "<tmp>/Thermal"
                             << QString();
    QTest::newRow("back slashes") << "<tmp>\\Library" << "Thermal" << QString() << true << true << "<tmp>/Thermal"
                                  << QString();
    // A trailing slash makes the sibling a folder; the next row, without one, makes it a file.
    // Either blocks the name.
    QTest::newRow("sibling folder") << "<tmp>/Library" << "Thermal" << "Thermal/" << true << false << QString()
                                    << AllCollectionRename::tr("TheNameAlreadyExists");
    QTest::newRow("sibling file") << "<tmp>/Library" << "Thermal" << "Thermal" << true << false << QString()
                                  << AllCollectionRename::tr("TheNameAlreadyExists");
    QTest::newRow("empty") << "<tmp>/Library" << "" << QString() << true << false << QString()
                           << AllCollectionRename::tr("NameCanNotBeEmpty");
    // With no Library folder on disk there is nothing to rename, so the attempt itself fails after
    // the name has passed.
    QTest::newRow("refused by the system") << "<tmp>/Library" << "Thermal" << QString() << false << false
                                           << QString() << AllCollectionRename::tr("RenameFailedjTPJxaxxtS");
}

void CollectionDialogsTest::renameFolder()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, sibling);
    QFETCH(bool, folderExists);
    QFETCH(bool, accepted);
    QFETCH(QString, emitted);
    QFETCH(QString, tip);

    const QString root = m_fixture.folder();
    // Empties the root so that the only entries are those this row creates; a leftover Thermal
    // would turn a plain rename into a name clash.
    QDir(root).removeRecursively();
    QVERIFY(QDir().mkpath(root));
    if (folderExists) {
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Library")));
        // The file inside is the witness: finding it under Thermal later shows that the folder
        // moved with its contents, not that a new one was made.
        QVERIFY(!m_fixture.writeBytes(QStringLiteral("Library/keep.jpg"), "x").isEmpty());
    }
    if (sibling.endsWith(QLatin1Char('/')))
        QVERIFY(QDir().mkpath(root + QLatin1Char('/') + sibling));
    else if (!sibling.isEmpty())
        QVERIFY(!m_fixture.writeBytes(sibling, "file").isEmpty());
    // A stored path may use back slashes throughout.
    const QString storedPath = stored.contains(QLatin1Char('\\'))
                                   ? QString(root).replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("\\Library")
                                   : root + QStringLiteral("/Library");
    // The dialog is given just the folder's name, so the full path has to be in the setting before
    // the dialog is used.
    Ovrana::LocationsSetting().setManagePath(storedPath);

    AllCollectionRename dialog(QStringLiteral("Library"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // A widget reports hasFocus() only in the active window, so the focus check at the end depends
    // on this.
    QApplication::setActiveWindow(&dialog);
    QSignalSpy renamed(&dialog, &AllCollectionRename::signalAllCollectionRenamed);
    dialog.ui.NameEdit->setText(typed);
    dialog.GetConfirmBtn()->click();

    // result() is Rejected from the start, so a refused name is told from a cancelled dialog by
    // the next check: the window must still be open.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(renamed.count(), emitted.isEmpty() ? 0 : 1);
    if (!emitted.isEmpty()) {
        // The path comes out with forward slashes even for the "back slashes" row: a stored
        // <tmp>\Library renamed to Thermal gives <tmp>/Thermal.
        QCOMPARE(renamed.at(0).at(0).toString(), QString(emitted).replace(QStringLiteral("<tmp>"), root));
        QVERIFY(QFile::exists(root + QStringLiteral("/Thermal/keep.jpg")));
        QVERIFY(!QFile::exists(root + QStringLiteral("/Library")));
    } else if (folderExists) {
        // Unchanged and refused names both leave the folder and its file where they were.
        QVERIFY(QFile::exists(root + QStringLiteral("/Library/keep.jpg")));
    }
    if (!tip.isEmpty()) {
        QCOMPARE(TesselControl::CToolTip::lastText(), tip);
        // The tip is anchored at the field's top left corner in screen coordinates.
        QCOMPARE(TesselControl::CToolTip::lastPos(), dialog.ui.NameEdit->mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(dialog.ui.NameEdit->hasFocus());
    }
}

// Clicking the button empties the field and must leave the cursor there, ready for a new name.
// Confirming the emptied field then gives the tip and keeps the dialog open.
void CollectionDialogsTest::clearButtonKeepsTheFocus()
{
    AllCollectionRename dialog(QStringLiteral("Library"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    QCOMPARE(dialog.ui.NameEdit->textMargins().right(), 24);
    QTest::mouseClick(dialog.ui.ClearButton, Qt::LeftButton);
    QCOMPARE(dialog.ui.NameEdit->text(), QString());
    QTRY_VERIFY(dialog.ui.NameEdit->hasFocus());
    dialog.GetConfirmBtn()->click();
    QCOMPARE(TesselControl::CToolTip::lastText(), AllCollectionRename::tr("NameCanNotBeEmpty"));
    QVERIFY(dialog.isVisible());
}

void CollectionDialogsTest::chooseForm()
{
    QVERIFY(buildColumn({QStringLiteral("B"), QStringLiteral("A")}));
    CustomDialog dialog(m_column->collectionModel);
    QCOMPARE(dialog.size(), QSize(570, 360));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.Title(), CustomDialog::tr("PleaseSelectASetOfMarJqnSwW"));
    // isHidden() tells whether the bar was hidden explicitly. The dialog is never shown here, so a
    // check on isVisible() would pass for any of its children.
    QVERIFY(dialog.bottomBar()->isHidden());
    QCOMPARE(dialog.ui.AddCollectionBtn->text(), CustomDialog::tr("NewMaterialSetQaqrkuOqbv"));
    QCOMPARE(dialog.ui.YesBtn->text(), CustomDialog::tr("ConfirmVRJ8P15E"));
    QCOMPARE(dialog.ui.CancelBtn->text(), CustomDialog::tr("UndoMerge"));
    QTableView *table = dialog.ui.CusCollectionTableView;
    // The cast gives both sides of QCOMPARE the same pointer type.
    QCOMPARE(table->model(), static_cast<QAbstractItemModel *>(m_column->collectionModel));
    // Column 0 is out of sight; the tests read the name from column 1 and the "n/256" count from
    // column 2.
    QVERIFY(table->isColumnHidden(0));
    QVERIFY(table->verticalHeader()->isHidden());
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(table->isSortingEnabled());
    // Sorted by name; the first row is current so a confirm has a row.
    QCOMPARE(m_column->collectionModel->item(0, 1)->text(), QStringLiteral("A"));
    QCOMPARE(table->currentIndex().row(), 0);
    QCOMPARE(dialog.selectedCollectionName(), QStringLiteral("A"));
}

// Added as B, A, C, the rows sort to A, B, C, so row 0 holds one picture and row 1 none.
void CollectionDialogsTest::chooseRowsAndConfirm()
{
    QVERIFY(buildColumn({QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));
    CustomDialog dialog(m_column->collectionModel);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableView *table = dialog.ui.CusCollectionTableView;
    const QString label = CustomDialog::tr("NumberOfSelectedMatettqhtieq");

    // "A" holds the picture.
    const QRect first = table->visualRect(m_column->collectionModel->index(0, 1));
    // visualRect() is in viewport coordinates, so the click has to go to the viewport and not to
    // the table.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    QCOMPARE(dialog.ui.CheckedNumLabel->text(), QString(label).replace(QStringLiteral("%1"), QStringLiteral("1")));
    // Clicks the count cell instead of the name: any cell of a row chooses that collection.
    const QRect second = table->visualRect(m_column->collectionModel->index(1, 2));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QCOMPARE(dialog.ui.CheckedNumLabel->text(), QString(label).replace(QStringLiteral("%1"), QStringLiteral("0")));
    // Outside any row: unchanged.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(5, table->viewport()->height() - 3));
    QCOMPARE(dialog.ui.CheckedNumLabel->text(), QString(label).replace(QStringLiteral("%1"), QStringLiteral("0")));

    // The click below the rows has not dropped the choice either, so confirming still has "B" to
    // return.
    QCOMPARE(dialog.selectedCollectionName(), QStringLiteral("B"));
    QTest::mouseClick(dialog.ui.YesBtn, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    CustomDialog cancelled(m_column->collectionModel);
    cancelled.show();
    QTest::mouseClick(cancelled.ui.CancelBtn, Qt::LeftButton);
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    QVERIFY(!cancelled.isVisible());
}

void CollectionDialogsTest::countFollowsTheMarkedRow_data()
{
    // How the marked row is reached; the label then counts the pictures
    // the row shows, which are those of the collection itself.
    QTest::addColumn<QString>("way");
    QTest::newRow("as the dialog opens") << "open";
    QTest::newRow("Down key") << "down";
    QTest::newRow("Down and Up keys") << "down up";
    QTest::newRow("a click on the last row") << "click";
    QTest::newRow("a picture added to the marked collection") << "add";
}

// Takes the expected number from the collection the dialog names, then requires the row's count
// cell and the label to agree with it. For "add", "B" goes from 0 to 1, so the cell must read
// "1/256" and the label end in 1.
void CollectionDialogsTest::countFollowsTheMarkedRow()
{
    QFETCH(QString, way);
    // The English wording carries the number; the bare key does not.
    QTranslator english;
    QVERIFY(english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    // Installed before the column and dialog exist, because tr() looks a text up when it is
    // called.
    QCoreApplication::installTranslator(&english);
    // A failed check returns from the function at once; tying the removal to the scope keeps
    // English out of the tests that follow.
    const auto uninstall = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
    // "A" holds one picture, "B" and "C" none.
    QVERIFY(buildColumn({QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("C")}));
    CustomDialog dialog(m_column->collectionModel);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableView *table = dialog.ui.CusCollectionTableView;
    table->setFocus();
    if (way == QLatin1String("down")) {
        QTest::keyClick(table, Qt::Key_Down);
    } else if (way == QLatin1String("down up")) {
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Up);
    } else if (way == QLatin1String("click")) {
        const QRect last = table->visualRect(m_column->collectionModel->index(2, 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, last.center());
    } else if (way == QLatin1String("add")) {
        // "B" marked, then given the picture of "A".
        QTest::keyClick(table, Qt::Key_Down);
        Ovrana::CollectionManager *collections = Ovrana::findCollectionManager();
        Ovrana::Collection *marked = collections->findCollection(Ovrana::CollectionManager::CustomKind, "B");
        const Ovrana::Collection *holder = collections->findCollection(Ovrana::CollectionManager::CustomKind, "A");
        // Exactly one id also makes the front() call below valid.
        QVERIFY(marked && holder && holder->getMaterialIds().size() == 1);
        QCOMPARE(dialog.selectedCollectionName(), QStringLiteral("B"));
        QVERIFY(marked->addMaterials({holder->getMaterialIds().front()}));
        // The collection takes it in a moment later.
        QTRY_COMPARE(int(marked->getMaterialIds().size()), 1);
    }
    const QModelIndex current = table->currentIndex();
    QVERIFY(current.isValid());
    const Ovrana::Collection *collection = Ovrana::findCollectionManager()->findCollection(
        Ovrana::CollectionManager::CustomKind, dialog.selectedCollectionName().toStdString());
    QVERIFY(collection);
    const int count = int(collection->getMaterialIds().size());
    // The row's own count cell, "n/256", says the same.
    QTRY_COMPARE(m_column->collectionModel->index(current.row(), 2).data().toString(),
                 QStringLiteral("%1/256").arg(count));
    QTRY_COMPARE(dialog.ui.CheckedNumLabel->text(), QStringLiteral("Pictures in the chosen collection: %1").arg(count));
    // Not all of them the empty count the label used to start with.
    if (way != QLatin1String("down") && way != QLatin1String("click"))
        QCOMPARE(count, 1);
}

// A model with columns but no rows leaves no current index. Confirming must then do nothing, and
// editFirstRow() must open no editor.
void CollectionDialogsTest::chooseWithoutRows()
{
    QStandardItemModel empty;
    empty.setColumnCount(4);
    CustomDialog dialog(&empty);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.ui.YesBtn, Qt::LeftButton);
    // This is the telling check: result() reads Rejected both before the dialog finishes and after
    // a cancel.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.selectedCollectionName(), QString());
    dialog.editFirstRow();
    QVERIFY(!dialog.ui.CusCollectionTableView->indexWidget(dialog.ui.CusCollectionTableView->currentIndex()));
}

void CollectionDialogsTest::newCollectionIsEditedInPlace()
{
    QVERIFY(buildColumn({QStringLiteral("A")}));
    CustomDialog dialog(m_column->collectionModel);
    // The dialog only announces the wish for a new collection; the receiver creates it and then
    // asks the dialog to edit it. The call is direct, so the row and its editor exist once the
    // click below returns.
    connect(&dialog, &CustomDialog::signalAddNewCollection, m_column.get(), [&] {
        if (m_column->createCustomCollection())
            dialog.editFirstRow();
    });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.ui.AddCollectionBtn, Qt::LeftButton);

    QTableView *table = dialog.ui.CusCollectionTableView;
    QCOMPARE(m_column->collectionModel->rowCount(), 2);
    QVERIFY(table->indexWidget(table->currentIndex()));
    // The new collection is in row 0, the row editFirstRow() opens, and "A" has moved down to row
    // 1.
    QCOMPARE(table->currentIndex(), m_column->collectionModel->index(0, 1));
    auto *field = table->viewport()->findChild<QLineEdit *>();
    QVERIFY(field);
    QCOMPARE(field->text(), Ovrana::MgmtTabPreview::tr("NewMaterialSetirHjqXDPRK"));
    QCOMPARE(dialog.selectedCollectionName(), Ovrana::MgmtTabPreview::tr("NewMaterialSetirHjqXDPRK"));

    // The default name is selected: what the user types replaces it, and
    // one Return keeps it, even after the view placed the editor again.
    QCOMPARE(field->selectedText(), field->text());
    QTest::keyClicks(field, QStringLiteral("Boiler"));
    // The resize makes the view lay its editor out again between two bursts of typing. If that
    // selected the text anew, " room" would replace "Boiler" instead of following it.
    table->resize(table->width() + 1, table->height());
    QCoreApplication::processEvents();
    QTest::keyClicks(field, QStringLiteral(" room"));
    QCOMPARE(field->text(), QStringLiteral("Boiler room"));
    QTest::keyClick(field, Qt::Key_Return);
    // Closing the editor is finished by the event loop, hence the wait before the stored name is
    // read.
    QTRY_VERIFY(!table->indexWidget(table->currentIndex()));
    QCOMPARE(dialog.selectedCollectionName(), QStringLiteral("Boiler room"));
}

int main(int argc, char *argv[])
{
    // Constructed before runLibraryTest() is entered, so the fixture member's constructor runs
    // ahead of anything set up there.
    CollectionDialogsTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_collection_dialogs.moc"
