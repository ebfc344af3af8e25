/*
 * Drives the picture analysis work area with Qt Test through opening, switching, measuring,
 * colouring, saving and removing pictures. A test builds a Managers, whose working collection
 * makes fixture pictures from path names or opens real files, and then an Area, whose widget
 * connects to that collection in init; the order matters, since without a collection no connection
 * is made. Emitting the collection's parse signals puts cards on the strip and shows the first
 * one. ShownFile bundles these steps around one file in a temporary folder. Modal dialogs and file
 * choosers are answered by process-wide handlers, which have to be reset once a test is done with
 * them.
 */
#include "tests/FileSizeLimit.h"
#include "tests/app/control/takedMaterial/TakedTestServer.h"
#include "tests/app/ui/MaterialTakedAnalyze/canvas/CanvasFixture.h"
#include "tests/app/control/takedMaterial/OfflineIrFixtures.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/MaterialRefreshParam.h"
#include "app/control/algo/OfflinePicTempAnlyzAlgo.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "app/control/takedMaterial/RawDataInfo.h"
#include "app/control/takedMaterial/RuleComputation.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/ThermalDisplayImage.h"
#include "app/control/algo/IspParamFile.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/control/algo/PicImgAnlyzAlgo.h"
#include "app/control/algo/PicTempStatisticAlgo.h"
#include "app/control/picfile/PictureType.h"
#include "app/TServer.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/control/algo/RuleMeasureRecord.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "app/ui/MaterialTakedAnalyze/canvas/CircleMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/LineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PointMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"
#include "senv/svc/model/graphicsItem/GraphicsItemTypes.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/AdvancedEditDialog.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/FileChooser.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace Ovrana;

namespace {

// Encodes a one-colour image in memory, so that a plain picture can carry real JPEG bytes without
// a file on disk. The array is declared before the buffer that writes into it, so it outlives the
// buffer.
QByteArray jpegOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The picture manager and the working collection under the application
// object; each path names the kind of picture the collection opens for it.
struct Managers
{
    // Made by its member initialiser, because the constructor body installs the picture makers on
    // it. It stands before the collections so that it is destroyed after them.
    std::unique_ptr<MaterialTakedManager> pictures = std::make_unique<MaterialTakedManager>();
    std::unique_ptr<CollectionManager> collections;

    // Passing false leaves the collection manager out and makes work() null, the state that
    // initWithoutCollection needs. Tests that open pictures need the default.
    explicit Managers(bool withCollections = true)
    {
        // Parsing and creation by type stay as the program has them; creation by path alone is
        // replaced. The lambda holds its own copy of the defaults because it is called from
        // open(), long after this constructor's locals are gone.
        TakedPictureMakers makers;
        const TakedPictureMakers defaults = defaultTakedPictureMakers();
        makers.parse = defaults.parse;
        makers.createOfType = defaults.createOfType;
        makers.createForPath = [defaults](const std::string &path) -> TakedMaterial * {
            // Files on disk are opened as the program opens them.
            if (QFile::exists(QString::fromStdString(path)))
                return defaults.createForPath(path);
            // The whole path is searched, folders included, and "plain" is tried before "off". So
            // "/p/plain.jpg" becomes a generic picture, "/p/off_b.jpg" an offline one, and
            // "/p/cam_a.jpg" matches neither and becomes a camera picture. A test path must not
            // hold one of these words by accident.
            if (path.find("plain") != std::string::npos) {
                auto *plain = new GenericTakedMaterial(path, -1);
                plain->setPictureType(4);
                TakedDataBlock block;
                block.kind = TakedDataBlock::FileBytes;
                const QByteArray jpeg = jpegOf(40, 30);
                block.bytes.assign(jpeg.constBegin(), jpeg.constEnd());
                plain->setPictureBytes(block);
                return plain;
            }
            TakedMaterial *picture = nullptr;
            if (path.find("off") != std::string::npos)
                picture = new OfflinePicTakedMaterial(canvasFixture::offlineRecord());
            else
                picture = irFixtures::cameraPicture(canvasFixture::cameraRecord());
            // Gives the picture the name and path it was opened under, which tests later rely on
            // for tool tips, messages and lookups by path. For "/p/cam_a.jpg" the file name is
            // "cam_a.jpg"; without a slash, rfind gives npos, npos + 1 wraps to 0 and the whole
            // string is the name.
            TakedMaterialInfo info = picture->getInfo();
            info.fileName = path.substr(path.rfind('/') + 1);
            info.fullPath = path;
            picture->setInfo(info);
            return picture;
        };
        pictures->setPictureMakers(makers);
        // The collections come after the makers, so that nothing can be opened with the default
        // ones. Creating the manager is not enough: getWorkCollection() stays null until
        // createTakedCollections has run, as initWithoutCollection checks.
        if (withCollections) {
            collections = std::make_unique<CollectionManager>();
            collections->createTakedCollections(0);
        }
    }

    // Null when Managers was built without collections. The two open methods use the result
    // unchecked, so they need a Managers that has them.
    TakedCollection *work() const { return collections ? collections->getWorkCollection() : nullptr; }

    // Returns the id that the collection writes into the out parameter; -1 remains if it writes
    // none. The strip gets its card when the caller passes the id on to Area::addCards.
    int open(const std::string &path)
    {
        int takedId = -1;
        work()->addTakedMaterial(takedId, path);
        return takedId;
    }

    // A file parsed at once, as the collection's background parse leaves it.
    int openParsed(const QString &path)
    {
        // As in open(), -1 remains if the collection assigns no id; ShownFile takes that into its
        // ok flag.
        int takedId = -1;
        work()->addTakedMaterialByPath(takedId, path.toStdString());
        return takedId;
    }
};

// A work area set up without a main window, with a strip card for every id
// as the collection's parse signals would give it.
struct Area
{
    WorkAreaWidget widget;

    // There is no main window, hence the null argument. init connects the widget to the working
    // collection, so a Managers has to exist before an Area is built, and the widget is shown so
    // that its children get real geometry and visibility.
    Area()
    {
        widget.init(nullptr);
        widget.show();
    }

    // Sends one finish signal per id, in strip order, and then the end of the batch with the
    // count. On an empty strip the first card becomes current and is shown; a later batch is
    // appended and leaves the selection alone. The ids must be ones the collection holds, because
    // a finish for an unknown id adds no card.
    void addCards(TakedCollection *work, const QList<int> &ids)
    {
        for (int id : ids)
            emit work->signalMaterialParseFinish(muint32(id), false);
        emit work->signalMaterialsBatchParseEnd(muint32(ids.size()));
    }
};

// Statistics of a camera picture as the measurement library gives them:
// temperatures x 100 over 100.
class FixedStatistic : public PicTempStatisticAlgo
{
public:
    // When set, the records are still filled but the call reports failure. A caller that took the
    // values without looking at the return value would therefore be noticed.
    bool fail = false;
    // Counts calls of measureRules, not of measureRule, so one pass over a whole set of rules
    // counts as 1 however many rules it has.
    int calls = 0;

    // Fills the record with numerators over 100: 2345 / 100 is 23.45, -550 / 100 is -5.5, and the
    // difference 2895 / 100 is 28.95, the span between those two. The column of the maximum
    // depends on the rule id, 13 for rule 3, which shows that a result reached the rule it belongs
    // to.
    bool measureRule(RuleMeasureRecord &record) override
    {
        record.resultId = record.ruleId;
        record.maxNumerator = 2345;
        record.maxDenominator = 100;
        record.minNumerator = -550;
        record.minDenominator = 100;
        record.averageNumerator = 1000;
        record.averageDenominator = 100;
        record.differenceNumerator = 2895;
        record.differenceDenominator = 100;
        record.maxX = 10 + record.ruleId;
        return !fail;
    }
    // Fills the records in place through references, in the order given. The result speaks for the
    // whole batch, not for single rules.
    bool measureRules(std::vector<RuleMeasureRecord> &records) override
    {
        ++calls;
        for (RuleMeasureRecord &record : records)
            measureRule(record);
        return !fail;
    }
    // Gives no temperature for any position and leaves the output pair untouched, so results rest
    // on the rule measurements alone.
    bool temperatureAt(std::pair<int, int> &, int, int) override { return false; }
    void cacheInput() override {}
};

// A file that cannot be opened reads as an empty array. It then differs from any non-empty
// expectation, which is why removeGuard checks a deleted file by its existence instead of by its
// bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening for writing truncates what was there, and a write that takes fewer bytes than given
// counts as a failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An offline-container picture file. Its raw frame does not convert into
// temperatures, so it has no camera-format copy.
bool writeOfflineFile(const QString &path)
{
    const OfflinePicTakedMaterialRecord record = canvasFixture::offlineRecord();
    const QByteArray bytes = offlineFixtures::containerBytes(record);
    // An empty container is reported as a failure before the file is touched, so a broken fixture
    // leaves no empty file behind.
    return !bytes.isEmpty() && writeBytes(path, bytes);
}

// The picture's image algorithm with its inputs kept; either stage can be
// made to fail.
// The questions of the work area: size 1, model 2, "Caution", a text, a
// "Yes" button and the given cancel text.
void checkQuestion(TesselControl::CModalTipDialog *tip, const QString &text, const QString &cancel)
{
    QVERIFY(tip);
    // A failing comparison returns from this helper alone. The handler that called it still clicks
    // its button, so the question gets an answer and the test goes on to its own checks.
    QCOMPARE(tip->dialogSize(), 1);
    QCOMPARE(tip->dialogModel(), 2);
    QCOMPARE(tip->contentTitle(), WorkAreaWidget::tr("Caution"));
    QCOMPARE(tip->contentText(), text);
    QCOMPARE(tip->GetConfirmBtn()->text(), WorkAreaWidget::tr("Yes"));
    QCOMPARE(tip->GetCancelBtn()->text(), cancel);
}

// Wraps the picture's own algorithm and passes both stages on to it, so the picture is still
// really processed and coloured. The record of the last call of each stage is kept for the test to
// inspect; a failing processing stage is simulated without calling the wrapped algorithm.
class RecordingImageAlgo : public PicImgAnlyzAlgo
{
public:
    explicit RecordingImageAlgo(std::shared_ptr<PicImgAnlyzAlgo> real)
        : m_real(std::move(real))
    {
    }
    bool failProcess = false;
    int processes = 0;
    IspRunRecord run;
    ColorizeRecord colour;

    bool process(IspRunRecord &record) override
    {
        // Counted and copied before anything can return, so a simulated failure still shows up as
        // one rebuild. The copy holds the inputs as the caller set them, before the wrapped
        // algorithm can write into the record.
        ++processes;
        run = record;
        return !failProcess && m_real->process(record);
    }
    bool colorize(ColorizeRecord &record) override
    {
        // Copied before forwarding, for the same reason as in process; a second colouring
        // overwrites the first.
        colour = record;
        return m_real->colorize(record);
    }

private:
    std::shared_ptr<PicImgAnlyzAlgo> m_real;
};

// Puts a recorder around whatever algorithm the picture has now. The returned pointer does not own
// the recorder, so it is good only while the picture keeps the algorithm. Call it after the
// picture has been shown, or the rebuild of that first showing is counted too.
RecordingImageAlgo *recordImageAlgo(IRTakedMaterial *picture)
{
    auto recorder = std::make_shared<RecordingImageAlgo>(picture->imageAlgo());
    picture->setImageAlgo(recorder);
    return recorder.get();
}

} // namespace

// One picture file ("off..." an offline container, else camera format) in a
// temporary folder, opened and shown in a work area after `others`.
struct ShownFile
{
    // The order of the members matters. The path is built from the folder, and the managers must
    // exist before the area connects to them. Destruction runs the other way: first the widget,
    // then the managers, and the folder with its files last.
    QTemporaryDir dir;
    QString path;
    // The file's bytes as read back after writing and before opening. Tests compare the file with
    // them to tell whether a step wrote to it.
    QByteArray original;
    Managers managers;
    Area area;
    int id = -1;
    // True when the file was written, the picture got an id and, for "off" names, the expected tip
    // appeared. Tests check it first, since their later steps mean nothing without it.
    bool ok = false;

