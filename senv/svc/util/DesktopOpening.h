#ifndef SENV_SVC_UTIL_DESKTOPOPENING_H
#define SENV_SVC_UTIL_DESKTOPOPENING_H

#include <QCoreApplication>
#include <QString>

#include <functional>

class QObject;

namespace winplatform {
struct ShowInFolderFailure;
}

namespace Ovrana {

// Hands files and folders to the desktop's programs for every window, and
// words why that did not happen. The programs are watched from the event
// loop: `tell` gets the words later, and only while `owner` still exists.
class DesktopOpening
{
    Q_DECLARE_TR_FUNCTIONS(Ovrana::DesktopOpening)

public:
    using Tell = std::function<void(const QString &why)>;

    // The file manager showing `path` (selected where it can be).
    static void showInFolder(const QString &path, QObject *owner, Tell tell);
    // The folder or the file itself, in the program the desktop gives it.
    static void open(const QString &path, QObject *owner, Tell tell);

    // The words for a program that could not show or open `path`.
    static QString failureText(const QString &path, bool folder, const winplatform::ShowInFolderFailure &failure);
    static QString missingText(const QString &path);
};

} // namespace Ovrana

#endif // SENV_SVC_UTIL_DESKTOPOPENING_H
