// Import into the library through the library tab: which files of a
// selection enter, the same-name questions, the limits and refusals, the
// copies and rows once the background work is done, and the closing step
// after a paste of cut files.
#include "../../model/materialInfoListModel/LibraryModelFixture.h"

#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/picfile/ParsedPictureHandOver.h"
#include "app/control/picfile/PictureReadCheck.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/EmptyMaterialLibView.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "platform/win/WinDiskSpace.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/util/FileChooser.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QClipboard>
#include <QDataStream>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QListView>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QThread>
#include <QTranslator>
#include <QUrl>
#include <QtTest>

#include <memory>
#include <mutex>
#include <shared_mutex>

using Ovrana::CheckBoxDialogWithButton;
using Ovrana::MaterialsMgmt;

namespace {

// Looks the key up in the tab's own translation context, so expected and shown wording come from
// the same installed table. Qt hands a key without an entry back unchanged.
QString text(const char *key)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key);
}

// The wording of a key given a count.
QString text(const char *key, int count)
{
    // The nullptr is the disambiguation argument. The count picks the plural form and replaces %n
    // in the translated text, while %1, %2 and so on stay for the caller's arg().
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key, nullptr, count);
}

// A tab built the way the main window builds it.
struct Tab
{
    // The calls keep their order: the widgets and panels exist before the tab gets its size and is
    // shown. The start is not over when the constructor returns, so a test calls finished() before
    // it uses the tab's contents.
    Tab()
        : tab(new MaterialsMgmt)
    {
        tab->initUi();
        tab->initPanels();
        tab->resize(1296, 865);
        tab->show();
    }
    // qWaitFor() keeps the event loop running while it polls, which lets the rest of the tab's
    // start proceed. After 10 seconds it gives up and returns the last state, so callers wrap it
    // in QVERIFY.
    bool finished() const { return QTest::qWaitFor([this] { return tab->isInitFinished(); }, 10000); }
    // Takes the negative ids of the fixed entries, as listed in drops_data(): -2 all pictures, -3
    // managed, -4 unmanaged, -5 trash. User collections have no such id here and are clicked in
    // the list instead. An id without a button would dereference null.
    void chooseFixed(int id) const { tab->collectionColumn()->systemButtonGroup->button(id)->click(); }
    // The newest message bubble of the tab, or null.
    TesselControl::CNomalMessage *lastTip() const
    {
        // Limited to direct children, so that bubbles belonging to nested widgets are not taken
        // for the tab's own. The children come in the parent's order, where a new bubble is
        // appended at the end.
        const auto tips =
            tab->findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly);
        return tips.isEmpty() ? nullptr : tips.last();
    }
    int tipCount() const
    {
        return tab->findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly).size();
    }

    // Owned here, so the tab is destroyed with this object. Where a test also has a Questions,
    // that is declared first and therefore outlives the tab: the dialog handler stays valid as
    // long as the tab can ask.
    std::unique_ptr<MaterialsMgmt> tab;
};

// Answers the questions in order, one letter each (R reject, C confirm, A
// confirm with the box ticked), and keeps what each one showed.
struct Questions
{
    // Plain copies of what a dialog displayed, taken before it is answered, so that a test can
    // compare them after the dialog itself is gone.
    struct Seen
    {
        QString icon;
        bool boxShown;
        QString boxText;
        QString message;
    };

    // Installs a process-wide handler that runs in place of a modal dialog. The handler keeps a
    // pointer to this object, so the object must stay at its address until its destructor has
    // removed the handler. Dialogs of another class are left unanswered and are not recorded.
    explicit Questions(const QString &script)
        : answers(script)
    {
        TesselControl::setSuppressedModalHandler([this](QDialog *dialog) {
            auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog);
            if (!question)
                return;
            // isHidden() reports whether the check box was hidden on purpose. isVisible() would be
            // false for a dialog that was not put on the screen and could not tell the two layouts
            // apart.
            seen.append({question->tipIconPath(), !question->CheckboxWidget->isHidden(),
                         question->checkBoxMsg->text(), question->pixmapMsg->text()});
            // A script that has run out answers R, so an unexpected further question is rejected
            // and still shows up in the number of questions seen. With "CR" the first is
            // confirmed, the second and later ones are rejected.
            const QChar answer = answers.isEmpty() ? QLatin1Char('R') : answers.at(0);
            answers.remove(0, 1);
            // The box is ticked before the confirm button is clicked, since the click ends the
            // dialog and the answer is read with the box as it stands then. Any letter except R
            // leads to the confirm button.
            if (answer == QLatin1Char('A'))
                question->checkBoxState->click();
            (answer == QLatin1Char('R') ? question->GetCancelBtn() : question->GetConfirmBtn())->click();
        });
    }
    // The handler holds a pointer to this object, so it has to go before the object does.
    ~Questions() { TesselControl::setSuppressedModalHandler({}); }

    QString answers;
    QList<Seen> seen;
};

// Asks a throwaway dialog for the path that belongs to an icon type. The tests can then compare
// icons without spelling out resource paths.
QString iconPath(int type)
{
    CheckBoxDialogWithButton dialog;
    dialog.setTipIcon(type);
    return dialog.tipIconPath();
}

// Imitates what a file manager leaves on the Windows clipboard: the files as URLs plus the
// "Preferred DropEffect" format, a 32-bit number telling cut from copy. The tests use 2 for cut
// and 5 for copy.
void putOnClipboard(const QStringList &paths, qint32 effect)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big endian unless told otherwise, while the format is little endian. The
    // effect 2 has to become the bytes 02 00 00 00; in the other order it would read back as
    // 33554432.
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << effect;
    data->setData(QStringLiteral("Preferred DropEffect"), bytes);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

} // namespace

// Runs real imports through a real tab against a temporary database, library folder and source
// folder. Qt Test calls init() and cleanup() around each data row, so rows share no pictures or
// files. A test loads its library before it builds a Tab, because the tab works on the managers
// that loading creates. Importing has two halves: importFiles() checks, asks and registers, then
// copies and records follow in the background, so results are read after the completion signal or
// a settled queue.
class LibraryImportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nameTable_data();
    void nameTable();
    void sameNameQuestions_data();
    void sameNameQuestions();
    void failedSameNameBatch();
    void collectionLimit_data();
    void collectionLimit();
    void fullLibrary();
    void drops_data();
    void drops();
    void importCommand_data();
    void importCommand();
    void importStartsInAFolderThatExists_data();
    void importStartsInAFolderThatExists();
    void barFollowsThePicturesShown();
    void closingTipNamesWhereThePicturesWent_data();
    void closingTipNamesWhereThePicturesWent();
    void clashInLibraryFolder();
    void unreadableFile();
    void filesThatAreNoGoodPictures();
    void diskSpace_data();
    void diskSpace();
    void cutPasteClosingStep_data();
    void cutPasteClosingStep();
    void refusedRecords_data();
    void refusedRecords();
    void recordsWaitingWhenTheWindowGoes();
    void clipboardReading_data();
    void clipboardReading();

private:
    // A library of the named pictures (files in the fixture folder).
    bool loadLibrary(const QStringList &names);
    // A library of `count` lost pictures (rows without files, already
    // marked), `inCollection` of them in the user collection "Full".
    bool loadBulkLibrary(int count, int inCollection);
    QString source(const QString &relative, QColor color = Qt::blue) const;
    // Runs the import and waits for its completion signal.
    bool importAndWait(Tab &t, const QStringList &paths, Ovrana::Collection *target = nullptr);
    QStringList libraryNames();

    // Holds the database helper and the material and collection managers. The tests compare both
    // sides, the rows in the database and the objects in memory, since an import has to change the
    // two alike.
    LibraryModelFixture m_library;
    // Held by pointer so that init() can put a new folder in place for each data row. Replacing or
    // destroying a QTemporaryDir removes the old folder with its contents.
    std::unique_ptr<QTemporaryDir> m_libraryFolder;
    std::unique_ptr<QTemporaryDir> m_sources;
    // installTranslator() does not take ownership, so the translator has to live as long as
    // translated texts are compared.
    QTranslator m_english;
};

