#ifndef APP_CONTROL_PICFILE_PICTURETYPE_H
#define APP_CONTROL_PICFILE_PICTURETYPE_H

#include <cstddef>
#include <istream>
#include <string>

namespace Ovrana {

// Picture types of a file.
enum PictureType {
    NotAPicture = 0,
    CannotBeOpened = 1,
    CameraPicture = 2,
    OfflinePicture = 3,
    PlainJpeg = 4
};

// The picture type of the file at a UTF-8 path.
int detectPictureType(const std::string &path);
// The same judgement on the whole file, already in memory; the path's
// suffix counts as it does for the file.
int pictureTypeOfBytes(const std::string &path, const char *data, std::size_t size);

// 2 for the camera trailer, 3 for the radiometric one, 1 for anything else,
// judged on a file's last 16 bytes.
int trailerPictureType(const char *bytes16);

// The same judgement on the last 16 bytes of an open stream, which it seeks
// to (a stream at its end or failed before is read all the same); 1 when the
// stream is shorter or cannot be read.
int readPictureTrailer(std::istream &stream);

bool isVexoTrailer(const char *bytes16);
bool isRadiometricTrailer(const char *bytes16);

// The part after the last '/'; empty when there is no '/'.
std::string fileNameOfPath(const std::string &path);

// UTF-8 path in the local 8-bit encoding, for narrow file interfaces.
std::string localPath(const std::string &utf8Path);

} // namespace Ovrana

#endif // APP_CONTROL_PICFILE_PICTURETYPE_H
