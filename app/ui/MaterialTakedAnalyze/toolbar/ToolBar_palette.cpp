/*
 * Keeps the palette combo, its menu actions and the two bound edits in step, and does the same for
 * the display mode. A menu action moves the combo, and the combo's change handler syncs the
 * actions and emits the signal, so both ways of choosing share one path. showPictureDisplay()
 * works in the other direction, from the picture to the controls, with signals blocked so that
 * loading sends no command. Fill the combos before connectDisplayControls() runs: the first item
 * added to an empty combo already changes its current index and would otherwise count as a choice.
 */
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBar.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/IRTakedMaterialCapability.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/toolbar/ToolBarResources.h"
#include "app/ui/materialsMgmt/ColorTagOperate.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CCheckMenu.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CPrimaryButton.h"
#include "platform/tesselcontrol/CToolButton.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QHoverEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QStyle>

// The right half of the tool bar: palette with its highlight bounds, display
// mode, colour tag, the picture commands, the more menu and the File and
// Display entries it serves. Everything stored or sent is degrees Celsius;
// the two bound edits show the display unit.
namespace Ovrana {

namespace {

// The number is what signals, menu actions and the picture's settings use; it travels as item data
// because it differs from the row: row 0 of the combo carries 19. The key is only marked for
// translation here and goes through tr() when the entry is created.
struct PaletteEntry
{
    int number;
    const char *key;
};

// The combo's order; the menu puts "None" (22) in front of it.
const PaletteEntry Palettes[] = {
    {19, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "HighTemperatureFocusZuWNKiXU")},
    {20, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "LowTemperatureOnCveFsAYWQD")},
    {21, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "RangeFocusingQTdHRJEuu")},
    {16, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "HighTemperatureHighlHehmumj")},
    {15, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "LowTemperatureHighlioiWsgBkr")},
    {17, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "IntervalHighlightndLpVfBmWl")},
    {18, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "HeatPreservationHighePwvZzZM")},
    {0, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "Incandescent")},
    {1, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "AndCold")},
    {2, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "TheColoursOfTheRainbow")},
    {3, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "BlackHot")},
    {4, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "RedES9CC4FA")},
    {5, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "GreenHot")},
    {6, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "Mix")},
    {7, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "FusionOfBjVjssxdzOPANqSS")},
    {8, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "ColourqNBTwQjclxIaLVx")},
    {9, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "ColourFlXBKemEfgxJNXn")},
    {10, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "DeepBrownrTKMuGsoLZLSKFSR")},
    {11, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "DarkBlue")},
    {12, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "IronOxideRed1")},
    {13, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "IronOxideRed2")},
    {14, QT_TRANSLATE_NOOP("Ovrana::ToolBar", "TheRain")},
};

// Must equal the initial value of m_iPseudoColor in the header. None of the tests below accepts
// it, so no bounds are shown or stored for it.
constexpr int NoPalette = 22;

// These four tests decide which edits a palette shows and which remembered bounds it uses. Numbers
// in the same test share their memory: a lower bound set under 15 is there again under 20. Numbers
// 0 to 14 match none of them and have no bounds.
bool usesLowerOnly(int palette) { return palette == 15 || palette == 20; }
bool usesUpperOnly(int palette) { return palette == 16 || palette == 19; }
bool usesInterval(int palette) { return palette == 17 || palette == 21; }
bool usesHeat(int palette) { return palette == 18; }

// Asked anew on each call rather than cached, so a changed unit setting counts from the next
// conversion on.
int displayUnit()
{
    return InternationalSetting().tempUnit();
}

// Unit 0 stands for Celsius in both conversions; toCelsius() is the same call with the two units
// swapped.
float toDisplay(float celsius)
{
    return float(convertTemperature(celsius, 0, displayUnit(), false));
}

float toCelsius(double display)
{
    return float(convertTemperature(display, displayUnit(), 0, false));
}

