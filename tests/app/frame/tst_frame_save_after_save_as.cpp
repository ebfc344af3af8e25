// A library example analysed, saved through File > Save picture as under a
// typed name, changed again and saved with Ctrl+S or on closing its card:
// the copy the card names takes the change and the save says so; the
// library's original keeps its bytes and its library row. One file holds
// one picture: Save as onto a file open as another card or onto another
// library picture's file is refused, a library file opened from its folder
// is that library picture, and a picture whose import is still copying it
// writes nothing into the user's own file.
#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"
#include "LibraryAnalysisSession.h"
#include "tests/app/ui/materialsMgmt/LibraryFrame.h"
#include "tests/TipAnswer.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/picfile/MaterialParseFactory.h"
#include "app/control/takedMaterial/TakedPictureMakers.h"
#include "app/frame/TabWindow.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/PictureFileTargets.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>

using namespace Ovrana;

namespace {

const QStringList examples{QStringLiteral("Transformer.jpg"), QStringLiteral("Window_frame.jpg"),
                           QStringLiteral("Boiler.jpg")};

QByteArray md5Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result().toHex() : QByteArray();
}

QString saveFailed(const QString &reason)
{
    return WorkAreaWidget::tr("SaveFailed%1").arg(reason);
}

// Which picture a file holds: its shoot time, the MD5 of its photo and its
// rules, read afresh. Two pictures mixed in one file differ from both.
struct PictureInFile
{
    qint64 shootTime = -1;
    QByteArray photo;
    int rules = -1;
    bool operator==(const PictureInFile &other) const
    {
        return shootTime == other.shootTime && photo == other.photo && rules == other.rules;
    }
};

char *toString(const PictureInFile &facts)
{
    return QTest::toString(QStringLiteral("shot %1, photo %2, %3 rules")
                               .arg(facts.shootTime)
                               .arg(QString::fromLatin1(facts.photo))
                               .arg(facts.rules));
}

PictureInFile pictureIn(const QString &path)
{
    std::unique_ptr<TakedMaterial> parsed(defaultTakedPictureMakers().parse(path.toStdString()));
    auto *picture = dynamic_cast<IRTakedMaterial *>(parsed.get());
    if (!picture)
        return {};
    const TakedDataBlock photo = picture->getVisibleJpegBlock();
    return {picture->getCaptureInfo().shootTime,
            QCryptographicHash::hash(QByteArray(photo.bytes.data(), int(photo.bytes.size())),
                                     QCryptographicHash::Md5)
                .toHex(),
            int(picture->rules().size())};
}

PictureInFile withRules(PictureInFile facts, int added)
{
    facts.rules += added;
    return facts;
}

} // namespace

class FrameSaveAfterSaveAsTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameSaveAfterSaveAsTest(QString folder)
        : m_folder(folder)
        , m_session(std::move(folder), QStringLiteral("save-after-save-as-side"))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void saveWritesTheCopy_data();
    void saveWritesTheCopy();
    void saveAsOntoAnotherCardsFile_data();
    void saveAsOntoAnotherCardsFile();
    void saveAsOntoAnotherLibraryPicture_data();
    void saveAsOntoAnotherLibraryPicture();
    void libraryFileOpenedFromItsFolder();
    void importStillCopyingWritesNoSourceFile();
    void openPictureKeepsToItsOwnEntry_data();
    void openPictureKeepsToItsOwnEntry();

private:
    MateTakedAnlyzWidgetMag *window() const { return m_session.window(); }
    WorkAreaWidget *area() const { return m_session.area(); }
    ThumbnailWidget *strip() const { return m_session.strip(); }
    TakedCollection *work() const { return m_session.work(); }
    MaterialsMgmt *library() const { return m_session.library(); }
    TabWindow *analysisMenus() const { return m_session.analysisMenus(); }
    QString messageText() const { return area()->messageTip() ? area()->messageTip()->msgText() : QString(); }
    // What the library holds of the picture: its row and its rule rows.
    QStringList libraryRow(int id);
    bool openFromLibrary(int id);
    bool openFromLibrary(const std::vector<int> &ids);
    bool draw(int workMode, const QList<QPointF> &at);
    // The card at `index` shown on the canvas; its picture.
    IRTakedMaterial *show(int index);
    // File > Save picture as, `name` typed into the chooser in `folder`; a
    // question whether to replace a file is answered with Confirm.
    void saveAs(const QString &folder, const QString &name);
    // The tool bar's Save; true once its notice shows.
    bool save();
    // The library's Rename on the one ticked picture, `name` typed into its
    // editor and confirmed with Return.
    void renameInLibrary(int id, const QString &name);
    // The library's Delete on the one ticked picture, confirmed.
    void moveToTrash(int id);
    // The file the picture's row names.
    QString rowPath(int id) { return libraryRow(id).value(1); }

    QString m_folder;
    // Its answer takes the dialogs the window runs; set by the test.
    LibraryAnalysisSession m_session;
};

