// The save-as-template dialog: what it accepts as a new title, what it tells
// the user when it refuses, and the rename/delete menu of its list.
#include "app/report/editor/SaveAsTemplateDialog.h"
#include "app/report/editor/TemplateViewDelegate.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QAction>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Ovrana::SaveAsTemplateDialog;
using Ovrana::TemplateViewDelegate;

namespace {

// `count` rows "T0".."Tn", the first `shipped` of them not editable.
std::unique_ptr<QStandardItemModel> templateModel(const QStringList &titles, int shipped = 0)
{
    auto model = std::make_unique<QStandardItemModel>();
    for (int i = 0; i < titles.size(); ++i) {
        // appendRow() gives the item to the model, which deletes it, so the tests never free rows
        // themselves.
        auto *item = new QStandardItem(titles.at(i));
        // With {"Shipped", "Mine"} and shipped = 1, row 0 is locked and row 1 editable; with the
        // default 0 all rows are editable.
        item->setEditable(i >= shipped);
        model->appendRow(item);
    }
    return model;
}

// numbered(16) gives "T0" to "T15". None of them equals the title the tests type, so the length of
// the list alone decides the outcome.
QStringList numbered(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("T%1").arg(i);
    return out;
}

// True only if the file opened and took its one byte. The QFile closes on return, so the file is
// complete when the test goes on.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x", 1) == 1;
}

} // namespace

// QtTest runs the private slots in order, and a slot with a "_data" partner once per data row.
// Each test builds its own dialog and model. What they share is process-wide: the modal log, the
// last tool tip, and the modal and menu handlers that stand in for a user. init() and cleanup()
// reset these, so no row depends on the one before it.
class TestSaveAsTemplateDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void confirm_data();
    void confirm();
    void acceptedRowCarriesThumbnail();
    void nameFieldRule_data();
    void nameFieldRule();
    void formAndSizes();
    void deleteRemovesDataOnly();
    void deleteKeepsRowWhenFileCannotGo();
    void noMenuForShippedTemplate();
    void renameOpensEditor();
    void renameToShippedFileNameIsRefused();
    void listShowsNamesWhole();
};

// Tests compare the size of the whole modal log, so an entry left by an earlier row would make the
// next one fail.
void TestSaveAsTemplateDialog::init()
{
    TesselControl::clearModalLog();
    TesselControl::CToolTip::hideTipImmediately();
}

// The handlers capture locals of a test function that has already returned. Empty ones replace
// them here, which QtTest does after a failed row too, so no later dialog or menu calls into a
// dead frame.
void TestSaveAsTemplateDialog::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
    TesselControl::setSuppressedMenuHandler({});
}

void TestSaveAsTemplateDialog::confirm_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("accepted"); // empty: refused
    QTest::addColumn<QString>("tipTitle");
    // Both tip columns empty means that no modal may appear at all. The two kinds of refusal are
    // thus told apart: a modal tip or a tool tip, not both.
    QTest::addColumn<QString>("tipText");
    QTest::addColumn<QString>("toolTip");

    const QStringList three{"Alpha", "Beta", "Tank A.2"};
    QTest::newRow("new title") << three << "Pump 3" << "Pump 3" << "" << "" << "";
    QTest::newRow("outer spaces dropped, inner kept") << three << "  Pump  3 " << "Pump  3" << "" << "" << "";
    // Titles are compared with their case, so "alpha" may stand beside "Alpha".
    QTest::newRow("differs only in case") << three << "alpha" << "alpha" << "" << "" << "";
    // The two rows pin the limit from both sides: with 15 listed the new title becomes the 16th,
    // with 16 listed it is refused although "New" is free.
    QTest::newRow("fifteen listed") << numbered(15) << "New" << "New" << "" << "" << "";
    QTest::newRow("sixteen listed") << numbered(16) << "New" << "" << "TheNumberOfTemplatesjKlwLBni"
                                    << "TheNumberOfTemplatesaRCIgcNe" << "";
    QTest::newRow("duplicate") << three << "Tank A.2" << "" << "" << "NameDuplicatePleaseRvmrNaOjy" << "";
    // Trimming comes before the comparison: " Beta " is looked up as "Beta" and found.
    QTest::newRow("duplicate after trimming") << three << " Beta " << "" << "" << "NameDuplicatePleaseRvmrNaOjy"
                                              << "";
    // Listed under other titles; their files come back at every start.
    QTest::newRow("shipped template's file name") << three << "WithBackground" << "" << ""
                                                  << "TheNameWithBackgroundBelongsToAShippedTemplate" << "";
    // The leading space shows that the shipped names are compared after trimming as well; the tip
    // quotes the name without it.
    QTest::newRow("another shipped file name") << three << " Electricity" << "" << ""
                                               << "TheNameElectricityBelongsToAShippedTemplate" << "";
    QTest::newRow("empty") << three << "" << "" << "" << "" << "CannotBeEmpty";
    QTest::newRow("spaces only") << three << "    " << "" << "" << "" << "CannotBeEmpty";
}

