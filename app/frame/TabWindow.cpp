#include "app/frame/TabWindow.h"

#include "app/frame/DockHeader.h"
#include "platform/tesselcontrol/CCheckMenu.h"
#include "senv/svc/util/WindowState.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Ovrana {

namespace {

struct ActionEntry
{
    const char *key;
    QKeySequence::StandardKey shortcut;
};

constexpr QKeySequence::StandardKey none = QKeySequence::UnknownKey;

// Index 0 stands for id 1.
const ActionEntry fileEntries[] = {
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "NewMaterialSetQaqrkuOqbv"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "TheImportMaterialAWcDQomDmM"), QKeySequence::Open},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "ImportIntoTheLibraryLfUiKRwN"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "ImportIntoTheFodderYpAmKvuqTD"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "AddToWorkingSetxccLHpjPUw"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "Cut"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "CutAllFootageBRkRzyWjjN"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "Copy"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "CopyAllMaterialsVBzIpSUaWT"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "Paste"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "CopyPathfVZQSYINZW"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "OpenYourFolderEuFKvUoBf"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "AnalysisOfTheyOFPbTHG"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "AnalyzeAllTheMateriargNdTLo"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "Refresh"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "Save"), QKeySequence::Save},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "SaveThePictureAsOnVyMtEt"), QKeySequence::SaveAs},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "ExportPicture"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "DerivedTemperatureMaCVqxhyJt"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "SaveAllDuMUUTgiDL"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "DeleteTheMaterial"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "DeleteAllMaterialsGtZYHuvJdQ"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "DeleteFootageCompletJPCIdwTW"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "DeletedMaterialSetXnWAeVyIEI"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "Rename"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "Close"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "AllClosedzAZGHgAFIe"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "FZFlDpuzyxCKkqWJdK"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "DeleteTag"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "QuitClient"), none},
};

const ActionEntry measurementEntries[] = {
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "RBxVoafXsFOEAhaIFT"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "PtgKWJYczWLecpXHRj"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "DeleteRulesyooPclxJDZ"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "ClearRulesDeQkUYcvYe"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "EditTheColorOfTheTemOHkOBWYd"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "GlobalRulePropertynTHuhGzCoq"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "DYhmjMhVaIilsJMOG"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "TemperatureMeasuremeFDbuAHK"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "TemperatureMeasuremefvffvjoS"), none},
};

const ActionEntry displayEntries[] = {
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "PseudoColorPatternTUnVmwsHhg"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "AGC"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "ImageAreaEnhancement"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "DisplayMode"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "SeniorEditornOlyJLpXlj"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "ImageParametersAreApLMpWHmqi"), none},
};

const ActionEntry viewEntries[] = {
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "FullScreen"), QKeySequence::FullScreen},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "RestoreTheDefaultLayoJREpPhi"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "ExpandAllYblGISYDxa"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "FoldAllhQBjnUhbYo"), none},
};

const ActionEntry configEntries[] = {
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "Language"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "YExzPoCoVjODPokuyw"), none},
};

const ActionEntry helpEntries[] = {
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "UserManual"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "UserFeedback"), none},
    {QT_TRANSLATE_NOOP("Ovrana::TabWindow", "About"), none},
};

template<std::size_t N>
const ActionEntry *entryAt(const ActionEntry (&entries)[N], int id)
{
    return id >= 1 && std::size_t(id) <= N ? &entries[id - 1] : nullptr;
}

const ActionEntry *entryOf(const std::string &key, int id)
{
    if (key == TabWindow::menuName<TabWindow::FileMenu>())
        return entryAt(fileEntries, id);
    if (key == TabWindow::menuName<TabWindow::MeasurementMenu>())
        return entryAt(measurementEntries, id);
    if (key == TabWindow::menuName<TabWindow::DisplayMenu>())
        return entryAt(displayEntries, id);
    if (key == TabWindow::menuName<TabWindow::ViewMenu>())
        return entryAt(viewEntries, id);
    if (key == TabWindow::menuName<TabWindow::ConfigMenu>())
        return entryAt(configEntries, id);
    if (key == TabWindow::menuName<TabWindow::HelpMenu>())
        return entryAt(helpEntries, id);
    return nullptr;
}

} // namespace