void FrameSaveAfterSaveAsTest::initTestCase()
{
    // The examples imported with the library's tool bar: copied into the
    // library folder, the library's own.
    QVERIFY(m_session.start(examples));
    for (const QString &name : examples) {
        QSqlQuery query(m_session.database());
        QVERIFY(query.prepare(QStringLiteral("SELECT file_dir FROM materials WHERE rowid = ?")));
        query.addBindValue(m_session.id(name));
        QVERIFY(query.exec() && query.next());
        QCOMPARE(QFileInfo(query.value(0).toString()).path(), m_session.libraryFolder());
    }
}

void FrameSaveAfterSaveAsTest::init()
{
    QVERIFY(m_session.clear());
}

void FrameSaveAfterSaveAsTest::cleanup()
{
    m_session.answer = {};
    FileChooser::setAnswer({});
}

void FrameSaveAfterSaveAsTest::cleanupTestCase()
{
    m_session.stop();
}

QStringList FrameSaveAfterSaveAsTest::libraryRow(int id)
{
    QStringList row;
    QSqlQuery query(m_session.database());
    query.prepare(QStringLiteral("SELECT file_name, file_dir, type, color, annotation_flag, modify_time FROM materials "
                                 "WHERE rowid = ?"));
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return {};
    for (int column = 0; column < 6; ++column)
        row << query.value(column).toString();
    query.prepare(QStringLiteral("SELECT rule_name, rule_color, alarm_type FROM material_extend_data "
                                 "WHERE materials_rowid = ?"));
    query.addBindValue(id);
    if (!query.exec())
        return {};
    while (query.next())
        row << QStringLiteral("%1 %2 %3").arg(query.value(0).toString(), query.value(1).toString(),
                                             query.value(2).toString());
    return row;
}

// Ticked in the library and sent with the tool bar's Analyse; true once
// they show in the analysis tab.
bool FrameSaveAfterSaveAsTest::openFromLibrary(const std::vector<int> &ids)
{
    m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    library()->listModel()->setCheckStates(Qt::Checked, ids);
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    QTest::mouseClick(library()->toolBar()->AnalysisButton, Qt::LeftButton);
    if (!QTest::qWaitFor([&ends] { return ends.count() == 1; }, 30000))
        return false;
    DiagramScene *scene = area()->workWidget()->infraredDiagram()->scene();
    return QTest::qWaitFor(
        [&] {
            return analysisTab::currentPicture(area()) && scene->pictureItem() && strip()->count() == int(ids.size());
        },
        30000);
}

bool FrameSaveAfterSaveAsTest::openFromLibrary(int id)
{
    return openFromLibrary(std::vector<int>{id});
}

IRTakedMaterial *FrameSaveAfterSaveAsTest::show(int index)
{
    m_session.frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    DiagramScene *scene = area()->workWidget()->infraredDiagram()->scene();
    WorkAreaWidget *analysis = area();
    const bool shown = analysisTab::clickCard(analysis, index) && QTest::qWaitFor([analysis, scene] {
        return analysisTab::currentPicture(analysis) && scene->pictureItem();
    }, 10000);
    return shown ? analysisTab::currentPicture(analysis) : nullptr;
}

void FrameSaveAfterSaveAsTest::saveAs(const QString &folder, const QString &name)
{
    bool chooserAsked = false;
    FileChooser::setAnswer([&](const FileChooser::Request &request) {
        return analysisTab::typeInChooser(request, folder, name, &chooserAsked);
    });
    m_session.answer = [](QDialog *dialog) {
        if (auto *question = qobject_cast<TesselControl::CModalTipDialog *>(dialog))
            answerTipOnScreen(question, QStringLiteral("confirm"));
        else
            dialog->reject();
    };
    area()->closeMessage();
    analysisMenus()->getAction<TabWindow::FileMenu>(17)->trigger();
    QTRY_VERIFY(area()->messageTip());
    FileChooser::setAnswer({});
    m_session.answer = {};
}

