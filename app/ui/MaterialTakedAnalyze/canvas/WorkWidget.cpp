/*
 * Lays out the diagram and the palette bar, passes the diagram's signals on, turns stored rules
 * into drawable items and switches full screen on and off. The constructor builds the child
 * widgets; init has to follow, since it makes the menus and connections. loadRuleItems rebuilds
 * the items of a picture from per-mille points, and refreshRuleItemColors recolours those already
 * there. The current taked id is shared state: -1 means no picture and blocks the double click.
 * Actions belong to the tab window and are found by menu type and number.
 */
#include "app/ui/MaterialTakedAnalyze/canvas/WorkWidget.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/canvas/CircleMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/EggMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/InfraredDiagram.h"
#include "app/ui/MaterialTakedAnalyze/canvas/LineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PointMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolyLineMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PolygonMeasureItem.h"
#include "app/ui/MaterialTakedAnalyze/canvas/PseudoColorBarWidget.h"
#include "app/ui/MaterialTakedAnalyze/canvas/RectMeasureItem.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CToolTip.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace Ovrana {

namespace {

const QString analysisTabName = QStringLiteral("FILE_ANALYSIS");

// Diagram work mode and shape of each tool-bar work mode 2 to 8.
constexpr int drawShapes[] = {1, 2, 7, 4, 5, 3, 6};

// The range has to match drawShapes, which setWorkMode indexes with workMode - 2: seven modes,
// seven entries.
bool isDrawingMode(int workMode)
{
    return workMode >= 2 && workMode <= 8;
}

// Points of a rule in pixels, as many as its count says and its array holds.
QPolygonF pixelPoints(const RuleSettings &settings, int width, int height)
{
    QPolygonF points;
    // The clamp keeps the loop inside the points array: a negative count gives no points, and one
    // above MaxPoints stops at the array's end.
    const int count = std::clamp<int>(settings.pointCount, 0, RuleSettings::MaxPoints);
    for (int i = 0; i < count; ++i)
        points << WorkWidget::perMilleToPixel(settings.points[i].x, settings.points[i].y, width, height);
    return points;
}

// The integer rectangle from the first point to the diagonal one, both
// inclusive. Pictures store rectangles and ellipses as four corners
// clockwise from the top-left, so the diagonal corner is the third; a
// two-point form has it second.
QRectF pixelRect(const QPolygonF &points)
{
    // value() gives (0, 0) for a missing index instead of reading past the end; createRuleItem
    // still asks for two points before it comes here.
    const QPoint first = points.value(0).toPoint();
    const QPoint last = points.value(points.size() >= 3 ? 2 : 1).toPoint();
    // A QRect built from two corners includes both of them, so (10, 10) to (20, 30) becomes 11
    // wide and 21 high.
    return QRectF(QRect(first, last));
}

// Makes the item for a rule, without a parent, so the caller owns it until the diagram takes it.
// The result is null for an unknown type or when a point, line, rectangle or ellipse has too few
// points; polygons and polylines take whatever points there are. The rule id given to the item is
// what later leads back from item to rule.
MeasureItem *createRuleItem(const Rule &rule, const QPolygonF &points)
{
    const int id = rule.id();
    switch (rule.type()) {
    case Rule::Point: {
        if (points.isEmpty())
            return nullptr;
        auto *item = new PointMeasureItem(id, nullptr);
        item->setPos(points.first());
        return item;
    }
    case Rule::Line: {
        if (points.size() < 2)
            return nullptr;
        auto *item = new LineMeasureItem(id, nullptr);
        item->setLine(QLineF(points[0], points[1]));
        return item;
    }
    case Rule::Rectangle: {
        if (points.size() < 2)
            return nullptr;
        auto *item = new RectMeasureItem(id, nullptr);
        item->setRect(pixelRect(points));
        return item;
    }
    case Rule::Ellipse:
    case Rule::Circle: {
        if (points.size() < 2)
            return nullptr;
        // A circle is handled as an ellipse item from here on, so both shapes take their rectangle
        // the same way.
        EggMeasureItem *item = rule.type() == Rule::Circle ? new CircleMeasureItem(id, nullptr)
                                                           : new EggMeasureItem(id, nullptr);
        item->setEllipseRect(pixelRect(points));
        return item;
    }
    case Rule::Polygon: {
        auto *item = new PolygonMeasureItem(id, nullptr);
        item->setPoints(points);
        return item;
    }
    case Rule::Polyline: {
        auto *item = new PolyLineMeasureItem(id, nullptr);
        item->setPoints(points);
        return item;
    }
    default:
        return nullptr;
    }
}

// The radiometric picture of a taked id, or null.
IRTakedMaterial *radiometricPicture(int takedId)
{
    // Null covers several cases: no manager, a picture type other than 2 or 3, or a picture that
    // is not an IRTakedMaterial. Callers test the result once and need not know which it was.
    MaterialTakedManager *manager = findMaterialTakedManager();
    if (!manager)
        return nullptr;
    const PictureEntry entry = manager->materialTakedWithType(takedId);
    if (entry.pictureType != 2 && entry.pictureType != 3)
        return nullptr;
    return dynamic_cast<IRTakedMaterial *>(entry.picture);
}

// Accepts null, so callers can pass the result of getAction directly even if the tab window has no
// such action.
void setActionEnabled(QAction *action, bool enabled)
{
    if (action)
        action->setEnabled(enabled);
}

} // namespace

