// The report template store over temporary folders: which files it lists and
// how, the restore of the shipped files, save and load, the bookkeeping of
// renames and removals, and files it must refuse.
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/TextUnitItem.h"
#include "senv/svc/settings/AccessibilitySetting.h"
#include "senv/svc/task/DelayedProcesser.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

using Ovrana::ReportTemplateMgr;

namespace {

// Collects the warnings logged while it lives.
class WarningLog
{
public:
    // The handler is a plain function with no object to write to, so the lines are kept in a
    // static list that each new log empties first. Keep one log alive at a time: a nested one
    // would wipe what the outer one had collected.
    WarningLog()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    static QStringList lines() { return s_lines; }

private:
    // Messages of other types are dropped here, and nothing is passed on to the previous handler,
    // so the output stays silent until the destructor puts that handler back.
    static void handle(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            s_lines << text;
    }
    static QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};
QStringList WarningLog::s_lines;

// A content page holding one text cell with `text`.
std::unique_ptr<Ovrana::ContentPageItemObj> textPage(const QString &text)
{
    auto page = std::make_unique<Ovrana::ContentPageItemObj>();
    auto *cell = new Ovrana::TextUnitItem(40, 3, 4);
    cell->setText(text);
    page->lineAt(1)->appendCell(cell);
    return page;
}

// An empty result means either no text cell on the page or a first cell with empty text, so
// callers compare it with a non-empty string. The cast relies on cellsOfType returning items of
// the requested type only.
QString firstText(Ovrana::ContentPageItemObj *page)
{
    const QList<Ovrana::ReportCellItem *> cells = page->cellsOfType(Ovrana::TextUnitItem::Type);
    return cells.isEmpty() ? QString() : static_cast<Ovrana::TextUnitItem *>(cells.first())->text();
}

// The bytes come from the store's own serialiser, so they have the layout of a saved file: four
// bytes for the kind, most significant first, then the page. Tests make wrong kinds by replacing
// those four bytes and keeping mid(4).
QByteArray templateFile(qint32 kind, const QString &text = QStringLiteral("Pump housing"))
{
    auto page = textPage(text);
    return ReportTemplateMgr::templateFileBytes(page.get(), kind);
}

// A short write counts as a failure. The file is closed when the function returns, so a store
// created afterwards finds the complete contents.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives the same empty array as an empty file, so a comparison says
// something about existence only when the expected bytes are not empty.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the top-level rows in model order, so comparing the result checks the sequence of the
// templates as well as their names.
QStringList titles(QStandardItemModel *model)
{
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->item(row)->text();
    return out;
}

QStringList actionTexts(QMenu *menu)
{
    QStringList out;
    for (QAction *action : menu->actions())
        out << action->text();
    return out;
}

} // namespace

// QStandardItem is not a QObject, so its pointer type has to be declared before menuPicksTemplate
// can take it out of a QVariant. The macro specialises a Qt template and therefore stands outside
// the unnamed namespace.
Q_DECLARE_METATYPE(QStandardItem *)

// A store over the test's folders, once its background reads have listed
// `rows` templates (and had a chance to list more).
#define MAKE_STORE(var, rows)                                                                                  \
    auto var = std::make_unique<ReportTemplateMgr>(m_templates, m_shipped);                                     \
    QTRY_COMPARE_WITH_TIMEOUT(var->templateModel()->rowCount(), (rows), 30000);                                \
    QCoreApplication::processEvents()

class TestReportTemplateStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test calls a _data slot first and then runs the slot of the same name once for each row
    // it added, with init and cleanup around each run.
    void listsFilesByContent_data();
    void listsFilesByContent();
    void listsInFolderOrderWithPreviews();
    void restoresShippedFilesAtEveryStart();
    void missingShippedFolderIsReported();
    void unreadableTemplatesFolderGivesEmptyModel();
    void coverModel();
    void savedTemplateComesBackAfterRestart();
    void failedSaveKeepsOldTemplate();
    void saveAndLoadRefusals();
    void damagedTemplateLeavesPageUsable_data();
    void damagedTemplateLeavesPageUsable();
    void renameAndRemoveKeepTableAndMenuInStep();
    void sharedCopyOutlivesTheEntry();
    void menuPicksTemplate();
    void choiceDefaultsAndIsWrittenBack();
    void builtinTitlesAndNames_data();
    void builtinTitlesAndNames();
    void readsOnThreadAAndDropsResultsOfDestroyedStore();