bool FrameSaveAfterSaveAsTest::save()
{
    area()->closeMessage();
    auto *button = window()->toolBar()->findChild<QAbstractButton *>(QStringLiteral("m_pSaveBtn"));
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return QTest::qWaitFor([this] { return area()->messageTip() != nullptr; }, 10000);
}

void FrameSaveAfterSaveAsTest::renameInLibrary(int id, const QString &name)
{
    m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    library()->listModel()->setCheckStates(Qt::Checked, {id});
    QAction *rename = library()->fileAction(MaterialsMgmt::RenameAction);
    QTRY_VERIFY(rename->isEnabled());
    rename->trigger();
    const auto openEditor = [this]() -> QLineEdit * {
        for (QLineEdit *edit : library()->materialView()->findChildren<QLineEdit *>()) {
            if (edit->isVisible() && edit->parentWidget()
                && edit->parentWidget()->objectName() == QLatin1String("qt_scrollarea_viewport"))
                return edit;
        }
        return nullptr;
    };
    QTRY_VERIFY(openEditor());
    QLineEdit *editor = openEditor();
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(libraryRow(id).value(0), name + QStringLiteral(".jpg"));
    library()->listModel()->setCheckStates(Qt::Unchecked, {id});
}

void FrameSaveAfterSaveAsTest::moveToTrash(int id)
{
    m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    library()->listModel()->setCheckStates(Qt::Checked, {id});
    int asked = 0;
    m_session.answer = [&asked](QDialog *dialog) {
        auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog);
        if (!question)
            return dialog->reject();
        ++asked;
        question->GetConfirmBtn()->click();
    };
    QTRY_VERIFY(library()->toolBar()->DeleteButton->isEnabled());
    QTest::mouseClick(library()->toolBar()->DeleteButton, Qt::LeftButton);
    m_session.answer = {};
    QCOMPARE(asked, 1);
    QTRY_COMPARE(findMaterialManager()->findMaterial(id)->getMaterialFlag(), int(MaterialFlagTrash));
}

// A rule drawn with the mouse at fractions of the picture.
bool FrameSaveAfterSaveAsTest::draw(int workMode, const QList<QPointF> &at)
{
    QList<QPoint> points;
    for (const QPointF &point : at)
        points << analysisTab::pictureAt(area(), point.x(), point.y());
    return analysisTab::drawRule(area(), window()->toolBar(), workMode, points);
}

void FrameSaveAfterSaveAsTest::saveWritesTheCopy_data()
{
    QTest::addColumn<QString>("example");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("road");
    QTest::newRow("offline, Ctrl+S") << QStringLiteral("Transformer.jpg") << 3 << QStringLiteral("shortcut");
    QTest::newRow("offline, closed and saved") << QStringLiteral("Transformer.jpg") << 3 << QStringLiteral("close");
    QTest::newRow("camera format, Ctrl+S") << QStringLiteral("Window_frame.jpg") << 2 << QStringLiteral("shortcut");
}

