#include "platform/tesselcontrol/ModalRun.h"

#include "platform/tesselcontrol/CBaseDialog.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CWarningDlg.h"
#include "platform/tesselcontrol/TesselGui.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMutex>

namespace TesselControl {

namespace {

constexpr int MaximumLogEntries = 256;

struct SeamState
{
    QMutex mutex;
    std::function<void(QDialog *)> modalHandler;
    std::function<QAction *(QMenu *)> menuHandler;
    QList<ModalLogEntry> log;
};

SeamState &seam()
{
    static SeamState state;
    return state;
}

ModalLogEntry describe(const QDialog *dialog)
{
    ModalLogEntry entry;
    entry.className = QString::fromLatin1(dialog->metaObject()->className());
    entry.title = dialog->windowTitle();
    if (const auto *base = qobject_cast<const CBaseDialog *>(dialog))
        entry.title = base->Title();
    if (const auto *tip = qobject_cast<const CModalTipDialog *>(dialog)) {
        entry.contentTitle = tip->contentTitle();
        entry.text = tip->contentText();
    } else if (const auto *warning = qobject_cast<const CWarningDlg *>(dialog)) {
        entry.text = warning->Text();
    }
    return entry;
}

void record(const QDialog *dialog)
{
    const ModalLogEntry entry = describe(dialog);
    SeamState &state = seam();
    QMutexLocker lock(&state.mutex);
    state.log.append(entry);
    while (state.log.size() > MaximumLogEntries)
        state.log.removeFirst();
}

// True when `action` is an entry of `menu` or of one of its sub-menus.
bool belongsTo(const QMenu *menu, const QAction *action)
{
    for (QAction *entry : menu->actions()) {
        if (entry == action)
            return true;
        if (entry->menu() && entry->menu() != menu && belongsTo(entry->menu(), action))
            return true;
    }
    return false;
}

} // namespace

int runModal(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    record(dialog);
    if (!modalDialogsSuppressed())
        return dialog->QDialog::exec();
    dialog->setResult(QDialog::Rejected);
    std::function<void(QDialog *)> handler;
    {
        QMutexLocker lock(&seam().mutex);
        handler = seam().modalHandler;
    }
    if (handler)
        handler(dialog);
    return dialog->result();
}

void setSuppressedModalHandler(std::function<void(QDialog *)> handler)
{
    QMutexLocker lock(&seam().mutex);
    seam().modalHandler = std::move(handler);
}

QList<ModalLogEntry> modalLog()
{
    QMutexLocker lock(&seam().mutex);
    return seam().log;
}

void clearModalLog()
{
    QMutexLocker lock(&seam().mutex);
    seam().log.clear();
}

QAction *runMenu(QMenu *menu, const QPoint &pos, QAction *at)
{
    if (!menu)
        return nullptr;
    if (!modalDialogsSuppressed())
        return menu->QMenu::exec(pos, at);
    std::function<QAction *(QMenu *)> handler;
    {
        QMutexLocker lock(&seam().mutex);
        handler = seam().menuHandler;
    }
    // Owners work out their entries when the menu is about to show; the
    // handler sees the menu as a user would.
    emit menu->aboutToShow();
    QAction *picked = handler ? handler(menu) : nullptr;
    if (!picked || !belongsTo(menu, picked) || !picked->isEnabled())
        return nullptr;
    // Triggered as a click would; the menus hear of it through the action.
    picked->activate(QAction::Trigger);
    return picked;
}

void setSuppressedMenuHandler(std::function<QAction *(QMenu *)> handler)
{
    QMutexLocker lock(&seam().mutex);
    seam().menuHandler = std::move(handler);
}

} // namespace TesselControl
