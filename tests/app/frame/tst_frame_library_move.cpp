// The library moved to another folder through Settings > Preferences while
// the target disk cannot take every picture: the user is told which pictures
// stayed and where, those keep working there, and the library folder is the
// new one only when pictures moved into it. Pictures open in the analysis
// during a move go on in their moved files. A move made while an import
// still copies leaves the user's files whole and every picture in the
// library once, in the new folder. Pictures a move left behind, missing
// for a while and back at the next start, stay with their own files.
#include "FrameTestApp.h"
#include "LibraryAnalysisSession.h"
#include "tests/FileSizeLimit.h"
#include "tests/TipAnswer.h"

#include "app/frame/CoverPage.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/MaterialTakedAnalyze/PathSelectLineEdit.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/AllCollectionRename.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "platform/tesselcontrol/CModalTipDialog.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QSet>
#include <QSqlQuery>
#include <QtTest>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

using namespace Ovrana;

namespace {

const QStringList examples{QStringLiteral("Transformer.jpg"), QStringLiteral("Window_frame.jpg"),
                           QStringLiteral("Pipe_run.jpg")};

} // namespace

class FrameLibraryMoveTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameLibraryMoveTest(const QString &folder)
        : m_folder(folder)
        , m_session(folder, QStringLiteral("library-move-side"))
    {
    }

private slots:
    void initTestCase();
    void init()
    {
        QVERIFY(m_session.clear());
        TesselControl::clearModalLog();
    }
    void cleanupTestCase() { m_session.stop(); }
    void moveTellsWhatStayed_data();
    void moveTellsWhatStayed();
    void openPicturesFollowTheMove();
    void renameAfterPartialMove();
    void moveWhileAnImportCopies();
    void returningPicturesKeepTheirOwnFiles();

private:
    WorkAreaWidget *area() const { return m_session.area(); }
    ThumbnailWidget *strip() const { return m_session.strip(); }
    // The file the picture's row names.
    QString rowPath(int id);
    // The file every row names, by picture id.
    QHash<int, QString> rowPaths();
    int rowFlag(int id);
    // Settings > Preferences, `folder` typed as the library folder and
    // confirmed with the mouse.
    void chooseLibraryFolder(const QString &folder);
    // The library moved to `target` while the disk takes only the `fitting`
    // smallest pictures; `stayed` gets the names of those that do not fit.
    void moveOntoSmallDisk(const QString &target, int fitting, QStringList &stayed);
    static QList<TesselControl::ModalLogEntry> notices();

    QString m_folder;
    LibraryAnalysisSession m_session;
    QHash<QString, QByteArray> m_md5;
    int m_moves = 0;
};

void FrameLibraryMoveTest::initTestCase()
{
    QVERIFY(m_session.start(examples));
    for (const QString &name : examples)
        m_md5.insert(name, analysisTab::md5Of(m_session.libraryFolder() + QLatin1Char('/') + name));
}