// The position in this list is the display mode number, stored as data in both the combo and the
// actions. showPictureDisplay() relies on 0 being the thermal image and on 1 to 5 being the modes
// that need a photo, so a new text belongs at the end, together with a wider loop there.
QStringList showModeTexts()
{
    return {ToolBar::tr("ThermalImaging"),   ToolBar::tr("TheFusion"),
            ToolBar::tr("TheFusion") + QLatin1Char('2'), ToolBar::tr("PictureInPicture"),
            ToolBar::tr("PictureInPicture") + QLatin1Char('2'), ToolBar::tr("VisibleLight")};
}

} // namespace

// Resets the remembered values and leaves the widgets as they are. With the palette at 22, the
// next applyPseudoColor() stores nothing from the edits, so numbers still standing in them do not
// get into the fresh memory.
void ToolBar::resetPaletteMemory()
{
    m_iPseudoColor = NoPalette;
    m_fHighThreshold = m_fLowThreshold = 0;
    m_fIntervalHigh = m_fIntervalLow = 0;
    m_fHeatHigh = m_fHeatLow = 0;
}

float ToolBar::lowerEditCelsius() const
{
    return toCelsius(ui.m_pMinTempEdit->value());
}

float ToolBar::upperEditCelsius() const
{
    return toCelsius(ui.m_pMaxTempEdit->value());
}

// The spin box clamps to its range and rounds to its decimals, so reading the edit back can give
// another number than was set: with an upper limit of 150, setting 200 reads back as 150.
void ToolBar::setLowerEditCelsius(float celsius)
{
    ui.m_pMinTempEdit->setValue(toDisplay(celsius));
}

void ToolBar::setUpperEditCelsius(float celsius)
{
    ui.m_pMaxTempEdit->setValue(toDisplay(celsius));
}

void ToolBar::setUnitSuffix()
{
    const QString suffix = QLatin1Char(' ') + temperatureUnitText(displayUnit());
    ui.m_pMinTempEdit->setSuffix(suffix);
    ui.m_pMaxTempEdit->setSuffix(suffix);
}

// The line between the edits is a separator and makes sense only when both are visible.
void ToolBar::showBoundEdits(bool lower, bool upper)
{
    ui.m_pMinTempEdit->setVisible(lower);
    ui.m_pMaxTempEdit->setVisible(upper);
    ui.m_pMaxMinLine->setVisible(lower && upper);
}

void ToolBar::initDisplayControls()
{
    showBoundEdits(false, false);
    ui.m_pMinTempEdit->setLocale(QLocale());
    ui.m_pMaxTempEdit->setLocale(QLocale());
    setUnitSuffix();

    // The count check keeps a repeated call from adding the entries twice.
    if (ui.m_pPseudoColorCob->count() == 0) {
        for (const PaletteEntry &entry : Palettes)
            ui.m_pPseudoColorCob->addItem(tr(entry.key), entry.number);
    }
    QAbstractItemView *list = ui.m_pPseudoColorCob->view();
    // Without mouse tracking the view reports entered() only while a mouse button is held, and the
    // preview below would not follow the pointer.
    list->setMouseTracking(true);
    // Resting on a row previews its palette: the picture is told at once although the combo's
    // current index stays put. The event filter installed below undoes the preview when the
    // pointer leaves the list.
    connect(list, &QAbstractItemView::entered, this, [this](const QModelIndex &index) {
        if (index.isValid())
            applyPseudoColor(index.row());
    });
    list->installEventFilter(this);

    if (ui.m_pShowModeCob->count() == 0) {
        const QStringList modes = showModeTexts();
        for (int mode = 0; mode < modes.size(); ++mode)
            ui.m_pShowModeCob->addItem(modes.at(mode), mode);
    }
}

