#ifndef APP_TSERVER_H
#define APP_TSERVER_H

#include "app/CommandLineOptions.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/task/TaskMetaType.h"

#include <QApplication>
#include <QCache>
#include <QLocale>
#include <QSize>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QActionGroup;
class QEvent;

namespace Ovrana {

class CommonFreeCache;
class PixmapKeyCache;
class TServerPrivate;

// The program's application object: threads, caches, languages, style, the
// single-instance guard, queued execution on the GUI thread and a small
// publish/subscribe service. Managers live under it as named children.
class TServer : public QApplication
{
    Q_OBJECT

public:
    TServer(int &argc, char **argv, const QString &organization, const QString &application);
    ~TServer() override;

    // Set by init() once the single-instance guard is taken; null before and
    // in a process that did not get the guard.
    static TServer *instance();

    // False only when another instance holds the single-instance guard.
    bool init(const CommandLineOptions &options);
    // Takes down what init() built, in order: named children, temporary
    // files, the pool, then threads A and B.
    void release();

    // The library database road run after init(): false when the database
    // cannot be used and start-up must end. A version other than the
    // program's is upgraded on a backup copy, which is restored on failure.
    bool runDatabaseRoad();
    // 0 version unknown, 1 different from the program's, 2 the same.
    int checkDatabaseVersion();
    bool backupDatabase();
    bool upgradeDatabase();
    bool restoreDatabase();
    bool removeDatabaseBackup();
    // Repairs doubled or leading separators of the library folder setting.
    void ensureManagePath();
    bool createManagers();

    void initLanguages();
    void initLanguages(const QString &translationsFolder);
    void loadTranslators();
    void loadTranslators(const QString &translationsFolder);
    void loadStyle();
    void loadStyle(const QString &programFolder);

    // Queued execution on the GUI thread; callable from any thread.
    void runOnMain(std::function<void()> task);
    // Of a burst of calls with one call-site key only the latest task runs,
    // once; with `idle` it runs through the free-time queue.
    void execOnMain(const std::string &callSiteKey, std::function<void()> task, bool idle = false);
    // The event is delivered to every subscriber of its type and deleted once.
    bool subscribe(int eventType, QObject *subscriber);
    bool publish(QEvent *event);

    int runMode() const;
    void setRunMode(int mode);
    QString productName() const;
    QString organizationName() const;
    QStringList commandLineValues() const;
    CommonFreeCache &commonFreeCache();
    CommonFreeCache &reportPixmapCache();
    PixmapKeyCache &thumbnailCache();
    QCache<QString, std::vector<char>> &pictureBytesCache();
    QActionGroup *languageActionGroup() const;
    // True when the settings store refused the language start-up settled
    // on: settings changed in this run cannot be kept.
    bool settingsUnsaved() const;
    QString settingsFile() const;
    bool isCustomBranding() const;
    QLocale configuredLocale() const;
    bool defaultWindowSizeForScreen(QSize &size) const;
    void applyConfiguredFont();
    void initWidgetLibraryLocale();

    bool notify(QObject *receiver, QEvent *event) override;

signals:
    void signalTempUnitChanged(InternationalSetting::TempUnitEnum previous, InternationalSetting::TempUnitEnum current);
    void signalDistUnitChanged(InternationalSetting::MetricSystemEnum previous,
                               InternationalSetting::MetricSystemEnum current);
    void signalNoEnoughHardDiskSpace();

public slots:
    void onSubscribeInner(int iEventType, QObject *pSubscriber);
    void onPublish(QEvent *pEvent);
    void onExecOnMain(std::function<void()> func);

private:
    bool openLibraryDatabase();
    // The settled language (the stored one before initLanguages ran).
    int currentLanguage(int *script) const;
    bool takeSingleInstanceGuard();
    void emptyCacheFolder();
    void startTaskRunners();
    void handOverWidgetLibraryTexts();
    bool queueOnMain(std::function<void()> task);
    void coalesce(const std::string &callSiteKey, std::function<void()> task, bool idle);
    void drainCoalesced(const std::string &callSiteKey);
    bool showTextAsToolTip(QObject *receiver, QEvent *event);

    std::unique_ptr<TServerPrivate> d;
};

} // namespace Ovrana

Q_DECLARE_METATYPE(QEvent *)

#endif // APP_TSERVER_H
