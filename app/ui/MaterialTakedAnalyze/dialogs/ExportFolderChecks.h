#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTFOLDERCHECKS_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTFOLDERCHECKS_H

#include <QString>

namespace Ovrana {

// Free bytes an export folder must have.
constexpr quint64 ExportMinimumFreeBytes = 10000000;

// The folder with one closing "/", so files land inside it.
QString folderWithSlash(const QString &folder);

// True when the name holds a character no file name may hold.
bool hasForbiddenFileNameCharacter(const QString &name);

// The message of the first failing folder check (empty text, missing,
// not writable, too little free space), or an empty string.
QString exportFolderProblem(const QString &folder);

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTFOLDERCHECKS_H
