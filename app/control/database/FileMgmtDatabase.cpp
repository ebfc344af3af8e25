#include "app/control/database/FileMgmtDatabase.h"

#include "app/FileCopy.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/ProgramConstants.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace Ovrana {

using Rowvane::SelectQuery;
using Rowvane::SqlStatement;

namespace {

const char kVersion10[] = "1.0";
const char kVersion11[] = "1.1";
const char kStateFinished[] = "finished";
const char kStateUnfinished[] = "unfinished";

// The ten columns a record's facts are written to, in statement order.
const char *const kFactColumns[] = {"file_name",     "type",     "pixel_width",   "pixel_height",
                                    "device_serial", "color",    "material_flag", "is_reference",
                                    "annotation_flag", "shoot_time"};
constexpr int kFactColumnCount = int(sizeof(kFactColumns) / sizeof(kFactColumns[0]));

// "1.1.1": the program version text from its second character, five long.
std::string softwareVersionText()
{
    return programVersionText().mid(1, 5).toStdString();
}

std::string toUtf8(const QString &text)
{
    return text.toUtf8().toStdString();
}

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size()));
}

// Binds the value of fact column `column` of a record.
void bindFact(SqlStatement &statement, const MaterialInfo &info, int column)
{
    switch (column) {
    case 0: statement.bindText(info.file_name); break;
    case 1: statement.bindInt(info.type); break;
    case 2: statement.bindInt(info.pixel_width); break;
    case 3: statement.bindInt(info.pixel_height); break;
    case 4: statement.bindText(info.device_serial); break;
    case 5: statement.bindInt(info.color); break;
    case 6: statement.bindInt(info.material_flag); break;
    case 7: statement.bindBool(info.is_reference); break;
    case 8: statement.bindInt(info.annotation_flag); break;
    default: statement.bindText(formatDateTime(info.shoot_time)); break;
    }
}

// Items of `valuesPerItem` bound values per statement of a split batch,
// beside `fixedValues` others.
int itemsPerStatement(int valuesPerItem, int fixedValues)
{
    return std::max(1, (SqlStatement::BatchBoundValues - fixedValues) / valuesPerItem);
}

// "<head>(?,...)<tail>" statements over the ids, split under the bound-value
// limit; `bindHead` binds the values that come before the id list.
template<typename BindHead>
std::vector<SqlStatement> idListStatements(const std::string &head, int headValues,
                                           const std::vector<int> &ids, BindHead bindHead)
{
    std::vector<SqlStatement> statements;
    const int chunk = itemsPerStatement(1, headValues);
    for (std::size_t start = 0; start < ids.size(); start += std::size_t(chunk)) {
        const int count = int(std::min<std::size_t>(std::size_t(chunk), ids.size() - start));
        SqlStatement statement(head + '(' + SqlStatement::placeholders(count) + ')');
        bindHead(statement);
        for (int i = 0; i < count; ++i)
            statement.bindInt(ids[start + std::size_t(i)]);
        statements.push_back(std::move(statement));
    }
    return statements;
}

// Multi-row inserts "<head> VALUES (...),(...)" split under the bound-value
// limit; `bindRow` binds the `columns` values of item i.
template<typename BindRow>
std::vector<SqlStatement> multiRowInserts(const std::string &head, int columns, std::size_t rows,
                                          BindRow bindRow)
{
    std::vector<SqlStatement> statements;
    const int chunk = itemsPerStatement(columns, 0);
    for (std::size_t start = 0; start < rows; start += std::size_t(chunk)) {
        const int count = int(std::min<std::size_t>(std::size_t(chunk), rows - start));
        SqlStatement statement(head + " VALUES " + SqlStatement::rowPlaceholders(count, columns));
        for (int i = 0; i < count; ++i)
            bindRow(statement, start + std::size_t(i));
        statements.push_back(std::move(statement));
    }
    return statements;
}

// One "UPDATE materials SET <column> = ? WHERE rowid = ?" per id.
template<typename Value, typename Bind>
std::vector<SqlStatement> perRowUpdates(const char *column, const std::vector<int> &ids,
                                        const std::vector<Value> &values, Bind bind)
{
    std::vector<SqlStatement> statements;
    statements.reserve(ids.size());
    const std::string sql = std::string("UPDATE materials SET ") + column + " = ? WHERE rowid = ?";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SqlStatement statement(sql);
        bind(statement, values[i]);
        statement.bindInt(ids[i]);
        statements.push_back(std::move(statement));
    }
    return statements;
}

// "UPDATE materials SET <column> = ? WHERE rowid = ?" for one row.
template<typename Bind>
SqlStatement singleColumnUpdate(const char *column, int id, Bind bind)
{
    SqlStatement statement(std::string("UPDATE materials SET ") + column + " = ? WHERE rowid = ?");
    bind(statement);
    statement.bindInt(id);
    return statement;
}

