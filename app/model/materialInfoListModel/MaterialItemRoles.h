#ifndef APP_MODEL_MATERIALINFOLISTMODEL_MATERIALITEMROLES_H
#define APP_MODEL_MATERIALINFOLISTMODEL_MATERIALITEMROLES_H

namespace Ovrana {

// Data and command roles of the library's picture models. Some numbers
// serve twice: read they give data, written they are commands.
enum MaterialItemRole : int {
    ShootTimeRole = 256,
    ColorTagRole = 257,
    MaterialIdRole = 258,
    AnnotationRole = 259,
    DoubleClickRole = 260,
    DeleteClickRole = 261,
    CheckOnlyRole = 262,
    InTrashRole = 266,
    PictureTypeRole = 271,
    IconRectRole = 272,
    HideToolTipRole = 273,
    FileStateRole = 276,
    ReferenceRole = 281,
    DeviceSerialRole = 286,
    TextRemarkRole = 287,
    ManagedRole = 288
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_MATERIALITEMROLES_H
