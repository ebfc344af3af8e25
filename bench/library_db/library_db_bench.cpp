// Times the library database's bulk operations at 20,000 pictures and the
// collection load (50 collections of 400 pictures), each beside the same
// statements run through the SQLite C API on a copy of the same database.
//   library_db_bench [template folder]   (default: the program folder)
#include "app/control/database/FileMgmtDatabase.h"
#include "platform/rowvane/SqlStatement.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/util/DateTimeText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#ifdef KORVESSA_HAVE_SQLITE3
#include <sqlite3.h>
#endif

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using Ovrana::FileMgmtDatabase;
using Ovrana::MaterialInfo;

namespace {

constexpr int kPictures = 20000;
constexpr int kCollections = 50;
// 50 collections of 400 members make 20,000 memberships, equal to kPictures, so each picture ends
// up in exactly one collection.
constexpr int kMembers = 400;
constexpr int kRuns = 3;
constexpr int kMaxValues = Rowvane::SqlStatement::BatchBoundValues; // as the program splits batches

// Measures wall time, so waiting for the disk counts too. The result of `work` goes to *ok, and
// the time is returned whether it succeeded or not.
double timeMs(const std::function<bool()> &work, bool *ok)
{
    QElapsedTimer timer;
    timer.start();
    *ok = work();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Only builds strings; no picture files are created for these paths.
std::vector<std::string> picturePaths()
{
    std::vector<std::string> paths;
    for (int i = 0; i < kPictures; ++i)
        paths.push_back("/library/pictures/IR_" + std::to_string(100000 + i) + ".jpg");
    return paths;
}

// The records address rows by rowid 1 to kPictures, which fits the rows inserted before only if
// the template's materials table starts out empty.
std::vector<MaterialInfo> pictureRecords()
{
    std::vector<MaterialInfo> records;
    for (int id = 1; id <= kPictures; ++id) {
        MaterialInfo info;
        info.rowid = id;
        info.file_name = "IR_" + std::to_string(100000 + id) + ".jpg";
        info.type = 2;
        info.pixel_width = 640;
        info.pixel_height = 480;
        info.device_serial = "SN0042";
        info.color = 1 + id % 4;
        info.material_flag = 1;
        info.is_reference = false;
        info.annotation_flag = 4;
        // Times lie one minute apart and rise with the rowid, so no two records share one.
        info.shoot_time = 1600000000 + id * 60;
        records.push_back(info);
    }
    return records;
}

// Milliseconds per operation for one run. ok starts true and is cleared by a failing step; times
// left at 0 make printRow() report that there is no peer.
struct Timings
{
    double insert = 0, remanent = 0, load = 0, dirs = 0, collections = 0;
    bool ok = true;
};

void addCollectionRows(FileMgmtDatabase &db)
{
    for (int c = 0; c < kCollections; ++c) {
        int id = 0;
        db.insertCollection(id, "collection " + std::to_string(c));
        std::vector<int> members;
        // Members are consecutive rowids: collection 0 gets 1 to 400, collection 1 gets 401 to
        // 800, and collection 49 ends at 1 + 19999 = 20000. runPeer() uses the same formula, so
        // both databases hold equal memberships.
        for (int m = 0; m < kMembers; ++m)
            members.push_back(1 + (c * kMembers + m) % kPictures);
        db.addCollectionMaterials(id, members);
    }
}

// The steps build on each other: the insert yields the ids and rows, the record update fills those
// rows, the load reads them back, and the folder update needs the ids again. Collections are added
// last, outside the timing, so that only their loading is measured.
Timings runProgram(const std::vector<std::string> &paths, const std::vector<MaterialInfo> &records,
                   const std::string &templateFolder)
{
    Timings t;
    FileMgmtDatabase db;
    if (!db.open(templateFolder, "CollectionDatabase.db")) {
        t.ok = false;
        return t;
    }
    bool ok = false;
    std::vector<int> ids;
    t.insert = timeMs([&] { return db.insertNewMaterials(ids, paths, false); }, &ok);
    // The count matters beyond this check, because updateBatchMaterialDir() below gets ids and
    // moved as parallel lists.
    t.ok &= ok && int(ids.size()) == kPictures;
    t.remanent = timeMs([&] { return db.updateBatchRemanentInfoToDB(records); }, &ok);
    t.ok &= ok;
    std::vector<MaterialInfo> loaded;
    t.load = timeMs([&] { return db.getMaterials(loaded); }, &ok);
    t.ok &= ok && int(loaded.size()) == kPictures;
    std::vector<std::string> moved;
    // The new paths are made before the clock starts, so the time covers the database call alone.
    for (const std::string &path : paths)
        moved.push_back("/moved" + path);
    t.dirs = timeMs([&] { return db.updateBatchMaterialDir(ids, moved); }, &ok);
    t.ok &= ok;
    addCollectionRows(db);
    std::vector<Ovrana::CollectionInfo> collections;
    t.collections = timeMs([&] { return db.getCollections(collections); }, &ok);
    t.ok &= ok && int(collections.size()) == kCollections;
    return t;
}

#ifdef KORVESSA_HAVE_SQLITE3

// The same statements as the program's, prepared, bound and stepped directly.
class Peer
{
public:
    // Without the create flag SQLite opens only an existing file, so main() must have copied the
    // template to this path first.
    explicit Peer(const std::string &path) { sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr); }
    // sqlite3_close() refuses to close while statements are open; run() finalizes each one it
    // prepared, so the handle can be released here.
    ~Peer() { sqlite3_close(m_db); }

    bool exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    // Runs `sql`; `bind` binds its values; `row` reads each result row.
    bool run(const std::string &sql, const std::function<void(sqlite3_stmt *)> &bind,
             const std::function<void(sqlite3_stmt *)> &row = {})
    {
        sqlite3_stmt *statement = nullptr;
        // A failed prepare leaves the statement null, so there is nothing to finalize on this
        // return.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK)
            return false;
        if (bind)
            bind(statement);
        int rc;
        // The loop ends on SQLITE_DONE or on an error. The code is kept past the finalize, so an
        // error after some rows still makes run() return false, although `row` has already seen
        // those rows.
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            if (row)
                row(statement);
        }
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE;
    }