void FrameSaveAfterSaveAsTest::saveWritesTheCopy()
{
    QFETCH(QString, example);
    QFETCH(int, kind);
    QFETCH(QString, road);
    const int id = m_session.id(example);
    const QString original = m_folder + QStringLiteral("/library/") + example;
    const QByteArray originalMd5 = md5Of(original);
    const QStringList row = libraryRow(id);
    QVERIFY(!originalMd5.isEmpty() && !row.isEmpty());

    QVERIFY(openFromLibrary(id));
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    QCOMPARE(picture->materialId(), id);
    QCOMPARE(picture->pictureType(), kind);
    const int rules = int(picture->rules().size());
    QCOMPARE(rulesInFile(original), rules);

    // A rectangle, then File > Save picture as, "first" typed in the chooser.
    QVERIFY(draw(7, {{0.55, 0.55}, {0.9, 0.9}}));
    QTemporaryDir target;
    QVERIFY(target.isValid());
    bool chooserAsked = false;
    FileChooser::setAnswer([&](const FileChooser::Request &request) {
        return analysisTab::typeInChooser(request, target.path(), QStringLiteral("first"), &chooserAsked);
    });
    analysisMenus()->getAction<TabWindow::FileMenu>(17)->trigger();
    const QString copy = target.filePath(QStringLiteral("first.jpeg"));
    QTRY_VERIFY(QFile::exists(copy));
    QVERIFY(!chooserAsked);
    QTRY_VERIFY(messageText().startsWith(savedTo(copy).toHtmlEscaped()));
    QCOMPARE(strip()->currentItem()->text(), QStringLiteral("first.jpeg"));
    QCOMPARE(rulesInFile(copy), rules + 1);
    QCOMPARE(md5Of(original), originalMd5);

    // Something more: a point, saved as the road says.
    QVERIFY(draw(2, {{0.25, 0.3}}));
    QTRY_COMPARE(int(picture->rules().size()), rules + 2);
    area()->closeMessage();
    QTRY_VERIFY(!area()->messageTip());
    if (road == QLatin1String("shortcut")) {
        QApplication::setActiveWindow(m_session.frame.get());
        QVERIFY(QTest::qWaitForWindowActive(m_session.frame.get()));
        QTest::keyClick(m_session.frame->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    } else {
        int asked = 0;
        m_session.answer = [&](QDialog *dialog) {
            auto *question = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
            QVERIFY(question);
            QCOMPARE(question->contentText(), WorkAreaWidget::tr("DoYouWantToSaveYourCQFFlwqKq"));
            ++asked;
            answerTipOnScreen(question, QStringLiteral("confirm"));
        };
        analysisMenus()->getAction<TabWindow::FileMenu>(26)->trigger();
        QTRY_COMPARE(asked, 1);
        QTRY_COMPARE(strip()->count(), 0);
    }
    QTRY_VERIFY(area()->messageTip());
    const QString told = messageText();
    QCOMPARE(area()->messageTip()->state(), 0);
    // The library's original, its row and its rule rows are as they were.
    QCOMPARE(md5Of(original), originalMd5);
    QCOMPARE(libraryRow(id), row);
    // The copy the card names holds the change, and the save names it.
    QCOMPARE(rulesInFile(copy), rules + 2);
    QCOMPARE(told, savedTo(copy));
    QCOMPARE(QDir(target.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("first.jpeg")});
}

void FrameSaveAfterSaveAsTest::saveAsOntoAnotherCardsFile_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("fromLibrary");
    QTest::newRow("library pictures, offline") << QStringLiteral("Transformer.jpg") << QStringLiteral("Boiler.jpg")
                                               << true;
    QTest::newRow("library pictures, onto a camera-format file")
        << QStringLiteral("Window_frame.jpg") << QStringLiteral("Transformer.jpg") << true;
    QTest::newRow("files dropped from a folder") << QStringLiteral("Transformer.jpg") << QStringLiteral("Boiler.jpg")
                                                 << false;
}