private:
    // Owns the folder on disk: resetting or replacing the pointer deletes the folder with all the
    // files a test left in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // This path and m_shipped both end in a slash, because the tests build file paths by appending
    // the bare file name.
    QString m_templates;
    QString m_shipped;
};

// Each run gets two empty folders and a default choice. The choice has to be reset by hand because
// it lives in the settings, outside the temporary folder, and a store writes it back when
// destroyed; otherwise one test's choice would reach the next.
void TestReportTemplateStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_templates = m_dir->filePath(QStringLiteral("ReportTempaltes")) + QLatin1Char('/');
    m_shipped = m_dir->filePath(QStringLiteral("DefaultReportTemplate")) + QLatin1Char('/');
    QVERIFY(QDir().mkpath(m_templates));
    QVERIFY(QDir().mkpath(m_shipped));
    Ovrana::AccessibilitySetting().setReportTemplate(Ovrana::ReportTemplateInfo());
}

// The stores are locals of the test functions, so they are already gone when the folder is deleted
// here.
void TestReportTemplateStore::cleanup()
{
    m_dir.reset();
}

// An empty title marks a file that must not be listed; the editable column then has no meaning.
// The other rows give the title expected in the model, the tool tip and the menu.
void TestReportTemplateStore::listsFilesByContent_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("editable");

    const QByteArray user = templateFile(ReportTemplateMgr::UserKind);
    const QByteArray shipped = templateFile(ReportTemplateMgr::ShippedKind);
    // Only the last suffix is cut off: "Tank A.2.dat" becomes "Tank A.2", not "Tank A".
    QTest::newRow("user title with dots") << "Tank A.2.dat" << user << "Tank A.2" << true;
    QTest::newRow("any extension, user kind") << "notes.txt" << user << "notes" << true;
    QTest::newRow("no extension") << "plain" << user << "plain" << true;
    QTest::newRow("shipped name gets its title")
        << "LargeCommon.dat" << shipped << ReportTemplateMgr::builtinTitle("LargeCommon") << false;
    QTest::newRow("shipped name outside the table") << "Pump.dat" << shipped << "Pump" << false;
    // This row and the next hold valid user template bytes, so nothing but the name can keep them
    // out. "mapng" has no dot, which shows that the ending of the whole name counts, in either
    // case, and not the extension.
    QTest::newRow("png in capitals never read") << "scan.PNG" << user << QString() << false;
    QTest::newRow("name ending in png never read") << "mapng" << user << QString() << false;
    QTest::newRow("empty file") << "empty.dat" << QByteArray() << QString() << false;
    // Two bytes cannot hold the four-byte kind, so the read must fail instead of taking a partial
    // number.
    QTest::newRow("shorter than the kind") << "short.dat" << QByteArray::fromHex("0000") << QString() << false;
    // The page after the kind is intact; only the number differs, 12 where a user template has 11.
    QTest::newRow("other kind") << "other.dat" << QByteArray::fromHex("0000000c") + user.mid(4) << QString()
                                << false;
    // The user kind 11 with its bytes reversed. Read most significant byte first, it is
    // 0x0b000000, or 184549376, which matches no known kind.
    QTest::newRow("little-endian kind") << "swapped.dat" << QByteArray::fromHex("0b000000") + user.mid(4)
                                        << QString() << false;
}

