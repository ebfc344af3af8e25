/*
 * Edits the measuring settings of one rule, or of several rules at once. The constructor builds
 * the rows and their limits; then initRuleParam or initSeveralRules fills them, and getRuleParam
 * or appliedTo reads them back. Values are stored in Celsius and metres but shown rounded in the
 * user's units. m_filled therefore remembers the stored value behind each filled text, so that an
 * untouched field gives back that value and not its rounded display. Rule 0 and pictures of a type
 * other than 3 get a different set of usable fields.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleSettingDialog.h"

#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/ColorItem.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/DialogPicture.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/LineEditWithText.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/RuleColours.h"
#include "app/ui/MaterialTakedAnalyze/ThermalParameterPresets.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QDoubleValidator>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLocale>
#include <QRegExpValidator>
#include <QSignalBlocker>
#include <QStringList>

namespace Ovrana {

namespace {

// Reads the setting at each call. Unit 0 is Celsius, the unit that the conversions below use for
// stored values.
int tempUnitNow()
{
    return InternationalSetting().tempUnit();
}

// Here unit 0 is the metre, in which distances are stored.
int lengthUnitNow()
{
    return InternationalSetting().lengthUnit();
}

// Lets emissivity and humidity, which have no unit to convert, go through storedNumber, which
// expects a conversion function.
double sameValue(double value)
{
    return value;
}

double celsiusOf(double shown)
{
    return convertTemperature(shown, tempUnitNow(), 0, false);
}

double metresOf(double shown)
{
    return convertLength(shown, lengthUnitNow(), 0);
}

// The inverse of celsiusOf; the two must use the same unit, or a value would shift between filling
// and reading.
double shownTemperature(double celsius)
{
    return convertTemperature(celsius, 0, tempUnitNow(), false);
}

// Display text of a Celsius value or limit, as the fields and tips show it.
QString temperatureText(double celsius)
{
    return localeDoubleText(shownTemperature(celsius), 'f', 1);
}

// An end of a range in the display unit as the dialog shows it: one
// decimal, rounded inward, so that the end typed back lies within the range.
QString shownEnd(double shown, bool isLower)
{
    // A lower end of 20.03 shows as 20.1 and an upper end of 150.08 as 150.0; ordinary rounding
    // would give 20.0 and 150.1, both outside the range.
    return localeDoubleText(inwardBound(shown, 1, isLower), 'f', 1);
}

// Fills both places in one call, so a percent sign in the first bound, as in the humidity tip,
// can't be taken for a place of the second.
QString rangeTip(const QString &low, const QString &high)
{
    QString tip = RuleSettingDialog::tr("InputRange%%NPDleOhplGiJyHVw");
    // The untranslated key has no places for the bounds.
    if (tip.contains(QLatin1String("%1")))
        tip = tip.arg(low, high);
    return tip;
}

// Takes the limits in Celsius and sets them in the display unit. The validator gets the exact
// ends, the tip the ends rounded inward. The validator's locale must be the one storedNumber
// parses with, or a decimal comma could be accepted here and misread there.
void setTemperatureLimits(QLineEdit *field, double lowCelsius, double highCelsius, int decimals)
{
    const int unit = tempUnitNow();
    auto *validator = new QDoubleValidator(convertTemperature(lowCelsius, 0, unit, false),
                                           convertTemperature(highCelsius, 0, unit, false), decimals, field);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale());
    field->setValidator(validator);
    field->setToolTip(rangeTip(shownEnd(shownTemperature(lowCelsius), true),
                               shownEnd(shownTemperature(highCelsius), false)));
}

} // namespace

// The slots are connected last, so filling the two combo boxes in initUi doesn't run them.
RuleSettingDialog::RuleSettingDialog(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
{
    buildForm();
    initUi();
    connect(m_pEmissivityComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RuleSettingDialog::onEmissivitySelected);
    connect(m_pAlarmTypeCob, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &RuleSettingDialog::onAlarmTypeChanged);
}

// Stacks the rows from top to bottom in the order of the addRow calls. Each call names the field,
// makes its label and notes the pair in m_labels, which setRowVisible relies on.
void RuleSettingDialog::buildForm()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("RuleSettingDialog"));
    auto *grid = new QGridLayout(form);
    grid->setContentsMargins(24, 16, 32, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    int row = 0;
    auto addRow = [&](const QString &labelText, QWidget *field, const char *name) {
        field->setObjectName(QLatin1String(name));
        auto *label = new TesselControl::CLabel(form);
        label->setMaximumWidth(120);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A wording longer than the column breaks into lines instead of
        // losing its start at the dialog's left edge.
        label->setWordWrap(true);
        label->setText(labelText);
        if (!qobject_cast<QGraphicsView *>(field))
            field->setFixedHeight(32);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        // A field that isn't entered here would be hidden without its label.
        m_labels.insert(field, label);
        ++row;
    };
    m_pRuleNameEdit = new TesselControl::CLineEdit(form);
    addRow(tr("Name"), m_pRuleNameEdit, "m_pRuleNameEdit");
    graphicsView = new QGraphicsView(form);
    // Leaves room for two rows of swatches: paintEvent starts at 8 and steps by 24, and 8 + 2 * 24
    // = 56.
    graphicsView->setMaximumHeight(56);
    graphicsView->setStyleSheet(QStringLiteral("background-color:#20252D;\nborder:0px;\npadding:0px;\n"));
    graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    addRow(tr("Color"), graphicsView, "graphicsView");
    m_pTempRangeEdit = new LineEditWithText(form);
    addRow(tr("TemperatureMeasurementRange"), m_pTempRangeEdit, "m_pTempRangeEdit");
    m_pEmissivityComboBox = new TesselControl::CBaseComboBox(form);
    addRow(tr("Emissivity"), m_pEmissivityComboBox, "m_pEmissivityComboBox");
    m_pDistanceEdit = new LineEditWithText(form);
    addRow(tr("Distance"), m_pDistanceEdit, "m_pDistanceEdit");
    m_pRefTempEdit = new LineEditWithText(form);
    addRow(tr("ReflectingTheTemperaLWgPJKU"), m_pRefTempEdit, "m_pRefTempEdit");
    m_pEnviroTempEdit = new LineEditWithText(form);
    addRow(tr("TheEnvironmentTemperCOFDvJQz"), m_pEnviroTempEdit, "m_pEnviroTempEdit");
    m_pHumidityEdit = new LineEditWithText(form);
    addRow(tr("Humidity"), m_pHumidityEdit, "m_pHumidityEdit");
    m_pAlarmTypeCob = new TesselControl::CBaseComboBox(form);
    addRow(tr("AlarmType"), m_pAlarmTypeCob, "m_pAlarmTypeCob");
    m_pThresholdEdit = new LineEditWithText(form);
    addRow(tr("AlarmThreshold"), m_pThresholdEdit, "m_pThresholdEdit");
    // An empty last row takes the spare height, so the rows stay together at the top when some of
    // them are hidden.
    grid->setRowStretch(row, 1);
    SetContentWnd(form);
}

// Needs the widgets from buildForm. Units, limits and tips are worked out once here, and
// initRuleParam later fills the fields to match.
void RuleSettingDialog::initUi()
{
    setFixedSize(480, 524);
    SetTitle(tr("DYhmjMhVaIilsJMOG"));
    SetCloseBtnVisible(true);

    m_pRuleNameEdit->setMaxLength(32);
    // Rejects typed characters that a Windows file name can't hold. A validator doesn't check
    // setText, so a stored name is shown as it is.
    m_pRuleNameEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[^\":/\\\\<>*|?]*")), m_pRuleNameEdit));

    m_scene = new QGraphicsScene(graphicsView);
    // A first size only; the view has not been laid out yet, and paintEvent sets the rectangle
    // again from its real width.
    m_scene->setSceneRect(0, 0, graphicsView->width(), graphicsView->height());
    graphicsView->setScene(m_scene);
    for (const quint32 colour : ruleColourPalette()) {
        auto *swatch = new ColorItem;
        swatch->setData(ColorItem::ColorDataKey, colour);
        m_scene->addItem(swatch);
    }

    const int tempUnit = tempUnitNow();
    const int lengthUnit = lengthUnitNow();
    const QString tempText = temperatureUnitText(tempUnit);
    m_pTempRangeEdit->setReadOnly(true);
    m_pTempRangeEdit->setUnitText(tempText);

    auto *emissivity = new QDoubleValidator(0, 1, 2, m_pEmissivityComboBox);
    emissivity->setNotation(QDoubleValidator::StandardNotation);
    emissivity->setLocale(QLocale());
    // Must come before lineEdit() is used, which is null for a combo box that isn't editable.
    m_pEmissivityComboBox->setEditable(true);
    // Without this, the built-in completer could turn a typed number into a matching entry;
    // NoInsert below keeps Enter from adding the number to the list.
    m_pEmissivityComboBox->setCompleter(nullptr);
    m_pEmissivityComboBox->setInsertPolicy(QComboBox::NoInsert);
    m_pEmissivityComboBox->lineEdit()->setValidator(emissivity);
    m_pEmissivityComboBox->setToolTip(tr("Range") + QStringLiteral(": 0.01-1.00"));
    for (int row = 0; row < emissivityPresetCount(); ++row) {
        const double value = emissivityPresetValue(row);
        // The text is for reading, with name and number together; onEmissivitySelected takes the
        // number from the item data.
        m_pEmissivityComboBox->addItem(
            emissivityPresetName(row) + QLatin1Char('(') + QString::number(value, 'g', 6) + QLatin1Char(')'), value);
    }
    // Qt makes the first item added to an empty combo box current. Undoing that leaves the field
    // blank until it is filled.
    m_pEmissivityComboBox->setCurrentIndex(-1);

    // The limit of 10000 metres is converted to the display unit, as the user types in that unit.
    auto *distance = new QDoubleValidator(0, convertLength(10000, 0, lengthUnit), 1, m_pDistanceEdit);
    distance->setNotation(QDoubleValidator::StandardNotation);
    distance->setLocale(QLocale());
    m_pDistanceEdit->setValidator(distance);
    m_pDistanceEdit->setUnitText(lengthUnitText(lengthUnit));
    m_pDistanceEdit->setToolTip(rangeTip(shownEnd(0, true), shownEnd(convertLength(10000, 0, lengthUnit), false)));

    // These ends in Celsius appear again in limitsOf; change both places together.
    setTemperatureLimits(m_pRefTempEdit, -100, 1000, 1);
    m_pRefTempEdit->setUnitText(tempText);
    setTemperatureLimits(m_pEnviroTempEdit, -100, 100, 1);
    m_pEnviroTempEdit->setUnitText(tempText);

    auto *humidity = new QDoubleValidator(0, 100, 0, m_pHumidityEdit);
    humidity->setNotation(QDoubleValidator::StandardNotation);
    humidity->setLocale(QLocale());
    m_pHumidityEdit->setValidator(humidity);
    m_pHumidityEdit->setUnitText(QStringLiteral("%"));
    m_pHumidityEdit->setToolTip(rangeTip(QStringLiteral("0%"), QStringLiteral("100%")));

    // The mode is stored as item data, by which initRuleParam finds the entry and the readers get
    // the mode back.
    for (int mode = 0; mode < alarmTypeCount(); ++mode)
        m_pAlarmTypeCob->addItem(alarmTypeText(mode), mode);

    setTemperatureLimits(m_pThresholdEdit, -100, 1000, 0);
    m_pThresholdEdit->setUnitText(tempText);

    SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));
}

QLabel *RuleSettingDialog::rowLabel(QWidget *field) const
{
    return m_labels.value(field);
}

// Hides or shows a field with its label; a field without an entry in m_labels is switched alone.
void RuleSettingDialog::setRowVisible(QWidget *field, bool visible)
{
    field->setVisible(visible);
    if (QLabel *label = rowLabel(field))
        label->setVisible(visible);
}

// Fills the form for one rule. Rule 0 is treated apart: its name can't be edited, it has no colour
// row, and it shows the ambient temperature and humidity, which come from the picture's parameters
// and not from the rule. If the picture or the rule isn't found, the fields stay unfilled.
void RuleSettingDialog::initRuleParam(int takedId, int ruleId)
{
    IRTakedMaterial *picture = dialogPictureOf(takedId);
    if (!picture)
        return;
    m_takedId = takedId;
    m_ruleId = ruleId;
    const MeasureParameters parameters = picture->getMeasureParameters();
    Rule *rule = picture->rule(ruleId);
    if (!rule)
        return;
    const RuleSettings settings = rule->getSettings();
    // Filling is no edit: no slot may run.
    const QSignalBlocker emissivityBlock(m_pEmissivityComboBox);
    const QSignalBlocker alarmBlock(m_pAlarmTypeCob);

    m_pRuleNameEdit->setMaxLength(32);
    m_pRuleNameEdit->setText(QString::fromStdString(settings.name));
    if (ruleId != 0) {
        const QList<QGraphicsItem *> swatches = m_scene->items(Qt::AscendingOrder);
        for (QGraphicsItem *swatch : swatches) {
            // The colour is kept as a signed number, where opaque white, 0xFFFFFFFF, is -1;
            // comparing as unsigned makes it match the palette. If no swatch matches, none is
            // selected.
            if (swatch->data(ColorItem::ColorDataKey).toUInt() == quint32(settings.colour)) {
                swatch->setSelected(true);
                break;
            }
        }
        setRowVisible(m_pEnviroTempEdit, false);
        setRowVisible(m_pHumidityEdit, false);
    } else {
        m_pRuleNameEdit->setReadOnly(true);
        setRowVisible(graphicsView, false);
        setRowVisible(m_pEnviroTempEdit, true);
        setRowVisible(m_pHumidityEdit, true);
    }

    showPicture(picture);

    m_pEmissivityComboBox->lineEdit()->setText(localeFloatText(settings.emissivity, 'f', 2));
    m_pDistanceEdit->setText(localeDoubleText(convertLength(settings.distance, 0, lengthUnitNow()), 'f', 1));
    m_pRefTempEdit->setText(temperatureText(settings.reflectedTemperature));
    if (ruleId == 0) {
        m_pEnviroTempEdit->setText(temperatureText(parameters.ambientTemperature));
        m_pHumidityEdit->setText(localeDoubleText(parameters.humidity, 'f', 0));
    }

    m_storedAlarmMode = settings.alarmMode;
    // findData gives -1 for a mode without an entry. The combo box then shows none, the threshold
    // row stays visible, and m_storedAlarmMode keeps the mode for getRuleParam.
    const int entry = m_pAlarmTypeCob->findData(settings.alarmMode);
    m_pAlarmTypeCob->setCurrentIndex(entry);
    // The blocked signal can't run onAlarmTypeChanged, so the row is switched by hand; entry 0 has
    // no threshold.
    setRowVisible(m_pThresholdEdit, entry != 0);
    m_pThresholdEdit->setText(temperatureText(settings.alarmThreshold));

    const QLineEdit *emissivity = m_pEmissivityComboBox->lineEdit();
    // Pairs the text now in the field with the unrounded value. A distance of 12.34 metres shows
    // as 12.3, and if nobody edits it, 12.34 comes back. This must follow the setText calls above,
    // as the text is read from the fields.
    m_filled.fill(emissivity, emissivity->text(), settings.emissivity);
    m_filled.fill(m_pDistanceEdit, m_pDistanceEdit->text(), settings.distance);
    m_filled.fill(m_pRefTempEdit, m_pRefTempEdit->text(), settings.reflectedTemperature);
    m_filled.fill(m_pThresholdEdit, m_pThresholdEdit->text(), settings.alarmThreshold);
    if (ruleId == 0) {
        m_filled.fill(m_pEnviroTempEdit, m_pEnviroTempEdit->text(), parameters.ambientTemperature);
        m_filled.fill(m_pHumidityEdit, m_pHumidityEdit->text(), parameters.humidity);
    }
}

// Shared by both ways of filling. It shows the measuring range and, by picture type, either
// narrows the threshold's tip to that range or locks the measuring fields.
void RuleSettingDialog::showPicture(IRTakedMaterial *picture)
{
    const MeasureParameters parameters = picture->getMeasureParameters();
    const QString low = shownEnd(shownTemperature(parameters.rangeLow), true);
    const QString high = shownEnd(shownTemperature(parameters.rangeHigh), false);
    m_pTempRangeEdit->setText(low + QLatin1Char('~') + high);
    if (picture->pictureType() == 3) {
        m_pThresholdEdit->setToolTip(rangeTip(low, high));
    } else {
        // The camera measured with its own parameters.
        for (QWidget *field : std::initializer_list<QWidget *>{m_pEmissivityComboBox, m_pDistanceEdit, m_pRefTempEdit,
                                                               m_pEnviroTempEdit, m_pHumidityEdit})
            field->setEnabled(false);
    }
}

// Prepares the form for changing several rules in one go. Ids without a rule are left out of the
// list of names. appliedTo is later called with the settings of one rule at a time.
void RuleSettingDialog::initSeveralRules(int takedId, const std::vector<int> &ruleIds)
{
    IRTakedMaterial *picture = dialogPictureOf(takedId);
    if (!picture)
        return;
    m_takedId = takedId;
    m_ruleId = -1;
    m_severalRules = true;
    const QSignalBlocker emissivityBlock(m_pEmissivityComboBox);
    const QSignalBlocker alarmBlock(m_pAlarmTypeCob);

    // One name for several rules would make them one rule in the library's
    // rows: the field only lists the names, each rule keeps its own.
    QStringList names;
    for (int id : ruleIds) {
        if (Rule *rule = picture->rule(id))
            names << QString::fromStdString(rule->getSettings().name);
    }
    // setText would cut the joined names at the 32 characters set for a single name.
    m_pRuleNameEdit->setMaxLength(32767);
    m_pRuleNameEdit->setText(names.join(QStringLiteral(", ")));
    m_pRuleNameEdit->setReadOnly(true);
    setRowVisible(m_pEnviroTempEdit, false);
    setRowVisible(m_pHumidityEdit, false);
    showPicture(picture);
    // No type is current, which appliedTo takes as leave unchanged. The threshold row appears once
    // the user picks a type other than entry 0.
    m_pAlarmTypeCob->setCurrentIndex(-1);
    setRowVisible(m_pThresholdEdit, false);
    // Left empty, a field stands for each rule's own value, and says so.
    const QString ownValue = tr("EachRuleKeepsItsOwn");
    for (QLineEdit *field : {m_pEmissivityComboBox->lineEdit(), static_cast<QLineEdit *>(m_pDistanceEdit),
                             static_cast<QLineEdit *>(m_pRefTempEdit), static_cast<QLineEdit *>(m_pThresholdEdit)}) {
        // Registers the empty text as the filled one, so a field left empty doesn't count as
        // edited. The 0 is a filler that appliedTo doesn't use for such a field.
        m_filled.fill(field, QString(), 0);
        field->setPlaceholderText(ownValue);
    }
}

// Gives the allowed range in stored units, so compare it with the result of storedNumber and not
// with the typed number. The validators aren't enough: QDoubleValidator lets 1500 stand as
// unfinished input against an upper end of 1000. A field that none of the comparisons matches is
// taken for the threshold.
std::pair<double, double> RuleSettingDialog::limitsOf(const QLineEdit *field) const
{
    if (field == m_pEmissivityComboBox->lineEdit())
        return {0.01, 1.0};
    if (field == m_pDistanceEdit)
        return {0, 10000};
    if (field == m_pRefTempEdit)
        return {-100, 1000};
    if (field == m_pEnviroTempEdit)
        return {-100, 100};
    if (field == m_pHumidityEdit)
        return {0, 100};
    // The threshold: an offline picture's alarm lies in its measuring range.
    IRTakedMaterial *picture = dialogPictureOf(m_takedId);
    // Without a picture, or with one of another type, the general range at the end applies.
    if (picture && picture->pictureType() == 3) {
        const MeasureParameters parameters = picture->getMeasureParameters();
        return {parameters.rangeLow, parameters.rangeHigh};
    }
    return {-100, 1000};
}

// Parses the text in the user's locale and converts it, then lets m_filled choose: the remembered
// value if the text is still the filled one, otherwise the converted number. Empty or unreadable
// text parses as 0.
double RuleSettingDialog::storedNumber(const QLineEdit *field, double (*stored)(double)) const
{
    const QString text = field->text();
    return m_filled.valueOf(field, text, stored(QLocale().toDouble(text)));
}

// Reads the whole form for a single rule, hidden rows included. The ambient temperature and
// humidity are filled for rule 0 only, so for another rule those two members carry no stored
// value.
RuleParam RuleSettingDialog::getRuleParam() const
{
    auto same = sameValue;
    auto celsius = celsiusOf;
    auto metres = metresOf;
    RuleParam param;
    param.name = m_pRuleNameEdit->text().trimmed();
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    // 0 stands for no swatch chosen; it can't be mistaken for a palette colour, as those are all
    // opaque.
    param.colour = selected.isEmpty() ? 0u : selected.last()->data(ColorItem::ColorDataKey).toUInt();
    param.emissivity = float(storedNumber(m_pEmissivityComboBox->lineEdit(), same));
    param.distance = float(storedNumber(m_pDistanceEdit, metres));
    param.reflectedTemperature = float(storedNumber(m_pRefTempEdit, celsius));
    param.ambientTemperature = float(storedNumber(m_pEnviroTempEdit, celsius));
    param.humidity = float(storedNumber(m_pHumidityEdit, same));
    // A mode without an entry (difference alarms) is kept as stored.
    param.alarmMode = m_pAlarmTypeCob->currentIndex() < 0 ? m_storedAlarmMode : m_pAlarmTypeCob->currentData().toInt();
    param.alarmThreshold = float(storedNumber(m_pThresholdEdit, celsius));
    return param;
}

// Returns a copy of the given settings with the user's changes laid over it. It alters nothing in
// the dialog, so it can be called for one rule after another. Ambient temperature and humidity
// aren't handled here; getRuleParam returns them.
RuleSettings RuleSettingDialog::appliedTo(const RuleSettings &stored) const
{
    RuleSettings settings = stored;
    if (!m_severalRules)
        settings.name = m_pRuleNameEdit->text().trimmed().toStdString();
    // No swatch chosen (a colour outside the palette, or several rules):
    // each rule keeps its own.
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    if (!selected.isEmpty())
        settings.colour = std::int32_t(selected.last()->data(ColorItem::ColorDataKey).toUInt());
    // An unedited field leaves the value from stored alone. With two rules at 5 and 8 metres,
    // typing 6 sets both to 6, while an empty field leaves them at 5 and 8.
    auto apply = [this](float &value, const QLineEdit *field, double (*convert)(double)) {
        if (m_filled.isEdited(field, field->text()))
            value = float(storedNumber(field, convert));
    };
    apply(settings.emissivity, m_pEmissivityComboBox->lineEdit(), sameValue);
    apply(settings.distance, m_pDistanceEdit, metresOf);
    apply(settings.reflectedTemperature, m_pRefTempEdit, celsiusOf);
    // No entry current: unchosen for several rules, or a mode without an
    // entry (difference alarms).
    if (m_pAlarmTypeCob->currentIndex() >= 0)
        settings.alarmMode = m_pAlarmTypeCob->currentData().toInt();
    apply(settings.alarmThreshold, m_pThresholdEdit, celsiusOf);
    return settings;
}

// Choosing a preset puts its whole text, name and number, into the edit. This replaces it with the
// bare number, because storedNumber would read the full text as 0.
void RuleSettingDialog::onEmissivitySelected(int index)
{
    if (index < 0)
        return;
    m_pEmissivityComboBox->lineEdit()->setText(
        localeDoubleText(m_pEmissivityComboBox->itemData(index).toDouble(), 'f', 2));
}

// Entry 0 is the one type without a threshold; the row returns as soon as another is chosen.
void RuleSettingDialog::onAlarmTypeChanged(int index)
{
    setRowVisible(m_pThresholdEdit, index != 0);
}

// Arranges the swatches at each paint, because how many fit in a row depends on the view's width
// after layout. At a width of 200, fit is 200 / 24 = 8, so swatch 9 goes to column 1 of row 1, at
// x = 32 and y = 32.
void RuleSettingDialog::paintEvent(QPaintEvent *event)
{
    const QList<QGraphicsItem *> swatches = m_scene->items(Qt::AscendingOrder);
    if (!swatches.isEmpty()) {
        const int width = graphicsView->width();
        // At least 1, since a view narrower than 24 pixels would otherwise cause a division by
        // zero below.
        const int fit = qMax(1, width / 24);
        m_scene->setSceneRect(0, 0, width, graphicsView->height());
        for (int i = 0; i < swatches.size(); ++i)
            swatches.at(i)->setPos((i % fit) * (16 + 8) + 8, (i / fit) * (16 + 8) + 8);
    }
    QWidget::paintEvent(event);
}

void RuleSettingDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
}

} // namespace Ovrana