void TestSaveAsTemplateDialog::confirm()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, typed);
    QFETCH(QString, accepted);
    QFETCH(QString, tipTitle);
    QFETCH(QString, tipText);
    QFETCH(QString, toolTip);

    // The dialog gets a plain pointer and the test keeps the model. Declared before the dialog,
    // the model is destroyed after it.
    auto model = templateModel(listed);
    SaveAsTemplateDialog dialog;
    dialog.setTemplateModel(model.get());
    dialog.nameEdit()->setText(typed);
    // accept() is called directly, without exec() or a click, so the checks below see its effect
    // at once.
    dialog.accept();

    if (accepted.isEmpty()) {
        // Rejected is 0, which result() also holds before anything happens. The empty
        // templateName() and the unchanged row count are what show that accept() took nothing.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.templateName().isEmpty());
        QCOMPARE(model->rowCount(), listed.size());
    } else {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.templateName(), accepted);
        QCOMPARE(model->rowCount(), listed.size() + 1);
        // The accepted title goes to the end of the list: with three titles listed it is item 3.
        QCOMPARE(model->item(listed.size())->text(), accepted);
    }
    const QList<TesselControl::ModalLogEntry> log = TesselControl::modalLog();
    if (tipTitle.isEmpty() && tipText.isEmpty()) {
        QVERIFY(log.isEmpty());
    } else {
        // One refusal is told once; a second entry would mean two tips for one press.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.first().contentTitle, tipTitle);
        QCOMPARE(log.first().text, tipText);
    }
    // Compared for each row, so an accepted title or a modal refusal must leave the tool tip text
    // empty.
    QCOMPARE(TesselControl::CToolTip::lastText(), toolTip);
}

void TestSaveAsTemplateDialog::acceptedRowCarriesThumbnail()
{
    auto model = templateModel({"Alpha"});
    SaveAsTemplateDialog dialog;
    dialog.setTemplateModel(model.get());
    QPixmap page(2100, 2970);
    page.fill(Qt::blue);
    dialog.setPreview(page);
    const QPixmap shown =
        dialog.findChild<TesselControl::CLabel *>("currentThumbnailLabel")->pixmap(Qt::ReturnByValue);
    // Keeping the page's proportions alone would give 56x79 or 49x70, so the exact 56x70 shows
    // that the thumbnail is fitted to the whole icon size.
    QCOMPARE(shown.size(), QSize(56, 70));

    dialog.nameEdit()->setText(QStringLiteral("Blue"));
    dialog.accept();
    QStandardItem *item = model->item(1);
    QCOMPARE(item->text(), QStringLiteral("Blue"));
    QCOMPARE(item->toolTip(), QStringLiteral("Blue"));
    // The editable flag marks a user template. Without it the new row would get no rename/delete
    // menu.
    QVERIFY(item->isEditable());
    QCOMPARE(item->sizeHint(), QSize(56, 94));
    QVERIFY(!item->icon().isNull());
    // The point (28, 35) is the middle of 56x70, away from edges where scaling could blend the
    // colour.
    QCOMPARE(item->icon().pixmap(56, 70).toImage().pixelColor(28, 35), QColor(Qt::blue));

    // Without a model the dialog stays as it is.
    SaveAsTemplateDialog bare;
    // The title is a valid one, so the missing model is the only reason left for the refusal.
    bare.nameEdit()->setText(QStringLiteral("Blue"));
    bare.accept();
    QCOMPARE(bare.result(), int(QDialog::Rejected));
    QVERIFY(bare.templateName().isEmpty());
}

