#include "app/frame/EditorMainFrame.h"

#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/frame/CoverPage.h"
#include "app/frame/DialogAbout.h"
#include "app/frame/FeedbackDialog.h"
#include "app/frame/FrameResources.h"
#include "app/frame/FramelessHelper.h"
#include "app/frame/LanguageChangedHintDialog.h"
#include "app/frame/TabWindow.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/ui/MaterialTakedAnalyze/MateTakedAnlyzWidgetMag.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/WorkAreaWidget.h"
#include "app/ui/SettingsNotStoredTip.h"
#include "app/ui/materialsMgmt/MaterialsMgmt.h"
#include "app/ui/materialsMgmt/MgmtStatusBar.h"
#include "platform/tesselcontrol/CCheckMenu.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CMarkTip.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "senv/svc/settings/AppearanceSetting.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/task/IdleProcesser.h"
#include "senv/svc/util/WindowState.h"


#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <limits>
#include <string>
#include <vector>

namespace Ovrana {

namespace {

std::atomic<EditorMainFrame *> s_instance{nullptr};

// The screen a stored window rectangle belongs to: the one under its centre,
// else the one it overlaps most, else the primary screen.
QScreen *screenOfRect(const QRect &rect)
{
    if (QScreen *under = QGuiApplication::screenAt(rect.center()))
        return under;
    QScreen *best = QGuiApplication::primaryScreen();
    qint64 bestArea = 0;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(rect);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = screen;
        }
    }
    return best;
}

// A rectangle stored on a larger screen, or at a smaller scale, is made to
// fit the available area of its screen: no smaller than it was where it
// fits, moved in where it reached past the edges.
QRect fittedIntoScreen(const QRect &stored)
{
    const QScreen *screen = screenOfRect(stored);
    const QRect room = screen ? screen->availableGeometry() : QRect();
    if (room.isEmpty() || stored.isEmpty())
        return stored;
    QRect fitted(stored.topLeft(), stored.size().boundedTo(room.size()));
    fitted.moveLeft(std::max(room.left(), std::min(fitted.left(), room.right() + 1 - fitted.width())));
    fitted.moveTop(std::max(room.top(), std::min(fitted.top(), room.bottom() + 1 - fitted.height())));
    return fitted;
}

const QString materialTabName = QStringLiteral("MATERIAL_MGMT");
const QString analysisTabName = QStringLiteral("FILE_ANALYSIS");
const QString badgeOverflowText = QStringLiteral("99+");

TServer *server()
{
    return qobject_cast<TServer *>(QCoreApplication::instance());
}

void logSuccess(const char *text)
{
    qInfo("%s %s", "[SUCC]", text);
}

// A badge count as a number: non-numeric text counts 0, and a count too
// long for 64 bits is as good as any count above 99.
qint64 badgeCountOf(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (ok)
        return value;
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(trimmed).hasMatch() ? std::numeric_limits<qint64>::max() / 4 : 0;
}

} // namespace

class EditorMainFramePrivate
{
public:
    CoverPage *cover = nullptr;
    PreferencesDialog *preferences = nullptr;
    std::vector<std::function<bool()>> willQuitHandlers;
};

EditorMainFrame::EditorMainFrame(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint), d(new EditorMainFramePrivate)
{
    initFrameResources();
    s_instance.store(this);
}