    // The start of the file name chooses what is written: "real", "tiny" or "off" for the offline
    // fixtures, anything else for camera format. The pictures in `others` need no file, as their
    // paths go through Managers::open and its rules for names.
    explicit ShownFile(const QString &name, const std::vector<std::string> &others = {})
        : path(dir.filePath(name))
    {
        // "real…": an offline picture whose greys convert to temperatures;
        // "realVisible…" names visible light as its display mode, with no
        // photo to show it.
        const auto real = [&name] {
            OfflinePicTakedMaterialRecord record = offlineIrFixtures::record();
            if (name.startsWith("realVisible"))
                record.displayMode = 5;
            return record;
        };
        // The test for "real" also catches "realVisible"; the lambda then tells the two apart. It
        // is called for those names alone.
        const bool written = name.startsWith("real") ? offlineIrFixtures::writeFile(path.toStdString(), real())
                             : name.startsWith("tiny") ? offlineIrFixtures::writeFile(path.toStdString(), offlineIrFixtures::tinyRecord())
                             : name.startsWith("off") ? writeOfflineFile(path)
                                                      : irFixtures::writeCameraFile(path.toStdString());
        original = fileBytes(path);
        id = managers.openParsed(path);
        // The file's own card comes first, so it is at index 0 and is the one shown once the batch
        // ends; the others follow from index 1.
        QList<int> ids{id};
        for (const std::string &other : others)
            ids << managers.open(other);
        area.addCards(managers.work(), ids);
        ok = written && id >= 0;
        // The "off" fixture's 16 x 12 frame gives no temperatures, and
        // showing it says so: that tip is closed, so that a test sees only
        // the tips of its own steps.
        if (name.startsWith("off") && tip()) {
            // The text is compared before the tip is closed. A different message turns ok false
            // instead of disappearing unnoticed.
            ok = ok && tip()->msgText() == WorkAreaWidget::tr("TemperatureFrameTooSmall").arg(16).arg(12).arg(32);
            tip()->close();
            // The widget lets go of a closed tip at once but deletes it later. No event loop runs
            // between here and the test's first step, so the pending delete is delivered by hand.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Null while no message is open, which several tests use to show that nothing was told to the
    // user.
    TesselControl::CNomalMessage *tip() const { return area.widget.messageTip(); }
};

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// the rows for the slot it is named after, and cleanup runs after each row. Widgets and pictures
// are built inside the tests, so rows share just process-wide state such as dialog handlers,
// settings and caches.
class TestWorkArea : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void constructionAndButton();
    void initWithoutCollection_data();
    void initWithoutCollection();
    void messagePopup();
    void batchProgress_data();
    void batchProgress();
    void quitGuard_data();
    void quitGuard();
    void firstBatchShowsFirstCard();
    void laterDropsAppend();
    void refusedDrop();
    void plainJpegNotice();
    void uncomputedTemperaturesShowDashes();
    void removingLastCardResets();
    void clearAllRulesKeepsWholePicture();
    void refreshCallbackOnlyForCurrent();
    void rangeModeSwitches();
    void manualRangeFromRuler();
    void ruleGeometry_data();
    void ruleGeometry();
    void cameraResultsAreFractions();
    void failedStatisticKeepsResults();
    void keptMeasurementsFollowTheirSources_data();
    void keptMeasurementsFollowTheirSources();
    void save_data();
    void save();
    void selectTag();
    void removeUnmodifiedAtOnce();
    void advancedEdit_data();
    void advancedEdit();
    void colouringInputs();
    void rebuiltImageFollowsItsInputs_data();
    void rebuiltImageFollowsItsInputs();
    void unshowableModeIsNotKept();
    void storedPhotoModeWithoutPhotoShowsThermal();
    void leavingPictureKeepsRendering_data();
    void leavingPictureKeepsRendering();
    void saveAs_data();
    void saveAs();
    void saveAfterSaveAs_data();
    void saveAfterSaveAs();
    void removeGuard_data();
    void removeGuard();
    void shortenedRemark_data();
    void shortenedRemark();
    void fullDiskKeepsFile();
    void analysisActions();
};

// 257 readable JPEG files, one more than the opened pictures may be.
static QList<QUrl> moreJpegsThanTheLimit(const QTemporaryDir &dir)
{
    // The files lie in the caller's folder, which has to stay alive for as long as the returned
    // URLs are used.
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QList<QUrl> files;
    for (int i = 0; i < 257; ++i) {
        const QString path = dir.filePath(QStringLiteral("cam%1.jpg").arg(i));
        // A file that could not be saved is left out, so the count can fall short. With 256 or
        // fewer the drop would not exceed the limit, which is why refusedDrop checks the size
        // before it relies on the refusal.
        if (small.save(path, "JPEG"))
            files << QUrl::fromLocalFile(path);
    }
    return files;
}

// The handlers capture locals of the test by reference, so they must not survive it. This also
// runs when a check has returned early. Clearing the log lets advancedEdit start from an empty
// one.
void TestWorkArea::cleanup()
{
    TesselControl::setSuppressedModalHandler({});
    TesselControl::clearModalLog();
}

// Follows the widget through three states: just constructed, where there is no button yet;
// initialised and shown, where the button sits at the strip's right edge; and with the strip
// hidden, where the button moves to the left edge so that it can still be reached.
void TestWorkArea::constructionAndButton()
{
    WorkAreaWidget area;
    QCOMPARE(area.objectName(), QStringLiteral("WorkAreaWidgetClass"));
    QCOMPARE(area.size(), QSize(998, 613));
    QCOMPARE(area.thumbnailWidget()->maximumWidth(), 146);
    QCOMPARE(area.thumbnailWidget()->minimumWidth(), 146);
    QVERIFY(!area.showHideButton());

    WorkAreaWidget named;
    named.setObjectName("mine");
    QCOMPARE(named.objectName(), QStringLiteral("mine"));

    area.init(nullptr);
    area.show();
    // Positions and heights are worth comparing only after the window system has shown the window
    // and the layout has run.
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    QPushButton *button = area.showHideButton();
    QVERIFY(button);
    QCOMPARE(button->objectName(), QStringLiteral("m_pShowHideBtn"));
    QCOMPARE(button->size(), QSize(15, 46));
    QVERIFY(button->isCheckable() && !button->isChecked());
    QCOMPARE(area.thumbnailWidget()->width(), 146);
    // The button is 46 high and centred on the strip with integer division. For a strip 613 high
    // that is (613 - 46) / 2 = 283.
    const int y = (area.thumbnailWidget()->height() - 46) / 2;
    // Retried, because the button can be placed by an event that arrives after the window is
    // exposed.
    QTRY_COMPARE(button->pos(), QPoint(146, y));

    PseudoColorBarWidget *bar = area.workWidget()->pseudoColorBar();
    QVERIFY(bar->isHidden());
    QCOMPARE(bar->maxTempLabel()->text(), PseudoColorBarWidget::temperatureText(0, 0));
    QCOMPARE(bar->minTempLabel()->text(), PseudoColorBarWidget::temperatureText(0, 0));

    // Without the working collection the button is not connected; the slot
    // is run as its click would.
    QVERIFY(QMetaObject::invokeMethod(&area, "onShowHideThumbnail"));
    QVERIFY(!area.isThumbnailVisible());
    QVERIFY(area.thumbnailWidget()->isHidden());
    // With the strip hidden x drops to 0 while y stays. Showing the strip again has to bring back
    // exactly 146, the strip's width.
    QCOMPARE(button->pos(), QPoint(0, y));
    QVERIFY(QMetaObject::invokeMethod(&area, "onShowHideThumbnail"));
    QVERIFY(area.isThumbnailVisible());
    QVERIFY(area.thumbnailWidget()->isVisible());
    QCOMPARE(button->pos(), QPoint(146, y));

    // The button follows a change of size.
    area.resize(900, 401);
    // The odd height exercises the rounding: a strip 401 high gives (401 - 46) / 2 = 177. The
    // height is read from the strip rather than assumed, and the comparison is retried until the
    // resize has been handled.
    QTRY_COMPARE(button->pos(), QPoint(146, (area.thumbnailWidget()->height() - 46) / 2));
    // With a null second argument the position is ignored: (3, 4) also comes back as the default
    // point, not as (3, 4).
    QCOMPARE(WorkAreaWidget::cursorPoint(QPointF(3, 4), nullptr), QPointF());
    QVERIFY(WorkAreaWidget::cursorPoint(QPointF(), nullptr).isNull());
}

void TestWorkArea::initWithoutCollection_data()
{
    QTest::addColumn<bool>("withManager");
    QTest::newRow("no collection manager") << false;
    QTest::newRow("no working collection") << true;
}

// Both ways of having no working collection must leave the widget usable but unconnected: no
// collection manager at all, and a manager whose collections were never created.
void TestWorkArea::initWithoutCollection()
{
    QFETCH(bool, withManager);
    Managers managers(false);
    std::unique_ptr<CollectionManager> bare;
    if (withManager) {
        bare = std::make_unique<CollectionManager>();
        QVERIFY(!bare->getWorkCollection());
        // Has to be registered before init runs. The test then also fails if the message does not
        // come, so this is a check as well as a way to keep the log quiet.
        QTest::ignoreMessage(QtCriticalMsg, "[FAIL] takedCollection is null.");
    }
    WorkAreaWidget area;
    area.init(nullptr);
    // No connection was made: disconnecting finds nothing to break.
    QVERIFY(!QObject::disconnect(area.thumbnailWidget(), &ThumbnailWidget::signalItemChanged, &area, nullptr));
    // A null method means any slot of the receiver, and disconnect returns false when it finds no
    // connection to break. That makes it a probe for connections that were never made.
    QVERIFY(!QObject::disconnect(area.workWidget(), &WorkWidget::signalWorkModeChanged, &area, nullptr));
    QVERIFY(!QObject::disconnect(area.showHideButton(), &QPushButton::clicked, &area, nullptr));
    QList<QUrl> files{QUrl::fromLocalFile("/pictures/cam.jpg")};
    // The drop signal reaches nobody, so there must be neither a card nor a message about the
    // file.
    emit area.thumbnailWidget()->signalFilesBeDragedIn(files);
    QCOMPARE(area.thumbnailWidget()->count(), 0);
    QVERIFY(!area.messageTip());
}

void TestWorkArea::messagePopup()
{
    WorkAreaWidget area;
    area.move(40, 30);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    area.showMessage(0, "first", true);
    // A QPointer turns null when the tip is deleted, which is how the delayed deletion is seen
    // further down.
    QPointer<TesselControl::CNomalMessage> tip = area.messageTip();
    QVERIFY(tip);
    QVERIFY(tip->shadowIsShow());
    QCOMPARE(tip->state(), 0);
    QCOMPARE(tip->msgText(), QStringLiteral("first"));
    // Centred on the window, 64 below its top, wherever the window is.
    const QRect frame = area.window()->geometry();
    // With the window's left edge at 40, a width of 998 and a tip 200 wide, the tip's left edge is
    // at 40 + (998 - 200) / 2 = 439. The window's real geometry is used, since the platform may
    // not place it exactly where move() asked.
    QCOMPARE(tip->mapToGlobal(QPoint(0, 0)),
             QPoint(frame.left() + (frame.width() - tip->width()) / 2, frame.top() + 64));
    // The text keeps its room beside the close button.
    QVERIFY(tip->width() >= tip->sizeHint().width());

    // Reused while open.
    area.onShowMessage(2, "second");
    QCOMPARE(area.messageTip(), tip.data());
    QCOMPARE(tip->state(), 2);
    QCOMPARE(tip->msgText(), QStringLiteral("second"));

    // Closing drops it (later, not from inside its own signal); the next
    // message makes a new one.
    emit tip->nomalMessageClose();
    // The widget forgets the tip at once while the object still exists; the retried check turns
    // the event loop until the delayed deletion has happened.
    QVERIFY(!area.messageTip());
    QTRY_VERIFY(!tip);
    area.showMessage(3, "third", false);
    QVERIFY(area.messageTip());
    QCOMPARE(area.messageTip()->msgText(), QStringLiteral("third"));
}

// lastNumber counts from 0, so in a batch of 5 the last picture is 4. A state of -1 means that no
// message is expected. A batch of one gets neither overlay nor message.
void TestWorkArea::batchProgress_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("succeeded");
    QTest::addColumn<int>("lastNumber");
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");

    const QString done = WorkAreaWidget::tr("ImageParametersAreApLMpWHmqi") + " " + WorkAreaWidget::tr("Finished");
    QTest::newRow("one picture") << 1 << 1 << 0 << false << -1 << QString();
    QTest::newRow("all succeeded") << 5 << 5 << 4 << true << 0 << done;
    // The number of failures is the total less the successes, 5 - 3 = 2.
    QTest::newRow("two failed") << 5 << 3 << 4 << true << 0
                                << done + "," + WorkAreaWidget::tr("NumberOfFailures") + ":" + "2";
    QTest::newRow("none succeeded") << 4 << 0 << 3 << true << 2 << WorkAreaWidget::tr("FailureRRQXzfopMPoYkZmm");
    // Number 2 is the third of five, so the batch is not over. The end signal then brings no
    // message, and the overlay stays.
    QTest::newRow("not the last picture") << 5 << 3 << 2 << true << -1 << QString();
}

