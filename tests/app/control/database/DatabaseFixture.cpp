#include "DatabaseFixture.h"

#include "senv/svc/settings/LocationsSetting.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

DatabaseFixture::DatabaseFixture()
    : m_connection(QStringLiteral("fixture"))
{
}

DatabaseFixture::~DatabaseFixture()
{
    release();
}

void DatabaseFixture::release()
{
    m_db.reset();
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

QString DatabaseFixture::templateFolder()
{
    return qEnvironmentVariable("KORVESSA_BIN_DIR") + QLatin1Char('/');
}

QByteArray DatabaseFixture::fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString DatabaseFixture::databasePath()
{
    return Ovrana::LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db"));
}

bool DatabaseFixture::reset()
{
    release();
    QDir(Ovrana::LocationsSetting::databaseFilePath(QString())).removeRecursively();

    m_db = std::make_unique<Ovrana::FileMgmtDatabase>();
    if (!m_db->open(templateFolder().toStdString(), "CollectionDatabase.db"))
        return false;
    QSqlDatabase side = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    side.setDatabaseName(databasePath());
    return side.open();
}

bool DatabaseFixture::sql(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(statement);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        qWarning().noquote() << "fixture SQL failed:" << statement << query.lastError().text();
        return false;
    }
    return true;
}

QVariant DatabaseFixture::value(const QString &select, const QVariantList &values)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(select);
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec() || !query.next())
        return QVariant();
    return query.value(0);
}

QStringList DatabaseFixture::rows(const QString &table)
{
    QStringList lines;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table)))
        return {QStringLiteral("<no table %1>").arg(table)};
    while (query.next()) {
        QStringList fields;
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant v = query.value(i);
            fields << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        lines << fields.join(QLatin1Char('|'));
    }
    return lines;
}

QStringList DatabaseFixture::snapshot()
{
    QStringList all;
    for (const char *table :
         {"materials", "collections", "collection_materials", "material_extend_data", "version_upgrade",
          "material_id_mark"}) {
        all << QString::fromLatin1(table);
        all << rows(QString::fromLatin1(table));
    }
    return all;
}

bool DatabaseFixture::addPictures(int count)
{
    if (!sql(QStringLiteral("BEGIN")))
        return false;
    for (int i = 0; i < count; ++i) {
        if (!sql(QStringLiteral("INSERT INTO materials (file_dir, file_name, shoot_time) VALUES ('', ?, ?)"),
                 {QStringLiteral("pic%1").arg(i), QStringLiteral("2020-01-01 00:00:00")}))
            return false;
    }
    return sql(QStringLiteral("UPDATE materials SET file_dir = '/pics/' || rowid || '.jpg'")) && sql(QStringLiteral("COMMIT"));
}

bool DatabaseFixture::addFailTriggers()
{
    const QString marker = QString::number(FailId);
    const QStringList triggers = {
        QStringLiteral("CREATE TRIGGER fail_material_update BEFORE UPDATE ON materials WHEN OLD.rowid = %1 "
                       "BEGIN SELECT RAISE(ABORT, 'marker'); END"),
        QStringLiteral("CREATE TRIGGER fail_material_delete BEFORE DELETE ON materials WHEN OLD.rowid = %1 "
                       "BEGIN SELECT RAISE(ABORT, 'marker'); END"),
        QStringLiteral("CREATE TRIGGER fail_material_insert BEFORE INSERT ON materials WHEN NEW.file_dir = 'FAIL' "
                       "BEGIN SELECT RAISE(ABORT, 'marker'); END"),
        QStringLiteral("CREATE TRIGGER fail_member_insert BEFORE INSERT ON collection_materials "
                       "WHEN NEW.materials_rowid = %1 BEGIN SELECT RAISE(ABORT, 'marker'); END"),
        QStringLiteral("CREATE TRIGGER fail_member_delete BEFORE DELETE ON collection_materials "
                       "WHEN OLD.materials_rowid = %1 BEGIN SELECT RAISE(ABORT, 'marker'); END"),
        QStringLiteral("CREATE TRIGGER fail_rule_insert BEFORE INSERT ON material_extend_data "
                       "WHEN NEW.rule_name = 'FAIL' BEGIN SELECT RAISE(ABORT, 'marker'); END"),
        QStringLiteral("CREATE TRIGGER fail_rule_delete BEFORE DELETE ON material_extend_data "
                       "WHEN OLD.materials_rowid = %1 BEGIN SELECT RAISE(ABORT, 'marker'); END"),
    };
    for (const QString &trigger : triggers) {
        if (!sql(trigger.contains(QLatin1String("%1")) ? trigger.arg(marker) : trigger))
            return false;
    }
    return true;
}
