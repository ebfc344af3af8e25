#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"
#include "tests/app/control/takedMaterial/OfflineIrFixtures.h"

#include "app/TServer.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/picfile/PictureReadCheck.h"
#include "app/control/picfile/PictureType.h"
#include "app/control/picfile/MaterialParseFactory.h"
#include "app/control/takedMaterial/HotPicTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/TakedPictureMakers.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/MatrixCsvExport.h"
#include "app/ui/MaterialTakedAnalyze/UnreadablePictures.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListView.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ForegroundTextItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveViewer.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/FreqHistogramWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/HistogramViewer.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportTempMatrix.h"
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"
#include "app/ui/MaterialTakedAnalyze/dock/CustomTableView.h"
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "app/ui/materialsMgmt/CheckBoxDialogWithButton.h"
#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/report/editor/ExportReportWidget.h"
#include "platform/chartkit/XYChart.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/util/FileChooser.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QGraphicsPixmapItem>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QPainterPath>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Ovrana;

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Starts like a JPEG; the rest is noise no decoder makes a picture of.
QByteArray noiseJpeg()
{
    QByteArray bytes("\xFF\xD8", 2);
    QRandomGenerator noise(56);
    for (int i = 0; i < 8192; ++i)
        bytes.append(char(noise.bounded(256)));
    return bytes;
}

} // namespace

// The analysis tab of the real main window as a user meets its messages:
// opening files that cannot be opened, exporting the temperature matrix,
// a failed save; and the questions about unsaved changes, the emissivity
// field's refusals and the point marker on a small picture.
class FrameAnalysisMessagesTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameAnalysisMessagesTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void unreadableFileKeepsPictures_data();
    void unreadableFileKeepsPictures();
    void libraryOpenChecksFilesFirst();
    void failedOpenIsNamed();
    void matrixExportMessages();
    void failedSaveMessage();
    void deletedFileSaveMessage();
    void readOnlyFileIsNamed();
    void saveAsNoticeAndMatrixName();
    void tagRefusalIsNotCovered();
    void anotherPictureStartsDockAtTop();
    void dialogsFitTheirRows();
    void modifiedOnlyByChanges_data();
    void modifiedOnlyByChanges();
    void emissivityRefusalIsTold();
    void pointRuleOnSmallPicture_data();
    void pointRuleOnSmallPicture();
    void uncomputedNeverReadsZero_data();
    void uncomputedNeverReadsZero();

private:
    MateTakedAnlyzWidgetMag *window() const { return m_frame->analysisWindow(); }
    WorkAreaWidget *area() const { return window()->workArea(); }
    ThumbnailWidget *strip() const { return area()->thumbnailWidget(); }
    DiagramScene *scene() const { return area()->workWidget()->infraredDiagram()->scene(); }
    QGraphicsView *view() const { return area()->workWidget()->infraredDiagram()->graphicsView(); }
    TabWindow *tab() const
    {
        return qobject_cast<TabWindow *>(m_frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    }
    IRTakedMaterial *currentPicture() const;
    QPoint at(double fx, double fy) const;
    void dropFile(const QString &path);
    bool openPicture(const QString &path);
    bool drawPoint(const QPoint &pos);
    bool openChangedPicture(const QString &path);
    void verifyMessage(const QString &expected, int state);
    void answer(QDialog *dialog);
    void shot(const QString &name);

    QString m_folder;
    // Answers a dialog before the usual answers; true when it did.
    std::function<bool(QDialog *)> m_answerFirst;
    QString m_matrixFolder;
    QString m_matrixName;
    std::unique_ptr<EditorMainFrame> m_frame;
    QTimer m_modalAnswerer;
};

IRTakedMaterial *FrameAnalysisMessagesTest::currentPicture() const
{
    return analysisTab::currentPicture(area());
}

QPoint FrameAnalysisMessagesTest::at(double fx, double fy) const
{
    return analysisTab::pictureAt(area(), fx, fy);
}

void FrameAnalysisMessagesTest::dropFile(const QString &path)
{
    analysisTab::dropFile(area(), path);
}

// Drops the file and waits until it is the current picture.
bool FrameAnalysisMessagesTest::openPicture(const QString &path)
{
    const int before = strip()->count();
    dropFile(path);
    if (!QTest::qWaitFor([&] { return strip()->count() == before + 1; }, 60000)) {
        qWarning() << "not opened:" << path << strip()->count()
                   << (area()->messageTip() ? area()->messageTip()->msgText() : QString());
        return false;
    }
    FileListItem *item = strip()->itemAt(before);
    item->setSelected(true);
    // Opened once the tab has told so.
    const QString opened = MateTakedAnlyzWidgetMag::tr("PicturesOpenedForAnalysis", nullptr, 1);
    return QTest::qWaitFor(
        [&] {
            return strip()->currentItem() == item && currentPicture() && scene()->pictureItem()
                   && area()->messageTip() && area()->messageTip()->msgText() == opened;
        },
        60000);
}

bool FrameAnalysisMessagesTest::drawPoint(const QPoint &pos)
{
    return analysisTab::drawRule(area(), window()->toolBar(), 2, {pos});
}

// A new picture at `path`, shown with a point rule drawn: a change to save.
bool FrameAnalysisMessagesTest::openChangedPicture(const QString &path)
{
    return analysisTab::writeOfflinePicture(path) && openPicture(path) && drawPoint(at(0.5, 0.5));
}