void TestWorkArea::batchProgress()
{
    QFETCH(int, total);
    QFETCH(int, succeeded);
    QFETCH(int, lastNumber);
    QFETCH(bool, overlay);
    QFETCH(int, state);
    QFETCH(QString, text);

    WorkAreaWidget area;
    area.show();
    // The slots are called directly, without a collection, in the order a real batch would reach
    // them: begin with the total, start with a picture's number, then the end with the successes.
    area.materialBatchParseBegin(muint32(total));
    QCOMPARE(area.progressWidget() != nullptr, overlay);
    if (overlay) {
        QCOMPARE(area.progressWidget()->total(), total);
        QCOMPARE(area.progressWidget()->parentWidget(), area.workWidget());
    }
    area.materialParseStart(muint32(lastNumber));
    area.setSuccessCount(succeeded);
    area.materialsBatchParseEnd(muint32(succeeded));
    // Rows without a message also check that the overlay is as it was after the begin, present for
    // several pictures and absent for one.
    if (state < 0) {
        QVERIFY(!area.messageTip());
        QCOMPARE(area.progressWidget() != nullptr, overlay);
        return;
    }
    QVERIFY(!area.progressWidget());
    QVERIFY(area.messageTip());
    QCOMPARE(area.messageTip()->state(), state);
    QCOMPARE(area.messageTip()->msgText(), text);
}

// Two modified pictures still lead to one question, since a single answer covers them all.
// Pictures without changes lead to none, and the quit goes through.
void TestWorkArea::quitGuard_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("quits");

    const QStringList offline{"/p/off1.jpg", "/p/off2.jpg"};
    QTest::newRow("two modified offline, no") << offline << true << false << 1 << false;
    QTest::newRow("two modified offline, yes") << offline << true << true << 1 << true;
    QTest::newRow("unmodified offline") << offline << false << false << 0 << true;
    // Camera-format pictures are saved too: their changes hold back the quit.
    QTest::newRow("modified camera") << QStringList{"/p/cam1.jpg", "/p/cam2.jpg"} << true << false << 1 << false;
}

void TestWorkArea::quitGuard()
{
    QFETCH(QStringList, paths);
    QFETCH(bool, modified);
    QFETCH(bool, answerYes);
    QFETCH(int, questions);
    QFETCH(bool, quits);

    Managers managers;
    Area area;
    for (const QString &path : paths) {
        const int id = managers.open(path.toStdString());
        // The flag is set on the picture itself. The finish signal that follows gives the strip
        // its card; no end of batch is sent, as cards are what this test needs.
        managers.pictures->materialTaked(id)->setModified(modified, false);
        emit managers.work()->signalMaterialParseFinish(muint32(id), false);
    }
    QCOMPARE(area.widget.thumbnailWidget()->count(), paths.size());
    int asked = 0;
    // Stands in for the user. The counter is checked afterwards, so both a missing question and
    // one too many are noticed, whatever canQuit returns.
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        ++asked;
        auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
        checkQuestion(tip, WorkAreaWidget::tr("UnsavedDataWillBeLosvfxLfsck"), WorkAreaWidget::tr("No"));
        (answerYes ? tip->GetConfirmBtn() : tip->GetCancelBtn())->click();
    });
    QCOMPARE(area.widget.canQuit(), quits);
    QCOMPARE(asked, questions);
}

void TestWorkArea::firstBatchShowsFirstCard()
{
    Managers managers;
    Area area;
    const int first = managers.open("/p/cam_a.jpg");
    const int second = managers.open("/p/off_b.jpg");
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);
    // Set to a value that opening a picture would not leave, so that the 1 found below must have
    // been written by showing it.
    managers.pictures->materialTaked(first)->setChangeCount(7);
    area.addCards(managers.work(), {first, second});

    ThumbnailWidget *strip = area.widget.thumbnailWidget();
    QCOMPARE(strip->count(), 2);
    QCOMPARE(strip->itemAt(0)->takedId(), unsigned(first));
    // The tool tip is the file name without its suffix: "/p/cam_a.jpg" gives "cam_a".
    QCOMPARE(strip->itemAt(0)->toolTip(), QStringLiteral("cam_a"));
    QCOMPARE(strip->itemAt(1)->toolTip(), QStringLiteral("off_b"));
    QCOMPARE(strip->currentItem(), strip->itemAt(0));
    QCOMPARE(area.widget.workWidget()->currentTakedId(), first);
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.first(), (QVariantList{first, 0}));
    QCOMPARE(managers.pictures->materialTaked(first)->changeCount(), 1);
    // The rebuild coloured the picture and left its grey lookup for the
    // histogram colours.
    QVERIFY(!area.widget.messageTip());
    auto *camera = dynamic_cast<IRTakedMaterial *>(managers.pictures->materialTaked(first));
    QVERIFY(!camera->getPseudoColorSettings().grayToLevel.empty());

    // Switching to the offline card shows it and updates once more.
    strip->selectItemAt(1);
    QCOMPARE(strip->currentItem(), strip->itemAt(1));
    QCOMPARE(area.widget.workWidget()->currentTakedId(), second);
    QCOMPARE(updates.count(), 2);
    QCOMPARE(updates.last(), (QVariantList{second, 0}));

    // Activating the tab again shows the current picture afresh.
    area.widget.reselectCurrentMaterial();
    // The update is sent although the current card has not changed, so listeners refresh on a mere
    // return to the tab.
    QCOMPARE(updates.count(), 3);
    QCOMPARE(updates.last(), (QVariantList{second, 0}));
}

void TestWorkArea::laterDropsAppend()
{
    Managers managers;
    Area area;
    const int first = managers.open("/p/cam_a.jpg");
    area.addCards(managers.work(), {first});
    // A second batch on a strip that already has a card is appended, and the first picture stays
    // selected and shown.
    const int later = managers.open("/p/cam_c.jpg");
    area.addCards(managers.work(), {later});
    ThumbnailWidget *strip = area.widget.thumbnailWidget();
    QCOMPARE(strip->count(), 2);
    QCOMPARE(strip->itemAt(1)->takedId(), unsigned(later));
    QCOMPARE(strip->currentItem(), strip->itemAt(0));
    // A parse finish for an id the collection does not hold adds nothing.
    emit managers.work()->signalMaterialParseFinish(muint32(later + 100), true);
    QCOMPARE(strip->count(), 2);
}

void TestWorkArea::refusedDrop()
{
    Managers managers;
    Area area;
    // More than the collection's limit of 256 is refused as a whole.
    QTemporaryDir dir;
    QList<QUrl> files = moreJpegsThanTheLimit(dir);
    QCOMPARE(files.size(), 257);
    // The drop arrives over the canvas here and over the strip further down, so both signals are
    // shown to reach the work area.
    emit area.widget.workWidget()->signalFilesBeDragedInWork(files);
    QVERIFY(area.widget.messageTip());
    QCOMPARE(area.widget.messageTip()->state(), 2);
    QCOMPARE(area.widget.messageTip()->msgText(), WorkAreaWidget::tr("SomeFilesCannotBeAnaPFZgLvzn"));
    // Nothing at all was taken in, not even the first 256 files.
    QCOMPARE(managers.work()->getMaterialCount(), 0);

    // An empty drop does nothing.
    TesselControl::CNomalMessage *tip = area.widget.messageTip();
    // Writes a text of the test's own into the open tip. An open tip is reused for the next
    // message, so any message raised by the empty drop would replace this text.
    tip->setMsgText("kept");
    QList<QUrl> none;
    emit area.widget.thumbnailWidget()->signalFilesBeDragedIn(none);
    QCOMPARE(area.widget.messageTip()->msgText(), QStringLiteral("kept"));
}

// A picture whose frame the temperature library refuses: its rules stay,
// every shown temperature reads "--" and the user is told why, once.
void TestWorkArea::uncomputedTemperaturesShowDashes()
{
    ShownFile shown(QStringLiteral("tiny.jpg"));
    QVERIFY(shown.ok);
    auto *picture = dynamic_cast<IRTakedMaterial *>(shown.managers.pictures->materialTaked(shown.id));
    // At least two rules are required, so that the loop covers a rule besides the whole picture.
    QVERIFY(picture && picture->rules().size() >= 2);
    for (const auto &entry : picture->rules()) {
        RuleResult result;
        entry.second->getResult(result);
        // A result without temperatures still carries the rule's name, so lists can name the rule
        // beside the dashes.
        QCOMPARE(result.name, entry.second->getSettings().name);
        QVERIFY(!isComputed(result.maxTemperature) && !isComputed(result.averageTemperature));
        // Just the start of the trimmed text is compared, because other text may follow the
        // dashes. Both the result table and the report cell are checked, since each makes its own
        // text.
        QVERIFY(AnalysisResultDock::temperatureText(result.maxTemperature, result.maxCondition, 0).trimmed().startsWith("--"));
        QVERIFY(RadiometricCellItem::temperatureText(result.minTemperature, 0).trimmed().startsWith("--"));
    }
    PseudoColorBarWidget *bar = shown.area.widget.workWidget()->pseudoColorBar();
    QVERIFY(bar->maxTempLabel()->text().trimmed().startsWith("--"));
    QVERIFY(bar->minTempLabel()->text().trimmed().startsWith("--"));
    QVERIFY(shown.tip());
    QCOMPARE(shown.tip()->state(), 2);
    QCOMPARE(shown.tip()->msgText(), WorkAreaWidget::tr("TemperatureFrameTooSmall").arg(16).arg(12).arg(32));
    // The stored levels are not overwritten with values that were not computed.
    QVERIFY(isComputed(picture->getPseudoColorSettings().value4));
}

void TestWorkArea::plainJpegNotice()
{
    Managers managers;
    Area area;
    const int plain = managers.open("/p/plain.jpg");
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);
    area.addCards(managers.work(), {plain});
    QVERIFY(area.widget.messageTip());
    QCOMPARE(area.widget.messageTip()->state(), 3);
    QCOMPARE(area.widget.messageTip()->msgText(), WorkAreaWidget::tr("NormalImagesDoNotSupFjoXJtqt"));
    // The update is sent for a picture without temperature data too, so listeners learn that the
    // current picture has changed.
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.first(), (QVariantList{plain, 0}));
}

void TestWorkArea::removingLastCardResets()
{
    Managers managers;
    Area area;
    const int a = managers.open("/p/cam_a.jpg");
    const int b = managers.open("/p/cam_b.jpg");
    area.addCards(managers.work(), {a, b});
    QSignalSpy resets(&area.widget, &WorkAreaWidget::signalReset);
    // Emitting the strip's signal directly stands for a card having been removed. The work area
    // answers by dropping the picture from the collection and the picture manager; the reset comes
    // with the last picture, not with the first.
    emit area.widget.thumbnailWidget()->signalItemRemoved(a);
    QCOMPARE(resets.count(), 0);
    QVERIFY(!managers.pictures->containsTakedId(a));
    emit area.widget.thumbnailWidget()->signalItemRemoved(b);
    QCOMPARE(resets.count(), 1);
    QVERIFY(managers.work()->isEmpty());
    QCOMPARE(area.widget.workWidget()->currentTakedId(), -1);
}

void TestWorkArea::clearAllRulesKeepsWholePicture()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    auto *picture = dynamic_cast<IRTakedMaterial *>(managers.pictures->materialTaked(id));
    QVERIFY(picture);
    // Added before the card, so that the canvas builds an item for it when the picture is shown.
    // Rule 0 stands for the whole picture and has to survive the clearing.
    QVERIFY(picture->addRule(new Rule(5, Rule::Rectangle,
                                      canvasFixture::ruleSettings("R1", {{100, 100}, {300, 100}, {300, 300}, {100, 300}}))));
    area.addCards(managers.work(), {id});
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);
    area.widget.onClearAllRules();
    QCOMPARE(picture->rules().size(), std::size_t(1));
    QVERIFY(picture->rule(0));
    // The removed canvas item reports its deletion, then the clear itself.
    QCOMPARE(updates.count(), 2);
    for (const QVariantList &update : updates)
        QCOMPARE(update, (QVariantList{id, 0}));
}

void TestWorkArea::refreshCallbackOnlyForCurrent()
{
    Managers managers;
    Area area;
    const int a = managers.open("/p/cam_a.jpg");
    const int b = managers.open("/p/cam_b.jpg");
    area.addCards(managers.work(), {a, b});
    QSignalSpy updates(&area.widget, &WorkAreaWidget::signalUpdate);
    QSignalSpy resets(&area.widget, &WorkAreaWidget::signalReset);
    MaterialRefreshParam request;
    request.kind = MaterialRefreshParam::TextRemark;
    // The refresh of a picture that is not shown says nothing.
    QVERIFY(managers.work()->setMaterialRefreshParam(0, "/p/cam_b.jpg", request));
    QCOMPARE(updates.count(), 0);
    QVERIFY(managers.work()->setMaterialRefreshParam(0, "/p/cam_a.jpg", request));
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.first(), (QVariantList{a, 0}));

    // Emptying the collection itself, instead of removing cards one by one, must give a single
    // reset and leave neither cards nor a current picture.
    managers.work()->clear();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(area.widget.thumbnailWidget()->count(), 0);
    QCOMPARE(area.widget.workWidget()->currentTakedId(), -1);
}

