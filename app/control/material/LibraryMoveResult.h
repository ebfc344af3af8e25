#ifndef APP_CONTROL_MATERIAL_LIBRARYMOVERESULT_H
#define APP_CONTROL_MATERIAL_LIBRARYMOVERESULT_H

#include <map>
#include <string>
#include <vector>

namespace Ovrana {

// What a library folder change did, told once it has ended: the pictures
// whose files now lie in the new folder, and those left where they were,
// whose rows still name their old files.
struct LibraryMoveResult
{
    std::string folder;
    std::vector<int> moved;
    // Picture id to the file that stayed.
    std::map<int, std::string> stayed;
};

} // namespace Ovrana

#endif // APP_CONTROL_MATERIAL_LIBRARYMOVERESULT_H
