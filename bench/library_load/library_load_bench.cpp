// Start-up load of a 20,000-picture library, re-sorting after shoot-time
// changes, and thumbnail loading on the pool beside a one-thread loop.
// Run with HOME and XDG_CONFIG_HOME pointing at a scratch folder; the
// template database is taken from the program's folder.

#include "BenchDatabase.h"

#include "app/CommandLineOptions.h"
#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/database/FileMgmtDatabase.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/DateTimeText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int PictureCount = 20000;
constexpr int ShootTimeChanges = 2000;
constexpr int ThumbnailCount = 200;

bool fillDatabase(const QString &path, const QString &folder)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(path);
    if (!db.open())
        return false;
    QSqlQuery query(db);
    // SQLite commits each statement by itself outside a transaction, which would make 20,000
    // inserts very slow. An early return in the loop skips the commit, so a partly filled table is
    // never committed here.
    db.transaction();
    query.prepare(QStringLiteral("INSERT INTO materials (file_dir, file_name, material_flag, shoot_time, type) "
                                 "VALUES (?, ?, ?, ?, 4)"));
    for (int i = 0; i < PictureCount; ++i) {
        const QString name = QStringLiteral("IR_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        // Values bind by position, so these calls must keep the order of the question marks:
        // file_dir, file_name, material_flag, shoot_time. The type is the literal 4 in the
        // statement.
        query.addBindValue(folder + QLatin1Char('/') + name);
        query.addBindValue(name);
        // Every tenth picture is in the trash; files are not there, so the
        // others become lost pictures in the first load.
        query.addBindValue(i % 10 == 0 ? 4 : 3);
        // The multiplier shares no factor with 500000, so all offsets differ while the times jump
        // about instead of rising with i. Row 1 gets offset 7919, row 64 gets 506816 % 500000 =
        // 6816 and so sorts before it. The largest product, 19999 * 7919 = 158372081, still fits
        // in an int.
        query.addBindValue(QString::fromStdString(Ovrana::formatDateTime(1600000000 + (i * 7919) % 500000)));
        if (!query.exec())
            return false;
    }
    return db.commit();
}

// Makes both managers, loads them and returns the milliseconds, construction included. The
// pointers are not returned: callers reach the managers through the find functions, and main
// deletes them that way. A failed load is only printed, and its time is returned all the same.
double loadManagers()
{
    QElapsedTimer timer;
    timer.start();
    auto *materials = new Ovrana::MaterialManager();
    auto *collections = new Ovrana::CollectionManager();
    if (!materials->loadMaterials() || !collections->loadCollections())
        std::printf("load failed\n");
    return timer.nsecsElapsed() / 1e6;
}

double shootTimeChanges()
{
    Ovrana::MaterialManager *manager = Ovrana::findMaterialManager();
    // A copy, so that the picks below go by a fixed order while the changes re-sort the lists.
    const std::vector<int> ids = *manager->allMaterialIds();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < ShootTimeChanges; ++i) {
        // Steps of seven spread the changes over the list. The highest index before the remainder
        // is 1999 * 7 = 13993, so with more ids than that no picture is changed twice. The list
        // must not be empty, as its size is the divisor.
        Ovrana::Material *material = manager->findMaterial(ids[std::size_t(i * 7) % ids.size()]);
        Ovrana::MaterialInfo record = material->getMaterialInfo();
        // Even rounds move the picture three days back, odd ones three days forward. That is
        // 259200 seconds against a spread of 500000 in the filled data, so a change carries a
        // picture far through the order, not just past its neighbour.
        record.shoot_time += 86400 * ((i % 2) ? 3 : -3);
        material->setMaterialInfo({record, QImage()});
    }
    return timer.nsecsElapsed() / 1e6;
}

void thumbnails(const QString &folder)
{
    std::vector<QString> paths;
    QImage camera(1280, 960, QImage::Format_RGB32);
    for (int i = 0; i < ThumbnailCount; ++i) {
        camera.fill(QColor::fromHsv(i % 360, 200, 200));
        const QString path = folder + QStringLiteral("/thumb%1.jpg").arg(i);
        camera.save(path, "JPG", 85);
        paths.push_back(path);
    }

    // Started only now, so that encoding and writing the JPEGs is not counted.
    QElapsedTimer timer;
    timer.start();
    for (const QString &path : paths) {
        const QImage image = QImageReader(path).read();
        const QImage scaled = image.scaled(180, 136, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Q_UNUSED(scaled)
    }
    // Seconds here, not milliseconds as in the other steps, because the result is printed as
    // pictures per second.
    const double serial = timer.nsecsElapsed() / 1e9;

    std::vector<std::unique_ptr<Ovrana::Material>> materials;
    int done = 0;
    for (int i = 0; i < ThumbnailCount; ++i) {
        auto material = std::make_unique<Ovrana::Material>(900000 + i);
        material->setFileDir(paths[std::size_t(i)].toStdString());
        // Connected before any thumbnail is asked for, so that no completion is missed in the
        // count the wait below depends on.
        QObject::connect(material.get(), &Ovrana::Material::signalImageScaled, [&done] { ++done; });
        materials.push_back(std::move(material));
    }
    timer.restart();
    for (auto &material : materials)
        material->thumbnail();
    // Events are handled in slices of up to 5 ms until all completions are counted. After 60
    // seconds the wait gives up, so a picture that never finishes cannot hang the run; the printed
    // count is then below 200 and the pool rate uses that smaller number.
    while (done < ThumbnailCount && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double pooled = timer.nsecsElapsed() / 1e9;
    std::printf("thumbnails: %d camera-size JPEGs, pool %.1f/s, one-thread QImage loop %.1f/s\n", done,
                done / pooled, ThumbnailCount / serial);
}

} // namespace

int main(int argc, char *argv[])
{
    Ovrana::TServer app(argc, argv, QStringLiteral("vuruvazuza"), QStringLiteral("Korvessa"));
    Ovrana::CommandLineOptions options;
    options.toolFlag = 1;
    options.mode = 1;
    if (!app.init(options))
        return 1;
    QTemporaryDir scratch;
    if (!openBenchDatabase([&scratch](const QString &path) { return fillDatabase(path, scratch.path()); })) {
        std::printf("no database\n");
        return 1;
    }

    const double first = loadManagers();
    // The first pair has to be gone before loadManagers makes the next one. The database keeps
    // what the first load wrote, so the second time is that of a load with the lost files already
    // marked. The second pair stays for shootTimeChanges.
    delete Ovrana::findCollectionManager();
    delete Ovrana::findMaterialManager();
    const double second = loadManagers();
    std::printf("loadMaterials + loadCollections, %d pictures: %.1f ms (first load, lost files marked), "
                "%.1f ms (again); limit 1000 ms\n",
                PictureCount, first, second);
    const double changes = shootTimeChanges();
    std::printf("%d shoot-time changes with both lists re-sorted: %.1f ms (%.3f ms each)\n", ShootTimeChanges,
                changes, changes / ShootTimeChanges);
    thumbnails(scratch.path());
    app.release();
    return 0;
}