// The message is shown whole inside the visible work area, big enough to
// read, with the expected text and state.
void FrameAnalysisMessagesTest::verifyMessage(const QString &expected, int state)
{
    QTRY_VERIFY(area()->messageTip());
    // A message that closes itself while waited on is gone, not a crash.
    QPointer<TesselControl::CNomalMessage> tip = area()->messageTip();
    QTRY_VERIFY(tip && tip->isVisible());
    // A message joined by a later one (an open's result) gets its text then.
    QTRY_COMPARE(tip ? tip->msgText() : QString(), expected);
    QTRY_COMPARE(tip ? tip->state() : -1, state);
    QVERIFY(tip);
    const QRect visible = area()->visibleRegion().boundingRect();
    QVERIFY2(!visible.isEmpty(), "the work area is not shown");
    QVERIFY2(visible.contains(tip->geometry()),
             qPrintable(QStringLiteral("message at (%1,%2 %3x%4) outside the work area (%5,%6 %7x%8)")
                            .arg(tip->x())
                            .arg(tip->y())
                            .arg(tip->width())
                            .arg(tip->height())
                            .arg(visible.x())
                            .arg(visible.y())
                            .arg(visible.width())
                            .arg(visible.height())));
    QVERIFY(tip->height() >= tip->minimumSizeHint().height());
    QVERIFY(tip->height() >= 30);
}

void FrameAnalysisMessagesTest::answer(QDialog *dialog)
{
    if (m_answerFirst && m_answerFirst(dialog))
        return;
    // The library's question before the open pictures are closed: yes.
    if (auto *question = qobject_cast<CheckBoxDialogWithButton *>(dialog)) {
        question->GetConfirmBtn()->click();
        return;
    }
    analysisTab::answerDialog(dialog, m_matrixFolder, m_matrixName);
}

// Under a real X server (KORVESSA_SHOT_DIR set) the window is taken from
// the screen as the user sees it.
void FrameAnalysisMessagesTest::shot(const QString &name)
{
    const QString folder = qEnvironmentVariable("KORVESSA_SHOT_DIR");
    if (folder.isEmpty())
        return;
    QTest::qWait(300);
    QScreen *screen = m_frame->screen();
    const QRect frame = m_frame->frameGeometry();
    screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).save(folder + "/" + name + ".png");
}

void FrameAnalysisMessagesTest::initTestCase()
{
    m_frame = analysisTab::startMainFrame(QSize(1400, 900));
    QVERIFY(m_frame);
    TesselControl::setSuppressedModalHandler([this](QDialog *dialog) { answer(dialog); });
    // A real screen runs dialogs modally: they are answered the same way.
    connect(&m_modalAnswerer, &QTimer::timeout, this, [this] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            answer(dialog);
    });
    m_modalAnswerer.start(200);
    m_matrixFolder = m_folder + "/export";
    QVERIFY(QDir().mkpath(m_matrixFolder));
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    // Screenshots show the English wording.
    if (!qEnvironmentVariableIsEmpty("KORVESSA_SHOT_DIR")) {
        auto *english = new QTranslator(qApp);
        if (english->load(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/translations/Editor_en.qm"))
            QCoreApplication::installTranslator(english);
    }
}

void FrameAnalysisMessagesTest::init()
{
    while (strip()->count() > 0)
        strip()->removeItem(strip()->itemAt(0));
    QTRY_COMPARE(strip()->count(), 0);
    if (TesselControl::CNomalMessage *tip = area()->messageTip())
        tip->close();
    TesselControl::clearModalLog();
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
}

void FrameAnalysisMessagesTest::cleanup()
{
    m_answerFirst = {};
    TesselControl::clearModalLog();
}

void FrameAnalysisMessagesTest::cleanupTestCase()
{
    m_modalAnswerer.stop();
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

void FrameAnalysisMessagesTest::unreadableFileKeepsPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");
    QTest::newRow("JPEG start, noise body") << "damaged.jpg" << noiseJpeg() << int(PictureProblem::CannotDecode);
    QTest::newRow("text file") << "notes.jpg" << QByteArray("site notes\n") << int(PictureProblem::NotAPicture);
    QTest::newRow("missing file") << "gone.jpg" << QByteArray() << int(PictureProblem::Missing);
}

void FrameAnalysisMessagesTest::unreadableFileKeepsPictures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString good = temp.filePath("good.jpg");
    QVERIFY(analysisTab::writeOfflinePicture(good));
    const QString bad = temp.filePath(name);
    if (!bytes.isEmpty())
        QVERIFY(writeBytes(bad, bytes));

    QVERIFY(openPicture(good));
    const int takedId = strip()->currentTakedId();
    dropFile(bad);
    const QString expected = UnreadablePictures::tr("CannotOpen%1%2")
                                 .arg(name, UnreadablePictures::reasonText(PictureProblem(problem)));
    verifyMessage(expected, 2);
    if (problem == int(PictureProblem::CannotDecode))
        shot(QStringLiteral("failed_open"));
    // Nothing was opened or closed; the failure stays until it is closed.
    QTest::qWait(200);
    QCOMPARE(strip()->count(), 1);
    QCOMPARE(strip()->currentTakedId(), takedId);
    QVERIFY(currentPicture());
    QVERIFY(TesselControl::modalLog().isEmpty());
    // Whatever opens the file, it is refused: the parse makes no picture.
    QCOMPARE(MaterialParseFactory().parseTakedMaterial(bad.toStdString()), nullptr);
}