EditorMainFrame::~EditorMainFrame()
{
    leaveAnalysisTab();
    d.reset();
    EditorMainFrame *self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

EditorMainFrame *EditorMainFrame::instance()
{
    return s_instance.load();
}

int EditorMainFrame::runMode() const
{
    return server() ? server()->runMode() : 0;
}

void EditorMainFrame::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("EditorMainFrameClass"));
    resize(884, 955);
    setAutoFillBackground(false);

    m_gridLayout = new QGridLayout(this);
    m_gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_gridLayout->setSpacing(0);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);

    m_backFrame = new QFrame(this);
    m_backFrame->setObjectName(QStringLiteral("backFrame"));
    m_backFrame->setFrameShape(QFrame::NoFrame);
    m_backFrame->setFrameShadow(QFrame::Plain);
    m_backFrame->setLineWidth(0);
    m_verticalLayout = new QVBoxLayout(m_backFrame);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_mainTitle = new QFrame(m_backFrame);
    m_mainTitle->setObjectName(QStringLiteral("MainTitle"));
    m_mainTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_mainTitle->setMinimumSize(0, 40);
    m_mainTitle->setMaximumSize(16777215, 40);
    m_mainTitle->setFrameShape(QFrame::Box);
    m_mainTitle->setFrameShadow(QFrame::Plain);
    m_mainTitle->setLineWidth(1);
    m_horizontalLayout2 = new QHBoxLayout(m_mainTitle);
    m_horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_horizontalLayout2->setSpacing(4);
    m_horizontalLayout2->setContentsMargins(20, 0, 4, 0);

    m_pLogoLabel = new QLabel(m_mainTitle);
    m_pLogoLabel->setObjectName(QStringLiteral("pLogoLabel"));
    m_pLogoLabel->setFixedSize(114, 24);
    m_pLogoLabel->setScaledContents(true);
    m_horizontalLayout2->addWidget(m_pLogoLabel);
    m_horizontalLayout2->addItem(new QSpacerItem(24, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    m_menuBarLayout = new QHBoxLayout;
    m_menuBarLayout->setObjectName(QStringLiteral("menuBarLayout"));
    m_menuBarLayout->setSpacing(0);
    m_menuBarLayout->setContentsMargins(0, -1, -1, -1);
    auto makeMenuButton = [this](const char *name) {
        auto *button = new QPushButton(m_mainTitle);
        button->setObjectName(QLatin1String(name));
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        button->setMinimumSize(68, 32);
        button->setMaximumSize(128, 32);
        m_menuBarLayout->addWidget(button);
        return button;
    };
    m_filesBtn = makeMenuButton("FilesBtn");
    m_measureBtn = makeMenuButton("MeasureBtn");
    m_imageBtn = makeMenuButton("ImageBtn");
    m_viewBtn = makeMenuButton("ViewBtn");
    m_pContentBtn = makeMenuButton("pContentBtn");
    m_setBtn = makeMenuButton("SetBtn");
    m_helpBtn = makeMenuButton("HelpBtn");
    m_showLabel = new TesselControl::CLabel(m_mainTitle);
    m_showLabel->setObjectName(QStringLiteral("ShowLabel"));
    m_showLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_showLabel->setFixedHeight(32);
    m_menuBarLayout->addWidget(m_showLabel);
    m_horizontalLayout2->addLayout(m_menuBarLayout);
    m_horizontalLayout2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto makeWindowButton = [this](const char *name, const char *icon) {
        auto *button = new TesselControl::CIconPushButton(m_mainTitle);
        button->setObjectName(QLatin1String(name));
        button->setIcon(QIcon(QLatin1String(icon)));
        m_horizontalLayout2->addWidget(button);
        return button;
    };
    m_pMinWinBtn = makeWindowButton("pMinWinBtn", ":/Editor/Button/Images/Button/window_min.svg");
    m_pMaxWinBtn = makeWindowButton("pMaxWinBtn", ":/Editor/Button/Images/Button/window_max.svg");
    m_pMaxWinBtn->setMinimumSize(0, 0);
    m_pMaxWinBtn->setMaximumSize(16777215, 16777215);
    m_pCloseWinBtn = makeWindowButton("pCloseWinBtn", ":/Editor/Button/Images/Button/window_close.svg");
    m_verticalLayout->addWidget(m_mainTitle);

    m_mainTab = new QTabWidget(m_backFrame);
    m_mainTab->setObjectName(QStringLiteral("MainTab"));
    m_mainTab->setTabPosition(QTabWidget::West);
    m_mainTab->setIconSize(QSize(24, 24));
    m_verticalLayout->addWidget(m_mainTab);
    m_gridLayout->addWidget(m_backFrame, 0, 0);

    retranslateUi();
    m_mainTab->setCurrentIndex(-1);
}

void EditorMainFrame::retranslateUi()
{
    setWindowTitle(QCoreApplication::translate("EditorMainFrameClass", "EditorMainFrame"));
    m_pLogoLabel->setText(QString());
    m_filesBtn->setText(QCoreApplication::translate("EditorMainFrameClass", "Files"));
    m_measureBtn->setText(QCoreApplication::translate("EditorMainFrameClass", "HfJFGcBWkXoxRVXSW"));
    m_imageBtn->setText(QCoreApplication::translate("EditorMainFrameClass", "Image"));
    m_viewBtn->setText(QCoreApplication::translate("EditorMainFrameClass", "View"));
    m_pContentBtn->setText(QCoreApplication::translate("EditorMainFrameClass", "ContentFPJWQHEQ"));
    m_setBtn->setText(QCoreApplication::translate("EditorMainFrameClass", "SetUpThekMNhqVNpTSQdmusJ"));
    m_helpBtn->setText(QCoreApplication::translate("EditorMainFrameClass", "Help"));
    m_showLabel->setText(QString());
}

void EditorMainFrame::init()
{
    setupUi();
    setWindowTitle(server() ? server()->productName() : QCoreApplication::applicationName());
    setWindowIcon(QApplication::windowIcon());
    // The title logo ships at the size it is shown (and twice that for high
    // DPI): decoding the full-size brand picture took a good part of start-up.
    // Named as PNG, it is read without loading every image format plug-in to
    // guess its format.
    const bool highDpi = devicePixelRatioF() > 1.0;
    QPixmap logo(highDpi ? QStringLiteral(":/Editor/Images/NorvaleLogoTitle@2x.png")
                         : QStringLiteral(":/Editor/Images/NorvaleLogoTitle.png"),
                 "PNG");
    logo.setDevicePixelRatio(highDpi ? 2.0 : 1.0);
    m_pLogoLabel->setPixmap(logo);
    m_mainTab->tabBar()->setAutoHide(true);
    hideMenuButtons();
    restoreWindowGeometry(this);

    m_frameless = new FramelessHelper(this);
    m_frameless->setResizeBorders(QMargins(3, 3, 3, 3));
    m_frameless->setMaximizedOverhang(QMargins(3, 3, 3, 3));
    connect(m_pCloseWinBtn, &QPushButton::clicked, this, &EditorMainFrame::onWillQuitClient);
    connect(m_pMaxWinBtn, &QPushButton::clicked, m_frameless, &FramelessHelper::onMaximizeActionTriggered);
    connect(m_pMinWinBtn, &QPushButton::clicked, m_frameless, &FramelessHelper::onMinimizeActionTriggered);

    QTimer::singleShot(0, this, &EditorMainFrame::deferredInit);
}

void EditorMainFrame::deferredInit()
{
    m_frameless->setCaptionWidget(m_mainTitle);
    m_frameless->addCaptionItem(m_pLogoLabel);
    m_frameless->addCaptionItem(m_showLabel);
    logSuccess("EditorMainFrame init begin.");

    const QPointer<EditorMainFrame> self(this);
    postIdleTask([self] {
        if (self)
            self->preferencesDialog();
    });
    d->cover = new CoverPage(this);

    initTabWindows();
    logSuccess("initTabWindows finished.");
    connect(m_mainTab, &QTabWidget::currentChanged, this, &EditorMainFrame::onCurrentTabChanged);
    activateTabAt(0);

    m_exportReportWidget = new ExportReportWidget(this);
    m_verticalLayout->addWidget(m_exportReportWidget);
    m_exportReportWidget->hide();
    postIdleTask([self] {
        if (self && self->m_exportReportWidget)
            self->m_exportReportWidget->initialize();
    });
    m_pContentBtn->hide();
    // Said once, at start: every later change of a setting would be lost.
    if (server() && server()->settingsUnsaved())
        showMessageTip(tr("SettingsCannotBeSaved%1").arg(QDir::toNativeSeparators(server()->settingsFile())), 2, true, 0);
    logSuccess("EditorMainFrame init finished.");
}

void EditorMainFrame::initTabWindows()
{
    if (runMode() != 1) {
        auto *window = new TabWindow;
        QIcon icon;
        icon.addFile(QStringLiteral(":/Editor/Tab/Images/Tab/common_folder.svg"), QSize(), QIcon::Normal, QIcon::Off);
        icon.addFile(QStringLiteral(":/Editor/Tab/Images/Tab/common_folder.svg"), QSize(), QIcon::Selected, QIcon::Off);
        addTab(window, icon, materialTabName);
        m_materialsMgmt = new MaterialsMgmt(this);
        m_materialsMgmt->initUi();
        m_materialsMgmt->initPanels();
        window->setContentWidget(m_materialsMgmt, 0);
        m_mgmtStatusBar = new MgmtStatusBar;
        logSuccess("MgmtStatusBar create finished.");
        window->setBottomWidget(m_mgmtStatusBar);
        connect(m_materialsMgmt, &MaterialsMgmt::signalSelectedNumChanged, m_mgmtStatusBar,
                &MgmtStatusBar::onUpdateSelectedNum);
        initTitleBarMenus(window);
        logSuccess("MaterialsMgmt Tab Finished.");
        m_mainTab->setCurrentIndex(0);
    }
    const QPointer<EditorMainFrame> self(this);
    QTimer::singleShot(0, this, [self] {
        postIdleTask([self] {
            if (self)
                self->initFileAnalysisTab();
        });
    });
}

void EditorMainFrame::initFileAnalysisTab()
{
    if (m_analysisWindow)
        return;
    auto *window = new TabWindow;
    m_analysisWindow = new MateTakedAnlyzWidgetMag(this);
    m_analysisWindow->initMenus(window);
    m_analysisWindow->initDockWidgets(window);

    QIcon icon;
    icon.addFile(QStringLiteral(":/Editor/Tab/Images/Tab/common_analysis.svg"), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(":/Editor/Tab/Images/Tab/common_analysis_sel.svg"), QSize(), QIcon::Selected, QIcon::On);
    addTab(window, icon, analysisTabName);
    initTitleBarMenus(window);
    logSuccess("FileAnalysisTab Tab Finished.");

    connectWorkCollection(runMode() == 1);
}

void EditorMainFrame::connectWorkCollection(bool toolMode)
{
    // Tool mode shows its title whether or not a work collection exists.
    const QStringList pictures = toolMode ? showToolModeTitle() : QStringList();

    auto *manager = qApp->findChild<CollectionManager *>(QStringLiteral("CollectionManager"), Qt::FindDirectChildrenOnly);
    TakedCollection *work = manager ? manager->getWorkCollection() : nullptr;
    if (!work)
        return;
    connect(work, &TakedCollection::signalMaterialsBatchParseBegin, m_analysisWindow,
            &MateTakedAnlyzWidgetMag::onMaterialBatchParseBegin);
    connect(work, &TakedCollection::signalMaterialParseStart, m_analysisWindow,
            &MateTakedAnlyzWidgetMag::onMaterialParseStart);
    connect(work, &TakedCollection::signalMaterialParseFinish, m_analysisWindow,
            &MateTakedAnlyzWidgetMag::onMaterialParseFinish);
    connect(work, &TakedCollection::signalMaterialsBatchParseEnd, m_analysisWindow,
            &MateTakedAnlyzWidgetMag::onMaterialsBatchParseEnd);

    if (!toolMode) {
        const QPointer<MaterialsMgmt> library(m_materialsMgmt);
        postIdleTask([library] {
            if (library)
                library->initLocalFileTab();
        });
        return;
    }
    if (pictures.isEmpty())
        return;
    std::vector<std::string> paths;
    for (const QString &picture : pictures)
        paths.push_back(picture.toStdString());
    if (!work->addMaterialsByPath(paths))
        qDebug() << "addMaterials failed.";
}

QStringList EditorMainFrame::showToolModeTitle()
{
    setTitleLabelMode(true);
    const QStringList pictures = toolModePictures(server() ? server()->commandLineValues() : QStringList());
    m_showLabel->setText(toolModeTitle(pictures, QDateTime::currentDateTime()));
    return pictures;
}

QStringList EditorMainFrame::toolModePictures(const QStringList &commandLineValues)
{
    QStringList pictures;
    for (const QString &value : commandLineValues) {
        // A lone path after the tool option arrives with the option itself.
        if (value != QLatin1String("-t") && value != QLatin1String("--Tool"))
            pictures.append(value);
    }
    return pictures;
}

QString EditorMainFrame::toolModeTitle(const QStringList &pictures, const QDateTime &startTime)
{
    const QString title = pictures.size() == 1 ? pictures.first()
                        : pictures.isEmpty()   ? QString()
                                               : QFileInfo(pictures.first()).path();
    return title + QLatin1Char(' ') + startTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool EditorMainFrame::addTab(TabWindow *window, const QIcon &icon, const QString &name)
{
    window->setObjectName(name);
    const int index = m_mainTab->addTab(window, icon, QString());
    if (name == materialTabName) {
        m_mainTab->setTabToolTip(index, tr("MaterialManagement"));
    } else if (name == analysisTabName) {
        m_mainTab->setTabToolTip(index, tr("MaterialAnalysisFVDWaXdAy"));
        addAnalysisBadgeCount(m_badgeText);
    } else {
        m_mainTab->setTabToolTip(index, tr("Unknown"));
    }
    return true;
}

void EditorMainFrame::initTitleBarMenus(TabWindow *window)
{
    if (!window)
        return;
    QAction *quit = window->getAction<TabWindow::FileMenu>(30);
    quit->setVisible(true);
    quit->setShortcuts(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &EditorMainFrame::onWillQuitClient);

    initAboutAndLanguageMenus(window);

    if (!(server() ? server()->isCustomBranding() : true)) {
        QAction *feedback = window->getAction<TabWindow::HelpMenu>(2);
        feedback->setIcon(QIcon(QStringLiteral(":/Editor/TitleBar/Images/TitleBar/icon_feedback_nor.svg")));
        feedback->setVisible(true);
        connect(feedback, &QAction::triggered, this, [this] {
            FeedbackDialog dialog(this);
            dialog.exec();
        });
        QAction *manual = window->getAction<TabWindow::HelpMenu>(1);
        manual->setShortcut(QKeySequence(Qt::Key_F1));
        manual->setIcon(QIcon(QStringLiteral(":/Editor/TitleBar/Images/TitleBar/icon_usermanual_nor.svg")));
        manual->setVisible(true);
        connect(manual, &QAction::triggered, this, &EditorMainFrame::openUserManual);
    }

    QAction *preferences = window->getAction<TabWindow::ConfigMenu>(2);
    preferences->setVisible(true);
    connect(preferences, &QAction::triggered, this, &EditorMainFrame::showPreferences);
}

void EditorMainFrame::initAboutAndLanguageMenus(TabWindow *window)
{
    if (!window)
        return;
    QAction *about = window->getAction<TabWindow::HelpMenu>(3);
    about->setIcon(QIcon(QStringLiteral(":/Editor/TitleBar/Images/TitleBar/icon_about_nor.svg")));
    about->setVisible(true);
    connect(about, &QAction::triggered, this, [this] {
        DialogAbout dialog(this);
        dialog.exec();
    });

    QAction *language = window->getAction<TabWindow::ConfigMenu>(1);
    language->setVisible(true);
    auto *languages = new TesselControl::CCheckMenu;
    // The tab window's menu owns the submenu's lifetime through the action.
    connect(language, &QObject::destroyed, languages, &QObject::deleteLater);
    QActionGroup *group = server() ? server()->languageActionGroup() : nullptr;
    if (group)
        languages->addActions(group->actions());
    language->setMenu(languages);
    if (group && !m_languageConnected) {
        connect(group, &QActionGroup::triggered, this, &EditorMainFrame::onLanguageActionTriggered);
        m_languageConnected = true;
    }
}

void EditorMainFrame::showPreferences()
{
    PreferencesDialog *dialog = preferencesDialog();
    if (!m_exportReportWidget)
        return;
    dialog->showPage(m_exportReportWidget->templateChoice().flag3);
    if (dialog->exec() == QDialog::Accepted)
        dialog->onConfirmBtnClicked();
    else
        dialog->onCancelBtnClicked();
}

QList<QPushButton *> EditorMainFrame::menuButtons() const
{
    QList<QPushButton *> buttons;
    for (int i = 0; m_menuBarLayout && i < m_menuBarLayout->count(); ++i) {
        if (auto *button = qobject_cast<QPushButton *>(m_menuBarLayout->itemAt(i)->widget()))
            buttons.append(button);
    }
    return buttons;
}

void EditorMainFrame::putTabMenusOnButtons(TabWindow *window)
{
    m_filesBtn->setMenu(window->getMenu<TabWindow::FileMenu>());
    m_measureBtn->setMenu(window->getMenu<TabWindow::MeasurementMenu>());
    m_imageBtn->setMenu(window->getMenu<TabWindow::DisplayMenu>());
    m_viewBtn->setMenu(window->getMenu<TabWindow::ViewMenu>());
    m_setBtn->setMenu(window->getMenu<TabWindow::ConfigMenu>());
    m_helpBtn->setMenu(window->getMenu<TabWindow::HelpMenu>());
}

void EditorMainFrame::activateTabAt(int index)
{
    TabWindow *window = tabWindowAt(index);
    if (!window) {
        hideMenuButtons();
        return;
    }
    putTabMenusOnButtons(window);
    for (QPushButton *button : menuButtons()) {
        QMenu *menu = button->menu();
        if (!menu)
            continue;
        bool anyVisible = false;
        for (const QAction *action : menu->actions())
            anyVisible = anyVisible || action->isVisible();
        button->setVisible(anyVisible);
    }
    m_pContentBtn->hide();
    activateTab(window);
}

bool EditorMainFrame::activateTab(QObject *tabWindow)
{
    if (!tabWindow)
        return false;
    if (tabWindow == m_activeTabWindow)
        return true;
    if (tabWindow->objectName() == materialTabName)
        leaveAnalysisTab();
    else if (tabWindow->objectName() == analysisTabName)
        enterAnalysisTab();
    m_activeTabWindow = tabWindow;
    return true;
}

void EditorMainFrame::leaveAnalysisTab()
{
    auto *active = qobject_cast<TabWindow *>(m_activeTabWindow);
    if (!active || active->objectName() != analysisTabName)
        return;
    if (QMainWindow *inner = active->mainWindow())
        UIRecord().setDockState(inner->saveState(0));
    if (m_analysisWindow)
        m_analysisWindow->hideDocks();
}

void EditorMainFrame::enterAnalysisTab()
{
    auto *analysis = qobject_cast<TabWindow *>(findTabWindow(analysisTabName));
    if (!analysis)
        return;
    if (QMainWindow *inner = analysis->mainWindow()) {
        AppearanceSetting appearance;
        if (appearance.dockState().isEmpty())
            appearance.setDockState(inner->saveState(0));
        restoreMainWindowState(inner, UIRecord().dockState(), 0);
    }
    if (m_analysisWindow)
        m_analysisWindow->showDocks();
}

void EditorMainFrame::onCurrentTabChanged(int tabIndex)
{
    activateTabAt(tabIndex);
    TabWindow *window = tabWindowAt(tabIndex);
    if (window && window->objectName() == analysisTabName)
        clearAnalysisBadge();
}

void EditorMainFrame::hideMenuButtons()
{
    for (QPushButton *button : menuButtons())
        button->hide();
}

void EditorMainFrame::setTitleLabelMode(bool titleLabel)
{
    for (QPushButton *button : menuButtons())
        button->setVisible(!titleLabel);
    m_showLabel->setVisible(titleLabel);
}

void EditorMainFrame::saveWindowGeometry(QWidget *widget)
{
    if (widget)
        AppearanceSetting().setMainWindowGeometry(QRect(widget->pos(), widget->size()));
}

void EditorMainFrame::restoreWindowGeometry(QWidget *widget)
{
    if (widget)
        widget->setGeometry(fittedIntoScreen(AppearanceSetting().mainWindowGeometry()));
}

void EditorMainFrame::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_pressPosition = event->globalPos() - pos();
    }
    QWidget::mousePressEvent(event);
}

