#include "AnalysisTabDriver.h"
#include "FrameTestApp.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/MeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/TextItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "app/ui/materialsMgmt/CreateMaterialLibDlg.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/model/graphicsItem/NodeItem.h"

#include <QImageReader>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace Ovrana;

// What a save stores as the picture's image, seen by any other viewer of
// the file: the analysis on the picture, never the pointer's readout or the
// handles of the selected rule, which follow the pointer and the selection.
class FrameAnalysisStoredViewTest : public QObject
{
    Q_OBJECT

public:
    explicit FrameAnalysisStoredViewTest(QString folder)
        : m_folder(std::move(folder))
    {
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void savedImageLeavesOutPointerAndSelection_data();
    void savedImageLeavesOutPointerAndSelection();

private:
    MateTakedAnlyzWidgetMag *window() const { return m_frame->analysisWindow(); }
    WorkAreaWidget *area() const { return window()->workArea(); }
    DiagramScene *scene() const { return area()->workWidget()->infraredDiagram()->scene(); }
    QWidget *viewport() const { return analysisTab::canvasView(area())->viewport(); }
    QString openExample(const QString &example);
    bool saveWithShortcut(const QString &path);

    QString m_folder;
    std::unique_ptr<EditorMainFrame> m_frame;
};

// A copy of the built example dropped on the canvas and shown; its path, or
// empty when it does not become the current picture.
QString FrameAnalysisStoredViewTest::openExample(const QString &example)
{
    const QString path = analysisTab::copyExample(m_folder, example);
    if (path.isEmpty())
        return QString();
    m_frame->switchToTab(QStringLiteral("FILE_ANALYSIS"));
    analysisTab::dropFile(area(), path);
    ThumbnailWidget *strip = area()->thumbnailWidget();
    // Shown once the opening has ended.
    const QString opened = QCoreApplication::translate("Ovrana::MateTakedAnlyzWidgetMag", "PicturesOpenedForAnalysis", nullptr, 1);
    if (!QTest::qWaitFor([&] { return strip->count() == 1 && analysisTab::currentPicture(area())
                                      && scene()->pictureItem() && area()->messageTip()
                                      && area()->messageTip()->msgText() == opened; },
                         10000))
        return QString();
    return path;
}

// Ctrl+S pressed on the main window, as a user saves; true once the save
// reported that it wrote `path`.
bool FrameAnalysisStoredViewTest::saveWithShortcut(const QString &path)
{
    // The last notice closed, so the next one is this save's.
    area()->closeMessage();
    if (!QTest::qWaitFor([this] { return !area()->messageTip(); }, 5000))
        return false;
    QTest::keyClick(m_frame->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    return QTest::qWaitFor(
        [&] {
            return area()->messageTip()
                   && area()->messageTip()->msgText()
                          == WorkAreaWidget::tr("SavedTo%1").arg(QDir::toNativeSeparators(path));
        },
        10000);
}

void FrameAnalysisStoredViewTest::initTestCase()
{
    m_frame = analysisTab::startMainFrame(QSize(1400, 900));
    QVERIFY(m_frame);
    // The first start asks for a library; this user goes on without one,
    // so that no dialog holds the window's keys.
    QTRY_VERIFY(m_frame->findChild<CreateMaterialLibDlg *>());
    QTest::keyClick(m_frame->findChild<CreateMaterialLibDlg *>(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QApplication::setActiveWindow(m_frame.get());
    QVERIFY(QTest::qWaitForWindowActive(m_frame.get()));
    // Unsaved changes are not saved when a picture leaves the strip.
    TesselControl::setSuppressedModalHandler(
        [this](QDialog *dialog) { analysisTab::answerDialog(dialog, m_folder, QString()); });
}

void FrameAnalysisStoredViewTest::init()
{
    ThumbnailWidget *strip = area()->thumbnailWidget();
    while (strip->count() > 0)
        strip->removeItem(strip->itemAt(0));
}

void FrameAnalysisStoredViewTest::cleanup()
{
    TesselControl::clearModalLog();
}

void FrameAnalysisStoredViewTest::cleanupTestCase()
{
    TesselControl::setSuppressedModalHandler({});
    m_frame.reset();
}

namespace {

// The image any viewer shows of the file: its first JPEG.
QImage shownImage(const QString &path)
{
    QImageReader reader(path, "JPEG");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

int largestChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The share of the points along one edge of `rect` (fractions of the image)
// where, within 3 pixels across the edge, `image` stands out from `before`.
double edgeDrawn(const QImage &image, const QImage &before, const QRectF &rect, bool horizontal, double at)
{
    const double from = horizontal ? rect.left() : rect.top();
    const double to = horizontal ? rect.right() : rect.bottom();
    const int length = horizontal ? image.width() : image.height();
    const int across = int(at * (horizontal ? image.height() : image.width()));
    int drawn = 0, count = 0;
    // The corners are left to the handles' places.
    for (int along = int(from * length) + 6; along <= int(to * length) - 6; ++along, ++count) {
        for (int d = -3; d <= 3; ++d) {
            const int x = horizontal ? along : across + d;
            const int y = horizontal ? across + d : along;
            if (image.valid(x, y) && largestChannelDifference(image.pixel(x, y), before.pixel(x, y)) >= 60) {
                ++drawn;
                break;
            }
        }
    }
    return count ? double(drawn) / count : 0.0;
}

QList<NodeItem *> handlesOf(MeasureItem *item)
{
    QList<NodeItem *> handles;
    for (QGraphicsItem *child : item->childItems()) {
        if (NodeItem *node = graphicsItemCast<NodeItem>(child))
            handles.append(node);
    }
    return handles;
}

// Handles a user sees: shown and not faded out.
bool handlesShown(MeasureItem *item)
{
    const QList<NodeItem *> handles = handlesOf(item);
    return !handles.isEmpty()
        && std::all_of(handles.cbegin(), handles.cend(),
                       [](NodeItem *node) { return node->isVisible() && node->effectiveOpacity() == 1.0; });
}

} // namespace

void FrameAnalysisStoredViewTest::savedImageLeavesOutPointerAndSelection_data()
{
    QTest::addColumn<QString>("example");
    QTest::newRow("offline container") << QStringLiteral("Boiler.jpg");
    QTest::newRow("camera format") << QStringLiteral("Chimney.jpg");
}

// A rectangle drawn with the mouse stays selected with its handles, and the
// pointer rests on the picture with its temperature readout; Ctrl+S stores
// the same image as a save with nothing selected and no readout, and that
// image holds the rectangle. The handles and the readout are on the screen
// again after the save as they were before it.
void FrameAnalysisStoredViewTest::savedImageLeavesOutPointerAndSelection()
{
    QFETCH(QString, example);
    const QString path = openExample(example);
    QVERIFY(!path.isEmpty());

    // The picture as saved before any rule.
    QVERIFY(saveWithShortcut(path));
    const QImage withoutRule = shownImage(path);
    QVERIFY(!withoutRule.isNull());

    const QList<MeasureItem *> before = scene()->measureItems();
    // Clear of the rules the example brings.
    const QRectF drawn(0.55, 0.55, 0.37, 0.37);
    QVERIFY(analysisTab::drawRule(area(), window()->toolBar(), 7,
                                  {analysisTab::pictureAt(area(), drawn.left(), drawn.top()),
                                   analysisTab::pictureAt(area(), drawn.right(), drawn.bottom())}));
    QTRY_COMPARE(scene()->measureItems().size(), before.size() + 1);
    MeasureItem *rule = nullptr;
    for (MeasureItem *item : scene()->measureItems()) {
        if (!before.contains(item))
            rule = item;
    }
    QVERIFY(rule);
    QTRY_COMPARE(scene()->selectedMeasureItems(), QList<MeasureItem *>{rule});
    QVERIFY(handlesShown(rule));

    // The pointer rests inside the rectangle: its readout shows.
    QTest::mouseMove(viewport(), analysisTab::pictureAt(area(), 0.7, 0.75));
    TextItem *readout = scene()->readoutItem;
    QTRY_VERIFY(readout->isVisible());
    const QString readoutText = readout->text();
    QVERIFY(!readoutText.isEmpty());
    const QImage onScreen = viewport()->grab().toImage();

    QVERIFY(saveWithShortcut(path));
    const QImage decorated = shownImage(path);

    // Everything is back on the screen as it was.
    QCOMPARE(scene()->selectedMeasureItems(), QList<MeasureItem *>{rule});
    QVERIFY(handlesShown(rule));
    QVERIFY(readout->isVisible());
    QCOMPARE(readout->effectiveOpacity(), 1.0);
    QCOMPARE(readout->text(), readoutText);
    const QImage onScreenAfter = viewport()->grab().toImage();

    // Nothing selected, the pointer gone from the canvas.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, analysisTab::pictureAt(area(), 0.2, 0.2));
    QTRY_VERIFY(scene()->selectedMeasureItems().isEmpty());
    QTest::mouseMove(window()->toolBar(), window()->toolBar()->rect().center());
    QTRY_VERIFY(!readout->isVisible());
    QVERIFY(!handlesShown(rule));

    QVERIFY(saveWithShortcut(path));
    const QImage plain = shownImage(path);

    QCOMPARE(decorated.size(), plain.size());
    QCOMPARE(decorated, plain);
    // The rectangle is in the image: its four edges stand out from the
    // picture saved without it.
    QCOMPARE(plain.size(), withoutRule.size());
    const struct
    {
        bool horizontal;
        double at;
    } edges[] = {{true, drawn.top()}, {true, drawn.bottom()}, {false, drawn.left()}, {false, drawn.right()}};
    for (const auto &edge : edges) {
        const double share = edgeDrawn(plain, withoutRule, drawn, edge.horizontal, edge.at);
        QVERIFY2(share > 0.8, qPrintable(QStringLiteral("edge at %1: %2").arg(edge.at).arg(share)));
    }
    // The canvas showed the same after the save as before it.
    QCOMPARE(onScreenAfter, onScreen);
}

int main(int argc, char *argv[])
{
    return runInFreshHome(argc, argv, [](const QString &folder, int count, char **values) {
        FrameAnalysisStoredViewTest test(folder);
        return QTest::qExec(&test, count, values);
    });
}

#include "tst_frame_analysis_stored_view.moc"