WorkWidget::WorkWidget(QWidget *parent)
    : QWidget(parent)
{
    setupUi();
}

WorkWidget::~WorkWidget() = default;

void WorkWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WorkWidget"));
    resize(813, 445);
    ui.horizontalLayout = new QHBoxLayout(this);
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->setSpacing(0);
    ui.horizontalLayout->setContentsMargins(10, 10, 16, 10);
    ui.m_pInfraredDiagram = new InfraredDiagram(this);
    ui.m_pInfraredDiagram->setObjectName(QStringLiteral("m_pInfraredDiagram"));
    ui.m_pInfraredDiagram->setStyleSheet(QString());
    ui.horizontalLayout->addWidget(ui.m_pInfraredDiagram);
    ui.m_pPseudoColorWidget = new PseudoColorBarWidget(this);
    ui.m_pPseudoColorWidget->setObjectName(QStringLiteral("m_pPseudoColorWidget"));
    ui.m_pPseudoColorWidget->setMinimumSize(QSize(72, 0));
    // Equal minimum and maximum widths fix the bar at 72 pixels, while 16777215 is Qt's
    // QWIDGETSIZE_MAX and leaves the height free.
    ui.m_pPseudoColorWidget->setMaximumSize(QSize(72, 16777215));
    ui.m_pPseudoColorWidget->setStyleSheet(QString());
    ui.horizontalLayout->addWidget(ui.m_pPseudoColorWidget);
    setWindowTitle(QCoreApplication::translate("WorkWidget", "WorkWidget"));
    QMetaObject::connectSlotsByName(this);
}

// Meant to run once after construction: the connections are plain ones, so a second call would
// deliver each relayed signal twice. Without a tab window the menus are left out, but the diagram
// is still connected.
void WorkWidget::init(TabWindow *tabWindow)
{
    m_iCurrentTakedId = -1;
    m_iWorkMode = 0;
    setAcceptDrops(true);
    ui.m_pInfraredDiagram->setBackgroundBrush(QBrush(QColor(QStringLiteral("#1A1F26"))));
    ui.m_pInfraredDiagram->setRuleColor(QColor(QStringLiteral("#08FF00")));
    m_alarmColor = QColor(QStringLiteral("#FF0000"));
    ui.m_pInfraredDiagram->setAcceptDrops(true);
    ui.m_pPseudoColorWidget->setAcceptDrops(true);
    // Needed for eventFilter below, which supplies the bar's tool tip.
    ui.m_pPseudoColorWidget->installEventFilter(this);
    m_tabWindow = tabWindow;
    if (tabWindow)
        buildMenus(tabWindow);
    connectDiagramSignals();
}

