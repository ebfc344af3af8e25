// The library tab's file commands over a fixture library and fixture folders:
// the clipboard it writes, pasting into local folders (names, refusals,
// failing copies, name conflicts), pasting cut files into the library, the
// path on the clipboard and show in folder.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/CustomCrumb.h"
#include "app/ui/materialsMgmt/LocalFileToolBar.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinDiskSpace.h"
#include "platform/win/WinShowInFolder.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDataStream>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QTabWidget>
#include <QTranslator>
#include <QUrl>
#include <QtTest>

#include <memory>

using Ovrana::CheckBoxDialogWithButton;
using Ovrana::LocalFileView;
using Ovrana::MaterialsMgmt;

namespace {

// Asks the installed translators at the moment of the call, so an expected tip is built from the
// same catalogue the tab uses. A key with no entry comes back unchanged.
QString text(const char *key)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key);
}

// The wording of a key given a count.
QString text(const char *key, int count)
{
    // The count picks the plural form and fills %n, so one key can give different wording for 1
    // and for 2.
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key, nullptr, count);
}

// Folders are left out and the names come sorted, so an expected list must be in name order too. A
// folder that doesn't exist gives an empty list, the same as an empty one.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Stands in for another program that has put files on the clipboard. An empty effectBytes or
// fileList leaves that format off altogether, so a test can offer the shell's effect, the file
// browser's list, both or neither next to the urls.
void putOnClipboard(const QStringList &paths, const QByteArray &effectBytes, const QByteArray &fileList = {})
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    if (!effectBytes.isEmpty())
        data->setData(QStringLiteral("Preferred DropEffect"), effectBytes);
    if (!fileList.isEmpty())
        data->setData(QStringLiteral("x-special/gnome-copied-files"), fileList);
    // The clipboard takes ownership of the mime data, so it must not be deleted or changed after
    // this.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

// clipboardWritten and fileBrowserEffect expect these four bytes to be read back as 5 for a copy
// and, for the cut bytes below, as 2.
const QByteArray CopyBytes = QByteArray::fromHex("05000000");
const QByteArray CutBytes = QByteArray::fromHex("02000000");

// Answers the questions in order, one letter each (R reject, C confirm, A
// confirm with the box ticked), and keeps what each one showed.
struct Questions
{
    // The text is kept even when the box is hidden, so boxShown has to be looked at before boxText
    // means anything.
    struct Seen
    {
        bool boxShown;
        QString boxText;
    };

    explicit Questions(const QString &script)
        : answers(script)
    {
        // The handler holds a pointer to this object and is in place only while the object lives.
        // Make one just before the paste that asks.
        TesselControl::setSuppressedModalHandler([this](QDialog *dialog) {
            auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog);
            // Another kind of dialog is left unanswered and uses up no letter, so the script stays
            // in step with the questions.
            if (!question)
                return;
            // Recorded before any click, since a click may change what the dialog shows. isHidden
            // asks only whether the box itself was hidden, not whether the dialog is on screen.
            seen.append({!question->CheckboxWidget->isHidden(), question->checkBoxMsg->text()});
            // A script that has run out answers R. An extra question is therefore cancelled, but
            // it still shows up as one more entry in seen.
            const QChar answer = answers.isEmpty() ? QLatin1Char('R') : answers.at(0);
            answers.remove(0, 1);
            // The tick has to come before the confirm click below, because that click answers the
            // dialog. A then goes on to the confirm button like C, since only R cancels.
            if (answer == QLatin1Char('A'))
                question->checkBoxState->click();
            (answer == QLatin1Char('R') ? question->GetCancelBtn() : question->GetConfirmBtn())->click();
        });
    }
    // Also runs when a failed check leaves the test early, so the next test doesn't call into a
    // dead object.
    ~Questions() { TesselControl::setSuppressedModalHandler({}); }

    QString answers;
    QList<Seen> seen;
};