void LibraryImportTest::initTestCase()
{
    // KORVESSA_BIN_DIR has to name the program's folder. If the variable is unset, the path starts
    // at "/translations", loading fails, and with initTestCase() failed Qt Test runs none of the
    // test functions.
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
}

void LibraryImportTest::init()
{
    m_libraryFolder = std::make_unique<QTemporaryDir>();
    m_sources = std::make_unique<QTemporaryDir>();
    QVERIFY(m_libraryFolder->isValid() && m_sources->isValid());
    // The library folder that receives the copies is a stored setting, so it is pointed at the new
    // temporary folder before a tab is built.
    Ovrana::LocationsSetting().setManagePath(m_libraryFolder->path());
    Ovrana::UIRecord record;
    record.setCollection(1, QString());
    // The last shown entry is stored and would carry over from the test before. It is put back to
    // -2, all pictures, because tests such as nameTable() import without choosing an entry and
    // then count the pictures in the collection shown.
    record.setCollectionId(-2);
    // Plenty of room unless a test says otherwise.
    winplatform::setFreeBytesAnswerForTests([](const QString &, quint64 *free) {
        *free = quint64(1) << 40;
        // True means that the volume answered; the amount given is 2 to the power of 40 bytes, 1
        // TiB. diskSpace() replaces this function with one that reports less or returns false.
        return true;
    });
    // importCommand() and diskSpace() count the entries of this log, so notices from an earlier
    // test must not remain in it.
    TesselControl::clearModalLog();
}

void LibraryImportTest::cleanup()
{
    // cleanup() also runs when a check has failed and left its test early. The process-wide
    // handlers and the clipboard are therefore put back here and not left to the end of each test.
    TesselControl::setSuppressedModalHandler({});
    winplatform::setFreeBytesAnswerForTests({});
    QGuiApplication::clipboard()->clear();
    // Copies still queued on thread A finish before the managers go.
    LibraryFixture::settle();
    m_library.drop();
}

bool LibraryImportTest::loadLibrary(const QStringList &names)
{
    // The pictures all carry the same date, since the tests here look at names and counts. An
    // empty list is allowed and gives an empty library: 0 loaded pictures equal 0 names.
    std::vector<PictureSpec> specs;
    for (const QString &name : names)
        specs.emplace_back(name, localTime(2024, 5, 1));
    return m_library.load(specs).size() == std::size_t(names.size());
}

bool LibraryImportTest::loadBulkLibrary(int count, int inCollection)
{
    // Fills the tables with SQL because writing thousands of real files would take far too long.
    // The managers are created afterwards and read the finished rows.
    LibraryFixture &files = m_library.files;
    // The recursive query counts from 1 up to the limit, so 250 gives P1.jpg to P250.jpg. Its
    // first row does not depend on the limit, so a count of 0 would still insert one picture.
    const QString rows = QStringLiteral(
        "INSERT INTO materials (file_dir, file_name, material_flag, type, is_reference) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "SELECT '/nowhere/P' || i || '.jpg', 'P' || i || '.jpg', 3, 4, 0 FROM n");
    if (!files.reset() || !files.sql(rows.arg(count))
        || !files.sql(QStringLiteral("INSERT INTO collections (name, type) VALUES ('Full', 5)")))
        return false;
    // The collection was inserted last, so the highest rowid is its own.
    const int collection = files.value(QStringLiteral("SELECT max(rowid) FROM collections")).toInt();
    // Links the first pictures by rowid, which run from 1 in the freshly reset table. With
    // inCollection 0 the condition matches nothing and the collection stays empty.
    if (!files.sql(QStringLiteral("INSERT INTO collection_materials (collections_rowid, materials_rowid) "
                                  "SELECT ?, rowid FROM materials WHERE rowid <= ?"),
                   {collection, inCollection}))
        return false;
    m_library.materials = new Ovrana::MaterialManager();
    m_library.collections = new Ovrana::CollectionManager();
    // The pictures are loaded before the collections that link to them, and && leaves the
    // collections out if the pictures could not be loaded.
    return m_library.materials->loadMaterials() && m_library.collections->loadCollections();
}

QString LibraryImportTest::source(const QString &relative, QColor color) const
{
    // The relative name may contain folders, as in "x/a.jpg", which lets a test choose files of
    // the same name. The colour makes the bytes of such files differ, so a copy can be traced to
    // its source.
    return m_library.files.writeJpeg(m_sources->filePath(relative), QSize(64, 48), color);
}

bool LibraryImportTest::importAndWait(Tab &t, const QStringList &paths, Ovrana::Collection *target)
{
    // The spy has to exist before the import starts, or a completion signal sent early would be
    // missed.
    QSignalSpy done(t.tab.get(), &MaterialsMgmt::signalMaterialUpdated);
    if (!t.tab->importFiles(paths, target, false))
        return false;
    // wait() waits for a further signal, so one that has already arrived is checked first. Without
    // that check a quick import would run into the 10 second limit.
    return done.count() == 1 || done.wait(10000);
}

QStringList LibraryImportTest::libraryNames()
{
    QStringList names;
    for (const QVariant &name : m_library.files.column(QStringLiteral("SELECT file_name FROM materials")))
        names.append(name.toString());
    // Sorted, so expected lists must be written in the same order. "IMG (2).jpg" comes before
    // "IMG.jpg" because the space sorts ahead of the dot.
    names.sort();
    return names;
}

void LibraryImportTest::nameTable_data()
{
    QTest::addColumn<QStringList>("inLibrary");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("expected"); // library names afterwards
    QTest::addColumn<QString>("imported");     // the source whose copy entered
    QTest::addColumn<int>("questions");

    // Names repeated within one selection raise no question: the last file chosen under the name
    // is the one imported, here z/a.jpg.
    QTest::newRow("one name from three folders") << QStringList() << QStringList{"x/a.jpg", "y/a.jpg", "z/a.jpg"}
                                                 << QStringList{"a.jpg"} << "z/a.jpg" << 0;
    QTest::newRow("clash gets a number") << QStringList{"IMG.jpg"} << QStringList{"IMG.jpg"}
                                         << QStringList{"IMG (2).jpg", "IMG.jpg"} << "IMG.jpg" << 1;
    // The number goes before the first dot and not before the extension, so a.b.jpg becomes "a
    // (2).b.jpg" and not "a.b (2).jpg".
    QTest::newRow("the first dot splits") << QStringList{"a.b.jpg"} << QStringList{"a.b.jpg"}
                                          << QStringList{"a (2).b.jpg", "a.b.jpg"} << "a.b.jpg" << 1;
}

void LibraryImportTest::nameTable()
{
    QFETCH(QStringList, inLibrary);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, expected);
    QFETCH(QString, imported);
    QFETCH(int, questions);
    QVERIFY(loadLibrary(inLibrary));
    QStringList paths;
    // Steps the hue by 90 degrees, giving 0, 90 and 180 for three files. Files with the same name
    // then have different contents, and the byte comparison below shows which of them was copied.
    for (int i = 0; i < chosen.size(); ++i)
        paths.append(source(chosen.at(i), QColor::fromHsv(i * 90, 200, 200)));
    Questions answers(QStringLiteral("C"));
    Tab t;
    QVERIFY(t.finished());

    QVERIFY(importAndWait(t, paths));
    QCOMPARE(libraryNames(), expected);
    QCOMPARE(answers.seen.size(), questions);
    // Where a question is asked, the first expected name is the numbered one, because it sorts
    // ahead of the name already taken. The message has to offer exactly that new name.
    if (questions == 1) {
        // The single question: information icon, no check box.
        QCOMPARE(answers.seen.at(0).icon, iconPath(CheckBoxDialogWithButton::Information));
        QVERIFY(!answers.seen.at(0).boxShown);
        QVERIFY(answers.seen.at(0).message.contains(expected.at(0)));
    }
    // The new row points at a copy in the library folder, byte for byte the
    // chosen file, and the folder of the first file is the next start.
    const int newId = m_library.files.value(QStringLiteral("SELECT max(rowid) FROM materials")).toInt();
    const QString copy = m_library.files
                             .value(QStringLiteral("SELECT file_dir FROM materials WHERE rowid = ?"), {newId})
                             .toString();
    // Both sides go through QFileInfo, so differences in how the two paths are written do not fail
    // the comparison.
    QCOMPARE(QFileInfo(copy).absolutePath(), QFileInfo(m_libraryFolder->path()).absoluteFilePath());
    QFile copied(copy);
    QFile original(m_sources->filePath(imported));
    QVERIFY(copied.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), original.readAll());
    QCOMPARE(m_library.files.value(QStringLiteral("SELECT is_reference FROM materials WHERE rowid = ?"), {newId})
                 .toInt(),
             0);
    // The picture in memory has to carry the path of the copy as well, not that of the chosen
    // file.
    QCOMPARE(m_library.materials->findMaterial(newId)->getFileDir(), copy.toStdString());
    // The remembered folder comes from the first path of the selection even when that file did not
    // enter: in the three-folder row it is x, while the imported file came from z.
    QCOMPARE(QDir(Ovrana::LocationsSetting().leadPath()), QFileInfo(paths.first()).absoluteDir());
    QVERIFY(t.tab->listModel()->currentCollection()->getMaterialCount() == expected.size());
    // The closing step names the collection shown.
    QTRY_VERIFY(t.lastTip());
    // In the results checked here, state 0 goes with an import without trouble, 1 with damaged or
    // unrecorded pictures, and 2 with a refusal.
    QCOMPARE(t.lastTip()->state(), 0);
    // The count is the number of pictures added: with one picture before and two afterwards the
    // text is built for 1.
    QCOMPARE(t.lastTip()->msgText(),
             text("SelectedFootageImporEkxnogdc", int(expected.size() - inLibrary.size()))
                 .arg(QString::fromStdString(t.tab->collectionColumn()->currentCollectionName())));
}

