#ifndef TESTS_APP_FRAME_ANALYSISTABDRIVER_H
#define TESTS_APP_FRAME_ANALYSISTABDRIVER_H

#include "tests/app/control/takedMaterial/OfflineIrFixtures.h"

#include "app/TServer.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/frame/EditorMainFrame.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/control/takedMaterial/TakedPictureMakers.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/DiagramScene.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/FileListView.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagramGraphicsView.h"
#include "app/ui/MaterialTakedAnalyze/canvas/ThumbnailWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ExportTempMatrix.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "senv/svc/util/FileChooser.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QDropEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QMimeData>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QMouseEvent>
#include <memory>
#include <QPushButton>
#include <QTest>
#include <QUrl>

// What the analysis-tab tests do as a user: drop files on the canvas and
// point at places of the picture.
namespace analysisTab {

// The main window as the program starts it: managers made, shown at the given
// size, its analysis tab built. Null when any step fails.
inline std::unique_ptr<Ovrana::EditorMainFrame> startMainFrame(const QSize &size)
{
    Ovrana::TServer *server = Ovrana::TServer::instance();
    if (!server || !server->createManagers())
        return nullptr;
    auto frame = std::make_unique<Ovrana::EditorMainFrame>();
    frame->init();
    frame->resize(size);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get(), 30000))
        return nullptr;
    Ovrana::EditorMainFrame *shown = frame.get();
    if (!QTest::qWaitFor([shown] { return shown->analysisWindow() != nullptr; }, 30000))
        return nullptr;
    return frame;
}

// The two picture kinds, 64 x 48, each with only its whole-picture rule G
// and palette 1.
inline bool writeOfflinePicture(const QString &path)
{
    Ovrana::OfflinePicTakedMaterialRecord record = offlineIrFixtures::record(true);
    record.pseudoColorSettings.colourCode = 1;
    return offlineIrFixtures::writeFile(path.toStdString(), record);
}

inline bool writeCameraPicture(const QString &path)
{
    Ovrana::HotPicTakedMaterialRecord record = irFixtures::cameraRecord();
    for (auto &entry : record.rules)
        delete entry.second;
    record.rules.clear();
    record.rules[0] = new Ovrana::Rule(0, Ovrana::Rule::WholePicture, irFixtures::wholePicture());
    record.pseudoColorSettings.colourCode = 1;
    Ovrana::VexoPictureRecordPtr vexo = Ovrana::toVexoPictureRecord(record);
    return vexo && Ovrana::writeZerfData(vexo.get(), path.toStdString());
}

// A writable copy of the built example picture `name` in `folder`; its
// path, or empty when it cannot be made.
inline QString copyExample(const QString &folder, const QString &name)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile::remove(path);
    if (!QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + name, path)
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner))
        return QString();
    return path;
}

// The current picture of the strip when it is radiometric, else null.
inline Ovrana::IRTakedMaterial *currentPicture(Ovrana::WorkAreaWidget *area)
{
    Ovrana::MaterialTakedManager *pictures = Ovrana::WorkAreaWidget::findMaterialTakedManager();
    Ovrana::ThumbnailWidget *strip = area->thumbnailWidget();
    if (!pictures || !strip->currentItem())
        return nullptr;
    const Ovrana::PictureEntry entry = pictures->materialTakedWithType(strip->currentTakedId());
    if (entry.pictureType != 2 && entry.pictureType != 3)
        return nullptr;
    return dynamic_cast<Ovrana::IRTakedMaterial *>(entry.picture);
}

inline QGraphicsView *canvasView(Ovrana::WorkAreaWidget *area)
{
    return area->workWidget()->infraredDiagram()->graphicsView();
}

// A point of the picture as a fraction of its width and height, on the view.
inline QPoint pictureAt(Ovrana::WorkAreaWidget *area, double fx, double fy)
{
    Ovrana::DiagramScene *scene = area->workWidget()->infraredDiagram()->scene();
    const QRectF picture = scene->pictureItem()->sceneBoundingRect();
    return canvasView(area)->mapFromScene(
        QPointF(picture.left() + fx * picture.width(), picture.top() + fy * picture.height()));
}

