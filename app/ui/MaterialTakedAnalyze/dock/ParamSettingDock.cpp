/*
 * Builds the form for a picture's measurement parameters and fills it for one selected rule.
 * Refreshes go through onUpdateWidget, which empties the form, finds the picture by id, shows or
 * hides the fields and lets fillRule write the values while signals are blocked. A change of unit
 * first resets suffixes and limits and then takes the same path. m_filled keeps the shown text of
 * a field beside its stored value, so leaving a field unedited does not replace the exact value
 * with its rounded text.
 */
#include "app/ui/MaterialTakedAnalyze/dock/ParamSettingDock.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/frame/EditorMainFrame.h"
#include "app/report/editor/TempDiffWarnSettingWidget.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/ThermalParameterPresets.h"
#include "app/ui/MaterialTakedAnalyze/dock/CDoubleValidator.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CScrollArea.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/ObjectTeardown.h"
#include "senv/svc/util/UnitConversion.h"
#include "senv/svc/util/WorkCollectionLookup.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <vector>

namespace Ovrana {

namespace {

constexpr int rowHeight = 32;

// Read afresh on each call, so a refill after a change of unit uses the new setting.
int tempUnitNow()
{
    return InternationalSetting().tempUnit();
}

int lengthUnitNow()
{
    return InternationalSetting().lengthUnit();
}

// The number as written by the default locale and read back, so a field
// shows the value as its text would read.
double viaText(double value, int decimals)
{
    // With one decimal, 12.34 is written as 12.3 and comes back as 12.3.
    return QLocale().toDouble(localeDoubleText(value, 'f', decimals));
}

void setLabelKey(QLabel *label, const QString &text)
{
    // The tooltip repeats the text, which keeps it readable when the label is too narrow.
    label->setText(text);
    label->setToolTip(text);
}

QString rangeTip(const QString &low, const QString &high)
{
    // A free function has no tr() of its own; going through the class keeps the text in the dock's
    // translation context.
    return ParamSettingDock::tr("TheInputRangeIs") + QStringLiteral(": ") + low + QLatin1Char('~') + high;
}

} // namespace

ParamSettingDock::ParamSettingDock(QWidget *parent)
    : QWidget(parent)
{
    // A QWidget subclass paints a style sheet background only with this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    setupForm();
    initTexts();
    onResetWidget();
    // Start values until the first onUpdateWidget. Type 1 is neither of the two types, 2 and 3,
    // for which the form is filled.
    m_iMateriaIndex = 0;
    m_iRuleId = 0;
    m_iMateriaType = 1;
    // Connected last, because adding the presets and alarm types changes the current index of
    // their boxes and would already run the slots.
    connectSignals();
}

ParamSettingDock::~ParamSettingDock()
{
    // Has to happen here: QWidget's destructor deletes the children later, when the members used
    // by the slots are already destroyed.
    disconnectChildrenFrom(this);
}

// Builds three sections in one scrolled column: values of the picture, values of the selected
// rule, and the levels for difference rules. Texts, ranges and signals are added later by
// initTexts and connectSignals, which need these widgets to exist.
void ParamSettingDock::setupForm()
{
    setObjectName(QStringLiteral("ParamSettingDock"));
    resize(375, 700);
    setWindowTitle(QCoreApplication::translate("ParamSettingDock", "ParamSettingDock"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_pScrollArea = new TesselControl::CScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setWidgetResizable(true);
    // Created without a parent; setWidget at the end hands ownership to the scroll area.
    auto *contents = new QWidget();
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->resize(375, 700);
    auto *grid = new QGridLayout(contents);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto *column = new QVBoxLayout();
    column->setSpacing(0);
    grid->addLayout(column, 0, 0);

    auto label = [contents](const char *name) {
        auto *created = new QLabel(contents);
        created->setObjectName(QLatin1String(name));
        created->setFixedHeight(rowHeight);
        return created;
    };
    auto separator = [contents](const char *name, bool vertical) {
        auto *line = new QLabel(contents);
        line->setObjectName(QLatin1String(name));
        line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        if (vertical)
            line->setFixedWidth(2);
        else
            line->setFixedHeight(2);
        return line;
    };
    auto spinBox = [contents](const char *name, int decimals) {
        auto *field = new QDoubleSpinBox(contents);
        field->setObjectName(QLatin1String(name));
        field->setFixedHeight(rowHeight);
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setDecimals(decimals);
        return field;
    };
    auto comboBox = [contents](const char *name) {
        auto *field = new TesselControl::CBaseComboBox(contents);
        field->setObjectName(QLatin1String(name));
        field->setFixedHeight(rowHeight);
        return field;
    };
    auto iconButton = [contents](const char *name) {
        auto *button = new TesselControl::CIconPushButton(contents);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(24, 24);
        button->setIconSize(QSize(24, 24));
        return button;
    };
    // Label column, field column and a thin separator at the right.
    auto fieldGrid = [](QGridLayout *fields, QLabel *line, int rows) {
        fields->setHorizontalSpacing(6);
        fields->setVerticalSpacing(6);
        // The separator covers `rows` rows in the third column, so the count has to match the rows
        // of the grid. Stretches of 80, 80 and 1 give labels and fields nearly half the width
        // each.
        fields->addWidget(line, 0, 2, rows, 1);
        fields->setColumnStretch(0, 80);
        fields->setColumnStretch(1, 80);
        fields->setColumnStretch(2, 1);
    };

    // A horizontal line between two sections.
    auto addLine = [&](const char *name) {
        column->addSpacing(6);
        QLabel *line = separator(name, false);
        column->addWidget(line);
        column->addSpacing(6);
        return line;
    };

    PublicParamLabel = label("PublicParamLabel");
    PublicParamLabel->setMinimumSize(56, rowHeight);
    column->addWidget(PublicParamLabel);

    auto *publicFields = new QGridLayout();
    EnvTempLabel = label("EnvTempLabel");
    EnvTempDoubleSpinBox = spinBox("EnvTempDoubleSpinBox", 1);
    EnvHumitLlabel = label("EnvHumitLlabel");
    EnvHumiDoubleSpinBox = spinBox("EnvHumiDoubleSpinBox", 0);
    label_10 = separator("label_10", true);
    publicFields->addWidget(EnvTempLabel, 0, 0);
    publicFields->addWidget(EnvTempDoubleSpinBox, 0, 1);
    publicFields->addWidget(EnvHumitLlabel, 1, 0);
    publicFields->addWidget(EnvHumiDoubleSpinBox, 1, 1);
    fieldGrid(publicFields, label_10, 2);
    column->addLayout(publicFields);
    label_6 = addLine("label_6");

    auto *ruleRow = new QHBoxLayout();
    ruleRow->setSpacing(6);
    PrivateParamLabel = label("PrivateParamLabel");
    ruleRow->addWidget(PrivateParamLabel);
    ruleNameComboBox = comboBox("ruleNameComboBox");
    QFont small = ruleNameComboBox->font();
    small.setPointSize(9);
    ruleNameComboBox->setFont(small);
    ruleRow->addWidget(ruleNameComboBox);
    ruleRow->addStretch(1);
    copyRulePushButton = iconButton("copyRulePushButton");
    ruleRow->addWidget(copyRulePushButton);
    column->addLayout(ruleRow);
    column->addSpacing(6);

    auto *ruleFields = new QGridLayout();
    EmissivityLabel = label("EmissivityLabel");
    EmissivityComboBox = comboBox("EmissivityComboBox");
    DistanceLabel = label("DistanceLabel");
    DistanceDoubleSpinBox = spinBox("DistanceDoubleSpinBox", 1);
    ReflectTempLabel = label("ReflectTempLabel");
    ReflectTempDoubleSpinBox = spinBox("ReflectTempDoubleSpinBox", 1);
    AlarmTypeLabel = label("AlarmTypeLabel");
    AlarmTypeComboBox = comboBox("AlarmTypeComboBox");
    AlarmThresholdLabel = label("AlarmThresholdLabel");
    AlarmThredDoubleSpinBox = spinBox("AlarmThredDoubleSpinBox", 1);
    label_12 = separator("label_12", true);
    // The order of this table is the order on screen; a new field of the rule needs only another
    // pair here to be placed.
    const std::pair<QLabel *, QWidget *> rows[] = {{EmissivityLabel, EmissivityComboBox},
                                                   {DistanceLabel, DistanceDoubleSpinBox},
                                                   {ReflectTempLabel, ReflectTempDoubleSpinBox},
                                                   {AlarmTypeLabel, AlarmTypeComboBox},
                                                   {AlarmThresholdLabel, AlarmThredDoubleSpinBox}};
    int row = 0;
    for (const auto &pair : rows) {
        ruleFields->addWidget(pair.first, row, 0);
        ruleFields->addWidget(pair.second, row, 1);
        ++row;
    }
    // After the loop `row` is 5, the number of pairs, so the line runs beside all five.
    fieldGrid(ruleFields, label_12, row);
    column->addLayout(ruleFields);
    label_11 = addLine("label_11");

    auto *diffRow = new QHBoxLayout();
    TempDiffSettingTitleLabel = label("TempDiffSettingTitleLabel");
    diffRow->addWidget(TempDiffSettingTitleLabel);
    diffRow->addStretch(1);
    TempDiffSettingMoreInfoPushButton = iconButton("TempDiffSettingMoreInfoPushButton");
    diffRow->addWidget(TempDiffSettingMoreInfoPushButton);
    column->addLayout(diffRow);
    tempDiffSettingWidget = new TempDiffWarnSettingWidget(contents);
    tempDiffSettingWidget->setObjectName(QStringLiteral("tempDiffSettingWidget"));
    tempDiffSettingWidget->setMinimumHeight(60);
    column->addWidget(tempDiffSettingWidget);
    // Takes up spare height, which keeps the sections together at the top.
    column->addStretch(1);

    m_pScrollArea->setWidget(contents);
    outer->addWidget(m_pScrollArea);
}

// Sets texts, limits and choices that do not depend on a picture. It must run only once, since
// presets and alarm types are appended and a second call would list them twice.
void ParamSettingDock::initTexts()
{
    const int tempUnit = tempUnitNow();
    const int lengthUnit = lengthUnitNow();
    setLabelTexts();
    PrivateParamLabel->setText(tr("DJAqHjsYlfElxPfHq") + QStringLiteral("  -"));
    PrivateParamLabel->setToolTip(tr("DJAqHjsYlfElxPfHq"));
    setLabelKey(TempDiffSettingTitleLabel, tr("Delta(%1)").arg(temperatureUnitText(tempUnit)));
    TempDiffSettingTitleLabel->adjustSize();

    ruleNameComboBox->setInsertPolicy(QComboBox::NoInsert);
    ruleNameComboBox->adjustSize();
    copyRulePushButton->setToolTip(tr("Copy"));

    auto *validator = new CDoubleValidator(0.01, 1.0, 2, EmissivityComboBox);
    validator->setNotation(QDoubleValidator::StandardNotation);
    // The validator and the texts written into the field have to agree on the decimal point, so
    // both use the default locale.
    validator->setLocale(QLocale());
    // Has to come before the calls on lineEdit(), which is null as long as the box is not
    // editable.
    EmissivityComboBox->setEditable(true);
    // Qt's own completer would extend typed digits to the text of a preset.
    EmissivityComboBox->setCompleter(nullptr);
    EmissivityComboBox->setInsertPolicy(QComboBox::NoInsert);
    EmissivityComboBox->lineEdit()->setValidator(validator);
    for (int preset = 0; preset < emissivityPresetCount(); ++preset) {
        const double value = emissivityPresetValue(preset);
        // An entry reads like "(0.95)name". onEmissivityTextChanged relies on these parentheses to
        // find the number.
        EmissivityComboBox->addItem(QLatin1Char('(') + localeDoubleText(value, 'g', 6) + QLatin1Char(')')
                                        + emissivityPresetName(preset),
                                    value);
    }
    EmissivityComboBox->setToolTip(rangeTip(localeDoubleText(0.01, 'f', 2), localeDoubleText(1, 'f', 2)));

    setDistanceRange(lengthUnit);
    setTemperatureRange(ReflectTempDoubleSpinBox, -100, 1000, tempUnit);
    // A first range only; fillRule replaces it with the measuring range of the picture when the
    // rule has an alarm.
    setTemperatureRange(AlarmThredDoubleSpinBox, -100, 1000, tempUnit);
    setTemperatureRange(EnvTempDoubleSpinBox, -100, 100, tempUnit);
    EnvHumiDoubleSpinBox->setToolTip(rangeTip(localeIntText(0), localeIntText(100)));
    EnvHumiDoubleSpinBox->setLocale(QLocale());
    EnvHumiDoubleSpinBox->setRange(0, 100);

    // The mode is kept as item data, by which fillRule finds the entry again.
    for (int mode = 0; mode < alarmTypeCount(); ++mode)
        AlarmTypeComboBox->addItem(alarmTypeText(mode), mode);

    const QString tempSuffix = QLatin1Char(' ') + temperatureUnitText(tempUnit);
    DistanceDoubleSpinBox->setSuffix(QLatin1Char(' ') + lengthUnitText(lengthUnit));
    EnvTempDoubleSpinBox->setSuffix(tempSuffix);
    AlarmThredDoubleSpinBox->setSuffix(tempSuffix);
    ReflectTempDoubleSpinBox->setSuffix(tempSuffix);
    EnvHumiDoubleSpinBox->setSuffix(QStringLiteral("%"));
}

// Links the inputs to the slots that handle edits. Combo boxes report changes of index or text, so
// code that fills them must block their signals or it would act like a user's edit.
void ParamSettingDock::connectSignals()
{
    connect(ruleNameComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ParamSettingDock::onSelectRuleParam);
    connect(copyRulePushButton, &QPushButton::clicked, this, &ParamSettingDock::onCopyRuleParamToAll);
    connect(EmissivityComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ParamSettingDock::setChooseEmissivity);
    connect(EmissivityComboBox->lineEdit(), &QLineEdit::editingFinished, this,
            &ParamSettingDock::onEmissivityeditingFinished);
    // Raised when the validator refuses a keystroke, such as a third decimal; the allowed range
    // then appears at once.
    connect(EmissivityComboBox->lineEdit(), &QLineEdit::inputRejected, this,
            &ParamSettingDock::showEmissivityRangeTip);
    connect(EmissivityComboBox, &QComboBox::editTextChanged, this, &ParamSettingDock::onEmissivityTextChanged);
    // The spin boxes act on editingFinished and not on valueChanged, so a new range or a value set
    // by code does not run these slots.
    connect(DistanceDoubleSpinBox, &QAbstractSpinBox::editingFinished, this, &ParamSettingDock::setDistance);
    connect(ReflectTempDoubleSpinBox, &QAbstractSpinBox::editingFinished, this, &ParamSettingDock::setReflectTemp);
    connect(EnvTempDoubleSpinBox, &QAbstractSpinBox::editingFinished, this, &ParamSettingDock::setEnvTemp);
    connect(EnvHumiDoubleSpinBox, &QAbstractSpinBox::editingFinished, this, &ParamSettingDock::setEnvHumidity);
    connect(AlarmTypeComboBox, &QComboBox::currentTextChanged, this, &ParamSettingDock::setAlarmType);
    connect(AlarmThredDoubleSpinBox, &QAbstractSpinBox::editingFinished, this, &ParamSettingDock::setAlarmThreshold);
    // Without a main window (tests, tools) there is no preferences dialog.
    if (EditorMainFrame *frame = EditorMainFrame::instance()) {
        // The dialog may be missing even with a main window; the dock then does not follow changes
        // of unit by itself.
        if (PreferencesDialog *preferences = frame->preferencesDialog()) {
            connect(preferences, &PreferencesDialog::signalDistUnitChanged, this,
                    &ParamSettingDock::onUpdateDistUnit);
            connect(preferences, &PreferencesDialog::signalTempUnitChanged, this,
                    &ParamSettingDock::onUpdateTempUnit);
        }
    }
    connect(tempDiffSettingWidget, &TempDiffWarnSettingWidget::signalGearTempChanged, this,
            &ParamSettingDock::onChangeTempDiffGear);
    connect(TempDiffSettingMoreInfoPushButton, &QPushButton::clicked, this, &ParamSettingDock::showTempDiffHint);
    // Lets eventFilter see the button's tooltip event, so hovering gives the same hint as
    // clicking.
    TempDiffSettingMoreInfoPushButton->installEventFilter(this);
}

// Limits are given in Celsius and converted to the shown unit: -100 to 1000 becomes -148 to 1832
// in Fahrenheit.
void ParamSettingDock::setTemperatureRange(QDoubleSpinBox *field, double lowCelsius, double highCelsius,
                                           int tempUnit)
{
    setShownRange(field, convertTemperature(lowCelsius, 0, tempUnit, false),
                  convertTemperature(highCelsius, 0, tempUnit, false));
}

// Sets limits and tooltip from the same rounded numbers, so the tip never promises a value the
// field refuses. Narrower limits also clamp the present value, which is why callers set the value
// after the range.
void ParamSettingDock::setShownRange(QDoubleSpinBox *field, double low, double high)
{
    // The spin box would round its limits to the nearest shown step, maybe
    // outward (233.15 K to 233.1), and take a value beyond the limit.
    const double shownLow = inwardBound(low, field->decimals(), true);
    // The upper limit is rounded downward for the same reason: 373.15 K becomes 373.1 with one
    // decimal.
    const double shownHigh = inwardBound(high, field->decimals(), false);
    field->setToolTip(rangeTip(localeDoubleText(shownLow, 'f', 1), localeDoubleText(shownHigh, 'f', 1)));
    field->setLocale(QLocale());
    field->setMinimum(shownLow);
    field->setMaximum(shownHigh);
}

// The limits 0 and 10000 are in length unit 0, the one in which the rule's distance is stored.
void ParamSettingDock::setDistanceRange(int lengthUnit)
{
    setShownRange(DistanceDoubleSpinBox, convertLength(0, 0, lengthUnit), convertLength(10000, 0, lengthUnit));
}

// The widgets shown and hidden together. PublicParamLabel is left out because it stays visible and
// carries the message for pictures without parameters. A new form field has to be listed here, or
// it would remain on screen beside that message.
QList<QWidget *> ParamSettingDock::formWidgets() const
{
    return {EnvTempLabel,
            EnvTempDoubleSpinBox,
            EnvHumitLlabel,
            EnvHumiDoubleSpinBox,
            label_10,
            label_6,
            PrivateParamLabel,
            ruleNameComboBox,
            copyRulePushButton,
            EmissivityLabel,
            EmissivityComboBox,
            DistanceLabel,
            DistanceDoubleSpinBox,
            ReflectTempLabel,
            ReflectTempDoubleSpinBox,
            AlarmTypeLabel,
            AlarmTypeComboBox,
            AlarmThresholdLabel,
            AlarmThredDoubleSpinBox,
            label_12,
            label_11,
            TempDiffSettingTitleLabel,
            TempDiffSettingMoreInfoPushButton,
            tempDiffSettingWidget};
}

// The fields whose signals onUpdateWidget blocks while filling. A combo box missing here would run
// its slot on every refresh. The difference levels have a blocker of their own.
QList<QWidget *> ParamSettingDock::filledWidgets() const
{
    return {ruleNameComboBox,       EmissivityComboBox,   DistanceDoubleSpinBox, ReflectTempDoubleSpinBox,
            EnvTempDoubleSpinBox,   EnvHumiDoubleSpinBox, AlarmTypeComboBox,     AlarmThredDoubleSpinBox};
}

void ParamSettingDock::setLabelTexts()
{
    setLabelKey(PublicParamLabel, tr("BasicTemperatureMeasnVLdBdID"));
    setLabelKey(EnvTempLabel, tr("TheEnvironmentTemperCOFDvJQz"));
    setLabelKey(EnvHumitLlabel, tr("Humidity"));
    setLabelKey(EmissivityLabel, tr("Emissivity"));
    setLabelKey(DistanceLabel, tr("Distance"));
    setLabelKey(ReflectTempLabel, tr("ReflectingTheTemperaLWgPJKU"));
    setLabelKey(AlarmTypeLabel, tr("AlarmType"));
    setLabelKey(AlarmThresholdLabel, tr("AlarmThreshold"));
}

// Empties the form without telling the slots, so that no stored value changes. It also runs at the
// start of each refresh, and a refresh that stops early leaves an empty form instead of the
// previous picture's values.
void ParamSettingDock::onResetWidget()
{
    // Forgotten first, so a later edit is not compared with texts of the previous picture.
    m_filled.clear();
    setLabelTexts();
    setLabelKey(PrivateParamLabel, tr("DJAqHjsYlfElxPfHq"));
    setLabelKey(TempDiffSettingTitleLabel, tr("Delta(%1)").arg(temperatureUnitText(tempUnitNow())));
    {
        // Clearing the list changes its index, which would otherwise run onSelectRuleParam in the
        // middle of the reset.
        const QSignalBlocker blocker(ruleNameComboBox);
        ruleNameComboBox->clear();
        ruleNameComboBox->setEditText(QString());
    }
    resizeRuleNameComboBoxWidth();
    {
        // No preset stays chosen, so picking the same preset again applies it.
        const QSignalBlocker blocker(EmissivityComboBox);
        EmissivityComboBox->setCurrentIndex(-1);
        EmissivityComboBox->setEditText(QString());
    }
    for (QDoubleSpinBox *field :
         {DistanceDoubleSpinBox, ReflectTempDoubleSpinBox, EnvTempDoubleSpinBox, EnvHumiDoubleSpinBox}) {
        const QSignalBlocker blocker(field);
        // Removes the shown number but keeps the suffix.
        field->clear();
    }
    {
        const QSignalBlocker blocker(AlarmTypeComboBox);
        // Index -1 means no choice, so no alarm type appears to be set.
        AlarmTypeComboBox->setCurrentIndex(-1);
    }
    const QSignalBlocker blocker(AlarmThredDoubleSpinBox);
    AlarmThredDoubleSpinBox->clear();
}

// Switches the inputs and leaves the labels alone. onUpdateWidget sets five of the same fields by
// picture type, so whichever of the two runs last decides.
void ParamSettingDock::onSetEnabled(bool bEnable)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{
             EnvHumiDoubleSpinBox, EnvTempDoubleSpinBox, ruleNameComboBox, copyRulePushButton, EmissivityComboBox,
             DistanceDoubleSpinBox, ReflectTempDoubleSpinBox, AlarmTypeComboBox, AlarmThredDoubleSpinBox,
             tempDiffSettingWidget})
        widget->setEnabled(bEnable);
}

// Reloads the whole form for a picture and rule. Without a working collection the stored ids keep
// their old values. For a picture that is not infrared, or not of type 2 or 3, only the heading
// with its message remains.
void ParamSettingDock::onUpdateWidget(int iMateriaIndex, int iRuleId)
{
    onResetWidget();
    const std::pair<int, TakedMaterial *> entry = workCollectionOf(iMateriaIndex);
    if (entry.first == 0 && !entry.second)
        return; // no working collection
    m_iMateriaIndex = iMateriaIndex;
    m_iMateriaType = entry.first;
    auto *picture = dynamic_cast<IRTakedMaterial *>(entry.second);
    if (!picture || (m_iMateriaType != 2 && m_iMateriaType != 3)) {
        PublicParamLabel->setText(tr("ConfigurableParameteVsbZzojO"));
        for (QWidget *widget : formWidgets())
            widget->hide();
        return;
    }

    // The blockers live until the method returns and so cover fillRule as well; an early return
    // releases them too.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget *widget : filledWidgets())
        blockers.push_back(std::make_unique<QSignalBlocker>(widget));

    setLabelKey(PublicParamLabel, tr("BasicTemperatureMeasnVLdBdID"));
    for (QWidget *widget : formWidgets())
        widget->show();
    // Type 2 pictures show these five values but do not let them be changed.
    const bool editable = m_iMateriaType == 3;
    for (QWidget *widget : std::initializer_list<QWidget *>{EmissivityComboBox, DistanceDoubleSpinBox,
                                                            ReflectTempDoubleSpinBox, EnvTempDoubleSpinBox,
                                                            EnvHumiDoubleSpinBox})
        widget->setEnabled(editable);

    // An unknown rule id falls back to rule 0. If the picture lacks that one as well, the method
    // ends below with the form visible but its fields empty.
    m_iRuleId = picture->rule(iRuleId) ? iRuleId : 0;
    const MeasureParameters parameters = picture->getMeasureParameters();
    // The levels matter only to difference rules, so their section is hidden when the picture has
    // none.
    const bool differences = !picture->arithmeticRules().empty();
    TempDiffSettingTitleLabel->setVisible(differences);
    TempDiffSettingMoreInfoPushButton->setVisible(differences);
    tempDiffSettingWidget->setVisible(differences);
    {
        // This widget is not in filledWidgets; without its own blocker, loading the levels could
        // come back through onChangeTempDiffGear as an edit.
        const QSignalBlocker blocker(tempDiffSettingWidget);
        QList<double> levels;
        for (float level : parameters.differenceLevels)
            levels << double(level);
        tempDiffSettingWidget->setGearTemperatures(levels, tempUnitNow());
    }

    Rule *rule = picture->rule(m_iRuleId);
    if (!rule) {
        qDebug() << "Not Find m_iRuleId";
        return;
    }
    fillRule(picture, rule);
}

// Writes the values of the picture and rule into the fields. It relies on the blockers held by
// onUpdateWidget and on m_iRuleId already naming `rule`; called alone, it would make the combo
// boxes run their slots.
void ParamSettingDock::fillRule(IRTakedMaterial *picture, Rule *rule)
{
    const RuleSettings settings = rule->getSettings();
    const MeasureParameters parameters = picture->getMeasureParameters();
    const int tempUnit = tempUnitNow();
    const int lengthUnit = lengthUnitNow();
    PrivateParamLabel->setText(tr("DJAqHjsYlfElxPfHq") + QStringLiteral("  -"));
    PrivateParamLabel->setToolTip(QString::fromStdString(settings.name) + tr("DJAqHjsYlfElxPfHq"));

    ruleNameComboBox->clear();
    for (const auto &entry : picture->rules()) {
        if (entry.second)
            ruleNameComboBox->addItem(QString::fromStdString(entry.second->getSettings().name), entry.first);
    }
    // Selected by id and not by position, as ids may have gaps: with rules 0, 2 and 5, rule 5 sits
    // in row 2.
    ruleNameComboBox->setCurrentIndex(ruleNameComboBox->findData(m_iRuleId));
    resizeRuleNameComboBoxWidth();
    resizeRuleNameDropListWidth();
    // Copying to all rules is offered from rule 0 only.
    copyRulePushButton->setVisible(m_iRuleId == 0);

    EmissivityComboBox->setEditText(localeDoubleText(double(settings.emissivity), 'f', 2));
    // Stored values stay in unit 0; they are converted for display and rounded to the shown
    // decimals.
    DistanceDoubleSpinBox->setValue(viaText(convertLength(double(settings.distance), 0, lengthUnit), 1));
    ReflectTempDoubleSpinBox->setValue(
        viaText(convertTemperature(double(settings.reflectedTemperature), 0, tempUnit, false), 2));
    EnvTempDoubleSpinBox->setValue(
        viaText(convertTemperature(double(parameters.ambientTemperature), 0, tempUnit, false), 1));
    EnvHumiDoubleSpinBox->setValue(viaText(double(parameters.humidity), 0));
    // A mode without an entry gives -1 and leaves the choice blank.
    AlarmTypeComboBox->setCurrentIndex(AlarmTypeComboBox->findData(settings.alarmMode));

    // The alarm threshold is limited to the measuring range of this picture, converted like the
    // value itself.
    const double low = convertTemperature(double(parameters.rangeLow), 0, tempUnit, false);
    const double high = convertTemperature(double(parameters.rangeHigh), 0, tempUnit, false);
    // Mode 0 uses no threshold, so its label and field disappear.
    if (settings.alarmMode == 0) {
        AlarmThresholdLabel->hide();
        AlarmThredDoubleSpinBox->hide();
    } else {
        AlarmThresholdLabel->show();
        setShownRange(AlarmThredDoubleSpinBox, low, high);
        AlarmThredDoubleSpinBox->show();
    }
    // Set after the range, because the spin box cuts a value to the limits in force at that
    // moment.
    AlarmThredDoubleSpinBox->setValue(convertTemperature(double(settings.alarmThreshold), 0, tempUnit, false));

    // Recorded once the fields hold their final text. A stored emissivity of 0.954 shows as 0.95;
    // as long as that text is unchanged, 0.954 remains valid. The text() of a spin box includes
    // its suffix, so later comparisons have to use text() too.
    m_filled.fill(EmissivityComboBox->lineEdit(), EmissivityComboBox->lineEdit()->text(), settings.emissivity);
    m_filled.fill(DistanceDoubleSpinBox, DistanceDoubleSpinBox->text(), settings.distance);
    m_filled.fill(ReflectTempDoubleSpinBox, ReflectTempDoubleSpinBox->text(), settings.reflectedTemperature);
    m_filled.fill(EnvTempDoubleSpinBox, EnvTempDoubleSpinBox->text(), parameters.ambientTemperature);
    m_filled.fill(EnvHumiDoubleSpinBox, EnvHumiDoubleSpinBox->text(), parameters.humidity);
    m_filled.fill(AlarmThredDoubleSpinBox, AlarmThredDoubleSpinBox->text(), settings.alarmThreshold);
}

// Suffixes and limits change before the refill: 60 Celsius is 140 Fahrenheit and would be cut to
// 100 by the old ambient limit. The refill reads the unit from the settings and not from
// `current`, so the new unit has to be stored before this slot runs.
void ParamSettingDock::onUpdateTempUnit(InternationalSetting::TempUnitEnum, InternationalSetting::TempUnitEnum current)
{
    const QString suffix = QLatin1Char(' ') + temperatureUnitText(current);
    EnvTempDoubleSpinBox->setSuffix(suffix);
    AlarmThredDoubleSpinBox->setSuffix(suffix);
    ReflectTempDoubleSpinBox->setSuffix(suffix);
    setTemperatureRange(ReflectTempDoubleSpinBox, -100, 1000, current);
    setTemperatureRange(AlarmThredDoubleSpinBox, -100, 1000, current);
    setTemperatureRange(EnvTempDoubleSpinBox, -100, 100, current);
    onUpdateWidget(m_iMateriaIndex, m_iRuleId);
}

// Follows the same order as the temperature unit: new limits first, then the values, which would
// otherwise be cut by the old ones.
void ParamSettingDock::onUpdateDistUnit(InternationalSetting::MetricSystemEnum,
                                        InternationalSetting::MetricSystemEnum current)
{
    DistanceDoubleSpinBox->setSuffix(QLatin1Char(' ') + lengthUnitText(current));
    setDistanceRange(current);
    onUpdateWidget(m_iMateriaIndex, m_iRuleId);
}

// The space right of the section label, less 45 pixels. A dock 375 wide with the label ending at
// 120 leaves 210. In a very narrow dock the result is negative, so callers raise it to 0.
int ParamSettingDock::ruleNameWidthLimit() const
{
    return width() - 45 - PrivateParamLabel->geometry().right();
}

void ParamSettingDock::resizeRuleNameComboBoxWidth()
{
    // Postponed to the next turn of the event loop, when the layout has placed the label whose
    // right edge sets the limit. With `this` as context, the call is dropped if the dock is
    // destroyed first.
    QTimer::singleShot(0, this, &ParamSettingDock::fitRuleNameWidth);
}

// Fixes the box to its current text plus 40 pixels, within the limit: with 210 available, a text
// of 60 gives 100 and a text of 300 gives 210.
void ParamSettingDock::fitRuleNameWidth()
{
    const QFontMetrics metrics(ruleNameComboBox->font());
    const int width =
        std::max(0, std::min(metrics.boundingRect(ruleNameComboBox->currentText()).width() + 40, ruleNameWidthLimit()));
    ruleNameComboBox->setMinimumWidth(width);
    ruleNameComboBox->setMaximumWidth(width);
}

// Sizes the drop-down list by its widest entry, not by the current one, so it can be wider than
// the closed box. It has to run again whenever the entries change.
void ParamSettingDock::resizeRuleNameDropListWidth()
{
    const QFontMetrics metrics(ruleNameComboBox->font());
    int widest = 0;
    for (int row = 0; row < ruleNameComboBox->count(); ++row)
        widest = std::max(widest, metrics.boundingRect(ruleNameComboBox->itemText(row)).width());
    ruleNameComboBox->setListViewExpand(true, std::max(0, std::min(widest + 40, ruleNameWidthLimit())));
}

// Reduces the text of a chosen preset to its number: "(0.95)name" loses the parenthesis, is cut at
// the closing one and leaves "0.95". Typed text has no parenthesis and returns at once.
void ParamSettingDock::onEmissivityTextChanged(QString qstrText)
{
    const int open = qstrText.indexOf(QLatin1Char('('));
    if (open < 0)
        return;
    QString number = qstrText;
    number.remove(qstrText.left(open + 1));
    const int close = number.indexOf(QLatin1Char(')'));
    if (close >= 0)
        number = number.left(close);
    // Setting the text raises editTextChanged again; that nested call finds no parenthesis and
    // returns, so there is no endless loop.
    EmissivityComboBox->lineEdit()->setText(number);
    applyEmissivityText();
}

void ParamSettingDock::onEmissivityeditingFinished()
{
    QLineEdit *edit = EmissivityComboBox->lineEdit();
    // The value it was filled with stays as stored, even one shown rounded
    // into the limits.
    if (!m_filled.isEdited(edit, edit->text()))
        return;
    bool ok = false;
    // A field left empty or holding just "-" cannot be read, counts as 0 and ends up at 0.01.
    float value = QLocale().toFloat(edit->text(), &ok);
    if (!ok)
        value = 0;
    // The limits are float like the value. Compared with the double 0.01, a typed 0.01 would be
    // slightly smaller and be reported as out of range.
    if (value < 0.01f || value > 1.0f) {
        edit->setText(localeDoubleText(value < 0.01f ? 0.01 : 1, 'g', 6));
        showEmissivityRangeTip();
    }
    applyEmissivityText();
}

// Shows the box's own tooltip, set once in initTexts, just below the field so the typed text stays
// visible.
void ParamSettingDock::showEmissivityRangeTip()
{
    TesselControl::CToolTip::showText(EmissivityComboBox->mapToGlobal(QPoint(0, EmissivityComboBox->height())),
                                      EmissivityComboBox->toolTip(), EmissivityComboBox);
}

void ParamSettingDock::showTempDiffHint()
{
    TesselControl::CToolTip::showText(TempDiffSettingMoreInfoPushButton->mapToGlobal(QPoint(0, 0)),
                                      tr("TheUpperAndLowerLimizXFXSpFD"), TempDiffSettingMoreInfoPushButton);
}

// Shows the hint on hover and still passes the event on for normal handling.
bool ParamSettingDock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TempDiffSettingMoreInfoPushButton && event->type() == QEvent::ToolTip)
        showTempDiffHint();
    return QWidget::eventFilter(watched, event);
}

// Both widths depend on the width of the dock. The box itself is fitted later through the timer,
// after the layout has settled.
void ParamSettingDock::resizeEvent(QResizeEvent *event)
{
    resizeRuleNameComboBoxWidth();
    resizeRuleNameDropListWidth();
    QWidget::resizeEvent(event);
}

} // namespace Ovrana