// Opening from the library's local files closes the open pictures first:
// a file that cannot be opened is refused before that question.
void FrameAnalysisMessagesTest::libraryOpenChecksFilesFirst()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString good = temp.filePath("good.jpg");
    const QString bad = temp.filePath("damaged.jpg");
    QVERIFY(analysisTab::writeOfflinePicture(good));
    QVERIFY(writeBytes(bad, noiseJpeg()));
    QVERIFY(openPicture(good));
    auto *library = m_frame->findChild<MaterialsMgmt *>();
    QVERIFY(library);
    library->openPathsInAnalysis({bad.toStdString()});
    QTest::qWait(200);
    QVERIFY(TesselControl::modalLog().isEmpty());
    QCOMPARE(strip()->count(), 1);
    QVERIFY(currentPicture());

    // With a good file beside it, the good one opens and the bad one is
    // named in the analysis tab with the result.
    library->openPathsInAnalysis({bad.toStdString(), good.toStdString()});
    QTRY_COMPARE_WITH_TIMEOUT(strip()->count(), 1, 10000);
    QTRY_VERIFY(currentPicture());
    const QString refused = UnreadablePictures::tr("CannotOpen%1%2")
                                .arg("damaged.jpg", UnreadablePictures::reasonText(PictureProblem::CannotDecode));
    verifyMessage(refused + '\n' + MateTakedAnlyzWidgetMag::tr("PicturesOpenedForAnalysis", nullptr, 1), 2);
}

// A file handed to the working set without the check (as the command line
// of the tool mode does) and cut to half its size: the analysis tab names it
// and the reason, not only a count.
void FrameAnalysisMessagesTest::failedOpenIsNamed()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString cut = temp.filePath("cut_site.jpg");
    QVERIFY(QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/ExamplePic/Breaker_panel.jpg", cut));
    QVERIFY(QFile::setPermissions(cut, QFile::ReadOwner | QFile::WriteOwner));
    {
        QFile file(cut);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.resize(file.size() / 2));
    }
    const PictureProblem problem = pictureProblem(cut.toStdString());
    QVERIFY2(problem == PictureProblem::DamagedData || problem == PictureProblem::CannotDecode, qPrintable(QString::number(int(problem)) + " type " + QString::number(detectPictureType(cut.toStdString()))));
    TakedCollection *work = WorkAreaWidget::findWorkCollection();
    QVERIFY(work);
    QVERIFY(work->addMaterialsByPath({cut.toStdString()}));
    verifyMessage(UnreadablePictures::tr("CannotOpen%1%2").arg("cut_site.jpg", UnreadablePictures::reasonText(problem)), 2);
    QCOMPARE(strip()->count(), 0);
}

void FrameAnalysisMessagesTest::matrixExportMessages()
{
    const QString path = m_folder + "/matrix_site.jpg";
    QVERIFY(analysisTab::writeOfflinePicture(path));
    QVERIFY(openPicture(path));
    QAction *exportMatrix = tab()->getAction<TabWindow::FileMenu>(19);
    QVERIFY(exportMatrix && exportMatrix->isEnabled());

    // A written file is named.
    m_matrixFolder = m_folder + "/export";
    m_matrixName = "site matrix";
    const QString csv = m_matrixFolder + "/site matrix.csv";
    exportMatrix->trigger();
    QTRY_VERIFY(QFile::exists(csv));
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(QUrl::fromLocalFile(csv).toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                  WorkAreaWidget::tr("OpenFile").toHtmlEscaped());
    verifyMessage(WorkAreaWidget::tr("ExportSuccessful").trimmed() + ' '
                      + WorkAreaWidget::tr("WrittenTo%1").arg(QDir::toNativeSeparators(csv)).toHtmlEscaped() + ' '
                      + link,
                  0);
    shot(QStringLiteral("matrix_export_written"));
    QVERIFY(!currentPicture()->isModified());

    // The dialog refuses folders it cannot write to; a write that fails
    // all the same is told apart from missing temperatures.
    MatrixCsvExport::Failure failure = MatrixCsvExport::NoFailure;
    ExportTempMatrix::OptionRecord option;
    option.globalMatrix = true;
    QVERIFY(!MatrixCsvExport::write(currentPicture(), 3, m_folder + "/no such folder/a.csv", option, &failure));
    QCOMPARE(int(failure), int(MatrixCsvExport::CannotWrite));

    // A picture whose temperatures are not all there writes nothing and
    // says why.
    const QString camera = m_folder + "/matrix_camera.jpg";
    QVERIFY(analysisTab::writeCameraPicture(camera));
    strip()->removeItem(strip()->itemAt(0));
    QTRY_COMPARE(strip()->count(), 0);
    QVERIFY(openPicture(camera));
    auto *hot = dynamic_cast<HotPicTakedMaterial *>(currentPicture());
    QVERIFY(hot);
    // The map claims twice the values it holds.
    TakedDataBlock map = hot->getTemperatureMap();
    QVERIFY(!map.bytes.empty());
    map.width = std::uint16_t(map.width * 2);
    hot->setTemperatureMap(map);
    m_matrixName = "no temperatures";
    exportMatrix->trigger();
    verifyMessage(WorkAreaWidget::tr("ExportFailure") + ": " + WorkAreaWidget::tr("ThePictureHasNoTemperatures"), 2);
    shot(QStringLiteral("matrix_export_failed"));
    QVERIFY(!QFile::exists(m_matrixFolder + "/no temperatures.csv"));
}

void FrameAnalysisMessagesTest::failedSaveMessage()
{
    const QString path = m_folder + "/save_site.jpg";
    QVERIFY(analysisTab::writeOfflinePicture(path));
    QVERIFY(openPicture(path));
    QVERIFY(drawPoint(at(0.5, 0.5)));
    // The file's place is taken by a folder: the write cannot succeed.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    QTest::mouseClick(window()->toolBar()->findChild<QAbstractButton *>("m_pSaveBtn"), Qt::LeftButton);
    verifyMessage(WorkAreaWidget::tr("SaveFailed%1").arg(WorkAreaWidget::tr("TheFile%1CouldNotBeWritten").arg("save_site.jpg")),
                  2);
    shot(QStringLiteral("failed_save"));
    QVERIFY(currentPicture()->isModified());
    // A failure is not closed by time.
    QTest::qWait(6500);
    QVERIFY(area()->messageTip() && area()->messageTip()->isVisible());
    QVERIFY(QDir(path).removeRecursively());
}