// Two cards open; Save as on the second onto the first's file is refused by
// name, and a save through each card then writes each picture into its
// own file, with nothing of the other.
void FrameSaveAfterSaveAsTest::saveAsOntoAnotherCardsFile()
{
    QFETCH(QString, held);
    QFETCH(QString, saved);
    QFETCH(bool, fromLibrary);
    QTemporaryDir plain;
    QVERIFY(plain.isValid());
    const QString folder = fromLibrary ? m_folder + QStringLiteral("/library") : plain.path();
    const QString heldPath = fromLibrary ? folder + QLatin1Char('/') + held : analysisTab::copyExample(folder, held);
    const QString savedPath = fromLibrary ? folder + QLatin1Char('/') + saved : analysisTab::copyExample(folder, saved);
    const PictureInFile heldBefore = pictureIn(heldPath);
    const PictureInFile savedBefore = pictureIn(savedPath);
    QVERIFY(heldBefore.rules > 0 && savedBefore.rules > 0 && !(heldBefore == savedBefore));

    if (fromLibrary) {
        QVERIFY(openFromLibrary({m_session.id(held), m_session.id(saved)}));
    } else {
        m_session.frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
        for (const QString &path : {heldPath, savedPath}) {
            const int before = strip()->count();
            analysisTab::dropFile(area(), path);
            QTRY_COMPARE_WITH_TIMEOUT(strip()->count(), before + 1, 30000);
            QVERIFY(QTest::qWaitFor([this] { return !work()->isParsing(); }, 20000));
        }
    }
    const auto cardOf = [this](const QString &path) {
        for (int index = 0; index < strip()->count(); ++index) {
            TakedMaterial *picture = work()->getTakedMaterial(int(strip()->itemAt(index)->takedId()));
            if (picture && QString::fromStdString(picture->fullPath()) == path)
                return index;
        }
        return -1;
    };
    const int heldCard = cardOf(heldPath);
    const int savedCard = cardOf(savedPath);
    QVERIFY(heldCard >= 0 && savedCard >= 0);
    const QByteArray heldMd5 = analysisTab::md5Of(heldPath);

    // A point on the second card, then Save as onto the first card's file.
    IRTakedMaterial *second = show(savedCard);
    QVERIFY(second);
    QVERIFY(draw(2, {{0.3, 0.3}}));
    saveAs(folder, held);
    const QString heldName = QString::fromStdString(work()->getTakedMaterial(int(strip()->itemAt(heldCard)->takedId()))
                                                        ->fileName());
    QCOMPARE(messageText(), PictureFileTargets::tr("TheFile%1IsOpenInTheAnalysisAs%2")
                                .arg(QDir::toNativeSeparators(heldPath), heldName));
    QCOMPARE(area()->messageTip()->state(), 2);
    QCOMPARE(analysisTab::md5Of(heldPath), heldMd5);
    QCOMPARE(strip()->count(), 2);
    QCOMPARE(QString::fromStdString(second->fullPath()), savedPath);
    QVERIFY(second->isModified());

    // A rectangle on the first card; each card saved in turn.
    IRTakedMaterial *first = show(heldCard);
    QVERIFY(first);
    QVERIFY(draw(7, {{0.55, 0.55}, {0.9, 0.9}}));
    QVERIFY(save());
    QCOMPARE(messageText(), savedTo(heldPath));
    QVERIFY(show(savedCard) == second);
    QVERIFY(save());
    QCOMPARE(messageText(), savedTo(savedPath));
    QCOMPARE(pictureIn(heldPath), withRules(heldBefore, 1));
    QCOMPARE(pictureIn(savedPath), withRules(savedBefore, 1));
}

void FrameSaveAfterSaveAsTest::saveAsOntoAnotherLibraryPicture_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("an offline picture") << QStringLiteral("Boiler.jpg");
    QTest::newRow("a camera-format picture") << QStringLiteral("Window_frame.jpg");
}

// Save as onto the file of a library picture that is not open is refused
// by name: the file, its library row and rule rows stay as they were.
void FrameSaveAfterSaveAsTest::saveAsOntoAnotherLibraryPicture()
{
    QFETCH(QString, target);
    const QString folder = m_folder + QStringLiteral("/library");
    const QString targetPath = folder + QLatin1Char('/') + target;
    const QString ownPath = folder + QStringLiteral("/Transformer.jpg");
    const QByteArray targetMd5 = analysisTab::md5Of(targetPath);
    const QByteArray ownMd5 = analysisTab::md5Of(ownPath);
    const QStringList row = libraryRow(m_session.id(target));
    QVERIFY(!targetMd5.isEmpty() && !row.isEmpty());

    QVERIFY(openFromLibrary(m_session.id(QStringLiteral("Transformer.jpg"))));
    IRTakedMaterial *picture = analysisTab::currentPicture(area());
    const QString card = strip()->currentItem()->text();
    QVERIFY(draw(2, {{0.4, 0.6}}));
    saveAs(folder, target);
    QCOMPARE(messageText(), PictureFileTargets::tr("TheFile%1BelongsToTheLibraryPicture%2")
                                .arg(QDir::toNativeSeparators(targetPath), target));
    QCOMPARE(area()->messageTip()->state(), 2);
    QCOMPARE(analysisTab::md5Of(targetPath), targetMd5);
    QCOMPARE(libraryRow(m_session.id(target)), row);
    QCOMPARE(analysisTab::md5Of(ownPath), ownMd5);
    QCOMPARE(QString::fromStdString(picture->fullPath()), ownPath);
    QCOMPARE(strip()->currentItem()->text(), card);
}