// The records to write, the first of each id only, in list order.
std::vector<const MaterialInfo *> firstRecordPerId(const std::vector<MaterialInfo> &materials)
{
    std::vector<const MaterialInfo *> records;
    records.reserve(materials.size());
    std::unordered_set<int> seen;
    for (const MaterialInfo &info : materials) {
        if (seen.insert(info.rowid).second)
            records.push_back(&info);
    }
    return records;
}

// One UPDATE of many rows: every column picks its value by row id.
SqlStatement remanentInfoStatement(const std::vector<const MaterialInfo *> &records, std::size_t start,
                                   int count)
{
    std::string sql = "UPDATE materials SET ";
    std::string whenList;
    for (int i = 0; i < count; ++i)
        whenList += " WHEN ? THEN ?";
    for (int column = 0; column < kFactColumnCount; ++column) {
        if (column > 0)
            sql += ", ";
        sql += std::string(kFactColumns[column]) + " = CASE rowid" + whenList + " END";
    }
    sql += " WHERE rowid IN (" + SqlStatement::placeholders(count) + ')';

    SqlStatement statement(sql);
    for (int column = 0; column < kFactColumnCount; ++column) {
        for (int i = 0; i < count; ++i) {
            const MaterialInfo &info = *records[start + std::size_t(i)];
            statement.bindInt(info.rowid);
            bindFact(statement, info, column);
        }
    }
    for (int i = 0; i < count; ++i)
        statement.bindInt(records[start + std::size_t(i)]->rowid);
    return statement;
}

// The fact updates of the records, as few statements as the bind limit allows.
std::vector<SqlStatement> remanentInfoStatements(const std::vector<const MaterialInfo *> &records)
{
    const int chunk = itemsPerStatement(kFactColumnCount * 2 + 1, 0);
    std::vector<SqlStatement> statements;
    for (std::size_t start = 0; start < records.size(); start += std::size_t(chunk)) {
        const int count = int(std::min<std::size_t>(std::size_t(chunk), records.size() - start));
        statements.push_back(remanentInfoStatement(records, start, count));
    }
    return statements;
}

// The mark of the largest picture id given; a database of an earlier
// program gets the table with its first new picture.
const char kIdMarkTable[] = "material_id_mark";

SqlStatement createIdMark()
{
    return SqlStatement("CREATE TABLE IF NOT EXISTS material_id_mark (largest_given INTEGER)");
}

void appendIdMark(std::vector<SqlStatement> &statements, int largest)
{
    statements.emplace_back("DELETE FROM material_id_mark");
    SqlStatement mark("INSERT INTO material_id_mark (largest_given) VALUES (?)");
    mark.bindInt(largest);
    statements.push_back(std::move(mark));
}

// Rule rows naming ids above `largest` belong to no picture; a new picture
// must not take them over.
SqlStatement dropRuleRowsAbove(int largest)
{
    SqlStatement orphans("DELETE FROM material_extend_data WHERE materials_rowid > ?");
    orphans.bindInt(largest);
    return orphans;
}

} // namespace

QString fileMgmtDatabaseObjectName()
{
    return QStringLiteral("FileMgmtDatabase");
}

FileMgmtDatabase *findFileMgmtDatabase()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    return application->findChild<FileMgmtDatabase *>(fileMgmtDatabaseObjectName(),
                                                      Qt::FindDirectChildrenOnly);
}

FileMgmtDatabase::FileMgmtDatabase(QObject *parent)
    : QObject(parent)
{
    if (!parent)
        setParent(QCoreApplication::instance());
    setObjectName(fileMgmtDatabaseObjectName());
}

FileMgmtDatabase::~FileMgmtDatabase()
{
    m_connection.close();
    m_open = false;
}

bool FileMgmtDatabase::open(std::string templateFolder, const std::string &fileName)
{
    if (m_open)
        return false;

    const QString databaseFolder = LocationsSetting::databaseFilePath(QString());
    if (!QDir(databaseFolder).exists())
        QDir().mkpath(databaseFolder);

    const QString target = LocationsSetting::databaseFilePath(fromUtf8(fileName));
    std::replace(templateFolder.begin(), templateFolder.end(), '\\', '/');
    const QString source = fromUtf8(templateFolder) + fromUtf8(fileName);
    if (!QFileInfo::exists(target)) {
        if (!copyFileOverwriting(source, target, true)) {
            qWarning().noquote() << "FileMgmtDatabase: no database and no template at" << source;
            return false;
        }
        m_templateCopied = true;
    }

    m_open = m_connection.open(toUtf8(target), true, std::string());
    return m_open;
}

