// The template chooser: filling from a stored choice and reading it back,
// the remember prompt, and the template list's rename and delete of user
// templates with their files.
#include "app/report/editor/ChooseTemplateDialog.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/editor/TemplateViewDelegate.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ovrana;
using namespace TesselControl;

namespace {

// A user or built-in template item as the store makes them.
QStandardItem *templateItem(const QString &title, bool user)
{
    auto *item = new QStandardItem(title);
    item->setToolTip(title);
    // The editable flag is what tells user templates from built-in ones: the menu with Rename and
    // Delete opens only on rows that have it.
    item->setEditable(user);
    return item;
}

// The rows have fixed places, "Default" 0 and "None" 1, which the tests that select covers by
// index count on. The parent owns the model.
QStandardItemModel *coverModel(QObject *parent)
{
    auto *model = new QStandardItemModel(parent);
    model->appendRow(templateItem(QStringLiteral("Default"), false));
    model->appendRow(templateItem(QStringLiteral("None"), false));
    return model;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A missing file and an empty one both read as empty bytes. The tests compare with content that is
// never empty, so either one fails them.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Kind 11, then a page stream that is only a marker here: the files are
// renamed and removed, never parsed.
QByteArray userTemplateBytes(const QByteArray &marker)
{
    // Four bytes with the highest first, as QDataStream writes a qint32 by default: 0x0000000b is
    // 11.
    return QByteArray::fromHex("0000000b") + marker;
}

// Texts come in the order shown, so comparing with a list of one also proves that nothing else was
// asked.
QStringList modalTexts()
{
    QStringList texts;
    for (const ModalLogEntry &entry : modalLog())
        texts << entry.text;
    return texts;
}

// The template list of a shown dialog, with user templates "Alpha" and
// "Beta" (files on disk) and the built-in "Builtin" (no files).
struct ChooserFixture
{
    ChooserFixture()
    {
        // Neither the dialog nor the delegates in these tests are told of another folder, so the
        // files must lie in the one the delegate answers by itself.
        folder = TemplateViewDelegate::templatesFolderOf(nullptr);
        QDir().mkpath(folder);
        for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Beta")}) {
            // The marker is the template's first name, so after a rename the content still tells
            // whose file it was.
            writeFile(folder + name + ".dat", userTemplateBytes(name.toLatin1()));
            writeFile(folder + name + ".png", "png of " + name.toLatin1());
        }
        // The order matters: "Builtin" is row 0, "Alpha" 1 and "Beta" 2, and the rename tests
        // address items 1 and 2 by number.
        templates->appendRow(templateItem(QStringLiteral("Builtin"), false));
        templates->appendRow(templateItem(QStringLiteral("Alpha"), true));
        templates->appendRow(templateItem(QStringLiteral("Beta"), true));
        ReportTemplateInfo choice;
        choice.templateName = QStringLiteral("Builtin");
        dialog.setModels(covers, templates, choice);
        dialog.enableContextMenu(true);
        dialog.show();
        // The list must be laid out before centre() can answer a point on a row.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    // The folder outlives the fixture, so its files are removed here; leftovers would upset the
    // next fixture's count of files. The handlers go too, since they refer to locals of the test.
    ~ChooserFixture()
    {
        setSuppressedModalHandler({});
        setSuppressedMenuHandler({});
        clearModalLog();
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + name);
    }

    // findItems() matches the whole title with its case. An invalid index stands for "not listed",
    // which the delete test uses to see that a row is gone.
    QModelIndex row(const QString &title) const
    {
        const QList<QStandardItem *> found = templates->findItems(title);
        return found.isEmpty() ? QModelIndex() : found.first()->index();
    }
    QPoint centre(const QModelIndex &index) const
    {
        return dialog.templateList()->visualRect(index).center();
    }
    // Right-clicks the row and picks the menu entry with the given text;
    // answers the count of menus shown.
    int openMenu(const QString &title, const QString &entry)
    {
        int menus = 0;
        // Captures `menus` and `entry` by reference, which holds because onShowMenu() below
        // returns before they go out of scope. The menu is counted even if it has no such entry.
        setSuppressedMenuHandler([&](QMenu *menu) -> QAction * {
            ++menus;
            for (QAction *action : menu->actions()) {
                if (action->text() == entry)
                    return action;
            }
            return nullptr;
        });
        const QModelIndex index = row(title);
        // onShowMenu() opens nothing without a selection, so the row is selected first and any
        // other one is dropped.
        dialog.templateList()->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        // The slot is called directly and not through a mouse event; menuOnlyForUserTemplates()
        // covers the way from the event to the slot.
        dialog.onShowMenu(centre(index));
        return menus;
    }

    QString folder;
    // Must be declared before the two models: members are initialised in this order, and both take
    // the dialog as their parent. The dialog deletes them with itself.
    ChooseTemplateDialog dialog;
    QStandardItemModel *covers = coverModel(&dialog);
    QStandardItemModel *templates = new QStandardItemModel(&dialog);
};

} // namespace