void TestReportTemplateStore::listsFilesByContent()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, title);
    QFETCH(bool, editable);

    QVERIFY(writeBytes(m_templates + entry, bytes));
    // A known row behind it shows that the file before it was dealt with.
    QVERIFY(writeBytes(m_templates + QStringLiteral("zzz.dat"), templateFile(ReportTemplateMgr::UserKind)));
    // "zzz" sorts behind all the entry names in the table, so a listed entry takes row 0 and "zzz"
    // row 1. For a refused entry the wait is for "zzz" alone, and the title check below would show
    // an extra row.
    MAKE_STORE(store, title.isEmpty() ? 1 : 2);
    QStandardItemModel *model = store->templateModel();
    if (title.isEmpty()) {
        QCOMPARE(titles(model), QStringList{"zzz"});
        QCOMPARE(store->templateBytes(QStringLiteral("zzz")) != nullptr, true);
        return;
    }
    QCOMPARE(titles(model), (QStringList{title, "zzz"}));
    QStandardItem *item = model->item(0);
    QCOMPARE(item->toolTip(), title);
    QCOMPARE(item->isEditable(), editable);
    QCOMPARE(item->sizeHint(), QSize(56, 94));
    // The whole file, kind included, is held in memory.
    QVERIFY(store->templateBytes(title));
    QCOMPARE(*store->templateBytes(title), bytes);
    QCOMPARE(actionTexts(store->switchMenu()), (QStringList{title, "zzz"}));
}

// The files are written out of order, so the expected order cannot come from the order of
// creation. Only "beta" has a picture of the same base name, and only its row may carry an icon.
void TestReportTemplateStore::listsInFolderOrderWithPreviews()
{
    const QByteArray user = templateFile(ReportTemplateMgr::UserKind);
    for (const char *name : {"beta.dat", "Alpha.dat", "gamma.dat"})
        QVERIFY(writeBytes(m_templates + QLatin1String(name), user));
    QImage preview(21, 30, QImage::Format_RGB32);
    preview.fill(Qt::red);
    QVERIFY(preview.save(m_templates + QStringLiteral("beta.png")));
    // A sub-folder cannot be opened as a template.
    QVERIFY(QDir().mkpath(m_templates + QStringLiteral("folder.dat")));

    // Installed before the store exists, because the warning about the sub-folder comes from the
    // reads that the store starts. "folder.dat" sorts before "gamma.dat", so it has been dealt
    // with by the time the third row appears.
    WarningLog log;
    MAKE_STORE(store, 3);
    QCOMPARE(titles(store->templateModel()), (QStringList{"Alpha", "beta", "gamma"}));
    QVERIFY(log.lines().contains(QStringLiteral("template file open failed!")));
    QVERIFY(store->templateModel()->item(0)->icon().isNull());
    QVERIFY(!store->templateModel()->item(1)->icon().isNull());
    QCOMPARE(store->switchMenu()->objectName(), QStringLiteral("SwitchTemplate"));
    for (QAction *action : store->switchMenu()->actions())
        QVERIFY(action->isCheckable());
}

// The two texts tell the files apart: "Shipped" must win over "Mine". The .png is deliberately no
// picture, since the restore has to copy it byte for byte without decoding it.
void TestReportTemplateStore::restoresShippedFilesAtEveryStart()
{
    const QByteArray shipped = templateFile(ReportTemplateMgr::ShippedKind, QStringLiteral("Shipped"));
    QVERIFY(writeBytes(m_shipped + QStringLiteral("LargeCommon.dat"), shipped));
    QVERIFY(writeBytes(m_shipped + QStringLiteral("LargeCommon.png"), QByteArray("not a picture")));
    // A user template saved under the shipped file name is replaced.
    QVERIFY(writeBytes(m_templates + QStringLiteral("LargeCommon.dat"),
                       templateFile(ReportTemplateMgr::UserKind, QStringLiteral("Mine"))));

    {
        WarningLog log;
        // The single row must already describe the restored file: a built-in title, not editable,
        // the shipped text. That holds only if the copying is done before the templates are read.
        MAKE_STORE(store, 1);
        QCOMPARE(readBytes(m_templates + QStringLiteral("LargeCommon.dat")), shipped);
        QCOMPARE(readBytes(m_templates + QStringLiteral("LargeCommon.png")), QByteArray("not a picture"));
        QStandardItem *item = store->templateModel()->item(0);
        QCOMPARE(item->text(), ReportTemplateMgr::builtinTitle(QStringLiteral("LargeCommon")));
        QVERIFY(!item->isEditable());
        auto page = std::make_unique<Ovrana::ContentPageItemObj>();
        QVERIFY(store->loadTemplate(item->text(), page.get()));
        QCOMPARE(firstText(page.get()), QStringLiteral("Shipped"));
        QVERIFY(!log.lines().contains(QStringLiteral("DefaultReportTemplate folder dose not exist!!")));
    }

    // Once restored, the templates stay even when the shipped folder goes.
    QVERIFY(QDir(m_shipped).removeRecursively());
    // Announced before the store is created, since the message comes during its start. Qt Test
    // also fails the run if an announced message does not arrive, so this line checks the warning
    // as well as hiding it.
    QTest::ignoreMessage(QtWarningMsg, "DefaultReportTemplate folder dose not exist!!");
    auto store = std::make_unique<ReportTemplateMgr>(m_templates, m_shipped);
    QTRY_COMPARE(store->templateModel()->rowCount(), 1);
}