class TabWindowPrivate
{
public:
    QVBoxLayout *mainLayout = nullptr;
    QWidget *topWidget = nullptr;
    QWidget *bottomWidget = nullptr;
    QWidget *plainContent = nullptr;
    QHBoxLayout *contentLayout = nullptr;
    QFrame *dockBar = nullptr;
    QMainWindow *mainWindow = nullptr;
    QVBoxLayout *dockBarLayout = nullptr;
    QList<QDockWidget *> docks;

    // The content goes below the top widget, wherever that was set first.
    int contentIndex() const { return topWidget ? 1 : 0; }
};

TabWindow::TabWindow(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), d(new TabWindowPrivate)
{
    d->mainLayout = new QVBoxLayout(this);
    d->mainLayout->setObjectName(QStringLiteral("TabWindowVLayout"));
    d->mainLayout->setSpacing(0);
    d->mainLayout->setContentsMargins(0, 0, 0, 0);

    initMenu<FileMenu>(FileMenuCount);
    initMenu<MeasurementMenu>(MeasurementMenuCount);
    initMenu<DisplayMenu>(DisplayMenuCount);
    initMenu<ViewMenu>(ViewMenuCount);
    initMenu<ConfigMenu>(ConfigMenuCount);
    initMenu<HelpMenu>(HelpMenuCount);
}

TabWindow::~TabWindow()
{
    // The menus pop up from the main window's title bar and have no parent.
    qDeleteAll(m_menus);
}

QMenu *TabWindow::findMenu(const std::string &key) const
{
    return m_menus.value(key, nullptr);
}

QAction *TabWindow::findAction(const std::string &key, int id) const
{
    const auto menu = m_actions.constFind(key);
    return menu == m_actions.constEnd() ? nullptr : menu->value(id, nullptr);
}

void TabWindow::initMenu(const std::string &key, int count)
{
    if (QMenu *menu = findMenu(key)) {
        menu->clear();
        m_actions.remove(key);
    } else {
        auto *created = new TesselControl::CCheckMenu;
        created->setElidedOffset(146);
        m_menus.insert(key, created);
    }
    for (int id = 1; id < count; ++id)
        createAction(key, id)->setVisible(false);
}

QAction *TabWindow::createAction(const std::string &key, int id)
{
    QMenu *menu = findMenu(key);
    if (!menu)
        return nullptr;
    QAction *action = nullptr;
    if (const ActionEntry *entry = entryOf(key, id)) {
        const QString text = QCoreApplication::translate("Ovrana::TabWindow", entry->key);
        action = menu->addAction(text);
        action->setToolTip(text);
        if (entry->shortcut != QKeySequence::UnknownKey)
            action->setShortcuts(entry->shortcut);
    } else {
        action = menu->addAction(QStringLiteral("%1.%2").arg(QLatin1String(key.c_str())).arg(id));
    }
    // The menus pop up from the title bar and belong to no window: held by
    // the tab window too, the shortcuts of its actions work while it is shown.
    addAction(action);
    m_actions[key].insert(id, action);
    return action;
}

bool TabWindow::setContentWidget(QWidget *widget, int mode)
{
    if (!widget || d->plainContent || d->mainWindow)
        return false;
    if (mode == 0) {
        d->plainContent = widget;
        d->mainLayout->insertWidget(d->contentIndex(), widget);
        return true;
    }
    if (mode != 1)
        return false;

    d->contentLayout = new QHBoxLayout;
    d->contentLayout->setObjectName(QStringLiteral("TabWindowAreaHLayout"));
    d->contentLayout->setSpacing(0);
    d->contentLayout->setContentsMargins(0, 0, 0, 0);
    d->mainWindow = new QMainWindow;
    d->mainWindow->setCentralWidget(widget);

    d->dockBar = new QFrame;
    d->dockBar->setObjectName(QStringLiteral("DockBar"));
    d->dockBar->setFixedWidth(48);
    d->dockBar->setFrameShape(QFrame::Panel);
    d->dockBar->setFrameShadow(QFrame::Plain);
    d->dockBar->setLineWidth(1);
    d->dockBarLayout = new QVBoxLayout(d->dockBar);
    d->dockBarLayout->setObjectName(QStringLiteral("DockBarLayout"));
    d->dockBarLayout->setSpacing(0);
    d->dockBarLayout->setContentsMargins(0, 0, 0, 0);
    d->dockBarLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    d->contentLayout->addWidget(d->mainWindow);
    d->contentLayout->addWidget(d->dockBar);
    d->mainLayout->insertLayout(d->contentIndex(), d->contentLayout);
    return true;
}

