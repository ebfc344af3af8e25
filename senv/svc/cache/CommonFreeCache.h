#ifndef OVRANA_COMMONFREECACHE_H
#define OVRANA_COMMONFREECACHE_H

#include <QMutex>
#include <QObject>
#include <QStorageInfo>
#include <QString>
#include <QVector>

#include <map>
#include <vector>

namespace Ovrana {

// Byte blocks under integer ids within a memory budget. Blocks that must make
// room are written to "<folder><id>.dat" (a big-endian 32-bit id, then the
// bytes) while the disk budget allows, else dropped, oldest first. Bytes move
// between caller and cache by swapping vectors, never by copying, except in
// insertData and takeResource. The memory of the last block that left to make
// room is kept (outside the budget) and reused for the next block read back or
// copied in, so a busy cache does not keep mapping fresh pages. Safe to call
// from several threads.
class CommonFreeCache : public QObject
{
    Q_OBJECT
public:
    CommonFreeCache(unsigned memoryBudget, unsigned diskBudget);
    ~CommonFreeCache() override;

    // Moves the bytes in under a new id; 0, bytes left with the caller, when
    // they exceed the memory budget. Makes room only for an excess already
    // there, so the cache may run over until the next call that makes room.
    int insert(std::vector<char> &data);
    // Stores a copy under a new id after making room; 0 when too large.
    int insertData(const std::vector<char> &data);
    // Moves the id's bytes out; a spilled block comes back into memory first.
    bool getResource(int id, std::vector<char> &out);
    // Moves bytes back under a known id; false, bytes kept, when unknown or too large.
    bool replace(int id, std::vector<char> &data);
    // Copies size bytes in under a known id, into the block's own memory when
    // it is resident and large enough, so a re-measured rule maps no fresh
    // pages; false when the id is unknown or the bytes too large.
    bool replaceWithCopy(int id, const char *bytes, size_t size);
    // A copy of the id's bytes; the cache keeps them and the id becomes the newest.
    bool takeResource(int id, std::vector<char> &out);

    bool contains(int id) const;
    bool hasData(int id) const;
    bool remove(int id);
    bool removeFromDisk(int id);
    bool dropOldestSpilled();
    QVector<int> ids() const;
    bool fitsOnDisk(unsigned size) const;

    unsigned memoryBudget() const { return m_memoryBudget; }
    unsigned diskBudget() const { return m_diskBudget; }
    // The bytes of the blocks held in memory now, the figure the memory
    // budget limits.
    qint64 memoryInUse() const;

    // Spill folder; reads its volume's free bytes and refreshes them every 5120 ms.
    void setStoragePath(const QString &folder);
    bool isDiskSpaceEnough() const;

    // Forgets every block and empties the spill folder.
    void clear();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    size_t memoryInUseLocked() const;
    bool fitsInMemory(size_t size) const;
    void warnMakingRoom(const char *marker, size_t incoming) const;
    void makeRoom(size_t incoming);
    bool spill(int id, const std::vector<char> &bytes);
    bool readSpillFile(int id, std::vector<char> &bytes);
    void keepSpare(std::vector<char> &leaving);
    std::vector<char> takeSpare(size_t size);
    void discardSpillFile(int id) const;
    QString spillFilePath(int id) const;

    int insertDataLocked(const std::vector<char> &data);
    bool getResourceLocked(int id, std::vector<char> &out);
    bool replaceLocked(int id, std::vector<char> &data);
    bool removeLocked(int id);
    bool removeFromDiskLocked(int id);

    mutable QMutex m_mutex;
    std::map<int, std::vector<char>> m_memory;
    // Bytes of a block that left memory; never handed out before every byte
    // of it has been overwritten.
    std::vector<char> m_spare;
    // Reused by every spill write; holds nothing between writes.
    std::vector<char> m_staging;
    std::map<int, qint64> m_disk;
    QVector<int> m_memoryOrder;
    QVector<int> m_diskOrder;
    qint64 m_spilledTotal = 0;
    int m_lastId = 0;
    const unsigned m_memoryBudget;
    const unsigned m_diskBudget;
    QString m_folder;
    QStorageInfo m_storage;
    qint64 m_freeBytes = 0;
    int m_timerId = 0;
};

} // namespace Ovrana

#endif