// Nothing is on disk and nothing is stored in the settings, yet the store must start, create its
// own folder and still offer a choice that names the built-in default template.
void TestReportTemplateStore::missingShippedFolderIsReported()
{
    QVERIFY(QDir(m_shipped).removeRecursively());
    QVERIFY(QDir(m_templates).removeRecursively());
    QTest::ignoreMessage(QtWarningMsg, "DefaultReportTemplate folder dose not exist!!");
    MAKE_STORE(store, 0);
    // The templates folder is made at start.
    QVERIFY(QDir(m_templates).exists());
    QVERIFY(store->switchMenu()->actions().isEmpty());
    QCOMPARE(store->templateChoice().templateName, ReportTemplateMgr::builtinTitle("DoubleRadioAndCommon"));
}

void TestReportTemplateStore::unreadableTemplatesFolderGivesEmptyModel()
{
    // A file where the folder should be: nothing can be listed or created.
    QVERIFY(QDir(m_templates).removeRecursively());
    // The path is spelled again without the trailing slash of m_templates, since a path ending in
    // a slash cannot name a file.
    QVERIFY(writeBytes(m_dir->filePath(QStringLiteral("ReportTempaltes")), QByteArray("x")));
    MAKE_STORE(store, 0);
    QVERIFY(store->templateModel());
    QVERIFY(!store->templateBytes(QStringLiteral("anything")));
    auto page = std::make_unique<Ovrana::ContentPageItemObj>();
    QCOMPARE(store->templateModel()->rowCount(), 0);
    // The row is needed for the check: a title without a row is refused anyway, as
    // saveAndLoadRefusals shows, so without it the save would fail for the wrong reason. The model
    // takes ownership of the item.
    QStandardItem *item = new QStandardItem(QStringLiteral("New"));
    store->templateModel()->appendRow(item);
    QVERIFY(!store->saveTemplate(QStringLiteral("New"), page.get()));
}

// The covers do not come from the templates folder: both rows are there, in this fixed order,
// while the folder is empty.
void TestReportTemplateStore::coverModel()
{
    MAKE_STORE(store, 0);
    QStandardItemModel *covers = store->coverModel();
    QCOMPARE(titles(covers), (QStringList{ReportTemplateMgr::builtinTitle("Default"),
                                          ReportTemplateMgr::builtinTitle("None")}));
    for (int row = 0; row < 2; ++row) {
        QStandardItem *item = covers->item(row);
        QVERIFY(!item->isEditable());
        QVERIFY(!item->icon().isNull());
        QCOMPARE(item->sizeHint(), QSize(56, 94));
        QCOMPARE(item->toolTip(), item->text());
    }
}