QString FrameLibraryMoveTest::rowPath(int id)
{
    QSqlQuery query(m_session.database());
    query.prepare(QStringLiteral("SELECT file_dir FROM materials WHERE rowid = ?"));
    query.addBindValue(id);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

QHash<int, QString> FrameLibraryMoveTest::rowPaths()
{
    QHash<int, QString> paths;
    QSqlQuery query(m_session.database());
    if (query.exec(QStringLiteral("SELECT rowid, file_dir FROM materials"))) {
        while (query.next())
            paths.insert(query.value(0).toInt(), query.value(1).toString());
    }
    return paths;
}

int FrameLibraryMoveTest::rowFlag(int id)
{
    QSqlQuery query(m_session.database());
    query.prepare(QStringLiteral("SELECT material_flag FROM materials WHERE rowid = ?"));
    query.addBindValue(id);
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

void FrameLibraryMoveTest::chooseLibraryFolder(const QString &folder)
{
    QVERIFY(m_session.chooseLibraryFolder(folder));
    ++m_moves;
}

// The notices shown since the test began.
QList<TesselControl::ModalLogEntry> FrameLibraryMoveTest::notices()
{
    QList<TesselControl::ModalLogEntry> shown;
    for (const TesselControl::ModalLogEntry &entry : TesselControl::modalLog()) {
        if (entry.className == QLatin1String("TesselControl::CModalTipDialog"))
            shown << entry;
    }
    return shown;
}

void FrameLibraryMoveTest::moveTellsWhatStayed_data()
{
    // How many of the pictures, smallest first, the target disk takes. The
    // rows run in order, each moving the library where it is now.
    QTest::addColumn<int>("fitting");
    QTest::newRow("the disk takes none") << 0;
    QTest::newRow("the largest picture does not fit") << 2;
    QTest::newRow("room for all, the one left behind too") << 3;
}

void FrameLibraryMoveTest::moveOntoSmallDisk(const QString &target, int fitting, QStringList &stayed)
{
    // The pictures by size; the disk's limit lies between the last that fits
    // and the first that does not.
    QList<QPair<qint64, QString>> sizes;
    for (const QString &name : examples)
        sizes << qMakePair(QFileInfo(rowPath(m_session.id(name))).size(), name);
    std::sort(sizes.begin(), sizes.end());
    QVERIFY2(sizes.at(0).first < sizes.at(1).first && sizes.at(1).first < sizes.at(2).first,
             "the examples need three sizes");
    const qint64 databaseSize =
        QFileInfo(LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"))).size();
    QVERIFY2(databaseSize + 32 * 1024 < sizes.at(0).first, "the database must fit under the limit");
    const rlim_t limit = fitting == 0 ? rlim_t(sizes.at(0).first - 1)
                         : fitting < examples.size()
                             ? rlim_t((sizes.at(fitting - 1).first + sizes.at(fitting).first) / 2)
                             : RLIM_INFINITY;
    stayed.clear();
    for (int i = fitting; i < sizes.size(); ++i)
        stayed << sizes.at(i).second;
    const QString firstPath = rowPath(m_session.id(examples.first()));

    FileSizeLimit disk(limit);
    chooseLibraryFolder(target);
    // Wait for the end of the move: files gone from where they were, or
    // the notice of what stayed.
    QTRY_VERIFY_WITH_TIMEOUT((stayed.isEmpty() && !QFile::exists(firstPath)) || !notices().isEmpty(), 60000);
}

void FrameLibraryMoveTest::moveTellsWhatStayed()
{
    QFETCH(int, fitting);
    const QString before = LocationsSetting().managePath();
    const QString target = m_folder + QStringLiteral("/moved-%1").arg(m_moves);
    QVERIFY(QDir().mkpath(target));

    QHash<QString, QString> oldPaths;
    for (const QString &name : examples) {
        oldPaths.insert(name, rowPath(m_session.id(name)));
        QCOMPARE(analysisTab::md5Of(oldPaths.value(name)), m_md5.value(name));
    }
    QStringList stayed;
    moveOntoSmallDisk(target, fitting, stayed);
    if (QTest::currentTestFailed())
        return;

    const QList<TesselControl::ModalLogEntry> told = notices();
    const int moved = examples.size() - stayed.size();
    if (stayed.isEmpty()) {
        QVERIFY(told.isEmpty());
    } else {
        QCOMPARE(told.size(), 1);
        const QString text = told.first().text;
        if (moved == 0) {
            QCOMPARE(told.first().contentTitle, PreferencesDialog::tr("TheLibraryWasNotMoved"));
            QCOMPARE(text, PreferencesDialog::tr("NoPictureCouldBeMovedTo%1TheLibraryStaysIn%2")
                               .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(before)));
        } else {
            QCOMPARE(told.first().contentTitle, PreferencesDialog::tr("TheLibraryWasMovedInPart"));
            QVERIFY2(text.startsWith(PreferencesDialog::tr("PicturesCouldNotBeMovedAndStayIn%1", nullptr,
                                                           stayed.size())
                                         .arg(QDir::toNativeSeparators(before))),
                     qPrintable(text));
            for (const QString &name : stayed)
                QVERIFY2(text.contains(QStringLiteral("<br>") + name), qPrintable(text));
            QVERIFY(text.endsWith(
                PreferencesDialog::tr("TheOtherPicturesAreInTheNewLibraryFolder%1").arg(QDir::toNativeSeparators(target))));
        }
    }
    // The library folder is the new one once pictures are there.
    QTRY_COMPARE(LocationsSetting().managePath(), moved > 0 ? target : before);
    QCOMPARE(m_session.frame->preferencesDialog()->managePath(), moved > 0 ? target : before);

    // Each picture's row names where its file is, whole; a picture left
    // behind keeps its file and row, a moved one leaves no file behind.
    for (const QString &name : examples) {
        const int id = m_session.id(name);
        const QString now = rowPath(id);
        if (stayed.contains(name)) {
            QCOMPARE(now, oldPaths.value(name));
        } else {
            QCOMPARE(now, target + QLatin1Char('/') + name);
            // The folder being left keeps no file of a moved picture; one
            // left behind by an earlier move lies outside it and stays.
            QCOMPARE(QFile::exists(oldPaths.value(name)), QFileInfo(oldPaths.value(name)).path() != before);
        }
        QCOMPARE(analysisTab::md5Of(now), m_md5.value(name));
    }
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), moved);

    // What stayed still works: it opens through the library.
    if (!stayed.isEmpty()) {
        QVERIFY(m_session.openFromLibrary({m_session.id(stayed.first())}));
        QCOMPARE(analysisTab::currentPicture(area())->materialId(), m_session.id(stayed.first()));
        QCOMPARE(analysisTab::currentPicture(area())->fullPath(), oldPaths.value(stayed.first()).toStdString());
    }
}

