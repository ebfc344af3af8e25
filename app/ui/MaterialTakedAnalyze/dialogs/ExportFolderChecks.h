#ifndef APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTFOLDERCHECKS_H
#define APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTFOLDERCHECKS_H

#include <QString>

class QWidget;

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

// Where the question shows its "Caution": in the dialog's title bar or as
// the bold title above the text.
enum class CautionPlace { DialogTitle, ContentTitle };

// Asks whether an existing file may be overwritten; true on confirm.
bool confirmOverwrite(QWidget *parent, CautionPlace place = CautionPlace::DialogTitle);

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_DIALOGS_EXPORTFOLDERCHECKS_H
