// An open library picture with an unsaved rule deleted for good, through the
// picture's right menu or through the trash emptied: the question names it,
// its card closes with it, and a picture imported afterwards gets an id of
// its own. Added to the working collection, the new entry opens its own file
// with its own rules and temperatures, and the grid files it under its own
// date.
#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"
#include "LibraryAnalysisSession.h"
#include "tests/app/ui/materialsMgmt/LibraryFrame.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/TakedPictureMakers.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/model/materialInfoListModel/MaterialSortFilterProxyModel.h"
#include "app/model/materialInfoListModel/ProxyModelManager.h"
#include "app/model/materialInfoListModel/ShootDateKey.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QCryptographicHash>
#include <QMenu>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTranslator>
#include <QtTest>

#include <cstdint>
#include <map>
#include <memory>

using namespace Ovrana;

namespace {

const QStringList examples{QStringLiteral("Transformer.jpg"), QStringLiteral("Window_frame.jpg"),
                           QStringLiteral("Boiler.jpg")};

// A count of -1 means that no plural form is chosen; a count of 0 or more picks the form for that
// number.
QString text(const char *key, int count = -1)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key, nullptr, count);
}

// What a file holds: its shoot time, the MD5 of its photo and its rules by
// name, read afresh.
struct PictureFacts
{
    // Stays at -1 when a file could not be read, which the test tells apart by asking for a time
    // above 0.
    std::int64_t shootTime = -1;
    QByteArray photo;
    QStringList rules;
    bool operator==(const PictureFacts &other) const
    {
        return shootTime == other.shootTime && photo == other.photo && rules == other.rules;
    }
};

// QCOMPARE finds this overload through the argument's type and prints both sides with it on a
// mismatch. The test library frees the returned text.
char *toString(const PictureFacts &facts)
{
    return QTest::toString(QStringLiteral("shot %1, photo %2, rules %3")
                               .arg(facts.shootTime)
                               .arg(QString::fromLatin1(facts.photo), facts.rules.join(QLatin1Char(','))));
}

// Used for an open picture and for one read from disk, so the two can be compared directly. The
// rule names follow the order of the picture's rule map, and the comparison depends on that order.
PictureFacts factsOf(IRTakedMaterial &picture)
{
    PictureFacts facts;
    facts.shootTime = picture.getCaptureInfo().shootTime;
    const TakedDataBlock photo = picture.getVisibleJpegBlock();
    facts.photo = QCryptographicHash::hash(QByteArray(photo.bytes.data(), int(photo.bytes.size())),
                                           QCryptographicHash::Md5)
                      .toHex();
    for (const auto &entry : picture.rules())
        facts.rules << QString::fromStdString(entry.second->getSettings().name);
    return facts;
}

// The parsed object lives only inside this call, so the facts are returned by value. A file that
// gives no infrared picture returns the default facts, with a time of -1.
PictureFacts factsInFile(const QString &path)
{
    std::unique_ptr<TakedMaterial> parsed(defaultTakedPictureMakers().parse(path.toStdString()));
    auto *picture = dynamic_cast<IRTakedMaterial *>(parsed.get());
    return picture ? factsOf(*picture) : PictureFacts();
}

// The highest temperature of each rule of the picture, as the analysis
// measured it.
std::map<int, float> maxima(IRTakedMaterial &picture)
{
    std::map<int, float> values;
    for (const auto &entry : picture.rules()) {
        RuleResult result;
        entry.second->getResultValues(result);
        values[entry.first] = result.maxTemperature;
    }
    return values;
}

} // namespace

class FrameDeletedOpenPictureTest : public QObject
{
    Q_OBJECT

public:
    // The folder is copied into m_folder before it is moved into the session. This relies on
    // m_folder being declared ahead of m_session, because members are initialised in the order of
    // their declaration.
    explicit FrameDeletedOpenPictureTest(QString folder)
        : m_folder(folder)
        , m_session(std::move(folder), QStringLiteral("deleted-open-picture-side"))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void deletedPictureLeavesItsIdBehind_data();
    void deletedPictureLeavesItsIdBehind();

private:
    WorkAreaWidget *area() const { return m_session.area(); }
    ThumbnailWidget *strip() const { return m_session.strip(); }
    TakedCollection *work() const { return m_session.work(); }
    MaterialsMgmt *library() const { return m_session.library(); }
    QString rowValue(const QString &select, int id);
    int newestId();
    // A right click on the picture's card in the grid, `entry` chosen from
    // the menu that shows; false when no card or no such entry shows.
    bool chooseFromPictureMenu(int id, QAction *entry);
    // The date group of the grid that shows the picture, or null.
    MaterialSortFilterProxyModel *groupOf(int id) const;

