#ifndef APP_CONTROL_PICFILE_PICTUREREADCHECK_H
#define APP_CONTROL_PICFILE_PICTUREREADCHECK_H

#include <string>

namespace Ovrana {

// Why a file cannot be opened as a picture, found without opening it.
enum class PictureProblem {
    None,
    Missing,       // no such file
    NotAPicture,   // not a JPEG
    CannotRead,    // no read permission or an unreadable device
    CannotDecode   // starts like a JPEG, but its image cannot be decoded
};

// Cheap for radiometric files (their type and image header); a plain JPEG
// is decoded once, since nothing else would find a damaged body.
PictureProblem pictureProblem(const std::string &utf8Path);

// Whether the JPEG image at the path decodes.
bool jpegImageDecodes(const std::string &utf8Path);

} // namespace Ovrana

#endif // APP_CONTROL_PICFILE_PICTUREREADCHECK_H
