// A library example analysed, saved through File > Save picture as under a
// typed name, changed again and saved with Ctrl+S or on closing its card:
// the copy the card names takes the change and the save says so; the
// library's original keeps its bytes and its library row.
#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"
#include "tests/app/ui/materialsMgmt/LibraryFrame.h"
#include "tests/TipAnswer.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/picfile/MaterialParseFactory.h"
#include "app/frame/TabWindow.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Ovrana;

namespace {

const QStringList examples{QStringLiteral("Transformer.jpg"), QStringLiteral("Window_frame.jpg")};
const char *const sideConnection = "save-after-save-as-side";

QByteArray md5Of(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Md5);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result().toHex() : QByteArray();
}

// The rules the file holds; -1 when it is no radiometric picture.
int rulesInFile(const QString &path)
{
    const ParsedPictureRecord parsed = MaterialParseFactory().parseTakedMaterialRecord(path.toStdString());
    if (parsed.camera)
        return int(parsed.camera->rules.size());
    return parsed.offline ? int(parsed.offline->rules.size()) : -1;
}

QString savedTo(const QString &path)
{
    return WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(path));
}

} // namespace

class FrameSaveAfterSaveAsTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameSaveAfterSaveAsTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void saveWritesTheCopy_data();
    void saveWritesTheCopy();

private:
    MateTakedAnlyzWidgetMag *window() const { return m_frame->analysisWindow(); }
    WorkAreaWidget *area() const { return window()->workArea(); }
    ThumbnailWidget *strip() const { return area()->thumbnailWidget(); }
    TakedCollection *work() const { return findCollectionManager()->getWorkCollection(); }
    MaterialsMgmt *library() const { return m_frame->findChild<MaterialsMgmt *>(); }
    TabWindow *analysisMenus() const
    {
        return qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    }
    QString messageText() const { return area()->messageTip() ? area()->messageTip()->msgText() : QString(); }
    // What the library holds of the picture: its row and its rule rows.
    QStringList libraryRow(int id);
    bool openFromLibrary(int id);
    bool draw(int workMode, const QList<QPointF> &at);

    QString m_folder;
    std::unique_ptr<EditorMainFrame> m_frame;
    QHash<QString, int> m_ids;
    // Answers the dialogs the window runs; set by the test.
    std::function<void(QDialog *)> m_answer;
};

void FrameSaveAfterSaveAsTest::initTestCase()
{
    QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), sideConnection);
    side.setDatabaseName(LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db")));
    QVERIFY(side.open());
    const QString libraryFolder = m_folder + QStringLiteral("/library");
    QVERIFY(QDir().mkpath(libraryFolder));
    LocationsSetting().setManagePath(libraryFolder);
    m_frame = analysisTab::startMainFrame(QSize(1400, 900));
    QVERIFY(m_frame);
    QTRY_VERIFY_WITH_TIMEOUT(library() && library()->isInitFinished(), 10000);
    TesselControl::setSuppressedModalHandler([this](QDialog *dialog) {
        if (m_answer)
            m_answer(dialog);
        else
            dialog->reject();
    });

    // The examples imported with the library's tool bar: copied into the
    // library folder, the library's own.
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    QVERIFY(!importExampleCopies(library(), m_folder, examples).isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(library()->listModel()->rowCount(), examples.size(), 60000);
    for (const QString &name : examples) {
        QSqlQuery query(QSqlDatabase::database(sideConnection));
        QVERIFY(query.prepare(QStringLiteral("SELECT rowid, file_dir FROM materials WHERE file_name = ?")));
        query.addBindValue(name);
        QVERIFY(query.exec() && query.next());
        QCOMPARE(QFileInfo(query.value(1).toString()).path(), libraryFolder);
        m_ids.insert(name, query.value(0).toInt());
    }
}

void FrameSaveAfterSaveAsTest::init()
{
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    QVERIFY(QTest::qWaitFor([this] { return !work()->isParsing(); }, 20000));
    while (strip()->count() > 0)
        strip()->removeItem(strip()->itemAt(0));
    QTRY_VERIFY(work()->isEmpty());
    std::vector<int> all;
    for (int id : qAsConst(m_ids))
        all.push_back(id);
    library()->listModel()->setCheckStates(Qt::Unchecked, all);
}

void FrameSaveAfterSaveAsTest::cleanup()
{
    m_answer = {};
    FileChooser::setAnswer({});
}

void FrameSaveAfterSaveAsTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
    QSqlDatabase::database(sideConnection).close();
    QSqlDatabase::removeDatabase(sideConnection);
}

QStringList FrameSaveAfterSaveAsTest::libraryRow(int id)
{
    QStringList row;
    QSqlQuery query(QSqlDatabase::database(sideConnection));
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

// Ticked in the library and sent with the tool bar's Analyse; true once it
// shows in the analysis tab.
bool FrameSaveAfterSaveAsTest::openFromLibrary(int id)
{
    library()->listModel()->setCheckStates(Qt::Checked, {id});
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    QTest::mouseClick(library()->toolBar()->AnalysisButton, Qt::LeftButton);
    if (!QTest::qWaitFor([&ends] { return ends.count() == 1; }, 30000))
        return false;
    DiagramScene *scene = area()->workWidget()->infraredDiagram()->scene();
    return QTest::qWaitFor(
        [&] { return analysisTab::currentPicture(area()) && scene->pictureItem() && strip()->count() == 1; }, 30000);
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
    const int id = m_ids.value(example);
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
        QApplication::setActiveWindow(m_frame.get());
        QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
        QTest::keyClick(m_frame->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    } else {
        int asked = 0;
        m_answer = [&](QDialog *dialog) {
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

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameSaveAfterSaveAsTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_save_after_save_as.moc"