// Goes the full way round: save with one store, destroy it, and let a second store find the files
// on disk. The inner block matters, since the second store must know the template from its file
// and not from memory.
void TestReportTemplateStore::savedTemplateComesBackAfterRestart()
{
    const QString title = QStringLiteral("Tank A.2");
    {
        MAKE_STORE(store, 0);
        Ovrana::ReportScene scene;
        // The page is released because the scene works with the raw pointer; the test does not
        // delete it.
        auto *page = textPage(QStringLiteral("North tank")).release();
        scene.setPage(page);
        page->resize(2100, 2970);
        // The dialog appends the row first; the store then writes the files.
        auto *item = new QStandardItem(title);
        item->setEditable(true);
        // Appending the row is enough to give the menu its action, before any file exists. The
        // save then looks the title up among the rows.
        store->templateModel()->appendRow(item);
        QCOMPARE(actionTexts(store->switchMenu()), QStringList{title});
        QVERIFY(store->saveTemplate(title, page));

        const QByteArray onDisk = readBytes(m_templates + title + QStringLiteral(".dat"));
        // The user kind, 11, as four bytes with the most significant first; this is the value the
        // listing later checks to make the row editable.
        QCOMPARE(onDisk.left(4), QByteArray::fromHex("0000000b"));
        QVERIFY(store->templateBytes(title));
        QCOMPARE(*store->templateBytes(title), onDisk);
        // A thumbnail of the page as the lists draw it, not the page itself.
        const QImage preview(m_templates + title + QStringLiteral(".png"));
        const QSize thumbnail(ReportTemplateMgr::PreviewWidth, ReportTemplateMgr::PreviewHeight);
        QCOMPARE(preview.size(), thumbnail);
        const QImage expected =
            page->render().scaled(thumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
        // Images of different formats do not compare equal even when their pixels match, and a
        // picture read back from PNG may have another format than the rendered one. Both are
        // brought to one format first.
        QCOMPARE(preview.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
        // No temporary file is left behind.
        QCOMPARE(QDir(m_templates).entryList(QDir::Files), (QStringList{title + ".dat", title + ".png"}));
    }
    MAKE_STORE(store, 1);
    QStandardItem *item = store->templateModel()->item(0);
    QCOMPARE(item->text(), title);
    QVERIFY(item->isEditable());
    // The icon comes from the preview, kept small.
    QCOMPARE(item->icon().availableSizes(), QList<QSize>{QSize(112, 140)});
    // Asks whether the held bytes can be read without handing in a page. The load below then fills
    // the page and names it after the template.
    QVERIFY(store->templateLoads(title));
    auto page = std::make_unique<Ovrana::ContentPageItemObj>();
    QVERIFY(store->loadTemplate(title, page.get()));
    QCOMPARE(firstText(page.get()), QStringLiteral("North tank"));
    QCOMPARE(page->templateName(), title);
}

// Covers both kinds of failed save: over an existing template, which must survive on disk and in
// memory, and of a new one, which must leave no trace.
void TestReportTemplateStore::failedSaveKeepsOldTemplate()
{
    const QByteArray old = templateFile(ReportTemplateMgr::UserKind, QStringLiteral("Old"));
    QVERIFY(writeBytes(m_templates + QStringLiteral("Pump.dat"), old));
    MAKE_STORE(store, 1);
    auto page = textPage(QStringLiteral("A much longer replacement text than before"));
    // A new template's row, as the save-as dialog appends it.
    store->templateModel()->appendRow(new QStandardItem(QStringLiteral("Fresh")));

    // A file-size limit makes the write come up short, as a full disk would.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again without special rights.
    struct rlimit small = saved;
    // The limit is in bytes: the four bytes of the kind would still fit, the whole template does
    // not.
    small.rlim_cur = 16;
    // By default, writing past the limit kills the process with SIGXFSZ. With the signal ignored
    // the write just fails, and the store gets to handle the error.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    // The results are only stored here. A failing QVERIFY returns from the function at once, which
    // would leave the limit and the ignored signal in force for all later tests, so the checks
    // wait until both are restored.
    const bool result = store->saveTemplate(QStringLiteral("Pump"), page.get());
    const bool fresh = store->saveTemplate(QStringLiteral("Fresh"), page.get());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);

    QVERIFY(!result);
    QVERIFY(!fresh);
    // The old file is unchanged to the last byte, so the new contents cannot have been written
    // straight over it. The folder listing then rules out previews, temporary files and a partial
    // "Fresh.dat".
    QCOMPARE(readBytes(m_templates + QStringLiteral("Pump.dat")), old);
    QCOMPARE(QDir(m_templates).entryList(QDir::Files), QStringList{"Pump.dat"});
    // Memory still matches the disk: the old template stays offered, the
    // one never written is offered nowhere.
    QCOMPARE(*store->templateBytes(QStringLiteral("Pump")), old);
    // The failed save has to take the row of "Fresh" out again, and the menu action goes with it.
    // The row of "Pump" stays, because its template still exists.
    QCOMPARE(titles(store->templateModel()), QStringList{"Pump"});
    QCOMPARE(actionTexts(store->switchMenu()), QStringList{"Pump"});
}

void TestReportTemplateStore::saveAndLoadRefusals()
{
    QVERIFY(writeBytes(m_templates + QStringLiteral("Pump.dat"), templateFile(ReportTemplateMgr::UserKind)));
    MAKE_STORE(store, 1);
    auto page = textPage(QStringLiteral("x"));
    // A null page is refused by save and load alike, even though the title is known.
    QVERIFY(!store->saveTemplate(QStringLiteral("Pump"), nullptr));
    QVERIFY(!store->loadTemplate(QStringLiteral("Pump"), nullptr));
    // Titles are matched whole and case-sensitively.
    QVERIFY(!store->saveTemplate(QStringLiteral("pump"), page.get()));
    QVERIFY(!store->loadTemplate(QStringLiteral("Pum"), page.get()));
    QVERIFY(!QFile::exists(m_templates + QStringLiteral("pump.dat")));
    // The two getters report an unknown title differently: templateBytes gives null,
    // templateByteArray an empty array. Check the pointer before dereferencing it.
    QVERIFY(!store->templateBytes(QStringLiteral("pump")));
    QVERIFY(store->templateByteArray(QStringLiteral("pump")).isEmpty());
    // An item without bytes (its save never happened) loads nothing.
    store->templateModel()->appendRow(new QStandardItem(QStringLiteral("Unsaved")));
    QVERIFY(!store->templateBytes(QStringLiteral("Unsaved")));
    QVERIFY(!store->loadTemplate(QStringLiteral("Unsaved"), page.get()));
}

// The four bytes of the kind are intact in each row, so the file passes the listing and gets its
// row; the damage shows only when the page is read. "One byte short" checks that even the last
// byte is required.
void TestReportTemplateStore::damagedTemplateLeavesPageUsable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = templateFile(ReportTemplateMgr::UserKind);
    QTest::newRow("cut after the kind") << good.left(4);
    QTest::newRow("cut in the middle") << good.left(good.size() / 2);
    QTest::newRow("one byte short") << good.left(good.size() - 1);
    QByteArray garbage = good.left(4);
    garbage.append(QByteArray(40, char(0xff)));
    QTest::newRow("garbage after the kind") << garbage;
}

