/*
 * Decides whether a file may be written by looking first among the pictures open in the work
 * collection and then in the library, and returns the text of the first conflict found. The
 * writer's own open file and its own library file raise no conflict.
 */
#include "app/ui/MaterialTakedAnalyze/PictureFileTargets.h"

#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/TakedLibraryLink.h"
#include "app/control/takedMaterial/TakedMaterial.h"

#include <QDir>

namespace Ovrana {

QString PictureFileTargets::refusal(const QString &path, int writerTakedId)
{
    const std::string file = path.toStdString();
    const QString shown = QDir::toNativeSeparators(path);
    CollectionManager *collections = findCollectionManager();
    TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
    // Stays 0 without a work collection or without the writer in it. Library ids are tested only
    // above 0, so no library file then counts as the writer's own.
    int writerLibraryId = 0;
    if (work) {
        const int open = work->openedTakedIdOfFile(file);
        if (open != -1 && open != writerTakedId) {
            const TakedMaterial *picture = work->getTakedMaterial(open);
            const QString name = picture ? QString::fromStdString(picture->fileName()) : QString();
            return tr("TheFile%1IsOpenInTheAnalysisAs%2").arg(shown, name);
        }
        if (const TakedMaterial *writer = work->getTakedMaterial(writerTakedId))
            writerLibraryId = writer->materialId();
    }
    const int libraryId = libraryIdOfFile(file);
    LibraryPictureFacts facts;
    if (libraryId > 0 && libraryId != writerLibraryId && findLibraryPicture(libraryId, facts))
        return tr("TheFile%1BelongsToTheLibraryPicture%2").arg(shown, QString::fromStdString(facts.fileName));
    return QString();
}

} // namespace Ovrana