void WorkWidget::buildMenus(TabWindow *tabWindow)
{
    // The two menus have different owners: the item menu belongs to the unique_ptr, the picture
    // menu to this widget as its Qt parent.
    m_itemMenu = std::make_unique<TesselControl::CMenu>();
    m_pictureMenu = new TesselControl::CMenu(this);
    // Returns whether the action exists, so that connect is called on real actions alone. Actions
    // start disabled; onRulesSelected enables those of the item menu once something is selected,
    // and updateInfoOverlay enables the global rule action for a radiometric picture.
    auto add = [](QMenu *menu, QAction *action) {
        if (!action)
            return false;
        action->setVisible(true);
        action->setEnabled(false);
        menu->addAction(action);
        return true;
    };
    QAction *action = tabWindow->getAction<TabWindow::MeasurementMenu>(3);
    if (add(m_itemMenu.get(), action))
        connect(action, &QAction::triggered, this, &WorkWidget::onDeleteRule);
    action = tabWindow->getAction<TabWindow::MeasurementMenu>(7);
    if (add(m_itemMenu.get(), action))
        connect(action, &QAction::triggered, this, &WorkWidget::signalSettingRule);
    action = tabWindow->getAction<TabWindow::DisplayMenu>(3);
    if (add(m_itemMenu.get(), action))
        connect(action, &QAction::triggered, this, &WorkWidget::signalROISelected);
    action = tabWindow->getAction<TabWindow::MeasurementMenu>(6);
    if (add(m_pictureMenu, action))
        connect(action, &QAction::triggered, this, &WorkWidget::signalGlobalRuleSetting);
    add(m_pictureMenu, tabWindow->getAction<TabWindow::MeasurementMenu>(4));
    // The full-screen action is prepared and connected but put in neither context menu. It stays
    // disabled until updateInfoOverlay finds a picture to show.
    if (QAction *fullScreen = tabWindow->getAction<TabWindow::ViewMenu>(1)) {
        fullScreen->setVisible(true);
        fullScreen->setEnabled(false);
        fullScreen->setText(tr("FullScreen"));
        connect(fullScreen, &QAction::triggered, this, &WorkWidget::onFullScreenMode);
    }
    ui.m_pInfraredDiagram->setItemMenu(m_itemMenu.get());
    ui.m_pInfraredDiagram->setSceneMenu(m_pictureMenu);
}

void WorkWidget::connectDiagramSignals()
{
    InfraredDiagram *diagram = ui.m_pInfraredDiagram;
    connect(diagram, &InfraredDiagram::signalItemInserted, this, &WorkWidget::singalRuleInsert);
    connect(diagram, &InfraredDiagram::signalItemDeleted, this, &WorkWidget::signalRuleDeleted);
    // Reshaping through a node and moving the whole item end in the same outgoing signal, so
    // listeners handle one kind of position change.
    connect(diagram, &InfraredDiagram::signalItemNodeEndEdit, this, &WorkWidget::signalRulePositionModified);
    connect(diagram, &InfraredDiagram::signalItemStayedNewPosition, this, &WorkWidget::signalRulePositionModified);
    // Selection goes through a slot rather than straight on, because the actions have to be
    // updated and the signal may have to be held back.
    connect(diagram, &InfraredDiagram::signalItemSelectionChange, this, &WorkWidget::onRulesSelected);
    connect(diagram, &InfraredDiagram::signalFileDragInDiagram, this, &WorkWidget::signalFilesBeDragedInWork);
    connect(ui.m_pPseudoColorWidget, &PseudoColorBarWidget::signalFilesBeDragedInPSCBar, this,
            &WorkWidget::signalFilesBeDragedInWork);
}

QMenu *WorkWidget::itemMenu() const
{
    return m_itemMenu.get();
}

QMenu *WorkWidget::pictureMenu() const
{
    return m_pictureMenu;
}

// Scales by the frame size, shifts by half a pixel and cuts off the fraction. On a width of 640,
// 500 gives 319.5 and so 319, and 1000 gives 639, the last column. For 0 the value is -0.5, which
// the cast takes towards zero, so the result is 0 and not -1.
QPoint WorkWidget::perMilleToPixel(int x, int y, int width, int height)
{
    return QPoint(int(x / 1000.0 * width - 0.5), int(y / 1000.0 * height - 0.5));
}

// Can return null, and callers test for it. The cast rejects a window of another class, and the
// QPointer turns null once the window given to init is destroyed.
TabWindow *WorkWidget::analysisTabWindow() const
{
    if (EditorMainFrame *frame = EditorMainFrame::instance()) {
        if (auto *window = qobject_cast<TabWindow *>(frame->findTabWindow(analysisTabName)))
            return window;
    }
    return m_tabWindow.data();
}

QAction *WorkWidget::fullScreenAction() const
{
    TabWindow *window = analysisTabWindow();
    return window ? window->getAction<TabWindow::ViewMenu>(1) : nullptr;
}

// ---- work modes, selection, deletion ----