void TestReportTemplateStore::damagedTemplateLeavesPageUsable()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(writeBytes(m_templates + QStringLiteral("Broken.dat"), bytes));
    MAKE_STORE(store, 1);
    Ovrana::ReportScene scene;
    auto *page = new Ovrana::ContentPageItemObj;
    scene.setPage(page);
    // Remembered before the load, because a successful load renames the page to the template's
    // title and a failed one must leave the name alone.
    const QString name = page->templateName();
    QVERIFY(!store->templateLoads(QStringLiteral("Broken")));
    QVERIFY(!store->loadTemplate(QStringLiteral("Broken"), page));
    // Not named after a template it does not hold.
    QCOMPARE(page->templateName(), name);
    // The page still takes cells and saves.
    page->clearCells();
    auto *cell = new Ovrana::TextUnitItem(20, 2, 4);
    QVERIFY(page->insertCell(cell, -1, 0));
    QVERIFY(!ReportTemplateMgr::templateFileBytes(page, ReportTemplateMgr::UserKind).isEmpty());
}

// The two templates hold different texts, so bytes filed under the wrong title would be noticed.
// Bytes are looked up by title while menu actions follow the row order, and a rename or removal
// must update both.
void TestReportTemplateStore::renameAndRemoveKeepTableAndMenuInStep()
{
    const QByteArray a = templateFile(ReportTemplateMgr::UserKind, QStringLiteral("A"));
    const QByteArray b = templateFile(ReportTemplateMgr::UserKind, QStringLiteral("B"));
    QVERIFY(writeBytes(m_templates + QStringLiteral("Alpha.dat"), a));
    QVERIFY(writeBytes(m_templates + QStringLiteral("Beta.dat"), b));
    MAKE_STORE(store, 2);
    QStandardItemModel *model = store->templateModel();

    // What a list's delegate does: the item first, then the store's entries.
    model->item(0)->setText(QStringLiteral("Gamma"));
    // The bytes move from the old title to the new one and the action changes its text in place:
    // the menu still reads "Gamma", "Beta", with no entry moved to the end.
    store->renameTemplateEntry(QStringLiteral("Alpha"), QStringLiteral("Gamma"));
    QVERIFY(!store->templateBytes(QStringLiteral("Alpha")));
    QCOMPARE(*store->templateBytes(QStringLiteral("Gamma")), a);
    QCOMPARE(actionTexts(store->switchMenu()), (QStringList{"Gamma", "Beta"}));
    auto page = std::make_unique<Ovrana::ContentPageItemObj>();
    QVERIFY(store->loadTemplate(QStringLiteral("Gamma"), page.get()));
    QCOMPARE(firstText(page.get()), QStringLiteral("A"));

    // Removing a row drops its bytes and its action, nothing else.
    model->removeRow(0);
    QVERIFY(!store->templateBytes(QStringLiteral("Gamma")));
    QCOMPARE(actionTexts(store->switchMenu()), QStringList{"Beta"});
    QCOMPARE(*store->templateBytes(QStringLiteral("Beta")), b);

    // An appended row gains an action at the end.
    model->appendRow(new QStandardItem(QStringLiteral("Delta")));
    QCOMPARE(actionTexts(store->switchMenu()), (QStringList{"Beta", "Delta"}));
}

