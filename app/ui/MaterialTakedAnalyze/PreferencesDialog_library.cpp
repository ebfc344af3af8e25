/*
 * Checks a new library folder, has the library moved into it and takes over the result. accept
 * runs checkFolder on the typed text: a refusal shows a tip and keeps the dialog open, while a
 * candidate is announced directly if the current folder has no entries, or else handed to
 * startLibraryMove. The move reports to onLibraryMoveFinished, which emits signalManagePathChanged
 * when the library follows. onManagePathChanged then updates the field, stores the path and sends
 * it on.
 */
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"

#include "app/control/material/LibraryMoveResult.h"
#include "app/control/material/MaterialManager.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/MaterialTakedAnalyze/PathSelectLineEdit.h"
#include "app/ui/SettingsNotStoredTip.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/FileHelpers.h"
#include "senv/svc/util/LocalPathRule.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPointer>
#include <QTimer>

namespace Ovrana {

namespace {

MaterialsMgmt *libraryTab()
{
    // Null without a main frame or without a MaterialsMgmt below it; checkFolder then refuses the
    // folder, as it cannot learn the library's size.
    EditorMainFrame *frame = EditorMainFrame::instance();
    return frame ? frame->findChild<MaterialsMgmt *>() : nullptr;
}

bool hasEntries(const QString &folder)
{
    // QDir takes an empty path as the working directory, whose entries would wrongly count as a
    // library.
    if (folder.isEmpty())
        return false;
    const QDir dir(folder);
    // Hidden and system entries count as well, so a folder that only looks empty is not treated as
    // empty. A folder that does not exist has no entries.
    return dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// Names shown of the pictures left in one folder; the folder holds the rest.
constexpr int namesShown = 10;

QString escapedFolder(const QString &folder)
{
    // The reports are put together with markup, so characters such as & in a folder name are
    // escaped to show as they are.
    return QDir::toNativeSeparators(folder).toHtmlEscaped();
}

} // namespace

QString PreferencesDialog::notMovedText(const QString &candidate, const QString &current)
{
    return tr("NoPictureCouldBeMovedTo%1TheLibraryStaysIn%2").arg(escapedFolder(candidate), escapedFolder(current));
}

QString PreferencesDialog::stayedText(const LibraryMoveResult &result, const QString &candidate)
{
    // The files that stayed, by the folder they are in.
    QMap<QString, QStringList> byFolder;
    for (const auto &entry : result.stayed) {
        const QFileInfo file(QString::fromStdString(entry.second));
        byFolder[file.absolutePath()] << file.fileName();
    }
    QStringList parts;
    for (auto folder = byFolder.cbegin(); folder != byFolder.cend(); ++folder) {
        QStringList names = folder.value();
        names.sort(Qt::CaseInsensitive);
        const int count = names.size();
        QString part = tr("PicturesCouldNotBeMovedAndStayIn%1", nullptr, count).arg(escapedFolder(folder.key()));
        // With 13 files left in one folder, the first 10 names in sorted order are listed and the
        // line after them counts the other 3.
        for (const QString &name : names.mid(0, namesShown))
            part += QStringLiteral("<br>") + name.toHtmlEscaped();
        if (count > namesShown)
            part += QStringLiteral("<br>") + tr("AndMorePictures", nullptr, count - namesShown);
        parts << part;
    }
    // This holds because onLibraryMoveFinished uses this text only when at least one picture has
    // moved.
    parts << tr("TheOtherPicturesAreInTheNewLibraryFolder%1").arg(escapedFolder(candidate));
    return parts.join(QStringLiteral("<br><br>"));
}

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
    // A failed store only brings up the tip: the dialog keeps the new folder and the signal below
    // is still sent.
    if (!LocationsSetting().setManagePath(path))
        showSettingsNotStoredTip(this);
    emit signalMagmtPathChaged(path);
}

PreferencesDialog::FolderCheck PreferencesDialog::checkFolder(const QString &text) const
{
    FolderCheck check;
    // Only the tip needs setting, since passed is false by default.
    auto refuse = [&check](const QString &tip) {
        check.tip = tip;
        return check;
    };
    if (text.isEmpty()) {
        // Without a library the field starts empty: left so, the folder is
        // unchanged and the rest of the preferences applies.
        if (m_managePath.isEmpty()) {
            check.passed = true;
            return check;
        }
        return refuse(tr("TheFilePathCannotBeEmptyTEYIDVJX"));
    }
    const QFileInfo typed(text);
    if (!typed.exists() || !typed.isDir())
        return refuse(tr("ThePathIsInvalid"));
    // Only absolute paths with single separators; "/" stays the root.
    const QString candidate = LocalPathRule::openablePath(text);
    if (candidate.isEmpty())
        return refuse(tr("ThePathIsInvalid"));
    // Compared as directories and not as text, so another spelling of the same folder counts as
    // unchanged. This has to come before the test for entries, which would refuse the current
    // library folder because it is in use.
    if (!m_managePath.isEmpty() && QDir(candidate) == QDir(m_managePath)) {
        check.passed = true;
        return check;
    }
    const QFileDevice::Permissions permissions = QFileInfo(candidate).permissions();
    // Refuses only when none of the four read flags is set; the write test below works the same
    // way.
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
    // A negative size counts as 0, because -1 cast to quint64 would become a number larger than
    // any disk.
    if (!hasEnoughDiskSpace(candidate, quint64(qMax<qint64>(size, 0))))
        return refuse(tr("TheDirectoryWhereTheUSEasehT"));
    if (hasEntries(candidate))
        return refuse(tr("TheNewMaterialLibrarqjdvNcjR"));
    check.passed = true;
    // Set only here. The earlier passes leave it empty, which tells accept that there is nothing
    // to move.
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
        // A current folder that is unset or has no entries leaves nothing to move, so the new one
        // is announced straight away.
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
    // The callbacks can run after this call has returned, so they hold a guarded pointer to the
    // dialog and their own copies of both paths.
    const QPointer<PreferencesDialog> self(this);
    const QString current = m_managePath;
    const QFuture<void> move = frame->runUnderCover([self, candidate, current] {
        MaterialManager *manager = findMaterialManager();
        if (!manager)
            return;
        // Told on the GUI thread, where the dialog lives and may be gone.
        manager->changeLibraryDirectory(
            candidate, [](int step) { EditorMainFrame::addCoverProgress(step); }, MoveProgressTotal,
            [self, candidate, current](const LibraryMoveResult &result) {
                if (self)
                    self->onLibraryMoveFinished(result, candidate, current);
            });
    });
    return !move.isCanceled();
}

// With 5 pictures moved and 2 left, the folder changes and the report lists the 2. With none moved
// and 2 left, the folder stays and the report names both folders. With none left, the folder
// changes without a report.
void PreferencesDialog::onLibraryMoveFinished(const LibraryMoveResult &result, const QString &candidate,
                                              const QString &current)
{
    // The library follows its pictures: the new folder once any of them is
    // there, or when there was none to move (imports' copies land there);
    // those left behind keep their old files and rows and still work.
    if (!result.moved.empty() || result.stayed.empty())
        emit signalManagePathChanged(candidate);
    if (result.stayed.empty())
        return;
    const QString report = result.moved.empty() ? notMovedText(candidate, current) : stayedText(result, candidate);
    const QString title = result.moved.empty() ? tr("TheLibraryWasNotMoved") : tr("TheLibraryWasMovedInPart");
    // Shown once the move's cover has gone.
    QTimer::singleShot(0, EditorMainFrame::instance(), [title, report] {
        // The main frame is the parent and the texts are captured by value, so the tip does not
        // need the preferences dialog to exist any more.
        TesselControl::CModalTipDialog tip(EditorMainFrame::instance());
        tip.setCloseBtnVisible(true);
        tip.setDialogSize(TesselControl::CModalTipDialog::WideSize);
        tip.setDialogModel(TesselControl::CModalTipDialog::WarningModel);
        tip.setContentTitle(title);
        tip.setContentText(report);
        tip.SetConfirmBtnVisible(true);
        tip.SetCancelBtnVisible(false);
        TesselControl::runModal(&tip);
    });
}

} // namespace Ovrana