void TestSaveAsTemplateDialog::nameFieldRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters, digits, space") << "Tank A 2" << "Tank A 2";
    // The caret and the tilde pass here, while the rename editor of the template list refuses
    // both; the two fields do not share one rule.
    QTest::newRow("allowed punctuation") << ".()!%{}#$-_^~@" << ".()!%{}#$-_^~@";
    QTest::newRow("ideographs") << QString::fromUtf8("\xe6\xb3\xb5\xe6\x88\xbf") << QString::fromUtf8("\xe6\xb3\xb5\xe6\x88\xbf");
    // A refused character is dropped by itself and the rest stays: "a/b\c" ends as "abc", not as
    // an empty field.
    QTest::newRow("path separators") << "a/b\\c" << "abc";
    QTest::newRow("file-name hazards") << "x<>:\"|?*y" << "xy";
    QTest::newRow("accented letters") << QString::fromUtf8("caf\xc3\xa9") << "caf";
    // The 65th key has no effect, and the 64 characters before it stay.
    QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << QString(64, QLatin1Char('a'));
}

// Text set from code does not pass a line edit's validator, so the rule shows only with key
// events. Each event carries its character as text, which is why Key_unknown serves for all of
// them.
void TestSaveAsTemplateDialog::nameFieldRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    SaveAsTemplateDialog dialog;
    dialog.show();
    // Typed key by key, characters outside ASCII included.
    for (const QChar ch : typed)
        QTest::sendKeyEvent(QTest::Click, dialog.nameEdit(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
    QCOMPARE(dialog.nameEdit()->text(), kept);
}

void TestSaveAsTemplateDialog::formAndSizes()
{
    SaveAsTemplateDialog dialog;
    QCOMPARE(dialog.size(), QSize(450, 487));
    QCOMPARE(dialog.Title(), QStringLiteral("SaveAsATemplateVJKEhjUUWj"));
    QCOMPARE(dialog.GetConfirmBtn()->text(), QStringLiteral("Save"));
    QCOMPARE(dialog.GetCancelBtn()->text(), QStringLiteral("UndoMerge"));
    QListView *view = dialog.templateView();
    QCOMPARE(view->objectName(), QStringLiteral("templateView"));
    QCOMPARE(view->viewMode(), QListView::IconMode);
    QCOMPARE(view->iconSize(), QSize(56, 70));
    // Neither a double click nor a key opens the name editor; the menu's Rename entry does it
    // explicitly.
    QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Under this policy the view emits customContextMenuRequested instead of handling the menu
    // itself. That is the signal rightClick() emits.
    QCOMPARE(view->contextMenuPolicy(), Qt::CustomContextMenu);
    QCOMPARE(dialog.nameEdit()->objectName(), QStringLiteral("templateNameEdt"));
    QCOMPARE(dialog.findChild<TesselControl::CLabel *>("templateNameLabel")->text(), QStringLiteral("Name"));
    QCOMPARE(dialog.findChild<TesselControl::CLabel *>("existTemplateLabel")->text(),
             QStringLiteral("CurrentTemplateswPYhufehKN"));
}

namespace {

// Right-clicks the row of the dialog's list; the menu picks `choice`.
QStringList rightClick(SaveAsTemplateDialog &dialog, int row, const QString &choice)
{
    // Stays empty if no menu was shown, which is how the caller tells a menu from none.
    QStringList offered;
    // `offered` is captured by reference and lives only until this function returns, so the
    // handler must not serve a later menu: the next call or cleanup() replaces it.
    TesselControl::setSuppressedMenuHandler([&offered, choice](QMenu *menu) -> QAction * {
        QAction *picked = nullptr;
        // The loop goes on after a match, so that `offered` holds the whole menu in its order.
        // Without a match the handler answers null, as when a user dismisses the menu.
        for (QAction *action : menu->actions()) {
            offered << action->text();
            if (action->text() == choice)
                picked = action;
        }
        return picked;
    });
    QListView *view = dialog.templateView();
    const QModelIndex index = view->model()->index(row, 0);
    view->setCurrentIndex(index);
    // visualRect() answers viewport coordinates, the same ones the signal carries. They need a
    // laid-out view, so the callers show the dialog first. The slot runs inside the emit, so the
    // chosen action has been handled on return.
    emit view->customContextMenuRequested(view->visualRect(index).center());
    return offered;
}

} // namespace

void TestSaveAsTemplateDialog::deleteRemovesDataOnly()
{
    QTemporaryDir folder;
    QVERIFY(touch(folder.filePath("Mine.dat")));
    QVERIFY(touch(folder.filePath("Mine.png")));
    auto model = templateModel({"Shipped", "Mine"}, 1);
    SaveAsTemplateDialog dialog;
    // The path has no trailing slash, and the dialog must still find "Mine.dat" inside the folder.
    dialog.setTemplatesFolder(folder.path());
    dialog.setTemplateModel(model.get());
    dialog.show();
    QString asked;
    // Must be set before the right click, because the question comes up while the menu's choice is
    // being handled.
    TesselControl::setSuppressedModalHandler([&asked](QDialog *shown) {
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown)) {
            asked = tip->contentText();
            tip->GetConfirmBtn()->click();
        }
    });
    QCOMPARE(rightClick(dialog, 1, QStringLiteral("Delete")), (QStringList{"Rename", "Delete"}));
    QCOMPARE(asked, QStringLiteral("ConfirmDeletingThisTemplate"));
    QVERIFY(!QFile::exists(folder.filePath("Mine.dat")));
    // Only the data file goes with the row here; the preview stays on disk. The template chooser's
    // delete removes both.
    QVERIFY(QFile::exists(folder.filePath("Mine.png")));
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->item(0)->text(), QStringLiteral("Shipped"));
}