inline void dropFile(Ovrana::WorkAreaWidget *area, const QString &path)
{
    QWidget *viewport = canvasView(area)->viewport();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    const QPoint pos = viewport->rect().center();
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
}

inline void click(Ovrana::WorkAreaWidget *area, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *viewport = canvasView(area)->viewport();
    QTest::mouseMove(viewport, pos);
    QTest::mousePress(viewport, button, Qt::NoModifier, pos);
    QTest::mouseRelease(viewport, button, Qt::NoModifier, pos);
}

// A move with the left button held, as the window system delivers it.
inline void drag(Ovrana::WorkAreaWidget *area, const QPoint &from, const QPoint &to)
{
    QWidget *viewport = canvasView(area)->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (const QPoint &pos : {(from + to) / 2, to}) {
        QMouseEvent move(QEvent::MouseMove, pos, viewport->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
}

// Chooses the tool in the tool bar and draws with the mouse: a click for a
// point, a drag for two-point shapes, clicks and a right click for the
// polyline and polygon. True once the tool bar is back in select mode.
inline bool drawRule(Ovrana::WorkAreaWidget *area, Ovrana::ToolBar *bar, int workMode, const QList<QPoint> &points)
{
    Ovrana::DiagramScene *scene = area->workWidget()->infraredDiagram()->scene();
    const char *buttons[] = {nullptr, nullptr, "m_pDrawPtRuleBtn", "m_pDrawLineRuleBtn", "m_pDrawFoldLineRuleBtn",
                             nullptr, nullptr, "m_pDrawRectRuleBtn", "m_pDrawPolygonRuleBtn"};
    if (workMode == 5 || workMode == 6) {
        // The circle and ellipse entries of the ellipse menu.
        QAction *entry = bar->drawAction(workMode);
        if (!entry || entry->data().toInt() != workMode)
            return false;
        entry->trigger();
    } else {
        auto *button = bar->findChild<QAbstractButton *>(QLatin1String(buttons[workMode]));
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Timeouts for a loaded machine; each wait ends once its condition holds.
    if (!QTest::qWaitFor([&] { return scene->workMode() == 2; }, 20000))
        return false;
    if (workMode == 2) {
        click(area, points.first());
    } else if (workMode == 4 || workMode == 8) {
        for (const QPoint &point : points)
            click(area, point);
        click(area, points.last(), Qt::RightButton);
    } else {
        drag(area, points.at(0), points.at(1));
    }
    return QTest::qWaitFor([&] { return bar->workMode() == 0 && scene->workMode() == 0; }, 20000);
}

// Ctrl+S pressed in `window`. Window events still queued are taken first: a
// closed popup's late activation would otherwise take the keys from it.
inline bool pressSave(QWidget *window)
{
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window, 20000))
        return false;
    QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    return true;
}

// Picks row `index` of `list` with the arrow keys (the offscreen list
// pop-up takes no clicks; each row passed is applied in turn); true once the
// list shows it.
inline bool chooseRowWithKeys(QComboBox *list, int index)
{
    // An entry applied may refresh the window and move the focus.
    for (int step = 0; step < list->count() && list->currentIndex() != index; ++step) {
        list->setFocus();
        QTest::keyClick(list, list->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    return QTest::qWaitFor([&] { return list->currentIndex() == index; }, 5000);
}

// Picks the entry of `value` in the tool bar's list `listName` (display
// modes, palettes) with the arrow keys; true once the list shows it. False
// for a value the list does not offer.
inline bool chooseInToolBarList(Ovrana::ToolBar *bar, const char *listName, int value)
{
    auto *list = bar->findChild<QComboBox *>(QLatin1String(listName));
    const int index = list ? list->findData(value) : -1;
    if (index < 0 || !(list->model()->flags(list->model()->index(index, 0)) & Qt::ItemIsEnabled))
        return false;
    return chooseRowWithKeys(list, index);
}

// Display mode `mode` picked in the tool bar's display-mode list.
inline bool chooseDisplayMode(Ovrana::ToolBar *bar, int mode)
{
    return chooseInToolBarList(bar, "m_pShowModeCob", mode);
}

// Answers a dialog of the tab as a user who exports the whole matrix into
// `folder` as `name` and does not save unsaved changes.
inline void answerDialog(QDialog *dialog, const QString &folder, const QString &name)
{
    if (auto *matrix = qobject_cast<Ovrana::ExportTempMatrix *>(dialog)) {
        Ovrana::FileChooser::setAnswer([folder](const Ovrana::FileChooser::Request &) { return QStringList{folder}; });
        matrix->onSelectFilePath();
        Ovrana::ExportTempMatrix::OptionRecord option = matrix->getExportOption();
        option.fileName = name;
        option.globalMatrix = true;
        option.ruleMatrix = true;
        matrix->setExportOption(option);
        matrix->onConfirmButtonClicked();
        Ovrana::FileChooser::setAnswer({});
        return;
    }
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == Ovrana::WorkAreaWidget::tr("No")) {
            button->click();
            return;
        }
    }
    dialog->reject();
}

// Runs the chooser the program asked for as Qt's own (not the system's)
// save dialog in `folder`, types `typed` into its name field and clicks
// Save. Should the chooser ask its own overwrite question, `chooserAsked`
// is set and the question answered yes.
inline QStringList typeInChooser(const Ovrana::FileChooser::Request &request, const QString &folder,
                                 const QString &typed, bool *chooserAsked)
{
    QFileDialog chooser(request.parent, request.caption, folder, request.filter);
    chooser.setOptions(request.options | QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    QTimer::singleShot(0, &chooser, [&chooser, typed] {
        auto *name = chooser.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QTest::keyClicks(name, typed);
        QPushButton *save = chooser.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save);
        QTest::mouseClick(save, Qt::LeftButton);
    });
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [chooserAsked] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            *chooserAsked = true;
            box->button(QMessageBox::Yes)->click();
        }
    });
    watcher.start(20);
    if (chooser.exec() != QDialog::Accepted)
        return {};
    return chooser.selectedFiles();
}