void EditorMainFrame::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPos() - m_pressPosition);
    QWidget::mouseMoveEvent(event);
}

void EditorMainFrame::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

bool EditorMainFrame::event(QEvent *event)
{
    return QWidget::event(event);
}

bool EditorMainFrame::askWillQuitHandlers()
{
    for (const std::function<bool()> &stored : d->willQuitHandlers) {
        std::function<bool()> handler = stored;
        if (handler && !handler())
            return false;
    }
    return true;
}

bool EditorMainFrame::onWillQuitClient()
{
    if (!askWillQuitHandlers())
        return false;
    m_quitApproved = true;
    const bool closed = close();
    m_quitApproved = false;
    return closed;
}

void EditorMainFrame::closeEvent(QCloseEvent *event)
{
    // The window system's close command must not skip what the handlers guard.
    if (!m_quitApproved && !askWillQuitHandlers()) {
        event->ignore();
        return;
    }
    saveWindowGeometry(this);
    event->accept();
    // The report goes with the window: an export under way ends at once
    // rather than hold the program up, and leaves no half-written file.
    if (m_exportReportWidget)
        m_exportReportWidget->cancelExport();
    // The program ends with its main window: a window left open elsewhere
    // would keep it running unseen.
    for (QWidget *other : QApplication::topLevelWidgets()) {
        if (other != this && other->isVisible() && !qobject_cast<EditorMainFrame *>(other))
            other->close();
    }
}