void FrameLibraryMoveTest::openPicturesFollowTheMove()
{
    const QString transformer = QStringLiteral("Transformer.jpg");
    const QString frame = QStringLiteral("Window_frame.jpg");
    QVERIFY(m_session.openFromLibrary({m_session.id(transformer), m_session.id(frame)}));
    const QString target = m_folder + QStringLiteral("/moved-%1").arg(m_moves);
    QVERIFY(QDir().mkpath(target));
    const QString oldTransformer = rowPath(m_session.id(transformer));

    chooseLibraryFolder(target);
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(oldTransformer), 60000);
    QTRY_COMPARE(LocationsSetting().managePath(), target);
    QVERIFY(notices().isEmpty());
    m_session.frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));

    // Each card names its moved file; saves write there.
    for (int index = 0; index < 2; ++index) {
        QVERIFY(analysisTab::clickCard(area(), index));
        IRTakedMaterial *picture = analysisTab::currentPicture(area());
        QVERIFY(picture);
        const QString moved = rowPath(picture->materialId());
        QCOMPARE(QFileInfo(moved).path(), target);
        QCOMPARE(picture->fullPath(), moved.toStdString());
        QCOMPARE(strip()->currentItem()->data(FileListItem::PathRole).toString(), moved);
        const int rules = rulesInFile(moved);
        QVERIFY(rules > 0);
        QVERIFY(m_session.draw(2, {{0.3 + 0.2 * index, 0.3}}));
        area()->closeMessage();
        QTRY_VERIFY(!area()->messageTip());
        if (index == 0) {
            QVERIFY(m_session.pressSave());
        } else {
            // The close question's Yes saves too.
            m_session.answer = [](QDialog *dialog) {
                auto *question = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
                if (question && question->contentText() == WorkAreaWidget::tr("DoYouWantToSaveYourCQFFlwqKq"))
                    answerTipOnScreen(question, QStringLiteral("confirm"));
                else
                    dialog->reject();
            };
            m_session.analysisMenus()->getAction<TabWindow::FileMenu>(26)->trigger();
            m_session.answer = {};
            QTRY_COMPARE(strip()->count(), 1);
        }
        QTRY_VERIFY(area()->messageTip());
        QCOMPARE(m_session.messageText(), savedTo(moved));
        QCOMPARE(area()->messageTip()->state(), 0);
        QCOMPARE(rulesInFile(moved), rules + 1);
    }
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), examples.size());
}