    QString m_folder;
    LibraryAnalysisSession m_session;
    QTranslator m_english;
};

void FrameDeletedOpenPictureTest::initTestCase()
{
    // Installed before the session starts, because the test later compares a question with its
    // English wording.
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    QVERIFY(m_session.start(examples));
}

void FrameDeletedOpenPictureTest::init()
{
    // Both rows share one session, so open pictures, the badge and waiting tips are cleared before
    // each of them.
    QVERIFY(m_session.clear());
    m_session.frame->clearAnalysisBadge();
    takeTips(library());
}

void FrameDeletedOpenPictureTest::cleanup()
{
    // The answer refers to a list that is local to the test function. A failed check returns
    // without resetting it, so it is dropped here before another dialog could call it.
    m_session.answer = {};
    TesselControl::setSuppressedMenuHandler({});
}

void FrameDeletedOpenPictureTest::cleanupTestCase()
{
    m_session.stop();
}

// Runs a query with a single placeholder for the id. A failed query and a missing row both give an
// empty text, so a count that is expected to be "0" cannot be met by a query that failed.
QString FrameDeletedOpenPictureTest::rowValue(const QString &select, int id)
{
    QSqlQuery query(m_session.database());
    query.prepare(select);
    query.addBindValue(id);
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

int FrameDeletedOpenPictureTest::newestId()
{
    QSqlQuery query(m_session.database());
    // On an empty table max() gives NULL, which becomes 0, the same as for a failed query.
    return query.exec(QStringLiteral("SELECT max(rowid) FROM materials")) && query.next() ? query.value(0).toInt() : 0;
}

bool FrameDeletedOpenPictureTest::chooseFromPictureMenu(int id, QAction *entry)
{
    m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    // The other ticks are taken off first, so the command acts on this picture alone.
    library()->listModel()->setCheckStates(Qt::Unchecked, library()->listModel()->checkedMaterialIds());
    library()->listModel()->setCheckStates(Qt::Checked, {id});
    // The commands follow the ticks once their burst is over.
    if (!entry || !QTest::qWaitFor([&] { return entry->isEnabled() && groupOf(id); }, 10000))
        return false;
    // The menu that showed is checked for the entry too, so an entry missing from it is reported
    // as false and not taken for a choice.
    const QMenu *shown = choosePictureMenuEntry(library(), id, entry);
    return shown && shown->actions().contains(entry);
}

// Goes through the rows each date group shows, so a picture that is filtered out, or not yet in
// the grid, gives null. Callers poll it for that reason.
MaterialSortFilterProxyModel *FrameDeletedOpenPictureTest::groupOf(int id) const
{
    for (MaterialSortFilterProxyModel *group : library()->materialView()->proxyModelManager()->groups()) {
        // A group without a source model has no rows to offer and is passed over.
        for (int row = 0; group->sourceModel() && row < group->rowCount(); ++row) {
            if (group->index(row, 0).data(MaterialIdRole).toInt() == id)
                return group;
        }
    }
    return nullptr;
}

void FrameDeletedOpenPictureTest::deletedPictureLeavesItsIdBehind_data()
{
    // Chooses between the two ways of deleting: straight from the picture's menu, or into the
    // trash and then by emptying it.
    QTest::addColumn<bool>("throughTrash");
    // Neither file is among the examples the session starts with, so looking it up by name cannot
    // find one of those.
    QTest::addColumn<QString>("imported");
    QTest::newRow("right menu, delete completely") << false << QStringLiteral("Floor_heating.jpg");
    QTest::newRow("delete, then the trash emptied") << true << QStringLiteral("Chimney.jpg");
}

void FrameDeletedOpenPictureTest::deletedPictureLeavesItsIdBehind()
{
    QFETCH(bool, throughTrash);
    QFETCH(QString, imported);
    MaterialManager *materials = findMaterialManager();

    // The newest picture, open with a rectangle drawn and not saved.
    const int deleted = newestId();
    // The path and name are read now because the row they come from is gone after the deletion.
    const QString deletedPath = rowValue(QStringLiteral("SELECT file_dir FROM materials WHERE rowid = ?"), deleted);
    const QString deletedName = rowValue(QStringLiteral("SELECT file_name FROM materials WHERE rowid = ?"), deleted);
    QVERIFY(QFile::exists(deletedPath));
    QVERIFY(m_session.openFromLibrary({deleted}));
    IRTakedMaterial *open = analysisTab::currentPicture(area());
    // Ties the open picture to the library entry, so what follows is known to concern the id that
    // will be deleted.
    QCOMPARE(open->materialId(), deleted);
    QVERIFY(m_session.draw(7, {{0.55, 0.55}, {0.9, 0.9}}));
    QVERIFY(open->isModified());
    // Kept as plain numbers because the picture object does not survive the deletion. They are
    // compared with the new picture's temperatures at the end.
    const std::map<int, float> deletedMaxima = maxima(*open);

    // Every question the library asks is confirmed; what it said is kept.
    QStringList asked;
    m_session.answer = [&asked](QDialog *dialog) {
        auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog);
        // A dialog of another kind is turned down, so it can neither block the run nor be
        // confirmed by accident.
        if (!question)
            return dialog->reject();
        // The question stands in one of two widgets, and the one meant to be visible holds the
        // text. Visibility is asked relative to the dialog, so the answer is right even if the
        // dialog itself is not on screen.
        asked << (question->pixmapMsg->isVisibleTo(question) ? question->pixmapMsg->text()
                                                             : question->pixmapLongMsg->toPlainText());
        question->GetConfirmBtn()->click();
    };
    QString question;
    if (throughTrash) {
        m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
        library()->listModel()->setCheckStates(Qt::Checked, {deleted});
        QTRY_VERIFY(library()->toolBar()->DeleteButton->isEnabled());
        QTest::mouseClick(library()->toolBar()->DeleteButton, Qt::LeftButton);
        // The first delete only marks the picture as trash: the entry and its id still exist, so
        // its card must stay open.
        QTRY_COMPARE(materials->findMaterial(deleted)->getMaterialFlag(), int(MaterialFlagTrash));
        // In the trash the picture is still open as it was.
        QCOMPARE(strip()->count(), 1);
        QTest::mouseClick(library()->collectionColumn()->ui.TrashButton, Qt::LeftButton);
        Collection *trash = findCollectionManager()->getTrashCollection();
        QTRY_COMPARE(library()->listModel()->currentCollection(), trash);
        // Emptying works on the whole trash, so the trash must hold this picture and nothing else
        // for the checks on the question and the deletion to fit.
        QTRY_COMPARE(trash->getMaterialIds(), std::vector<int>{deleted});
        // Offered once the trash's pictures show.
        QTRY_VERIFY(library()->toolBar()->ClearnButton->isVisible() && library()->toolBar()->ClearnButton->isEnabled());
        QTest::mouseClick(library()->toolBar()->ClearnButton, Qt::LeftButton);
        question = text("TheRecycleBinWillBeEnkJXwxsf");
    } else {
        QVERIFY(chooseFromPictureMenu(deleted, library()->fileAction(MaterialsMgmt::DeleteCompletelyAction)));
        question = text("OpenWithUnsavedChanges%1", 1).arg(deletedName) + QLatin1Char(' ')
                   + text("TheMaterialInformatiUAPtGBqg");
    }
    // On the trash path the sentence about unsaved changes goes in front of the trash question, so
    // both paths expect the picture's name first.
    if (throughTrash)
        question = text("OpenWithUnsavedChanges%1", 1).arg(deletedName) + QLatin1Char(' ') + question;
    QTRY_VERIFY2(!materials->findMaterial(deleted), qPrintable(asked.join(QLatin1Char('\n'))));
    // The handler has done its work once the entry is gone. From here on no question should be
    // confirmed unseen.
    m_session.answer = {};
    // Only the last question is compared, as moving the picture to the trash may have asked one
    // before it.
    QCOMPARE(asked.last(), question);
    QVERIFY(asked.last().startsWith(deletedName + QStringLiteral(" is open in the analysis with unsaved changes")));

    // The picture, its file and its card are gone.
    QCOMPARE(rowValue(QStringLiteral("SELECT count(*) FROM materials WHERE rowid = ?"), deleted), QStringLiteral("0"));
    QVERIFY(!QFile::exists(deletedPath));
    // The card closes as a result of the deletion and may do so a little later, so it is polled
    // before the working collection is checked.
    QTRY_COMPARE(strip()->count(), 0);
    QVERIFY(work()->isEmpty());
    // The grid still shows the trash on this path. Without going back to all pictures the imported
    // one would not appear in it.
    if (throughTrash)
        QTest::mouseClick(library()->collectionColumn()->ui.AllButton, Qt::LeftButton);

    // Another picture imported: an id of its own, its own file.
    const QString incoming = m_folder + QStringLiteral("/incoming-") + QFileInfo(imported).completeBaseName();
    QVERIFY(QDir().mkpath(incoming));
    m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    const QStringList copies = importExampleCopies(library(), incoming, {imported});
    QCOMPARE(copies.size(), 1);
    int fresh = 0;
    // The id is assigned inside the polled condition, so the lookup is repeated until the name is
    // known and `fresh` then holds the result.
    QTRY_VERIFY_WITH_TIMEOUT((fresh = materials->findIdByName(imported.toStdString())) > 0, 30000);
    // Knowing the id is not enough: the file must have been copied and the row written before its
    // path can be read from the database.
    QTRY_VERIFY_WITH_TIMEOUT(!materials->isAwaitingCopy(fresh), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(rowValue(QStringLiteral("SELECT file_name FROM materials WHERE rowid = ?"), fresh),
                              imported, 30000);
    // SQLite by default gives a new row the highest rowid plus one. With ids 1 to 3 and 3 deleted,
    // the next would be 3 again, so a strictly greater id shows that the old one was not handed
    // out a second time.
    QVERIFY(fresh > deleted);
    const QString freshPath = rowValue(QStringLiteral("SELECT file_dir FROM materials WHERE rowid = ?"), fresh);
    QCOMPARE(QFileInfo(freshPath).path(), m_session.libraryFolder());
    // The library holds a copy in its own folder, and that copy must match the imported file byte
    // for byte.
    QCOMPARE(analysisTab::md5Of(freshPath), analysisTab::md5Of(copies.first()));
    // Kept for the last check, which shows that adding and opening the picture did not write to
    // its file.
    const QByteArray freshMd5 = analysisTab::md5Of(freshPath);
    const PictureFacts inFile = factsInFile(freshPath);
    // Facts from a file that could not be read would make the later comparisons worthless, so a
    // real time and a photo are required first.
    QVERIFY(inFile.shootTime > 0 && !inFile.photo.isEmpty());

    // The grid files it under its own shoot date.
    QTRY_VERIFY(groupOf(fresh));
    QCOMPARE(groupOf(fresh)->compareDate(shootDateTime(materials->findMaterial(fresh)->getShootTime())), 0);
    // The grid takes the date from the library entry, so the entry's time is compared with the one
    // in the file. Otherwise the right group could come from a wrong time.
    QCOMPARE(materials->findMaterial(fresh)->getShootTime(), inFile.shootTime);

    // Right menu > Add to working collection: it opens, as a picture not
    // open before, and shows its own file, rules and temperatures.
    takeTips(library());
    // The spy is connected before the command is chosen, as the signal could otherwise pass before
    // anyone listens.
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    QVERIFY(chooseFromPictureMenu(fresh, library()->fileAction(MaterialsMgmt::AddToWorkingAction)));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 30000);
    QTRY_VERIFY(!work()->isParsing());
    // All tips are joined into one text, so an extra tip fails the comparison just as a missing
    // one does.
    QCOMPARE(takeTips(library()).join(QLatin1Char('|')), "0:" + text("TheSelectedValidMateJlVHHTzs", 1));
    QCOMPARE(strip()->count(), 1);
    m_session.frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    QVERIFY(analysisTab::clickCard(area(), 0));
    // The current picture can be set before the scene has drawn it, so both are awaited.
    QTRY_VERIFY(analysisTab::currentPicture(area()) && area()->workWidget()->infraredDiagram()->scene()->pictureItem());
    IRTakedMaterial *shown = analysisTab::currentPicture(area());
    QCOMPARE(shown->materialId(), fresh);
    QCOMPARE(QString::fromStdString(shown->fullPath()), freshPath);
    QVERIFY(!shown->isModified());
    // The open picture must match its file in shoot time, photo and rule names, so nothing of the
    // deleted picture, such as its rectangle, may have come along.
    QCOMPARE(factsOf(*shown), inFile);
    QVERIFY(maxima(*shown) != deletedMaxima);
    QCOMPARE(strip()->currentItem()->text(), QFileInfo(imported).completeBaseName());
    QCOMPARE(analysisTab::md5Of(freshPath), freshMd5);
}

int main(int argc, char *argv[])
{
    // The folder exists only once the callback runs, so the test object, and the session inside
    // it, are built there and destroyed when qExec has returned.
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameDeletedOpenPictureTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_deleted_open_picture.moc"
