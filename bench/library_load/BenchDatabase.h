#ifndef BENCH_LIBRARY_LOAD_BENCHDATABASE_H
#define BENCH_LIBRARY_LOAD_BENCHDATABASE_H

#include "app/control/database/FileMgmtDatabase.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <functional>

// A fresh copy of the built template database under the running application
// object (its own attempt found no template beside the bench program), then
// filled by `fill` with the database file's path.
inline bool openBenchDatabase(const std::function<bool(const QString &path)> &fill)
{
    delete Ovrana::findFileMgmtDatabase();
    QDir(Ovrana::LocationsSetting::databaseFilePath(QString())).removeRecursively();
    auto *database = new Ovrana::FileMgmtDatabase();
    return database->open(QCoreApplication::applicationDirPath().toStdString() + "/../bin/", "CollectionDatabase.db")
           && fill(Ovrana::LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db")));
}

#endif // BENCH_LIBRARY_LOAD_BENCHDATABASE_H