class TestTemplateChooser : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, failed ones included. Tests without a ChooserFixture rely on it to
    // drop their handlers and log entries.
    void cleanup()
    {
        setSuppressedModalHandler({});
        setSuppressedMenuHandler({});
        clearModalLog();
    }

    void layoutAndButtons();
    void fillFromChoice_data();
    void fillFromChoice();
    void choiceWithoutModels();
    void unreadableTemplatesFolder();
    void rememberPrompt_data();
    void rememberPrompt();
    void rememberBoxHidden();
    void nameValidator_data();
    void nameValidator();
    void typedNameIsCut();
    void longNamesShowWhole_data();
    void longNamesShowWhole();
    void rename_data();
    void rename();
    void renameThroughTheMenu();
    void renameRekeysTheStore();
    void menuOnlyForUserTemplates_data();
    void menuOnlyForUserTemplates();
    void deleteTemplate_data();
    void deleteTemplate();
};

void TestTemplateChooser::layoutAndButtons()
{
    ChooseTemplateDialog dialog;
    QCOMPARE(dialog.size(), QSize(568, 598));
    QCOMPARE(dialog.Title(), QStringLiteral("SelectATemplatekGLqLDTndD"));
    QVERIFY(!dialog.GetCloseBtn()->isHidden());
    // The base dialog's button bar is not shown; the buttons used are the dialog's own, found by
    // name below.
    QVERIFY(dialog.bottomBar()->isHidden());
    for (const char *name : {"coverListview", "contentListview"}) {
        auto *list = dialog.findChild<QListView *>(name);
        QVERIFY2(list, name);
        QCOMPARE(list->viewMode(), QListView::IconMode);
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(qobject_cast<TemplateViewDelegate *>(list->itemDelegate()));
    }
    QCOMPARE(dialog.findChild<QWidget *>("confirmBtn")->size(), QSize(96, 32));
    QCOMPARE(dialog.findChild<QWidget *>("cancelBtn")->size(), QSize(96, 32));

    // The handler receives the dialog that exec() is about to show and clicks in the user's place,
    // so exec() returns without waiting for anyone.
    setSuppressedModalHandler([](QDialog *shown) { shown->findChild<QPushButton *>("confirmBtn")->click(); });
    QCOMPARE(dialog.exec(), 1);
    setSuppressedModalHandler([](QDialog *shown) { shown->findChild<QPushButton *>("cancelBtn")->click(); });
    QCOMPARE(dialog.exec(), 0);
}

void TestTemplateChooser::fillFromChoice_data()
{
    QTest::addColumn<QString>("cover");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<bool>("appendix");
    QTest::addColumn<bool>("ask");
    // What choice() reads back right after filling.
    QTest::addColumn<QString>("readCover");
    QTest::addColumn<QString>("readTemplate");
    // True in each row below: the boxes are filled from the stored choice even if its cover or
    // template is no longer listed.
    QTest::addColumn<bool>("boxesSet");

    QTest::newRow("both found") << "None" << "Tank A.2" << true << false << false << "None" << "Tank A.2" << true;
    QTest::newRow("both found, ask") << "Default" << "Builtin" << false << true << true << "Default" << "Builtin"
                                     << true;
    // A template deleted since it was stored: nothing is selected, and the
    // boxes keep what the user chose.
    QTest::newRow("template gone") << "Default" << "Deleted" << true << true << false << "Default" << "" << true;
    QTest::newRow("template gone, ask") << "Default" << "Deleted" << false << true << true << "Default" << ""
                                        << true;
    // Titles are matched with their case, so "tank a.2" does not select "Tank A.2".
    QTest::newRow("case differs") << "Default" << "tank a.2" << true << false << false << "Default" << "" << true;
    // No cover selected: the dialog answers an empty choice.
    QTest::newRow("cover gone") << "Other" << "Builtin" << true << true << false << "" << "" << true;
}