QObject *EditorMainFrame::findTabWindow(const QString &name) const
{
    for (int i = 0; m_mainTab && i < m_mainTab->count(); ++i) {
        QWidget *window = m_mainTab->widget(i);
        if (window && window->objectName() == name)
            return window;
    }
    return nullptr;
}

TabWindow *EditorMainFrame::tabWindowAt(int index) const
{
    return m_mainTab ? qobject_cast<TabWindow *>(m_mainTab->widget(index)) : nullptr;
}

QString EditorMainFrame::currentTabName() const
{
    QWidget *current = m_mainTab ? m_mainTab->currentWidget() : nullptr;
    return current ? current->objectName() : QString();
}

void EditorMainFrame::switchToTab(const QString &name)
{
    auto *window = qobject_cast<QWidget *>(findTabWindow(name));
    if (!window)
        return;
    m_mainTab->setCurrentWidget(window);
    activateTab(window);
}

void EditorMainFrame::refreshAnalysisTab()
{
    if (currentTabName() != analysisTabName)
        return;
    auto *window = qobject_cast<TabWindow *>(findTabWindow(analysisTabName));
    if (auto *workArea = window ? qobject_cast<WorkAreaWidget *>(window->contentWidget()) : nullptr)
        workArea->reselectCurrentMaterial();
}

