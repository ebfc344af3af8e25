// Library pictures whose files were deleted or cut short behind the
// program's back, or that the library holds as no valid picture, sent to
// the analysis tab and the report editor the ways a user sends them: the
// library's File menu, its tool bar and a double click on the picture. Each
// refusal names the file and the reason, what opened is counted, and the
// pictures already open stay open.
#include "../../control/material/LibraryFixture.h"
#include "../../frame/AnalysisTabDriver.h"
#include "../../frame/FrameTestApp.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/picfile/PictureReadCheck.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/UnreadablePictures.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/viewWidget/MaterialListView.h"
#include "app/ui/materialsMgmt/viewWidget/ScrollAreaItemWgt.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CIconTextProgressBar.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"

#include <QActionGroup>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QMutex>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <cstdio>
#include <dlfcn.h>
#include <jpeglib.h>

using namespace Ovrana;

// Every JPEG decode of the process passes here on its way to the decoder:
// the size of each one started is kept.
namespace {
QMutex s_decodesMutex;
QList<QSize> s_decodes;
} // namespace

extern "C" boolean jpeg_start_decompress(j_decompress_ptr info)
{
    using Start = boolean (*)(j_decompress_ptr);
    static const auto real = reinterpret_cast<Start>(dlsym(RTLD_NEXT, "jpeg_start_decompress"));
    const boolean started = real(info);
    QMutexLocker lock(&s_decodesMutex);
    s_decodes.append(QSize(int(info->output_width), int(info->output_height)));
    return started;
}

namespace {

// A panorama wider than eight times what the canvas shows.
const QSize largePhotoSize(16400, 1000);

QList<QSize> takeDecodes()
{
    QMutexLocker lock(&s_decodesMutex);
    QList<QSize> taken;
    taken.swap(s_decodes);
    return taken;
}

QString text(const char *key)
{
    return QCoreApplication::translate("Ovrana::MaterialsMgmt", key);
}

QString refusal(const QString &name, PictureProblem problem)
{
    return UnreadablePictures::tr("CannotOpen%1%2").arg(name, UnreadablePictures::reasonText(problem));
}

} // namespace

class LibraryOpenRefusalsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void addToWorkingCollection_data();
    void addToWorkingCollection();
    void doubleClickKeepsOpenPictures_data();
    void doubleClickKeepsOpenPictures();
    void openSelectedKeepsOpenPictures_data();
    void openSelectedKeepsOpenPictures();
    void reportRefusesTheFile_data();
    void reportRefusesTheFile();
    void doubleClickLeavesTicks_data();
    void doubleClickLeavesTicks();
    void earlierFailureGoesWithNextOpen();
    void largePhotoDecodedOnce();
    void openOfAMixCountsAndNames();

private:
    TakedCollection *work() const { return findCollectionManager()->getWorkCollection(); }
    MaterialsMgmt *tab() const { return m_frame->findChild<MaterialsMgmt *>(); }
    QStringList takeTips() const;
    bool settleWork() const
    {
        return QTest::qWaitFor([this] { return !work()->isParsing(); }, 20000);
    }
    // Ticks exactly these pictures, reported as clicks on their boxes are.
    void tick(const std::vector<int> &ids) const
    {
        std::vector<int> all;
        for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it)
            all.push_back(it.value());
        tab()->listModel()->setCheckStates(Qt::Unchecked, all);
        if (!ids.empty())
            tab()->listModel()->setCheckStates(Qt::Checked, ids);
    }
    // The library's File-menu entry of a command code, clicked.
    bool runFileCommand(int code) const;
    MaterialListView *pictureSpot(int id, QPoint *at) const;
    bool doubleClickPicture(int id) const;
    // Opened with a double click, the one picture of the analysis tab.
    bool openByDoubleClick(int id) const;
    // The picture of `kind` ("deleted", "cut"), damaged now; its refusal.
    int damaged(const QString &kind, QString *expected);
    std::vector<int> openLibraryIds() const;

    void addData();

    LibraryFixture m_files;
    std::unique_ptr<EditorMainFrame> m_frame;
    QTranslator m_english;
    int m_good = 0;
    int m_other = 0;
    int m_round = 0;
    QHash<QString, int> m_ids;
};

