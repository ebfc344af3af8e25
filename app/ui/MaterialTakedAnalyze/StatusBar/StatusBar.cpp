/*
 * Builds the analysis status bar and keeps its check box, ruler, range switch and display menu
 * action in step. The constructor creates the widgets; initMenuActions must follow to fill the
 * switch, connect the signals and set the hidden starting state. A user's click runs through
 * onAgcStateChanged, which announces the mode and refreshes, while applyAgcMode sets the same
 * widgets from code without announcing anything. Changes of unit, range or material end in
 * refreshFromMaterial.
 */
#include "app/ui/MaterialTakedAnalyze/StatusBar/StatusBar.h"

#include "app/frame/EditorMainFrame.h"
#include "app/frame/TabWindow.h"
#include "app/ui/MaterialTakedAnalyze/DockWidgetResources.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/HintLabel.h"
#include "app/ui/MaterialTakedAnalyze/StatusBar/NewDoubleSliderRuler/DoubleSliderRuler.h"
#include "platform/tesselcontrol/CRadioIconGroup.h"
#include "platform/tesselcontrol/CToolTip.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

// Qt takes a single ampersand in a button or menu text as a shortcut marker and a doubled one as
// the character itself, so "A&B" has to be passed as "A&&B".
QString withLiteralAmpersands(QString text)
{
    if (text.contains(QLatin1Char('&')))
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

} // namespace

StatusBar::StatusBar(QWidget *parent)
    : QWidget(parent)
{
    initDockWidgetResources();
    registerAnalysisTypes();
    setupForm();
}

StatusBar::~StatusBar() = default;

void StatusBar::setupForm()
{
    setObjectName(QStringLiteral("StatusBar"));
    resize(1138, 48);
    setMinimumHeight(48);
    setMaximumHeight(48);
    setWindowTitle(tr("StatusBar"));
    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(6);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setSpacing(6);

    m_agcCheckBox = new QCheckBox(this);
    m_agcCheckBox->setObjectName(QStringLiteral("agcCheckBox"));
    m_agcCheckBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_agcCheckBox->setMinimumSize(200, 48);
    m_agcCheckBox->setLayoutDirection(Qt::RightToLeft);
    // Checked before initMenuActions connects stateChanged, so this does not reach
    // onAgcStateChanged.
    m_agcCheckBox->setChecked(true);
    m_agcCheckBox->setText(QString());
    m_horizontalLayout->addWidget(m_agcCheckBox);

    m_ruler = new DoubleSliderRuler(this, 2, QString());
    m_ruler->setObjectName(QStringLiteral("MuanalAGCWidget"));
    QSizePolicy rulerPolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The stretch gives the ruler the spare width of the row while it is visible. When it is
    // hidden, the expanding spacer further on takes that width and keeps the device label and the
    // hint at the right edge.
    rulerPolicy.setHorizontalStretch(2);
    m_ruler->setSizePolicy(rulerPolicy);
    m_ruler->setMinimumHeight(48);
    m_horizontalLayout->addWidget(m_ruler);

    m_switchButton = new TesselControl::CRadioIconGroup(this);
    m_switchButton->setObjectName(QStringLiteral("switchButton"));
    m_switchButton->setFixedSize(48, 24);
    m_horizontalLayout->addWidget(m_switchButton);

    m_horizontalLayout->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_deviceModelLabel = new QLabel(this);
    m_deviceModelLabel->setObjectName(QStringLiteral("DeviceModelLabel"));
    m_deviceModelLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_deviceModelLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_deviceModelLabel->setLayoutDirection(Qt::LeftToRight);
    m_horizontalLayout->addWidget(m_deviceModelLabel);

    m_hintLabel = new HintLabel(this);
    m_hintLabel->setObjectName(QStringLiteral("Hintlabel"));
    m_hintLabel->setFixedSize(24, 24);
    m_hintLabel->setText(QString());
    m_horizontalLayout->addWidget(m_hintLabel);

    m_verticalLayout->addLayout(m_horizontalLayout);
}