void LibraryImportTest::sameNameQuestions_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("imported");
    // The return value of importFiles(): true as soon as at least one file is taken, even if the
    // user stops the series later.
    QTest::addColumn<bool>("result");

    QTest::newRow("reject the first") << "R" << 1 << 0 << false;
    QTest::newRow("all with the box") << "A" << 1 << 3 << true;
    QTest::newRow("one by one") << "CCC" << 3 << 3 << true;
    // The first file is confirmed and imported. Rejecting the second also drops the third without
    // asking, so there are two questions for three clashing files, one import and the result true.
    QTest::newRow("second rejected ends the series") << "CR" << 2 << 1 << true;
}

void LibraryImportTest::sameNameQuestions()
{
    QFETCH(QString, script);
    QFETCH(int, asked);
    QFETCH(int, imported);
    QFETCH(bool, result);
    QVERIFY(loadLibrary({"A.jpg", "B.jpg", "C.jpg"}));
    const QStringList paths{source("new/A.jpg"), source("new/B.jpg"), source("new/C.jpg")};
    Questions answers(script);
    Tab t;
    QVERIFY(t.finished());
    QSignalSpy done(t.tab.get(), &MaterialsMgmt::signalMaterialUpdated);

    QCOMPARE(t.tab->importFiles(paths, nullptr, false), result);
    QCOMPARE(answers.seen.size(), asked);
    // Box counts 2, then 1, then the single question without a box.
    const QList<int> counts{2, 1};
    for (int i = 0; i < answers.seen.size(); ++i) {
        const Questions::Seen &seen = answers.seen.at(i);
        if (i < 2) {
            QVERIFY(seen.boxShown);
            QCOMPARE(seen.icon, iconPath(CheckBoxDialogWithButton::Question));
            QCOMPARE(seen.boxText, text("DoThisForTheNextStorcWfxqrsL", counts.at(i)).trimmed());
        } else {
            QVERIFY(!seen.boxShown);
            QCOMPARE(seen.icon, iconPath(CheckBoxDialogWithButton::Information));
        }
    }
    if (imported > 0)
        QTRY_COMPARE(m_library.all()->getMaterialCount(), 3 + imported);
    // Every record reaches the database.
    QTRY_COMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials WHERE is_reference = 0 AND "
                                                      "file_dir LIKE ?"),
                                       {m_libraryFolder->path() + QStringLiteral("/%")})
                     .toInt(),
                 imported);
    // When nothing is imported, the checks above pass at once. Letting the queues run dry and
    // counting again would reveal a picture that enters late.
    LibraryFixture::settle();
    QCOMPARE(m_library.all()->getMaterialCount(), 3 + imported);
    if (imported == 0)
        QCOMPARE(done.count(), 0);
}

void LibraryImportTest::failedSameNameBatch()
{
    // Confirming all same-name files whose batch cannot be registered
    // imports nothing, and the import says so.
    QVERIFY(loadLibrary({"A.jpg", "B.jpg"}));
    Questions answers(QStringLiteral("A"));
    Tab t;
    QVERIFY(t.finished());
    // Done once the tab is ready, so that the missing database object hits the import and not the
    // tab's start.
    delete Ovrana::findFileMgmtDatabase();
    QVERIFY(!t.tab->importFiles({source("again/A.jpg"), source("again/B.jpg")}, nullptr, false));
    // The question came before the registration failed. The false result therefore stems from the
    // failed batch and not from an answer of the user.
    QCOMPARE(answers.seen.size(), 1);
    QCOMPARE(m_library.all()->getMaterialCount(), 2);
}

void LibraryImportTest::collectionLimit_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("accepted");

    // The collection holds 250 of at most 256 pictures: 250 + 7 = 257 is one too many, 250 + 6 =
    // 256 just fits.
    QTest::newRow("7 refused") << 7 << false;
    QTest::newRow("6 taken") << 6 << true;
}

void LibraryImportTest::collectionLimit()
{
    QFETCH(int, files);
    QFETCH(bool, accepted);
    QVERIFY(loadBulkLibrary(250, 250));
    // Type 5 is the type loadBulkLibrary() gives its user collection, and a collection is looked
    // up by type and name together.
    Ovrana::Collection *full = m_library.collections->findCollection(5, "Full");
    QVERIFY(full);
    QCOMPARE(full->getMaterialCount(), 250);
    QStringList paths;
    for (int i = 0; i < files; ++i)
        paths.append(source(QStringLiteral("N%1.jpg").arg(i)));
    Tab t;
    QVERIFY(t.finished());

    if (!accepted) {
        QVERIFY(!t.tab->importFiles(paths, full, false));
        QVERIFY(t.lastTip());
        QCOMPARE(t.lastTip()->state(), 2);
        // The text is built from the 7 files wanted, the collection's name, its limit of 256 and
        // the room left, 256 - 250 = 6.
        QCOMPARE(t.lastTip()->msgText(),
                 text("TheUpperLimitOfTheMaSpYNaOiI", 7).arg("Full", "256", text("MorePictureCount", 6)));
        // The selection is refused as a whole. The 6 files that would have fitted are not taken
        // either.
        QCOMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials")).toInt(), 250);
        return;
    }
    QVERIFY(importAndWait(t, paths, full));
    QCOMPARE(full->getMaterialCount(), 256);
    // A picture imported into a user collection enters the library as well, so both counts go from
    // 250 to 256.
    QCOMPARE(m_library.all()->getMaterialCount(), 256);
    QCOMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM collection_materials")).toInt(), 256);
}