void TestWorkArea::rangeModeSwitches()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    auto *picture = dynamic_cast<IRTakedMaterial *>(managers.pictures->materialTaked(id));
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    // Range mode 1 is automatic and 2 is manual. value4 and value12 hold the upper and lower ends
    // in use, spanMax and spanMin the manual range; both at 0 means that none has been set yet.
    settings.rangeMode = 1;
    settings.value4 = 40;
    settings.value12 = 20;
    settings.spanMax = settings.spanMin = 0;
    picture->setPseudoColorSettings(settings);
    area.addCards(managers.work(), {id});
    QSignalSpy hist(&area.widget, &WorkAreaWidget::signalUpdateFreqHist);

    // The mode already set: nothing at all.
    const PseudoColorSettings before = picture->getPseudoColorSettings();
    area.widget.onChangeAGCMode(AgcAutomatic);
    QCOMPARE(hist.count(), 0);
    QCOMPARE(picture->getPseudoColorSettings().value4, before.value4);

    // To manual with no manual range: the automatic range becomes it.
    const float autoHigh = before.value4, autoLow = before.value12;
    area.widget.onChangeAGCMode(AgcManual);
    settings = picture->getPseudoColorSettings();
    QCOMPARE(settings.rangeMode, std::uint8_t(2));
    QCOMPARE(settings.spanMax, autoHigh);
    QCOMPARE(settings.spanMin, autoLow);
    QCOMPARE(hist.count(), 1);
    QCOMPARE(hist.first(), (QVariantList{id, 0}));

    // The arguments are low end, then high end: 25 ends up in spanMin and 35 in spanMax.
    area.widget.onChangeManualAGCValues(25, 35);
    QCOMPARE(hist.count(), 2);
    // Back to automatic: the manual range is kept, the automatic one returns.
    area.widget.onChangeAGCMode(AgcAutomatic);
    settings = picture->getPseudoColorSettings();
    QCOMPARE(settings.rangeMode, std::uint8_t(1));
    QCOMPARE(settings.spanMax, 35.0f);
    QCOMPARE(settings.spanMin, 25.0f);
    QCOMPARE(settings.value4, autoHigh);
    QCOMPARE(settings.value12, autoLow);
    QCOMPARE(hist.count(), 3);
    QVERIFY(!settings.grayToLevel.empty());
}

void TestWorkArea::manualRangeFromRuler()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    auto *picture = dynamic_cast<IRTakedMaterial *>(managers.pictures->materialTaked(id));
    area.addCards(managers.work(), {id});
    QSignalSpy hist(&area.widget, &WorkAreaWidget::signalUpdateFreqHist);
    // One move of the ruler sets both the manual range and the range in use, so the image and the
    // stored setting cannot drift apart.
    area.widget.onChangeManualAGCValues(21.5, 33.25);
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    QCOMPARE(settings.spanMax, 33.25f);
    QCOMPARE(settings.spanMin, 21.5f);
    QCOMPARE(settings.value4, 33.25f);
    QCOMPARE(settings.value12, 21.5f);
    QCOMPARE(hist.count(), 1);
    // Less than 0.01 degrees away: no rebuild, no signal.
    area.widget.onChangeManualAGCValues(21.505, 33.245);
    // 21.505 and 33.245 are each 0.005 away from the current ends, below the threshold of 0.01, so
    // the count stays at 1.
    QCOMPARE(hist.count(), 1);

    // The ruler speaks the display unit.
    InternationalSetting units;
    // The unit is a stored setting shared with other tests. It is put back right after the call
    // and before any check, so that a failing comparison cannot leave Fahrenheit behind.
    const int unit = units.tempUnit();
    units.setTempUnit(InternationalSetting::Fahrenheit);
    area.widget.onChangeManualAGCValues(50, 212);
    units.setTempUnit(InternationalSetting::TempUnitEnum(unit));
    settings = picture->getPseudoColorSettings();
    // (50 - 32) * 5 / 9 = 10 and (212 - 32) * 5 / 9 = 100: the picture keeps Celsius whatever unit
    // the ruler shows.
    QCOMPARE(settings.spanMin, 10.0f);
    QCOMPARE(settings.spanMax, 100.0f);
    QCOMPARE(hist.count(), 2);
}

void TestWorkArea::ruleGeometry_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVector<QPoint>>("points");

    // Turns a pixel into thousandths of the 160 x 120 frame, measured at the pixel's centre and
    // cut to whole numbers. Pixel (10, 20) gives 10.5 / 160 * 1000 = 65.6 and 20.5 / 120 * 1000 =
    // 170.8, hence the literal (65, 170) in the rows.
    auto pm = [](int x, int y) { return QPoint(int((x + 0.5) / 160 * 1000), int((y + 0.5) / 120 * 1000)); };
    // The item's box starts at (10, 20) and is 20 wide and high, so its last pixel is 10 + 20 - 1
    // = 29 across and 39 down. Using 30 and 40 would take in pixels outside the box. The circle is
    // stored as the same four corners.
    QTest::newRow("rectangle") << int(ItemType::RectMeasure)
                               << QVector<QPoint>{QPoint(65, 170), pm(29, 20), pm(29, 39), pm(10, 39)};
    QTest::newRow("circle box") << int(ItemType::CircleMeasure)
                                << QVector<QPoint>{QPoint(65, 170), pm(29, 20), pm(29, 39), pm(10, 39)};
    QTest::newRow("line") << int(ItemType::LineMeasure) << QVector<QPoint>{pm(10, 20), pm(30, 40)};
    QTest::newRow("point") << int(ItemType::PointMeasure) << QVector<QPoint>{pm(10, 20)};
    // Left of and below the picture: held at the edges.
    QTest::newRow("outside") << int(ItemType::LineMeasure) << QVector<QPoint>{QPoint(0, 170), QPoint(1000, 1000)};
}

void TestWorkArea::ruleGeometry()
{
    QFETCH(int, kind);
    QFETCH(QVector<QPoint>, points);
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    auto *picture = dynamic_cast<IRTakedMaterial *>(managers.pictures->materialTaked(id));
    FrameGeometry frame = picture->getFrameGeometry();
    // These two numbers are the width and height by which item positions are divided. They are set
    // before the picture is shown so that they match the 160 x 120 used for the expected points.
    frame.values[2][2] = 160;
    frame.values[2][3] = 120;
    picture->setFrameGeometry(frame);
    area.addCards(managers.work(), {id});

    // The items are built without a parent, so this pointer is what deletes them.
    std::unique_ptr<MeasureItem> item;
    const QRectF box(10, 20, 20, 20);
    switch (kind) {
    case ItemType::RectMeasure: {
        auto *rect = new RectMeasureItem(4, nullptr);
        rect->setRect(box);
        item.reset(rect);
        break;
    }
    case ItemType::CircleMeasure: {
        auto *circle = new CircleMeasureItem(4, nullptr);
        circle->setEllipseRect(box);
        item.reset(circle);
        break;
    }
    case ItemType::LineMeasure: {
        auto *line = new LineMeasureItem(4, nullptr);
        // The row for positions outside the picture shares the line kind and is told apart by its
        // tag.
        line->setLine(QTest::currentDataTag() == QByteArray("outside") ? QLineF(-30, 20, 400, 300)
                                                                        : QLineF(10, 20, 30, 40));
        item.reset(line);
        break;
    }
    default: {
        auto *point = new PointMeasureItem(4, nullptr);
        point->setPos(10, 20);
        item.reset(point);
        break;
    }
    }
    // The rule is made as a rectangle for every row, yet the number of points expected follows the
    // item, such as two for a line. The rule belongs to no picture; the frame size comes from the
    // picture on show.
    Rule rule(4, Rule::Rectangle, RuleSettings());
    area.widget.measureRuleGeometry(&rule, item.get());
    const RuleSettings settings = rule.getSettings();
    QCOMPARE(settings.pointCount, points.size());
    for (int i = 0; i < points.size(); ++i)
        QCOMPARE(QPoint(settings.points[i].x, settings.points[i].y), points[i]);

    // A frame without size writes nothing.
    frame.values[2][2] = 0;
    picture->setFrameGeometry(frame);
    Rule untouched(5, Rule::Rectangle, RuleSettings());
    area.widget.measureRuleGeometry(&untouched, item.get());
    QCOMPARE(untouched.getSettings().pointCount, 0);
}

void TestWorkArea::cameraResultsAreFractions()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    auto *picture = dynamic_cast<IRTakedMaterial *>(managers.pictures->materialTaked(id));
    // A second rule beside the whole picture, so that a single call for both is distinguishable
    // from one call per rule.
    QVERIFY(picture->addRule(new Rule(3, Rule::Point, canvasFixture::ruleSettings("P1", {{500, 500}}))));
    auto *statistic = new FixedStatistic;
    picture->setTempStatisticAlgo(statistic);
    // Replacing the algorithm is followed by an explicit measurement of the rules, which is the
    // call counted below.
    area.widget.remeasureAllRules(picture);
    QCOMPARE(statistic->calls, 1); // one call for all rules
    RuleResult result;
    picture->rule(3)->getResult(result);
    QCOMPARE(result.maxTemperature, 23.45f);
    // The numerator is signed: -550 / 100 has to stay negative on its way into the result.
    QCOMPARE(result.minTemperature, -5.5f);
    QCOMPARE(result.averageTemperature, 10.0f);
    QCOMPARE(result.difference, 28.95f);
    // 10 plus rule id 3. Had the results been handed out to the wrong rules, this number would
    // differ.
    QCOMPARE(result.maxX, 13);
    QCOMPARE(result.maxCondition, picture->rangeCheck(result.maxTemperature, 23.45f));
}

void TestWorkArea::failedStatisticKeepsResults()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    auto *picture = dynamic_cast<IRTakedMaterial *>(managers.pictures->materialTaked(id));
    RuleResult old;
    // A value that the statistic does not produce. It fills its record with 23.45 even when
    // failing, so finding 77 afterwards proves that the failed record was discarded.
    old.maxTemperature = 77;
    picture->rule(0)->setResult(old);
    auto *statistic = new FixedStatistic;
    statistic->fail = true;
    picture->setTempStatisticAlgo(statistic);
    area.widget.remeasureAllRules(picture);
    RuleResult now;
    picture->rule(0)->getResult(now);
    QCOMPARE(now.maxTemperature, 77.0f);
    // No picture: nothing happens.
    area.widget.remeasureAllRules(nullptr);
    // Both methods must accept a null picture, as there may be none on show.
    area.widget.rebuildImages(nullptr);
}

void TestWorkArea::keptMeasurementsFollowTheirSources_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("emissivity") << "emissivity";
    QTest::newRow("rule moved") << "moved";
    QTest::newRow("result stored elsewhere") << "stored";
    QTest::newRow("grey frame") << "frame";
}

