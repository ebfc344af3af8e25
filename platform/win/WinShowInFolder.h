#ifndef PLATFORM_WIN_WINSHOWINFOLDER_H
#define PLATFORM_WIN_WINSHOWINFOLDER_H

#include <QString>
#include <QStringList>

#include <functional>

namespace winplatform {

// One way of showing a file in the file manager: either the session bus call
// org.freedesktop.FileManager1.ShowItems (arguments: the file URIs, then the
// startup id) or a program started detached with its argument list.
struct ShowInFolderCall
{
    bool viaFileManagerBus = false;
    QString program;       // "ShowItems" on the bus, else the program to start
    QStringList arguments; // bus: file URIs and startup id; else program arguments
};

// The file manager call for `path` (made absolute): the bus call with the
// file's URI while a file manager service is there, else xdg-open on the
// parent folder. An empty path gives an empty program.
ShowInFolderCall showInFolderCall(const QString &path, bool fileManagerOnBus);

// Why the folder was not shown: the program that was to show it either
// could not be started at all, or ended with an error.
struct ShowInFolderFailure
{
    QString program;
    bool started = false;
    int exitCode = 0; // when started; -1 when it crashed
};
using ShowInFolderFailed = std::function<void(const ShowInFolderFailure &failure)>;

// Shows `path` selected in the file manager, or its folder opened. Never
// waits: the bus call is asynchronous (a failed answer falls back to the
// folder), and the program's start and end are watched from the event loop.
// `failed`, when given, is called on this thread once the program could not
// be started or ended with an error. False for an empty path.
bool showInFolder(const QString &path, ShowInFolderFailed failed = {});

// Opens `path` itself, a folder or a file, with the program the desktop
// gives it (xdg-open), watched as showInFolder's program is. False for an
// empty path.
bool openWithDesktop(const QString &path, ShowInFolderFailed failed = {});

// Test hook: while set, showInFolder and openWithDesktop hand the call they
// would make to this function and launch nothing. An empty function removes it.
using ShowInFolderRecorder = std::function<void(const QString &path, const ShowInFolderCall &call)>;
void setShowInFolderRecorderForTests(ShowInFolderRecorder recorder);

// Test hook: while set, decides whether the file manager service counts as
// present instead of asking the session bus.
using FileManagerOnBusAnswer = std::function<bool()>;
void setFileManagerOnBusAnswerForTests(FileManagerOnBusAnswer answer);

} // namespace winplatform

#endif // PLATFORM_WIN_WINSHOWINFOLDER_H