// What reached the file manager hook.
struct ShownPaths
{
    // The answer about a file manager on the bus is fixed to false, so the result doesn't hang on
    // the desktop session the test runs in. Paths are then caught by the recorder.
    ShownPaths()
    {
        winplatform::setFileManagerOnBusAnswerForTests([] { return false; });
        winplatform::setShowInFolderRecorderForTests(
            [this](const QString &path, const winplatform::ShowInFolderCall &call) {
                // Both lists grow together, so the path and the call at one index belong to the
                // same request.
                paths.append(path);
                calls.append(call);
            });
    }
    // The recorder points at this object and must be taken out before the lists are gone.
    ~ShownPaths()
    {
        winplatform::setShowInFolderRecorderForTests({});
        winplatform::setFileManagerOnBusAnswerForTests({});
    }
    QStringList paths;
    QList<winplatform::ShowInFolderCall> calls;
};

} // namespace

// Every test function, and each of its data rows, runs between init and cleanup with a library of
// two pictures, an empty folder and an empty clipboard. The functions write their files first,
// then call buildTab, then act. The helpers return bool because a QVERIFY inside them would only
// leave the helper, not the test; callers wrap them in QVERIFY.
class LibraryFileOpsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void clipboardWritten_data();
    void clipboardWritten();
    void fileBrowserEffect_data();
    void fileBrowserEffect();
    void copySelection();
    void pasteIntoOwnFolder();
    void cutIntoOwnFolderRefused();
    void cutWithFailingCopy();
    void cutInFileBrowserIntoSelectedFolder();
    void conflicts_data();
    void conflicts();
    void pasteIntoLibrary_data();
    void pasteIntoLibrary();
    void copyPath();
    void showLibraryInFolder_data();
    void showLibraryInFolder();
    void showLocalInFolder();

private:
    // The tab as the main window builds it, the local page included.
    bool buildTab();
    // Opens `folder` on the local page and waits for its files.
    bool openLocalFolder(const QString &folder, int expectedEntries);
    // Replaces the selection with these names, selected in the order given. False if a name isn't
    // in the shown folder.
    bool selectLocal(const QStringList &names);
    TesselControl::CNomalMessage *lastTip() const
    {
        // Only the tab's direct children count, so a tip inside a nested widget isn't taken. The
        // last one in child order is taken as the newest.
        const auto tips = m_tab->findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly);
        return tips.isEmpty() ? nullptr : tips.last();
    }
    // Without a tip this is an empty string, so a comparison fails with a readable message.
    QString lastTipText() const { return lastTip() ? lastTip()->msgText() : QString(); }
    // Takes a path below the test folder, such as Survey/a.jpg, and returns the full path of the
    // picture written.
    QString write(const QString &relative) const { return m_library.files.writeJpeg(m_folder->filePath(relative)); }

    LibraryModelFixture m_library;
    // In the order the pictures were given to load, so back() is IR_2.jpg. showLibraryInFolder
    // counts on that.
    std::vector<int> m_ids;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MaterialsMgmt> m_tab;
    // Installing a translator doesn't hand it over, so it lives as a member for as long as the
    // tests run.
    QTranslator m_english;
};

void LibraryFileOpsTest::initTestCase()
{
    // If the catalogue can't be loaded, this fails and no test function runs. Otherwise tips would
    // be compared as bare keys.
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
}

void LibraryFileOpsTest::init()
{
    // Two pictures are enough to tell the last checked one from the rest.
    m_ids = m_library.load({PictureSpec(QStringLiteral("IR_1.jpg"), localTime(2024, 3, 10)),
                            PictureSpec(QStringLiteral("IR_2.jpg"), localTime(2024, 3, 11))});
    QCOMPARE(m_ids.size(), std::size_t(2));
    // Set before a tab is built. A test that wants another library folder sets it again ahead of
    // buildTab.
    Ovrana::LocationsSetting().setManagePath(m_library.files.folder());
    // These settings are stored outside the test object, so each run puts them back to the same
    // start instead of taking over what the last tab left.
    Ovrana::UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);
    record.setSelTabShowMode(true);
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // The local page opens at this stored path; openLocalFolder first waits for exactly this
    // folder in the crumb bar.
    record.setLocalPreviewPath(m_folder->path());
    // Reports 2^40 bytes free for any path, so a full disk can't change a result. The cast comes
    // before the shift, as 1 << 40 doesn't fit in an int.
    winplatform::setFreeBytesAnswerForTests([](const QString &, quint64 *free) {
        *free = quint64(1) << 40;
        return true;
    });
    QGuiApplication::clipboard()->clear();
}