void LibraryOpenRefusalsTest::initTestCase()
{
    QVERIFY(m_english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/translations/Editor_en.qm")));
    QCoreApplication::installTranslator(&m_english);
    QVERIFY(m_files.reset());
    // Two good pictures and, per test and kind of damage, one to be damaged.
    QStringList names{QStringLiteral("Good.jpg"), QStringLiteral("Other.jpg")};
    for (int round = 1; round <= 5; ++round) {
        for (const QString &kind : {QStringLiteral("deleted"), QStringLiteral("cut")})
            names << QStringLiteral("%1_%2.jpg").arg(kind).arg(round);
    }
    for (int i = 0; i < names.size(); ++i) {
        const QString path = m_files.folder() + QLatin1Char('/') + names.at(i);
        // The pictures to be cut are examples: large enough that half of
        // one lacks what the open reads.
        if (names.at(i).startsWith(QLatin1String("cut"))) {
            QVERIFY(QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/ExamplePic/Breaker_panel.jpg", path));
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        } else {
            QVERIFY(analysisTab::writeOfflinePicture(path));
        }
        const int id = m_files.addPicture(path, 1, 1700000000 + i, names.at(i), false);
        QVERIFY(id > 0);
        QVERIFY(m_files.sql(QStringLiteral("UPDATE materials SET type = 3 WHERE rowid = ?"), {id}));
        m_ids.insert(names.at(i), id);
    }
    // A plain photo larger than the canvas shows.
    {
        const QString path = m_files.folder() + QStringLiteral("/Large_photo.jpg");
        QImage photo(largePhotoSize, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                line[x] = qRgb(x % 256, y % 256, (x + y) % 256);
        }
        QVERIFY(photo.save(path, "JPEG", 85));
        const int id = m_files.addPicture(path, 1, 1700001000, QStringLiteral("Large_photo.jpg"), false);
        QVERIFY(id > 0);
        QVERIFY(m_files.sql(QStringLiteral("UPDATE materials SET type = 4 WHERE rowid = ?"), {id}));
        m_ids.insert(QStringLiteral("Large_photo.jpg"), id);
    }
    // For an open of a mix: two pictures whose files will be gone, one
    // file that is no picture and one good photo the library holds as no
    // valid picture.
    for (const QString &name : {QStringLiteral("Gone_1.jpg"), QStringLiteral("Gone_2.jpg"),
                                QStringLiteral("Notes.jpg"), QStringLiteral("Photo.jpg")}) {
        const QString path = m_files.folder() + QLatin1Char('/') + name;
        if (name == QLatin1String("Notes.jpg"))
            QVERIFY(!m_files.writeBytes(name, QByteArray("Pump 3 runs warm.\n")).isEmpty());
        else if (name == QLatin1String("Photo.jpg"))
            QVERIFY(!m_files.writeJpeg(path).isEmpty());
        else
            QVERIFY(analysisTab::writeOfflinePicture(path));
        const int id = m_files.addPicture(path, 1, 1700002000 + m_ids.size(), name, false);
        QVERIFY(id > 0);
        const bool invalid = !name.startsWith(QLatin1String("Gone"));
        QVERIFY(m_files.sql(QStringLiteral("UPDATE materials SET type = ? WHERE rowid = ?"), {invalid ? 0 : 3, id}));
        m_ids.insert(name, id);
    }
    m_good = m_ids.value(QStringLiteral("Good.jpg"));
    m_other = m_ids.value(QStringLiteral("Other.jpg"));
    auto *materials = new MaterialManager();
    auto *collections = new CollectionManager();
    QVERIFY(materials->loadMaterials() && collections->loadCollections());
    if (!collections->getWorkCollection())
        QVERIFY(collections->createTakedCollections(0, 0));
    if (!findMaterialTakedManager())
        QVERIFY((new MaterialTakedManager(nullptr))->init());

    LocationsSetting().setManagePath(m_files.folder());
    UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);

    m_frame = std::make_unique<EditorMainFrame>();
    m_frame->init();
    m_frame->resize(1400, 900);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    QTRY_VERIFY_WITH_TIMEOUT(m_frame->analysisWindow(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(tab() && tab()->isInitFinished(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_frame->exportReportWidget() && m_frame->exportReportWidget()->isInitialized(), 10000);
}

void LibraryOpenRefusalsTest::init()
{
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    m_frame->clearAnalysisBadge();
    QVERIFY(settleWork());
    work()->clear();
    tick({});
    takeTips();
    TesselControl::clearModalLog();
    // The question before the working set is emptied: yes.
    TesselControl::setSuppressedModalHandler([](QDialog *dialog) {
        if (auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog))
            question->GetConfirmBtn()->click();
        else
            dialog->reject();
    });
}

void LibraryOpenRefusalsTest::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
    QVERIFY(settleWork());
    work()->clear();
}

void LibraryOpenRefusalsTest::cleanupTestCase()
{
    m_frame.reset();
}

QStringList LibraryOpenRefusalsTest::takeTips() const
{
    QStringList tips;
    for (TesselControl::CNomalMessage *tip : tab()->findChildren<TesselControl::CNomalMessage *>()) {
        tips << QStringLiteral("%1:%2").arg(tip->state()).arg(tip->msgText());
        delete tip;
    }
    return tips;
}

bool LibraryOpenRefusalsTest::runFileCommand(int code) const
{
    auto *window = qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("MATERIAL_MGMT")));
    if (!window)
        return false;
    for (int id = 1; id < 40; ++id) {
        QAction *action = window->getAction<TabWindow::FileMenu>(id);
        if (action && action->actionGroup() && action->data().toInt() == code && action->isVisible()) {
            if (!action->isEnabled())
                return false;
            action->trigger();
            return true;
        }
    }
    return false;
}