// A library moved in part, then renamed with the library name's right menu:
// the pictures in the renamed folder follow it, the one left behind keeps
// naming its file and opens from there.
void FrameLibraryMoveTest::renameAfterPartialMove()
{
    const QString before = LocationsSetting().managePath();
    // The new folder bears the old one's name, in another folder.
    const QString parent = m_folder + QStringLiteral("/elsewhere");
    const QString target = parent + QLatin1Char('/') + QFileInfo(before).fileName();
    QVERIFY(QDir().mkpath(target));
    QStringList stayed;
    moveOntoSmallDisk(target, 2, stayed);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(stayed.size(), 1);
    QTRY_COMPARE(LocationsSetting().managePath(), target);
    QHash<QString, QString> paths;
    QHash<QString, QByteArray> md5;
    for (const QString &name : examples) {
        const QString path = rowPath(m_session.id(name));
        QCOMPARE(QFileInfo(path).path(), stayed.contains(name) ? before : target);
        paths.insert(name, path);
        md5.insert(name, analysisTab::md5Of(path));
    }

    // The library name's right menu, Rename, a new name typed and confirmed.
    MaterialsMgmt *library = m_session.library();
    QWidget *entry = library->collectionColumn()->ui.AllButton;
    QAction *rename = library->fileAction(MaterialsMgmt::RenameAction);
    QMenu *shown = nullptr;
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) -> QAction * {
        shown = menu;
        return menu->actions().contains(rename) ? rename : nullptr;
    });
    QString asked;
    m_session.answer = [&asked](QDialog *dialog) {
        auto *renaming = qobject_cast<AllCollectionRename *>(dialog);
        if (!renaming)
            return dialog->reject();
        asked = renaming->ui.NameEdit->text();
        renaming->ui.NameEdit->clear();
        QTest::keyClicks(renaming->ui.NameEdit, QStringLiteral("Renamed"));
        renaming->GetConfirmBtn()->click();
    };
    const QPoint at = entry->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, entry->mapToGlobal(at));
    QApplication::sendEvent(entry, &click);
    TesselControl::setSuppressedMenuHandler({});
    m_session.answer = {};
    QCOMPARE(shown, library->collectionColumn()->allCollectionMenu);
    QCOMPARE(asked, QFileInfo(before).fileName());
    const QString renamed = parent + QStringLiteral("/Renamed");
    QTRY_COMPARE(LocationsSetting().managePath(), renamed);
    QVERIFY(!QFileInfo::exists(target));

    // Every row names an existing file, whole: the moved ones in the renamed
    // folder, the one left behind where it stayed.
    MaterialManager *materials = findMaterialManager();
    for (const QString &name : examples) {
        const int id = m_session.id(name);
        const QString expected =
            stayed.contains(name) ? paths.value(name) : renamed + QLatin1Char('/') + name;
        QTRY_COMPARE(rowPath(id), expected);
        QCOMPARE(QString::fromStdString(materials->findMaterial(id)->getFileDir()), expected);
        QCOMPARE(analysisTab::md5Of(expected), md5.value(name));
    }

    // The picture left behind opens from its file.
    const int left = m_session.id(stayed.first());
    QVERIFY(m_session.openFromLibrary({left}));
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    QCOMPARE(picture->materialId(), left);
    QCOMPARE(picture->fullPath(), paths.value(stayed.first()).toStdString());
    QVERIFY(!picture->rules().empty());
}