void LibraryFileOpsTest::cleanup()
{
    // Taken out here as well, for a test that left early.
    TesselControl::setSuppressedModalHandler({});
    winplatform::setFreeBytesAnswerForTests({});
    QGuiApplication::clipboard()->clear();
    // The tab goes while the folder and the library it shows still exist. Only after settle are
    // the folder removed and the library dropped.
    m_tab.reset();
    LibraryFixture::settle();
    m_folder.reset();
    m_library.drop();
}

bool LibraryFileOpsTest::buildTab()
{
    m_tab = std::make_unique<MaterialsMgmt>();
    m_tab->initUi();
    m_tab->initPanels();
    m_tab->resize(1296, 865);
    m_tab->show();
    // The panels finish loading in the event loop, so this waits up to 10 seconds. The local page
    // is added only once that is done.
    if (!QTest::qWaitFor([this] { return m_tab->isInitFinished(); }, 10000))
        return false;
    m_tab->initLocalFileTab();
    return true;
}

// expectedEntries counts folders as well as files: a folder with three pictures and one subfolder
// needs 4. Both waits give up after 5 seconds and return false.
bool LibraryFileOpsTest::openLocalFolder(const QString &folder, int expectedEntries)
{
    m_tab->tabWidget->setCurrentIndex(1);
    // The crumb texts joined with slashes give the path the local page shows at the moment.
    const auto crumb = [this] { return m_tab->localToolBar()->crumbBar()->nodeTexts().join(QLatin1Char('/')); };
    // The page first has to arrive at its stored start folder. Opening another path before that
    // would leave two changes of folder under way at once.
    if (!QTest::qWaitFor([&] { return crumb() == m_folder->path(); }, 5000))
        return false;
    // The start folder is already open, so openPath is called only for a different one.
    if (folder != m_folder->path() && !m_tab->localToolBar()->openPath(folder))
        return false;
    LocalFileView *view = m_tab->localFileView();
    // The file system model reads folders in the background. The shown folder can be right while
    // its rows are still missing, so both are waited for.
    return QTest::qWaitFor(
        [&] {
            return view->shownFolder().data(QFileSystemModel::FilePathRole).toString() == folder
                   && view->proxyModel()->rowCount(view->shownFolder()) == expectedEntries;
        },
        5000);
}

bool LibraryFileOpsTest::selectLocal(const QStringList &names)
{
    LocalFileView *view = m_tab->localFileView();
    QItemSelectionModel *selection = view->itemSelectionModel();
    // The entries below are added one by one, so what was selected before has to go first.
    selection->clearSelection();
    const QModelIndex folder = view->shownFolder();
    for (const QString &name : names) {
        QModelIndex found;
        // Looks through the rows of the proxy, since the selection works on proxy indexes, not on
        // those of the file system model.
        for (int row = 0; row < view->proxyModel()->rowCount(folder); ++row) {
            const QModelIndex index = view->proxyModel()->index(row, 0, folder);
            if (index.data(QFileSystemModel::FileNameRole).toString() == name)
                found = index;
        }
        if (!found.isValid())
            return false;
        // Select adds to the selection without clearing it, and the entry also becomes the current
        // one. After the loop the last name is current.
        selection->setCurrentIndex(found, QItemSelectionModel::Select);
    }
    // One index for each name is expected. A name given twice would be selected only once and make
    // this false.
    return selection->selectedIndexes().size() == names.size();
}