// A re-measure may keep a rule's last measurement, but whatever changed,
// every rule ends with the values and pixels of a fresh measurement of all.
void TestWorkArea::keptMeasurementsFollowTheirSources()
{
    // Re-measures twice, changes one source, re-measures again and compares with a computation
    // made from scratch. The rows differ in what is changed, and so in which reason for measuring
    // again has to be noticed.
    QFETCH(QString, change);
    ShownFile file("real.jpg");
    QVERIFY(file.ok);
    auto *picture = dynamic_cast<OfflinePicTakedMaterial *>(file.managers.pictures->materialTaked(file.id));
    QVERIFY(picture);
    // Beside the whole picture and the rectangle around the hot spot, a line
    // through the hot and the cold spot.
    QVERIFY(picture->addRule(new Rule(
        3, Rule::Line, offlineIrFixtures::thermal(canvasFixture::ruleSettings("L1", {{94, 646}, {641, 229}})))));
    WorkAreaWidget &area = file.area.widget;
    area.remeasureAllRules(picture);
    // A second time with nothing changed, so that the change below meets
    // measurements kept from a re-measure.
    area.remeasureAllRules(picture);
    // Takes the results of the picture's rules as copies keyed by rule id, so that the state
    // before the change survives the later measurement.
    auto resultsOf = [picture] {
        std::map<int, RuleResult> results;
        for (const auto &entry : picture->rules())
            entry.second->getResult(results[entry.first]);
        return results;
    };
    const std::map<int, RuleResult> before = resultsOf();

    // Outlives the algorithm that reads it.
    std::shared_ptr<std::vector<std::uint16_t>> cooler;
    if (change == "emissivity") {
        // The value is changed in each rule and in the picture's parameters, so that the two do
        // not disagree during the measurement.
        for (const auto &entry : picture->rules()) {
            RuleSettings settings = entry.second->getSettings();
            settings.emissivity = 0.9f;
            entry.second->setSettings(settings);
        }
        MeasureParameters parameters = picture->getMeasureParameters();
        parameters.emissivity = 0.9f;
        picture->setMeasureParameters(parameters);
    } else if (change == "moved") {
        // Away from the hot spot.
        Rule *rectangle = picture->rule(1);
        rectangle->setSettings(offlineIrFixtures::thermal(
            canvasFixture::ruleSettings("R1", {{100, 500}, {300, 500}, {300, 800}, {100, 800}})));
    } else if (change == "stored") {
        // Values and pixels of another measurement stored into the rule.
        RuleResult other;
        other.maxTemperature = 99;
        other.pixels = {1.0, 2.0, 3.0};
        // No input of the measurement has changed here, yet the rule now shows numbers that are
        // not its own. Keeping the old measurement must not mean keeping these: the end result has
        // to equal the one before.
        picture->rule(1)->setResult(other);
    } else if (change == "frame") {
        // The statistic now reads a frame whose upper half is cooler.
        const std::shared_ptr<RawDataInfo> raw = picture->rawDataInfo();
        QVERIFY(raw && raw->frame);
        // A copy is altered and given to a new algorithm, so the picture's own frame stays as it
        // is. What changes is the source of the statistic.
        cooler = std::make_shared<std::vector<std::uint16_t>>(std::size_t(raw->width) * raw->height);
        // The frame is held as bytes while the copy holds 16-bit greys, so the byte count is twice
        // the number of elements. Rows are stored from the top, so the first half of the elements
        // is the upper half of the scene.
        std::memcpy(cooler->data(), raw->frame->data(), cooler->size() * 2);
        std::fill(cooler->begin(), cooler->begin() + cooler->size() / 2,
                  std::uint16_t(offlineIrFixtures::grayOf(18.0f)));
        const FrameGeometry geometry = picture->getFrameGeometry();
        OfflineTempInput input;
        input.grayMap = cooler;
        input.width = std::uint32_t(raw->width);
        input.height = std::uint32_t(raw->height);
        input.viewWidth = std::uint32_t(geometry.word(10));
        input.viewHeight = std::uint32_t(geometry.word(11));
        input.calibration = picture->calibrationData();
        input.parameters = picture->parameterData();
        picture->setTempStatisticAlgo(new OfflinePicTempAnlyzAlgo(std::move(input)));
    }
    area.remeasureAllRules(picture);
    const std::map<int, RuleResult> after = resultsOf();

    // The reference: measured anew for every rule and independent of anything that the work area
    // may have kept.
    const std::map<int, RuleResultEntry> fresh = IRTakedMaterial::computeRuleResults(picture);
    QCOMPARE(fresh.size(), after.size());
    bool changed = false;
    for (const auto &entry : after) {
        const int id = entry.first;
        const RuleResult &shown = entry.second;
        const RuleResult &expected = fresh.at(id).result;
        // Two results that were both never computed would also agree, so the reference must hold
        // real temperatures before the comparison counts.
        QVERIFY2(isComputed(expected.maxTemperature), qPrintable(QString::number(id)));
        QCOMPARE(shown.maxTemperature, expected.maxTemperature);
        QCOMPARE(shown.minTemperature, expected.minTemperature);
        QCOMPARE(shown.averageTemperature, expected.averageTemperature);
        QCOMPARE(shown.difference, expected.difference);
        QCOMPARE(shown.maxX, expected.maxX);
        QCOMPARE(shown.maxY, expected.maxY);
        QCOMPARE(shown.minX, expected.minX);
        QCOMPARE(shown.minY, expected.minY);
        // The centre values are compared for rule 0, the whole picture, and left out for the
        // others.
        if (id == 0) {
            QCOMPARE(shown.centreTemperature, expected.centreTemperature);
            QCOMPARE(shown.centreX, expected.centreX);
            QCOMPARE(shown.centreY, expected.centreY);
        }
        // Two empty pixel lists would be equal without proving anything.
        QVERIFY(!expected.pixels.empty());
        QVERIFY2(shown.pixels == expected.pixels, qPrintable(QStringLiteral("pixels of rule %1").arg(id)));
        const RuleResult &old = before.at(id);
        changed = changed || shown.maxTemperature != old.maxTemperature
                  || shown.averageTemperature != old.averageTemperature || shown.pixels != old.pixels;
    }
    // The change reached the results: a kept measurement would not show it.
    QCOMPARE(changed, change != "nothing" && change != "stored");
}

// "TEMP" stands for the temporary folder, which does not exist until the test runs, and is
// replaced there in both path and text. "READONLY" in a path asks the test to write-protect the
// file.
void TestWorkArea::save_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain picture") << "/p/plain.jpg" << 2
                                   << WorkAreaWidget::tr("SaveFailed%1").arg(WorkAreaWidget::tr("PicturesWithoutDatagenaucfh"));
    // No such file exists, so opening gives a camera fixture that merely carries this path. Saving
    // it then meets a missing file.
    QTest::newRow("file gone")
        << "/nonexistent-folder/cam.jpg" << 2
        << WorkAreaWidget::tr("SaveFailed%1")
               .arg(WorkAreaWidget::tr("TheFile%1NoLongerExistsUse%2")
                        .arg("cam.jpg", QCoreApplication::translate("Ovrana::ToolBar", "SaveThePictureAsOnVyMtEt")));
    QTest::newRow("read-only file")
        << "TEMP/READONLY/cam.jpg" << 2
        << WorkAreaWidget::tr("SaveFailed%1")
               .arg(WorkAreaWidget::tr("NoWritePermissionForTheFile%1Use%2")
                        .arg("cam.jpg", QCoreApplication::translate("Ovrana::ToolBar", "SaveThePictureAsOnVyMtEt")));
    QTest::newRow("own file") << "TEMP/cam.jpg" << 0 << WorkAreaWidget::tr("SavedTo%1").arg("TEMP/cam.jpg");
}

void TestWorkArea::save()
{
    QFETCH(QString, path);
    QFETCH(int, state);
    QFETCH(QString, text);
    QTemporaryDir dir;
    path.replace("TEMP", dir.path());
    text.replace("TEMP", dir.path());
    const bool readOnly = path.contains("/READONLY/");
    if (readOnly)
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // Rows inside the temporary folder get a real camera file; the other two rows keep paths
    // without one.
    if (path.startsWith(dir.path()))
        QVERIFY(irFixtures::writeCameraFile(path.toStdString()));
    // Read-only for everybody, so refused also where root could write it.
    if (readOnly)
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
    // Read before the picture is opened. Where there is no file it stays empty and is not used.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    Managers managers;
    Area area;
    const int id = managers.open(path.toStdString());
    QVERIFY(id >= 0);
    area.addCards(managers.work(), {id});
    // Showing the picture may have left a tip open, and an open tip is reused. Blanking its text
    // makes sure that what is compared below was written by the save.
    TesselControl::CNomalMessage *tip = area.widget.messageTip();
    if (tip)
        tip->setMsgText(QString());
    area.widget.onSave();
    QVERIFY(area.widget.messageTip());
    QCOMPARE(area.widget.messageTip()->msgText(), text);
    QCOMPARE(area.widget.messageTip()->state(), state);
    // After a success the file must have changed and still decode as a JPEG. After a refusal a
    // file in the temporary folder must be unchanged byte for byte.
    if (state == 0) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        QVERIFY(after != before);
        // The file's image is now the rendering, still a readable JPEG.
        QVERIFY(!QImage::fromData(after, "JPG").isNull());
    } else if (path.startsWith(dir.path())) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
}

void TestWorkArea::selectTag()
{
    Managers managers;
    Area area;
    const int id = managers.open("/nonexistent-folder/cam.jpg");
    area.addCards(managers.work(), {id});
    TakedMaterial *picture = managers.pictures->materialTaked(id);
    // The first of the two texts is the colour tag, so the picture counts as already tagged red.
    std::string texts[2] = {"Red", ""};
    picture->setFileRemarkTexts(texts);
    QSignalSpy tags(&area.widget, &WorkAreaWidget::signalColorTagSelected);
    // The tag it has: success, nothing written (the file could not be).
    area.widget.onSelectTag(ColorTagRed);
    QCOMPARE(area.widget.messageTip()->state(), 0);
    QCOMPARE(area.widget.messageTip()->msgText(), WorkAreaWidget::tr("SaveSuccess"));
    // No signal goes out in either case: not for a tag that was already set, and not for one that
    // could not be written.
    QCOMPARE(tags.count(), 0);
    // Another tag goes to the file, which is missing here: named, as Save names it.
    area.widget.onSelectTag(ColorTagGreen);
    QCOMPARE(area.widget.messageTip()->state(), 2);
    QCOMPARE(area.widget.messageTip()->msgText(),
             WorkAreaWidget::tr("SaveFailed%1")
                 .arg(WorkAreaWidget::tr("TheFile%1NoLongerExistsUse%2")
                          .arg("cam.jpg", QCoreApplication::translate("Ovrana::ToolBar", "SaveThePictureAsOnVyMtEt"))));
    QCOMPARE(tags.count(), 0);
}

void TestWorkArea::removeUnmodifiedAtOnce()
{
    Managers managers;
    Area area;
    const int a = managers.open("/p/off_a.jpg");
    const int b = managers.open("/p/cam_b.jpg");
    area.addCards(managers.work(), {a, b});
    // Cleared explicitly, so that the result does not depend on what opening and showing may have
    // marked.
    managers.pictures->materialTaked(a)->setModified(false, false);
    managers.pictures->materialTaked(b)->setModified(false, false);
    int asked = 0;
    TesselControl::setSuppressedModalHandler([&](QDialog *) { ++asked; });
    ThumbnailWidget *strip = area.widget.thumbnailWidget();
    // The later card goes first, so index 0 still names the other card for the second removal.
    emit strip->signalWillRemovedItem(strip->itemAt(1));
    emit strip->signalWillRemovedItem(strip->itemAt(0));
    QCOMPARE(asked, 0);
    QCOMPARE(strip->count(), 0);
    QVERIFY(managers.work()->isEmpty());
}

// The dialog's contrast of 50 is stored as 64. A preview rebuilds the image once, and a following
// cancel or accept does so a second time, hence 2. When the algorithm fails, the accepted value is
// stored all the same and the attempt counts as one rebuild.
void TestWorkArea::advancedEdit_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("storedContrast");
    QTest::addColumn<int>("rebuilds");
    QTest::addColumn<int>("histograms");
    QTest::newRow("accept") << "accept" << false << 64 << 1 << 1;
    QTest::newRow("cancel after preview") << "preview+cancel" << false << 130 << 2 << 2;
    QTest::newRow("accept after preview") << "preview+accept" << false << 64 << 2 << 2;
    QTest::newRow("algorithm failure") << "accept" << true << 64 << 1 << 1;
}

void TestWorkArea::advancedEdit()
{
    QFETCH(QString, answer);
    QFETCH(bool, fails);
    QFETCH(int, storedContrast);
    QFETCH(int, rebuilds);
    QFETCH(int, histograms);

    Managers managers;
    Area area;
    // Nothing shown: no dialog.
    area.widget.onAdvancedEdit();
    // With no picture on show the action has to return before any dialog is opened.
    QVERIFY(TesselControl::modalLog().isEmpty());

    const int id = managers.open("/p/cam_a.jpg");
    auto *picture = dynamic_cast<IRTakedMaterial *>(managers.pictures->materialTaked(id));
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    // 130 is beyond the dialog's scale (shown as 100): a cancel must still
    // put it back as stored.
    const std::int32_t stored[7] = {1, 2, 3, 45, 512, 40, 130};
    std::copy(std::begin(stored), std::end(stored), settings.imageAdjustments);
    settings.rangeModeCode = 1;
    picture->setPseudoColorSettings(settings);
    area.addCards(managers.work(), {id});
    // Installed after the card was added, so the counts below contain nothing but the rebuilds
    // made by the dialog.
    RecordingImageAlgo *algo = recordImageAlgo(picture);
    algo->failProcess = fails;
    QSignalSpy hist(&area.widget, &WorkAreaWidget::signalUpdateFreqHist);

    int shown = 0;
    int contrastInPreview = -1;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        auto *edit = qobject_cast<AdvancedEditDialog *>(dialog);
        QVERIFY(edit);
        ++shown;
        // The dialog's own view of the stored numbers: noise reduction, the reserved value and
        // brightness arrive unchanged, while contrast 130 and sharpening 512 are held at 100.
        ImageParam param = edit->getImageParam();
        QCOMPARE(param.brightness, 40);
        QCOMPARE(param.contrast, 100);
        QCOMPARE(param.sharpening, 100);
        QCOMPARE(int(param.algorithm), 1);
        QCOMPARE(param.digitalNoiseReduction, 2);
        QCOMPARE(param.reserved, 3);
        QCOMPARE(param.noiseReductionLevel, 45);
        param.contrast = 50;
        edit->setImageParam(param);
        if (answer.startsWith("preview")) {
            // The preview button writes the new values into the picture while the dialog is still
            // open. They are read here, before the answer, because a cancel takes them back.
            edit->GetNewCustomBtn(0)->click();
            contrastInPreview = picture->getPseudoColorSettings().imageAdjustments[6];
        }
        (answer.endsWith("cancel") ? edit->GetCancelBtn() : edit->GetConfirmBtn())->click();
    });
    area.widget.onAdvancedEdit();
    QCOMPARE(shown, 1);
    if (answer.startsWith("preview"))
        QCOMPARE(contrastInPreview, 64);

    settings = picture->getPseudoColorSettings();
    // After a cancel this is 130 again and not a value converted back from the dialog's 100. The
    // fields that were not touched must also come through without being rounded by the dialog's
    // scale.
    QCOMPARE(settings.imageAdjustments[6], storedContrast);
    QCOMPARE(settings.imageAdjustments[4], 512);
    QCOMPARE(settings.imageAdjustments[5], 40);
    QCOMPARE(settings.imageAdjustments[3], 45);
    QCOMPARE(int(settings.rangeModeCode), 1);
    QCOMPARE(algo->processes, rebuilds);
    QCOMPARE(hist.count(), histograms);
    QCOMPARE(hist.last(), (QVariantList{id, 0}));
    // A failure is told, yet the histogram update was still sent, so the other views follow the
    // stored values in any case.
    if (fails) {
        QVERIFY(area.widget.messageTip());
        QCOMPARE(area.widget.messageTip()->state(), 2);
        QCOMPARE(area.widget.messageTip()->msgText(), WorkAreaWidget::tr("ImageAnalysisFailurerJyCofHy"));
    } else {
        QVERIFY(!area.widget.messageTip());
        // The processor ran with the stored values.
        QCOMPARE(algo->run.ispValues[6], storedContrast);
    }
}

