#include "senv/svc/util/DesktopOpening.h"

#include "platform/win/WinShowInFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace Ovrana {

namespace {

// The last part of the path, as the user knows the file or folder.
QString shownName(const QString &path)
{
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

winplatform::ShowInFolderFailed telling(const QString &path, bool folder, QObject *owner, DesktopOpening::Tell tell)
{
    const QPointer<QObject> guard(owner);
    return [path, folder, guard, tell](const winplatform::ShowInFolderFailure &failure) {
        if (guard && tell)
            tell(DesktopOpening::failureText(path, folder, failure));
    };
}

} // namespace

void DesktopOpening::showInFolder(const QString &path, QObject *owner, Tell tell)
{
    winplatform::showInFolder(path, telling(path, true, owner, std::move(tell)));
}

void DesktopOpening::open(const QString &path, QObject *owner, Tell tell)
{
    const QString clean = QDir::cleanPath(path);
    const QFileInfo target(clean);
    // Said at once: the program would only end with an error code.
    if (!target.exists()) {
        if (tell)
            tell(missingText(clean));
        return;
    }
    winplatform::openWithDesktop(clean, telling(clean, target.isDir(), owner, std::move(tell)));
}

QString DesktopOpening::failureText(const QString &path, bool folder, const winplatform::ShowInFolderFailure &failure)
{
    const QString name = shownName(path);
    const QString program = QFileInfo(failure.program).fileName();
    if (!failure.started)
        return (folder ? tr("FolderNotShownProgramMissing") : tr("FileNotOpenedProgramMissing")).arg(name, program);
    if (failure.exitCode < 0)
        return (folder ? tr("FolderNotShownProgramCrashed") : tr("FileNotOpenedProgramCrashed")).arg(name, program);
    return (folder ? tr("FolderNotShownProgramFailed") : tr("FileNotOpenedProgramFailed"))
        .arg(name, program)
        .arg(failure.exitCode);
}

QString DesktopOpening::missingText(const QString &path)
{
    return tr("Path%1IsNoLongerThere").arg(QDir::toNativeSeparators(QDir::cleanPath(path)));
}

} // namespace Ovrana