// The library's file dropped on the analysis is that library picture: its
// save writes the library's rule rows as a save through the library does,
// and the library opens it again with the new rule.
void FrameSaveAfterSaveAsTest::libraryFileOpenedFromItsFolder()
{
    const QString name = QStringLiteral("Boiler.jpg");
    const int id = m_session.id(name);
    const QString path = m_folder + QStringLiteral("/library/") + name;
    const int rules = pictureIn(path).rules;
    m_session.frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    analysisTab::dropFile(area(), path);
    QTRY_COMPARE_WITH_TIMEOUT(strip()->count(), 1, 30000);
    QVERIFY(QTest::qWaitFor([this] { return !work()->isParsing(); }, 20000));
    IRTakedMaterial *picture = show(0);
    QVERIFY(picture);
    QCOMPARE(picture->materialId(), id);

    QVERIFY(draw(7, {{0.1, 0.1}, {0.4, 0.4}}));
    QVERIFY(save());
    QCOMPARE(messageText(), savedTo(path));
    QCOMPARE(pictureIn(path).rules, rules + 1);
    // One rule row per rule of the file, as a save through the library writes.
    QCOMPARE(libraryRow(id).size() - 6, rules + 1);

    strip()->removeItem(strip()->itemAt(0));
    QTRY_VERIFY(work()->isEmpty());
    QVERIFY(openFromLibrary(id));
    QCOMPARE(int(analysisTab::currentPicture(area())->rules().size()), rules + 1);
}