ExportReportWidget *EditorMainFrame::exportReportWidget() const
{
    return m_exportReportWidget;
}

void EditorMainFrame::setReportMode(bool reportMode)
{
    if (!m_exportReportWidget)
        return;
    const bool toolMode = runMode() == 1;
    if (reportMode) {
        m_mainTab->hide();
        m_exportReportWidget->show();
        m_measureBtn->hide();
        m_imageBtn->hide();
        m_viewBtn->hide();
        m_filesBtn->setMenu(m_exportReportWidget->primaryMenu());
        if (!toolMode) {
            m_pContentBtn->setMenu(m_exportReportWidget->secondaryMenu());
            m_pContentBtn->show();
        } else {
            m_pContentBtn->hide();
        }
        return;
    }

    m_exportReportWidget->hide();
    m_mainTab->show();
    if (toolMode) {
        setTitleLabelMode(true);
        return;
    }
    const int index = m_mainTab->currentIndex();
    if (index == 0) {
        m_measureBtn->hide();
        m_imageBtn->hide();
        m_viewBtn->show();
    } else if (index == 1) {
        m_measureBtn->show();
        m_imageBtn->show();
        m_viewBtn->show();
    }
    m_setBtn->show();
    m_helpBtn->show();
    if (TabWindow *current = tabWindowAt(index))
        putTabMenusOnButtons(current);
    m_pContentBtn->hide();
}