// Can be called again: texts, visibility and range go back to the start, while the buttons and
// connections inside the count check are made once. A null tabWindow skips the menu part and
// leaves the remembered window as it was.
void StatusBar::initMenuActions(TabWindow *tabWindow)
{
    m_agcMode = 1;
    const QString agcText = withLiteralAmpersands(tr("TemperatureRangeRegueCzajhN"));
    m_agcCheckBox->setText(agcText);
    m_agcCheckBox->setToolTip(agcText);

    // The aim icons sit on the camera-range button, the camera icons on the
    // target-range button.
    const QString aimNormal = QStringLiteral(":/Editor/Button/Images/Button/common_aim_nor.svg");
    const QString aimSelected = QStringLiteral(":/Editor/Button/Images/Button/common_aim_sel.svg");
    const QString camNormal = QStringLiteral(":/Editor/Button/Images/Button/common_cam_nor.svg");
    const QString camSelected = QStringLiteral(":/Editor/Button/Images/Button/common_cam_sel.svg");
    // An empty switch marks the first call. The connections below are not unique ones, so
    // repeating them would run the slots several times per change.
    if (m_switchButton->count() == 0) {
        m_switchButton->addButton(aimNormal, aimNormal, aimNormal, aimSelected, aimNormal);
        m_switchButton->addButton(camNormal, camNormal, camNormal, camSelected, camNormal);
        m_switchButton->setButtonSize(24, 24);
        m_switchButton->installEventFilter(this);
        // The tool tip code in eventFilter compares the watched object with the buttons, so the
        // filter has to sit on them and not just on the group.
        for (int index : {0, 1}) {
            if (QAbstractButton *button = m_switchButton->button(index))
                button->installEventFilter(this);
        }
        connect(m_agcCheckBox, &QCheckBox::stateChanged, this, &StatusBar::onAgcStateChanged);
        connect(m_switchButton, &TesselControl::CRadioGroup::buttonClicked, this, &StatusBar::onSwitchButtonClicked);
        // Without a main window (tests) there is no preferences dialog.
        if (EditorMainFrame *frame = EditorMainFrame::instance()) {
            if (PreferencesDialog *preferences = frame->preferencesDialog())
                connect(preferences, &PreferencesDialog::signalTempRangeRelevanceChanged, this,
                        &StatusBar::onUpdateTempRangeRelv);
        }
    }
    // Index 1 is the target-range button, matching the setting written at the end of this method.
    m_switchButton->setCheckedItem(1);

    m_ruler->hide();
    m_switchButton->hide();
    m_agcCheckBox->hide();
    m_deviceModelLabel->hide();
    m_deviceModelLabel->clear();
    m_hintLabel->setTexts({QString(), QString()});

    setAttribute(Qt::WA_StyledBackground, true);

    if (tabWindow) {
        // Remembered as the fallback for displayAction.
        m_tabWindow = tabWindow;
        // Triggering the entry clicks the check box, whose stateChanged then updates the entry.
        // The unique connection matters on a repeated call: two clicks per trigger would cancel
        // each other.
        if (QAction *action = tabWindow->getAction<TabWindow::DisplayMenu>(2)) {
            action->setText(agcText);
            action->setVisible(true);
            action->setEnabled(false);
            action->setCheckable(true);
            // The menu entry and the check box always act alike.
            connect(action, &QAction::triggered, m_agcCheckBox, &QCheckBox::click, Qt::UniqueConnection);
        }
    }

    m_takedId = 0;
    m_switchButton->setCheckedItem(1);
    // Every analysis window starts on the target range.
    InternationalSetting().setTempRangeRelev(InternationalSetting::TargetRange);
}

// Looks the action up at each call instead of storing it. The main frame's FILE_ANALYSIS window
// comes first, then the window given to initMenuActions; with neither the result is null, which
// callers have to check.
QAction *StatusBar::displayAction() const
{
    TabWindow *tabWindow = nullptr;
    if (EditorMainFrame *frame = EditorMainFrame::instance())
        tabWindow = qobject_cast<TabWindow *>(frame->findTabWindow(QStringLiteral("FILE_ANALYSIS")));
    if (!tabWindow)
        tabWindow = m_tabWindow;
    return tabWindow ? tabWindow->getAction<TabWindow::DisplayMenu>(2) : nullptr;
}