// The picture's list in the library's grouped view, scrolled to it, and a
// point on the picture itself, above the name bar; null when it is not shown.
MaterialListView *LibraryOpenRefusalsTest::pictureSpot(int id, QPoint *at) const
{
    for (ScrollAreaItemWgt *group : tab()->materialView()->groupWidgets()) {
        MaterialListView *list = group->isFormBuilt() ? group->listView() : nullptr;
        if (!list || !list->isVisible() || !list->model())
            continue;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (index.data(MaterialIdRole).toInt() != id)
                continue;
            list->scrollTo(index);
            const QRect cell = list->visualRect(index);
            *at = QPoint(cell.center().x(), cell.top() + cell.height() / 3);
            return list;
        }
    }
    return nullptr;
}

// A double click on the picture in the library's grouped view.
bool LibraryOpenRefusalsTest::doubleClickPicture(int id) const
{
    QPoint at;
    MaterialListView *list = pictureSpot(id, &at);
    if (!list)
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

bool LibraryOpenRefusalsTest::openByDoubleClick(int id) const
{
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    if (!doubleClickPicture(id) || !QTest::qWaitFor([&ends] { return ends.count() == 1; }, 30000) || !settleWork())
        return false;
    return m_frame->currentTabName() == QLatin1String("FILE_ANALYSIS") && openLibraryIds() == std::vector<int>{id};
}

// A picture of the library, good when it was registered, now deleted or
// cut to half its size while the library tab shows it.
int LibraryOpenRefusalsTest::damaged(const QString &kind, QString *expected)
{
    // Each test function damages the next of its kind.
    if (QTest::currentDataTag() == QByteArray("file deleted"))
        ++m_round;
    const QString name = QStringLiteral("%1_%2.jpg").arg(kind).arg(m_round);
    const QString path = m_files.folder() + QLatin1Char('/') + name;
    const int id = m_ids.value(name);
    if (id <= 0 || !QFile::exists(path))
        return -1;
    if (kind == QLatin1String("deleted")) {
        QFile::remove(path);
        *expected = refusal(name, PictureProblem::Missing);
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || !file.resize(file.size() / 2))
            return -1;
        file.close();
        // What a half file is: its image may or may not survive the cut.
        const PictureProblem problem = pictureProblem(path.toStdString());
        if (problem != PictureProblem::DamagedData && problem != PictureProblem::CannotDecode)
            return -1;
        *expected = refusal(name, problem);
    }
    return id;
}

std::vector<int> LibraryOpenRefusalsTest::openLibraryIds() const
{
    std::vector<int> ids;
    for (const int takedId : work()->takedIds())
        ids.push_back(findMaterialTakedManager()->materialTaked(takedId)->materialId());
    return ids;
}

void LibraryOpenRefusalsTest::addData()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("file deleted") << QStringLiteral("deleted");
    QTest::newRow("file cut to half its size") << QStringLiteral("cut");
}

