#include "app/TServer.h"

#include "app/ApplicationInfo.h"
#include "app/control/database/FileMgmtDatabase.h"
#include "app/TServerPrivate.h"
#include "app/ui/MaterialTakedAnalyze/AnalysisTypes.h"
#include "platform/tesselcontrol/CBaseDialog.h"
#include "platform/tesselcontrol/CBeginEndCalendarWidget.h"
#include "platform/tesselcontrol/CCalendarTimeWidget.h"
#include "platform/tesselcontrol/CCalendarWidget.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CMonthTimeEditPopup.h"
#include "platform/tesselcontrol/RangeDateTimeEdit.h"
#include "platform/tesselcontrol/TesselGui.h"
#include "senv/api/delegate/logwrapper.h"
#include "senv/svc/settings/AppearanceSetting.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/PublicFolder.h"
#include "senv/svc/settings/SafeIniFormat.h"
#include "senv/svc/task/DelayedProcesser.h"
#include "senv/svc/task/GuardedTask.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/task/MainThreadRunner.h"

#include <QAction>
#include <QDebug>
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QScreen>
#include <QSettings>
#include <QStyleFactory>
#include <QTextCodec>
#include <QToolTip>
#include <QTranslator>

#include <atomic>
#include <exception>

// Resources compiled into the program must be registered by name from
// outside any namespace.
static void registerAppStyleResource()
{
    Q_INIT_RESOURCE(AppStyle);
}

namespace Ovrana {

namespace {

std::atomic<TServer *> s_instance{nullptr};

const char *const styleKey = "COvrStyle";
const QString resourceFileName = QStringLiteral("rcc/guiresourceDark.rcc");
const QString mainFrameSheet = QStringLiteral(":/ZovOzaz/Qss/Editor/MainFrame.qss");

// Children of the application object, deleted in this order at release.
const char *const namedChildren[] = {"MaterialTakedManager", "CollectionManager", "MaterialManager",
                                     "FileMgmtDatabase"};

void removeWritableFiles(const QString &folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Readable | QDir::Writable, QDir::Name);
    for (const QFileInfo &entry : entries)
        QFile::remove(entry.absoluteFilePath());
}

} // namespace

TServer::TServer(int &argc, char **argv, const QString &organization, const QString &application)
    : QApplication(argc, argv)
{
    setOrganizationName(organization);
    setApplicationName(application);
    registerTaskMetaType();
    registerAnalysisTypes();
    qRegisterMetaType<QEvent *>("QEvent*");
}

TServer::~TServer()
{
    setMainThreadRunner({});
    TServer *self = this;
    s_instance.compare_exchange_strong(self, nullptr);
    // Queued calls may hold the last reference to a picture whose clean-up
    // gives its blocks back to the caches below: they go while those exist.
    QCoreApplication::removePostedEvents(nullptr);
    d.reset();
}

TServer *TServer::instance()
{
    return s_instance.load();
}

bool TServer::init(const CommandLineOptions &options)
{
    d.reset();
    d = std::make_unique<TServerPrivate>(QCoreApplication::organizationName(), QCoreApplication::applicationName(),
                                         this);
    d->usersFolder = QDir::toNativeSeparators(QDir::cleanPath(publicFolder() + QStringLiteral(".."))
                                              + QLatin1Char('/'));
    d->options = options;
    if (d->options.toolFlag == 1)
        d->runMode = 1;

    if (d->runMode != 1 && !takeSingleInstanceGuard())
        return false;

    s_instance.store(this);
    setMainThreadRunner([this](std::function<void()> task) { return queueOnMain(std::move(task)); });

    d->delayedThread.start(QThread::NormalPriority);
    d->idleThread.start(QThread::IdlePriority);

    emptyCacheFolder();
    const QString cacheFolder = LocationsSetting::cacheFolder();
    d->dataCache.setStoragePath(cacheFolder);
    d->reportPixmaps.setStoragePath(cacheFolder);
    if (!d->dataCache.isDiskSpaceEnough())
        emit signalNoEnoughHardDiskSpace();

    createLogObject(&d->idleThread);
    configureLogging(LocationsSetting::logFilePath(productName() + QStringLiteral(".log")).toStdString());
    qInfo("log init.");

    startTaskRunners();

    addLibraryPath(LocationsSetting::pluginsFolder());
    qInfo("load plugin.");

    initLanguages();
    loadTranslators();

    new FileMgmtDatabase;
    if (!openLibraryDatabase())
        qWarning("openDatabase.");

    applyConfiguredFont();
    loadStyle();
    setWindowIcon(AppearanceSetting().windowIcon());
    {
        int script = 0;
        const int language = currentLanguage(&script);
        InternationalSetting::applyDefaultLocale(language, script);
    }
    initWidgetLibraryLocale();
    return true;
}