void LibraryFileOpsTest::clipboardWritten_data()
{
    // effect is the raw shell format and verb is the first line of the file browser's list; both
    // must name the same action.
    QTest::addColumn<bool>("isCopy");
    QTest::addColumn<QByteArray>("effect");
    QTest::addColumn<QByteArray>("verb");

    QTest::newRow("copy") << true << CopyBytes << QByteArray("copy");
    QTest::newRow("cut") << false << CutBytes << QByteArray("cut");
}

void LibraryFileOpsTest::clipboardWritten()
{
    QFETCH(bool, isCopy);
    QFETCH(QByteArray, effect);
    QFETCH(QByteArray, verb);
    QVERIFY(buildTab());
    // The second path has a space: it must be written as %20 in the file browser's list and come
    // back as a plain space when read.
    const std::vector<std::string> paths{"/pics/a.jpg", "/pics/with space/b.jpg"};
    m_tab->putFilesOnClipboard(isCopy, paths);

    // Read from the clipboard itself, so the formats are checked as another program would find
    // them.
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QCOMPARE(data->urls(), (QList<QUrl>{QUrl::fromLocalFile("/pics/a.jpg"), QUrl::fromLocalFile("/pics/with space/b.jpg")}));
    QCOMPARE(data->data(QStringLiteral("Preferred DropEffect")), effect);
    QCOMPARE(data->data(QStringLiteral("x-special/gnome-copied-files")),
             verb + "\nfile:///pics/a.jpg\nfile:///pics/with%20space/b.jpg");
    // Read back the way a paste reads it.
    QCOMPARE(m_tab->clipboardDropEffect(), isCopy ? 5 : 2);
    QCOMPARE(m_tab->clipboardLocalFiles(), paths);

    // Nothing to put: the clipboard keeps what it has.
    m_tab->putFilesOnClipboard(!isCopy, {});
    // The empty call above asked for the opposite action. Had it written anything, the copy row
    // would now hold the cut bytes.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("Preferred DropEffect")), effect);
}

void LibraryFileOpsTest::fileBrowserEffect_data()
{
    // An empty cell means that the format isn't on the clipboard at all.
    QTest::addColumn<QByteArray>("effectBytes");
    QTest::addColumn<QByteArray>("fileList");
    QTest::addColumn<int>("effect");

    // With no shell effect the first line of the list decides: copy gives 5, cut gives 2 and a
    // word that is neither gives 0.
    QTest::newRow("list copy") << QByteArray() << QByteArray("copy\nfile:///pics/a.jpg") << 5;
    QTest::newRow("list cut") << QByteArray() << QByteArray("cut\nfile:///pics/a.jpg") << 2;
    QTest::newRow("list other") << QByteArray() << QByteArray("link\nfile:///pics/a.jpg") << 0;
    // The shell's effect wins when both are there.
    QTest::newRow("both") << CopyBytes << QByteArray("cut\nfile:///pics/a.jpg") << 5;
}

void LibraryFileOpsTest::fileBrowserEffect()
{
    QFETCH(QByteArray, effectBytes);
    QFETCH(QByteArray, fileList);
    QFETCH(int, effect);
    QVERIFY(buildTab());
    putOnClipboard({QStringLiteral("/pics/a.jpg")}, effectBytes, fileList);
    QCOMPARE(m_tab->clipboardDropEffect(), effect);
}