// The picture's file was deleted while it was open: Save says so and points
// to Save picture as, which writes a new file; its message keeps its words
// apart.
void FrameAnalysisMessagesTest::deletedFileSaveMessage()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString path = temp.filePath("deleted_site.jpg");
    QVERIFY(openChangedPicture(path));
    QVERIFY(QFile::remove(path));
    QTest::mouseClick(window()->toolBar()->findChild<QAbstractButton *>("m_pSaveBtn"), Qt::LeftButton);
    const QString saveAs = QCoreApplication::translate("Ovrana::ToolBar", "SaveThePictureAsOnVyMtEt");
    const QString gone = WorkAreaWidget::tr("SaveFailed%1")
                             .arg(WorkAreaWidget::tr("TheFile%1NoLongerExistsUse%2").arg("deleted_site.jpg", saveAs));
    verifyMessage(gone, 2);
    shot(QStringLiteral("save_deleted_file"));
    // Not the permission the folder has.
    QVERIFY(area()->messageTip()->msgText()
            != WorkAreaWidget::tr("SaveFailed%1")
                   .arg(WorkAreaWidget::tr("NoWritePermissionForTheFile%1Use%2").arg("deleted_site.jpg", saveAs)));
    QVERIFY(QFileInfo(temp.path()).isWritable());
    QVERIFY(!QFile::exists(path));
    QVERIFY(currentPicture()->isModified());
    // The command the message names, on the tool bar.
    auto *saveAsButton = window()->toolBar()->findChild<QAbstractButton *>("m_pSaveAsBtn");
    QVERIFY(saveAsButton && saveAsButton->isEnabled());

    const QString copy = temp.filePath("kept_site.jpeg");
    FileChooser::setAnswer([copy](const FileChooser::Request &) { return QStringList{copy}; });
    QTest::mouseClick(saveAsButton, Qt::LeftButton);
    FileChooser::setAnswer({});
    const QString link = QStringLiteral("<a style='color: #90ee90;' href=\"%1\">%2</a>")
                             .arg(QUrl::fromLocalFile(temp.path() + "/").toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                  WorkAreaWidget::tr("OpenFolder").toHtmlEscaped());
    verifyMessage(WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(copy)).toHtmlEscaped() + ' ' + link, 0);
    shot(QStringLiteral("save_as_after_deleted_file"));
    QVERIFY(QFile::exists(copy));
    QVERIFY(MaterialParseFactory().parseTakedMaterialRecord(copy.toStdString()).offline);
    // As the user reads it: every part a word of its own.
    QTextDocument shown;
    shown.setHtml(area()->messageTip()->msgText());
    const QString words = shown.toPlainText();
    QVERIFY2(words.startsWith(WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(copy)) + ' '),
             qPrintable(words));
    QVERIFY2(words.endsWith(' ' + WorkAreaWidget::tr("OpenFolder")), qPrintable(words));
    QCOMPARE(strip()->count(), 1);
}

