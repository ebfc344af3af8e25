#ifndef PLATFORM_TESSELCONTROL_MODALRUN_H
#define PLATFORM_TESSELCONTROL_MODALRUN_H

#include <QList>
#include <QPoint>
#include <QString>

#include <functional>

class QAction;
class QDialog;
class QMenu;

namespace TesselControl {

// Runs `dialog` modally and returns its result. Where modal dialogs are
// suppressed (no real screen) it returns at once: with the result an answer
// handler gives it by pressing the dialog's buttons, else QDialog::Rejected.
// Every run, real or suppressed, leaves one entry in modalLog().
int runModal(QDialog *dialog);

// Answers suppressed dialogs, for scripted runs; an empty handler removes it.
void setSuppressedModalHandler(std::function<void(QDialog *)> handler);

// One modal run: the dialog's class, its title, content title and text
// (empty where the dialog has none).
struct ModalLogEntry
{
    QString className;
    QString title;
    QString contentTitle;
    QString text;
};

// The runs so far, oldest first; the most recent 256 are kept.
QList<ModalLogEntry> modalLog();
void clearModalLog();

// Runs `menu` at `pos` and returns the chosen action. Where modal dialogs are
// suppressed it announces the menu (aboutToShow) and returns at once with the
// action the menu handler picks and triggers it; null without a handler or
// for an action not in the menu.
QAction *runMenu(QMenu *menu, const QPoint &pos, QAction *at = nullptr);

// Picks the action of suppressed menus; an empty handler removes it.
void setSuppressedMenuHandler(std::function<QAction *(QMenu *)> handler);

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_MODALRUN_H