bool FileMgmtDatabase::close()
{
    if (!m_connection.close())
        return false;
    m_open = false;
    return true;
}

bool FileMgmtDatabase::isOpen() const
{
    return m_open;
}

std::string FileMgmtDatabase::lastError() const
{
    return m_connection.lastError();
}

bool FileMgmtDatabase::isTemplateCopied() const
{
    return m_templateCopied;
}

// ---------------------------------------------------------------------------
// Common patterns

bool FileMgmtDatabase::runInTransaction(const std::vector<SqlStatement> &statements, CommitLog commitLog)
{
    if (!m_connection.begin())
        return false;
    for (const SqlStatement &statement : statements) {
        if (!m_connection.exec(statement)) {
            m_connection.rollback();
            return false;
        }
    }
    if (m_connection.commit())
        return true;

    switch (commitLog) {
    case CommitLog::FailCommitFailed: qCritical() << "[FAIL]" << "commit failed."; break;
    case CommitLog::CommitFailedBang: qCritical() << "commit failed!"; break;
    case CommitLog::None: break;
    }
    // A failed commit leaves the transaction open; end it so that nothing
    // of it stays and later writes can begin their own.
    m_connection.rollback();
    return false;
}

bool FileMgmtDatabase::selectLastInsertRowid(int &id)
{
    SelectQuery query = m_connection.selectQuery(SqlStatement("SELECT last_insert_rowid()"));
    if (!query.next())
        return false;
    id = query.getInt(query.fieldIndex("last_insert_rowid()"));
    return true;
}

bool FileMgmtDatabase::selectLargestMaterialRowid(int &rowid)
{
    SelectQuery query =
        m_connection.selectQuery(SqlStatement("SELECT rowid FROM materials ORDER BY rowid DESC LIMIT 1"));
    if (!query.isValid())
        return false;
    rowid = query.next() ? query.getInt(query.fieldIndex("rowid")) : 0;
    return true;
}

bool FileMgmtDatabase::selectLargestGivenMaterialId(int &largest)
{
    if (!selectLargestMaterialRowid(largest))
        return false;
    SqlStatement exists("SELECT count(*) FROM sqlite_master WHERE type = ? AND name = ?");
    exists.bindText("table").bindText(kIdMarkTable);
    SelectQuery tables = m_connection.selectQuery(exists);
    if (!tables.next())
        return false;
    if (tables.getInt(0) == 0)
        return true;
    SelectQuery mark = m_connection.selectQuery(SqlStatement("SELECT max(largest_given) FROM material_id_mark"));
    if (!mark.isValid())
        return false;
    if (mark.next())
        largest = std::max(largest, mark.getInt(0));
    return true;
}

bool FileMgmtDatabase::appendLargestGivenMark(std::vector<SqlStatement> &statements)
{
    int largest = 0;
    if (!selectLargestGivenMaterialId(largest))
        return false;
    statements.push_back(createIdMark());
    appendIdMark(statements, largest);
    return true;
}

// ---------------------------------------------------------------------------
// Version row

int FileMgmtDatabase::parseDatabaseVersion(const std::string &text)
{
    if (text == kVersion10)
        return DatabaseVersion10;
    if (text == kVersion11)
        return DatabaseVersion11;
    return UnknownDatabaseVersion;
}

int FileMgmtDatabase::parseUpgradeState(const std::string &text)
{
    if (text == kStateFinished)
        return UpgradeFinished;
    if (text == kStateUnfinished)
        return UpgradeUnfinished;
    return UnknownUpgradeState;
}

bool FileMgmtDatabase::getVersionRowCount(int &count)
{
    if (!m_open)
        return false;
    SelectQuery query = m_connection.selectQuery(SqlStatement("SELECT count(*) FROM version_upgrade"));
    if (!query.first())
        return false;
    count = query.getInt(query.fieldIndex("count(*)"));
    return true;
}

bool FileMgmtDatabase::insertDefaultVersionRow()
{
    if (!m_open)
        return false;
    SqlStatement statement("INSERT INTO version_upgrade (database_version_num, software_version_num, "
                           "upgrade_state) VALUES (?, ?, ?)");
    statement.bindText(kVersion10).bindText(softwareVersionText()).bindText(kStateFinished);
    return m_connection.exec(statement);
}

bool FileMgmtDatabase::readVersionColumn(const char *column, int (*parse)(const std::string &), int &value)
{
    if (!m_open)
        return false;
    int count = 0;
    if (!getVersionRowCount(count))
        return false;
    if (count == 0 && !insertDefaultVersionRow())
        return false;
    SelectQuery query =
        m_connection.selectQuery(SqlStatement(std::string("SELECT ") + column + " FROM version_upgrade"));
    if (!query.isValid())
        return false;
    const int index = query.fieldIndex(column);
    while (query.next())
        value = parse(query.getString(index));
    return true;
}