void FrameLibraryMoveTest::moveWhileAnImportCopies()
{
    // The user's own pictures, imported with the Import button; their copies
    // into the library folder are held back until the move has started.
    const QStringList mine{QStringLiteral("Boiler.jpg"),         QStringLiteral("Breaker_panel.jpg"),
                           QStringLiteral("Cable_joint.jpg"),    QStringLiteral("Chimney.jpg"),
                           QStringLiteral("Coffee_cup.jpg"),     QStringLiteral("Electric_motor.jpg"),
                           QStringLiteral("Floor_heating.jpg"),  QStringLiteral("Radiator.jpg"),
                           QStringLiteral("Roof.jpg")};
    const QString incoming = m_folder + QStringLiteral("/incoming-%1").arg(m_moves);
    QVERIFY(QDir().mkpath(incoming));
    const QString before = LocationsSetting().managePath();
    const QString target = m_folder + QStringLiteral("/moved-%1").arg(m_moves);
    QVERIFY(QDir().mkpath(target));
    const int listed = m_session.library()->listModel()->rowCount();
    MaterialManager *materials = findMaterialManager();
    QHash<QString, QByteArray> libraryMd5;
    for (const QString &name : examples)
        libraryMd5.insert(name, analysisTab::md5Of(rowPath(m_session.id(name))));

    std::unique_lock<std::shared_mutex> held(MaterialManager::libraryFolderLock);
    m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    const QStringList sources = importExampleCopies(m_session.library(), incoming, mine);
    QCOMPARE(sources.size(), mine.size());
    QHash<QString, QByteArray> sourceMd5;
    for (const QString &source : sources)
        sourceMd5.insert(source, analysisTab::md5Of(source));
    QTRY_COMPARE_WITH_TIMEOUT(m_session.library()->listModel()->rowCount(), listed + mine.size(), 30000);
    chooseLibraryFolder(target);
    held.unlock();

    // The import closes and the move ends, in whatever order they meet.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::none_of(mine.begin(), mine.end(),
                     [&](const QString &name) {
                         const int id = materials->findIdByName(name.toStdString());
                         return id > 0 && materials->isAwaitingCopy(id);
                     }),
        60000);
    QTRY_COMPARE_WITH_TIMEOUT(LocationsSetting().managePath(), target, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!m_session.frame->findChild<CoverPage *>()->isBusy(), 60000);
    QVERIFY(notices().isEmpty());

    // Every file of the user's is whole.
    for (const QString &source : sources)
        QCOMPARE(analysisTab::md5Of(source), sourceMd5.value(source));
    // Every picture is in the library once, its row naming a whole file in
    // the new folder; no row and no file is left in the old one.
    for (const QString &name : examples + mine) {
        QSqlQuery query(m_session.database());
        query.prepare(QStringLiteral("SELECT file_dir FROM materials WHERE file_name = ?"));
        query.addBindValue(name);
        QVERIFY(query.exec());
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        QCOMPARE(rows, QStringList{target + QLatin1Char('/') + name});
        const QString source = incoming + QLatin1Char('/') + name;
        QCOMPARE(analysisTab::md5Of(rows.first()), mine.contains(name) ? sourceMd5.value(source) : libraryMd5.value(name));
    }
    QSqlQuery count(m_session.database());
    QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM materials")) && count.next());
    QCOMPARE(count.value(0).toInt(), examples.size() + mine.size());
    QCOMPARE(QDir(before).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), examples.size() + mine.size());
}

