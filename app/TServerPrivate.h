#ifndef APP_TSERVERPRIVATE_H
#define APP_TSERVERPRIVATE_H

#include "app/ApplicationInfo.h"
#include "app/CommandLineOptions.h"
#include "app/LanguageTable.h"
#include "app/SingleInstanceGuard.h"
#include "senv/svc/cache/CommonFreeCache.h"
#include "senv/svc/cache/PictureCaches.h"
#include "senv/svc/cache/PixmapKeyCache.h"
#include "senv/svc/settings/BaseRecord.h"
#include "senv/svc/task/BackgroundWorkGroup.h"

#include <QCache>
#include <QList>
#include <QPointer>
#include <QString>
#include <QThread>

#include <deque>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <vector>

class QActionGroup;
class QObject;
class QTranslator;

namespace Ovrana {

// Everything the application object owns from init() on. Members are built in
// this order: the pool starts its workers and the user record writes its file
// while the context is constructed.
class TServerPrivate
{
public:
    TServerPrivate(const QString &organizationName, const QString &applicationName, QObject *application);
    ~TServerPrivate();

    TServerPrivate(const TServerPrivate &) = delete;
    TServerPrivate &operator=(const TServerPrivate &) = delete;

    // Stops the pool, then asks threads A and B to quit and waits for them.
    void stopWorkers();

    // First, so it is let go last: the caches below remove their spill files
    // from the library's cache folder as they go.
    SingleInstanceGuard singleInstanceGuard;
    QString usersFolder;
    int runMode = 0;
    CommandLineOptions options;
    ApplicationInfo appInfo;
    PictureCaches pictureCaches;
    CommonFreeCache dataCache;
    CommonFreeCache reportPixmaps;
    BaseRecord userRecord;
    // Subscribers that are deleted drop out of their lists on the next publish.
    std::map<int, std::list<QPointer<QObject>>> subscribers;
    LanguageTable languages;
    QPointer<QActionGroup> languageActions;
    QThread delayedThread;
    QThread idleThread;
    cplusplusx::BackgroundWorkGroup workGroup;
    std::map<std::string, std::deque<std::function<void()>>> coalescedTasks;
    PixmapKeyCache thumbnailCache;
    QCache<QString, std::vector<char>> pictureBytesCache;
    QList<QTranslator *> translators;
    // The language initLanguages settled on, used for this run whether or
    // not the store took it; -1 before.
    int settledLanguage = -1;
    int settledScript = 0;
    // The settled language could not be written to the settings store.
    bool settingsUnsaved = false;
};

} // namespace Ovrana

#endif // APP_TSERVERPRIVATE_H