void ToolBar::initCommandEntries()
{
    TabWindow *tab = m_pTabWindow;
    using F = TabWindow::FileMenu;
    using D = TabWindow::DisplayMenu;
    using M = TabWindow::MeasurementMenu;

    // 4. The more menu borrows four entries that stay in their own menus.
    if (tab) {
        struct MoreEntry
        {
            QAction *action;
            const char *icon;
        };
        const MoreEntry entries[] = {{tab->getAction<F>(19), "icon_export"},
                                     {tab->getAction<F>(18), "icon_export"},
                                     {tab->getAction<D>(5), "icon_advEdit"},
                                     {tab->getAction<M>(5), nullptr}};
        // Adding an action to a second menu neither moves nor copies it. Both menus show the same
        // object, so the icon and visibility set here also appear in its own menu. An entry
        // without an icon name gets the colour picture.
        for (const MoreEntry &entry : entries) {
            if (!entry.action)
                continue;
            entry.action->setVisible(true);
            entry.action->setIcon(entry.icon ? toolBarIcon(QLatin1String(entry.icon), 24)
                                             : QIcon(QStringLiteral(":/Editor/Images/common_color.png")));
            m_pMoreMenu->addAction(entry.action);
        }
    }

    // 5. The colour-tag popup under the tag button.
    ui.m_pTagBtn->installEventFilter(this);
    m_pColorTagOperate = new ColorTagOperate(ui.m_pTagBtn);
    m_pColorTagOperate->setWindowFlags(Qt::Popup);
    m_pColorTagOperate->hide();
    // A pick ends the choice: the popup goes before the result is told, so
    // no notice of it is covered.
    connect(m_pColorTagOperate, &ColorTagOperate::signalColorTagClicked, m_pColorTagOperate, &QWidget::hide);
    connect(m_pColorTagOperate, &ColorTagOperate::signalColorTagClicked, this, &ToolBar::signalColorTagSelected);

    // Palette and display-mode actions; menus hold them when there is a tab.
    auto *none = new QAction(tr("None"), m_pPseudoColorActions);
    none->setData(NoPalette);
    for (const PaletteEntry &entry : Palettes)
        (new QAction(tr(entry.key), m_pPseudoColorActions))->setData(entry.number);
    const QStringList modes = showModeTexts();
    for (int mode = 0; mode < modes.size(); ++mode)
        (new QAction(modes.at(mode), m_pShowModeActions))->setData(mode);
    for (QActionGroup *group : {m_pPseudoColorActions, m_pShowModeActions}) {
        for (QAction *action : group->actions()) {
            action->setCheckable(true);
            action->setToolTip(action->text());
        }
    }

    // 6. File and Display entries.
    if (!tab)
        return;
    // Entry 18 also sits in the more menu, but its signal is connected only here. The other three
    // borrowed entries get theirs in connectDisplayControls(); connecting one in both places would
    // run its command twice per click.
    const std::pair<int, void (ToolBar::*)()> fileEntries[] = {{16, &ToolBar::signalSave},
                                                               {17, &ToolBar::signalSaveAs},
                                                               {18, &ToolBar::signalExportPic},
                                                               {28, &ToolBar::signalExportReport}};
    for (const auto &entry : fileEntries) {
        if (QAction *action = tab->getAction<F>(entry.first)) {
            action->setVisible(true);
            connect(action, &QAction::triggered, this, entry.second);
        }
    }
    const std::pair<int, QActionGroup *> subMenus[] = {{1, m_pPseudoColorActions}, {4, m_pShowModeActions}};
    for (const auto &entry : subMenus) {
        QAction *action = tab->getAction<D>(entry.first);
        if (!action)
            continue;
        // The menu shows the group's own actions, so checking or disabling one through the group
        // is visible here without further work. The entry that opens the menu starts disabled.
        auto *menu = new TesselControl::CCheckMenu(this);
        menu->addActions(entry.second->actions());
        action->setMenu(menu);
        action->setVisible(true);
        action->setEnabled(false);
    }
}