void StatusBar::onAgcStateChanged(int state)
{
    // Setting the action's check mark below emits toggled and not triggered, so it does not click
    // the check box again and no loop arises.
    QAction *action = displayAction();
    // Any state other than Checked counts as automatic. A click that checks the box emits
    // AgcManual, ticks the menu entry, shows ruler and switch and then refreshes; unchecking hides
    // them without a refresh.
    if (state == Qt::Checked) {
        emit signalChangeAGCMode(AgcManual);
        if (action)
            action->setChecked(true);
        m_ruler->show();
        m_switchButton->show();
        refreshFromMaterial(m_takedId, 0, false);
    } else {
        emit signalChangeAGCMode(AgcAutomatic);
        if (action)
            action->setChecked(false);
        m_ruler->hide();
        m_switchButton->hide();
    }
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // The texts are translated when the tool tip is requested, so they follow the language in
        // use at that moment. The event is not consumed and goes on to the button.
        for (int index : {0, 1}) {
            QAbstractButton *button = m_switchButton->button(index);
            if (button && watched == button) {
                const QString text =
                    index == 0 ? tr("CameraTemperatureRanXwElspcM") : tr("TargetHighAndLowTempVMXAkkZx");
                TesselControl::CToolTip::showText(QPoint(), text, button);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Returns the bar to its empty look without announcing a mode: the check box is hidden but keeps
// its state, and unticking the action does not trigger a click on it.
void StatusBar::onResetWidget()
{
    m_agcCheckBox->hide();
    m_ruler->hide();
    m_switchButton->hide();
    m_deviceModelLabel->hide();
    if (QAction *action = displayAction()) {
        action->setChecked(false);
        action->setEnabled(false);
    }
    m_deviceModelLabel->clear();
    m_hintLabel->setTexts({QString(), QString()});
}

void StatusBar::onSetEnabled(bool bEnable)
{
    m_agcCheckBox->setEnabled(bEnable);
    m_ruler->setEnabled(bEnable);
}

void StatusBar::onUpdateWidget(int iMateriaIndex, int iRuleId)
{
    refreshFromMaterial(iMateriaIndex, iRuleId, false);
}

// The units passed in are not used; the remembered material is refreshed with rule 0.
void StatusBar::onUpdateTempUnit(InternationalSetting::TempUnitEnum, InternationalSetting::TempUnitEnum)
{
    refreshFromMaterial(m_takedId, 0, false);
}

void StatusBar::onUpdateTempRangeRelv(InternationalSetting::TempRangeRelevanceEnum,
                                      InternationalSetting::TempRangeRelevanceEnum)
{
    refreshFromMaterial(m_takedId, 0, false);
}

void StatusBar::onSwitchButtonClicked(int index)
{
    // Index 0 stores the camera range and any other index the target range. The setting is written
    // first, so a read of it during the refresh gives the new choice. This refresh passes true as
    // its last argument, where the other calls here pass false.
    InternationalSetting().setTempRangeRelev(index != 0 ? 1 : 0);
    refreshFromMaterial(m_takedId, 0, true);
}

void StatusBar::applyAgcMode(int mode)
{
    // Without the blocker, setChecked would run onAgcStateChanged, which emits signalChangeAGCMode
    // and may refresh again. As that slot is kept out, this method has to set the ruler, the
    // switch and the menu action itself.
    const QSignalBlocker blocker(m_agcCheckBox);
    m_agcMode = mode;
    const bool manual = mode == AgcManual;
    m_ruler->setVisible(manual);
    m_switchButton->setVisible(manual);
    m_agcCheckBox->setChecked(manual);
    if (QAction *action = displayAction())
        action->setChecked(manual);
}

void StatusBar::setDeviceTexts(const QPair<QString, QString> &texts)
{
    // The label shows the second text alone, while the hint receives the whole pair.
    m_deviceModelLabel->setText(texts.second);
    m_hintLabel->setTexts(texts);
}

} // namespace Ovrana

// Compiled here: in the shared unit of all meta-objects the palette
// number alias of the palette bar clashes with the analysis types.
#include "moc_StatusBar.cpp"