// A picture file marked read-only for everybody: Save on the tool bar and
// the close question answered Yes both name the file and why, and point to
// Save picture as; the file and the card stay. Read-only for everybody is
// refused whoever runs the program, root included.
void FrameAnalysisMessagesTest::readOnlyFileIsNamed()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString path = temp.filePath("locked_site.jpg");
    QVERIFY(openChangedPicture(path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    const QString saveAs = QCoreApplication::translate("Ovrana::ToolBar", "SaveThePictureAsOnVyMtEt");
    const QString refused = WorkAreaWidget::tr("SaveFailed%1")
                                .arg(WorkAreaWidget::tr("NoWritePermissionForTheFile%1Use%2").arg("locked_site.jpg", saveAs));
    QVERIFY(refused.contains("locked_site.jpg"));

    QTest::mouseClick(window()->toolBar()->findChild<QAbstractButton *>("m_pSaveBtn"), Qt::LeftButton);
    verifyMessage(refused, 2);
    if (QTest::currentTestFailed())
        return;
    shot(QStringLiteral("save_read_only_file"));
    QVERIFY(currentPicture()->isModified());

    // Closing the card and answering Yes: the same refusal, the card stays.
    area()->messageTip()->close();
    QTRY_VERIFY(!area()->messageTip());
    int asked = 0;
    m_answerFirst = [&](QDialog *dialog) {
        auto *question = qobject_cast<TesselControl::CModalTipDialog *>(dialog);
        if (!question || question->contentText() != WorkAreaWidget::tr("DoYouWantToSaveYourCQFFlwqKq"))
            return false;
        ++asked;
        question->GetConfirmBtn()->click();
        return true;
    };
    strip()->currentItem()->setSelected(true);
    tab()->getAction<TabWindow::FileMenu>(26)->trigger();
    QTRY_COMPARE(asked, 1);
    verifyMessage(refused, 2);
    QCOMPARE(strip()->count(), 1);
    shot(QStringLiteral("close_read_only_file"));
    QVERIFY(currentPicture()->isModified());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
}

// Save as tells where it wrote in one sentence of English, the link after
// it; the temperature matrix then proposes the name of the file written,
// the name the picture's card now shows.
void FrameAnalysisMessagesTest::saveAsNoticeAndMatrixName()
{
    QTranslator english;
    QVERIFY(english.load(qEnvironmentVariable("KORVESSA_BIN_DIR") + "/translations/Editor_en.qm"));
    QCoreApplication::installTranslator(&english);
    const auto uninstall = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString path = temp.filePath("first_site.jpg");
    QVERIFY(analysisTab::writeOfflinePicture(path));
    QVERIFY(openPicture(path));

    const QString copy = temp.filePath("renamed_site.jpeg");
    FileChooser::setAnswer([copy](const FileChooser::Request &) { return QStringList{copy}; });
    QTest::mouseClick(window()->toolBar()->findChild<QAbstractButton *>("m_pSaveAsBtn"), Qt::LeftButton);
    FileChooser::setAnswer({});
    QTRY_VERIFY(QFile::exists(copy));
    QTRY_VERIFY(area()->messageTip() && area()->messageTip()->state() == 0);
    QTextDocument shown;
    shown.setHtml(area()->messageTip()->msgText());
    QCOMPARE(shown.toPlainText(), QStringLiteral("Saved to %1. Open folder").arg(QDir::toNativeSeparators(copy)));
    QCOMPARE(strip()->currentItem()->text(), QStringLiteral("renamed_site.jpeg"));

    QString proposed;
    m_answerFirst = [&](QDialog *dialog) {
        auto *matrix = qobject_cast<ExportTempMatrix *>(dialog);
        if (!matrix)
            return false;
        proposed = matrix->getExportOption().fileName;
        dialog->reject();
        return true;
    };
    const auto forget = qScopeGuard([this] { m_answerFirst = {}; });
    tab()->getAction<TabWindow::FileMenu>(19)->trigger();
    QTRY_COMPARE(proposed, QStringLiteral("renamed_site.csv"));
}

// The tag popup closes once a tag is picked, so the refusal of a file that
// cannot be written is not covered by it.
void FrameAnalysisMessagesTest::tagRefusalIsNotCovered()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString path = temp.filePath("tag_site.jpg");
    QVERIFY(analysisTab::writeOfflinePicture(path) && openPicture(path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const auto unlock = qScopeGuard([path] { QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner); });
    if (TesselControl::CNomalMessage *tip = area()->messageTip())
        tip->close();

    auto *tagButton = window()->toolBar()->findChild<QAbstractButton *>("m_pTagBtn");
    QVERIFY(tagButton && tagButton->isEnabled());
    ColorTagOperate *popup = window()->toolBar()->colorTagOperate();
    QHoverEvent enter(QEvent::HoverEnter, QPointF(5, 5), QPointF(-1, -1));
    QApplication::sendEvent(tagButton, &enter);
    QTRY_VERIFY(popup->isVisible());
    QTest::mouseClick(popup->R_Button, Qt::LeftButton);
    const QString saveAs = QCoreApplication::translate("Ovrana::ToolBar", "SaveThePictureAsOnVyMtEt");
    verifyMessage(WorkAreaWidget::tr("SaveFailed%1")
                      .arg(WorkAreaWidget::tr("NoWritePermissionForTheFile%1Use%2").arg("tag_site.jpg", saveAs)),
                  2);
    QVERIFY(!popup->isVisible());
    shot(QStringLiteral("tag_refused"));
}

// The rule dock scrolled down to a picture's chart; the user picks another
// picture in the strip: the dock starts at its top, the table in sight. The
// histogram's group labels stand apart, each whole inside the chart.
void FrameAnalysisMessagesTest::anotherPictureStartsDockAtTop()
{
    const QString first = m_folder + "/dock_first.jpg";
    const QString second = m_folder + "/dock_second.jpg";
    QVERIFY(analysisTab::writeOfflinePicture(first));
    QVERIFY(analysisTab::writeOfflinePicture(second));
    QVERIFY(openPicture(first));
    dropFile(second);
    QTRY_COMPARE_WITH_TIMEOUT(strip()->count(), 2, 10000);
    // A picture is chosen with a click on its card.
    const auto clickCard = [this](FileListItem *card) {
        QTest::mouseClick(strip()->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          strip()->view()->mapFromScene(card->mapToScene(card->boundingRect().center())));
    };
    clickCard(strip()->itemAt(1));
    QTRY_VERIFY(currentPicture() && currentPicture()->fullPath() == second.toStdString());
    AnalysisResultDock *results = window()->resultDock();
    QVERIFY(results->isVisible());
    auto *scroll = results->findChild<QScrollArea *>("scrollArea");
    QVERIFY(scroll);
    QScrollBar *bar = scroll->verticalScrollBar();
    // Rules until the dock's content is taller than the dock.
    for (int i = 0; i < 12 && bar->maximum() < 100; ++i) {
        QVERIFY(drawPoint(at(0.1 + 0.07 * i, 0.3 + 0.03 * (i % 4))));
        QTest::qWait(50);
    }
    QTRY_VERIFY2(bar->maximum() >= 100, qPrintable(QString::number(bar->maximum())));

    // The chart of the selected rule, its labels as drawn.
    FreqHistogramWidget *histogram = results->histogramWidget();
    QTRY_VERIFY(histogram->chart());
    const std::vector<QPolygonF> labels = histogram->chart()->xAxisLabelOutlines();
    QVERIFY(labels.size() >= 2);
    const QRectF chartArea(0, 0, histogram->width(), histogram->height());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        QVERIFY2(chartArea.contains(labels[i].boundingRect()), qPrintable(QString::number(i)));
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            QPainterPath a, b;
            a.addPolygon(labels[i]);
            b.addPolygon(labels[j]);
            QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("labels %1 and %2").arg(i).arg(j)));
        }
    }

    // Down at the chart, as the user scrolled.
    bar->setValue(bar->maximum());
    QTRY_VERIFY(bar->value() > 0);
    shot(QStringLiteral("dock_scrolled_down"));

    // The other picture, clicked in the strip.
    FileListItem *card = strip()->itemAt(0);
    QVERIFY(card != strip()->currentItem());
    clickCard(card);
    QTRY_COMPARE(strip()->currentItem(), card);
    QTRY_VERIFY(currentPicture() && currentPicture()->fullPath() == first.toStdString());
    QTest::qWait(200);
    QTRY_COMPARE(bar->value(), 0);
    // The table's top is in sight.
    QTableView *table = results->resultView();
    const QPoint tableTop = table->mapTo(scroll->viewport(), QPoint(0, 0));
    QVERIFY(scroll->viewport()->rect().contains(tableTop));
    shot(QStringLiteral("dock_after_switch"));
}