void TestTemplateChooser::fillFromChoice()
{
    QFETCH(QString, cover);
    QFETCH(QString, templateName);
    QFETCH(bool, summary);
    QFETCH(bool, appendix);
    QFETCH(bool, ask);
    QFETCH(QString, readCover);
    QFETCH(QString, readTemplate);
    QFETCH(bool, boxesSet);

    ChooseTemplateDialog dialog;
    // Must come before setModels(): filling ticks the box, and only a box already set up for the
    // prompt can show that filling does not ask.
    dialog.showRememberCheck(true);
    auto *templates = new QStandardItemModel(&dialog);
    templates->appendRow(templateItem(QStringLiteral("Builtin"), false));
    templates->appendRow(templateItem(QStringLiteral("Tank A.2"), true));
    ReportTemplateInfo stored;
    stored.setCoverName(cover);
    stored.templateName = templateName;
    stored.setWithSummary(summary);
    stored.setWithAppendix(appendix);
    stored.setAskEachTime(ask);
    dialog.setModels(coverModel(&dialog), templates, stored);
    // Filling never asks about remembering.
    QVERIFY(modalLog().isEmpty());

    auto *summaryBox = dialog.findChild<QCheckBox *>("summaryCheckBox");
    auto *appendixBox = dialog.findChild<QCheckBox *>("appendixCheckBox");
    auto *rememberBox = dialog.findChild<QCheckBox *>("rememberSelCheckbox");
    QCOMPARE(summaryBox->isChecked(), boxesSet && summary);
    QCOMPARE(appendixBox->isChecked(), boxesSet && appendix);
    // The box is the opposite of the stored flag: "ask each time" off means the selection is
    // remembered, so the box is ticked.
    QCOMPARE(rememberBox->isChecked(), boxesSet && !ask);

    const ReportTemplateInfo read = dialog.choice();
    QCOMPARE(read.coverName(), readCover);
    QCOMPARE(read.templateName, readTemplate);
    if (readCover.isEmpty()) {
        // Without a selected cover the flags are not read from the boxes at all; "summary" and
        // "appendix" read false even though both are ticked in that row.
        QVERIFY(!read.withSummary() && !read.withAppendix() && !read.askEachTime());
    } else {
        QCOMPARE(read.withSummary(), boxesSet && summary);
        QCOMPARE(read.withAppendix(), boxesSet && appendix);
        // With boxesSet true this comes down to `ask`: an unticked remember box reads as "ask each
        // time".
        QCOMPARE(read.askEachTime(), !(boxesSet && !ask));
    }
}

void TestTemplateChooser::choiceWithoutModels()
{
    ChooseTemplateDialog dialog;
    auto *templates = new QStandardItemModel(&dialog);
    templates->appendRow(templateItem(QStringLiteral("Builtin"), false));
    // No cover model: nothing is set, not even the template list.
    dialog.setModels(nullptr, templates, ReportTemplateInfo());
    // setModels() gives up before it touches either list, so the template list has no model
    // although one was passed.
    QVERIFY(!dialog.templateList()->model());
    QCOMPARE(dialog.choice().coverName(), QString());

    // A cover model alone: the cover is shown but no choice can be read.
    dialog.setModels(coverModel(&dialog), nullptr, ReportTemplateInfo());
    QVERIFY(dialog.coverList()->model());
    // The cover is selected by hand, which leaves the missing template model as the only reason
    // for the empty choice.
    dialog.coverList()->selectionModel()->select(dialog.coverList()->model()->index(0, 0),
                                                 QItemSelectionModel::Select);
    QCOMPARE(dialog.choice().coverName(), QString());
    QVERIFY(!dialog.choice().askEachTime());

    // Two covers selected count as none.
    ChooseTemplateDialog both;
    // `templates` belongs to the first dialog, which is declared earlier and so outlives `both`.
    both.setModels(coverModel(&both), templates, ReportTemplateInfo());
    QCOMPARE(both.choice().coverName(), QStringLiteral("Default"));
    // Select adds to the selection and does not replace it. The count below makes sure that two
    // covers really are selected before the choice is read.
    both.coverList()->selectionModel()->select(both.coverList()->model()->index(1, 0), QItemSelectionModel::Select);
    QCOMPARE(both.coverList()->selectionModel()->selectedIndexes().size(), 2);
    QCOMPARE(both.choice().coverName(), QString());
}