// Call this once: a second run would double the connections and with them each command sent.
void ToolBar::connectDisplayControls()
{
    connect(ui.m_pPseudoColorCob, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ToolBar::onPseudoColorChanged);
    connect(m_pPseudoColorActions, &QActionGroup::triggered, this, &ToolBar::onPseudoColorActionChanged);
    // editingFinished comes from Return or loss of focus, not from setValue(), so the code can
    // fill the edits without being taken for the user.
    connect(ui.m_pMinTempEdit, &QDoubleSpinBox::editingFinished, this, &ToolBar::onTempEditFinished);
    connect(ui.m_pMaxTempEdit, &QDoubleSpinBox::editingFinished, this, &ToolBar::onTempEditFinished);
    connect(ui.m_pShowModeCob, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ToolBar::onShowModeChanged);
    connect(m_pShowModeActions, &QActionGroup::triggered, this, &ToolBar::onShowModeActionChanged);
    if (TabWindow *tab = m_pTabWindow) {
        if (QAction *matrix = tab->getAction<TabWindow::FileMenu>(19))
            connect(matrix, &QAction::triggered, this, &ToolBar::signalExportTempMatrix);
        if (QAction *adjust = tab->getAction<TabWindow::DisplayMenu>(5))
            connect(adjust, &QAction::triggered, this, &ToolBar::signalAdvanceEdit);
        if (QAction *colours = tab->getAction<TabWindow::MeasurementMenu>(5))
            connect(colours, &QAction::triggered, this, &ToolBar::signalSelectColor);
    }
    connect(ui.m_pSaveAsBtn, &QAbstractButton::clicked, this, &ToolBar::signalSaveAs);
    connect(ui.m_pSaveBtn, &QAbstractButton::clicked, this, &ToolBar::signalSave);
    connect(ui.m_pSetDisplayBtn, &QAbstractButton::clicked, this, &ToolBar::signalSetDisplay);
    connect(ui.m_pExportReportBtn, &QAbstractButton::clicked, this, &ToolBar::onExportReport);
    connect(ui.m_pMoreBtn, &QAbstractButton::clicked, this, &ToolBar::onMoreClicked);
    connect(m_pMoreMenu, &QMenu::aboutToHide, this, &ToolBar::onMoreMenuHide);
}

// Saves what the edits show into the bounds that belong to the given palette, and reads only the
// edits that palette uses. The filler value in a hidden edit is therefore not remembered. A
// palette without bounds changes nothing.
void ToolBar::storeEditsInto(int palette)
{
    if (usesLowerOnly(palette)) {
        m_fLowThreshold = lowerEditCelsius();
    } else if (usesUpperOnly(palette)) {
        m_fHighThreshold = upperEditCelsius();
    } else if (usesInterval(palette)) {
        m_fIntervalLow = lowerEditCelsius();
        m_fIntervalHigh = upperEditCelsius();
    } else if (usesHeat(palette)) {
        m_fHeatLow = lowerEditCelsius();
        m_fHeatHigh = upperEditCelsius();
    }
}

// Makes the palette in this combo row the current one and announces it. It serves real choices,
// previews while hovering and the return from a preview, so it must not assume that the row is the
// combo's current index. An index outside the list, such as -1 for no selection, is ignored.
void ToolBar::applyPseudoColor(int index)
{
    if (index < 0 || index >= ui.m_pPseudoColorCob->count())
        return;
    // This has to come before the edits are refilled, and it uses the palette being left. Example:
    // under 17 the edits show 20 and 80; choosing 0 saves them as the interval pair and hides the
    // edits, and going back to 17 brings 20 and 80 back.
    storeEditsInto(m_iPseudoColor);

    // Only the bounds the palette uses are filled in; the others keep the defaults of
    // PseudoColorMode.
    PseudoColorMode mode;
    mode.pseudoColor = ui.m_pPseudoColorCob->itemData(index).toInt();
    const int palette = mode.pseudoColor;
    if (usesLowerOnly(palette)) {
        showBoundEdits(true, false);
        setLowerEditCelsius(m_fLowThreshold);
        setUpperEditCelsius(0);
        // The remembered value is sent, not the one in the edit, which may have been clamped or
        // rounded.
        mode.minTemp = m_fLowThreshold;
    } else if (usesUpperOnly(palette)) {
        showBoundEdits(false, true);
        setLowerEditCelsius(0);
        setUpperEditCelsius(m_fHighThreshold);
        mode.maxTemp = m_fHighThreshold;
    } else if (usesInterval(palette) || usesHeat(palette)) {
        showBoundEdits(true, true);
        const float low = usesHeat(palette) ? m_fHeatLow : m_fIntervalLow;
        const float high = usesHeat(palette) ? m_fHeatHigh : m_fIntervalHigh;
        setLowerEditCelsius(low);
        setUpperEditCelsius(high);
        mode.minTemp = low;
        mode.maxTemp = high;
    } else {
        showBoundEdits(false, false);
    }
    // From here on the edits belong to the new palette, and the next call stores them under it.
    // This holds for a preview too, so moving across several rows saves and reloads each one's
    // bounds in turn.
    m_iPseudoColor = palette;
    emit signalPseudoColorChanged(mode);
}