// A click on the strip's card at `index`, where the user sees it; true once
// it is the current card.
inline bool clickCard(Ovrana::WorkAreaWidget *area, int index)
{
    Ovrana::ThumbnailWidget *strip = area->thumbnailWidget();
    Ovrana::FileListItem *card = strip->itemAt(index);
    if (!card)
        return false;
    QGraphicsView *view = strip->view();
    view->ensureVisible(card);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->mapFromScene(card->sceneBoundingRect().center()));
    return QTest::qWaitFor([strip, card] { return strip->currentItem() == card; }, 10000);
}

// The temperature unit (0 Celsius, 1 Kelvin, 2 Fahrenheit) and length unit
// picked in the shown preferences dialog with the keyboard, then Confirm;
// true once it closed.
inline bool chooseUnitsIn(Ovrana::PreferencesDialog *preferences, int temperature, int length)
{
    // The list's order: Kelvin, Celsius, Fahrenheit.
    const int temperatureRow = temperature == 1 ? 0 : temperature == 0 ? 1 : 2;
    if (!chooseRowWithKeys(preferences->tempUnitComb, temperatureRow) || !chooseRowWithKeys(preferences->distUnitComb, length))
        return false;
    QTest::mouseClick(preferences->GetConfirmBtn(), Qt::LeftButton);
    return !preferences->isVisible();
}

// The file's MD5 in hex; empty when it cannot be read.
inline QByteArray md5Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex();
}

} // namespace analysisTab

#endif // TESTS_APP_FRAME_ANALYSISTABDRIVER_H