// templateByteArray returns a QByteArray by value, which keeps its data alive through implicit
// sharing. A caller can therefore go on using the bytes after the row and the store's own entry
// are gone.
void TestReportTemplateStore::sharedCopyOutlivesTheEntry()
{
    const QByteArray a = templateFile(ReportTemplateMgr::UserKind, QStringLiteral("Kept"));
    QVERIFY(writeBytes(m_templates + QStringLiteral("Alpha.dat"), a));
    MAKE_STORE(store, 1);
    const QByteArray copy = store->templateByteArray(QStringLiteral("Alpha"));
    store->templateModel()->removeRow(0);
    QVERIFY(!store->templateBytes(QStringLiteral("Alpha")));
    QCOMPARE(copy, a);
}

void TestReportTemplateStore::menuPicksTemplate()
{
    // Registers the pointer type at run time, so that the spy can record the signal's argument.
    qRegisterMetaType<QStandardItem *>();
    const QByteArray user = templateFile(ReportTemplateMgr::UserKind);
    QVERIFY(writeBytes(m_templates + QStringLiteral("Alpha.dat"), user));
    QVERIFY(writeBytes(m_templates + QStringLiteral("Beta.dat"), user));
    MAKE_STORE(store, 2);
    QSignalSpy picked(store.get(), &ReportTemplateMgr::signalReportTemplateSelected);
    store->switchMenu()->actions().at(1)->trigger();
    QCOMPARE(picked.count(), 1);
    // Compares the item pointers, not the texts: action 1 must hand out the very item in row 1, so
    // the menu and the model have to stay in the same order.
    QCOMPARE(picked.at(0).at(0).value<QStandardItem *>(), store->templateModel()->item(1));
    // Exclusive: one checked action at a time.
    store->switchMenu()->actions().at(0)->trigger();
    QVERIFY(store->switchMenu()->actions().at(0)->isChecked());
    QVERIFY(!store->switchMenu()->actions().at(1)->isChecked());
}

