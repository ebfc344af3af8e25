#ifndef BENCH_LIBRARY_LOAD_BENCHDATABASE_H
#define BENCH_LIBRARY_LOAD_BENCHDATABASE_H

#include "app/control/database/FileMgmtDatabase.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/DateTimeText.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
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

// `count` plain JPEG rows named by `name` (in `folder`), shot at `shootTime`
// seconds, colour tags 1 to 4 in turn, in one transaction.
inline bool fillPictureRows(const QString &path, const QString &folder, int count,
                            const std::function<QString(int)> &name, const std::function<qint64(int)> &shootTime)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(path);
    if (!db.open())
        return false;
    QSqlQuery query(db);
    db.transaction();
    query.prepare(QStringLiteral("INSERT INTO materials (file_dir, file_name, material_flag, shoot_time, type, color) "
                                 "VALUES (?, ?, 1, ?, 4, ?)"));
    for (int i = 0; i < count; ++i) {
        query.addBindValue(folder + QLatin1Char('/') + name(i));
        query.addBindValue(name(i));
        query.addBindValue(QString::fromStdString(Ovrana::formatDateTime(shootTime(i))));
        query.addBindValue(1 + i % 4);
        if (!query.exec())
            return false;
    }
    return db.commit();
}

#endif // BENCH_LIBRARY_LOAD_BENCHDATABASE_H