void ToolBar::onPseudoColorChanged(int index)
{
    syncPseudoColorActions();
    applyPseudoColor(index);
}

// Moves the combo and leaves the rest to onPseudoColorChanged(). Choosing the palette that is
// already current leaves the index unchanged, so nothing is sent again.
void ToolBar::onPseudoColorActionChanged(QAction *action)
{
    if (!action)
        return;
    const int index = ui.m_pPseudoColorCob->findData(action->data().toInt());
    if (index >= 0)
        ui.m_pPseudoColorCob->setCurrentIndex(index);
}

// Checks the action that carries the combo's current number. setChecked() does not emit the
// group's triggered(), so this cannot loop back into onPseudoColorActionChanged().
void ToolBar::syncPseudoColorActions()
{
    const QVariant current = ui.m_pPseudoColorCob->currentData();
    for (QAction *action : m_pPseudoColorActions->actions()) {
        if (action->data() == current) {
            action->setChecked(true);
            break;
        }
    }
}

void ToolBar::syncShowModeActions()
{
    const QVariant current = ui.m_pShowModeCob->currentData();
    for (QAction *action : m_pShowModeActions->actions()) {
        if (action->data() == current) {
            action->setChecked(true);
            break;
        }
    }
}

// Sends the edited bounds for the palette in m_iPseudoColor. The remembered bounds are not updated
// here; storeEditsInto() picks the numbers up at the next palette change.
void ToolBar::onTempEditFinished()
{
    const int palette = m_iPseudoColor;
    // The lower edit wins, whichever of the two was changed: with 50 below and 40 above, the upper
    // edit is raised to 50 and both bounds go out as 50. Both values are in the display unit, so
    // they compare directly.
    if ((palette == 17 || palette == 18) && ui.m_pMinTempEdit->value() > ui.m_pMaxTempEdit->value()) {
        const QSignalBlocker blocker(ui.m_pMaxTempEdit);
        ui.m_pMaxTempEdit->setValue(ui.m_pMinTempEdit->value());
    }
    PseudoColorMode mode;
    mode.pseudoColor = palette;
    mode.maxTemp = upperEditCelsius();
    mode.minTemp = lowerEditCelsius();
    emit signalPseudoColorChanged(mode);
}

// The mode comes from the item data, so the index is not needed. The actions are synced first, so
// whoever receives the signal finds the menu already matching.
void ToolBar::onShowModeChanged(int index)
{
    Q_UNUSED(index)
    syncShowModeActions();
    emit signalShowModeChanged(ui.m_pShowModeCob->currentData().toInt());
}

void ToolBar::onShowModeActionChanged(QAction *action)
{
    if (!action)
        return;
    const int index = ui.m_pShowModeCob->findData(action->data().toInt());
    if (index >= 0)
        ui.m_pShowModeCob->setCurrentIndex(index);
}

void ToolBar::onExportReport()
{
    emit signalExportReport();
}

// exec() returns only after the menu has closed. The menu opens 4 pixels below the button.
void ToolBar::onMoreClicked()
{
    const QRect area = ui.m_pMoreBtn->rect();
    m_pMoreMenu->exec(ui.m_pMoreBtn->mapToGlobal(area.bottomLeft() + QPoint(0, 4)));
}

// While the menu is open it holds the mouse, so the button may miss the pointer leaving and keep
// its hover look. A made-up leave event, with a position outside the button, clears it.
void ToolBar::onMoreMenuHide()
{
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(0, 0));
    QApplication::sendEvent(ui.m_pMoreBtn, &leave);
}