void LibraryImportTest::fullLibrary()
{
    // 10240 is the limit of the whole library. The collection is left empty, so the refusal can
    // come only from the library's own count and not from the limit of 256.
    QVERIFY(loadBulkLibrary(10240, 0));
    QCOMPARE(m_library.all()->getMaterialCount(), 10240);
    Tab t;
    QVERIFY(t.finished());
    QVERIFY(!t.tab->importFiles({source("one.jpg")}, nullptr, false));
    QVERIFY(t.lastTip());
    QCOMPARE(t.lastTip()->state(), 2);
    QCOMPARE(t.lastTip()->msgText(), text("GGqPTwWMdNMZsxsygE", 1).arg(text("MorePictureCount", 0)));
    QCOMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials")).toInt(), 10240);
}

void LibraryImportTest::drops_data()
{
    QTest::addColumn<int>("fixedId");
    QTest::addColumn<bool>("onEmptyPage");
    // The key of the expected refusal; an empty string marks a row whose files are accepted.
    QTest::addColumn<QString>("refusal");

    QTest::newRow("trash") << -5 << false << "RecycleBinCannotImpofJZSRaB";
    QTest::newRow("managed") << -3 << false << "TheManagedMaterialCaOhYPhcNb";
    QTest::newRow("unmanaged") << -4 << false << "MaterialsCannotBeImpAUDxZsu";
    QTest::newRow("all pictures, view") << -2 << false << QString();
    QTest::newRow("all pictures, empty page") << -2 << true << QString();
}

void LibraryImportTest::drops()
{
    QFETCH(int, fixedId);
    QFETCH(bool, onEmptyPage);
    QFETCH(QString, refusal);
    QVERIFY(loadLibrary({"kept.jpg"}));
    const QStringList dropped{source("d1.jpg"), source("d2.jpg")};
    Tab t;
    QVERIFY(t.finished());
    t.chooseFixed(fixedId);
    QSignalSpy done(t.tab.get(), &MaterialsMgmt::signalMaterialUpdated);

    // Both drop targets of the tab reach the import.
    if (onEmptyPage)
        emit t.tab->emptyView()->signalDragMaterialsEnded(dropped);
    else
        emit t.tab->materialView()->signalDragMaterials(dropped);
    if (!refusal.isEmpty()) {
        QVERIFY(t.lastTip());
        QCOMPARE(t.lastTip()->state(), 2);
        QCOMPARE(t.lastTip()->msgText(), text(refusal.toLatin1().constData()));
        // The background work is given time to finish before the rows are counted, so an import
        // that started in spite of the refusal would be noticed.
        LibraryFixture::settle();
        QCOMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials")).toInt(), 1);
        return;
    }
    // Waits for a signal sent from here on, so it relies on the import ending through the event
    // loop after the emit has returned.
    QVERIFY(done.wait(10000));
    QCOMPARE(libraryNames(), (QStringList{"d1.jpg", "d2.jpg", "kept.jpg"}));
}

void LibraryImportTest::importCommand_data()
{
    QTest::addColumn<int>("fixedId");
    QTest::addColumn<bool>("folderPresent");
    QTest::addColumn<bool>("choose");
    // Tells whether the file dialog opens at all. The managed entry and a missing library folder
    // end the command before the user is asked for files.
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("inLibrary");

    QTest::newRow("all pictures") << -2 << true << true << true << 3;
    // The trash does not refuse: the files go into the library only.
    QTest::newRow("trash") << -5 << true << true << true << 3;
    QTest::newRow("managed: nothing") << -3 << true << true << false << 1;
    QTest::newRow("nothing chosen") << -2 << true << false << true << 1;
    QTest::newRow("library folder missing") << -2 << false << true << false << 1;
}

void LibraryImportTest::importCommand()
{
    QFETCH(int, fixedId);
    QFETCH(bool, folderPresent);
    QFETCH(bool, choose);
    QFETCH(bool, asked);
    QFETCH(int, inLibrary);
    QVERIFY(loadLibrary({"kept.jpg"}));
    const QStringList chosen{source("pick/c1.jpg"), source("pick/c2.jpg")};
    const QString startFolder = m_sources->filePath("start");
    QVERIFY(QDir().mkpath(startFolder));
    Ovrana::LocationsSetting().setLeadPath(startFolder);
    QList<Ovrana::FileChooser::Request> requests;
    // Stands in for the system's file dialog and notes each request. The function refers to local
    // variables of this test, so it is taken out again right after the command that uses it.
    Ovrana::FileChooser::setAnswer([&](const Ovrana::FileChooser::Request &request) {
        requests.append(request);
        return choose ? chosen : QStringList();
    });
    Tab t;
    QVERIFY(t.finished());
    t.chooseFixed(fixedId);
    // The library folder is removed after the tab has started. The notice logged further down is
    // then the import command's and not one from the start.
    if (!folderPresent)
        QVERIFY(m_libraryFolder->remove());
    QSignalSpy done(t.tab.get(), &MaterialsMgmt::signalMaterialUpdated);

    emit t.tab->toolBar()->signalMaterialsLeaded();
    Ovrana::FileChooser::setAnswer({});
    QCOMPARE(requests.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(requests.at(0).kind, Ovrana::FileChooser::Kind::OpenFileNames);
        QCOMPARE(requests.at(0).parent, static_cast<QWidget *>(t.tab.get()));
        QCOMPARE(requests.at(0).caption, text("SelectUploadMaterial"));
        // Compared as QDir objects, which does not depend on how the two paths are spelled.
        QCOMPARE(QDir(requests.at(0).dir), QDir(startFolder));
        QCOMPARE(requests.at(0).filter, text("LEjvqbsgUccSrriHvS").arg(".jpg", ".jpeg"));
    }
    if (!folderPresent) {
        const QList<TesselControl::ModalLogEntry> log = TesselControl::modalLog();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log.at(0).className, QStringLiteral("TesselControl::CModalTipDialog"));
        QCOMPARE(log.at(0).text, text("FailedToAccessTheLibzZKTrWi"));
    }
    if (inLibrary > 1)
        QVERIFY(done.wait(10000));
    LibraryFixture::settle();
    QCOMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials")).toInt(), inLibrary);
    QCOMPARE(m_library.all()->getMaterialCount(), inLibrary);
    // In the trash row the command imports although the trash is shown, and the new pictures must
    // not end up in it.
    QCOMPARE(m_library.collections->getTrashCollection()->getMaterialCount(), 0);
    // Only a real choice moves the start folder.
    QCOMPARE(QDir(Ovrana::LocationsSetting().leadPath()),
             QDir(inLibrary > 1 ? QFileInfo(chosen.first()).absolutePath() : startFolder));
}

void LibraryImportTest::importStartsInAFolderThatExists_data()
{
    // The folder the import was last taken from (or the Pictures folder the
    // program starts with), whether it is there, and where the file dialog
    // opens: a folder, never a missing name the dialog would type into its
    // file name box.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("opened");
    QTest::newRow("the folder of the last import") << "sources/start" << true << "sources/start";
    QTest::newRow("that folder deleted since") << "sources/start" << false << "sources";
    // Both levels are missing, so the search has to go up more than one step until it reaches a
    // folder that exists.
    QTest::newRow("a deleted folder inside a deleted one") << "sources/gone/start" << false << "sources";
    QTest::newRow("no Pictures folder in the home folder") << "pictures" << false << "home";
    QTest::newRow("the Pictures folder") << "pictures" << true << "pictures";
}