namespace {

// The dialog's rows, each whole between its title bar and its buttons, with
// no band of empty space wider than `band` between rows, above the first
// or under the last.
void verifyRowsFit(TesselControl::CBaseDialogWithBottom *dialog, int band)
{
    auto *grid = dialog->findChild<QGridLayout *>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    QList<QRect> rows;
    std::function<void(QLayout *)> collect = [&](QLayout *layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (item->layout())
                collect(item->layout());
            else if (QWidget *widget = item->widget(); widget && widget->isVisible())
                rows << QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
        }
    };
    collect(grid);
    QVERIFY(rows.size() >= 4);
    QWidget *content = dialog->GetSetUpUiWidget();
    const QRect contentArea(content->mapTo(dialog, QPoint(0, 0)), content->size());
    const QRect dialogArea = dialog->rect();
    const int buttonsTop = dialog->bottomBar()->mapTo(dialog, QPoint(0, 0)).y();
    for (const QRect &row : rows) {
        const QString where = QStringLiteral("row at (%1,%2 %3x%4), content (%5,%6 %7x%8), buttons at %9")
                                  .arg(row.x()).arg(row.y()).arg(row.width()).arg(row.height())
                                  .arg(contentArea.x()).arg(contentArea.y()).arg(contentArea.width())
                                  .arg(contentArea.height()).arg(buttonsTop);
        QVERIFY2(dialogArea.contains(row) && contentArea.contains(row), qPrintable(where));
        QVERIFY2(row.bottom() < buttonsTop, qPrintable(where));
    }
    // Vertical spans of the rows, merged where they touch or overlap.
    std::sort(rows.begin(), rows.end(), [](const QRect &a, const QRect &b) { return a.top() < b.top(); });
    int top = contentArea.top();
    int covered = top;
    QList<int> gaps;
    for (const QRect &row : rows) {
        if (row.top() > covered)
            gaps << row.top() - covered;
        covered = std::max(covered, row.bottom() + 1);
    }
    gaps << buttonsTop - covered;
    for (int gap : gaps)
        QVERIFY2(gap <= band, qPrintable(QStringLiteral("an empty band of %1 pixels").arg(gap)));
}

} // namespace

// The matrix export dialog from the File menu and the preferences from the
// settings menu: every row whole inside the dialog, no empty band.
void FrameAnalysisMessagesTest::dialogsFitTheirRows()
{
    const QString path = m_folder + "/dialog_site.jpg";
    QVERIFY(analysisTab::writeOfflinePicture(path));
    QVERIFY(openPicture(path));
    QStringList inspected;
    m_answerFirst = [&](QDialog *dialog) {
        auto *withRows = qobject_cast<TesselControl::CBaseDialogWithBottom *>(dialog);
        if (!qobject_cast<ExportTempMatrix *>(dialog) && !qobject_cast<PreferencesDialog *>(dialog))
            return false;
        // Shown as exec shows it, where the screen runs no modal loop.
        if (!dialog->isVisible())
            dialog->show();
        if (QTest::qWaitForWindowExposed(dialog)) {
            QApplication::processEvents();
            verifyRowsFit(withRows, 24);
            const QString folder = qEnvironmentVariable("KORVESSA_SHOT_DIR");
            if (!folder.isEmpty())
                dialog->grab().save(folder + "/" + dialog->metaObject()->className() + ".png");
        }
        inspected << QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
        return true;
    };
    tab()->getAction<TabWindow::FileMenu>(19)->trigger();
    QTRY_COMPARE(inspected, QStringList{"Ovrana::ExportTempMatrix"});
    QVERIFY(!QTest::currentTestFailed());

    QTRY_VERIFY(m_frame->exportReportWidget());
    // Both faces of the preferences: with and without the default template row.
    for (bool askEachTime : {true, false}) {
        ExportReportWidget *editor = m_frame->exportReportWidget();
        ReportTemplateInfo choice = editor->templateChoice();
        choice.setAskEachTime(askEachTime);
        editor->setTemplateChoice(choice);
        inspected.clear();
        tab()->getAction<TabWindow::ConfigMenu>(2)->trigger();
        QTRY_COMPARE(inspected, QStringList{"Ovrana::PreferencesDialog"});
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(m_frame->preferencesDialog()->changeDefaultBtn->isHidden(), askEachTime);
    }
}

void FrameAnalysisMessagesTest::modifiedOnlyByChanges_data()
{
    QTest::addColumn<bool>("offline");
    QTest::newRow("offline container") << true;
    QTest::newRow("camera format") << false;
}