bool TabWindow::setTopWidget(QWidget *widget)
{
    if (!widget || d->topWidget)
        return false;
    d->topWidget = widget;
    d->mainLayout->insertWidget(0, widget);
    return true;
}

bool TabWindow::setBottomWidget(QWidget *widget)
{
    if (!widget || d->bottomWidget)
        return false;
    d->bottomWidget = widget;
    d->mainLayout->addWidget(widget);
    return true;
}

QMainWindow *TabWindow::mainWindow() const
{
    return d->mainWindow;
}

QWidget *TabWindow::contentWidget() const
{
    if (d->plainContent)
        return d->plainContent;
    return d->mainWindow ? d->mainWindow->centralWidget() : nullptr;
}

DockHeader *TabWindow::addDockWidget(QDockWidget *dock, const QIcon &icon, const QString &toolTip)
{
    if (!dock || !d->mainWindow || !d->dockBar || !d->dockBarLayout)
        return nullptr;
    const int items = d->dockBarLayout->count();

    auto *button = new QPushButton(d->dockBar);
    button->setToolTip(toolTip);
    button->setFixedSize(48, 48);
    button->setIcon(icon);
    button->setIconSize(QSize(48, 48));
    button->setCheckable(true);
    button->setAutoFillBackground(true);
    QPalette shade = button->palette();
    shade.setColor(QPalette::Window, QColor(0, 0, 0, 100));
    button->setPalette(shade);
    d->dockBarLayout->insertWidget(items - 1, button);

    d->mainWindow->addDockWidget(Qt::RightDockWidgetArea, dock);
    d->docks.append(dock);
    connect(button, &QPushButton::toggled, this, [this, dock](bool checked) {
        if (checked)
            placeDockBack(dock);
    });

    auto *header = new DockHeader(dock);
    header->setBuddyButton(button);
    dock->setMinimumSize(288, 80);
    dock->setAllowedAreas(Qt::RightDockWidgetArea);
    connect(header, &DockHeader::signalResetDockerWidget, this, &TabWindow::onResetDockerWidget);
    return header;
}

void TabWindow::placeDockBack(QDockWidget *dock)
{
    QMainWindow *window = d->mainWindow;
    if (!dock || !window || !d->docks.contains(dock) || d->docks.size() > 3)
        return;

    QList<QDockWidget *> shown;
    for (QDockWidget *candidate : qAsConst(d->docks)) {
        // The dock itself is never its own neighbour: Qt cannot split a dock with itself.
        if (candidate != dock && candidate->isVisible() && !candidate->isFloating()
            && candidate->geometry().top() >= 0)
            shown.append(candidate);
    }
    std::stable_sort(shown.begin(), shown.end(), [](const QDockWidget *a, const QDockWidget *b) {
        return a->geometry().top() < b->geometry().top();
    });
    if (shown.isEmpty())
        return;
    QDockWidget *first = shown.first();

    if (shown.size() == 1) {
        // Hidden docks tabified with the one shown would drag the dock into
        // their tab group: take them out first.
        bool visibleTab = false;
        const QList<QDockWidget *> tabified = window->tabifiedDockWidgets(first);
        for (QDockWidget *tab : tabified) {
            if (tab->isHidden()) {
                window->removeDockWidget(tab);
                window->addDockWidget(Qt::RightDockWidgetArea, tab);
            } else {
                visibleTab = true;
            }
        }
        if (visibleTab) {
            window->tabifyDockWidget(first, dock);
            return;
        }
    }

    const int index = d->docks.indexOf(dock);
    if (index == 0) {
        window->splitDockWidget(first, dock, Qt::Vertical);
        window->splitDockWidget(dock, first, Qt::Vertical);
        return;
    }
    if (shown.size() == 1) {
        window->splitDockWidget(first, dock, Qt::Vertical);
        if (index < d->docks.indexOf(first))
            window->splitDockWidget(dock, first, Qt::Vertical);
        return;
    }
    QDockWidget *above = index < shown.size() ? shown.at(index - 1) : shown.last();
    window->splitDockWidget(above, dock, Qt::Vertical);
}

void TabWindow::onResetDockerWidget()
{
    if (!d->mainWindow)
        return;
    // A touch on the separator makes the dock area give back the room of
    // docks just hidden.
    auto *temporaryDock = new QDockWidget;
    d->mainWindow->addDockWidget(Qt::RightDockWidgetArea, temporaryDock);
    redockWidget(d->mainWindow, temporaryDock);
}

} // namespace Ovrana