void LibraryFileOpsTest::copySelection()
{
    const QString a = write("Survey/a.jpg");
    write("Survey/b.jpg");
    const QString c = write("Survey/c.jpg");
    QVERIFY(QDir(m_folder->path()).mkpath("Survey/Bay"));
    QVERIFY(buildTab());
    // Three pictures and the folder Bay make 4 entries.
    QVERIFY(openLocalFolder(m_folder->filePath("Survey"), 4));

    // Folders stay off the clipboard; the files keep the selection's order.
    QVERIFY(selectLocal({"c.jpg", "Bay", "a.jpg"}));
    // The selection stays after the cut, so the copy further down works on the same files and only
    // the effect changes, from 2 to 5.
    m_tab->cutLocalSelection();
    // c comes before a because it was selected first; a list sorted by name would fail here. b was
    // never selected.
    QCOMPARE(m_tab->clipboardLocalFiles(), (std::vector<std::string>{c.toStdString(), a.toStdString()}));
    QCOMPARE(m_tab->clipboardDropEffect(), 2);
    m_tab->copyLocalSelection();
    QCOMPARE(m_tab->clipboardDropEffect(), 5);
    // A cut removes nothing by itself.
    QCOMPARE(filesIn(m_folder->filePath("Survey")), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
}

void LibraryFileOpsTest::pasteIntoOwnFolder()
{
    const QString a = write("Survey/a.jpg");
    QVERIFY(buildTab());
    QVERIFY(openLocalFolder(m_folder->filePath("Survey"), 1));
    QVERIFY(selectLocal({"a.jpg"}));
    m_tab->copyLocalSelection();

    // The first copy only gets "-copy"; from the second on a number starting at 2 follows, because
    // the earlier names are taken.
    const QStringList expected{"a-copy.jpg", "a-copy (2).jpg", "a-copy (3).jpg"};
    for (int paste = 0; paste < 3; ++paste) {
        // With nothing selected the paste goes into the shown folder. A selected folder would take
        // the files instead, as in cutInFileBrowserIntoSelectedFolder.
        m_tab->localFileView()->deselectAll();
        m_tab->pasteFiles();
        QVERIFY2(QFile::exists(m_folder->filePath("Survey/" + expected.at(paste))), qPrintable(expected.at(paste)));
        // Each paste reports one file, however many copies there are by then.
        QCOMPARE(lastTipText(), text("LocalCopyWasSuccessfUJeVaMhV", 1).arg(m_tab->fileSystemModel()->rootPath()));
    }
    // The original and its three copies.
    QCOMPARE(filesIn(m_folder->filePath("Survey")).size(), 4);
    // A copy leaves the clipboard as it was.
    QCOMPARE(m_tab->clipboardLocalFiles(), std::vector<std::string>{a.toStdString()});
}

void LibraryFileOpsTest::cutIntoOwnFolderRefused()
{
    write("Survey/a.jpg");
    write("Survey/b.jpg");
    QVERIFY(buildTab());
    QVERIFY(openLocalFolder(m_folder->filePath("Survey"), 2));
    QVERIFY(selectLocal({"a.jpg", "b.jpg"}));
    m_tab->cutLocalSelection();
    // Only files are selected, so the target is Survey itself, the folder the files were cut from.
    m_tab->pasteFiles();
    QCOMPARE(lastTipText(), text("TheDestinationPathIsbHairae"));
    QCOMPARE(filesIn(m_folder->filePath("Survey")), (QStringList{"a.jpg", "b.jpg"}));
    // The refusal clears the selection but keeps both files on the clipboard, so the cut can still
    // be pasted somewhere else.
    QVERIFY(!m_tab->localFileView()->itemSelectionModel()->hasSelection());
    QCOMPARE(m_tab->clipboardLocalFiles().size(), std::size_t(2));
}

void LibraryFileOpsTest::cutWithFailingCopy()
{
    // The second source is a folder: its copy fails half way.
    const QString a = write("From/a.jpg");
    const QString b = m_folder->filePath("From/b.jpg");
    QVERIFY(QDir().mkpath(b));
    const QString c = write("From/c.jpg");
    QVERIFY(QDir(m_folder->path()).mkpath("To"));
    QVERIFY(buildTab());
    QVERIFY(openLocalFolder(m_folder->filePath("To"), 0));
    // The order matters: a good file, the one that fails, then another good file that shows what
    // happens after a failure.
    putOnClipboard({a, b, c}, CutBytes);
    m_tab->pasteFiles();

    // The paste stops at the failing entry: c.jpg could be copied but never arrives. filesIn looks
    // at plain files only.
    QCOMPARE(filesIn(m_folder->filePath("To")), QStringList{"a.jpg"});
    // Only the copied source is gone; the others stay where they were.
    QVERIFY(!QFile::exists(a));
    QVERIFY(QFileInfo(b).isDir());
    QVERIFY(QFile::exists(c));
    // The tip counts the one file that was moved, not the three on the clipboard.
    QCOMPARE(lastTipText(), text("LocalFootageWasSuccezVMhACMa", 1).arg(m_tab->fileSystemModel()->rootPath()));
}

void LibraryFileOpsTest::cutInFileBrowserIntoSelectedFolder()
{
    const QString a = write("From/a.jpg");
    QVERIFY(QDir(m_folder->path()).mkpath("To"));
    QVERIFY(buildTab());
    // The two entries are the folders From and To.
    QVERIFY(openLocalFolder(m_folder->path(), 2));
    // A Linux file browser's cut: its file list alone says so.
    putOnClipboard({a}, QByteArray(), "cut\n" + QUrl::fromLocalFile(a).toEncoded());
    // The selected folder is the target here, not the folder being shown.
    QVERIFY(selectLocal({"To"}));
    m_tab->pasteFiles();

    QCOMPARE(filesIn(m_folder->filePath("To")), QStringList{"a.jpg"});
    QVERIFY(!QFile::exists(a));
    // The moved files are no longer on the clipboard.
    QVERIFY(m_tab->clipboardLocalFiles().empty());
}

void LibraryFileOpsTest::conflicts_data()
{
    // answers is the script for Questions. boxes has one entry for each question expected: the
    // number in the box's text, or empty when no box is shown. written lists the new names in the
    // target folder.
    QTest::addColumn<bool>("isCopy");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("written");

    const QStringList all{"a (2).jpg", "b (2).jpg", "c (2).jpg"};
    // The first question has two more conflicts behind it, so its box says 2. Ticked, that one
    // answer settles all three.
    QTest::newRow("tick the box") << true << "A" << QStringList{"2"} << all;
    QTest::newRow("cancel the first") << true << "R" << QStringList{"2"} << QStringList();
    // The number falls with each answer: 2, then 1, and for the last file there is nothing left to
    // apply the answer to, so no box.
    QTest::newRow("one by one") << true << "CCC" << QStringList{"2", "1", ""} << all;
    // The cancel at the second file ends the paste: a is written, and c is neither asked about nor
    // copied.
    QTest::newRow("cancel the second") << true << "CR" << QStringList{"2", "1"} << QStringList{"a (2).jpg"};
    // The same stop during a cut: a and b are moved, c stays in its folder.
    QTest::newRow("skip the last") << false << "CCR" << QStringList{"2", "1", ""}
                                   << QStringList{"a (2).jpg", "b (2).jpg"};
    QTest::newRow("cut all") << false << "A" << QStringList{"2"} << all;
}

void LibraryFileOpsTest::conflicts()
{
    QFETCH(bool, isCopy);
    QFETCH(QString, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, written);
    QStringList sources;
    // Each name exists in both folders, so every pasted file runs into a conflict.
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
        sources.append(write(QStringLiteral("From/") + name));
        write(QStringLiteral("To/") + name);
    }
    QVERIFY(buildTab());
    QVERIFY(openLocalFolder(m_folder->filePath("To"), 3));
    putOnClipboard(sources, isCopy ? CopyBytes : CutBytes);
    // Made after the tab is up, so only questions from the paste use up letters.
    Questions questions(answers);
    // The questions are answered inside this call, so seen is complete when it returns.
    m_tab->pasteFiles();

    QStringList shownBoxes;
    // A hidden box becomes an empty string, matching the empty entries in boxes, whatever text the
    // hidden label holds.
    for (const Questions::Seen &seen : questions.seen)
        shownBoxes.append(seen.boxShown ? seen.boxText : QString());
    QStringList expectedBoxes;
    for (const QString &count : boxes)
        expectedBoxes.append(count.isEmpty() ? QString() : text("DoThisForTheNextStorcWfxqrsL", count.toInt()));
    QCOMPARE(shownBoxes, expectedBoxes);

    // The files already in To must survive: a confirmed conflict writes a second file and replaces
    // nothing.
    QStringList expectedFiles = QStringList{"a.jpg", "b.jpg", "c.jpg"} + written;
    expectedFiles.sort();
    QCOMPARE(filesIn(m_folder->filePath("To")), expectedFiles);
    // A cut removes exactly the sources that were copied.
    for (const QString &source : sources) {
        // Gives the name the copy would have: From/a.jpg turns into "a (2).jpg", which is then
        // looked up in written.
        const QString copy = QFileInfo(source).completeBaseName() + " (2).jpg";
        QCOMPARE(QFile::exists(source), isCopy || !written.contains(copy));
    }
    // Nothing was written at all, so the tip reports a failed paste.
    if (written.isEmpty())
        QCOMPARE(lastTipText(), text("FailedToPastedgJnsHTRnz"));
}