QFuture<void> EditorMainFrame::runUnderCover(std::function<void()> task)
{
    CoverPage *cover = d->cover;
    if (!cover || !task)
        return QFuture<void>();
    // The cover reports the task's start and end itself.
    return cover->runTask([task] {
        // An exception must neither kill the pool's worker nor leave the
        // window covered for good.
        try {
            task();
        } catch (const std::exception &error) {
            qCritical() << "[FAIL] task under cover threw:" << error.what();
        } catch (...) {
            qCritical() << "[FAIL] task under cover threw an unknown exception.";
        }
    });
}

void EditorMainFrame::addCoverProgress(int step)
{
    EditorMainFrame *frame = instance();
    if (frame && frame->d && frame->d->cover)
        frame->d->cover->addProgress(static_cast<unsigned int>(step));
}

void EditorMainFrame::setCoverProgress(int value)
{
    EditorMainFrame *frame = instance();
    if (frame && frame->d && frame->d->cover)
        frame->d->cover->setProgress(static_cast<unsigned int>(value));
}

void EditorMainFrame::addWillQuitHandler(std::function<bool()> handler)
{
    d->willQuitHandlers.push_back(std::move(handler));
}

void EditorMainFrame::addAnalysisBadgeCount(const QString &count)
{
    if (m_badgeText != badgeOverflowText && !count.isEmpty()) {
        const qint64 sum = badgeCountOf(m_badgeText) + badgeCountOf(count);
        m_badgeText = sum < 100 ? QString::number(qMax<qint64>(sum, 0)) : badgeOverflowText;
    }
    if (!m_badge) {
        m_badge = new TesselControl::CMarkTip(this);
        m_badge->setGeometry(24, 100, 12, 12);
        m_badgeTabButton = new QLabel(m_badge);
        m_mainTab->tabBar()->setTabButton(1, QTabBar::RightSide, m_badgeTabButton);
        m_badge->setMarkMode(1);
        m_badge->setMarkColor(QColor(7, 141, 245, 255));
    }
    m_badge->setMarkText(m_badgeText, Qt::white);
    m_badge->setVisible(!m_badgeText.isEmpty());
}