// While an import still copies a picture into the library, the picture
// names the user's file: a save or colour tag from the analysis is refused
// and the library's colour tag waits for the copy. Once the copy landed,
// the tag is in the copy and the library, and a save writes the copy.
void FrameSaveAfterSaveAsTest::importStillCopyingWritesNoSourceFile()
{
    const QString name = QStringLiteral("Floor_heating.jpg");
    const QString incoming = m_folder + QStringLiteral("/incoming");
    QVERIFY(QDir().mkpath(incoming));
    const QString source = incoming + QLatin1Char('/') + name;
    const int listed = library()->listModel()->rowCount();

    // Copies into the library folder wait while a folder change holds it.
    std::unique_lock<std::shared_mutex> held(MaterialManager::libraryFolderLock);
    m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    QVERIFY(!importExampleCopies(library(), incoming, {name}).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(library()->listModel()->rowCount(), listed + 1, 30000);
    const QByteArray sourceMd5 = analysisTab::md5Of(source);
    const int rules = pictureIn(source).rules;
    MaterialManager *materials = findMaterialManager();
    const int id = materials->findIdByName(name.toStdString());
    QVERIFY(id > 0);
    QVERIFY(materials->isAwaitingCopy(id));

    QVERIFY(openFromLibrary(id));
    QVERIFY(draw(2, {{0.5, 0.5}}));
    const QString refusal = saveFailed(WorkAreaWidget::tr("ThePicture%1IsStillBeingImported").arg(name));
    QVERIFY(save());
    QCOMPARE(messageText(), refusal);
    area()->closeMessage();
    ToolBar *bar = window()->toolBar();
    QTest::mouseClick(bar->findChild<QAbstractButton *>(QStringLiteral("m_pTagBtn")), Qt::LeftButton);
    QTest::mouseClick(bar->colorTagOperate()->G_Button, Qt::LeftButton);
    QTRY_COMPARE(messageText(), refusal);
    m_session.frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    library()->listModel()->setCheckStates(Qt::Checked, {id});
    QTest::mouseClick(library()->toolBar()->ColorTagBtn, Qt::LeftButton);
    QTest::mouseClick(library()->toolBar()->colorTagPopup()->R_Button, Qt::LeftButton);
    QTRY_COMPARE(materials->findMaterial(id)->getColorTag(), ColorTagRed);
    QTest::qWait(500);
    QCOMPARE(analysisTab::md5Of(source), sourceMd5);

    held.unlock();
    QTRY_VERIFY_WITH_TIMEOUT(!materials->isAwaitingCopy(id), 30000);
    const QStringList row = libraryRow(id);
    QVERIFY(!row.isEmpty());
    const QString copy = row.at(1);
    QCOMPARE(QFileInfo(copy).path(), m_folder + QStringLiteral("/library"));
    QCOMPARE(row.at(3), QString::number(ColorTagRed));
    std::unique_ptr<TakedMaterial> landed(defaultTakedPictureMakers().parse(copy.toStdString()));
    QVERIFY(landed);
    std::string texts[2];
    landed->getFileRemarkTexts(texts);
    QCOMPARE(texts[0], std::string("Red"));

    // The card follows the copy.
    QVERIFY(show(0));
    QVERIFY(save());
    QCOMPARE(messageText(), savedTo(copy));
    QCOMPARE(pictureIn(copy).rules, rules + 1);
    QCOMPARE(analysisTab::md5Of(source), sourceMd5);
}

void FrameSaveAfterSaveAsTest::openPictureKeepsToItsOwnEntry_data()
{
    // How another library picture comes to bear the open picture's name.
    QTest::addColumn<QString>("example");
    QTest::addColumn<QString>("road");
    QTest::newRow("renamed, camera format") << QStringLiteral("Window_frame.jpg") << QStringLiteral("rename");
    QTest::newRow("trashed and imported again, offline") << QStringLiteral("Transformer.jpg")
                                                         << QStringLiteral("reimport");
}

// An open library picture's colour tag and save reach its own library entry
// and file, whichever picture bears its name in the library by then.
void FrameSaveAfterSaveAsTest::openPictureKeepsToItsOwnEntry()
{
    QFETCH(QString, example);
    QFETCH(QString, road);
    const int id = m_session.id(example);
    const QString path = rowPath(id);
    // Only this picture ticked: an earlier test may leave its own.
    library()->listModel()->setCheckStates(Qt::Unchecked, library()->listModel()->checkedMaterialIds());
    QVERIFY(openFromLibrary(id));
    const int rules = int(analysisTab::currentPicture(area())->rules().size());
    MaterialManager *materials = findMaterialManager();

    // Another picture takes the name the open one was opened under.
    int other = 0;
    if (road == QLatin1String("rename")) {
        const QString renamed = QStringLiteral("Boiler.jpg");
        other = m_session.id(renamed);
        renameInLibrary(id, QStringLiteral("WF_old"));
        renameInLibrary(other, QFileInfo(example).completeBaseName());
    } else {
        moveToTrash(id);
        const QString again = m_folder + QStringLiteral("/again");
        QVERIFY(QDir().mkpath(again));
        QVERIFY(!importExampleCopies(library(), again, {example}).isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT((other = materials->findIdByName(example.toStdString())) > 0, 30000);
        QVERIFY(other != id);
        QTRY_VERIFY_WITH_TIMEOUT(!materials->isAwaitingCopy(other) && QFile::exists(rowPath(other)), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(libraryRow(other).value(0), example, 30000);
    }
    const QString otherPath = rowPath(other);
    QVERIFY(!otherPath.isEmpty() && otherPath != path);
    QTRY_COMPARE(libraryRow(other).value(0), example);
    const QByteArray otherMd5 = md5Of(otherPath);
    const QStringList otherRow = libraryRow(other);
    const int otherTag = materials->findMaterial(other)->getColorTag();
    QVERIFY(otherTag != ColorTagGreen);

    // The open card: the green tag, a point and Ctrl+S.
    QVERIFY(show(0));
    QCOMPARE(analysisTab::currentPicture(area())->materialId(), id);
    area()->closeMessage();
    ToolBar *bar = window()->toolBar();
    QTest::mouseClick(bar->findChild<QAbstractButton *>(QStringLiteral("m_pTagBtn")), Qt::LeftButton);
    QTest::mouseClick(bar->colorTagOperate()->G_Button, Qt::LeftButton);
    QTRY_COMPARE(messageText(), WorkAreaWidget::tr("SaveSuccess"));
    QVERIFY(draw(2, {{0.4, 0.6}}));
    area()->closeMessage();
    QVERIFY(m_session.pressSave());
    QTRY_COMPARE(messageText(), savedTo(path));

    // Its own file and entry have both.
    QTRY_COMPARE(libraryRow(id).value(3), QString::number(ColorTagGreen));
    QTRY_COMPARE(libraryRow(id).size() - 6, rules + 1);
    QCOMPARE(materials->findMaterial(id)->getColorTag(), ColorTagGreen);
    QCOMPARE(rulesInFile(path), rules + 1);
    std::unique_ptr<TakedMaterial> saved(defaultTakedPictureMakers().parse(path.toStdString()));
    QVERIFY(saved);
    std::string texts[2];
    saved->getFileRemarkTexts(texts);
    QCOMPARE(texts[0], std::string("Green"));

    // The picture bearing its old name is as it was: file, row and tag.
    QCOMPARE(md5Of(otherPath), otherMd5);
    QCOMPARE(libraryRow(other), otherRow);
    QCOMPARE(int(materials->findMaterial(other)->getColorTag()), otherTag);
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameSaveAfterSaveAsTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_save_after_save_as.moc"
