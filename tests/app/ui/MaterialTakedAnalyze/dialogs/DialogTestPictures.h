/*
 * Builds a picture manager and a collection manager and puts one picture into the working
 * collection, so that dialogs can be tested against it. The caller passes a function that makes
 * the picture, for which camera() and offline() are ready to use. Adding a path makes the manager
 * call that function, and picture() then finds the result by its id.
 */
#ifndef TESTS_APP_UI_MATERIALTAKEDANALYZE_DIALOGS_DIALOGTESTPICTURES_H
#define TESTS_APP_UI_MATERIALTAKEDANALYZE_DIALOGS_DIALOGTESTPICTURES_H

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/OfflinePicTakedMaterial.h"
#include "tests/app/control/offlinePic/OfflineFixtures.h"
#include "tests/app/control/takedMaterial/IrPictureFixtures.h"

#include <functional>
#include <memory>

// One picture held by the working collection, as the analysis window has it.
struct DialogTestPictures
{
    std::unique_ptr<Ovrana::MaterialTakedManager> pictures = std::make_unique<Ovrana::MaterialTakedManager>();
    std::unique_ptr<Ovrana::CollectionManager> collections = std::make_unique<Ovrana::CollectionManager>();
    int takedId = 0;

    // The maker must be set before the material is added. It ignores the path, so no image file is
    // needed.
    explicit DialogTestPictures(std::function<Ovrana::TakedMaterial *()> make)
    {
        Ovrana::TakedPictureMakers makers;
        makers.createForPath = [make](const std::string &) { return make(); };
        pictures->setPictureMakers(makers);
        if (collections->createTakedCollections(0))
            collections->getWorkCollection()->addTakedMaterial(takedId, "/pictures/a.jpg");
    }

    Ovrana::IRTakedMaterial *picture() const
    {
        // Null if the picture isn't an infrared one.
        return dynamic_cast<Ovrana::IRTakedMaterial *>(pictures->materialTakedWithType(takedId).picture);
    }

    // Camera picture: rules 0 "G", 1 "P1" (point), 2 "R1" (rectangle).
    static Ovrana::TakedMaterial *camera() { return irFixtures::cameraPicture(); }

    // Offline picture (range -20..150): rules 0, 1 "P1", 2 "Cr1" and
    // difference rule 1 "D1".
    static Ovrana::TakedMaterial *offline()
    {
        Ovrana::OfflinePicTakedMaterialRecord record = offlineFixtures::pictureRecord();
        record.info.pictureType = 3;
        return new Ovrana::OfflinePicTakedMaterial(std::move(record));
    }
};

#endif // TESTS_APP_UI_MATERIALTAKEDANALYZE_DIALOGS_DIALOGTESTPICTURES_H
