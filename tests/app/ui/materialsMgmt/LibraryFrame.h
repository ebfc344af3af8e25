#ifndef TESTS_APP_UI_MATERIALSMGMT_LIBRARYFRAME_H
#define TESTS_APP_UI_MATERIALSMGMT_LIBRARYFRAME_H

#include "app/frame/EditorMainFrame.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include <QTest>

#include <memory>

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

#endif // TESTS_APP_UI_MATERIALSMGMT_LIBRARYFRAME_H