bool FileMgmtDatabase::writeVersionColumn(const char *column, const std::string &text)
{
    if (!m_open)
        return false;
    SqlStatement statement(std::string("UPDATE version_upgrade SET ") + column + " = ?");
    statement.bindText(text);
    return m_connection.exec(statement);
}

bool FileMgmtDatabase::getDatabaseVersion(int &version)
{
    return readVersionColumn("database_version_num", &FileMgmtDatabase::parseDatabaseVersion, version);
}

bool FileMgmtDatabase::getSoftwareVersion(std::string &version)
{
    if (!m_open)
        return false;
    SelectQuery query =
        m_connection.selectQuery(SqlStatement("SELECT software_version_num FROM version_upgrade"));
    if (!query.isValid())
        return false;
    const int index = query.fieldIndex("software_version_num");
    while (query.next())
        version = query.getString(index);
    return true;
}

bool FileMgmtDatabase::setSoftwareVersion()
{
    return writeVersionColumn("software_version_num", softwareVersionText());
}

// ---------------------------------------------------------------------------
// Upgrade

bool FileMgmtDatabase::getUpgradeState(int &state)
{
    return readVersionColumn("upgrade_state", &FileMgmtDatabase::parseUpgradeState, state);
}

bool FileMgmtDatabase::setUpgradeState(int state)
{
    if (state != UpgradeFinished && state != UpgradeUnfinished)
        return false;
    return writeVersionColumn("upgrade_state", state == UpgradeFinished ? kStateFinished : kStateUnfinished);
}

bool FileMgmtDatabase::setDatabaseVersion(int version)
{
    if (version != DatabaseVersion10 && version != DatabaseVersion11)
        return false;
    return writeVersionColumn("database_version_num", version == DatabaseVersion10 ? kVersion10 : kVersion11);
}

bool FileMgmtDatabase::upgradeFrom10To11()
{
    int state = UnknownUpgradeState;
    if (!getUpgradeState(state) || state == UnknownUpgradeState)
        return false;
    if (state != UpgradeUnfinished && !setUpgradeState(UpgradeUnfinished))
        return false;

    // Voice-only remarks (2 in the old layout) mean none now; every other
    // value becomes "not yet known" and is read again from the file.
    SqlStatement voiceToNone("UPDATE materials SET annotation_flag = ? WHERE annotation_flag = ?");
    voiceToNone.bindInt(4).bindInt(2);
    if (!m_connection.exec(voiceToNone))
        return false;
    SqlStatement restUnknown("UPDATE materials SET annotation_flag = ? WHERE annotation_flag IS NOT ?");
    restUnknown.bindInt(0).bindInt(4);
    if (!m_connection.exec(restUnknown))
        return false;

    if (!setUpgradeState(UpgradeFinished))
        return false;
    return setDatabaseVersion(DatabaseVersion11);
}

// ---------------------------------------------------------------------------
// Picture rows

bool FileMgmtDatabase::insertNewMaterials(std::vector<int> &ids, const std::vector<std::string> &paths,
                                          bool isReference)
{
    if (!m_open || paths.empty())
        return false;
    int largest = 0;
    if (!selectLargestGivenMaterialId(largest))
        return false;

    // The ids are chosen here, after the largest ever given: the engine
    // would give a deleted picture's id again.
    std::vector<SqlStatement> statements{createIdMark(), dropRuleRowsAbove(largest)};
    for (SqlStatement &insert : multiRowInserts("INSERT INTO materials (rowid, file_dir, is_reference)", 3,
                                                paths.size(), [&](SqlStatement &statement, std::size_t i) {
                                                    statement.bindInt(largest + 1 + int(i))
                                                        .bindText(paths[i])
                                                        .bindBool(isReference);
                                                }))
        statements.push_back(std::move(insert));
    appendIdMark(statements, largest + int(paths.size()));
    if (!runInTransaction(statements, CommitLog::FailCommitFailed))
        return false;
    for (std::size_t i = 0; i < paths.size(); ++i)
        ids.push_back(largest + 1 + int(i));
    return true;
}