void TestTemplateChooser::unreadableTemplatesFolder()
{
    // A templates "folder" that is a file: nothing can be listed.
    QTemporaryDir root;
    const QString notAFolder = root.filePath(QStringLiteral("ReportTempaltes"));
    QVERIFY(writeFile(notAFolder, "not a folder"));
    // The second folder does not exist either, so no shipped templates can fill the list.
    ReportTemplateMgr store(notAFolder, root.filePath(QStringLiteral("missing")));
    // Gives the store's loading its turn. The expected count is 0 from the start, so a polling
    // check would pass before anything had run.
    QCoreApplication::processEvents();
    QCOMPARE(store.templateModel()->rowCount(), 0);

    ChooseTemplateDialog dialog;
    dialog.setModels(store.coverModel(), store.templateModel(), store.templateChoice());
    const ReportTemplateInfo read = dialog.choice();
    // The covers do not come from the unreadable folder, so the stored cover is still found and
    // the choice is not the empty one.
    QCOMPARE(read.coverName(), ReportTemplateMgr::builtinTitle(QStringLiteral("Default")));
    QCOMPARE(read.templateName, QString());
    // The boxes keep the stored choice.
    QCOMPARE(read.withSummary(), store.templateChoice().withSummary());
    QCOMPARE(read.withAppendix(), store.templateChoice().withAppendix());
    QCOMPARE(read.askEachTime(), store.templateChoice().askEachTime());
}

void TestTemplateChooser::rememberPrompt_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestTemplateChooser::rememberPrompt()
{
    QFETCH(bool, confirm);
    ChooseTemplateDialog dialog;
    dialog.showRememberCheck(true);
    // Twice on still asks once per tick.
    dialog.showRememberCheck(true);
    auto *box = dialog.findChild<QCheckBox *>("rememberSelCheckbox");
    QVERIFY(!box->isHidden());
    // One handler plays both users: it presses confirm or cancel depending on the data row.
    setSuppressedModalHandler([confirm](QDialog *shown) {
        auto *tip = qobject_cast<CBaseDialogWithBottom *>(shown);
        (confirm ? tip->GetConfirmBtn() : tip->GetCancelBtn())->click();
    });
    // The question is asked and answered inside this call, so log and box can be checked right
    // after it.
    box->setChecked(true);
    QCOMPARE(modalTexts(), QStringList{QStringLiteral("RememberThatTheSelecizMVYcep")});
    // Cancelling takes the tick back; the box does not stay ticked with the question refused.
    QCOMPARE(box->isChecked(), confirm);
    QCOMPARE(dialog.choice().askEachTime(), false); // no cover selected: the empty choice

    // Unticking never asks.
    clearModalLog();
    // A real change only in the confirmed row; after a cancel the box is already off and nothing
    // is emitted.
    box->setChecked(false);
    QVERIFY(modalLog().isEmpty());
}

void TestTemplateChooser::rememberBoxHidden()
{
    ChooseTemplateDialog dialog;
    dialog.showRememberCheck(true);
    dialog.showRememberCheck(false);
    auto *box = dialog.findChild<QCheckBox *>("rememberSelCheckbox");
    QVERIFY(box->isHidden());
    // Hiding the box also ends the prompt: ticking it from code asks nothing, and the tick stays.
    box->setChecked(true);
    QVERIFY(modalLog().isEmpty());
    QVERIFY(box->isChecked());
}

void TestTemplateChooser::nameValidator_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("64 characters") << QString(64, QLatin1Char('a')) << true;
    QTest::newRow("65 characters") << QString(65, QLatin1Char('a')) << false;
    // The sample holds a space as well, while the tab below is refused, so the rule does not take
    // white space in general.
    QTest::newRow("every allowed sign") << "Tank A.2 (old) {x} #1 @site $5 50% -_!" << true;
    QTest::newRow("ideographs") << QString::fromUtf8("\xe4\xb8\x80\xe6\xb5\x8b\xe8\xaf\x95\xe9\xbe\xa5") << true;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("backslash") << "a\\b" << false;
    QTest::newRow("colon") << "a:b" << false;
    // The save dialog's name field takes the caret and the tilde, but a rename does not.
    QTest::newRow("caret") << "a^b" << false;
    QTest::newRow("tilde") << "a~b" << false;
    QTest::newRow("star") << "a*b" << false;
    QTest::newRow("accented letter") << QString::fromUtf8("caf\xc3\xa9") << false;
    // The row just outside the range: with 0x9FA6 refused, no ideograph from there on may be taken
    // as part of it.
    QTest::newRow("ideograph past the range") << QString(QChar(0x9FA6)) << false;
    QTest::newRow("tab") << "a\tb" << false;
}