void LibraryOpenRefusalsTest::addToWorkingCollection_data()
{
    addData();
}

// "Add to working collection": the damaged picture alone is refused with
// its name and the reason, no success and no badge; beside a good picture,
// only the good one is added and counted.
void LibraryOpenRefusalsTest::addToWorkingCollection()
{
    QFETCH(QString, kind);
    QString expected;
    const int bad = damaged(kind, &expected);
    QVERIFY(bad > 0);

    tick({bad});
    QVERIFY(runFileCommand(4));
    QTest::qWait(300);
    QVERIFY(settleWork());
    QCOMPARE(takeTips(), (QStringList{"2:" + expected, "2:" + text("FailedToAddToWorkingmOYIptUr")}));
    QCOMPARE(m_frame->analysisBadgeText(), QString());
    QCOMPARE(work()->getMaterialCount(), 0);
    QCOMPARE(m_frame->currentTabName(), QStringLiteral("MATERIAL_MGMT"));

    // Beside a good picture: only the good one is added and counted.
    tick({bad, m_good});
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    QVERIFY(runFileCommand(4));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 20000);
    QVERIFY(settleWork());
    QTRY_COMPARE(m_frame->analysisBadgeText(), QStringLiteral("1"));
    QCOMPARE(takeTips(), (QStringList{"2:" + expected, "0:" + QCoreApplication::translate("Ovrana::MaterialsMgmt",
                                                                                           "TheSelectedValidMateJlVHHTzs",
                                                                                           nullptr, 1)}));
    QCOMPARE(openLibraryIds(), std::vector<int>{m_good});
}

void LibraryOpenRefusalsTest::doubleClickKeepsOpenPictures_data()
{
    addData();
}

// A double click on the damaged picture while another is open: refused
// before the question that would close the open one.
void LibraryOpenRefusalsTest::doubleClickKeepsOpenPictures()
{
    QFETCH(QString, kind);
    QString expected;
    const int bad = damaged(kind, &expected);
    QVERIFY(bad > 0);

    // The good picture opened with a double click as well.
    QVERIFY(openByDoubleClick(m_good));
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    takeTips();
    TesselControl::clearModalLog();

    QVERIFY(doubleClickPicture(bad));
    QTest::qWait(300);
    QCOMPARE(takeTips(), QStringList{"2:" + expected + '\n' + text("FailedToAddToWorkingmOYIptUr")});
    // No question, nothing closed, the library still in front.
    QVERIFY(TesselControl::modalLog().isEmpty());
    QCOMPARE(openLibraryIds(), std::vector<int>{m_good});
    QCOMPARE(m_frame->currentTabName(), QStringLiteral("MATERIAL_MGMT"));
}

void LibraryOpenRefusalsTest::openSelectedKeepsOpenPictures_data()
{
    addData();
}

// Opening the ticked pictures replaces the working set: the damaged one
// alone closes nothing; beside a good one, the good one opens and the
// analysis tab names the damaged one with its reason.
void LibraryOpenRefusalsTest::openSelectedKeepsOpenPictures()
{
    QFETCH(QString, kind);
    QString expected;
    const int bad = damaged(kind, &expected);
    QVERIFY(bad > 0);
    QVERIFY(work()->addMaterialsByIdChecked({m_good}));
    QCOMPARE(openLibraryIds(), std::vector<int>{m_good});

    tick({bad});
    QVERIFY(runFileCommand(17));
    QTest::qWait(300);
    QCOMPARE(takeTips(), QStringList{"2:" + expected});
    QVERIFY(TesselControl::modalLog().isEmpty());
    QCOMPARE(openLibraryIds(), std::vector<int>{m_good});
    QCOMPARE(m_frame->currentTabName(), QStringLiteral("MATERIAL_MGMT"));

    tick({bad, m_other});
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    QVERIFY(runFileCommand(17));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 20000);
    QVERIFY(settleWork());
    QCOMPARE(m_frame->currentTabName(), QStringLiteral("FILE_ANALYSIS"));
    QCOMPARE(openLibraryIds(), std::vector<int>{m_other});
    WorkAreaWidget *area = m_frame->analysisWindow()->workArea();
    // The tip may be replaced while the open goes on: read afresh each time.
    const auto shown = [area] {
        TesselControl::CNomalMessage *tip = area->messageTip();
        return tip ? QStringLiteral("%1:%2").arg(tip->state()).arg(tip->msgText()) : QString();
    };
    QTRY_COMPARE(shown(),
                 "2:" + expected + '\n' + MateTakedAnlyzWidgetMag::tr("PicturesOpenedForAnalysis", nullptr, 1));
}