void WorkWidget::setWorkMode(int workMode)
{
    // Sent before m_iWorkMode changes, so a directly connected slot has to use the argument;
    // workMode() still returns the previous mode there.
    emit signalWorkModeChanged(workMode);
    m_iWorkMode = workMode;
    InfraredDiagram *diagram = ui.m_pInfraredDiagram;
    if (workMode == 1) {
        diagram->setWorkMode(1);
    } else if (isDrawingMode(workMode)) {
        diagram->setWorkMode(2);
        // Translates the tool-bar numbering into the diagram's shape numbers: mode 4 reads entry 2
        // and gives shape 7, mode 8 reads entry 6 and gives shape 6.
        diagram->setShapeType(drawShapes[workMode - 2]);
    } else {
        // Unknown modes act as select in the diagram, though m_iWorkMode keeps the number that was
        // passed.
        diagram->setWorkMode(0);
    }
}

void WorkWidget::onRulesSelected()
{
    // Not const, because signalRulesSelected takes the list by non-const reference.
    QList<MeasureItem *> selected = ui.m_pInfraredDiagram->selectedMeasureItems();
    if (TabWindow *window = analysisTabWindow()) {
        const bool any = !selected.isEmpty();
        setActionEnabled(window->getAction<TabWindow::MeasurementMenu>(7), any);
        setActionEnabled(window->getAction<TabWindow::MeasurementMenu>(3), any);
        setActionEnabled(window->getAction<TabWindow::DisplayMenu>(3), any);
    }
    // The actions above follow the selection in either case; the signal is held back until the
    // diagram reports that painting is finished.
    if (ui.m_pInfraredDiagram->paintFinished())
        emit signalRulesSelected(selected);
    else
        qDebug() << "is Painting, dont emit!";
}

void WorkWidget::onDeleteRule(bool)
{
    // A list of its own, taken before the first removal, since deleting items changes the
    // selection while the loop runs.
    const QList<MeasureItem *> selected = ui.m_pInfraredDiagram->selectedMeasureItems();
    for (MeasureItem *item : selected)
        ui.m_pInfraredDiagram->removeAndDeleteItem(item);
}

// ---- full screen ----

void WorkWidget::enterFullScreen()
{
    // The same action enters and leaves full screen, so its text and shortcut are swapped with the
    // state.
    if (QAction *action = fullScreenAction()) {
        action->setText(tr("QuitFullScreen"));
        action->setShortcut(QKeySequence(QKeySequence::Cancel));
    }
    // showFullScreen works on top-level windows, so the embedded canvas has to become one first.
    // Changing the flags hides the widget, and the call after it shows it again.
    setWindowFlags(Qt::Window);
    showFullScreen();
}

void WorkWidget::leaveFullScreen()
{
    // Restored even if the canvas is not in full screen; in that case the window part below
    // returns without doing anything.
    if (QAction *action = fullScreenAction()) {
        action->setText(tr("FullScreen"));
        action->setShortcut(QKeySequence(QKeySequence::FullScreen));
    }
    leaveFullScreenWindow();
}

void WorkWidget::leaveFullScreenWindow()
{
    // reset and the Escape key come here in the normal state too. Without this test they would
    // change the flags and show a canvas that may be hidden.
    if (!isFullScreen())
        return;
    // Drops the top-level flag so that the canvas sits inside its parent again; showNormal is
    // needed because the flag change hides it.
    setWindowFlags(Qt::SubWindow);
    showNormal();
}

void WorkWidget::onFullScreenMode(bool)
{
    // Decided by the window's real state, not by the action's checked argument, so the menu action
    // and the double click share this slot.
    if (isFullScreen())
        leaveFullScreen();
    else
        enterFullScreen();
}

void WorkWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
}

void WorkWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Needs a picture on show, and keeps quiet in the drawing modes, where a double click must not
    // switch the window under an unfinished shape.
    if (m_iCurrentTakedId < 0 || isDrawingMode(m_iWorkMode))
        return;
    onFullScreenMode(false);
    QWidget::mouseDoubleClickEvent(event);
}

void WorkWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        leaveFullScreen();
    // Accepts whatever key arrives here, so key presses are not passed on to the parent widget.
    event->accept();
}

void WorkWidget::paintEvent(QPaintEvent *)
{
    // A QWidget subclass has to draw PE_Widget itself for a style sheet background or border to
    // appear.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

bool WorkWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The event still goes to the base filter, so showing the tip does not keep it from the bar.
    if (watched == ui.m_pPseudoColorWidget && event->type() == QEvent::ToolTip)
        TesselControl::CToolTip::showText(QCursor::pos(), tr("TemperatureIsPseudocmmFZGxQp"));
    return QWidget::eventFilter(watched, event);
}