// A partial move, then a picture with the file name of one left behind
// imported into the new folder; the old folder goes away, Refresh finds its
// pictures missing, the folder comes back, and the program starts again.
// Every row names the file it named, no two rows name one file, and no file
// of the library changed.
void FrameLibraryMoveTest::returningPicturesKeepTheirOwnFiles()
{
    const QString before = LocationsSetting().managePath();
    const QString target = m_folder + QStringLiteral("/moved-%1").arg(m_moves);
    QVERIFY(QDir().mkpath(target));
    QStringList stayed;
    moveOntoSmallDisk(target, 2, stayed);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE(LocationsSetting().managePath(), target);
    // Left behind: the largest example, and any other picture too large.
    QList<int> left;
    const QHash<int, QString> afterMove = rowPaths();
    for (auto row = afterMove.begin(); row != afterMove.end(); ++row) {
        if (QFileInfo(row.value()).path() == before)
            left << row.key();
    }
    const int largest = m_session.id(stayed.first());
    QVERIFY(left.contains(largest));
    const QString leftName = QFileInfo(rowPath(largest)).fileName();

    // Another picture under that file name, imported: it lands in the new
    // folder under its own name.
    const QString incoming = m_folder + QStringLiteral("/incoming-same-name");
    QVERIFY(QDir().mkpath(incoming));
    const QString otherExample = examples.first() == stayed.first() ? examples.at(1) : examples.first();
    const QString source = incoming + QLatin1Char('/') + leftName;
    QVERIFY(QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + otherExample,
                        source));
    QVERIFY(analysisTab::md5Of(source) != analysisTab::md5Of(rowPath(largest)));
    m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    // The import asks about the name the library knows already: Confirm.
    bool asked = false;
    m_session.answer = [&asked](QDialog *dialog) {
        auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog);
        if (!question)
            return dialog->reject();
        question->show();
        if (!QTest::qWaitForWindowExposed(question))
            return dialog->reject();
        asked = true;
        QTest::mouseClick(question->GetConfirmBtn(), Qt::LeftButton);
    };
    importFiles(m_session.library(), {source});
    m_session.answer = {};
    QVERIFY(asked);
    int imported = 0;
    const auto landed = [&] {
        for (int id : rowPaths().keys()) {
            if (!afterMove.contains(id))
                imported = id;
        }
        return imported > 0 && rowPath(imported) == target + QLatin1Char('/') + leftName && rowFlag(imported) == 1
               && !findMaterialManager()->isAwaitingCopy(imported);
    };
    QTRY_VERIFY_WITH_TIMEOUT(landed(), 30000);

    // The old folder away for a moment: Refresh finds its pictures missing.
    const QString away = before + QStringLiteral("-away");
    QVERIFY(QDir().rename(before, away));
    QTest::mouseClick(m_session.library()->toolBar()->RefreshButton, Qt::LeftButton);
    for (int id : qAsConst(left))
        QTRY_COMPARE(rowFlag(id), 3);
    QVERIFY(QDir().rename(away, before));

    const QHash<int, QString> paths = rowPaths();
    QHash<QString, QByteArray> md5;
    for (const QString &folder : {before, target}) {
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            md5.insert(file.filePath(), analysisTab::md5Of(file.filePath()));
    }
    QVERIFY(m_session.restart());
    // The start reads the pictures that came back.
    for (int id : qAsConst(left))
        QTRY_COMPARE_WITH_TIMEOUT(rowFlag(id), 1, 30000);

    MaterialManager *materials = findMaterialManager();
    QSet<QString> named;
    for (auto row = paths.begin(); row != paths.end(); ++row) {
        const QString now = rowPath(row.key());
        QCOMPARE(now, row.value());
        QCOMPARE(QString::fromStdString(materials->findMaterial(row.key())->getFileDir()), now);
        const QString file = QFileInfo(now).canonicalFilePath();
        QVERIFY2(!file.isEmpty(), qPrintable(now));
        QVERIFY2(!named.contains(file), qPrintable(now));
        named.insert(file);
    }
    // No file changed, and the start made none.
    QStringList files;
    for (const QString &folder : {before, target}) {
        for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            files << file.filePath();
    }
    QStringList filesBefore = md5.keys();
    std::sort(files.begin(), files.end());
    std::sort(filesBefore.begin(), filesBefore.end());
    QCOMPARE(files, filesBefore);
    for (auto file = md5.begin(); file != md5.end(); ++file)
        QCOMPARE(analysisTab::md5Of(file.key()), file.value());
    QCOMPARE(analysisTab::md5Of(rowPath(imported)), analysisTab::md5Of(source));
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameLibraryMoveTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_library_move.moc"