    // SQLITE_TRANSIENT makes SQLite copy the text at once, which callers need because they pass
    // temporaries such as a joined path. Parameter numbers start at 1.
    static void text(sqlite3_stmt *s, int i, const std::string &v) { sqlite3_bind_text(s, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT); }

private:
    sqlite3 *m_db = nullptr;
};

// Joins `count` copies of `one` with commas: marks(3, "?") gives "?,?,?" and marks(2, "(?,?)")
// gives "(?,?),(?,?)".
std::string marks(int count, const char *one)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string(one);
    return text;
}

Timings runPeer(const std::string &path, const std::vector<std::string> &paths, const std::vector<MaterialInfo> &records)
{
    Timings t;
    Peer peer(path);
    bool ok = false;
    // The order must match the switch in the update below, where the same number c picks both the
    // column name and the value bound to it.
    static const char *const columns[] = {"file_name", "type", "pixel_width", "pixel_height", "device_serial",
                                          "color", "material_flag", "is_reference", "annotation_flag", "shoot_time"};
    t.insert = timeMs([&] {
        bool good = peer.run("SELECT rowid FROM materials ORDER BY rowid DESC LIMIT 1", {}) && peer.exec("BEGIN");
        // Each row binds two values, so half the limit fits in one statement; a limit of 1000
        // would give 500 rows. The last chunk may be shorter, which is why the SQL is built anew
        // for each one.
        const int chunk = kMaxValues / 2;
        for (std::size_t start = 0; good && start < paths.size(); start += chunk) {
            const int n = int(std::min<std::size_t>(chunk, paths.size() - start));
            good = peer.run("INSERT INTO materials (file_dir, is_reference) VALUES " + marks(n, "(?,?)"),
                            [&](sqlite3_stmt *s) {
                                for (int i = 0; i < n; ++i) {
                                    // Row i takes parameters 2i + 1 and 2i + 2: the first row 1
                                    // and 2, the second 3 and 4.
                                    Peer::text(s, 2 * i + 1, paths[start + i]);
                                    sqlite3_bind_int(s, 2 * i + 2, 0);
                                }
                            });
        }
        // If a chunk failed, COMMIT is skipped and a transaction still open is rolled back when
        // the Peer closes.
        return good && peer.exec("COMMIT") && peer.run("SELECT last_insert_rowid()", {});
    }, &ok);
    t.ok &= ok;

    t.remanent = timeMs([&] {
        bool good = peer.exec("BEGIN");
        // A record needs 21 values: a rowid and a value for each of the 10 columns, plus its rowid
        // in the IN list. A limit of 1000 would give 47 records, or 987 values.
        const int chunk = kMaxValues / 21;
        for (std::size_t start = 0; good && start < records.size(); start += chunk) {
            const int n = int(std::min<std::size_t>(chunk, records.size() - start));
            std::string sql = "UPDATE materials SET ";
            // One WHEN ? THEN ? pair per record, reused for each column. Two records give "CASE
            // rowid WHEN ? THEN ? WHEN ? THEN ? END", which picks each row's own value.
            const std::string whens = [&] { std::string w; for (int i = 0; i < n; ++i) w += " WHEN ? THEN ?"; return w; }();
            for (int c = 0; c < 10; ++c)
                sql += std::string(c ? ", " : "") + columns[c] + " = CASE rowid" + whens + " END";
            // The IN list is needed for more than speed: a CASE without a matching WHEN yields
            // NULL, so rows outside the chunk would lose their values.
            sql += " WHERE rowid IN (" + marks(n, "?") + ")";
            good = peer.run(sql, [&](sqlite3_stmt *s) {
                // Counts through the placeholders in the order they stand in the SQL: column by
                // column, record by record within each, then the IN list. With two records the
                // pairs take 1 to 40 and the list 41 and 42.
                int index = 1;
                for (int c = 0; c < 10; ++c) {
                    for (int i = 0; i < n; ++i) {
                        const MaterialInfo &r = records[start + i];
                        sqlite3_bind_int(s, index++, r.rowid);
                        switch (c) {
                        case 0: Peer::text(s, index++, r.file_name); break;
                        case 1: sqlite3_bind_int(s, index++, r.type); break;
                        case 2: sqlite3_bind_int(s, index++, r.pixel_width); break;
                        case 3: sqlite3_bind_int(s, index++, r.pixel_height); break;
                        case 4: Peer::text(s, index++, r.device_serial); break;
                        case 5: sqlite3_bind_int(s, index++, r.color); break;
                        case 6: sqlite3_bind_int(s, index++, r.material_flag); break;
                        case 7: sqlite3_bind_int(s, index++, r.is_reference ? 1 : 0); break;
                        case 8: sqlite3_bind_int(s, index++, r.annotation_flag); break;
                        // The time is stored as text; the load below turns it back with
                        // parseDateTime().
                        default: Peer::text(s, index++, Ovrana::formatDateTime(r.shoot_time)); break;
                        }
                    }
                }
                for (int i = 0; i < n; ++i)
                    sqlite3_bind_int(s, index++, records[start + i].rowid);
            });
        }
        return good && peer.exec("COMMIT");
    }, &ok);
    t.ok &= ok;

    std::vector<MaterialInfo> loaded;
    t.load = timeMs([&] {
        // Column 0 is the rowid and the others follow in table order, so the numbers below depend
        // on the column order of the template's materials table.
        return peer.run("SELECT rowid, * FROM materials ORDER BY shoot_time ASC", {}, [&](sqlite3_stmt *s) {
            MaterialInfo info;
            // A NULL column gives a null pointer, which becomes an empty string. The text is
            // copied because SQLite's pointer does not outlive the next step.
            auto text = [s](int i) { const unsigned char *v = sqlite3_column_text(s, i); return v ? std::string(reinterpret_cast<const char *>(v)) : std::string(); };
            info.rowid = sqlite3_column_int(s, 0);
            info.file_name = text(1);
            info.file_dir = text(2);
            info.type = sqlite3_column_int(s, 3);
            info.pixel_width = sqlite3_column_int(s, 4);
            info.pixel_height = sqlite3_column_int(s, 5);
            info.device_serial = text(6);
            info.color = sqlite3_column_int(s, 7);
            info.material_flag = sqlite3_column_int(s, 8);
            info.is_reference = sqlite3_column_int(s, 9) != 0;
            info.annotation_flag = sqlite3_column_int(s, 10);
            info.shoot_time = Ovrana::parseDateTime(text(11));
            loaded.push_back(std::move(info));
        });
    }, &ok);
    t.ok &= ok && int(loaded.size()) == kPictures;

    t.dirs = timeMs([&] {
        bool good = peer.exec("BEGIN");
        // One statement per picture, prepared afresh each time, but all in a single transaction,
        // so there is one commit and not 20,000. Rowid 1 belongs to paths[0], hence the id - 1.
        for (int id = 1; good && id <= kPictures; ++id) {
            good = peer.run("UPDATE materials SET file_dir = ? WHERE rowid = ?", [&](sqlite3_stmt *s) {
                Peer::text(s, 1, "/moved" + paths[std::size_t(id - 1)]);
                sqlite3_bind_int(s, 2, id);
            });
        }
        return good && peer.exec("COMMIT");
    }, &ok);
    t.ok &= ok;

    // The same collection rows as the program's run, written before timing.
    ok = peer.exec("BEGIN");
    for (int c = 0; ok && c < kCollections; ++c) {
        ok = peer.run("INSERT INTO collections (name, type) VALUES (?, 5)",
                      [&](sqlite3_stmt *s) { Peer::text(s, 1, "collection " + std::to_string(c)); });
        for (int m = 0; ok && m < kMembers; ++m) {
            ok = peer.run("INSERT INTO collection_materials (collections_rowid, materials_rowid) VALUES (?, ?)",
                          [&](sqlite3_stmt *s) {
                              // Assumes the collections got rowids 1 to 50 in the order of
                              // insertion, which needs an empty collections table in the template.
                              sqlite3_bind_int(s, 1, c + 1);
                              sqlite3_bind_int(s, 2, 1 + (c * kMembers + m) % kPictures);
                          });
        }
    }
    t.ok &= ok && peer.exec("COMMIT");

    t.collections = timeMs([&] {
        std::vector<Ovrana::CollectionInfo> collections;
        bool good = peer.run("SELECT rowid, * FROM collections", {}, [&](sqlite3_stmt *s) {
            Ovrana::CollectionInfo info;
            info.id = sqlite3_column_int(s, 0);
            collections.push_back(info);
        });
        // Drops memberships of pictures that no longer exist. All members here are existing
        // rowids, so nothing is removed, but the search for them counts in the time.
        good = good && peer.exec("DELETE FROM collection_materials WHERE materials_rowid NOT IN (SELECT rowid FROM materials)");
        good = good && peer.run("SELECT collections.rowid AS collection_id, collection_materials.materials_rowid AS material_id "
                                "FROM collections INNER JOIN collection_materials "
                                "ON collections.rowid = collection_materials.collections_rowid", {},
                                [&](sqlite3_stmt *s) {
                                    const int id = sqlite3_column_int(s, 0);
                                    // A linear search over at most 50 collections for each
                                    // membership row; the ids are unique, so it can stop at the
                                    // first match.
                                    for (auto &c : collections)
                                        if (c.id == id) { c.materialIds.push_back(sqlite3_column_int(s, 1)); break; }
                                });
        return good && int(collections.size()) == kCollections;
    }, &ok);
    t.ok &= ok;
    return t;
}

