#ifndef APP_CONTROL_TAKEDMATERIAL_MATERIALTAKEDMANAGER_H
#define APP_CONTROL_TAKEDMATERIAL_MATERIALTAKEDMANAGER_H

#include "app/control/takedMaterial/PictureEntry.h"
#include "app/control/takedMaterial/TakedPictureMakers.h"

#include <QObject>
#include <QString>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace Ovrana {

struct LibraryPictureFacts;

class TakedMaterial;

// Owner of every opened picture, each under a taked id: the largest id in
// use plus one, from 1. A child of the application object named
// "MaterialTakedManager"; used on the GUI thread, except the light creation
// of pictures, which the pool runs in chunks. Failures set the thread's last
// error (major 3) and most log a critical "[FAIL]" line.
class MaterialTakedManager : public QObject
{
    Q_OBJECT

public:
    enum ErrorMinor : int {
        EmptyInput = 0xE10131,
        NothingCreated = 0xE1013B,
        NoLibraryPicture = 0xE10109
    };
    static constexpr int ErrorMajor = 3;

    // The parent argument is ignored: the registry always lives under the
    // application object.
    explicit MaterialTakedManager(QObject *parent = nullptr);
    ~MaterialTakedManager() override;

    static QString objectNameText();
    bool init();

    // How pictures are made from paths; the parse factory's by default.
    void setPictureMakers(TakedPictureMakers makers);

    // Full opens: the file is parsed at once.
    bool addMaterialTaked(int &outTakedId, const std::string &path);
    bool addMaterialTakedById(int &outTakedId, int materialId);
    bool addBatchMaterialTaked(std::vector<int> &outTakedIds, const std::vector<std::string> &paths);
    bool addBatchMaterialTakedById(std::vector<int> &outTakedIds, const std::vector<int> &materialIds);

    // Light opens: empty pictures of the detected kind, parsed later.
    TakedMaterial *createLightMaterial(const std::string &path) const;
    TakedMaterial *createLightMaterialById(int materialId) const;
    std::vector<TakedMaterial *> createLightMaterials(const std::vector<std::string> &paths) const;
    std::vector<TakedMaterial *> createLightMaterialsById(const std::vector<int> &materialIds) const;
    // Spread over the pool in chunks, the calling thread taking the last one;
    // the result is in path order with nulls where nothing was made.
    std::vector<TakedMaterial *> createLightMaterialsParallel(const std::vector<std::string> &paths) const;
    static std::deque<std::vector<std::string>> splitPathList(const std::vector<std::string> &paths, unsigned n);

    bool registerMaterialTaked(int &outTakedId, TakedMaterial *picture);
    bool addLightMaterialTaked(int &outTakedId, const std::string &path);
    bool addLightMaterialTakedById(int &outTakedId, int materialId);
    bool addBatchLightMaterialTaked(std::vector<int> &outTakedIds, const std::vector<std::string> &paths);
    bool addBatchLightMaterialTakedById(std::vector<int> &outTakedIds, const std::vector<int> &materialIds);

    TakedMaterial *materialTaked(int takedId) const;
    PictureEntry materialTakedWithType(int takedId) const;
    int pictureTypeOf(int takedId) const;
    int takedIdOf(const TakedMaterial *picture) const;
    bool isMaterialTakedModified(int takedId) const;
    bool containsTakedId(int takedId) const;

    bool removeMaterialTaked(int takedId);
    bool clear();

private:
    int nextTakedId() const;
    void insertPicture(int &outTakedId, TakedMaterial *picture);
    TakedMaterial *parsePicture(const std::string &path) const;
    // The picture goes on as that library picture, with its stored rule rows.
    static void becomeLibraryPicture(TakedMaterial *picture, int materialId, const LibraryPictureFacts &facts);
    bool addEachById(std::vector<int> &outTakedIds, const std::vector<int> &materialIds,
                     bool (MaterialTakedManager::*add)(int &, int));

    std::map<int, PictureEntry> m_pictures;
    TakedPictureMakers m_makers;
};

// The application object's registry of opened pictures, or null.
MaterialTakedManager *findMaterialTakedManager();

} // namespace Ovrana

#endif // APP_CONTROL_TAKEDMATERIAL_MATERIALTAKEDMANAGER_H