bool FileMgmtDatabase::getMaterials(std::vector<MaterialInfo> &materials)
{
    materials.clear();
    if (!m_open)
        return false;
    {
        // Sized once: growing a large list row by row moves it again and
        // again into fresh memory.
        SelectQuery count = m_connection.selectQuery(SqlStatement("SELECT count(*) FROM materials"));
        if (count.next())
            materials.reserve(std::size_t(std::max(0, count.getInt(0))));
    }
    SelectQuery query =
        m_connection.selectQuery(SqlStatement("SELECT rowid, * FROM materials ORDER BY shoot_time ASC"));
    if (!query.isValid())
        return false;
    const int rowid = query.fieldIndex("rowid");
    const int fileName = query.fieldIndex("file_name");
    const int fileDir = query.fieldIndex("file_dir");
    const int type = query.fieldIndex("type");
    const int width = query.fieldIndex("pixel_width");
    const int height = query.fieldIndex("pixel_height");
    const int serial = query.fieldIndex("device_serial");
    const int color = query.fieldIndex("color");
    const int flag = query.fieldIndex("material_flag");
    const int reference = query.fieldIndex("is_reference");
    const int annotation = query.fieldIndex("annotation_flag");
    const int shootTime = query.fieldIndex("shoot_time");
    while (query.next()) {
        MaterialInfo info;
        info.rowid = query.getInt(rowid);
        info.file_name = query.getString(fileName);
        info.file_dir = query.getString(fileDir);
        info.type = query.getInt(type);
        info.pixel_width = query.getInt(width);
        info.pixel_height = query.getInt(height);
        info.device_serial = query.getString(serial);
        info.color = query.getInt(color);
        info.material_flag = query.getInt(flag);
        info.is_reference = query.getInt(reference) != 0;
        info.annotation_flag = query.getInt(annotation);
        info.shoot_time = query.getDateTime(shootTime);
        materials.push_back(std::move(info));
    }
    return true;
}

bool FileMgmtDatabase::deleteMaterials(const std::vector<int> &ids)
{
    if (!m_open || ids.empty())
        return false;
    std::vector<SqlStatement> statements;
    if (!appendLargestGivenMark(statements))
        return false;
    for (int id : ids) {
        SqlStatement statement("DELETE FROM materials WHERE rowid = ?");
        statement.bindInt(id);
        statements.push_back(std::move(statement));
    }
    return runInTransaction(statements, CommitLog::FailCommitFailed);
}

bool FileMgmtDatabase::deleteMaterial(int id)
{
    if (!m_open)
        return false;
    std::vector<SqlStatement> mark;
    if (!appendLargestGivenMark(mark) || !runInTransaction(mark, CommitLog::None))
        qWarning("deleteMaterial: the largest id given is not marked.");
    SqlStatement statement("DELETE FROM materials WHERE rowid = ?");
    statement.bindInt(id);
    return m_connection.exec(statement);
}

bool FileMgmtDatabase::selectTime(const char *sql, const std::string *name, int id, qint64 &time)
{
    if (!m_open)
        return false;
    SqlStatement statement(sql);
    if (name)
        statement.bindText(*name);
    else
        statement.bindInt(id);
    SelectQuery query = m_connection.selectQuery(statement);
    if (!query.isValid())
        return false;
    if (query.next())
        time = query.getDateTime(0);
    return true;
}

bool FileMgmtDatabase::getMaterialCreateTime(qint64 &time, int id)
{
    return selectTime("SELECT create_time FROM materials WHERE rowid = ?", nullptr, id, time);
}

bool FileMgmtDatabase::getMaterialModifyTime(qint64 &time, int id)
{
    return selectTime("SELECT modify_time FROM materials WHERE rowid = ?", nullptr, id, time);
}

bool FileMgmtDatabase::execWhenOpen(const SqlStatement &statement)
{
    return m_open && m_connection.exec(statement);
}

bool FileMgmtDatabase::updateMaterialName(int id, const std::string &name)
{
    return execWhenOpen(singleColumnUpdate("file_name", id, [&](SqlStatement &s) { s.bindText(name); }));
}

bool FileMgmtDatabase::updateMaterialDir(int id, const std::string &path)
{
    return execWhenOpen(singleColumnUpdate("file_dir", id, [&](SqlStatement &s) { s.bindText(path); }));
}

bool FileMgmtDatabase::updateColorTag(int id, int colorTag)
{
    return execWhenOpen(singleColumnUpdate("color", id, [&](SqlStatement &s) { s.bindInt(colorTag); }));
}

bool FileMgmtDatabase::updateMaterialFlag(int id, int flag)
{
    return execWhenOpen(singleColumnUpdate("material_flag", id, [&](SqlStatement &s) { s.bindInt(flag); }));
}

bool FileMgmtDatabase::updateAnnotationFlag(int id, int annotationFlag)
{
    return execWhenOpen(
        singleColumnUpdate("annotation_flag", id, [&](SqlStatement &s) { s.bindInt(annotationFlag); }));
}

bool FileMgmtDatabase::updateReference(int id, bool isReference)
{
    return execWhenOpen(singleColumnUpdate("is_reference", id, [&](SqlStatement &s) { s.bindBool(isReference); }));
}