#endif

// Takes the median of each operation by itself, so one result may combine times from different
// runs. `runs` must not be empty, and ok keeps its default, since main() looks at it per run.
Timings medians(const std::vector<Timings> &runs)
{
    const auto median = [&runs](double Timings::*field) {
        std::vector<double> values;
        for (const Timings &t : runs)
            values.push_back(t.*field);
        std::sort(values.begin(), values.end());
        // With three runs this is index 1, the true middle; an even count would give the upper of
        // the two middle values.
        return values[values.size() / 2];
    };
    Timings t;
    t.insert = median(&Timings::insert);
    t.remanent = median(&Timings::remanent);
    t.load = median(&Timings::load);
    t.dirs = median(&Timings::dirs);
    t.collections = median(&Timings::collections);
    return t;
}

// The ratio is our time over the peer's, so above 1 means the program took longer. A peer time of
// 0 selects the short form, which also avoids dividing by zero.
void printRow(const char *name, double ours, double peer)
{
    if (peer > 0)
        std::printf("%-32s %10.1f ms   sqlite3 C API %10.1f ms   ratio %5.2f\n", name, ours, peer, ours / peer);
    else
        std::printf("%-32s %10.1f ms   (no sqlite3 peer built)\n", name, ours);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir home;
    // Set before the first databaseFilePath() call, so paths derived from HOME land in the
    // temporary folder, which is deleted at exit.
    qputenv("HOME", home.path().toUtf8());
    // The folder must end in a slash because the database name is appended directly below. Without
    // an argument it is the bin folder beside the program's own.
    const std::string templateFolder =
        (argc > 1 ? QString::fromLocal8Bit(argv[1]) + QLatin1Char('/') : QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/"))
            .toStdString();
    const std::vector<std::string> paths = picturePaths();
    const std::vector<MaterialInfo> records = pictureRecords();

    // Medians of kRuns runs, each on a fresh copy of the template.
    std::vector<Timings> oursRuns, peerRuns;
    for (int run = 0; run < kRuns; ++run) {
        // Rows left from the previous run would shift the rowids and break the count checks. On
        // the first pass there may be no file, and remove() then just returns false.
        QFile::remove(Ovrana::LocationsSetting::databaseFilePath(QStringLiteral("CollectionDatabase.db")));
        oursRuns.push_back(runProgram(paths, records, templateFolder));
        if (!oursRuns.back().ok) {
            std::fprintf(stderr, "library_db_bench: the program's run failed (template folder %s)\n",
                         templateFolder.c_str());
            return 1;
        }
        Timings peer;
        peer.insert = peer.remanent = peer.load = peer.dirs = peer.collections = 0;
#ifdef KORVESSA_HAVE_SQLITE3
        const QString peerPath = home.filePath(QStringLiteral("peer.db"));
        // QFile::copy() does not overwrite, so the previous run's copy has to go first.
        QFile::remove(peerPath);
        QFile::copy(QString::fromStdString(templateFolder) + QStringLiteral("CollectionDatabase.db"), peerPath);
        // The copy takes over the template's permissions; a read-only template would otherwise
        // give a database that cannot be written.
        QFile(peerPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        peer = runPeer(peerPath.toStdString(), paths, records);
        if (!peer.ok)
            std::fprintf(stderr, "library_db_bench: the peer's run failed\n");
#endif
        // Added in builds without SQLite too, with zero times, so medians() has values to sort.
        peerRuns.push_back(peer);
    }
    const Timings ours = medians(oursRuns), peer = medians(peerRuns);
    std::printf("library database, %d pictures; collections %d x %d; medians of %d runs\n", kPictures, kCollections,
                kMembers, kRuns);
    printRow("insertNewMaterials", ours.insert, peer.insert);
    printRow("updateBatchRemanentInfoToDB", ours.remanent, peer.remanent);
    printRow("getMaterials", ours.load, peer.load);
    printRow("updateBatchMaterialDir", ours.dirs, peer.dirs);
    printRow("getCollections", ours.collections, peer.collections);
    return 0;
}
