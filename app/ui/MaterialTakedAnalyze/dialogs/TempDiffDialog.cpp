/*
 * Builds the form for a rule that subtracts one temperature operand from another, fills it from an
 * existing rule or with defaults, and keeps result and name in step with the operands. Signals
 * from the operand fields end in recompute, which reads the form through getTempDiffRule, takes
 * the rules' current statistics from the picture and writes the difference in the display unit.
 * The picture is looked up again by its id where it is needed, since it may be gone by then.
 * m_automaticName decides whether a recompute also composes a new name. The constructor fills the
 * fields before it connects them.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffDialog.h"

#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/DialogPicture.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/LineEditWithText.h"
#include "app/ui/MaterialTakedAnalyze/dialogs/TempDiffDoubleValidator.h"
#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QRegExpValidator>
#include <QSignalBlocker>

namespace Ovrana {

namespace {

// Stored as the item data of the constant entry in both rule boxes, so one comparison with the
// current data tells a constant from a rule.
constexpr int ConstantId = ArithmeticOperand::ConstantRuleId;
// Must stay the code that statisticOf and shortStatisticText use for the centre, here 3.
constexpr int CentreStatistic = 3;

// The codes are those of statisticOf and of the item data in fillStatistics; a new statistic needs
// an entry in all three. The texts are not translated, as they become part of the rule's name.
QString shortStatisticText(int statistic)
{
    switch (statistic) {
    case 0: return QStringLiteral("Max");
    case 1: return QStringLiteral("Min");
    case 2: return QStringLiteral("Avg");
    case 3: return QStringLiteral("Cen");
    default: return QString();
    }
}

float statisticOf(const RuleResult &result, int statistic)
{
    switch (statistic) {
    case 0: return result.maxTemperature;
    case 1: return result.minTemperature;
    case 2: return result.averageTemperature;
    case 3: return result.centreTemperature;
    default: return 0;
    }
}

TesselControl::CLabel *formLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new TesselControl::CLabel(parent);
    label->setObjectName(name);
    label->setFixedSize(100, 32);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setText(text);
    return label;
}

} // namespace

// With no picture for takedId the form is built but its boxes stay empty and no validator exists.
// Otherwise ruleId decides the mode: if the picture already has a difference rule with that id its
// settings are loaded, else the form starts as constant 0 minus constant 0.
TempDiffDialog::TempDiffDialog(int takedId, QWidget *parent, int ruleId)
    : TesselControl::CBaseDialogWithBottom(parent)
    , m_takedId(takedId)
    , m_ruleId(ruleId)
    , m_tempUnit(InternationalSetting().tempUnit())
{
    // Has to come first, because the lines below use the widgets it creates.
    buildForm();
    setFixedSize(572, 264);
    SetTitle(tr("ConfigureTheTemperatKADzisWD"));
    SetCloseBtnVisible(true);

    // Names become file and overlay texts: no path or wildcard characters.
    m_nameEdit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[^\\\\\"/:<>*|?]*")), m_nameEdit));
    m_nameEdit->setMaxLength(32);
    // A fallback that remains only without a picture; the branches below put the stored or the
    // composed name in its place.
    m_nameEdit->setText(QStringLiteral("Delta%1").arg(ruleId));
    m_first.rule->setInsertPolicy(QComboBox::NoInsert);
    m_second.rule->setInsertPolicy(QComboBox::NoInsert);

    IRTakedMaterial *picture = dialogPictureOf(takedId);
    if (picture) {
        m_rules = picture->rules();
        // The constant is added first, and a combo box selects the first item it receives, so both
        // operands begin as constants. That is why the statistic boxes are hidden further down.
        for (const Operand *operand : {&m_first, &m_second}) {
            operand->rule->addItem(tr("ConstantSgRYQOLwrB"), ConstantId);
            for (const auto &entry : m_rules)
                operand->rule->addItem(QString::fromStdString(entry.second->getSettings().name), entry.first);
            fillStatistics(operand->statistic);
        }

        m_validator = new TempDiffDoubleValidator(this);
        m_validator->setNotation(QDoubleValidator::StandardNotation);
        m_validator->setLocale(QLocale());
        m_validator->setDecimals(1);
        const MeasureParameters parameters = picture->getMeasureParameters();
        // The ends rounded inward to the shown tenth: the tip shows what the
        // field takes, and a typed end lies within the range.
        const double low = inwardBound(convertTemperature(parameters.rangeLow, 0, m_tempUnit, false), 1, true);
        const double high = inwardBound(convertTemperature(parameters.rangeHigh, 0, m_tempUnit, false), 1, false);
        m_validator->setRange(low, high, 1);
        const QString unit = temperatureUnitText(m_tempUnit);
        const QString tip = QStringLiteral("%1%3-%2%3")
                                .arg(localeDoubleText(low, 'f', 1), localeDoubleText(high, 'f', 1), unit);
        for (LineEditWithText *field : {m_first.constant, m_second.constant}) {
            field->setValidator(m_validator);
            field->setToolTip(tip);
            field->setUnitText(unit);
            field->setText(QStringLiteral("0"));
        }
        m_resultEdit->setUnitText(unit);
        m_first.statistic->hide();
        m_second.statistic->hide();

        if (ArithmeticRule *edited = picture->arithmeticRule(ruleId)) {
            // The whole record is kept, so members this form has no field for survive into what
            // getTempDiffRule returns.
            m_record = edited->getSettings();
            const QString storedName = QString::fromStdString(m_record.name);
            m_nameEdit->setText(storedName);
            // Copies, because recompute below writes the form's values into m_record.
            const ArithmeticOperand sides[2] = {m_record.operandA, m_record.operandB};
            const Operand *operands[2] = {&m_first, &m_second};
            for (int i = 0; i < 2; ++i) {
                const Operand &operand = *operands[i];
                operand.rule->setCurrentIndex(operand.rule->findData(sides[i].ruleId));
                if (sides[i].ruleId == ConstantId) {
                    operand.statistic->hide();
                    operand.constant->show();
                    operand.constant->setText(localeDoubleText(
                        convertTemperature(sides[i].constant, 0, m_tempUnit, false), 'f', 1));
                    // Registers the text as read back from the field along with the unrounded
                    // Celsius value, so constantCelsius can tell an untouched field from an edited
                    // one.
                    m_filled.fill(operand.constant, operand.constant->text(), sides[i].constant);
                } else {
                    operand.statistic->show();
                    operand.statistic->setCurrentIndex(operand.statistic->findData(sides[i].statistic));
                    operand.constant->hide();
                }
            }
            recompute();
            // The recompute above ran with m_automaticName still true and so replaced the name
            // with the composed one; the stored name is put back before the two are compared.
            m_nameEdit->setText(storedName);
            // A stored name equal to the composed one goes on following the operands; a name of
            // the user's own is left alone.
            m_automaticName = automaticName() == storedName;
        } else {
            recompute();
            m_automaticName = true;
        }
        SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));
    }

    // Connected only now, so that filling the boxes and fields above does not run the handlers on
    // a half-filled form.
    connect(m_first.rule, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TempDiffDialog::onFirstRuleSelected);
    connect(m_second.rule, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TempDiffDialog::onSecondRuleSelected);
    connect(m_first.statistic, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TempDiffDialog::onFirstRuleTempSelected);
    connect(m_second.statistic, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TempDiffDialog::onSecondRuleTempSelected);
    connect(m_first.constant, &QLineEdit::editingFinished, this, &TempDiffDialog::onSetFirstConstTemp);
    connect(m_second.constant, &QLineEdit::editingFinished, this, &TempDiffDialog::onSetSecondConstTemp);
    connect(m_first.constant, &QLineEdit::textChanged, this, &TempDiffDialog::onFirstConstTempLineEditTextChanged);
    connect(m_second.constant, &QLineEdit::textChanged, this, &TempDiffDialog::onSecondConstTempLineEditTextChanged);
    connect(m_nameEdit, &QLineEdit::textChanged, this, &TempDiffDialog::onRuleNameLineEditEditTextChanged);
}

// Creates the widgets and lays them out, without values or connections. The expanding spacers on
// all four sides of the inner grid keep it centred when the form is larger than its contents.
void TempDiffDialog::buildForm()
{
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("TempDiffDialog"));
    form->resize(794, 213);
    form->setWindowTitle(tr("TempDiffDialog"));
    auto *outer = new QGridLayout(form);
    outer->setObjectName(QStringLiteral("gridLayout"));
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(6);
    outer->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    outer->addLayout(grid, 1, 1);
    outer->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    outer->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    outer->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);

    grid->addWidget(formLabel(QStringLiteral("tempSelectLabel"), tr("TemperatureSelectionRzViXVsB"), form), 1, 0);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(4);
    auto combo = [form](const char *name) {
        auto *box = new TesselControl::CBaseComboBox(form);
        box->setObjectName(QLatin1String(name));
        box->setFixedSize(100, 32);
        return box;
    };
    auto constant = [form](const char *name) {
        auto *field = new LineEditWithText(form);
        field->setObjectName(QLatin1String(name));
        field->setFixedSize(100, 32);
        return field;
    };
    // The order must match the members of Operand: rule, statistic, constant.
    m_first = {combo("firstRuleComboBox"), combo("firstRuleTempComboBox"), constant("firstConstTempLineEdit")};
    m_second = {combo("secondRuleComboBox"), combo("secondRuleTempComboBox"), constant("secondConstTempLineEdit")};
    auto *line = new QLabel(form);
    line->setObjectName(QStringLiteral("line"));
    line->setFixedSize(14, 1);
    // Statistic and constant of an operand sit side by side, but one of them is hidden. The
    // visible row is thus 4 * 100 for the fields, 14 for the line and 4 * 4 for the gaps, 430 in
    // all, close to the 431 minimum of the fields below.
    row->addWidget(m_first.rule);
    row->addWidget(m_first.statistic);
    row->addWidget(m_first.constant);
    row->addWidget(line);
    row->addWidget(m_second.rule);
    row->addWidget(m_second.statistic);
    row->addWidget(m_second.constant);
    grid->addLayout(row, 1, 3);

    grid->addWidget(formLabel(QStringLiteral("ruleNameLabel"), tr("Name"), form), 2, 0);
    m_nameEdit = new TesselControl::CLineEdit(form);
    m_nameEdit->setObjectName(QStringLiteral("ruleNameLineEdit"));
    m_nameEdit->setMinimumSize(431, 32);
    m_nameEdit->setMaximumHeight(32);
    m_nameEdit->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(m_nameEdit, 2, 3);

    grid->addWidget(formLabel(QStringLiteral("resultLabel"), tr("Result"), form), 3, 0);
    m_resultEdit = new LineEditWithText(form);
    m_resultEdit->setObjectName(QStringLiteral("resultLineEdit"));
    m_resultEdit->setMinimumSize(431, 32);
    m_resultEdit->setMaximumHeight(32);
    m_resultEdit->setFocusPolicy(Qt::ClickFocus);
    m_resultEdit->setReadOnly(true);
    grid->addWidget(m_resultEdit, 3, 3);
    SetContentWnd(form);
}

// The items stand in the order minimum, maximum, average, centre, which is not the order of their
// codes. Selections therefore go through findData: code 0, the default, is at index 1.
void TempDiffDialog::fillStatistics(TesselControl::CBaseComboBox *box)
{
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItem(tr("BKvSIaxQszNcmxCtfJ"), 1);
    box->addItem(tr("QIZEhxibNRaGfLpRe"), 0);
    box->addItem(tr("ZdYeZEGPIxoeKEJNMQ"), 2);
    box->addItem(tr("TheCenterTemperaturevJBUNslD"), CentreStatistic);
    box->setCurrentIndex(box->findData(0));
}

float TempDiffDialog::constantCelsius(const LineEditWithText *field) const
{
    // Unparseable text reads 0.
    const QString text = field->text();
    const float shown = QLocale().toFloat(text);
    return float(m_filled.valueOf(field, text, convertTemperature(shown, m_tempUnit, 0, false)));
}

// Overwrites m_record from the form and returns a copy, which is why it is not const. Hidden
// fields are read too: a constant operand still carries a statistic and a rule operand a constant,
// and ruleId tells which of them counts.
ArithmeticRuleSettings TempDiffDialog::getTempDiffRule()
{
    m_record.name = m_nameEdit->text().trimmed().toStdString();
    m_record.editorFlag = 1;
    m_record.editorValue = 0;
    m_record.operandA.ruleId = m_first.rule->currentData().toInt();
    m_record.operandA.statistic = m_first.statistic->currentData().toInt();
    m_record.operandA.constant = constantCelsius(m_first.constant);
    m_record.operandB.ruleId = m_second.rule->currentData().toInt();
    m_record.operandB.statistic = m_second.statistic->currentData().toInt();
    m_record.operandB.constant = constantCelsius(m_second.constant);
    return m_record;
}

// Parses the value back from the result field, so it has the shown tenth's precision and dates
// from the last recompute that reached its end.
ArithmeticRuleResult TempDiffDialog::getNameAndConstant() const
{
    ArithmeticRuleResult result;
    result.text = m_nameEdit->text().trimmed().toStdString();
    result.value = QLocale().toFloat(m_resultEdit->text());
    result.resultExtra = 0;
    return result;
}

// Closes the dialog only with a name that is neither blank nor taken; otherwise a tip appears at
// the name field and the dialog stays open. If the picture has gone, it ends as a cancel. Nothing
// is written to the picture here.
void TempDiffDialog::accept()
{
    IRTakedMaterial *picture = dialogPictureOf(m_takedId);
    if (!picture) {
        reject();
        return;
    }
    // Trimmed just as in getTempDiffRule, so the name checked is the name handed out.
    const QString name = m_nameEdit->text().trimmed();
    if (name.isEmpty()) {
        showFieldTip(m_nameEdit, tr("IllegalSpace5OHVM57N"));
        return;
    }
    const std::string utf8 = name.toStdString();
    for (const auto &entry : picture->arithmeticRules()) {
        // The rule's own id is skipped, or an edited rule could not keep its name. The comparison
        // is exact, so names differing only in case count as different.
        if (entry.first != m_ruleId && entry.second && entry.second->getResult().text == utf8) {
            showFieldTip(m_nameEdit, tr("NameAlreadyExists"));
            return;
        }
    }
    TesselControl::CBaseDialogWithBottom::accept();
}

void TempDiffDialog::showOperandKind(const Operand &operand)
{
    const bool constant = operand.rule->currentData().toInt() == ConstantId;
    operand.statistic->setVisible(!constant);
    operand.constant->setVisible(constant);
}

// Runs after another entry was chosen in the operand's rule box. It swaps the visible field,
// adjusts which statistics can be chosen and then recomputes, in that order, so the result uses a
// statistic the new rule allows.
void TempDiffDialog::switchOperand(const Operand &operand)
{
    showOperandKind(operand);
    if (!m_rules.empty()) {
        const auto found = m_rules.find(operand.rule->currentData().toInt());
        if (found != m_rules.end() && found->second) {
            const int centre = operand.statistic->findData(CentreStatistic);
            // The centre can be chosen only for a rule over the whole picture. If it was selected
            // and the new rule is of another type, the maximum takes its place; that change of
            // index already triggers a recompute through the statistic slot, and the one below
            // repeats it.
            const bool whole = found->second->type() == Rule::WholePicture;
            operand.statistic->setItemEnable(centre, whole);
            if (!whole && operand.statistic->currentIndex() == centre)
                operand.statistic->setCurrentIndex(operand.statistic->findData(0));
        }
    }
    recompute();
}

// Rule values are fetched from the picture on each run, so the result follows the rules' present
// state. A missing picture or rule ends the run before any field is written.
void TempDiffDialog::recompute()
{
    IRTakedMaterial *picture = dialogPictureOf(m_takedId);
    if (!picture)
        return;
    const ArithmeticRuleSettings record = getTempDiffRule();
    float values[2] = {0, 0};
    const ArithmeticOperand sides[2] = {record.operandA, record.operandB};
    for (int i = 0; i < 2; ++i) {
        if (sides[i].ruleId == ConstantId) {
            values[i] = sides[i].constant;
            continue;
        }
        Rule *rule = picture->rule(sides[i].ruleId);
        if (!rule)
            return; // deleted meanwhile: the fields keep their texts
        RuleResult result;
        rule->getResult(result);
        values[i] = statisticOf(result, sides[i].statistic);
    }
    // Each operand is converted before the subtraction, because a unit with an offset would spoil
    // a converted difference: 30 and 20 Celsius are 86 and 68 Fahrenheit, 18 apart, while 10
    // Celsius by itself converts to 50.
    const double a = convertTemperature(values[0], 0, m_tempUnit, false);
    const double b = convertTemperature(values[1], 0, m_tempUnit, false);
    m_resultEdit->setText(localeDoubleText(roundedDifference(a, b, 'f', 1), 'f', 1));
    // A name of the user's own is written back trimmed. If setText changes the text,
    // onRuleNameLineEditEditTextChanged runs and sets m_automaticName anew.
    m_nameEdit->setText(m_automaticName ? automaticName() : QString::fromStdString(record.name));
}

// A constant gives its text as typed plus the unit; a rule R1 with statistic 0 gives R1.Max.
QString TempDiffDialog::operandText(const Operand &operand) const
{
    if (operand.rule->currentData().toInt() == ConstantId)
        return operand.constant->text() + temperatureUnitText(m_tempUnit);
    return operand.rule->currentText() + QLatin1Char('.')
        + shortStatisticText(operand.statistic->currentData().toInt());
}

// For example R1.Max - R2.Avg. The constructor and the name slot compare names with this text, so
// a change of format makes names stored earlier count as the user's own.
QString TempDiffDialog::automaticName() const
{
    return operandText(m_first) + QStringLiteral(" - ") + operandText(m_second);
}

void TempDiffDialog::onFirstRuleSelected(int)
{
    switchOperand(m_first);
}

void TempDiffDialog::onSecondRuleSelected(int)
{
    switchOperand(m_second);
}

void TempDiffDialog::onFirstRuleTempSelected(int)
{
    recompute();
}

void TempDiffDialog::onSecondRuleTempSelected(int)
{
    recompute();
}

// editingFinished comes on Enter or loss of focus, so this recompute also picks up rule values
// that changed since the last keystroke.
void TempDiffDialog::onSetFirstConstTemp()
{
    recompute();
}

void TempDiffDialog::onSetSecondConstTemp()
{
    recompute();
}

// Runs on each change of the text, so the result and an automatic name follow the typing.
// Unfinished input such as a lone minus counts as 0 until digits follow.
void TempDiffDialog::onFirstConstTempLineEditTextChanged(QString)
{
    recompute();
}

void TempDiffDialog::onSecondConstTempLineEditTextChanged(QString)
{
    recompute();
}

// Decides by comparison whether the name still follows the operands: typing over the composed text
// stops it, and typing that same text again resumes it. The slot also runs for recompute's own
// setText, where an unaltered composed name keeps the flag set.
void TempDiffDialog::onRuleNameLineEditEditTextChanged(QString qstrText)
{
    m_automaticName = true;
    m_automaticName = automaticName() == qstrText;
}

} // namespace Ovrana
