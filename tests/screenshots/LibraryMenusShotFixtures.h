#ifndef TESTS_SCREENSHOTS_LIBRARYMENUSSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_LIBRARYMENUSSHOTFIXTURES_H

#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

// Pops the library tab's File menu up below the title bar's button that
// carries it, without a modal loop; null when the frame has no such button.
inline QMenu *popUpLibraryFileMenu(Ovrana::EditorMainFrame &frame)
{
    auto *window = qobject_cast<Ovrana::TabWindow *>(frame.findTabWindow(QStringLiteral("MATERIAL_MGMT")));
    QMenu *menu = window ? window->getMenu<Ovrana::TabWindow::FileMenu>() : nullptr;
    if (!menu)
        return nullptr;
    for (QPushButton *button : frame.findChildren<QPushButton *>()) {
        if (button->menu() == menu) {
            menu->popup(button->mapToGlobal(QPoint(0, button->height())));
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 400)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return menu;
        }
    }
    return nullptr;
}

// The frame with an open popup painted over it where it shows on screen.
inline QPixmap frameWithPopup(QWidget &frame, QWidget &popup)
{
    QPixmap shot = frame.grab();
    QPainter painter(&shot);
    painter.drawPixmap(frame.mapFromGlobal(popup.mapToGlobal(QPoint(0, 0))), popup.grab());
    return shot;
}

#endif // TESTS_SCREENSHOTS_LIBRARYMENUSSHOTFIXTURES_H