// ---- rule items ----

QColor WorkWidget::itemColorOf(const RuleSettings &settings, const RuleResult &result) const
{
    // The stored colour's alpha is not used.
    return result.alarm ? m_alarmColor : QColor(QRgb(std::uint32_t(settings.colour)));
}

// Reads the result and settings afresh from the rule, which must not be null. The overlay code has
// both at hand and calls the other overload.
QColor WorkWidget::itemColorOf(Rule *rule) const
{
    RuleResult result;
    rule->getResultValues(result);
    return itemColorOf(rule->getSettings(), result);
}

void WorkWidget::loadRuleItems(int takedId)
{
    InfraredDiagram *diagram = ui.m_pInfraredDiagram;
    // Clearing and refilling would otherwise be relayed as rules deleted, inserted and selected.
    // The earlier state is kept and put back at the end, so a caller that had already blocked the
    // signals finds them still blocked.
    const bool wasBlocked = diagram->blockSignals(true);
    diagram->clearMeasureItems();
    // For any other picture the items are cleared and none are added.
    IRTakedMaterial *picture = radiometricPicture(takedId);
    if (picture) {
        const FrameGeometry geometry = picture->getFrameGeometry();
        const int width = geometry.word(10), height = geometry.word(11);
        const QRgb ruleColour = diagram->ruleColor().rgba();
        for (const auto &entry : picture->rules()) {
            Rule *rule = entry.second;
            if (!rule)
                continue;
            RuleSettings settings = rule->getSettings();
            // A stored colour of 0 counts as not set and takes the diagram's rule colour. Writing
            // the settings back makes the rule itself carry that colour, which itemColorOf reads
            // further down.
            if (settings.colour == 0)
                settings.colour = std::int32_t(ruleColour);
            rule->setSettings(settings);
            MeasureItem *item = createRuleItem(*rule, pixelPoints(settings, width, height));
            if (!item)
                continue;
            // A refused item still belongs to this function and has to be deleted here; once
            // accepted it is left to the diagram.
            if (!diagram->insertMeasureItem(item)) {
                delete item;
                continue;
            }
            item->setColor(itemColorOf(rule));
        }
        // The picture starts with nothing selected, even if insertion selected an item. As signals
        // are blocked, onRulesSelected does not run for this.
        for (MeasureItem *item : diagram->measureItems()) {
            if (item->isSelected())
                item->setSelected(false);
        }
    }
    diagram->blockSignals(wasBlocked);
}

void WorkWidget::refreshRuleItemColors(int takedId)
{
    IRTakedMaterial *picture = radiometricPicture(takedId);
    if (!picture)
        return;
    for (MeasureItem *item : ui.m_pInfraredDiagram->measureItems()) {
        // An item whose rule the picture does not know keeps its colour.
        if (Rule *rule = picture->rule(item->ruleId))
            item->setColor(itemColorOf(rule));
    }
}

// ---- reset ----

void WorkWidget::reset()
{
    InfraredDiagram *diagram = ui.m_pInfraredDiagram;
    // Emptying the diagram must not reach listeners as the user deleting rules.
    const bool wasBlocked = diagram->blockSignals(true);
    diagram->clearAll();
    diagram->setImage(QImage());
    diagram->blockSignals(wasBlocked);

    PseudoColorBarWidget *bar = ui.m_pPseudoColorWidget;
    bar->setMaxTemperature(0, 0);
    bar->setMinTemperature(0, 0);
    bar->setPseudoColorMode(0);
    bar->hide();

    // Only the window state is changed here; the action's text is set below, once the tab window
    // is known.
    leaveFullScreenWindow();
    m_iCurrentTakedId = -1;

    // The canvas is already empty by now, so a missing tab window costs no more than the updates
    // of its actions.
    TabWindow *window = analysisTabWindow();
    if (!window)
        return;
    if (QAction *fullScreen = window->getAction<TabWindow::ViewMenu>(1)) {
        fullScreen->setEnabled(false);
        fullScreen->setText(tr("FullScreen"));
    }
    if (QAction *global = window->getAction<TabWindow::MeasurementMenu>(6)) {
        global->setVisible(true);
        global->setEnabled(false);
    }
    setActionEnabled(window->getAction<TabWindow::FileMenu>(26), false);
    setActionEnabled(window->getAction<TabWindow::DisplayMenu>(6), false);
    setActionEnabled(window->getAction<TabWindow::MeasurementMenu>(9), false);
}

} // namespace Ovrana