bool FileMgmtDatabase::updateMaterialNameByName(const std::string &oldName, const std::string &newName)
{
    SqlStatement statement("UPDATE materials SET file_name = ? WHERE file_name = ?");
    statement.bindText(newName).bindText(oldName);
    return execWhenOpen(statement);
}

bool FileMgmtDatabase::updateBatchOneValue(const char *column, const std::vector<int> &ids, int value)
{
    if (!m_open || ids.empty())
        return false;
    const std::vector<SqlStatement> statements =
        idListStatements(std::string("UPDATE materials SET ") + column + " = ? WHERE rowid IN ", 1, ids,
                         [&](SqlStatement &statement) { statement.bindInt(value); });
    return runInTransaction(statements, CommitLog::CommitFailedBang);
}

bool FileMgmtDatabase::updateBatchColorTag(const std::vector<int> &ids, int colorTag)
{
    return updateBatchOneValue("color", ids, colorTag);
}

bool FileMgmtDatabase::updateBatchMaterialFlag(const std::vector<int> &ids, int flag)
{
    return updateBatchOneValue("material_flag", ids, flag);
}

bool FileMgmtDatabase::updateBatchReference(const std::vector<int> &ids, int flag)
{
    return updateBatchOneValue("is_reference", ids, flag != 0 ? 1 : 0);
}

bool FileMgmtDatabase::updateBatchMaterialDir(const std::vector<int> &ids, const std::vector<std::string> &paths)
{
    if (!m_open || ids.empty() || paths.size() < ids.size())
        return false;
    return runInTransaction(
        perRowUpdates("file_dir", ids, paths, [](SqlStatement &s, const std::string &v) { s.bindText(v); }),
        CommitLog::CommitFailedBang);
}

bool FileMgmtDatabase::upDateBatchMaterialNameToDB(const std::vector<int> &ids,
                                                   const std::vector<std::string> &names)
{
    if (!m_open || ids.empty() || names.size() < ids.size())
        return false;
    return runInTransaction(
        perRowUpdates("file_name", ids, names, [](SqlStatement &s, const std::string &v) { s.bindText(v); }),
        CommitLog::CommitFailedBang);
}

bool FileMgmtDatabase::updateBatchAnnotationFlag(const std::vector<int> &ids,
                                                 const std::vector<int> &annotationFlags)
{
    if (!m_open || ids.empty() || annotationFlags.size() < ids.size())
        return false;
    return runInTransaction(
        perRowUpdates("annotation_flag", ids, annotationFlags, [](SqlStatement &s, int v) { s.bindInt(v); }),
        CommitLog::CommitFailedBang);
}

// ---------------------------------------------------------------------------
// Collections

bool FileMgmtDatabase::getCollections(std::vector<CollectionInfo> &collections)
{
    collections.clear();
    if (!m_open)
        return false;
    std::unordered_map<int, std::size_t> positionById;
    {
        SelectQuery query = m_connection.selectQuery(SqlStatement("SELECT rowid, * FROM collections"));
        if (!query.isValid())
            return false;
        const int rowid = query.fieldIndex("rowid");
        const int name = query.fieldIndex("name");
        const int type = query.fieldIndex("type");
        const int createTime = query.fieldIndex("create_time");
        const int modifyTime = query.fieldIndex("modify_time");
        const int color = query.fieldIndex("color");
        while (query.next()) {
            CollectionInfo info;
            info.id = query.getInt(rowid);
            info.name = query.getString(name);
            info.type = query.getInt(type);
            info.createTime = query.getDateTime(createTime);
            info.modifyTime = query.getDateTime(modifyTime);
            info.color = query.getInt(color);
            positionById.emplace(info.id, collections.size());
            collections.push_back(std::move(info));
        }
    }

    // Memberships of pictures that are gone; the result does not matter.
    m_connection.exec(SqlStatement(
        "DELETE FROM collection_materials WHERE materials_rowid NOT IN (SELECT rowid FROM materials)"));

    SelectQuery members = m_connection.selectQuery(SqlStatement(
        "SELECT collections.rowid AS collection_id, collection_materials.materials_rowid AS material_id "
        "FROM collections INNER JOIN collection_materials "
        "ON collections.rowid = collection_materials.collections_rowid"));
    if (!members.isValid())
        return false;
    const int collectionId = members.fieldIndex("collection_id");
    const int materialId = members.fieldIndex("material_id");
    while (members.next()) {
        const auto found = positionById.find(members.getInt(collectionId));
        if (found != positionById.end())
            collections[found->second].materialIds.push_back(members.getInt(materialId));
    }
    return true;
}

bool FileMgmtDatabase::insertCollection(int &id, const std::string &name)
{
    if (!m_open)
        return false;
    SqlStatement statement("INSERT INTO collections (name, type) VALUES (?, ?)");
    statement.bindText(name).bindInt(5);
    if (!m_connection.exec(statement))
        return false;
    selectLastInsertRowid(id);
    return true;
}