void LibraryImportTest::importStartsInAFolderThatExists()
{
    QFETCH(QString, stored);
    QFETCH(bool, present);
    QFETCH(QString, opened);
    // Turns the names used in the table into real paths. "sources/start" loses its first 8
    // characters and becomes "start" in the temporary folder; "sources" has only 7, so nothing is
    // left and the result is the temporary folder itself.
    const auto place = [this](const QString &name) {
        if (name == QLatin1String("home"))
            return QDir::homePath();
        if (name == QLatin1String("pictures"))
            return Ovrana::LocationsSetting::firstPicturesLocation();
        return m_sources->filePath(name.mid(QStringLiteral("sources/").size()));
    };
    const QString folder = place(stored);
    QVERIFY(!folder.isEmpty());
    QVERIFY(QFileInfo(folder).absolutePath() != QFileInfo(folder).absoluteFilePath());
    if (present)
        QVERIFY(QDir().mkpath(folder));
    else
        QVERIFY(!QFileInfo::exists(folder) || QDir(folder).removeRecursively());
    const auto tidy = qScopeGuard([folder, stored] {
        if (stored == QLatin1String("pictures"))
            QDir(folder).removeRecursively();
    });
    // Set before the tab is built, so the tab finds the folder as it would after an earlier run of
    // the program.
    Ovrana::LocationsSetting().setLeadPath(folder);
    QVERIFY(loadLibrary({"kept.jpg"}));
    QList<Ovrana::FileChooser::Request> requests;
    Ovrana::FileChooser::setAnswer([&](const Ovrana::FileChooser::Request &request) {
        requests.append(request);
        return QStringList();
    });
    Tab t;
    QVERIFY(t.finished());
    // The button is pressed with a real mouse click here, which a hidden or disabled button would
    // not act on; hence the checks before it.
    auto *lead = t.tab->toolBar()->findChild<QAbstractButton *>(QStringLiteral("LeadButton"));
    QVERIFY(lead && lead->isVisible() && lead->isEnabled());
    QTest::mouseClick(lead, Qt::LeftButton);
    Ovrana::FileChooser::setAnswer({});
    QCOMPARE(requests.size(), 1);
    QVERIFY2(QFileInfo(requests.at(0).dir).isDir(), qPrintable(requests.at(0).dir));
    QCOMPARE(QFileInfo(requests.at(0).dir).absoluteFilePath(), QFileInfo(place(opened)).absoluteFilePath());
    // The remembered folder stays what it was: the user's to change.
    QCOMPARE(Ovrana::LocationsSetting().leadPath(), folder);
}

// The import's bar moves as soon as pictures come into the view, not only
// once their copies are written.
void LibraryImportTest::barFollowsThePicturesShown()
{
    QVERIFY(loadLibrary({}));
    QStringList paths;
    for (int i = 0; i < 6; ++i)
        paths.append(source(QStringLiteral("bar/p%1.jpg").arg(i), QColor::fromHsv(i * 50, 200, 200)));
    Tab t;
    QVERIFY(t.finished());
    // One look at the tab: pictures shown, and the bar's value and end. A missing bar is recorded
    // as -1 and fails the checks below.
    struct Seen
    {
        int shown;
        int progress;
        int total;
    };
    QList<Seen> seen;
    // Looked at right after each picture entered the view, before its copy
    // can be written.
    connect(m_library.all(), &Ovrana::Collection::signalEndMaterialInserted, this, [&] {
        auto *bar = t.tab->findChild<Ovrana::ProgressWidget *>(QStringLiteral("ImportProgress"));
        seen.append({t.tab->listModel()->rowCount(), bar ? bar->progress() : -1, bar ? bar->total() : -1});
    }, Qt::QueuedConnection);
    QVERIFY(importAndWait(t, paths));
    QTRY_COMPARE(t.tab->listModel()->rowCount(), int(paths.size()));
    QVERIFY(!seen.isEmpty());
    int before = 0;
    int looked = 0;
    for (const Seen &moment : seen) {
        // A look taken before the view shows a picture says nothing about the bar, so it is
        // skipped. The count of the others makes sure that the test does not pass without having
        // checked anything.
        if (moment.shown == 0)
            continue;
        ++looked;
        QVERIFY2(moment.total > 0 && moment.progress > 0,
                 qPrintable(QStringLiteral("%1 pictures shown, bar at %2 of %3")
                                .arg(moment.shown)
                                .arg(moment.progress)
                                .arg(moment.total)));
        // The bar may reach its end only when all 6 pictures are shown. With fewer in view it has
        // to stay below its total.
        QVERIFY(moment.progress < moment.total || moment.shown == int(paths.size()));
        // The bar may stand still between two looks but must not go back.
        QVERIFY(moment.progress >= before);
        before = moment.progress;
    }
    QVERIFY(looked > 0);
}

void LibraryImportTest::closingTipNamesWhereThePicturesWent_data()
{
    // The entry shown when the import is started and when it ends; the
    // pictures go to the library, and to a user collection started in.
    QTest::addColumn<QString>("startedIn");
    QTest::addColumn<QString>("shownAtEnd");
    QTest::addColumn<QString>("named");
    QTest::newRow("library, the trash shown at the end") << "library" << "trash" << "library";
    QTest::newRow("library, a user collection shown at the end") << "library" << "Other" << "library";
    QTest::newRow("user collection, the trash shown at the end") << "Survey" << "trash" << "Survey";
    QTest::newRow("user collection, the library shown at the end") << "Survey" << "library" << "Survey";
}

void LibraryImportTest::closingTipNamesWhereThePicturesWent()
{
    QFETCH(QString, startedIn);
    QFETCH(QString, shownAtEnd);
    QFETCH(QString, named);
    QVERIFY(loadLibrary({"kept.jpg"}));
    int collectionId = 0;
    QVERIFY(m_library.collections->addCustomCollection(&collectionId, "Survey"));
    QVERIFY(m_library.collections->addCustomCollection(&collectionId, "Other"));
    QStringList paths;
    for (int i = 0; i < 4; ++i)
        paths.append(source(QStringLiteral("tip/t%1.jpg").arg(i), QColor::fromHsv(i * 70, 200, 200)));
    Tab t;
    QVERIFY(t.finished());
    Ovrana::MgmtTabPreview *column = t.tab->collectionColumn();
    // Fixed entries are chosen by their button, user collections by a click on their row. A name
    // that is not in the list leaves the selection as it was, which the check after the first call
    // would reveal.
    const auto show = [&](const QString &entry) {
        if (entry == QLatin1String("library"))
            return t.chooseFixed(-2);
        if (entry == QLatin1String("trash"))
            return t.chooseFixed(-5);
        for (int row = 0; row < column->collectionModel->rowCount(); ++row) {
            const QModelIndex index = column->collectionModel->index(row, 0);
            if (index.data(Ovrana::collectionNameRole()).toString() != entry)
                continue;
            // visualRect() gives viewport coordinates, so the click goes to the viewport and not
            // to the list widget around it.
            QTest::mouseClick(column->ui.listView->viewport(), Qt::LeftButton, Qt::NoModifier,
                              column->ui.listView->visualRect(index).center());
        }
    };
    show(startedIn);
    QCOMPARE(QString::fromStdString(column->currentCollectionName()), startedIn == "library"
                                                                          ? Ovrana::collectionNamePart(column->allCollectionText())
                                                                          : startedIn);
    QSignalSpy done(t.tab.get(), &MaterialsMgmt::signalMaterialUpdated);
    {
        // The copies wait until the other entry is shown: the import ends
        // while it is.
        std::unique_lock<std::shared_mutex> held(Ovrana::MaterialManager::libraryFolderLock);
        Ovrana::FileChooser::setAnswer([&](const Ovrana::FileChooser::Request &) { return paths; });
        QTest::mouseClick(t.tab->toolBar()->LeadButton, Qt::LeftButton);
        Ovrana::FileChooser::setAnswer({});
        // Registering the pictures does not wait for the folder lock, so all 5 (the one kept and 4
        // new) appear in the library while their copies are still held back.
        QTRY_COMPARE_WITH_TIMEOUT(m_library.all()->getMaterialCount(), 1 + paths.size(), 20000);
        show(shownAtEnd);
        // Shows that the import was still running when the entry was changed. Otherwise the
        // closing tip might already have been made with the first entry shown.
        QCOMPARE(done.count(), 0);
    }
    // The block has ended and released the lock, so the copies can run now and bring the import to
    // its end.
    QVERIFY(done.count() == 1 || done.wait(10000));
    LibraryFixture::settle();

    // Every picture is in the library, and in the collection started in.
    QCOMPARE(m_library.all()->getMaterialCount(), 1 + paths.size());
    QCOMPARE(m_library.collections->getTrashCollection()->getMaterialCount(), 0);
    Ovrana::Collection *survey = m_library.collections->findCollection(5, "Survey");
    QCOMPARE(survey->getMaterialCount(), startedIn == "Survey" ? paths.size() : 0);
    QCOMPARE(m_library.collections->findCollection(5, "Other")->getMaterialCount(), 0);
    // The tip names that place by the name the column shows it with.
    const QString place = named == "library" ? Ovrana::collectionNamePart(column->allCollectionText()) : named;
    QVERIFY(!place.isEmpty());
    QTRY_VERIFY(t.lastTip());
    QCOMPARE(t.lastTip()->state(), 0);
    QCOMPARE(t.lastTip()->msgText(), text("SelectedFootageImporEkxnogdc", paths.size()).arg(place));
}

