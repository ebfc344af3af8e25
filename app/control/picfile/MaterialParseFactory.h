#ifndef APP_CONTROL_PICFILE_MATERIALPARSEFACTORY_H
#define APP_CONTROL_PICFILE_MATERIALPARSEFACTORY_H

#include "app/control/picfile/PictureCapability.h"
#include "app/control/takedMaterial/IRTakedMaterialRecord.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterialRecord.h"

#include <QByteArray>

#include <memory>
#include <string>

namespace Ovrana {

class TakedMaterial;

// What a full parse of one file yields before a picture is made of it: the
// record of the file's kind and the capability bytes of its reader.
struct ParsedPictureRecord
{
    int type = 1;
    PictureCapability capability = {};
    std::unique_ptr<TakedMaterialRecord> plain;           // type 4
    std::unique_ptr<HotPicTakedMaterialRecord> camera;    // type 2
    std::unique_ptr<OfflinePicTakedMaterialRecord> offline; // type 3
};

// Parses picture files into the records from which opened pictures are
// made. Holds no data; one per parse.
class MaterialParseFactory
{
public:
    // The record of the file's kind; type 0 or 1 and no record when the file
    // is not a readable picture.
    ParsedPictureRecord parseTakedMaterialRecord(const std::string &path);
    // A new, complete picture of the file's kind with its blocks in the
    // common cache; null when the file is not a readable picture.
    TakedMaterial *parseTakedMaterial(const std::string &path);
    // The same parse, with the kind the file's trailer names in `type`.
    TakedMaterial *parseTakedMaterial(const std::string &path, int &type);
};

// Full reads of one kind into its record; false when the file cannot be read.
bool parseVexoPictureRecord(const std::string &path, HotPicTakedMaterialRecord &out,
                            PictureCapability &capability);
bool parseGenericPictureRecord(const std::string &path, TakedMaterialRecord &out);
// The same on the whole file already read from `path`.
bool parseVexoPictureRecord(const std::string &path, const QByteArray &bytes, HotPicTakedMaterialRecord &out,
                            PictureCapability &capability);
bool parseGenericPictureRecord(const std::string &path, const QByteArray &bytes, TakedMaterialRecord &out);

} // namespace Ovrana

#endif // APP_CONTROL_PICFILE_MATERIALPARSEFACTORY_H
