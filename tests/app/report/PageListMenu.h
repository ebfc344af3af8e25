#ifndef TESTS_APP_REPORT_PAGELISTMENU_H
#define TESTS_APP_REPORT_PAGELISTMENU_H

// The page list's context menu as the user opens it on a page with the
// right button, and the entry picked from it.
#include "app/report/editor/EntryView.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/report/model/EntryItem.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>

#include <functional>

namespace reportRoad {

// The first action of the menu or its submenus that `wanted` accepts.
inline QAction *findMenuAction(QMenu *menu, const std::function<bool(QAction *)> &wanted)
{
    for (QAction *action : menu->actions()) {
        if (action->menu()) {
            if (QAction *found = findMenuAction(action->menu(), wanted))
                return found;
        } else if (wanted(action)) {
            return action;
        }
    }
    return nullptr;
}

// Right-clicks the entry in the page list and picks the action `wanted`
// accepts from the menu that opens, submenus included.
inline void pickInPageMenu(Ovrana::ExportReportWidget &editor, Ovrana::EntryItem *entry,
                           const std::function<bool(QAction *)> &wanted)
{
    QStringList menus;
    TesselControl::setSuppressedMenuHandler([&](QMenu *menu) {
        menus << menu->objectName();
        return findMenuAction(menu, wanted);
    });
    const auto clearMenus = qScopeGuard([] { TesselControl::setSuppressedMenuHandler({}); });
    Ovrana::EntryView *view = editor.entryView();
    QVERIFY(view && entry);
    const QPoint pos = view->mapFromScene(entry->mapToScene(entry->layoutPosition().center()));
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, view->viewport()->mapToGlobal(pos));
    QCoreApplication::sendEvent(view->viewport(), &event);
    QCOMPARE(menus.size(), 1);
}

} // namespace reportRoad

#endif // TESTS_APP_REPORT_PAGELISTMENU_H