void LibraryImportTest::clashInLibraryFolder()
{
    // A file lies in the library folder under a name no picture carries:
    // the copy gets the time before its extension and both files stay.
    QVERIFY(loadLibrary({}));
    // Lies in the library folder without a row in the database. The name check against the library
    // finds no clash; only writing the copy meets the file.
    const QString stranger = m_library.files.writeJpeg(m_libraryFolder->filePath("Plain.jpg"), QSize(8, 8), Qt::red);
    const QString chosen = source("Plain.jpg", Qt::green);
    Tab t;
    QVERIFY(t.finished());
    QVERIFY(importAndWait(t, {chosen}));
    const QString copy = m_library.files.value(QStringLiteral("SELECT file_dir FROM materials")).toString();
    // Fourteen digits directly after the base name, as in Plain20300102030405.jpg.
    QVERIFY2(QRegularExpression(QStringLiteral("/Plain\\d{14}\\.jpg$")).match(copy).hasMatch(), qPrintable(copy));
    QVERIFY(QFile::exists(copy));
    QVERIFY(QFile::exists(stranger));
    // Only the file on disk gets the longer name. The picture keeps the one it was chosen with, so
    // file_name and the end of file_dir differ here.
    QCOMPARE(m_library.files.value(QStringLiteral("SELECT file_name FROM materials")).toString(),
             QStringLiteral("Plain.jpg"));
}

void LibraryImportTest::unreadableFile()
{
    QVERIFY(loadLibrary({}));
    const QString broken = m_library.files.writeBytes(QStringLiteral("broken.jpg"), QByteArray("not a picture"));
    Tab t;
    QVERIFY(t.finished());
    QVERIFY(importAndWait(t, {broken}));
    // Registered and copied, held as an invalid picture.
    QCOMPARE(libraryNames(), QStringList{"broken.jpg"});
    const int type = m_library.files.value(QStringLiteral("SELECT type FROM materials")).toInt();
    // The file must get none of the types 2, 3 and 4. filesThatAreNoGoodPictures() expects type 0
    // for a file that is no picture.
    QVERIFY(type != 4 && type != 2 && type != 3);
    QVERIFY(QFile::exists(m_libraryFolder->filePath("broken.jpg")));
}