bool FileMgmtDatabase::getCollectionCreateTime(qint64 &time, const std::string &name)
{
    return selectTime("SELECT create_time FROM collections WHERE name = ?", &name, 0, time);
}

bool FileMgmtDatabase::deleteCollection(const std::string &name)
{
    SqlStatement statement("DELETE FROM collections WHERE name = ?");
    statement.bindText(name);
    return execWhenOpen(statement);
}

bool FileMgmtDatabase::renameCollection(const std::string &newName, const std::string &oldName)
{
    SqlStatement statement("UPDATE collections SET name = ? WHERE name = ?");
    statement.bindText(newName).bindText(oldName);
    return execWhenOpen(statement);
}

bool FileMgmtDatabase::addCollectionMaterials(int collectionId, const std::vector<int> &materialIds)
{
    if (!m_open || materialIds.empty())
        return false;
    return runInTransaction(
        multiRowInserts("INSERT INTO collection_materials (collections_rowid, materials_rowid)", 2,
                        materialIds.size(),
                        [&](SqlStatement &statement, std::size_t i) {
                            statement.bindInt(collectionId).bindInt(materialIds[i]);
                        }),
        CommitLog::FailCommitFailed);
}

bool FileMgmtDatabase::removeCollectionMaterials(int collectionId, const std::vector<int> &materialIds)
{
    if (!m_open || materialIds.empty())
        return false;
    std::vector<SqlStatement> statements;
    statements.reserve(materialIds.size());
    for (int materialId : materialIds) {
        SqlStatement statement(
            "DELETE FROM collection_materials WHERE collections_rowid = ? AND materials_rowid = ?");
        statement.bindInt(collectionId).bindInt(materialId);
        statements.push_back(std::move(statement));
    }
    return runInTransaction(statements, CommitLog::FailCommitFailed);
}

bool FileMgmtDatabase::deleteCollectionMaterials(int collectionId)
{
    if (!m_open)
        return false;
    SqlStatement statement("DELETE FROM collection_materials WHERE collections_rowid = ?");
    statement.bindInt(collectionId);
    return runInTransaction({statement}, CommitLog::FailCommitFailed);
}

bool FileMgmtDatabase::addCollectionMaterial(int collectionId, int materialId)
{
    SqlStatement statement("INSERT INTO collection_materials (collections_rowid, materials_rowid) VALUES (?, ?)");
    statement.bindInt(collectionId).bindInt(materialId);
    return execWhenOpen(statement);
}

bool FileMgmtDatabase::removeCollectionMaterial(int collectionId, int materialId)
{
    SqlStatement statement("DELETE FROM collection_materials WHERE collections_rowid = ? AND materials_rowid = ?");
    statement.bindInt(collectionId).bindInt(materialId);
    return execWhenOpen(statement);
}

// ---------------------------------------------------------------------------
// Rule rows

bool FileMgmtDatabase::getMaterialExtendData(std::vector<MaterialExtendData> &rows, int materialId)
{
    if (!m_open)
        return false;
    // In the order written: rules of one name take their rows in turn.
    SqlStatement statement("SELECT rule_name, rule_color, alarm_type, alarm_upper_threshold, "
                           "alarm_lower_threshold FROM material_extend_data WHERE materials_rowid = ? "
                           "ORDER BY rowid");
    statement.bindInt(materialId);
    SelectQuery query = m_connection.selectQuery(statement);
    if (!query.isValid())
        return false;
    const int name = query.fieldIndex("rule_name");
    const int color = query.fieldIndex("rule_color");
    const int alarmType = query.fieldIndex("alarm_type");
    const int upper = query.fieldIndex("alarm_upper_threshold");
    const int lower = query.fieldIndex("alarm_lower_threshold");
    while (query.next()) {
        MaterialExtendData row;
        row.ruleName = query.getString(name);
        row.ruleColor = std::uint32_t(query.getInt(color));
        row.alarmType = query.getInt(alarmType);
        row.alarmUpperThreshold = query.getInt(upper);
        row.alarmLowerThreshold = query.getInt(lower);
        rows.push_back(std::move(row));
    }
    return true;
}

bool FileMgmtDatabase::deleteMaterialExtendData(int materialId)
{
    if (!m_open)
        return false;
    SqlStatement statement("DELETE FROM material_extend_data WHERE materials_rowid = ?");
    statement.bindInt(materialId);
    return runInTransaction({statement}, CommitLog::None);
}