void TestSaveAsTemplateDialog::deleteKeepsRowWhenFileCannotGo()
{
    QTemporaryDir folder;
    auto model = templateModel({"Mine", "Other"});
    QVERIFY(touch(folder.filePath("Other.dat")));
    SaveAsTemplateDialog dialog;
    dialog.setTemplatesFolder(folder.path());
    dialog.setTemplateModel(model.get());
    dialog.show();
    // Confirmed, but there is no "Mine.dat" to remove.
    TesselControl::setSuppressedModalHandler([](QDialog *shown) {
        if (auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(shown))
            tip->GetConfirmBtn()->click();
    });
    rightClick(dialog, 0, QStringLiteral("Delete"));
    // The row goes only after its file could be removed, so the list still has both.
    QCOMPARE(model->rowCount(), 2);
    // Cancelled: nothing goes.
    TesselControl::setSuppressedModalHandler({});
    // The row is still number 1, since the failed delete above kept "Mine". With an empty handler
    // nobody presses the confirm button, which counts as a cancel.
    rightClick(dialog, 1, QStringLiteral("Delete"));
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(QFile::exists(folder.filePath("Other.dat")));
}

void TestSaveAsTemplateDialog::noMenuForShippedTemplate()
{
    auto model = templateModel({"Shipped", "Mine"}, 1);
    SaveAsTemplateDialog dialog;
    dialog.setTemplateModel(model.get());
    dialog.show();
    // The row is not editable, so no menu is shown and the handler that would list its entries
    // does not run.
    QVERIFY(rightClick(dialog, 0, QStringLiteral("Delete")).isEmpty());
    // Empty space of the list opens nothing either.
    bool opened = false;
    TesselControl::setSuppressedMenuHandler([&opened](QMenu *) -> QAction * {
        opened = true;
        return nullptr;
    });
    emit dialog.templateView()->customContextMenuRequested(QPoint(360, 200));
    QVERIFY(!opened);
    QCOMPARE(model->rowCount(), 2);
}