// The store speaks in titles and the settings hold names. "LargeCommon" goes in as its title and
// is read back as the plain name, so the stored choice does not depend on the language in use. The
// inner blocks end the stores, since that is when the choice is written.
void TestReportTemplateStore::choiceDefaultsAndIsWrittenBack()
{
    {
        MAKE_STORE(store, 0);
        const Ovrana::ReportTemplateInfo choice = store->templateChoice();
        QCOMPARE(choice.coverName(), ReportTemplateMgr::builtinTitle("Default"));
        QCOMPARE(choice.templateName, ReportTemplateMgr::builtinTitle("DoubleRadioAndCommon"));
        QVERIFY(choice.withSummary() && choice.withAppendix() && choice.askEachTime());

        Ovrana::ReportTemplateInfo changed;
        changed.setCoverName(ReportTemplateMgr::builtinTitle("None"));
        changed.templateName = ReportTemplateMgr::builtinTitle("LargeCommon");
        changed.setWithAppendix(false);
        changed.setAskEachTime(false);
        store->setTemplateChoice(changed);
        // Held in memory until the store goes.
        QCOMPARE(Ovrana::AccessibilitySetting().reportTemplate(), Ovrana::ReportTemplateInfo());
    }
    const Ovrana::ReportTemplateInfo stored = Ovrana::AccessibilitySetting().reportTemplate();
    QCOMPARE(stored.coverName(), QStringLiteral("None"));
    QCOMPARE(stored.templateName, QStringLiteral("LargeCommon"));
    QVERIFY(stored.withSummary());
    QVERIFY(!stored.withAppendix());
    QVERIFY(!stored.askEachTime());

    // A user title is stored as it stands.
    {
        MAKE_STORE(store, 0);
        // Starts from the current choice and changes only the template. The title is not a
        // built-in one, so there is no name to map it to.
        Ovrana::ReportTemplateInfo mine = store->templateChoice();
        mine.templateName = QStringLiteral("Tank A.2");
        store->setTemplateChoice(mine);
    }
    QCOMPARE(Ovrana::AccessibilitySetting().reportTemplate().templateName, QStringLiteral("Tank A.2"));
}

// The last row lies outside the table of built-in names and must pass through unchanged in both
// directions.
void TestReportTemplateStore::builtinTitlesAndNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::newRow("default template") << "DoubleRadioAndCommon" << "DoubleHeatMapDoubleVUtrCbjiW";
    QTest::newRow("large common") << "LargeCommon" << "LargePicturecommonIUkaEqJeLq";
    QTest::newRow("temperature difference") << "TemperatureDiff" << "TemperatureDifference";
    QTest::newRow("cover") << "None" << "None";
    QTest::newRow("user name") << "Tank A.2" << "Tank A.2";
}

void TestReportTemplateStore::builtinTitlesAndNames()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    // No translator is installed here, so a title is its key.
    QCOMPARE(ReportTemplateMgr::builtinTitle(name), title);
    // The reverse lookup must lead back to the same name, so two built-in names may not share a
    // title.
    QCOMPARE(ReportTemplateMgr::builtinName(title), name);
    QCOMPARE(ReportTemplateMgr::titleOf(name), title);
}

void TestReportTemplateStore::readsOnThreadAAndDropsResultsOfDestroyedStore()
{
    const QByteArray user = templateFile(ReportTemplateMgr::UserKind);
    // The numbers are padded to two digits, 3 giving "t03", so that sorting by name equals sorting
    // by number. Without the padding "t10" would come before "t2" and the expected order below
    // would be wrong.
    for (int i = 0; i < 12; ++i)
        QVERIFY(writeBytes(m_templates + QStringLiteral("t%1.dat").arg(i, 2, 10, QLatin1Char('0')), user));

    QThread threadA;
    auto *runner = new Ovrana::DelayedProcesser;
    // The runner has no parent, as moveToThread requires. Once moved, it handles the tasks sent
    // through its signal on threadA.
    runner->moveToThread(&threadA);
    threadA.start();

    {
        MAKE_STORE(store, 12);
        QStringList expected;
        for (int i = 0; i < 12; ++i)
            expected << QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0'));
        QCOMPARE(titles(store->templateModel()), expected);
    }
    // Destroyed at once: the reads still under way must find no store.
    { ReportTemplateMgr store(m_templates, m_shipped); }
    // A task posted now runs after those reads; wait for its result as well.
    bool drained = false;
    // The task does not set the flag itself but queues a call to the main thread. That call lines
    // up behind results already queued there, so the flag also shows that those were delivered. It
    // is written and read on the main thread alone and needs no lock.
    emit runner->signalTaskComing([&drained] {
        QMetaObject::invokeMethod(qApp, [&drained] { drained = true; }, Qt::QueuedConnection);
    });
    QTRY_VERIFY(drained);

    // The order matters: the thread must have ended before the runner that lives in it is deleted
    // here, and before threadA goes out of scope, because destroying a running QThread aborts the
    // program.
    threadA.quit();
    threadA.wait();
    delete runner;
}

// Creates the QApplication that the menus, icons and page rendering need, and that the last test
// reaches through qApp.
QTEST_MAIN(TestReportTemplateStore)
#include "tst_report_template_store.moc"
