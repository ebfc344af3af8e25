#ifndef PLATFORM_WIN_WINRECYCLEBIN_H
#define PLATFORM_WIN_WINRECYCLEBIN_H

#include <QStringList>

namespace winplatform {

// Moves regular files to the user's trash, so that the delete can be undone
// from the desktop: the freedesktop trash of the volume (for the home volume
// <XDG data folder>/Trash, a "files" entry and its ".trashinfo" record).
// Entries are trimmed; folders are left alone, as only files are asked for.
// No question is asked. True when every file went to the trash (an empty
// list too); a missing or unmovable file makes it false, the other files
// are moved all the same and stay in the trash.
bool deleteFileToCrash(const QStringList &pathList);

} // namespace winplatform

#endif // PLATFORM_WIN_WINRECYCLEBIN_H