// Limits both edits to the measuring range of the picture, converted to the display unit.
// setRange() also pulls a value already in the edit into the new limits, so the caller blocks the
// edits' signals and sets the bounds afterwards. The suffix is renewed along with the range so
// that numbers and unit agree.
void ToolBar::applyInputRange(IRTakedMaterial *picture)
{
    const MeasureParameters parameters = picture->getMeasureParameters();
    const float low = toDisplay(parameters.rangeLow);
    const float high = toDisplay(parameters.rangeHigh);
    const QString tip = tr("TheInputRangeIs") + QStringLiteral(": ") + localeFloatText(low, 'f', 1) +
                        QLatin1Char('~') + localeFloatText(high, 'f', 1);
    for (QDoubleSpinBox *edit : {ui.m_pMinTempEdit, ui.m_pMaxTempEdit}) {
        edit->setRange(low, high);
        edit->setToolTip(tip);
    }
    setUnitSuffix();
}

// Loads display mode, palette and bounds from the picture without emitting any of the tool bar's
// signals. With the combos blocked their change handlers do not run, so the matching actions have
// to be checked by hand.
void ToolBar::showPictureDisplay(IRTakedMaterial *picture)
{
    const PseudoColorSettings colouring = picture->getPseudoColorSettings();
    // Starting bounds for palettes the picture has no stored bounds for; those of its own
    // highlight replace them further down. If rule 0 is missing, the bounds remembered so far
    // stay.
    if (Rule *whole = picture->rule(0)) {
        RuleResult result;
        whole->getResult(result);
        m_fHighThreshold = m_fLowThreshold = result.averageTemperature;
        // Interval and heat pairs: the middle half of the picture's span.
        const float span = result.maxTemperature - result.minTemperature;
        // Example: a minimum of 10 and a maximum of 50 give a span of 40, so the pairs start at 10
        // + 10 = 20 and 10 + 30 = 40.
        m_fIntervalLow = m_fHeatLow = result.minTemperature + span / 4;
        m_fIntervalHigh = m_fHeatHigh = result.minTemperature + span * 3 / 4;
    }

    // Display mode: without a visible photo only the thermal image exists,
    // and the canvas shows it so. The list follows; that is no choice of the
    // user's and nothing is sent for the picture to store.
    if (!picture->capability()->hasVisibleImage()) {
        {
            const QSignalBlocker blocker(ui.m_pShowModeCob);
            for (int entry = 1; entry <= 5; ++entry)
                ui.m_pShowModeCob->setItemEnable(entry, false);
            ui.m_pShowModeCob->setCurrentIndex(0);
        }
        for (QAction *action : m_pShowModeActions->actions())
            action->setEnabled(action->data().toInt() == 0);
        syncShowModeActions();
    } else {
        {
            // The previous picture may have had no photo, so the entries are switched on again
            // before the stored mode is selected. A mode the combo does not know leaves the
            // selection as it was.
            const QSignalBlocker blocker(ui.m_pShowModeCob);
            for (int entry = 1; entry <= 5; ++entry)
                ui.m_pShowModeCob->setItemEnable(entry, true);
            const int index = ui.m_pShowModeCob->findData(picture->getDisplayMode());
            if (index >= 0)
                ui.m_pShowModeCob->setCurrentIndex(index);
        }
        for (QAction *action : m_pShowModeActions->actions()) {
            action->setEnabled(true);
            if (action->data().toInt() == picture->getDisplayMode())
                action->setChecked(true);
        }
    }

    // These three blockers last to the end of the function and cover the range, the palette and
    // the bounds set below.
    const QSignalBlocker paletteBlocker(ui.m_pPseudoColorCob);
    const QSignalBlocker lowerBlocker(ui.m_pMinTempEdit);
    const QSignalBlocker upperBlocker(ui.m_pMaxTempEdit);
    // The range must come before the bounds: setValue() clamps to the range in force, and the
    // previous picture's could cut off a valid bound.
    applyInputRange(picture);

    const int palette = colouring.colourCode;
    const int index = ui.m_pPseudoColorCob->findData(palette);
    if (index >= 0)
        ui.m_pPseudoColorCob->setCurrentIndex(index);
    if (!colouring.highlightOn) {
        showBoundEdits(false, false);
        m_iPseudoColor = palette;
    } else {
        // highlightFirst is the upper, highlightSecond the lower bound.
        const float upper = colouring.highlightFirst;
        const float lower = colouring.highlightSecond;
        // The stored bound replaces the starting value in the memory of its group. With palette 16
        // and highlightFirst at 80, m_fHighThreshold changes from the average to 80, while the
        // interval and heat pairs keep the middle half.
        if (usesLowerOnly(palette)) {
            showBoundEdits(true, false);
            m_fLowThreshold = lower;
        } else if (usesUpperOnly(palette)) {
            showBoundEdits(false, true);
            m_fHighThreshold = upper;
        } else if (usesInterval(palette)) {
            showBoundEdits(true, true);
            m_fIntervalLow = lower;
            m_fIntervalHigh = upper;
        } else if (usesHeat(palette)) {
            showBoundEdits(true, true);
            m_fHeatLow = lower;
            m_fHeatHigh = upper;
        } else {
            qDebug() << "unknow AlarmColor Type.";
        }
        // Numbers 15 to 21 are exactly those the four tests above accept. Both edits are filled,
        // including one that is hidden, and the palette is noted so that later edits are stored
        // and sent under it.
        if (palette >= 15 && palette <= 21) {
            setLowerEditCelsius(lower);
            setUpperEditCelsius(upper);
            m_iPseudoColor = palette;
        }
    }
    syncPseudoColorActions();
}