void LibraryOpenRefusalsTest::reportRefusesTheFile_data()
{
    addData();
}

// The report editor gets only pictures that open; the damaged one is named.
void LibraryOpenRefusalsTest::reportRefusesTheFile()
{
    QFETCH(QString, kind);
    QString expected;
    const int bad = damaged(kind, &expected);
    QVERIFY(bad > 0);
    tick({bad});
    QVERIFY(runFileCommand(19));
    QTest::qWait(300);
    QCOMPARE(takeTips(), QStringList{"2:" + expected});
    QVERIFY(findCollectionManager()->getReportCollection()->takedIds().empty());
    QVERIFY(m_frame->exportReportWidget()->isHidden());
}

void LibraryOpenRefusalsTest::doubleClickLeavesTicks_data()
{
    QTest::addColumn<QStringList>("ticked");
    QTest::newRow("nothing ticked") << QStringList{};
    QTest::newRow("another picture ticked") << QStringList{"Other.jpg"};
    QTest::newRow("the picture itself ticked") << QStringList{"Good.jpg"};
    QTest::newRow("it and another ticked") << QStringList{"Good.jpg", "Other.jpg"};
}

// A double click opens the picture and leaves the library's ticks as they
// were before it.
void LibraryOpenRefusalsTest::doubleClickLeavesTicks()
{
    QFETCH(QStringList, ticked);
    std::vector<int> before;
    for (const QString &name : ticked)
        before.push_back(m_ids.value(name));
    std::sort(before.begin(), before.end());
    tick(before);
    QCOMPARE(tab()->listModel()->getCheckedIds(), before);

    QVERIFY(openByDoubleClick(m_good));
    QCOMPARE(tab()->listModel()->getCheckedIds(), before);

    // A single click still ticks the picture alone.
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100);
    QPoint at;
    MaterialListView *list = pictureSpot(m_other, &at);
    QVERIFY(list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(tab()->listModel()->getCheckedIds(), std::vector<int>{m_other});
}

// The tip that named the failures of one open is gone when the next open
// begins, and the next open's bar starts from zero.
void LibraryOpenRefusalsTest::earlierFailureGoesWithNextOpen()
{
    m_round = 5;
    QString expected;
    const int bad = damaged(QStringLiteral("deleted"), &expected);
    QVERIFY(bad > 0);
    tick({bad, m_other});
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    QVERIFY(runFileCommand(17));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 20000);
    QVERIFY(settleWork());
    WorkAreaWidget *area = m_frame->analysisWindow()->workArea();
    const auto shown = [area] {
        TesselControl::CNomalMessage *tip = area->messageTip();
        return tip && tip->isVisible() ? QStringLiteral("%1:%2").arg(tip->state()).arg(tip->msgText()) : QString();
    };
    const QString success = MateTakedAnlyzWidgetMag::tr("PicturesOpenedForAnalysis", nullptr, 1);
    QTRY_COMPARE(shown(), "2:" + expected + '\n' + success);

    // What the work area shows while the next picture loads.
    QStringList whileLoading;
    const QMetaObject::Connection watch =
        connect(work(), &TakedCollection::signalMaterialParseStart, this, [&whileLoading, shown, this] {
            ProgressWidget *progress = m_frame->analysisWindow()->progressWidget();
            whileLoading << shown()
                         << (progress && progress->isVisible() ? progress->progressBar()->text() : QString());
        });
    m_frame->switchToTab(QStringLiteral("MATERIAL_MGMT"));
    tick({});
    QVERIFY(doubleClickPicture(m_good));
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 2, 20000);
    QVERIFY(settleWork());
    disconnect(watch);
    QCOMPARE(whileLoading, (QStringList{QString(), QStringLiteral("0.00%")}));
    QTRY_COMPARE(shown(), "0:" + success);
    QCOMPARE(openLibraryIds(), std::vector<int>{m_good});
}