void LibraryFileOpsTest::pasteIntoLibrary_data()
{
    QTest::addColumn<bool>("isCopy");
    QTest::addColumn<bool>("fromLibraryFolder");

    QTest::newRow("copy") << true << false;
    QTest::newRow("cut") << false << false;
    QTest::newRow("cut from the library folder") << false << true;
}

void LibraryFileOpsTest::pasteIntoLibrary()
{
    QFETCH(bool, isCopy);
    QFETCH(bool, fromLibraryFolder);
    // In the last row the files already lie in the library folder, and cutting them into it has to
    // be refused.
    const QString base = fromLibraryFolder ? m_library.files.folder() : m_folder->filePath("Cut");
    // The middle entry is a folder: it registers, but its copy fails.
    const QString a = m_library.files.writeJpeg(base + "/one.jpg");
    const QString b = base + "/two.jpg";
    QVERIFY(QDir().mkpath(b));
    const QString c = m_library.files.writeJpeg(base + "/three.jpg");
    QVERIFY(buildTab());
    putOnClipboard({a, b, c}, isCopy ? CopyBytes : CutBytes);
    // Has to exist before the paste, or a signal sent during it would be missed.
    QSignalSpy done(m_tab.get(), &MaterialsMgmt::signalMaterialUpdated);
    m_tab->pasteFiles();

    if (fromLibraryFolder) {
        // Everything before the last bracket is the name, so an entry like "Name (2/10240)" gives
        // "Name", and brackets within the name would stay.
        QCOMPARE(lastTipText(), text("FilesToBeClippedAlreWVyLvgpJ")
                                    .arg(m_tab->collectionColumn()->allCollectionText().section('(', 0, -2).trimmed()));
        QVERIFY(!m_tab->cutImportPending());
        // A refused cut starts no import, so there is nothing to wait for.
        QCOMPARE(done.count(), 0);
        return;
    }
    // The import may finish during the paste or later. Waiting alone would time out if the signal
    // had already come.
    QVERIFY(done.count() == 1 || done.wait(10000));
    QVERIFY(!m_tab->cutImportPending());
    for (const char *name : {"one.jpg", "three.jpg"})
        QVERIFY(m_library.materials->findIdByName(name) > 0);
    // The sources stay after a copy and are gone after a cut.
    QCOMPARE(QFile::exists(a), isCopy);
    QCOMPARE(QFile::exists(c), isCopy);
    // The entry whose copy failed keeps its source, even in a cut.
    QVERIFY(QFileInfo(b).isDir());
}