void TestTemplateChooser::nameValidator()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);

    TemplateViewDelegate delegate;
    QStandardItemModel model;
    model.appendRow(templateItem(QStringLiteral("Alpha"), true));
    QWidget host;
    // Owned here although `host` is its parent. The pointer is declared later and so is destroyed
    // first, which takes the editor out of the host's children and avoids a second delete.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&host, QStyleOptionViewItem(), model.index(0, 0)));
    auto *field = qobject_cast<QLineEdit *>(editor.get());
    QVERIFY(field && field->validator());
    int pos = 0;
    QString input = name;
    // validate() takes its text by reference and may change it, hence the copy. Only Acceptable
    // counts; an Intermediate answer is a refusal here.
    QCOMPARE(field->validator()->validate(input, pos) == QValidator::Acceptable, accepted);
    // The same rule without a field, for names that do not come from typing. Both must agree on
    // each row.
    QCOMPARE(TemplateViewDelegate::isValidName(name), accepted);
}

void TestTemplateChooser::typedNameIsCut()
{
    TemplateViewDelegate delegate;
    QStandardItemModel model;
    model.appendRow(templateItem(QStringLiteral("Alpha"), true));
    QWidget host;
    // Left to `host`, which deletes it as its child.
    auto *field = qobject_cast<QLineEdit *>(delegate.createEditor(&host, QStyleOptionViewItem(), model.index(0, 0)));
    QTest::keyClicks(field, QString(65, QLatin1Char('x')));
    QCOMPARE(field->text(), QString(64, QLatin1Char('x')));
    field->clear();
    // Refused keys are dropped one by one and typing goes on: "ab/c:d" leaves "abcd".
    QTest::keyClicks(field, QStringLiteral("ab/c:d"));
    QCOMPARE(field->text(), QStringLiteral("abcd"));
}

void TestTemplateChooser::longNamesShowWhole_data()
{
    QTest::addColumn<QString>("name");
    // A word wider than the usual name place, which must stand whole on
    // the first line; empty for none.
    QTest::addColumn<QString>("wideWord");
    QTest::newRow("words") << QStringLiteral("Boiler house B2 yearly inspection (north wing) 2026 v3") << QString();
    // There is no space to break at, so the 64 letters have to be split. The wide-word check is
    // left out for this row.
    QTest::newRow("one word of 64") << QString(64, QLatin1Char('W')) << QString();
    QTest::newRow("short") << QStringLiteral("Alpha") << QString();
    QTest::newRow("a word wider than the place") << QStringLiteral("Temperature difference")
                                                 << QStringLiteral("Temperature");
}