void FrameAnalysisMessagesTest::modifiedOnlyByChanges()
{
    QFETCH(bool, offline);
    const QString path = m_folder + (offline ? "/mod_offline.jpg" : "/mod_camera.jpg");
    QVERIFY(offline ? analysisTab::writeOfflinePicture(path) : analysisTab::writeCameraPicture(path));
    QAction *close = tab()->getAction<TabWindow::FileMenu>(26);
    QVERIFY(close);
    auto questions = [] {
        QStringList texts;
        for (const TesselControl::ModalLogEntry &entry : TesselControl::modalLog()) {
            if (entry.className.contains(QLatin1String("ModalTipDialog")))
                texts << entry.text;
        }
        return texts;
    };

    // Opening and exporting change nothing.
    QVERIFY(openPicture(path));
    IRTakedMaterial *picture = currentPicture();
    QVERIFY(!picture->isModified());
    m_matrixFolder = m_folder + "/export";
    m_matrixName = QFileInfo(path).completeBaseName();
    tab()->getAction<TabWindow::FileMenu>(19)->trigger();
    QTRY_VERIFY(QFile::exists(m_matrixFolder + "/" + m_matrixName + ".csv"));
    QVERIFY(!picture->isModified());
    QVERIFY(area()->canQuit());
    QVERIFY(questions().isEmpty());

    // A rule is a change; saving it leaves nothing unsaved.
    QVERIFY(drawPoint(at(0.4, 0.4)));
    QVERIFY(picture->isModified());
    QTest::mouseClick(window()->toolBar()->findChild<QAbstractButton *>("m_pSaveBtn"), Qt::LeftButton);
    verifyMessage(WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(path)), 0);
    QVERIFY(!picture->isModified());
    strip()->currentItem()->setSelected(true);
    close->trigger();
    QTRY_COMPARE(strip()->count(), 0);
    QVERIFY(questions().isEmpty());

    // An unsaved change holds back the quit, for both kinds of picture;
    // the user answers No and the program stays.
    QVERIFY(openPicture(path));
    QVERIFY(!currentPicture()->isModified());
    QVERIFY(drawPoint(at(0.6, 0.6)));
    QVERIFY(currentPicture()->isModified());
    QVERIFY(!area()->canQuit());
    QCOMPARE(questions(), QStringList{WorkAreaWidget::tr("UnsavedDataWillBeLosvfxLfsck")});
    // Closing the card asks too; No closes it without saving.
    TesselControl::clearModalLog();
    strip()->currentItem()->setSelected(true);
    close->trigger();
    QTRY_COMPARE(strip()->count(), 0);
    QCOMPARE(questions(), QStringList{WorkAreaWidget::tr("DoYouWantToSaveYourCQFFlwqKq")});
}

void FrameAnalysisMessagesTest::emissivityRefusalIsTold()
{
    const QString path = m_folder + "/emissivity_site.jpg";
    QVERIFY(analysisTab::writeOfflinePicture(path));
    QVERIFY(openPicture(path));
    ParamSettingDock *dock = window()->paramDock();
    QTRY_COMPARE(dock->ruleId(), 0);
    auto *combo = dock->findChild<QComboBox *>("EmissivityComboBox");
    QVERIFY(combo && combo->isEnabled());
    QLineEdit *edit = combo->lineEdit();
    const QString tip = combo->toolTip();
    QVERIFY(!tip.isEmpty());

    // A valid value is applied with Enter, with no tip.
    TesselControl::CToolTip::hideTipImmediately();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QLocale().toString(0.95, 'f', 2));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(currentPicture()->rule(0)->getSettings().emissivity, 0.95f);
    QVERIFY(TesselControl::CToolTip::lastText().isEmpty());

    // Typing after the text, past two decimals: refused, and told.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_5);
    QCOMPARE(edit->text(), QLocale().toString(0.95, 'f', 2));
    QCOMPARE(TesselControl::CToolTip::lastText(), tip);

    // Past the range: corrected to the limit, and told.
    TesselControl::CToolTip::hideTipImmediately();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, QStringLiteral("3"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE(currentPicture()->rule(0)->getSettings().emissivity, 1.0f);
    QCOMPARE(TesselControl::CToolTip::lastText(), tip);
}

// A 64 x 48 picture fills the canvas many times enlarged: the point marker
// keeps its screen size, and rules read back from the file lie on the
// picture.
void FrameAnalysisMessagesTest::pointRuleOnSmallPicture_data()
{
    modifiedOnlyByChanges_data();
}