void EditorMainFrame::clearAnalysisBadge()
{
    m_badgeText.clear();
    if (m_badge) {
        m_badge->setMarkText(m_badgeText, Qt::white);
        m_badge->hide();
    }
}

QString EditorMainFrame::analysisBadgeText() const
{
    return m_badgeText;
}

void EditorMainFrame::setTabBarEnabled(bool enabled)
{
    m_mainTab->tabBar()->setEnabled(enabled);
}

PreferencesDialog *EditorMainFrame::preferencesDialog()
{
    if (!d->preferences)
        d->preferences = new PreferencesDialog(this);
    return d->preferences;
}

MateTakedAnlyzWidgetMag *EditorMainFrame::analysisWindow() const
{
    return m_analysisWindow;
}

void EditorMainFrame::openUserManual()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString name = InternationalSetting().language() == QLocale::Chinese ? QString::fromUtf8("用户手册.pdf")
                                                                               : QStringLiteral("User Manual.pdf");
    const QFileInfo manual(folder + name);
    if (manual.exists() && manual.isFile() && manual.suffix() == QLatin1String("pdf")
        && QDesktopServices::openUrl(QUrl::fromLocalFile(manual.absoluteFilePath())))
        return;
    TesselControl::CModalTipDialog tip(this);
    tip.setDialogModel(2);
    tip.setContentText(tr("OpeningUserManualFaiLoqtGRv"));
    tip.exec();
}