// A very large plain photo opened with a double click is decoded once, by
// the check before the open, at an eighth of its size; the canvas and the
// strip's thumbnail show that image.
void LibraryOpenRefusalsTest::largePhotoDecodedOnce()
{
    const int id = m_ids.value(QStringLiteral("Large_photo.jpg"));
    takeDecodes();
    QVERIFY(openByDoubleClick(id));
    // Shown on the canvas and in the strip.
    const auto decodedSizes = [] {
        QMutexLocker lock(&s_decodesMutex);
        return s_decodes;
    };
    QTRY_VERIFY_WITH_TIMEOUT(!decodedSizes().isEmpty(), 20000);
    FileListItem *card = m_frame->analysisWindow()->workArea()->thumbnailWidget()->currentItem();
    QVERIFY(card);
    QPixmap thumbnail;
    QVERIFY(card->loadThumbnail(thumbnail));
    QCOMPARE(thumbnail.size(), QSize(180, 136));
    const QList<QSize> decodes = takeDecodes();
    QStringList sizes;
    for (const QSize &decoded : decodes)
        sizes << QStringLiteral("%1x%2").arg(decoded.width()).arg(decoded.height());
    QVERIFY2(sizes == QStringList{QStringLiteral("2050x125")}, qPrintable(sizes.join(QLatin1Char(' '))));
    QGraphicsPixmapItem *shown =
        m_frame->analysisWindow()->workArea()->workWidget()->infraredDiagram()->scene()->pictureItem();
    QVERIFY(shown);
    QCOMPARE(shown->pixmap().size(), largePhotoSize.scaled(2048, 2048, Qt::KeepAspectRatio));
}

// Five ticked pictures, the tool bar's Analyse: the one good picture opens,
// and the analysis tab names each of the four others with its reason and
// counts the one that opened.
void LibraryOpenRefusalsTest::openOfAMixCountsAndNames()
{
    for (const char *gone : {"Gone_1.jpg", "Gone_2.jpg"})
        QVERIFY(QFile::remove(m_files.folder() + QLatin1Char('/') + QLatin1String(gone)));
    QCOMPARE(pictureProblem((m_files.folder() + QStringLiteral("/Photo.jpg")).toStdString()), PictureProblem::None);
    tick({m_good, m_ids.value("Gone_1.jpg"), m_ids.value("Gone_2.jpg"), m_ids.value("Notes.jpg"),
          m_ids.value("Photo.jpg")});
    QSignalSpy ends(work(), &TakedCollection::signalMaterialsBatchParseEnd);
    QTest::mouseClick(tab()->toolBar()->AnalysisButton, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(ends.count(), 1, 20000);
    QCOMPARE(m_frame->currentTabName(), QStringLiteral("FILE_ANALYSIS"));
    QCOMPARE(openLibraryIds(), std::vector<int>{m_good});

    WorkAreaWidget *area = m_frame->analysisWindow()->workArea();
    const auto shown = [area] {
        TesselControl::CNomalMessage *tip = area->messageTip();
        return tip && tip->isVisible() ? tip->msgText() : QString();
    };
    const QString opened = MateTakedAnlyzWidgetMag::tr("PicturesOpenedForAnalysis", nullptr, 1);
    QCOMPARE(opened, QStringLiteral("1 picture was opened for analysis"));
    QTRY_VERIFY_WITH_TIMEOUT(shown().endsWith(opened), 20000);
    QCOMPARE(area->messageTip()->state(), 2);
    QStringList lines = shown().split(QLatin1Char('\n'));
    QCOMPARE(lines.takeLast(), opened);
    QStringList expected{
        refusal("Gone_1.jpg", PictureProblem::Missing),
        refusal("Gone_2.jpg", PictureProblem::Missing),
        refusal("Notes.jpg", PictureProblem::NotAPicture),
        UnreadablePictures::tr("CannotOpen%1%2").arg("Photo.jpg", UnreadablePictures::tr("NotAValidPicture")),
    };
    lines.sort();
    expected.sort();
    QCOMPARE(lines, expected);
    QCOMPARE(expected.first(), QStringLiteral("Cannot open \"Gone_1.jpg\": the file does not exist"));
}

int main(int argc, char *argv[])
{
    return runUnderApplication(argc, argv, QStringList{QStringLiteral("Korvessa")}, [](int count, char **values) {
        LibraryOpenRefusalsTest test;
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_library_open_refusals.moc"