bool TServer::takeSingleInstanceGuard()
{
    // The library (database, cache, log) lies in the public data folder of
    // the user's home; whoever holds the lock in it owns them.
    if (d->singleInstanceGuard.tryAcquire())
        return true;
    qInfo().noquote() << "single instance guard:" << d->singleInstanceGuard.errorString();
    return false;
}

void TServer::emptyCacheFolder()
{
    const QString folder = LocationsSetting::cacheFolder();
    QDir dir(folder);
    if (!dir.exists()) {
        dir.mkpath(QStringLiteral("."));
        return;
    }
    // Hidden entries are not listed and stay.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (!QFile::remove(path) && !QDir(path).removeRecursively())
            qWarning().noquote() << "cache entry not removed:" << path;
    }
}

void TServer::startTaskRunners()
{
    auto *delayed = new DelayedProcesser;
    delayed->moveToThread(&d->delayedThread);
    connect(&d->delayedThread, &QThread::finished, delayed, &QObject::deleteLater);
    auto *idle = new IdleProcesser;
    idle->moveToThread(&d->idleThread);
    connect(&d->idleThread, &QThread::finished, idle, &QObject::deleteLater);
}

void TServer::release()
{
    qInfo("%s %s", "[SUCC]", "log release.");
    if (!d)
        return;
    if (!instance()) {
        d->workGroup.stop();
        return;
    }
    for (const char *name : namedChildren)
        delete findChild<QObject *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    removeWritableFiles(LocationsSetting::tempFolder());
    d->stopWorkers();
}

void TServer::initLanguages()
{
    initLanguages(LocationsSetting::translationsFolder());
}

void TServer::initLanguages(const QString &translationsFolder)
{
    QActionGroup *group = d->languageActions;
    const QList<QAction *> previous = group->actions();
    qDeleteAll(previous);

    const QStringList files = LanguageTable::translationFiles(translationsFolder);
    InternationalSetting international;
    int language = international.language();
    int script = international.script();
    const LanguageTable::Settlement settlement =
        files.isEmpty() ? LanguageTable::Settlement{} : d->languages.settle(files, language, script);
    if (settlement.fallback) {
        language = settlement.language;
        script = QLocale::AnyScript;
    }
    // Defaults and a fallback become stored values in one write: each write
    // of the settings file costs start-up a locked, synced replacement. A
    // store that refuses it keeps its old value: this run still uses the
    // settled one.
    d->settledLanguage = language;
    d->settledScript = script;
    d->settingsUnsaved = !international.setLanguage(language, script);
    if (files.isEmpty())
        return;

    group->setExclusive(true);
    for (const LanguageTable::Choice &choice : d->languages.choices(files, language, script)) {
        auto *action = new QAction(choice.info.nativeName, this);
        action->setCheckable(true);
        group->addAction(action);
        action->setChecked(choice.checked);
        action->setData(choice.info.language);
    }
}

void TServer::loadTranslators()
{
    loadTranslators(LocationsSetting::translationsFolder());
}

void TServer::loadTranslators(const QString &translationsFolder)
{
    qDeleteAll(d->translators);
    d->translators.clear();

    int script = 0;
    const int language = currentLanguage(&script);
    const QString selected = d->languages.selectedSuffix(language, script);
    const QStringList files =
        LanguageTable::filesEndingWith(LanguageTable::translationFiles(translationsFolder), selected);
    for (const QString &file : files) {
        auto *translator = new QTranslator;
        if (!translator->load(file, translationsFolder)) {
            qWarning().noquote() << "translation file not loaded:" << file;
            delete translator;
            continue;
        }
        installTranslator(translator);
        d->translators.append(translator);
    }
    handOverWidgetLibraryTexts();
}