void TestWorkArea::colouringInputs()
{
    Managers managers;
    Area area;
    const int id = managers.open("/p/cam_a.jpg");
    auto *picture = dynamic_cast<HotPicTakedMaterial *>(managers.pictures->materialTaked(id));
    QVERIFY(picture);
    // The range in use is 20 to 40 degrees and the highlight band 25 to 30. Four different
    // temperatures make it visible which one ended up in which grey.
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    settings.rangeMode = 1;
    settings.value4 = 40;
    settings.value12 = 20;
    settings.highlightOn = 1;
    settings.colourCode = 17; // band between the two thresholds
    settings.highlightFirst = 30;
    settings.highlightSecond = 25;
    picture->setPseudoColorSettings(settings);
    ImagingParameters imaging;
    // Each value tells its own index, since 100 + i stands at place i. A number found later thus
    // shows where it was read from.
    for (int i = 0; i < 40; ++i)
        imaging.values[i] = std::uint32_t(100 + i);
    picture->setImagingParameters(imaging);
    area.addCards(managers.work(), {id});
    RecordingImageAlgo *algo = recordImageAlgo(picture);
    area.widget.rebuildImages(picture);
    QVERIFY(!area.widget.messageTip());

    // Processing: the greys of the active range.
    QCOMPARE(algo->run.upperLimit, picture->temperatureToGray(40));
    QCOMPARE(algo->run.lowerLimit, picture->temperatureToGray(20));
    QCOMPARE(algo->run.offlineValue, picture->getMeasureParameters().rangeIndex);
    settings = picture->getPseudoColorSettings();
    // The rebuild writes the greys of the two thresholds back into the picture's settings, which
    // is why the settings are read again just before.
    QCOMPARE(settings.value104, picture->temperatureToGray(30));
    QCOMPARE(settings.value112, picture->temperatureToGray(25));
    QVERIFY(!settings.grayToLevel.empty());

    // Colouring: band greys, palette, then the processor values in the key
    // order of the highlight record: range greys as processed, the
    // processing value, the seven image values.
    const ColorizeRecord &colour = algo->colour;
    QCOMPARE(int(colour.highlight), 1);
    QCOMPARE(int(colour.paletteCode), 17);
    QCOMPARE(int(colour.alarmLevelA), settings.value104);
    QCOMPARE(int(colour.alarmLevelB), settings.value112);
    QCOMPARE(colour.ispValues[0], settings.value8);
    QCOMPARE(colour.ispValues[1], settings.value16);
    QCOMPARE(colour.ispValues[2], picture->getMeasureParameters().rangeIndex);
    // The seven image values follow the two range greys and the processing value, so they occupy
    // places 3 to 9.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(colour.ispValues[3 + i], settings.imageAdjustments[i]);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(colour.matchValues[i], std::int32_t(100 + i));
    // The argument is a key and not an index: key 7 gives 103, the fourth stored value, whereas
    // matchValues[7] would be 107.
    QCOMPARE(colour.matchValue(7), std::int32_t(103));

    const TakedDataBlock grey = picture->getGrayImageBlock();
    QCOMPARE(grey.kind, 2);
    QCOMPARE(int(grey.width), int(colour.width));
    // One byte per pixel, without padding at the end of the rows.
    QCOMPARE(grey.bytes.size(), std::size_t(colour.width) * colour.height);
}

// A camera picture's image is rebuilt from its grey map and colouring
// settings only: whatever of those changed must show; a new emissivity
// re-measures the rules but leaves the image as it was.
// A display mode the picture cannot show (an offline picture without a
// photo asked for visible light) is told; the picture keeps the mode it
// shows, unmarked, and the tool bar is asked to show that one again.
void TestWorkArea::unshowableModeIsNotKept()
{
    // The scope guard puts the folder back on every way out, including a failed check, so that
    // later tests do not run with this parameter file.
    IspParamFile::setFolder(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/");
    const auto restore = qScopeGuard([] { IspParamFile::setFolder(QString()); });
    ShownFile file("real.jpg");
    QVERIFY(file.ok);
    auto *picture = dynamic_cast<IRTakedMaterial *>(file.managers.pictures->materialTaked(file.id));
    QVERIFY(picture);
    QVERIFY(!picture->capability()->hasVisibleImage());
    DiagramScene *scene = file.area.widget.workWidget()->infraredDiagram()->scene();
    QVERIFY(scene->pictureItem() && !scene->pictureItem()->pixmap().isNull());
    const QImage shown = scene->pictureItem()->pixmap().toImage();
    // Cleared here, and the change count noted below, so that any trace left by the refused mode
    // would stand out.
    picture->setModified(false, false);
    const int changes = picture->changeCount();
    QSignalSpy updates(&file.area.widget, &WorkAreaWidget::signalUpdate);

    file.area.widget.onShowModeChanged(5);
    QCOMPARE(picture->getDisplayMode(), 0);
    QVERIFY(!picture->isModified());
    QCOMPARE(picture->changeCount(), changes);
    QCOMPARE(scene->pictureItem()->pixmap().toImage(), shown);
    QVERIFY(file.tip());
    QCOMPARE(file.tip()->msgText(), WorkAreaWidget::tr("TheDisplayModeCannotBeShownqTfRwXoe"));
    // One update is sent although nothing was taken over: listeners have to show the old mode
    // again in place of the one just chosen.
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.first().first().toInt(), file.id);

    // The thermal image it can show is taken.
    file.area.widget.onShowModeChanged(0);
    QCOMPARE(picture->getDisplayMode(), 0);
    // Choosing the thermal image marks the picture as modified even though the mode was already 0.
    // No further update is needed, so the count stays at 1.
    QVERIFY(picture->isModified());
    QCOMPARE(updates.count(), 1);
}

