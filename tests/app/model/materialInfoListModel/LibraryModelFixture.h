/*
 * Builds a small picture library of files and database rows, and runs the two managers on it, for
 * tests of the list models. A test describes its rows as PictureSpec values, load() stores them
 * and starts the managers, and the returned ids lead back to the pictures through picture().
 * all(), picture() and takeOut() use the manager pointers without a check, so they need a
 * successful load() first and no drop() in between. ScriptedCollection works apart from this and
 * answers from its own id list.
 */
#ifndef TESTS_APP_MODEL_LIBRARYMODELFIXTURE_H
#define TESTS_APP_MODEL_LIBRARYMODELFIXTURE_H

#include "../../control/material/LibraryFixture.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "senv/svc/util/DateTimeText.h"

#include <QDateTime>
#include <QTimeZone>

#include <vector>

// One picture row of a test library.
struct PictureSpec
{
    // Not explicit, so a QString alone converts to a row with the defaults: no shoot time, type 4,
    // color 1, annotation 4.
    PictureSpec(const QString &name, qint64 shootTime = -1, int type = 4, int color = 1, int annotation = 4,
                const QString &serial = QString(), bool reference = false, const QString &remark = QString())
        : name(name)
        , shootTime(shootTime)
        , type(type)
        , color(color)
        , annotation(annotation)
        , serial(serial)
        , reference(reference)
        , remark(remark)
    {
    }

    QString name;
    qint64 shootTime; // seconds since 1970; -1 no shoot time
    int type;
    int color;
    int annotation;
    QString serial;
    bool reference;
    QString remark;
};

// Seconds of a local date-time.
inline qint64 localTime(int y, int mo, int d, int h = 12, int mi = 0, int s = 0)
{
    // Read in the time zone of the machine, so the number differs between zones. localTime(2023,
    // 5, 17) means 12:00:00 local time that day.
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toSecsSinceEpoch();
}

// A library of the given pictures, both managers loaded.
class LibraryModelFixture
{
public:
    // Returns the new ids in the order of specs. A failed step gives an empty list, which looks
    // the same as the result for empty specs.
    std::vector<int> load(const std::vector<PictureSpec> &specs)
    {
        if (!files.reset())
            return {};
        std::vector<int> ids;
        for (const PictureSpec &spec : specs) {
            const int id = files.addPicture(files.writeJpeg(spec.name), 1, spec.shootTime, spec.name, spec.reference);
            if (id < 0
                || !files.sql(QStringLiteral("UPDATE materials SET type = ?, color = ?, annotation_flag = ?, "
                                             "device_serial = ? WHERE rowid = ?"),
                              {spec.type, spec.color, spec.annotation, spec.serial, id}))
                return {};
            ids.push_back(id);
        }
        // The rows must be complete by now, because the managers read them in the load calls
        // below.
        materials = new Ovrana::MaterialManager();
        collections = new Ovrana::CollectionManager();
        if (!materials->loadMaterials() || !collections->loadCollections())
            return {};
        // Remarks are set on loaded Material objects, so this has to follow loadMaterials().
        // ids[i] belongs to specs[i] because the first loop adds one id per row.
        for (std::size_t i = 0; i < specs.size(); ++i) {
            if (!specs[i].remark.isEmpty()) {
                Ovrana::TextRemarkRecord remark;
                remark.text = specs[i].remark.toStdString();
                materials->findMaterial(ids[i])->setTextRemark(remark);
            }
        }
        return ids;
    }

    void drop()
    {
        LibraryFixture::dropManagers();
        materials = nullptr;
        collections = nullptr;
    }

    Ovrana::Collection *all() const { return collections->getAllCollection(); }
    Ovrana::Material *picture(int id) const { return materials->findMaterial(id); }

    // Moves pictures out of the all-pictures list, so adding them back
    // later inserts rows.
    bool takeOut(const std::vector<int> &ids)
    {
        // If setting the flag fails, the all-pictures list is not touched.
        return materials->setBatchMaterialFlag(ids, Ovrana::MaterialFlagTrash) && all()->removeMaterials(ids);
    }

    LibraryFixture files;
    Ovrana::MaterialManager *materials = nullptr;
    Ovrana::CollectionManager *collections = nullptr;
};

// A collection whose id list the test sets directly, for ids without
// pictures and for signals sent by hand.
class ScriptedCollection : public Ovrana::Collection
{
public:
    explicit ScriptedCollection(std::vector<int> ids)
        : Collection(-9, "Scripted", 0, 0, Collection::CustomType)
        , ids(std::move(ids))
    {
    }
    // Returns the member itself, so a change to ids shows at once, but no signal goes out with it.
    const std::vector<int> &getMaterialIds() const override { return ids; }
    int getMaterialCount() const override { return int(ids.size()); }
    bool isEmpty() const override { return ids.empty(); }

    std::vector<int> ids;
};

#endif // TESTS_APP_MODEL_LIBRARYMODELFIXTURE_H