void TServer::handOverWidgetLibraryTexts()
{
    TesselControl::CModalTipDialog::setConstStrings({tr("Confirm"), tr("UndoMerge"), tr("Close"), tr("Succeeded"),
                                                     tr("ErrorAWHJRPNI"), tr("Caution"), tr("Information")});
    TesselControl::RangeDateTimeEdit::m_beginPlaceholder = tr("All");
    TesselControl::RangeDateTimeEdit::m_endPlaceholder = tr("All");
    TesselControl::CCalendarTimeWidget::m_confirm = tr("Confirm");
    TesselControl::CCalendarTimeWidget::m_today = tr("Today");
    TesselControl::CCalendarTimeWidget::m_week = tr("ThisWeek");
    TesselControl::CBeginEndCalendarWidget::m_beginTitle = tr("StartTime");
    TesselControl::CBeginEndCalendarWidget::m_endTitle = tr("EndTime");
    TesselControl::CBeginEndCalendarWidget::m_currentError = tr("CurrentTimeInvalidbeymBcDyFi");
    TesselControl::CBeginEndCalendarWidget::m_endFutureError = tr("EndDateAfterTodaywQkRnTzPe");
    TesselControl::CBeginEndCalendarWidget::m_beginEndError = tr("EndTimeShallNotBeEarEUqSOeEc");
    TesselControl::CCalendarWidget::m_yearFormat =
        currentLanguage(nullptr) == QLocale::Chinese ? tr("Year") : QString();
    TesselControl::CMonthTimeEditPopup::setMonthFormat({tr("Jan"), tr("Feb"), tr("Mar"), tr("Apr"), tr("May"),
                                                        tr("Jun"), tr("Jul"), tr("Aug"), tr("Sep"), tr("Oct"),
                                                        tr("Nov"), tr("Dec")});
    TesselControl::CBaseDialog::setToolTipStrings({tr("Close"), tr("Minimize"), tr("Maximize"), tr("Restore")});
}

void TServer::loadStyle()
{
    loadStyle(LocationsSetting::applicationFolder());
}

void TServer::loadStyle(const QString &programFolder)
{
    QStyle *style = QStyleFactory::create(QLatin1String(styleKey));
    if (!style)
        qDebug("[scc][COvrApplication::LoadStyle]The COvrStyle does not exist.");
    else
        setStyle(style);

    QString styleSheet;
    QString folder = programFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    TesselControl::InitResource(folder + resourceFileName, styleSheet, false);

    registerAppStyleResource();
    QFile sheet(mainFrameSheet);
    if (sheet.open(QIODevice::ReadOnly))
        styleSheet += QString::fromUtf8(sheet.readAll());
    setStyleSheet(styleSheet);
}

void TServer::runOnMain(std::function<void()> task)
{
    queueOnMain([task = std::move(task)] {
        if (task)
            task();
    });
}

bool TServer::queueOnMain(std::function<void()> task)
{
    return QMetaObject::invokeMethod(this, "onExecOnMain", Qt::QueuedConnection,
                                     Q_ARG(std::function<void()>, std::move(task)));
}

void TServer::execOnMain(const std::string &callSiteKey, std::function<void()> task, bool idle)
{
    if (!task)
        return;
    queueOnMain([this, callSiteKey, task = std::move(task), idle]() mutable {
        coalesce(callSiteKey, std::move(task), idle);
    });
}

void TServer::coalesce(const std::string &callSiteKey, std::function<void()> task, bool idle)
{
    if (!d)
        return;
    std::deque<std::function<void()>> &pending = d->coalescedTasks[callSiteKey];
    if (pending.empty()) {
        auto drain = [this, callSiteKey] { drainCoalesced(callSiteKey); };
        // Without the free-time runner the drain would never come and the
        // call site would stay blocked; run it as a plain queued call then.
        if (idle && IdleProcesser::instance())
            postIdleTask(drain);
        else
            runOnMain(drain);
    }
    pending.push_back(std::move(task));
}

void TServer::drainCoalesced(const std::string &callSiteKey)
{
    if (!d)
        return;
    std::deque<std::function<void()>> &pending = d->coalescedTasks[callSiteKey];
    std::function<void()> latest;
    while (!pending.empty()) {
        latest = std::move(pending.front());
        pending.pop_front();
    }
    if (latest)
        latest();
}

void TServer::onExecOnMain(std::function<void()> func)
{
    cplusplusx::runGuardedTask(func, "TServer::onExecOnMain");
}

bool TServer::subscribe(int eventType, QObject *subscriber)
{
    if (eventType < 0 || !subscriber)
        return false;
    // A subscriber deleted before the queued call runs is not stored.
    QPointer<QObject> guarded(subscriber);
    return QMetaObject::invokeMethod(
        this, [this, eventType, guarded] { onSubscribeInner(eventType, guarded.data()); }, Qt::QueuedConnection);
}

void TServer::onSubscribeInner(int iEventType, QObject *pSubscriber)
{
    if (iEventType < 0 || !pSubscriber || !d)
        return;
    d->subscribers[iEventType].push_back(QPointer<QObject>(pSubscriber));
}

bool TServer::publish(QEvent *event)
{
    if (!event)
        return false;
    return QMetaObject::invokeMethod(this, "onPublish", Qt::QueuedConnection, Q_ARG(QEvent *, event));
}