// A file without a photo that names a mode made with one (visible light):
// switching to it shows its thermal image with no failure told; the picture
// keeps the mode its file names and is not changed by being shown.
void TestWorkArea::storedPhotoModeWithoutPhotoShowsThermal()
{
    IspParamFile::setFolder(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/");
    const auto restore = qScopeGuard([] { IspParamFile::setFolder(QString()); });
    ShownFile file("realVisible.jpg");
    QVERIFY(file.ok);
    auto *picture = dynamic_cast<IRTakedMaterial *>(file.managers.pictures->materialTaked(file.id));
    QVERIFY(picture);
    QVERIFY(!picture->capability()->hasVisibleImage());
    DiagramScene *scene = file.area.widget.workWidget()->infraredDiagram()->scene();
    QVERIFY2(!file.tip(), file.tip() ? qPrintable(file.tip()->msgText()) : "");
    QVERIFY(scene->pictureItem() && !scene->pictureItem()->pixmap().isNull());
    // The reference is the thermal image built directly for mode 0. Images of different formats do
    // not compare equal, so both are brought to one format and just the pixels decide.
    QCOMPARE(scene->pictureItem()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             ThermalDisplayImage::build(picture, 0).convertToFormat(QImage::Format_RGB32));
    // What is drawn and what is stored differ on purpose: mode 5 stays in the picture, and without
    // a modified mark the user is not asked to save it.
    QCOMPARE(picture->getDisplayMode(), 5);
    QVERIFY(!picture->isModified());
}

// Range mode 2 works with the given temperatures, 0 with a range found by the processor. The last
// column says whether the change must be visible; rows with false guard against an image that
// alters without a reason.
void TestWorkArea::rebuiltImageFollowsItsInputs_data()
{
    QTest::addColumn<bool>("offline");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("rangeMode");
    QTest::addColumn<bool>("imageChanges");
    QTest::newRow("palette") << false << "palette" << 2 << true;
    QTest::newRow("level and span") << false << "span" << 2 << true;
    QTest::newRow("alarm threshold") << false << "alarm" << 2 << true;
    QTest::newRow("emissivity") << false << "emissivity" << 2 << false;
    // An offline picture's range greys follow the emissivity, and its
    // processor reads the raw frame, which can change in place.
    QTest::newRow("offline, palette") << true << "palette" << 2 << true;
    QTest::newRow("offline, level and span") << true << "span" << 2 << true;
    QTest::newRow("offline, alarm threshold") << true << "alarm" << 2 << true;
    QTest::newRow("offline, emissivity, fixed range") << true << "emissivity" << 2 << true;
    QTest::newRow("offline, emissivity, automatic range") << true << "emissivity" << 0 << false;
    QTest::newRow("offline, raw frame, fixed range") << true << "raw" << 2 << true;
    QTest::newRow("offline, raw frame, automatic range") << true << "raw" << 0 << true;
}

// Rebuilds twice from the same inputs, changes one of them, rebuilds and compares the picture on
// the canvas. It thereby checks both that kept results are reused correctly and that they are
// dropped when an input changes.
void TestWorkArea::rebuiltImageFollowsItsInputs()
{
    QFETCH(bool, offline);
    QFETCH(QString, change);
    QFETCH(int, rangeMode);
    QFETCH(bool, imageChanges);
    // The processor honours the range only with its parameter file.
    IspParamFile::setFolder(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/");
    const auto restore = qScopeGuard([] { IspParamFile::setFolder(QString()); });
    ShownFile file(offline ? "real.jpg" : "cam_a.jpg");
    QVERIFY(file.ok);
    Area &area = file.area;
    auto *picture = dynamic_cast<IRTakedMaterial *>(file.managers.pictures->materialTaked(file.id));
    QVERIFY(picture);
    QVERIFY(picture->addRule(new Rule(3, Rule::Rectangle,
                                      canvasFixture::ruleSettings("R1", {{100, 100}, {900, 100}, {900, 900}, {100, 900}}))));
    PseudoColorSettings settings = picture->getPseudoColorSettings();
    settings.rangeMode = std::uint8_t(rangeMode);
    // The fixtures' backgrounds (20 and 25 degrees) in the middle of the
    // range, outside the alarm band.
    settings.spanMax = settings.value4 = 30;
    settings.spanMin = settings.value12 = 10;
    // The band from 27 to 30 degrees misses both backgrounds, 20 and 25. Lowering the second
    // threshold to 15 later takes both in, so the change covers a large part of the image.
    settings.highlightOn = change == "alarm" ? 1 : 0;
    settings.colourCode = change == "alarm" ? 17 : 1;
    settings.highlightFirst = 30;
    settings.highlightSecond = 27;
    picture->setPseudoColorSettings(settings);
    area.widget.remeasureAllRules(picture);

    InfraredDiagram *diagram = area.widget.workWidget()->infraredDiagram();
    // Reads the canvas anew at each call, so that the same lambda serves before and after the
    // change.
    const auto shown = [&] { return diagram->scene()->pictureItem()->pixmap().toImage(); };
    // Taken before the first rebuild, as the block must still be the same at the end.
    const TakedDataBlock heldColour = picture->getColorImageBlock();
    area.widget.rebuildImages(picture);
    const QImage before = shown();
    QVERIFY(!before.isNull());
    // The same inputs again: the same image.
    area.widget.rebuildImages(picture);
    QCOMPARE(shown(), before);

    settings = picture->getPseudoColorSettings();
    if (change == "palette") {
        settings.colourCode = 3;
    } else if (change == "span") {
        // The backgrounds change their place in the range: 20 degrees lies at (20 - 10) / 20 = 0.5
        // before and at (20 - 15) / 30 = 0.17 after, so they get another colour.
        settings.spanMax = settings.value4 = 45;
        settings.spanMin = settings.value12 = 15;
    } else if (change == "alarm") {
        settings.highlightSecond = 15; // the band takes in the background
    }
    picture->setPseudoColorSettings(settings);
    if (change == "raw") {
        // A cooler quarter of the scene, written into the frame in place.
        const std::shared_ptr<RawDataInfo> raw = picture->rawDataInfo();
        QVERIFY(raw && raw->frame);
        const auto cool = std::uint16_t(offlineIrFixtures::grayOf(18.0f));
        // Half of the rows times half of the columns is the upper left quarter. The frame is
        // addressed in bytes, so the pixel index is doubled.
        for (int y = 0; y < raw->height / 2; ++y) {
            for (int x = 0; x < raw->width / 2; ++x)
                std::memcpy(raw->frame->data() + (std::size_t(y) * raw->width + std::size_t(x)) * 2, &cool, 2);
        }
        area.widget.rebuildImages(picture);
    } else if (change == "emissivity") {
        Rule *whole = picture->rule(0);
        RuleSettings wholeSettings = whole->getSettings();
        wholeSettings.emissivity = 0.5f;
        whole->setSettings(wholeSettings);
        RuleSettings ruleSettings = picture->rule(3)->getSettings();
        ruleSettings.emissivity = 0.5f;
        picture->rule(3)->setSettings(ruleSettings);
        MeasureParameters parameters = picture->getMeasureParameters();
        parameters.emissivity = 0.5f;
        picture->setMeasureParameters(parameters);
        // A stale result shows whether the change re-measured the rules
        // (a camera map's temperatures do not follow the emissivity).
        RuleResult stale;
        stale.maxTemperature = 999;
        picture->rule(3)->setResult(stale);
        // This slot does the measuring and the rebuilding itself, so unlike in the other branches
        // no rebuild is called here.
        area.widget.onChangeTAParam();
        RuleResult result;
        picture->rule(3)->getResult(result);
        // In both cases 999 has to be gone. An offline picture computes a new temperature with the
        // emissivity, while a camera picture reads the same hot value from its map.
        if (offline)
            QVERIFY(isComputed(result.maxTemperature) && result.maxTemperature != 999);
        else
            QCOMPARE(result.maxTemperature, irFixtures::hot);
    } else {
        area.widget.rebuildImages(picture);
    }
    const QImage after = shown();
    QVERIFY(!after.isNull());
    QCOMPARE(after != before, imageChanges);

    // The colour image block keeps the photo placed onto the thermal frame
    // that the picture held before: the image shown is the canvas's alone,
    // whether made again or taken from the last rebuild.
    const TakedDataBlock colour = picture->getColorImageBlock();
    QCOMPARE(int(colour.formatBytes[0]), int(heldColour.formatBytes[0]));
    QCOMPARE(colour.width, heldColour.width);
    QCOMPARE(colour.height, heldColour.height);
    QVERIFY(colour.bytes == heldColour.bytes);

    // Rebuilt again with nothing changed, from what the last rebuild kept:
    // the same grey image and picture.
    const TakedDataBlock grey = picture->getGrayImageBlock();
    QVERIFY(!grey.bytes.empty());
    QCOMPARE(grey.bytes.size(), std::size_t(grey.width) * grey.height);
    // The comparisons before this line read what the previous rebuild left. This further one must
    // reproduce the grey bytes and the picture exactly.
    area.widget.rebuildImages(picture);
    QVERIFY(picture->getGrayImageBlock().bytes == grey.bytes);
    QCOMPARE(shown(), after);
}

void TestWorkArea::leavingPictureKeepsRendering_data()
{
    QTest::addColumn<bool>("modified");
    QTest::newRow("modified") << true;
    QTest::newRow("unchanged") << false;
}

void TestWorkArea::leavingPictureKeepsRendering()
{
    QFETCH(bool, modified);
    // The second card exists so that the first can be left; its picture has no file of its own.
    ShownFile shown("cam.jpg", {"/p/cam_b.jpg"});
    QVERIFY(shown.ok);
    Area &area = shown.area;
    TakedMaterial *picture = shown.managers.pictures->materialTaked(shown.id);
    const TakedDataBlock before = picture->getPictureBytes();
    QVERIFY(before.width > 0 && before.height > 0);
    picture->setModified(modified, false);

    ThumbnailWidget *strip = area.widget.thumbnailWidget();
    FileListItem *card = strip->itemAt(0);
    PixmapKeyCache &thumbnails = TServer::instance()->thumbnailCache();
    QPixmap stale(8, 8);
    stale.fill(Qt::red);
    // Puts a red pixmap under the key of the card's modified thumbnail. Leaving a modified picture
    // has to drop it, as it no longer matches the rendering; leaving an unchanged one has to let
    // it be.
    thumbnails.insert(card->modifiedKey(), stale);
    strip->selectItemAt(1);
    QCOMPARE(strip->currentItem(), strip->itemAt(1));

    const TakedDataBlock after = picture->getPictureBytes();
    // Leaving a picture puts the rendering into the picture in memory. The file on disk stays
    // untouched in both rows.
    QCOMPARE(fileBytes(shown.path), shown.original);
    if (!modified) {
        QCOMPARE(after.bytes, before.bytes);
        QVERIFY(thumbnails.contains(card->modifiedKey()));
        return;
    }
    QVERIFY(after.bytes != before.bytes);
    QCOMPARE(after.kind, int(TakedDataBlock::FileBytes));
    QCOMPARE(int(after.formatBytes[0]), 255);
    const QImage image = QImage::fromData(reinterpret_cast<const uchar *>(after.bytes.data()),
                                          int(after.bytes.size()), "JPG");
    QVERIFY(!image.isNull());
    // Scaled into the old block keeping its aspect ratio; the block records
    // the size of what it holds.
    QCOMPARE(QSize(after.width, after.height), image.size());
    // Neither side may exceed the old block and at least one has to fill it. A rendering of 400 x
    // 300 put into a block of 200 x 200 would become 200 x 150.
    QVERIFY(image.width() <= before.width && image.height() <= before.height);
    QVERIFY(image.width() == before.width || image.height() == before.height);
    QVERIFY(!thumbnails.contains(card->modifiedKey()));
    thumbnails.remove(card->modifiedKey());
}

// The columns name the file opened, the file name chosen, the format found in the written file and
// the card's text afterwards. The card takes the new name, suffix included, when work goes on in
// the copy; otherwise it keeps the old name without a suffix.
void TestWorkArea::saveAs_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("writtenType");
    QTest::addColumn<QString>("cardText");

    // writtenType: the format of the written file; 0 nothing written.
    QTest::newRow("camera, own format") << "cam.jpg" << "copy.jpeg" << 2 << "copy.jpeg";
    QTest::newRow("camera, no suffix") << "cam.jpg" << "copy" << 2 << "copy.jpeg";
    // For a camera picture "thm" is merely part of the name, since the file is in camera format
    // anyway. For an offline picture the same ending asks for a conversion.
    QTest::newRow("camera, thm name") << "cam.jpg" << "copy.thm.jpeg" << 2 << "copy.thm.jpeg";
    // The camera copy is tried (the own format would have been written) and
    // refused: the fixture's temperatures do not convert.
    QTest::newRow("offline, camera copy") << "off.jpg" << "x.thm.jpeg" << 0 << "off";
    // A copy in the other format leaves the card on the picture it shows.
    QTest::newRow("converting offline, camera copy") << "real.jpg" << "x.thm.jpeg" << 2 << "real";
    // The ending is compared with its case: in capitals it does not ask for the camera copy, so
    // the picture is written in its own format.
    QTest::newRow("offline, upper case") << "off.jpg" << "X.THM.JPEG" << 3 << "X.THM.JPEG";
    QTest::newRow("offline, own format") << "off.jpg" << "x.jpeg" << 3 << "x.jpeg";
    QTest::newRow("offline, jpg suffix") << "off.jpg" << "x.jpg" << 3 << "x.jpg";
    QTest::newRow("camera, cancelled") << "cam.jpg" << "" << 0 << "cam";
    QTest::newRow("offline, cancelled") << "off.jpg" << "" << 0 << "off";
    QTest::newRow("missing folder") << "off.jpg" << "missing/x.jpeg" << 0 << "off";
}

void TestWorkArea::saveAs()
{
    QFETCH(QString, source);
    QFETCH(QString, answer);
    QFETCH(int, writtenType);
    QFETCH(QString, cardText);

    // Removed beforehand, so that its existence after the call proves that saving as creates the
    // folder when needed.
    QDir(LocationsSetting::saveAsFolder()).removeRecursively();
    const bool offline = !source.startsWith("cam");
    ShownFile shown(source);
    QVERIFY(shown.ok);
    QCOMPARE(shown.managers.pictures->pictureTypeOf(shown.id), offline ? 3 : 2);
    Area &area = shown.area;
    auto *picture = dynamic_cast<IRTakedMaterial *>(shown.managers.pictures->materialTaked(shown.id));
    const TakedDataBlock before = picture->getPictureBytes();

    QTemporaryDir target;
    const QString chosen = answer.isEmpty() ? QString() : target.filePath(answer);
    int asked = 0;
    // Takes the place of the file dialog. An empty list stands for a cancelled dialog.
    FileChooser::setAnswer([&](const FileChooser::Request &request) {
        ++asked;
        // The comparison macros return without a value, which the outer lambda cannot do because
        // it returns the chosen files. The inner one gives them a void function to leave.
        [&] {
            QCOMPARE(request.kind, FileChooser::Kind::SaveFileName);
            QCOMPARE(request.caption, WorkAreaWidget::tr("SaveAs"));
            QCOMPARE(request.dir, LocationsSetting::saveAsFolder());
            QString filter = WorkAreaWidget::tr("Picture") + " (*.jpeg)";
            // The second filter, for the camera copy, is offered for offline pictures alone, since
            // a camera picture already has that format.
            if (offline)
                filter += ";;" + WorkAreaWidget::tr("ElectricHeatMapMWjFjLDOX") + " (*.thm.jpeg)";
            QCOMPARE(request.filter, filter);
        }();
        return chosen.isEmpty() ? QStringList() : QStringList{chosen};
    });
    area.widget.onSaveAs();
    // Reset at once, because the handler refers to locals of this test and cleanup does not reset
    // it.
    FileChooser::setAnswer({});
    QCOMPARE(asked, 1);
    QVERIFY(QDir(LocationsSetting::saveAsFolder()).exists());

    // The analysed view is in the picture whatever the answer.
    const TakedDataBlock after = picture->getPictureBytes();
    QVERIFY(after.bytes != before.bytes);
    QCOMPARE(int(after.formatBytes[0]), 255);
    const FrameGeometry frame = picture->getFrameGeometry();
    QCOMPARE(QSize(after.width, after.height), QSize(frame.word(2), frame.word(3)));
    QCOMPARE(fileBytes(shown.path), shown.original);
    QCOMPARE(area.widget.thumbnailWidget()->currentItem()->text(), cardText);

    // A name without a dot gets ".jpeg" appended, so "copy" is looked for as "copy.jpeg". For a
    // cancelled dialog the value is not used.
    const QString written = answer.contains('.') ? chosen : chosen + ".jpeg";
    if (answer.isEmpty()) {
        QVERIFY(!area.widget.messageTip());
    } else if (writtenType == 0) {
        QCOMPARE(area.widget.messageTip()->state(), 2);
        QCOMPARE(area.widget.messageTip()->msgText(),
                 WorkAreaWidget::tr("SaveFailed%1")
                     .arg(WorkAreaWidget::tr("TheFile%1CouldNotBeWritten").arg(QFileInfo(written).fileName())));
        // A refused write must not leave a partial or empty file under the chosen name.
        QVERIFY(!QFile::exists(written));
    } else {
        // The format is found from the written file itself, so a right suffix on wrong contents
        // would not pass.
        QCOMPARE(detectPictureType(written.toStdString()), writtenType);
        // The tip's text is HTML here, so both the folder's URL and the file name are escaped; a
        // path with an ampersand would otherwise be shown or linked wrongly.
        const QString link = QStringLiteral("<a style='color: #90ee90;' href=\"%1\">%2</a>")
                                 .arg(QUrl::fromLocalFile(target.path() + "/").toString().toHtmlEscaped(),
                                      WorkAreaWidget::tr("OpenFolder"));
        QVERIFY(link.contains("href=\"file:///"));
        QCOMPARE(area.widget.messageTip()->state(), 0);
        // One sentence names the file written; the link follows it.
        QCOMPARE(area.widget.messageTip()->msgText(),
                 WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(written)).toHtmlEscaped() + ' ' + link);
    }
}

