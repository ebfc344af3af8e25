#ifndef APP_CONTROL_PICFILE_PICTUREREADCHECK_H
#define APP_CONTROL_PICFILE_PICTUREREADCHECK_H

#include <QByteArray>

#include <string>

namespace Ovrana {

// Why a file cannot be opened as a picture, found without opening it.
enum class PictureProblem {
    None,
    Missing,       // no such file
    NotAPicture,   // not a JPEG
    CannotRead,    // no read permission or an unreadable device
    CannotDecode,  // starts like a JPEG, but its image cannot be decoded
    DamagedData    // the image decodes, the rest of the file does not read
};

// Whether the file opens, found by reading it as an open does: a file cut
// short or damaged past its header is told here, before anything that is
// open is closed for it. Safe on any thread.
PictureProblem pictureProblem(const std::string &utf8Path);

// Whether the JPEG image at the path decodes.
bool jpegImageDecodes(const std::string &utf8Path);
// The same for a JPEG file already in memory; the decoded image is kept
// for the views under the file's path when one is given.
bool jpegImageDecodes(const QByteArray &bytes, const std::string &utf8Path = std::string());

} // namespace Ovrana

#endif // APP_CONTROL_PICFILE_PICTUREREADCHECK_H
