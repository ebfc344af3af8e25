#ifndef TESTS_APP_UI_MATERIALSMGMT_LIBRARYFRAME_H
#define TESTS_APP_UI_MATERIALSMGMT_LIBRARYFRAME_H

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/material/MaterialManager.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "app/ui/materialsMgmt/viewWidget/MaterialListView.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/util/FileChooser.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include <memory>
#include <vector>

// The main window over the managers a test made, shown, its library tab
// done with its deferred set-up. Null when a step fails.
inline std::unique_ptr<Ovrana::EditorMainFrame> startLibraryFrame()
{
    auto frame = std::make_unique<Ovrana::EditorMainFrame>();
    frame->init();
    frame->resize(1400, 900);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get()))
        return nullptr;
    Ovrana::EditorMainFrame *shown = frame.get();
    const auto ready = [shown] {
        const Ovrana::MaterialsMgmt *tab = shown->findChild<Ovrana::MaterialsMgmt *>();
        return tab && tab->isInitFinished() && tab->localTree();
    };
    if (!QTest::qWaitFor(ready, 10000))
        return nullptr;
    return frame;
}

// The managers over the library database a test made in `folder`, with the
// registry of opened pictures that the application made none of, and the
// main window over them, showing all pictures, its analysis tab and report
// editor ready. Null when a step fails.
inline std::unique_ptr<Ovrana::EditorMainFrame> startFrameOverLibrary(const QString &folder, const QSize &size)
{
    using namespace Ovrana;
    auto *materials = new MaterialManager();
    auto *collections = new CollectionManager();
    if (!materials->loadMaterials() || !collections->loadCollections())
        return nullptr;
    if (!collections->getWorkCollection() && !collections->createTakedCollections(0, 0))
        return nullptr;
    if (!findMaterialTakedManager() && !(new MaterialTakedManager(nullptr))->init())
        return nullptr;
    LocationsSetting().setManagePath(folder);
    UIRecord record;
    record.setCollection(1, QString());
    record.setCollectionId(-2);

    auto frame = std::make_unique<EditorMainFrame>();
    frame->init();
    frame->resize(size);
    frame->show();
    if (!QTest::qWaitForWindowExposed(frame.get()))
        return nullptr;
    EditorMainFrame *shown = frame.get();
    const auto ready = [shown] {
        const MaterialsMgmt *tab = shown->findChild<MaterialsMgmt *>();
        return shown->analysisWindow() && tab && tab->isInitFinished() && shown->exportReportWidget()
               && shown->exportReportWidget()->isInitialized();
    };
    if (!QTest::qWaitFor(ready, 10000))
        return nullptr;
    return frame;
}

// The files imported with the library tool bar's Import button, the file
// chooser answered with them as a user picks them.
inline void importFiles(Ovrana::MaterialsMgmt *library, const QStringList &paths)
{
    Ovrana::FileChooser::setAnswer([paths](const Ovrana::FileChooser::Request &) { return paths; });
    QTest::mouseClick(library->toolBar()->LeadButton, Qt::LeftButton);
    Ovrana::FileChooser::setAnswer({});
}

// Copies of the example pictures `names` made in `folder` and imported with
// the Import button (importFiles). Their paths; empty when a copy cannot be
// made.
inline QStringList importExampleCopies(Ovrana::MaterialsMgmt *library, const QString &folder,
                                       const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names) {
        paths << folder + QLatin1Char('/') + name;
        if (!QFile::copy(qEnvironmentVariable("KORVESSA_BIN_DIR") + QStringLiteral("/ExamplePic/") + name, paths.last()))
            return {};
    }
    importFiles(library, paths);
    return paths;
}

// Exactly these pictures ticked, reported by the model like a click.
inline void tickOnly(Ovrana::MaterialInfoListModel *model, const std::vector<int> &all, const std::vector<int> &ids)
{
    model->setCheckStates(Qt::Unchecked, all);
    if (!ids.empty())
        model->setCheckStates(Qt::Checked, ids);
}

// A click on the check box at the top right of the picture's card in the
// shown picture view; false when no card shows that name.
inline bool clickPictureCheckBox(Ovrana::MaterialsMgmt *library, const QString &name)
{
    for (Ovrana::MaterialListView *view : library->findChildren<Ovrana::MaterialListView *>()) {
        if (!view->isVisible() || !view->model())
            continue;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            if (index.data(Qt::DisplayRole).toString() != name)
                continue;
            view->scrollTo(index);
            const QRect card = view->visualRect(index);
            const QPoint box(card.right() - 14, card.top() + 16);
            QTest::mouseMove(view->viewport(), box);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box);
            return true;
        }
    }
    return false;
}

// A right click on the picture's card in the shown grid, `entry` chosen from
// the menu that shows, as the user would. The menu shown; null when no card
// shows the picture. Nothing is chosen when the menu does not offer `entry`.
inline QMenu *choosePictureMenuEntry(Ovrana::MaterialsMgmt *library, int id, QAction *entry)
{
    QListView *list = nullptr;
    QModelIndex picture;
    for (QListView *candidate : library->materialView()->findChildren<QListView *>()) {
        for (int row = 0; candidate->isVisible() && candidate->model() && row < candidate->model()->rowCount(); ++row) {
            const QModelIndex index = candidate->model()->index(row, 0);
            if (index.data(Ovrana::MaterialIdRole).toInt() == id) {
                list = candidate;
                picture = index;
            }
        }
    }
    if (!list)
        return nullptr;
    QMenu *shown = nullptr;
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) -> QAction * {
        shown = menu;
        return menu->actions().contains(entry) ? entry : nullptr;
    });
    list->scrollTo(picture);
    const QPoint at = list->visualRect(picture).center();
    QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &click);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
    TesselControl::setSuppressedMenuHandler({});
    return shown;
}

// The notices shown over `anchor` as "state:text", taken away.
inline QStringList takeTips(const QWidget *anchor)
{
    QStringList tips;
    for (TesselControl::CNomalMessage *tip : anchor->findChildren<TesselControl::CNomalMessage *>()) {
        tips << QStringLiteral("%1:%2").arg(tip->state()).arg(tip->msgText());
        delete tip;
    }
    return tips;
}

#endif // TESTS_APP_UI_MATERIALSMGMT_LIBRARYFRAME_H