QRect ToolBar::ellipseMenuArrowRect() const
{
    // The style draws the arrow of a button with a menu in its bottom-right
    // corner, within the menu indicator's size.
    const QWidget *button = ui.m_pDrawEllipseRuleBtn;
    const int side = button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
    // Example: a button of 40 x 40 with an indicator of 12 gives the square from (28, 28), 12
    // pixels wide and high.
    return QRect(button->width() - side, button->height() - side, side, side);
}

// Handles hovering over the tag button, a press on the ellipse button's arrow and leaving the open
// palette list. Returning true ends the event here, so the widget itself does not see it; whatever
// is not handled goes on to QFrame.
bool ToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui.m_pTagBtn && event->type() == QEvent::HoverEnter) {
        // A disabled button, or one whose popup has not been created yet, gets its event in the
        // normal way.
        if (!ui.m_pTagBtn->isEnabled() || !m_pColorTagOperate)
            return QFrame::eventFilter(watched, event);
        // Just under the tag button, 4 pixels lower.
        const QPoint corner = mapToGlobal(ui.m_pTagBtn->geometry().bottomLeft() + QPoint(0, 4));
        m_pColorTagOperate->show();
        m_pColorTagOperate->move(corner);
        ui.m_pTagBtn->setFocus(Qt::ActiveWindowFocusReason);
        return true;
    }
    // Only a left press inside the arrow corner is taken. As it does not reach the button, opening
    // the menu does not also count as a click; a press elsewhere goes through as usual.
    if (watched == ui.m_pDrawEllipseRuleBtn && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && ui.m_pDrawEllipseRuleBtn->isEnabled()
        && ellipseMenuArrowRect().contains(static_cast<QMouseEvent *>(event)->pos())) {
        // The menu arrow opens the ellipse menu at once, through the
        // library's menu runner so that unattended runs can answer it.
        m_pEllipseMenu->exec(ui.m_pDrawEllipseRuleBtn->mapToGlobal(ui.m_pDrawEllipseRuleBtn->rect().bottomLeft()));
        return true;
    }
    if (watched == ui.m_pPseudoColorCob->view() && event->type() == QEvent::Leave) {
        // Leaving the open list without a choice brings the current palette back.
        applyPseudoColor(ui.m_pPseudoColorCob->currentIndex());
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace Ovrana