void FrameAnalysisMessagesTest::pointRuleOnSmallPicture()
{
    QFETCH(bool, offline);
    const QString path = m_folder + (offline ? "/small_offline.jpg" : "/small_camera.jpg");
    QVERIFY(offline ? analysisTab::writeOfflinePicture(path) : analysisTab::writeCameraPicture(path));
    QVERIFY(openPicture(path));
    const qreal zoom = view()->transform().m11();
    QVERIFY2(zoom > 8, qPrintable(QString::number(zoom)));

    const QPoint point = at(0.5, 0.5);
    QTest::qWait(100);
    const QImage before = view()->viewport()->grab().toImage();
    QVERIFY(drawPoint(point));
    scene()->clearSelection();
    QTest::qWait(100);
    const QImage after = view()->viewport()->grab().toImage();
    shot(QStringLiteral("point_rule_small_picture_") + QTest::currentDataTag());
    QCOMPARE(after.size(), before.size());
    // The marker's vertical arm: the changed pixels in the point's column.
    int top = after.height(), bottom = -1;
    const qreal ratio = after.devicePixelRatio();
    const int column = int(point.x() * ratio);
    for (int y = 0; y < after.height(); ++y) {
        if (after.pixel(column, y) != before.pixel(column, y)) {
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    QVERIFY(bottom >= 0);
    QVERIFY2((bottom - top) / ratio <= 40, qPrintable(QString::number((bottom - top) / ratio)));

    // Saved and opened again, every rule lies on the picture.
    QTest::mouseClick(window()->toolBar()->findChild<QAbstractButton *>("m_pSaveBtn"), Qt::LeftButton);
    verifyMessage(WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(path)), 0);
    strip()->currentItem()->setSelected(true);
    tab()->getAction<TabWindow::FileMenu>(26)->trigger();
    QTRY_COMPARE(strip()->count(), 0);
    QVERIFY(openPicture(path));
    QTRY_COMPARE(scene()->measureItems().size(), 1);
    const QRectF picture = scene()->pictureItem()->sceneBoundingRect();
    for (MeasureItem *item : scene()->measureItems())
        QVERIFY2(picture.contains(item->scenePos()),
                 qPrintable(QStringLiteral("%1,%2").arg(item->scenePos().x()).arg(item->scenePos().y())));
    shot(QStringLiteral("point_rule_reopened_") + QTest::currentDataTag());
}

void FrameAnalysisMessagesTest::uncomputedNeverReadsZero_data()
{
    QTest::addColumn<QString>("surface");
    for (const char *surface : {"rule table", "overlay", "colour bar", "histogram", "line chart", "matrix export"})
        QTest::newRow(surface) << QString::fromLatin1(surface);
}

// A 16 x 12 frame is below what the temperature conversion takes: no screen
// or export of it may read a temperature, least of all a measured 0.0, and
// the user is told why once.
void FrameAnalysisMessagesTest::uncomputedNeverReadsZero()
{
    QFETCH(QString, surface);
    // Every message the work area shows long enough to be drawn, in order.
    QStringList shownMessages;
    QTimer watch;
    connect(&watch, &QTimer::timeout, this, [&] {
        TesselControl::CNomalMessage *tip = area()->messageTip();
        if (tip && tip->isVisible() && (shownMessages.isEmpty() || shownMessages.last() != tip->msgText()))
            shownMessages << tip->msgText();
    });
    watch.start(0);
    const QString path = m_folder + "/tiny_frame.jpg";
    QVERIFY(offlineIrFixtures::writeFile(path.toStdString(), offlineIrFixtures::tinyRecord()));
    dropFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(strip()->count(), 1, 10000);
    strip()->itemAt(0)->setSelected(true);
    QTRY_VERIFY(currentPicture() && scene()->pictureItem());
    const QString tooSmall = WorkAreaWidget::tr("TemperatureFrameTooSmall").arg(16).arg(12).arg(32);
    // How often the reason came into sight: a message that goes on telling
    // it (with more added) is the same telling.
    const auto timesTold = [&] {
        int times = 0;
        for (int i = 0; i < shownMessages.size(); ++i)
            times += shownMessages.at(i).contains(tooSmall) && (i == 0 || !shownMessages.at(i - 1).contains(tooSmall));
        return times;
    };
    QTRY_VERIFY2(timesTold() == 1, qPrintable(shownMessages.join(QStringLiteral(" | "))));
    // The open's own result does not hide it.
    verifyMessage(tooSmall + QLatin1Char('\n') + MateTakedAnlyzWidgetMag::tr("PicturesOpenedForAnalysis", nullptr, 1), 2);
    // A line rule: the one kind with both charts.
    // Drawn like on any picture: the tool is done afterwards.
    QVERIFY(analysisTab::drawRule(area(), window()->toolBar(), 3, {at(0.1, 0.5), at(0.9, 0.5)}));
    AnalysisResultDock *results = window()->resultDock();
    QTableView *table = results->resultView();
    QTRY_COMPARE(table->model()->rowCount(), int(currentPicture()->rules().size()));
    int lineRow = -1;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        if (table->model()->index(row, 0).data().toString() == QStringLiteral("L1"))
            lineRow = row;
    }
    QVERIFY(lineRow >= 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(lineRow, 0)).center());
    QTRY_COMPARE(results->chartComboBox()->count(), 2);

    // What the surface shows for a temperature, as text.
    QStringList shown;
    if (surface == QLatin1String("rule table")) {
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            QVERIFY(!table->model()->index(row, 0).data().toString().isEmpty());
            for (int column = 1; column <= 3; ++column)
                shown << table->model()->index(row, column).data().toString();
        }
    } else if (surface == QLatin1String("overlay")) {
        QTextDocument document;
        document.setHtml(scene()->overlayText()->htmlText());
        const QString text = document.toPlainText();
        QVERIFY2(text.contains(QStringLiteral("--")), qPrintable(text));
        // Rule names hold digits; temperatures have a decimal.
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\d[.,]\\d"))), qPrintable(text));
    } else if (surface == QLatin1String("colour bar")) {
        PseudoColorBarWidget *bar = area()->workWidget()->pseudoColorBar();
        shown << bar->maxTempLabel()->text() << bar->minTempLabel()->text();
    } else if (surface == QLatin1String("histogram")) {
        results->chartComboBox()->setCurrentIndex(0);
        emit results->chartComboBox()->activated(0);
        // No bars and no axis at all rather than an axis around 0.
        QVERIFY(!results->histogramWidget()->chart());
        QVERIFY(!results->histogramWidget()->viewer()->getChart());
    } else if (surface == QLatin1String("line chart")) {
        results->chartComboBox()->setCurrentIndex(1);
        emit results->chartComboBox()->activated(1);
        QCOMPARE(results->chartStack()->currentWidget(), static_cast<QWidget *>(results->curveWidget()));
        QVERIFY(!results->curveWidget()->viewer()->getChart());
    } else {
        // The matrix export writes no file of made-up values and says why.
        m_matrixName = "tiny matrix";
        tab()->getAction<TabWindow::FileMenu>(19)->trigger();
        const QString failure = WorkAreaWidget::tr("ExportFailure") + ": " + WorkAreaWidget::tr("ThePictureHasNoTemperatures");
        QTRY_VERIFY(shownMessages.contains(failure));
        verifyMessage(failure, 2);
        QVERIFY(!QFile::exists(m_matrixFolder + "/tiny matrix.csv"));
    }
    for (const QString &text : qAsConst(shown)) {
        QVERIFY2(text.contains(QStringLiteral("--")), qPrintable(text));
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\d"))), qPrintable(text));
    }
    // Told once, however often the picture was measured since.
    QTest::qWait(200);
    QVERIFY2(timesTold() == 1, qPrintable(shownMessages.join(QStringLiteral(" | "))));
    shot(QStringLiteral("uncomputed_") + QString(surface).replace(' ', '_'));
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameAnalysisMessagesTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_analysis_messages.moc"