// goesOnInCopy tells which file belongs to the picture after saving as: the copy if it has the
// picture's own format, otherwise the file it was opened from.
void TestWorkArea::saveAfterSaveAs_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("goesOnInCopy");
    QTest::addColumn<QString>("cardText");
    QTest::newRow("offline, own format") << "off.jpg" << "renamed.jpeg" << true << "renamed.jpeg";
    QTest::newRow("camera, own format") << "cam.jpg" << "renamed.jpeg" << true << "renamed.jpeg";
    // A copy in the other format: the card and Save stay with the picture's file.
    QTest::newRow("offline, camera copy") << "real.jpg" << "renamed.thm.jpeg" << false << "real";
}

// Save as, a change, Save: Save writes the file the card names and says
// which; the other file keeps its bytes.
void TestWorkArea::saveAfterSaveAs()
{
    QFETCH(QString, source);
    QFETCH(QString, answer);
    QFETCH(bool, goesOnInCopy);
    QFETCH(QString, cardText);
    ShownFile shown(source);
    QVERIFY(shown.ok);
    Area &area = shown.area;
    const QString copy = shown.dir.filePath(answer);
    FileChooser::setAnswer([&](const FileChooser::Request &) { return QStringList{copy}; });
    area.widget.onSaveAs();
    FileChooser::setAnswer({});
    QCOMPARE(area.widget.thumbnailWidget()->currentItem()->text(), cardText);
    // Read after saving as and before the change, so that the later save can be seen in exactly
    // one of the two files.
    const QByteArray copyBytes = fileBytes(copy);
    QVERIFY(!copyBytes.isEmpty());
    QCOMPARE(fileBytes(shown.path), shown.original);

    TakedMaterial *picture = shown.managers.pictures->materialTaked(shown.id);
    TextRemarkRecord remark = picture->getTextRemark();
    remark.kind = 1;
    remark.text = "changed after the copy";
    // The remark records its size beside the text. It is kept equal to the text's length here,
    // because a larger number would make the save ask about a shortened remark.
    remark.value = int(remark.text.size());
    picture->setTextRemark(remark);
    area.widget.onSave();
    // The file that the save has to write and to name in its message. The branch below checks the
    // other one against its earlier bytes.
    const QString written = goesOnInCopy ? copy : shown.path;
    QCOMPARE(shown.tip()->state(), 0);
    QCOMPARE(shown.tip()->msgText(), WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(written)));
    QVERIFY(!picture->isModified());
    if (goesOnInCopy) {
        QCOMPARE(fileBytes(shown.path), shown.original);
        QVERIFY(fileBytes(copy) != copyBytes);
        QCOMPARE(detectPictureType(copy.toStdString()), shown.managers.pictures->pictureTypeOf(shown.id));
    } else {
        QCOMPARE(fileBytes(copy), copyBytes);
        QVERIFY(fileBytes(shown.path) != shown.original);
    }
}

// "close" means dismissing the question without a button, which has to act like the cancel button.
// With a state of -1 no message may appear. A save that fails keeps the card, so the changes are
// not lost.
void TestWorkArea::removeGuard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("trouble");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");

    const QString saveAs = QCoreApplication::translate("Ovrana::ToolBar", "SaveThePictureAsOnVyMtEt");
    QTest::newRow("undo") << "cancel" << "" << false << false << -1 << QString();
    QTest::newRow("close button") << "close" << "" << false << false << -1 << QString();
    QTest::newRow("no") << "No" << "" << true << false << -1 << QString();
    QTest::newRow("yes") << "confirm" << "" << true << true << 0 << WorkAreaWidget::tr("SavedTo%1").arg("TEMP/off.jpg");
    QTest::newRow("yes, save fails")
        << "confirm" << "disk full" << false << false << 2
        << WorkAreaWidget::tr("SaveFailed%1").arg(WorkAreaWidget::tr("TheFile%1CouldNotBeWritten").arg("off.jpg"));
    QTest::newRow("yes, read-only file")
        << "confirm" << "read-only" << false << false << 2
        << WorkAreaWidget::tr("SaveFailed%1")
               .arg(WorkAreaWidget::tr("NoWritePermissionForTheFile%1Use%2").arg("off.jpg", saveAs));
    // Declining to save does not need the file, so its write protection must not hold back the
    // removal.
    QTest::newRow("no, read-only file") << "No" << "read-only" << true << false << -1 << QString();
    QTest::newRow("yes, file deleted")
        << "confirm" << "deleted" << false << false << 2
        << WorkAreaWidget::tr("SaveFailed%1").arg(WorkAreaWidget::tr("TheFile%1NoLongerExistsUse%2").arg("off.jpg", saveAs));
}

void TestWorkArea::removeGuard()
{
    QFETCH(QString, button);
    QFETCH(QString, trouble);
    QFETCH(bool, removed);
    QFETCH(bool, written);
    QFETCH(int, state);
    QFETCH(QString, text);

    ShownFile shown("off.jpg");
    QVERIFY(shown.ok);
    shown.managers.pictures->materialTaked(shown.id)->setModified(true, false);
    ThumbnailWidget *strip = shown.area.widget.thumbnailWidget();

    int asked = 0;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        ++asked;
        auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
        checkQuestion(tip, WorkAreaWidget::tr("DoYouWantToSaveYourCQFFlwqKq"), WorkAreaWidget::tr("UndoMerge"));
        // The third answer is an additional button: the dialog has its own buttons for saving and
        // for cancelling, and this one removes the card without saving.
        QPushButton *no = tip->GetNewCustomBtn(0);
        QVERIFY(no);
        QCOMPARE(no->text(), WorkAreaWidget::tr("No"));
        if (button == "cancel")
            tip->GetCancelBtn()->click();
        else if (button == "confirm")
            tip->GetConfirmBtn()->click();
        else if (button == "No")
            no->click();
        else
            tip->reject();
    });
    // Read-only for everybody: refused also where root could write it.
    if (trouble == "read-only")
        QVERIFY(QFile::setPermissions(shown.path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // The file disappears while its picture is open, so the picture itself is still complete and
    // just the save has no target.
    if (trouble == "deleted")
        QVERIFY(QFile::remove(shown.path));
    {
        // The limit holds for this block alone and is lifted before the checks read files. In the
        // other rows the pointer is null and nothing is limited.
        std::unique_ptr<FileSizeLimit> full(trouble == "disk full" ? new FileSizeLimit(4096) : nullptr);
        emit strip->signalWillRemovedItem(strip->itemAt(0));
    }
    QCOMPARE(asked, 1);
    QCOMPARE(strip->count(), removed ? 0 : 1);
    QCOMPARE(shown.managers.work()->isEmpty(), removed);
    // A missing file reads as empty bytes, which would look like a changed file. Here it matters
    // instead that the save has not made the file anew.
    if (trouble == "deleted")
        QVERIFY(!QFile::exists(shown.path));
    else
        QCOMPARE(fileBytes(shown.path) != shown.original, written);
    if (written)
        QCOMPARE(detectPictureType(shown.path.toStdString()), 3);
    if (state < 0) {
        QVERIFY(!shown.tip());
    } else {
        QCOMPARE(shown.tip()->state(), state);
        // The temporary folder is known only now, so its name is put into the expected text at
        // this point.
        QCOMPARE(shown.tip()->msgText(), text.replace("TEMP", shown.dir.path()));
    }
}

// The text is always 1024 bytes long; the size is the length recorded for it. 1024 matches and
// leads to no question, while 1025 says that one byte has been cut off, and the user has to agree
// before that is saved.
void TestWorkArea::shortenedRemark_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("answerYes");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("saved");
    QTest::newRow("1024") << 1024 << false << 0 << true;
    QTest::newRow("1025, no") << 1025 << false << 1 << false;
    QTest::newRow("1025, yes") << 1025 << true << 1 << true;
}

void TestWorkArea::shortenedRemark()
{
    QFETCH(int, size);
    QFETCH(bool, answerYes);
    QFETCH(int, questions);
    QFETCH(bool, saved);

    ShownFile shown("cam.jpg");
    QVERIFY(shown.ok);
    TakedMaterial *picture = shown.managers.pictures->materialTaked(shown.id);
    TextRemarkRecord remark = picture->getTextRemark();
    remark.kind = 1;
    remark.text = std::string(1024, 'r');
    remark.value = size;
    picture->setTextRemark(remark);

    int asked = 0;
    TesselControl::setSuppressedModalHandler([&](QDialog *dialog) {
        ++asked;
        auto *tip = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
        checkQuestion(tip, WorkAreaWidget::tr("TheSizeOfTheOriginaltmscAskw"), WorkAreaWidget::tr("No"));
        (answerYes ? tip->GetConfirmBtn() : tip->GetCancelBtn())->click();
    });
    shown.area.widget.onSave();
    QCOMPARE(asked, questions);
    // After a refusal the file has to be unchanged; after a consent it has to differ.
    QCOMPARE(fileBytes(shown.path) != shown.original, saved);
    if (saved)
        QCOMPARE(shown.tip()->msgText(), WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(shown.path)));
    else
        QVERIFY(!shown.tip()); // refused silently
}

void TestWorkArea::fullDiskKeepsFile()
{
    ShownFile shown("cam.jpg");
    QVERIFY(shown.ok);
    // The file has to be larger than the limit. A save that fitted into 4096 bytes would succeed
    // and test nothing.
    QVERIFY(shown.original.size() > 4096);
    {
        // Confined to this block, so that the limit is gone before the message and the folder are
        // checked.
        FileSizeLimit full(4096);
        shown.area.widget.onSave();
    }
    QCOMPARE(shown.tip()->state(), 2);
    QCOMPARE(shown.tip()->msgText(),
             WorkAreaWidget::tr("SaveFailed%1").arg(WorkAreaWidget::tr("TheFile%1CouldNotBeWritten").arg("cam.jpg")));
    QCOMPARE(fileBytes(shown.path), shown.original);
    // No temporary file is left behind.
    QCOMPARE(QDir(shown.dir.path()).entryList(QDir::Files), QStringList{"cam.jpg"});
}

// Watches three menu actions of the analysis tab while pictures are dropped, switched and taken
// away. The switches are reset by hand beforehand where needed, so a right state cannot be left
// over from an earlier step.
void TestWorkArea::analysisActions()
{
    Managers managers;
    EditorMainFrame frame;
    frame.init();
    auto *tab = new TabWindow;
    QVERIFY(frame.addTab(tab, QIcon(), QStringLiteral("FILE_ANALYSIS")));
    const QList<QAction *> actions{tab->getAction<TabWindow::FileMenu>(26), tab->getAction<TabWindow::DisplayMenu>(6),
                                   tab->getAction<TabWindow::MeasurementMenu>(9)};
    // An action that was not found would be null and crash the loops below, so this is checked
    // first.
    QVERIFY(!actions.contains(nullptr));
    // Shown as the analysis window shows them (a hidden action stays disabled).
    for (QAction *action : actions)
        action->setVisible(true);
    auto setAll = [&](bool enabled) {
        for (QAction *action : actions)
            action->setEnabled(enabled);
    };
    // True only if each action has the given state. A mixture satisfies neither allAre(true) nor
    // allAre(false).
    auto allAre = [&](bool enabled) {
        return std::all_of(actions.begin(), actions.end(), [&](QAction *a) { return a->isEnabled() == enabled; });
    };
    Area area;

    // A refused drop still enables them.
    setAll(false);
    QTemporaryDir dir;
    QList<QUrl> files = moreJpegsThanTheLimit(dir);
    emit area.widget.thumbnailWidget()->signalFilesBeDragedIn(files);
    QCOMPARE(area.widget.messageTip()->msgText(), WorkAreaWidget::tr("SomeFilesCannotBeAnaPFZgLvzn"));
    QVERIFY(allAre(true));

    // A plain JPEG disables them, a radiometric picture enables them again,
    // no picture at all disables them.
    const int plain = managers.open("/p/plain.jpg");
    const int camera = managers.open("/p/cam_a.jpg");
    // The plain picture comes first, so it is the one shown when the batch ends, and its lack of
    // temperatures decides the state of the actions.
    area.addCards(managers.work(), {plain, camera});
    QVERIFY(allAre(false));
    ThumbnailWidget *strip = area.widget.thumbnailWidget();
    strip->selectItemAt(1);
    QVERIFY(allAre(true));
    // Calls the slot as the strip would when a card is left and no other takes its place: the old
    // card first, then null for the new one.
    QVERIFY(QMetaObject::invokeMethod(&area.widget, "onMaterialChanged", Q_ARG(FileListItem *, strip->itemAt(1)),
                                      Q_ARG(FileListItem *, nullptr)));
    QVERIFY(allAre(false));

    // Switches made by a synchronisation run leave them alone.
    area.widget.setSuccessCount(2);
    area.widget.reselectCurrentMaterial();
    QVERIFY(allAre(false));
    area.widget.setSuccessCount(0);
}

// The tests use the application's shared server object, for example its thumbnail cache, so they
// are started by the helper that provides the server. Its result is the exit code.
int main(int argc, char *argv[])
{
    TestWorkArea test;
    return runTakedTestWithServer(argc, argv, &test);
}

#include "tst_workarea.moc"
