#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"

#include "app/TServer.h"
#include "app/control/material/MaterialManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/MaterialTakedAnalyze/PathSelectLineEdit.h"
#include "app/ui/SettingsNotStoredTip.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/FileHelpers.h"
#include "senv/svc/util/LocalPathRule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace Ovrana {

namespace {

MaterialsMgmt *libraryTab()
{
    EditorMainFrame *frame = EditorMainFrame::instance();
    return frame ? frame->findChild<MaterialsMgmt *>() : nullptr;
}

bool hasEntries(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    return dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

void PreferencesDialog::updateManagePath(const QString &path)
{
    m_previousManagePath = m_managePath;
    m_managePath = path;
    pPathSelectEidt->setText(QDir::toNativeSeparators(path));
}

void PreferencesDialog::setManagePath(const QString &path)
{
    updateManagePath(path);
}

QString PreferencesDialog::managePath() const
{
    return m_managePath;
}

void PreferencesDialog::onManagePathChanged(const QString &path)
{
    updateManagePath(path);
    if (!LocationsSetting().setManagePath(path))
        showSettingsNotStoredTip(this);
    emit signalMagmtPathChaged(path);
}

PreferencesDialog::FolderCheck PreferencesDialog::checkFolder(const QString &text) const
{
    FolderCheck check;
    auto refuse = [&check](const QString &tip) {
        check.tip = tip;
        return check;
    };
    if (text.isEmpty())
        return refuse(tr("TheFilePathCannotBeEmptyTEYIDVJX"));
    const QFileInfo typed(text);
    if (!typed.exists() || !typed.isDir())
        return refuse(tr("ThePathIsInvalid"));
    // Only absolute paths with single separators; "/" stays the root.
    const QString candidate = LocalPathRule::openablePath(text);
    if (candidate.isEmpty())
        return refuse(tr("ThePathIsInvalid"));
    if (!m_managePath.isEmpty() && QDir(candidate) == QDir(m_managePath)) {
        check.passed = true;
        return check;
    }
    const QFileDevice::Permissions permissions = QFileInfo(candidate).permissions();
    if (!(permissions & (QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther)))
        return refuse(tr("TheDirectoryWhereThefNTrHDX"));
    if (!(permissions
          & (QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
        return refuse(tr("TheDirectoryWhereTheqiJwDGxr"));
    MaterialsMgmt *tab = libraryTab();
    if (!tab)
        return refuse(tr("ErrorEnteringMessageqdmnscfc"));
    // The volume of the candidate's parent folder must hold the library.
    const qint64 size = tab->materialLibrarySize();
    if (!hasEnoughDiskSpace(candidate, quint64(qMax<qint64>(size, 0))))
        return refuse(tr("TheDirectoryWhereTheUSEasehT"));
    if (hasEntries(candidate))
        return refuse(tr("TheNewMaterialLibrarqjdvNcjR"));
    check.passed = true;
    check.candidate = candidate;
    return check;
}

void PreferencesDialog::showFolderTip(const QString &text)
{
    pPathSelectEidt->setFocus();
    TesselControl::CToolTip::showText(pPathSelectEidt->mapToGlobal(QPoint(0, 0)), text, pPathSelectEidt);
}

void PreferencesDialog::accept()
{
    const FolderCheck check = checkFolder(pPathSelectEidt->text());
    if (!check.passed) {
        showFolderTip(check.tip);
        return;
    }
    if (!check.candidate.isEmpty()) {
        if (hasEntries(m_managePath))
            startLibraryMove(check.candidate);
        else
            emit signalManagePathChanged(check.candidate);
    }
    TesselControl::CBaseDialogWithBottom::accept();
}

bool PreferencesDialog::startLibraryMove(const QString &candidate)
{
    EditorMainFrame *frame = EditorMainFrame::instance();
    if (!frame)
        return false;
    const QPointer<PreferencesDialog> self(this);
    const QFuture<void> move = frame->runUnderCover([self, candidate] {
        MaterialManager *manager = findMaterialManager();
        if (!manager)
            return;
        const bool moved = manager->changeLibraryDirectory(
            candidate, [](int step) { EditorMainFrame::addCoverProgress(step); }, MoveProgressTotal);
        if (!moved)
            return;
        // The dialog lives on the GUI thread and may be gone by now.
        auto *server = qobject_cast<TServer *>(QCoreApplication::instance());
        if (!server)
            return;
        server->runOnMain([self, candidate] {
            if (self)
                emit self->signalManagePathChanged(candidate);
        });
    });
    return !move.isCanceled();
}

} // namespace Ovrana