// A folder of files that only look like pictures, chosen with the import
// command: the notice counts the pictures, the damaged ones and the files
// that are no pictures, and each row says of its file what an open finds.
void LibraryImportTest::filesThatAreNoGoodPictures()
{
    QVERIFY(loadLibrary({}));
    QDir folder(m_sources->path());
    QVERIFY(folder.mkpath(QStringLiteral("survey")));
    QVERIFY(folder.cd(QStringLiteral("survey")));
    // Returns the path, or an empty string if the file could not be opened or was written short,
    // which the loop below checks. Writing no bytes counts as success: 0 written equals size 0.
    auto write = [&folder](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? file.fileName() : QString();
    };
    QFile boiler(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/Boiler.jpg"));
    QVERIFY2(boiler.open(QIODevice::ReadOnly), qPrintable(boiler.fileName()));
    QFile chimney(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/Chimney.jpg"));
    QVERIFY2(chimney.open(QIODevice::ReadOnly), qPrintable(chimney.fileName()));
    const QByteArray camera = chimney.readAll();
    // 196 letters and the extension make a file name of 200 characters.
    const QString longName = QString(196, QLatin1Char('n')) + QStringLiteral(".jpg");
    const QStringList chosen{
        write(QStringLiteral("empty.jpg"), QByteArray()),
        write(QStringLiteral("notes.jpg"), QByteArray("Pump 3 runs warm; look again in May.\n")),
        // A radiometric picture cut short, as a broken copy leaves it.
        write(QStringLiteral("cut.jpg"), boiler.read(300000)),
        // A camera picture of which only the first half arrived.
        write(QStringLiteral("half.jpg"), camera.left(camera.size() / 2)),
        m_library.files.writeJpeg(folder.filePath(QStringLiteral("wide.jpg")), QSize(20000, 64), Qt::darkGreen),
        m_library.files.writeJpeg(folder.filePath(longName), QSize(64, 48), Qt::yellow),
    };
    for (const QString &path : chosen)
        QVERIFY(!path.isEmpty());
    // read() returns fewer bytes if the sample is smaller than asked for. The check makes sure
    // that the file was really cut at 300000 and is not a whole picture.
    QCOMPARE(QFileInfo(chosen.at(2)).size(), 300000);
    Ovrana::FileChooser::setAnswer([&](const Ovrana::FileChooser::Request &) { return chosen; });
    Tab t;
    QVERIFY(t.finished());
    QSignalSpy done(t.tab.get(), &MaterialsMgmt::signalMaterialUpdated);
    QTest::mouseClick(t.tab->toolBar()->LeadButton, Qt::LeftButton);
    Ovrana::FileChooser::setAnswer({});
    QVERIFY(done.count() == 1 || done.wait(20000));
    LibraryFixture::settle();

    // Each file is in the library, held as what it is.
    QCOMPARE(m_library.all()->getMaterialCount(), chosen.size());
    int pictures = 0;
    int damaged = 0;
    for (const QString &path : chosen) {
        const QString name = QFileInfo(path).fileName();
        // A column name cannot be bound as a value, so it is put into the statement as text, while
        // the file name is bound to the question mark. A NULL field reads as 0.
        auto field = [this, &name](const char *column) {
            const QString select = QStringLiteral("SELECT %1 FROM materials WHERE file_name = ?");
            return m_library.files.value(select.arg(QLatin1String(column)), {name}).toInt();
        };
        const QList<int> row{field("rowid"), field("type"), field("material_flag"), field("pixel_width")};
        const Ovrana::Material *picture = m_library.materials->findMaterial(row.at(0));
        QVERIFY2(picture, qPrintable(name));
        // What an open of the source finds, the import found too.
        const Ovrana::PictureProblem problem = Ovrana::pictureProblem(path.toStdString());
        const bool notPicture = problem == Ovrana::PictureProblem::NotAPicture;
        const bool broken = problem == Ovrana::PictureProblem::DamagedData
                            || problem == Ovrana::PictureProblem::CannotDecode;
        // Checked in both directions: files that are no pictures have type 0, and the others must
        // have a different one.
        QCOMPARE(row.at(1) == 0, notPicture);
        QCOMPARE(picture->checkFileState() == 2, notPicture);
        if (!notPicture) {
            ++pictures;
            // The flag is 2 for a damaged picture and 1 for a good one, in the row and in the
            // object alike.
            QCOMPARE(row.at(2), broken ? 2 : 1);
            QCOMPARE(picture->getMaterialFlag(), broken ? 2 : 1);
            damaged += broken ? 1 : 0;
        }
        if (name == QLatin1String("wide.jpg"))
            QCOMPARE(row.at(3), 20000);
    }
    Ovrana::ParsedPictureHandOver::instance().clear();
    // Of six files, two are no pictures and four are. Two of these four are damaged, but they
    // still count as pictures, which gives 4 and 2.
    QCOMPARE(pictures, 4);
    QCOMPARE(damaged, 2);

    QTRY_VERIFY(t.lastTip());
    QCOMPARE(t.lastTip()->state(), 1);
    const QString collection = QString::fromStdString(t.tab->collectionColumn()->currentCollectionName());
    QCOMPARE(t.lastTip()->msgText(), text("SelectedFootageImporEkxnogdc", 4).arg(collection) + QLatin1Char(' ')
                                         + text("ImportedPicturesAreDamaged", 2) + QLatin1Char(' ')
                                         + text("ImportedFilesAreNotPictures", 2));
    // Repeats the check against written-out English. If a key or plural form were missing from the
    // translation, text() would give the same wrong wording on both sides and the check before
    // would still pass.
    QCOMPARE(t.lastTip()->msgText(),
             QStringLiteral("4 pictures were imported into \"%1\". 2 of them are damaged and cannot be opened. "
                            "2 files are not pictures and are kept as invalid pictures.")
                 .arg(collection));
}

void LibraryImportTest::diskSpace_data()
{
    QTest::addColumn<bool>("folderSet");
    QTest::addColumn<bool>("volumeAnswers");
    // What the user is told: a tip in the tab or a modal notice.
    QTest::addColumn<QString>("tipKey");
    QTest::addColumn<QString>("noticeKey");

    QTest::newRow("3 GiB free for 4 GiB") << true << true << "TheDirectoryWhereThebvlNlNxH" << QString();
    QTest::newRow("the volume cannot be asked") << true << false << "LibraryDiskSpaceUnknown" << QString();
    // No library: that is said, not that the disk is full.
    QTest::newRow("no library folder") << false << true << QString() << "NoLibraryToImportInto";
}

void LibraryImportTest::diskSpace()
{
    QFETCH(bool, folderSet);
    QFETCH(bool, volumeAnswers);
    QFETCH(QString, tipKey);
    QFETCH(QString, noticeKey);
    QVERIFY(loadLibrary({"kept.jpg"}));
    // Overrides the answer that init() installed. Returning false says that the volume could not
    // be asked, so the amount passed along has no meaning in that row.
    winplatform::setFreeBytesAnswerForTests([volumeAnswers](const QString &, quint64 *free) {
        *free = volumeAnswers ? quint64(3) << 30 : 0;
        return volumeAnswers;
    });
    // Two sparse files of 2 GiB each.
    QStringList paths;
    // Each file alone would fit into the 3 GiB free; only their sum of 4 GiB does not. The refusal
    // therefore depends on adding up the whole selection.
    for (const QString &name : {QStringLiteral("big1.jpg"), QStringLiteral("big2.jpg")}) {
        QFile file(m_sources->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(qint64(2) << 30));
        paths.append(file.fileName());
    }
    // An empty path stands for having no library. The small file keeps the question of space out
    // of this row.
    if (!folderSet) {
        Ovrana::LocationsSetting().setManagePath(QString());
        paths = QStringList{source("small.jpg")};
    }
    Tab t;
    QVERIFY(t.finished());
    // The start of a tab without a library folder may log notices of its own, so the log is
    // emptied before the import whose notice is counted.
    TesselControl::clearModalLog();
    QVERIFY(!t.tab->importFiles(paths, nullptr, false));
    if (tipKey.isEmpty()) {
        QVERIFY(!t.lastTip());
    } else {
        QVERIFY(t.lastTip());
        QCOMPARE(t.lastTip()->state(), 2);
        QCOMPARE(t.lastTip()->msgText(), text(qPrintable(tipKey)));
    }
    if (noticeKey.isEmpty()) {
        QVERIFY(TesselControl::modalLog().isEmpty());
    } else {
        QCOMPARE(TesselControl::modalLog().size(), 1);
        QCOMPARE(TesselControl::modalLog().last().text, text(qPrintable(noticeKey)));
    }
    LibraryFixture::settle();
    QCOMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials")).toInt(), 1);
    QCOMPARE(QDir(m_libraryFolder->path()).entryList(QDir::Files), QStringList());
}

void LibraryImportTest::cutPasteClosingStep_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("laterClipboard");
    QTest::addColumn<bool>("sourcesGo");

    // The table's effects are those of the clipboard format: 2 moves the files, so the sources go
    // after the copy, and 5 leaves them in place.
    QTest::newRow("cut") << 2 << false << true;
    QTest::newRow("copy") << 5 << false << false;
    QTest::newRow("cut, then the user copies other files") << 2 << true << true;
}

void LibraryImportTest::cutPasteClosingStep()
{
    QFETCH(int, effect);
    QFETCH(bool, laterClipboard);
    QFETCH(bool, sourcesGo);
    QVERIFY(loadLibrary({}));
    // The second entry is a folder: it registers, but its copy fails.
    const QString first = source("cut/one.jpg");
    // Named like a picture but created as a folder, with a file inside that would disappear if the
    // closing step deleted it.
    const QString second = m_sources->filePath("cut/two.jpg");
    QVERIFY(QDir().mkpath(second));
    QVERIFY(QFile::copy(first, second + "/inside.jpg"));
    const QString third = source("cut/three.jpg");
    const QString unrelated = source("elsewhere/other.jpg");
    putOnClipboard({first, second, third}, effect);
    Tab t;
    QVERIFY(t.finished());
    // Deletions go through the local page's file model, which would take a
    // folder with everything in it.
    t.tab->initLocalFileTab();
    QSignalSpy done(t.tab.get(), &MaterialsMgmt::signalMaterialUpdated);

    // Set in the copy row as well. There the sources must stay although the step is pending, so
    // the flag alone must not lead to a deletion.
    t.tab->setCutImportPending(true);
    QVERIFY(t.tab->importFiles({first, second, third}, nullptr, false));
    // The clipboard changes while the copies are still under way. The new content is also marked
    // as cut, so a closing step that read the clipboard only now would take the wrong file.
    if (laterClipboard)
        putOnClipboard({unrelated}, 2);
    QVERIFY(done.count() == 1 || done.wait(10000));
    QVERIFY(!t.tab->cutImportPending());

    QCOMPARE(QFile::exists(first), !sourcesGo);
    QCOMPARE(QFile::exists(third), !sourcesGo);
    // The failed copy keeps its source and leaves no picture behind.
    QVERIFY(QFileInfo(second).isDir());
    QVERIFY(QFile::exists(second + "/inside.jpg"));
    // A result of 0 or below means that no picture has the name. The folder was registered at
    // first, so this shows that its entry was taken back after the copy failed.
    QVERIFY(m_library.materials->findIdByName("two.jpg") <= 0);
    QCOMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials WHERE file_dir = ?"), {second})
                 .toInt(),
             0);
    for (const char *name : {"one.jpg", "three.jpg"})
        QVERIFY(QFile::exists(m_libraryFolder->filePath(name)));
    // A later clipboard is the user's: never emptied, its files untouched.
    QVERIFY(QFile::exists(unrelated));
    // The data object may be null when the clipboard is empty. Expected are the one unrelated file
    // after a later copy, nothing after a cut, and all three paths after a plain copy.
    const QMimeData *now = QGuiApplication::clipboard()->mimeData();
    if (laterClipboard)
        QCOMPARE(now ? now->urls().size() : 0, 1);
    else if (sourcesGo)
        QVERIFY(!now || now->urls().isEmpty());
    else
        QCOMPARE(now ? now->urls().size() : 0, 3);
}

