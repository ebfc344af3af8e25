#include "app/TServerPrivate.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QActionGroup>
#include <QTranslator>

#include <thread>

namespace Ovrana {

namespace {

// 64 MiB: the blocks of the pictures in hand (about 2 MB for a camera
// picture) stay in memory, the rest wait in spill files and come back in a
// millisecond. With 256 MiB an open report of 250 pictures kept 224 MB of
// picture data resident that its pages never read again.
constexpr unsigned dataCacheMemoryBudget = 67108864;
constexpr unsigned dataCacheDiskBudget = 2146435072;     // 2047 MiB
constexpr unsigned reportPixmapMemoryBudget = 8388608;   // 8 MiB
constexpr int thumbnailCacheCost = 256;
constexpr int pictureBytesCacheCost = 256;

int poolSize()
{
    return static_cast<int>(std::thread::hardware_concurrency()) - 2;
}

} // namespace

TServerPrivate::TServerPrivate(const QString &organizationName, const QString &applicationName, QObject *application)
    : singleInstanceGuard(LocationsSetting::publicRoot(applicationName) + QStringLiteral(".instance.lock"))
    , appInfo(organizationName, applicationName)
    , dataCache(dataCacheMemoryBudget, dataCacheDiskBudget)
    , reportPixmaps(reportPixmapMemoryBudget, 0)
    , languageActions(new QActionGroup(application))
    , workGroup(poolSize())
    , thumbnailCache(thumbnailCacheCost, true)
    , pictureBytesCache(pictureBytesCacheCost)
{
}

TServerPrivate::~TServerPrivate()
{
    stopWorkers();
    qDeleteAll(translators);
    delete languageActions.data();
}

void TServerPrivate::stopWorkers()
{
    workGroup.stop();
    delayedThread.quit();
    idleThread.quit();
    delayedThread.wait();
    idleThread.wait();
}

} // namespace Ovrana
