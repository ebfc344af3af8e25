#ifndef APP_CONTROL_TAKEDMATERIAL_TAKEDLIBRARYLINK_H
#define APP_CONTROL_TAKEDMATERIAL_TAKEDLIBRARYLINK_H

#include "app/control/takedMaterial/TakedDataBlock.h"
#include "app/control/takedMaterial/TextRemarkRecord.h"
#include "app/control/takedMaterial/VoiceRemarkBlock.h"

#include <string>
#include <vector>

namespace Ovrana {

class Rule;

// What opened pictures need of the picture library: the library picture
// manager and the library database, both found by name under the application
// object. Every step that finds its object missing is skipped.

struct LibraryPictureFacts
{
    std::string fullPath;
    std::string fileName;
    int pictureType = 1;
    // An import is still copying it in: the path is the user's source file.
    bool awaitingCopy = false;
};

// False when the manager or the picture with that id is missing.
bool findLibraryPicture(int materialId, LibraryPictureFacts &out);
// The library picture whose file `path` names, or 0.
int libraryIdOfFile(const std::string &path);

enum class LibraryRefreshKind { AllData = 0, ColorTag = 1 };

// Hands a refresh request for the library picture with that id to the
// manager; false when there is no manager. By id: names change and come
// back on other pictures.
bool refreshLibraryPicture(int materialId, LibraryRefreshKind kind, const std::string texts[2],
                           const TextRemarkRecord &remark, const VoiceRemarkBlock &voice,
                           const TakedDataBlock &pictureBytes);

enum class LibraryStep { Skipped, Failed, Done };

// Gives the rules the colours and alarms stored for the library picture.
LibraryStep applyLibraryRuleRows(int materialId, const std::vector<Rule *> &rules);
// Stores one row per rule in place of the picture's rows.
LibraryStep replaceLibraryRuleRows(int materialId, const std::vector<Rule *> &rules);

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_TAKEDLIBRARYLINK_H