void LibraryImportTest::refusedRecords_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("deletesRefused");

    QTest::newRow("copy") << 5 << false;
    QTest::newRow("cut") << 2 << false;
    QTest::newRow("cut, rows cannot be removed either") << 2 << true;
}

void LibraryImportTest::refusedRecords()
{
    QFETCH(int, effect);
    QFETCH(bool, deletesRefused);
    QVERIFY(loadLibrary({"kept.jpg"}));
    const QStringList sources{source("cut/a.jpg"), source("cut/b.jpg", Qt::red)};
    putOnClipboard(sources, effect);
    Tab t;
    QVERIFY(t.finished());
    t.tab->initLocalFileTab();
    QSignalSpy done(t.tab.get(), &MaterialsMgmt::signalMaterialUpdated);

    t.tab->setCutImportPending(true);
    QVERIFY(t.tab->importFiles(sources, nullptr, false));
    // The rows are in; the database refuses every later change of them.
    QVERIFY(m_library.files.sql(QStringLiteral("CREATE TRIGGER refuse_records BEFORE UPDATE ON materials "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // In this row the import cannot take its rows back either. It has to finish with the pictures
    // gone from memory while their rows remain in the database.
    if (deletesRefused)
        QVERIFY(m_library.files.sql(QStringLiteral("CREATE TRIGGER refuse_deletes BEFORE DELETE ON materials "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // The import ends all the same, and its closing step too.
    QVERIFY(done.count() == 1 || done.wait(10000));
    QVERIFY(!t.tab->cutImportPending());

    // The sources stay, no copy is left in the library folder and the
    // pictures are out of the library.
    for (const QString &path : sources)
        QVERIFY2(QFile::exists(path), qPrintable(path));
    // The files were copied before their records were refused, so an empty folder means that the
    // import removed its own copies again.
    QCOMPARE(QDir(m_libraryFolder->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(m_library.all()->getMaterialCount(), 1);
    QCOMPARE(t.tab->listModel()->rowCount(), 1);
    // The names have to be free again, or a second try with the same files would meet questions
    // about pictures that are not there.
    for (const char *name : {"a.jpg", "b.jpg"})
        QVERIFY(!m_library.materials->isNameUsed(name));
    // Rows that could not go are unread and name no file, so nothing can
    // take them for the user's files; the next start clears them.
    const QVariantList left =
        m_library.files.column(QStringLiteral("SELECT file_dir FROM materials WHERE material_flag = 0 ORDER BY 1"));
    // Two rows without a path are expected where deleting is refused. Updates are refused too, so
    // the rows were without a path from the moment they were entered.
    const QVariantList kept = deletesRefused ? QVariantList{QString(), QString()} : QVariantList();
    QCOMPARE(left, kept);
    // With rows that can be removed this is 1 + 0, otherwise 1 + 2 = 3.
    QCOMPARE(m_library.files.value(QStringLiteral("SELECT count(*) FROM materials")).toInt(), 1 + left.size());
    // Told once, as a failure naming the count and the database's reason.
    QTRY_COMPARE(t.tipCount(), 1);
    QCOMPARE(t.lastTip()->state(), 1);
    const QString told = t.lastTip()->msgText();
    // An empty argument in place of the reason gives the wording up to that point, as the reason
    // stands at its end. The reason itself is looked for separately, by the word the triggers
    // raise.
    QVERIFY2(told.startsWith(text("PicturesCouldNotBeRecorded", 2).arg(QString())) && told.contains("refused"),
             qPrintable(told));
}

void LibraryImportTest::recordsWaitingWhenTheWindowGoes()
{
    QVERIFY(loadLibrary({}));
    const QString picture = source("late/one.jpg");
    // Held by pointer so that the tab can be destroyed in the middle of the test while the library
    // and its database stay.
    auto t = std::make_unique<Tab>();
    QVERIFY(t->finished());
    QVERIFY(t->tab->importFiles({picture}, nullptr, false));
    // Posted calls only, no timers: the copy's record arrives and waits for
    // its write.
    QElapsedTimer waited;
    waited.start();
    // qWait() would also run timers and so let the write happen. Sending posted events alone
    // delivers the worker's message and stops there; the short sleep leaves the worker time, and
    // the loop ends after 10 seconds at the latest.
    while (t->tab->importRecordsWaiting() == 0 && waited.elapsed() < 10000) {
        QCoreApplication::sendPostedEvents();
        QThread::msleep(1);
    }
    QCOMPARE(t->tab->importRecordsWaiting(), 1);
    // Destroying the tab has to write the record that is still waiting. If it were dropped, the
    // copy would lie in the folder while its row stayed unread.
    t.reset();

    const QString copy = m_libraryFolder->filePath("one.jpg");
    QCOMPARE(m_library.files.value(QStringLiteral("SELECT file_dir FROM materials")).toString(), copy);
    // Its facts are stored: it is no longer an unread row.
    QVERIFY(m_library.files.value(QStringLiteral("SELECT material_flag FROM materials")).toInt() != 0);
    QCOMPARE(m_library.files.value(QStringLiteral("SELECT file_name FROM materials")).toString(),
             QStringLiteral("one.jpg"));
    QVERIFY(QFile::exists(copy));
    QVERIFY(QFile::exists(picture));
}

void LibraryImportTest::clipboardReading_data()
{
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<QByteArray>("effectBytes");
    // -1 stands for a clipboard without data and 0 for data whose effect is absent or cut short,
    // so the two cases can be told apart.
    QTest::addColumn<int>("effect");

    QTest::newRow("nothing") << false << QByteArray() << -1;
    // The bytes 05 00 00 00 read as little endian give 5. The last row has only two of the four
    // bytes and must count as no effect, not as 5.
    QTest::newRow("copy") << true << QByteArray::fromHex("05000000") << 5;
    QTest::newRow("cut") << true << QByteArray::fromHex("02000000") << 2;
    QTest::newRow("no effect") << true << QByteArray() << 0;
    QTest::newRow("short effect") << true << QByteArray::fromHex("0500") << 0;
}

void LibraryImportTest::clipboardReading()
{
    QFETCH(bool, hasData);
    QFETCH(QByteArray, effectBytes);
    QFETCH(int, effect);
    QVERIFY(loadLibrary({}));
    Tab t;
    QGuiApplication::clipboard()->clear();
    if (hasData) {
        auto *data = new QMimeData;
        // Only local files count; a web address is no file.
        data->setUrls({QUrl::fromLocalFile("/pics/a.jpg"), QUrl("https://example.org/b.jpg"),
                       QUrl::fromLocalFile("/pics/c d.jpg")});
        if (!effectBytes.isEmpty())
            data->setData(QStringLiteral("Preferred DropEffect"), effectBytes);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    QCOMPARE(t.tab->clipboardDropEffect(), effect);
    // The local files are expected in clipboard order, with the web address left out between them,
    // and as plain paths: the space in "c d.jpg" is not percent-encoded.
    const std::vector<std::string> expected =
        hasData ? std::vector<std::string>{"/pics/a.jpg", "/pics/c d.jpg"} : std::vector<std::string>{};
    QCOMPARE(t.tab->clipboardLocalFiles(), expected);
}

int main(int argc, char *argv[])
{
    LibraryImportTest test;
    return runLibraryTest(argc, argv, &test);
}

#include "tst_library_import.moc"