int EditorMainFrame::chineseScriptOf(const QAction *languageAction)
{
    if (!languageAction || languageAction->data().toInt() != QLocale::Chinese)
        return QLocale::AnyScript;
    return languageAction->text() == QString::fromUtf8("简体中文") ? QLocale::SimplifiedHanScript
                                                                 : QLocale::TraditionalHanScript;
}

void EditorMainFrame::checkCurrentLanguageAction()
{
    QActionGroup *group = server() ? server()->languageActionGroup() : nullptr;
    if (!group)
        return;
    const QLocale current;
    for (QAction *action : group->actions()) {
        const int language = action->data().toInt();
        if (language == current.language()
            && (language != QLocale::Chinese || chineseScriptOf(action) == current.script())) {
            action->setChecked(true);
            return;
        }
    }
}

void EditorMainFrame::onLanguageActionTriggered()
{
    QActionGroup *group = server() ? server()->languageActionGroup() : nullptr;
    QAction *picked = group ? group->checkedAction() : nullptr;
    if (!picked)
        return;
    const int language = picked->data().toInt();
    const int script = chineseScriptOf(picked);
    const QLocale current;
    if (language == current.language() && (language != QLocale::Chinese || script == current.script()))
        return;

    LanguageChangedHintDialog dialog(language, script, this);
    bool later = false;
    connect(dialog.GetCancelBtn(), &QPushButton::clicked, &dialog, [&later] { later = true; });
    dialog.setFocus();
    const int result = dialog.exec();
    dialog.close();
    if (result == QDialog::Accepted) {
        if (!InternationalSetting().setLanguage(language, script)) {
            // Restarting now would come back in the old language.
            showSettingsNotStoredTip(this);
            picked->setChecked(false);
            checkCurrentLanguageAction();
            return;
        }
        // Quitting asks the will-quit handlers like any other way out.
        QTimer::singleShot(0, this, &EditorMainFrame::onWillQuitClient);
        return;
    }
    picked->setChecked(false);
    checkCurrentLanguageAction();
    if (later && !InternationalSetting().setLanguage(language, script))
        showSettingsNotStoredTip(this);
}

int showModalTip(const QString &title, const QString &text, int model, int size)
{
    TesselControl::CModalTipDialog tip(EditorMainFrame::instance());
    tip.setCloseBtnVisible(true);
    tip.setDialogSize(size);
    tip.setDialogModel(model);
    tip.setContentTitle(title);
    tip.setContentText(text);
    return tip.exec();
}

void showMessageTip(const QString &text, int state, bool closable, int timeOut)
{
    EditorMainFrame *frame = EditorMainFrame::instance();
    if (!frame)
        return;
    auto *message = new TesselControl::CNomalMessage(frame);
    message->setState(state);
    message->setMsgText(text);
    message->setCloseEable(closable);
    message->setTimeOut(timeOut);
    message->customMove(QPoint((frame->width() - message->width()) / 2, 64));
    message->show();
}

} // namespace Ovrana
