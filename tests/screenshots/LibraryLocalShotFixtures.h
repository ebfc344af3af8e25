/*
 * Prepares a folder of generated pictures for local file view shots and waits until the view can
 * draw them with real thumbnails. The first helper writes the files; once a view shows that
 * folder, the second requests each picture's thumbnail through the proxy model and looks for it in
 * the proxy's cache. A shot taken before the wait succeeds may show placeholders.
 */
#ifndef TESTS_SCREENSHOTS_LIBRARYLOCALSHOTFIXTURES_H
#define TESTS_SCREENSHOTS_LIBRARYLOCALSHOTFIXTURES_H

#include "LibraryShotPictures.h"

#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "senv/svc/cache/PictureCacheKey.h"
#include "senv/svc/cache/PixmapKeyCache.h"

#include "app/control/material/LibraryFixture.h"

#include <QDir>
#include <QFileSystemModel>
#include <QString>

// A deep survey folder under `base` with two sub-folders and eight pictures;
// returns the folder holding the pictures.
inline QString makeLocalSurveyFolder(const QString &base)
{
    const QString folder = base + QStringLiteral("/Survey 2026/Substation North/Transformer bay 3/Phase B");
    // mkpath also creates the missing parents, so the picture folder exists before anything is
    // saved into it.
    QDir().mkpath(folder + QStringLiteral("/Bushings"));
    QDir().mkpath(folder + QStringLiteral("/Cooling fans"));
    const char *const names[] = {"IR_0101.jpg", "IR_0102.jpg", "IR_0103.jpg", "IR_0104.jpg",
                                 "IR_0105.jpg", "IR_0106.jpg", "IR_0107.jpg", "IR_0108.jpg"};
    int hue = 0;
    for (const char *name : names) {
        heatPicture(hue).save(folder + QLatin1Char('/') + QLatin1String(name), "JPG", 90);
        // Hues run 0, 37, 74 up to 259, which makes each picture look different.
        hue += 37;
    }
    return folder;
}

// Waits until the folder shown by the view has every picture's thumbnail.
inline bool waitForLocalThumbnails(Ovrana::LocalFileView *view)
{
    Ovrana::ListDataFilterModel *proxy = view->proxyModel();
    return LibraryFixture::waitFor([proxy, view] {
        const QModelIndex folder = view->shownFolder();
        const int rows = proxy->rowCount(folder);
        // No rows means the folder is not listed yet, as QFileSystemModel loads in the background.
        // A folder that is really empty therefore never counts as ready.
        if (rows == 0)
            return false;
        // All thumbnails are requested before any is checked; a single loop returning at the first
        // gap would request them one by one.
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = proxy->index(row, 0, folder);
            const QString path = index.data(QFileSystemModel::FilePathRole).toString();
            if (!Ovrana::ListDataFilterModel::isJpegPath(path))
                continue;
            // A thumbnail answers at its own size; the placeholder is drawn
            // at the resource's.
            index.data(Qt::DecorationRole);
        }
        // Sub-folders such as Bushings have no thumbnail and are skipped here too, or the wait
        // could not succeed. The key must match the one the thumbnail is stored under.
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = proxy->index(row, 0, folder);
            const QString path = index.data(QFileSystemModel::FilePathRole).toString();
            if (Ovrana::ListDataFilterModel::isJpegPath(path)
                && !proxy->thumbnailCache()->contains(
                    Ovrana::PictureCacheKey(1, path.toUtf8().toStdString(), 0, 0)))
                return false;
        }
        return true;
    }, 15000);
}

#endif // TESTS_SCREENSHOTS_LIBRARYLOCALSHOTFIXTURES_H