void TestTemplateChooser::longNamesShowWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, wideWord);
    ChooserFixture fixture;
    fixture.templates->appendRow(templateItem(name, true));
    QListView *list = fixture.dialog.templateList();
    const QModelIndex index = fixture.row(name);
    QVERIFY(index.isValid());
    // The new row may lie below the visible part. After scrolling, the pending layout has to run
    // before visualRect() is worth reading.
    list->scrollTo(index);
    QCoreApplication::processEvents();
    const QRect item = list->visualRect(index);
    // The item is as high as its name needs under the preview; a short
    // name keeps the usual size.
    const double needed = TemplateViewDelegate::nameHeight(name, TemplateViewDelegate::nameFont(list->font()));
    QVERIFY2(item.height() >= TemplateViewDelegate::NameTop + needed,
             qPrintable(QStringLiteral("%1 < %2").arg(item.height()).arg(TemplateViewDelegate::NameTop + needed)));
    QVERIFY(item.height() >= TemplateViewDelegate::ItemHeight);
    // Of the names above only "Alpha" is this short; it must not make its item any higher than
    // usual.
    if (name.size() < 10)
        QCOMPARE(item.height(), TemplateViewDelegate::ItemHeight);

    // Painted: the name's ink stays inside the item and reaches its last
    // line, below the two lines a name used to get.
    QImage image(list->viewport()->size(), QImage::Format_RGB32);
    // A dark ground, so that the light ink of the name can be found by its brightness.
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(list);
        // initFrom() fills in the rectangle of the whole list, so it has to be replaced by the
        // item's afterwards.
        option.rect = item;
        list->itemDelegate()->paint(&painter, option, index);
    }
    int lowest = -1;
    // Starts under the preview, whose pixels would count as ink, and then covers the full image,
    // so that ink outside the item is found too.
    for (int y = item.top() + TemplateViewDelegate::NameTop; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 128) {
                QVERIFY2(item.contains(x, y), qPrintable(QStringLiteral("ink at %1,%2").arg(x).arg(y)));
                // y only grows, so the last assignment is the lowest row with ink; -1 would mean
                // that nothing was painted.
                lowest = y;
            }
        }
    }
    QVERIFY(lowest > 0);
    // Only names that need clearly more than the usual height have to reach below it; 4 px of
    // difference is not enough to demand that.
    if (needed > TemplateViewDelegate::NameHeight + 4)
        QVERIFY(lowest > item.top() + TemplateViewDelegate::NameTop + TemplateViewDelegate::NameHeight);
    if (wideWord.isEmpty())
        return;

    // The wide word is not broken: the first line's ink is as wide as the
    // whole word, not as its part that fits the usual place.
    // Measured on the picture painted, as the delegate lays the name out.
    const double wordWidth =
        QFontMetricsF(TemplateViewDelegate::nameFont(list->font()), &image).horizontalAdvance(wideWord);
    // A check on the test itself: if the word fitted the usual place, the width test below would
    // prove nothing.
    QVERIFY(QFontMetricsF(TemplateViewDelegate::nameFont(list->font())).horizontalAdvance(wideWord)
            > TemplateViewDelegate::NameWidth);
    // Both start beyond the other end, so the first inked pixel sets the two of them.
    int left = image.width();
    int right = -1;
    bool inLine = false;
    for (int y = item.top() + TemplateViewDelegate::NameTop; y <= item.bottom(); ++y) {
        bool ink = false;
        for (int x = item.left(); x <= item.right(); ++x) {
            if (qGray(image.pixel(x, y)) > 128) {
                ink = true;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        // The first row without ink after some ink ends the first line. Blank rows above the text
        // do not stop the search, because `inLine` is still false there.
        if (inLine && !ink)
            break;
        inLine = inLine || ink;
    }
    // Both ends are inked, hence the + 1: ink from 10 to 69 is 60 px wide. The 4 px allow for
    // faint edges and the space beside the letters.
    QVERIFY2(right - left + 1 >= wordWidth - 4,
             qPrintable(QStringLiteral("first line %1 px, \"%2\" %3 px").arg(right - left + 1).arg(wideWord).arg(wordWidth)));
}

void TestTemplateChooser::rename_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("duplicateTip");

    QTest::newRow("new name") << "Tank A.2" << "Tank A.2" << false;
    QTest::newRow("another's name") << "Beta" << "Alpha" << true;
    // The row being renamed is not compared with itself, so keeping a name raises no duplicate
    // tip.
    QTest::newRow("own name") << "Alpha" << "Alpha" << false;
    QTest::newRow("blank") << "   " << "Alpha" << false;
    QTest::newRow("empty") << "" << "Alpha" << false;
    // Text set from code passes no validator: still never a file name.
    QTest::newRow("path") << "../Beta" << "Alpha" << false;
}

