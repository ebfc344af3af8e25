#ifndef APP_CONTROL_OFFLINEPIC_OFFLINEPICTUREIO_H
#define APP_CONTROL_OFFLINEPIC_OFFLINEPICTUREIO_H

#include "app/control/offlinePic/Offline_Engine.h"
#include "app/control/picfile/PictureCapability.h"

#include <QByteArray>

#include <string>

namespace Ovrana {

struct OfflinePicTakedMaterialRecord;

// Splits a type-3 file held in memory into the record; the record points
// into `data`, which must outlive it.
bool decomposeOfflinePicture(OFFLINE_PIC_INFO *record, int type, const char *data, int length);

// Writes a type-3 picture; false, with the old file whole, when anything
// fails or the generated container would not read back.
bool writeOfflinePicture(const OFFLINE_PIC_INFO *record, const std::string &path);

// Reads a type-3 file at a UTF-8 path into the picture record.
bool loadOfflinePicture(OfflinePicTakedMaterialRecord &out, PictureCapability &capability,
                        const std::string &path);
// The same on the whole file already read from `path`.
bool loadOfflinePicture(OfflinePicTakedMaterialRecord &out, PictureCapability &capability,
                        const std::string &path, const QByteArray &bytes);

} // namespace Ovrana

#endif // APP_CONTROL_OFFLINEPIC_OFFLINEPICTUREIO_H