bool FileMgmtDatabase::insertMaterialExtendData(int materialId, const std::vector<MaterialExtendData> &rows)
{
    if (!m_open)
        return false;
    std::vector<SqlStatement> statements;
    statements.reserve(rows.size());
    for (const MaterialExtendData &row : rows) {
        SqlStatement statement("INSERT INTO material_extend_data (materials_rowid, rule_name, rule_color, "
                               "alarm_type, alarm_upper_threshold, alarm_lower_threshold) "
                               "VALUES (?, ?, ?, ?, ?, ?)");
        statement.bindInt(materialId)
            .bindText(row.ruleName)
            .bindUnsigned(row.ruleColor)
            .bindInt(row.alarmType)
            .bindInt(row.alarmUpperThreshold)
            .bindInt(row.alarmLowerThreshold);
        statements.push_back(std::move(statement));
    }
    return runInTransaction(statements, CommitLog::None);
}

bool FileMgmtDatabase::deleteOrphanExtendData()
{
    if (!m_open)
        return false;
    return runInTransaction(
        {SqlStatement("DELETE FROM material_extend_data WHERE materials_rowid NOT IN (SELECT rowid FROM materials)")},
        CommitLog::None);
}

// ---------------------------------------------------------------------------
// Whole-record writes

bool FileMgmtDatabase::updateBatchRemanentInfoToDB(const std::vector<MaterialInfo> &materials)
{
    if (materials.empty() || !m_open)
        return false;
    // The first record of an id wins; dropping the later ones first keeps
    // that true when the batch is split over several statements.
    return runInTransaction(remanentInfoStatements(firstRecordPerId(materials)), CommitLog::CommitFailedBang);
}

bool FileMgmtDatabase::updateBatchPathAndRemanentInfo(const std::vector<MaterialInfo> &materials)
{
    if (materials.empty() || !m_open)
        return false;
    const std::vector<const MaterialInfo *> records = firstRecordPerId(materials);
    std::vector<int> ids;
    std::vector<std::string> paths;
    for (const MaterialInfo *record : records) {
        ids.push_back(record->rowid);
        paths.push_back(record->file_dir);
    }
    std::vector<SqlStatement> statements =
        perRowUpdates("file_dir", ids, paths, [](SqlStatement &s, const std::string &v) { s.bindText(v); });
    for (SqlStatement &statement : remanentInfoStatements(records))
        statements.push_back(std::move(statement));
    return runInTransaction(statements, CommitLog::CommitFailedBang);
}

bool FileMgmtDatabase::updateBatchMaterialInfo(const std::vector<int> &ids, const std::vector<MaterialInfo> &materials)
{
    if (materials.empty() || !m_open || materials.size() < ids.size())
        return false;
    std::string sql = "UPDATE materials SET file_dir = ?";
    for (const char *column : kFactColumns)
        sql += std::string(", ") + column + " = ?";
    sql += " WHERE rowid = ?";
    std::vector<SqlStatement> statements;
    statements.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SqlStatement statement(sql);
        statement.bindText(materials[i].file_dir);
        for (int column = 0; column < kFactColumnCount; ++column)
            bindFact(statement, materials[i], column);
        statement.bindInt(ids[i]);
        statements.push_back(std::move(statement));
    }
    return runInTransaction(statements, CommitLog::CommitFailedBang);
}

bool FileMgmtDatabase::updateMaterialInfo(const MaterialInfo &material)
{
    std::string sql = "UPDATE materials SET ";
    for (int column = 0; column < kFactColumnCount; ++column)
        sql += std::string(column > 0 ? ", " : "") + kFactColumns[column] + " = ?";
    sql += " WHERE rowid = ?";
    SqlStatement statement(sql);
    for (int column = 0; column < kFactColumnCount; ++column)
        bindFact(statement, material, column);
    statement.bindInt(material.rowid);
    return execWhenOpen(statement);
}

bool FileMgmtDatabase::insertMaterial(int &id, const MaterialInfo &material)
{
    if (!m_open)
        return false;
    int largest = 0;
    if (!selectLargestGivenMaterialId(largest))
        return false;

    // As in insertNewMaterials: an id never given before, and no rule rows
    // of a deleted picture for the new one.
    std::string sql = "INSERT INTO materials (rowid, file_dir";
    for (const char *column : kFactColumns)
        sql += std::string(", ") + column;
    sql += ") VALUES (?, ?, " + SqlStatement::placeholders(kFactColumnCount) + ')';
    SqlStatement insert(sql);
    insert.bindInt(largest + 1).bindText(material.file_dir);
    for (int column = 0; column < kFactColumnCount; ++column)
        bindFact(insert, material, column);
    std::vector<SqlStatement> statements{createIdMark(), dropRuleRowsAbove(largest)};
    statements.push_back(std::move(insert));
    appendIdMark(statements, largest + 1);
    if (!runInTransaction(statements, CommitLog::None))
        return false;
    id = largest + 1;
    return true;
}

} // namespace Ovrana