void TestTemplateChooser::rename()
{
    QFETCH(QString, typed);
    QFETCH(QString, title);
    QFETCH(bool, duplicateTip);

    ChooserFixture f;
    TemplateViewDelegate delegate;
    const QModelIndex alpha = f.row(QStringLiteral("Alpha"));
    auto *field = qobject_cast<QLineEdit *>(delegate.createEditor(&f.dialog, QStyleOptionViewItem(), alpha));
    field->setText(typed);
    // The step a view takes when an editor is committed, called directly, so neither a menu nor
    // the event loop is needed.
    delegate.setModelData(field, f.templates, alpha);

    // For a refused name `title` is "Alpha", so the same checks show that the item and both files
    // stayed as they were.
    QCOMPARE(f.templates->item(1)->text(), title);
    QCOMPARE(f.templates->item(1)->toolTip(), title);
    QCOMPARE(modalTexts(), duplicateTip ? QStringList{QStringLiteral("NameDuplicatePleaseRvmrNaOjy")} : QStringList());
    QCOMPARE(f.templates->item(2)->text(), QStringLiteral("Beta"));
    // The file moves and its content does not change: the marker inside is still "Alpha" under the
    // new name.
    QCOMPARE(readFile(f.folder + title + ".dat"), userTemplateBytes("Alpha"));
    QCOMPARE(readFile(f.folder + title + ".png"), QByteArray("png of Alpha"));
    if (title != QLatin1String("Alpha")) {
        QVERIFY(!QFile::exists(f.folder + "Alpha.dat"));
        QVERIFY(!QFile::exists(f.folder + "Alpha.png"));
    }
    QCOMPARE(readFile(f.folder + "Beta.dat"), userTemplateBytes("Beta"));
    // Two templates with a ".dat" and a ".png" each. A copy left behind or a file overwritten
    // would change the count.
    QCOMPARE(QDir(f.folder).entryList(QDir::Files).size(), 4);
}

void TestTemplateChooser::renameThroughTheMenu()
{
    ChooserFixture f;
    // A missing preview warns and the ".dat" is renamed all the same.
    QFile::remove(f.folder + "Alpha.png");
    QCOMPARE(f.openMenu(QStringLiteral("Alpha"), QStringLiteral("Rename")), 1);
    auto *field = f.dialog.templateList()->findChild<QLineEdit *>("templateNameEditor");
    QVERIFY(field);
    QCOMPARE(field->text(), QStringLiteral("Alpha"));
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("Pump/3"));
    // The slash never reaches the field, so the name to be stored is "Pump3".
    QCOMPARE(field->text(), QStringLiteral("Pump3"));
    // Has to be announced before the commit prints it. The test also fails if the warning does not
    // come.
    QTest::ignoreMessage(QtWarningMsg, "templateCover rename failed!");
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(f.templates->item(1)->text(), QStringLiteral("Pump3"));
    QCOMPARE(readFile(f.folder + "Pump3.dat"), userTemplateBytes("Alpha"));
    QVERIFY(!QFile::exists(f.folder + "Alpha.dat"));
}

void TestTemplateChooser::renameRekeysTheStore()
{
    // An empty folder, so the store lists the fixture's two user templates and nothing else. The
    // fixture comes before the store, whose loading needs its files.
    QTemporaryDir shipped;
    ChooserFixture f;
    ReportTemplateMgr store(f.folder, shipped.path());
    QTRY_COMPARE(store.templateModel()->rowCount(), 2);
    const QModelIndex alpha = store.templateModel()->findItems(QStringLiteral("Alpha")).first()->index();
    QVERIFY(store.templateBytes(QStringLiteral("Alpha")));

    // The remembered choice names the renamed template.
    ReportTemplateInfo remembered;
    remembered.templateName = QStringLiteral("Alpha");
    // A second value besides the name, so the comparison below also shows that the rest of the
    // choice survives the rename.
    remembered.setWithSummary(false);
    store.setTemplateChoice(remembered);

    TemplateViewDelegate delegate;
    auto *field = qobject_cast<QLineEdit *>(delegate.createEditor(&f.dialog, QStyleOptionViewItem(), alpha));
    field->setText(QStringLiteral("Tank A.2"));
    // The delegate gets the store's model and not the store; the store itself has to follow the
    // change of the title.
    delegate.setModelData(field, store.templateModel(), alpha);

    // The expected choice differs from the stored one in its name only.
    remembered.templateName = QStringLiteral("Tank A.2");
    QCOMPARE(store.templateChoice(), remembered);
    // The old title must answer nothing, or the same bytes would be reachable under two keys.
    QVERIFY(!store.templateBytes(QStringLiteral("Alpha")));
    const QByteArray *bytes = store.templateBytes(QStringLiteral("Tank A.2"));
    QVERIFY(bytes);
    QCOMPARE(*bytes, userTemplateBytes("Alpha"));
    QVERIFY(QFile::exists(f.folder + "Tank A.2.dat"));

    // Another template's rename leaves the choice alone.
    const QModelIndex beta = store.templateModel()->findItems(QStringLiteral("Beta")).first()->index();
    field->setText(QStringLiteral("Beta 2"));
    // The editor was made for "Alpha", but the index passed here decides which row is renamed.
    delegate.setModelData(field, store.templateModel(), beta);
    QVERIFY(store.templateBytes(QStringLiteral("Beta 2")));
    QCOMPARE(store.templateChoice(), remembered);
}