void TServer::onPublish(QEvent *pEvent)
{
    if (!pEvent)
        return;
    // One event object serves every subscriber: each gets it delivered once,
    // in its own thread, and the last delivery deletes it.
    const std::shared_ptr<QEvent> event(pEvent);
    if (!d)
        return;
    const auto found = d->subscribers.find(event->type());
    if (found == d->subscribers.end())
        return;
    std::list<QPointer<QObject>> &subscribers = found->second;
    for (auto it = subscribers.begin(); it != subscribers.end();) {
        if (it->isNull()) {
            it = subscribers.erase(it);
            continue;
        }
        QPointer<QObject> subscriber = *it;
        QMetaObject::invokeMethod(
            subscriber.data(),
            [subscriber, event] {
                if (subscriber)
                    QCoreApplication::sendEvent(subscriber.data(), event.get());
            },
            Qt::QueuedConnection);
        ++it;
    }
}

int TServer::runMode() const
{
    return d ? d->runMode : 0;
}

void TServer::setRunMode(int mode)
{
    if (d)
        d->runMode = mode;
}

QString TServer::productName() const
{
    return d ? d->appInfo.productName() : QCoreApplication::applicationName();
}

QString TServer::organizationName() const
{
    return d ? d->appInfo.organizationName() : QCoreApplication::organizationName();
}

QStringList TServer::commandLineValues() const
{
    return d ? d->options.values : QStringList();
}

CommonFreeCache &TServer::commonFreeCache()
{
    return d->dataCache;
}

CommonFreeCache &TServer::reportPixmapCache()
{
    return d->reportPixmaps;
}

PixmapKeyCache &TServer::thumbnailCache()
{
    return d->thumbnailCache;
}

QCache<QString, std::vector<char>> &TServer::pictureBytesCache()
{
    return d->pictureBytesCache;
}

QActionGroup *TServer::languageActionGroup() const
{
    return d ? d->languageActions.data() : nullptr;
}

bool TServer::isCustomBranding() const
{
    return d ? d->appInfo.isCustomBranding() : true;
}

bool TServer::settingsUnsaved() const
{
    return d && d->settingsUnsaved;
}

QString TServer::settingsFile() const
{
    return QSettings(safeIniFormat(), QSettings::UserScope, QCoreApplication::organizationName(),
                     QCoreApplication::applicationName())
        .fileName();
}

int TServer::currentLanguage(int *script) const
{
    if (d && d->settledLanguage >= 0) {
        if (script)
            *script = d->settledScript;
        return d->settledLanguage;
    }
    const InternationalSetting international;
    if (script)
        *script = international.script();
    return international.language();
}

QLocale TServer::configuredLocale() const
{
    return InternationalSetting().locale();
}

bool TServer::defaultWindowSizeForScreen(QSize &size) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QSize preferred = defaultMainWindowSize();
    const QSize available = screen->geometry().size();
    size = preferred.width() <= available.width() && preferred.height() <= available.height() ? preferred : QSize();
    return true;
}

void TServer::applyConfiguredFont()
{
    setFont(AppearanceSetting().font());
}

void TServer::initWidgetLibraryLocale()
{
    TesselControl::InitGuiTextCodec(QTextCodec::codecForLocale());
    TesselControl::InitGuiLocale(configuredLocale());
}

bool TServer::showTextAsToolTip(QObject *receiver, QEvent *event)
{
    if (!receiver->property("toolTip").isNull() || receiver->inherits("QLineEdit"))
        return false;
    const QVariant text = receiver->property("text");
    const QVariant currentText = receiver->property("currentText");
    const QVariant &shown = !text.isNull() ? text : currentText;
    if (shown.isNull())
        return false;
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), shown.toString());
    return true;
}

bool TServer::notify(QObject *receiver, QEvent *event)
{
    try {
        if (event && receiver) {
            switch (event->type()) {
            case QEvent::ApplicationFontChange:
                return true;
            case QEvent::ToolTip:
                if (showTextAsToolTip(receiver, event))
                    return true;
                break;
            case QEvent::Show:
                if (receiver->isWidgetType()) {
                    auto *widget = static_cast<QWidget *>(receiver);
                    if (!widget->testAttribute(Qt::WA_Mapped))
                        widget->setAttribute(Qt::WA_Mapped);
                }
                break;
            default:
                break;
            }
        }
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        qCritical("Exception in event dispatch: %s", error.what());
    } catch (...) {
        qCritical("Unknown exception in event dispatch.");
    }
    return false;
}

} // namespace Ovrana