void LibraryFileOpsTest::copyPath()
{
    write("Survey/a.jpg");
    QVERIFY(buildTab());
    QVERIFY(openLocalFolder(m_folder->filePath("Survey"), 1));
    // With nothing selected, the path of the shown folder is copied.
    m_tab->copyLocalPath();
    QCOMPARE(QGuiApplication::clipboard()->text(), m_folder->filePath("Survey"));
    QVERIFY(selectLocal({"a.jpg"}));
    m_tab->copyLocalPath();
    QCOMPARE(QGuiApplication::clipboard()->text(), m_folder->filePath("Survey/a.jpg"));
    // Text only: no files to paste.
    QVERIFY(m_tab->clipboardLocalFiles().empty());
}

void LibraryFileOpsTest::showLibraryInFolder_data()
{
    QTest::addColumn<QString>("state"); // of the last checked picture
    QTest::addColumn<int>("checked");

    QTest::newRow("none checked") << "" << 0;
    QTest::newRow("two checked") << "ok" << 2;
    // Lost and invalid pictures are both refused, each with a tip of its own. In the invalid row
    // the first checked picture is fine, so the last one alone decides.
    QTest::newRow("lost") << "lost" << 1;
    QTest::newRow("invalid") << "invalid" << 2;
}

void LibraryFileOpsTest::showLibraryInFolder()
{
    QFETCH(QString, state);
    QFETCH(int, checked);
    // A library folder with spaces in its path.
    const QString library = m_folder->filePath("My Library/Site A");
    QVERIFY(QDir().mkpath(library));
    // Replaces the folder set in init, which has to happen before the tab is built.
    Ovrana::LocationsSetting().setManagePath(library);
    QVERIFY(buildTab());
    Ovrana::Material *last = m_library.picture(m_ids.back());
    if (state == "lost") {
        last->setMaterialFlag(Ovrana::MaterialFlagLost);
        last->setFileDir("/nowhere/IR_2.jpg");
    } else if (state == "invalid") {
        last->setType(Ovrana::MaterialNotPicture);
    }
    // Takes that many ids from the end: 0 gives none, 1 gives IR_2.jpg and 2 gives both. The last
    // picture is thus in every non-empty choice.
    const std::vector<int> ids(m_ids.end() - checked, m_ids.end());
    m_tab->listModel()->setCheckStates(Qt::Checked, ids);
    ShownPaths shown;
    m_tab->showInFolder();

    // Nothing may reach the file manager, and the tip names the picture.
    if (state == "lost" || state == "invalid") {
        QVERIFY(shown.paths.isEmpty());
        const char *key = state == "lost" ? "NlPQrJleNceWqEeFB" : "IsInvalidMaterialKaODWzboYK";
        QCOMPARE(lastTipText(), text(key).arg("IR_2.jpg"));
        return;
    }
    // With nothing checked the library folder itself is shown. The argument checked below is the
    // folder that holds the shown path, so for "My Library/Site A" it is "My Library".
    const QString expected = checked == 0 ? library : QString::fromStdString(last->getFileDir());
    QCOMPARE(shown.paths, QStringList{expected});
    // The file manager gets the path as one argument, spaces and all.
    QCOMPARE(shown.calls.first().arguments, QStringList{QFileInfo(expected).absolutePath()});
}

void LibraryFileOpsTest::showLocalInFolder()
{
    write("Survey/a.jpg");
    write("Survey/b.jpg");
    QVERIFY(buildTab());
    QVERIFY(openLocalFolder(m_folder->filePath("Survey"), 2));
    ShownPaths shown;
    // Nothing is selected yet, so this asks for the folder.
    m_tab->showInFolder();
    QVERIFY(selectLocal({"b.jpg", "a.jpg"}));
    m_tab->showInFolder();
    // Of the two selected files only one is shown: a.jpg, which was selected last and so is the
    // current entry.
    QCOMPARE(shown.paths, (QStringList{m_folder->filePath("Survey"), m_folder->filePath("Survey/a.jpg")}));
}

int main(int argc, char *argv[])
{
    LibraryFileOpsTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_fileops.moc"