void TestTemplateChooser::menuOnlyForUserTemplates_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("contextMenu");
    QTest::addColumn<int>("menus");

    QTest::newRow("user template") << "Alpha" << true << 1;
    QTest::newRow("built-in template") << "Builtin" << true << 0;
    QTest::newRow("menu not enabled") << "Alpha" << false << 0;
}

void TestTemplateChooser::menuOnlyForUserTemplates()
{
    QFETCH(QString, title);
    QFETCH(bool, contextMenu);
    QFETCH(int, menus);

    ChooseTemplateDialog dialog;
    auto *templates = new QStandardItemModel(&dialog);
    templates->appendRow(templateItem(QStringLiteral("Builtin"), false));
    templates->appendRow(templateItem(QStringLiteral("Alpha"), true));
    dialog.setModels(coverModel(&dialog), templates, ReportTemplateInfo());
    dialog.enableContextMenu(contextMenu);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    int shown = 0;
    setSuppressedMenuHandler([&shown](QMenu *) -> QAction * {
        ++shown;
        return nullptr;
    });
    QListView *list = dialog.templateList();
    const QModelIndex index = templates->findItems(title).first()->index();
    list->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    // A context menu event sent to the viewport takes the full way through the list, so it also
    // tests that enableContextMenu() decides whether the slot is reached.
    QContextMenuEvent event(QContextMenuEvent::Mouse, list->visualRect(index).center());
    QCoreApplication::sendEvent(list->viewport(), &event);
    QCOMPARE(shown, menus);

    // Without any selection there is no menu either.
    list->clearSelection();
    shown = 0;
    // The point still lies on a row, so the missing selection alone keeps the menu away.
    dialog.onShowMenu(list->visualRect(index).center());
    QCOMPARE(shown, 0);
}

void TestTemplateChooser::deleteTemplate_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("datOnDisk");
    QTest::addColumn<bool>("removed");

    QTest::newRow("confirmed") << true << true << true;
    QTest::newRow("cancelled") << false << true << false;
    // The ".dat" cannot be removed: nothing else goes.
    QTest::newRow("no .dat") << true << false << false;
}

void TestTemplateChooser::deleteTemplate()
{
    QFETCH(bool, confirm);
    QFETCH(bool, datOnDisk);
    QFETCH(bool, removed);

    ChooserFixture f;
    // Removed after the fixture has listed the template, so the row exists without its data file.
    if (!datOnDisk)
        QFile::remove(f.folder + "Alpha.dat");
    setSuppressedModalHandler([confirm](QDialog *shown) {
        auto *tip = qobject_cast<CBaseDialogWithBottom *>(shown);
        (confirm ? tip->GetConfirmBtn() : tip->GetCancelBtn())->click();
    });
    QCOMPARE(f.openMenu(QStringLiteral("Alpha"), QStringLiteral("Delete")), 1);
    // The question comes in each row, also without a ".dat"; that the file cannot go is found out
    // only after the confirmation.
    QCOMPARE(modalTexts(), QStringList{QStringLiteral("ConfirmDeletingThisTemplate")});

    QCOMPARE(f.row(QStringLiteral("Alpha")).isValid(), !removed);
    QCOMPARE(f.templates->rowCount(), removed ? 2 : 3);
    // In the "no .dat" row the test itself took the file away, so it must be missing although the
    // template was not removed.
    QCOMPARE(QFile::exists(f.folder + "Alpha.dat"), datOnDisk && !removed);
    // Unlike in the save dialog's list, the preview goes with the template here, but only once the
    // ".dat" is gone.
    QCOMPARE(QFile::exists(f.folder + "Alpha.png"), !removed);
    // The neighbour is untouched.
    QVERIFY(QFile::exists(f.folder + "Beta.dat"));
    QVERIFY(QFile::exists(f.folder + "Beta.png"));
}

QTEST_MAIN(TestTemplateChooser)
#include "tst_template_chooser.moc"