void TestSaveAsTemplateDialog::renameOpensEditor()
{
    auto model = templateModel({"Mine"});
    SaveAsTemplateDialog dialog;
    dialog.setTemplateModel(model.get());
    dialog.show();
    rightClick(dialog, 0, QStringLiteral("Rename"));
    // findChild() also searches the view's viewport, where item editors live. QTRY_VERIFY keeps
    // the event loop running until the editor is there or the time is up.
    QTRY_VERIFY(dialog.templateView()->findChild<QLineEdit *>() != nullptr);
}

// A user template renamed to a shipped template's file name would be
// replaced at the next start: the name is refused, saying why, and the
// template keeps its own.
void TestSaveAsTemplateDialog::renameToShippedFileNameIsRefused()
{
    auto model = templateModel({"Mine"});
    SaveAsTemplateDialog dialog;
    dialog.setTemplateModel(model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    rightClick(dialog, 0, QStringLiteral("Rename"));
    QLineEdit *editor = nullptr;
    // The macro evaluates its expression again on each try, so `editor` gets its value in the
    // round that finds the field.
    QTRY_VERIFY((editor = dialog.templateView()->findChild<QLineEdit *>()) != nullptr);
    // Selected text is replaced by the first key; otherwise the new name would be added to "Mine"
    // and would no longer be the shipped one.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("WithBackground"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit after Return may come in a later turn of the event loop, so the log is polled
    // rather than read once.
    QTRY_COMPARE(TesselControl::modalLog().size(), 1);
    QCOMPARE(TesselControl::modalLog().first().text, QStringLiteral("TheNameWithBackgroundBelongsToAShippedTemplate"));
    QCOMPARE(model->item(0)->text(), QStringLiteral("Mine"));
}

// The list of existing templates holds each name whole: an item is as wide
// as the name's widest word and as high as its lines, and no item lies over
// another.
void TestSaveAsTemplateDialog::listShowsNamesWhole()
{
    // One title has a long single word, one has many short words and two fit easily, so both the
    // width and the height of an item are put to the test.
    const QStringList titles{QStringLiteral("Electrical"), QStringLiteral("Temperature difference"),
                             QStringLiteral("Boiler house B2 yearly inspection north wing"), QStringLiteral("Roof")};
    auto model = templateModel(titles, 2);
    SaveAsTemplateDialog dialog;
    dialog.setTemplateModel(model.get());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *list = dialog.findChild<QListView *>(QStringLiteral("templateView"));
    QVERIFY(list);
    // Names are measured in the font the delegate draws them with; the list's own font could give
    // other widths.
    const QFont font = TemplateViewDelegate::nameFont(list->font());
    const QFontMetricsF metrics(font);
    QList<QRect> items;
    for (int row = 0; row < titles.size(); ++row) {
        const QRect item = list->visualRect(model->index(row, 0));
        const QString &title = titles.at(row);
        double widest = 0;
        // A name may break at its spaces only, so its widest word sets the least width the item
        // needs.
        for (const QString &word : title.split(QLatin1Char(' ')))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        // ItemWidth - NameWidth is what an item spends beside its name. Were they 90 and 80, an
        // item 130 px wide would leave 120 px for the widest word.
        QVERIFY2(item.width() - (TemplateViewDelegate::ItemWidth - TemplateViewDelegate::NameWidth) >= widest,
                 qPrintable(QStringLiteral("%1: %2 px for a word of %3").arg(title).arg(item.width()).arg(widest)));
        QVERIFY2(item.height() >= TemplateViewDelegate::NameTop + TemplateViewDelegate::nameHeight(title, font),
                 qPrintable(title));
        // Compared with the earlier items only, which covers each pair once: four titles make 0 +
        // 1 + 2 + 3 = 6 comparisons. The item joins the list afterwards, so it never meets itself.
        for (const QRect &other : qAsConst(items))
            QVERIFY2(!item.intersects(other), qPrintable(title));
        items << item;
    }
}

QTEST_MAIN(TestSaveAsTemplateDialog)

#include "tst_save_as_template_dialog.moc"
