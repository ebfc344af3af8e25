/*
 * Builds the preferences form, holds the user's unit choices as pending values and stores them on
 * confirmation. Each unit has a committed and a pending member: the combo slots write only the
 * pending one, onConfirmBtnClicked stores it and then announces the change, and onCancelBtnClicked
 * sets it back. The template mode is read from the radio buttons on confirmation and handed to the
 * report editor. The constructor reads the settings first, then creates and fills the widgets, and
 * connects the slots last.
 */
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"

#include "app/TServer.h"
#include "app/frame/EditorMainFrame.h"
#include "app/report/editor/ChooseTemplateDialog.h"
#include "app/report/editor/ExportReportWidget.h"
#include "app/ui/MaterialTakedAnalyze/PathSelectLineEdit.h"
#include "app/ui/SettingsNotStoredTip.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "senv/svc/settings/AccessibilitySetting.h"
#include "senv/svc/settings/LocationsSetting.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVariant>

namespace Ovrana {

namespace {

constexpr int EachTimeId = 1;
constexpr int UseDefaultId = 2;
constexpr int DialogWidth = 500;

// Stores a pending unit that differs from the committed one and announces
// the change; a unit that cannot be stored goes back to the committed one.
template<class Unit, class Store, class Announce>
bool commitUnit(Unit &committed, Unit &pending, Store store, Announce announce)
{
    // An untouched unit counts as stored, so it cannot make the confirmation report a failure.
    if (pending == committed)
        return true;
    if (!store(int(pending))) {
        pending = committed;
        return false;
    }
    // The old value is saved before it is overwritten, because listeners get both and must find
    // the new unit already committed.
    const Unit previous = committed;
    committed = pending;
    announce(previous, committed);
    return true;
}

// Temperature combo order: Kelvin, Celsius, Fahrenheit.
int tempIndexOf(InternationalSetting::TempUnitEnum unit)
{
    switch (unit) {
    case InternationalSetting::Kelvin:
        return 0;
    case InternationalSetting::Fahrenheit:
        return 2;
    case InternationalSetting::Celsius:
    // A value outside the three units is shown as Celsius, index 1.
    default:
        return 1;
    }
}

// Gives null when there is no main frame, so each caller tests the result before using it.
ExportReportWidget *reportEditor()
{
    EditorMainFrame *frame = EditorMainFrame::instance();
    return frame ? frame->exportReportWidget() : nullptr;
}

} // namespace

PreferencesDialog::PreferencesDialog(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
{
    setObjectName(QStringLiteral("PreferencesDialog"));
    {
        // Committed and pending values start equal, so confirming without a change stores no unit
        // and sends no unit signal.
        const InternationalSetting international;
        m_tempUnit = m_pendingTempUnit = international.tempUnit();
        m_lengthUnit = m_pendingLengthUnit = international.lengthUnit();
        m_relevance = m_pendingRelevance = international.tempRangeRelev();
    }
    m_managePath = LocationsSetting().managePath();
    // The member keeps forward slashes, which QDir uses internally; the field gets native
    // separators when the path is shown.
    m_managePath.replace(QLatin1Char('\\'), QLatin1Char('/'));

    // setupUi creates the widgets that initUi fills, so the order is fixed. The connections come
    // after both, so filling the combos does not call the slots.
    setupUi(GetSetUpUiWidget());
    initUi();

    connect(tempUnitComb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PreferencesDialog::onTempComboChange);
    connect(distUnitComb, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PreferencesDialog::onDistComboChange);
    connect(this, &PreferencesDialog::signalManagePathChanged, this, &PreferencesDialog::onManagePathChanged);
    connect(changeDefaultBtn, &QPushButton::clicked, this, &PreferencesDialog::onChangeDefaultTemplate);
    connect(eachTimeSelBtn, &QRadioButton::toggled, this, &PreferencesDialog::onEachTimeToggled);
    // The report side follows the units through the application object.
    if (auto *server = qobject_cast<TServer *>(QCoreApplication::instance())) {
        // Signal is connected to signal, so the application object sends on the same two values.
        // If it is not a TServer, the cast gives null and nothing is forwarded.
        connect(this, &PreferencesDialog::signalTempUnitChanged, server, &TServer::signalTempUnitChanged);
        connect(this, &PreferencesDialog::signalDistUnitChanged, server, &TServer::signalDistUnitChanged);
    }
}

void PreferencesDialog::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("PreferencesDialogForm"));
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(36, 10, 24, 0);
    gridLayout->setSpacing(6);
    // setSpacing sets both directions, so the vertical value has to follow it; the other way round
    // the rows would be 6 apart and not 15.
    gridLayout->setVerticalSpacing(15);

    auto label = [form](const char *name) {
        auto *l = new TesselControl::CLabel(form);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // Makes a label, aligns it to the right and puts it into column 0 of the given row, next to
    // the control it names. Section titles use label() directly and keep its default alignment.
    auto caption = [&](const char *name, int row) {
        TesselControl::CLabel *l = label(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        gridLayout->addWidget(l, row, 0);
        return l;
    };

    preferencesTitle = label("preferencesTitle");
    gridLayout->addWidget(preferencesTitle, 0, 0);

    newReportLabel = caption("newReportLabel", 1);
    auto *modeRow = new QHBoxLayout();
    modeRow->setSpacing(6);
    eachTimeSelBtn = new QRadioButton(form);
    eachTimeSelBtn->setObjectName(QStringLiteral("eachTimeSelBtn"));
    eachTimeSelBtn->setMinimumSize(120, 32);
    useDefaultBtn = new QRadioButton(form);
    useDefaultBtn->setObjectName(QStringLiteral("useDefaultBtn"));
    useDefaultBtn->setMinimumSize(120, 32);
    modeRow->addWidget(eachTimeSelBtn);
    modeRow->addWidget(useDefaultBtn);
    modeRow->addStretch();
    gridLayout->addLayout(modeRow, 1, 1, 1, 2);

    CLabel_5 = caption("CLabel_5", 2);
    changeDefaultBtn = new TesselControl::CPushButton(form);
    changeDefaultBtn->setObjectName(QStringLiteral("changeDefaultBtn"));
    changeDefaultBtn->setMinimumSize(96, 32);
    gridLayout->addWidget(changeDefaultBtn, 2, 1, Qt::AlignLeft);

    unitTitle = label("unitTitle");
    gridLayout->addWidget(unitTitle, 3, 0);

    tempUnitLabel = caption("tempUnitLabel", 4);
    tempUnitComb = new TesselControl::CComboBox(form);
    tempUnitComb->setObjectName(QStringLiteral("tempUnitComb"));
    tempUnitComb->setMinimumSize(235, 32);
    gridLayout->addWidget(tempUnitComb, 4, 1, 1, 2, Qt::AlignLeft);

    distUnitLabel = caption("distUnitLabel", 5);
    distUnitComb = new TesselControl::CComboBox(form);
    distUnitComb->setObjectName(QStringLiteral("distUnitComb"));
    distUnitComb->setMinimumSize(235, 32);
    gridLayout->addWidget(distUnitComb, 5, 1, 1, 2, Qt::AlignLeft);

    pathTitle = label("pathTitle");
    gridLayout->addWidget(pathTitle, 6, 0);

    picPathLabel = caption("picPathLabel", 7);
    pPathSelectEidt = new PathSelectLineEdit(form);
    pPathSelectEidt->setObjectName(QStringLiteral("pPathSelectEidt"));
    pPathSelectEidt->setMinimumSize(235, 32);
    gridLayout->addWidget(pPathSelectEidt, 7, 1, 1, 2);

    // Column 2 takes the spare width, so the captions and column 1 do not spread when the form is
    // wider than they need.
    gridLayout->setColumnStretch(2, 1);
}

void PreferencesDialog::initUi()
{
    templateModeGroup = new QButtonGroup(this);
    // The ids are what onConfirmBtnClicked compares checkedId with, and the group keeps the two
    // buttons exclusive.
    templateModeGroup->addButton(eachTimeSelBtn, EachTimeId);
    templateModeGroup->addButton(useDefaultBtn, UseDefaultId);

    preferencesTitle->SetText(tr("PreferencesvuVjVgezn"));
    newReportLabel->SetText(tr("ForNewReportsHKUqHjSYVu"));
    eachTimeSelBtn->setText(tr("EachTimeYouSelectdGUQVslgaV"));
    useDefaultBtn->setText(tr("TheDefaultSettingsGDgtjqehFi"));
    CLabel_5->SetText(tr("TheDefaultSettingsGDgtjqehFi"));
    changeDefaultBtn->setText(tr("ChangeTheDefaultSaIJIHbMsk"));
    unitTitle->SetText(tr("TheUnitSetUpzgBLeBmQaN "));
    tempUnitLabel->SetText(tr("TemperatureMeasurementUnit"));
    tempUnitLabel->setProperty("strText", tr("TemperatureMeasurementUnit"));
    distUnitLabel->SetText(tr("FromTheUnittJoCGSKnIx"));
    pathTitle->SetText(tr("ThePathSettingsdLybqmIZil"));
    picPathLabel->SetText(tr("MaterialLibraryPathmBgjKbsPhx"));

    showPage(AccessibilitySetting().reportTemplate().askEachTime());
    SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));
    SetCloseBtnVisible(true);
    SetTitle(tr("SetUpThekMNhqVNpTSQdmusJ"));

    // The order must match tempIndexOf and onTempComboChange: Fahrenheit, for example, is index 2
    // in all three.
    for (const QString &text : {tr("KelvinKIVkWAcJKgFbyePT"), tr("CIquFpdCl"), tr("DegreesFahrenheitlIhrczCprZa")})
        tempUnitComb->AddItem(text, text);
    // Here the index is the enum value itself, cast in both directions, so the entries must keep
    // the order of MetricSystemEnum.
    for (const QString &text : {tr("TheMetricSystem"), tr("TheImperial")})
        distUnitComb->AddItem(text, text);

    pPathSelectEidt->setText(QDir::toNativeSeparators(m_managePath));
    tempUnitComb->setCurrentIndex(tempIndexOf(m_tempUnit));
    distUnitComb->setCurrentIndex(int(m_lengthUnit));
}

// In the constructor the toggled signal is not connected yet, so the direct call at the end is
// what sets the rows and the height. Later a real change runs onEachTimeToggled twice with the
// same value, which gives the same result.
void PreferencesDialog::showPage(bool withReportQuestion)
{
    QAbstractButton *button = withReportQuestion ? static_cast<QAbstractButton *>(eachTimeSelBtn) : useDefaultBtn;
    button->setChecked(true);
    // The toggle does not fire when the state is already right.
    onEachTimeToggled(withReportQuestion);
}

void PreferencesDialog::onEachTimeToggled(bool checked)
{
    // Row 2, the default template with its change button, is shown only while new reports use the
    // default.
    CLabel_5->setVisible(!checked);
    changeDefaultBtn->setVisible(!checked);
    // As high as the rows shown need: no empty band under the last one.
    ensurePolished();
    // Hiding or showing a row changes the height needed, but layouts cache their size hints. The
    // caches are dropped from the inner grid outwards, so that sizeHint below measures the rows
    // now visible.
    gridLayout->invalidate();
    // The frame's layout keeps the form's last size until told.
    GetSetUpUiWidget()->updateGeometry();
    layout()->invalidate();
    // The width is constant and the height follows the hint; a fixed size also keeps the user from
    // resizing the dialog.
    setFixedSize(DialogWidth, sizeHint().height());
}

void PreferencesDialog::onChangeDefaultTemplate()
{
    ChooseTemplateDialog chooser;
    chooser.showRememberCheck(false);
    chooser.enableContextMenu(true);
    ExportReportWidget *editor = reportEditor();
    // Without a report editor the chooser still opens, but it gets no models and its result is
    // dropped.
    if (editor)
        chooser.setModels(editor->coverModel(), editor->templateModel(), editor->templateChoice());
    // The new default goes to the editor at once and does not wait for the preferences to be
    // confirmed.
    if (chooser.exec() == QDialog::Accepted && editor)
        editor->setTemplateChoice(chooser.choice());
}

void PreferencesDialog::onTempComboChange(int index)
{
    switch (index) {
    case 0:
        m_pendingTempUnit = InternationalSetting::Kelvin;
        break;
    case 1:
        m_pendingTempUnit = InternationalSetting::Celsius;
        break;
    case 2:
        m_pendingTempUnit = InternationalSetting::Fahrenheit;
        break;
    // Other indexes, such as the -1 of a combo box without a selection, leave the pending unit as
    // it is.
    default:
        break;
    }
}

void PreferencesDialog::onDistComboChange(int index)
{
    // The index is cast to the enum, so it is first compared with both enumerators; -1 or any
    // other value changes nothing.
    if (index == InternationalSetting::Meter || index == InternationalSetting::Feet)
        m_pendingLengthUnit = InternationalSetting::MetricSystemEnum(index);
}

void PreferencesDialog::onTempRangeRelevComboChange(int index)
{
    // The same guard as for the length unit: only an index equal to one of the two enumerators is
    // cast.
    if (index == InternationalSetting::MeasuringRange || index == InternationalSetting::TargetRange)
        m_pendingRelevance = InternationalSetting::TempRangeRelevanceEnum(index);
}

void PreferencesDialog::onConfirmBtnClicked()
{
    // Each signal follows its setting, so listeners read the new unit. A
    // setting that could not be saved keeps the earlier one, and is told.
    bool stored = commitUnit(
        m_lengthUnit, m_pendingLengthUnit, [](int unit) { return InternationalSetting().setLengthUnit(unit); },
        [this](InternationalSetting::MetricSystemEnum previous, InternationalSetting::MetricSystemEnum current) {
            emit signalDistUnitChanged(previous, current);
        });
    // The call stands before "&& stored" so that it runs even when the length unit could not be
    // saved. With the operands swapped, one failure would skip the settings after it.
    stored = commitUnit(
                 m_tempUnit, m_pendingTempUnit, [](int unit) { return InternationalSetting().setTempUnit(unit); },
                 [this](InternationalSetting::TempUnitEnum previous, InternationalSetting::TempUnitEnum current) {
                     emit signalTempUnitChanged(previous, current);
                 })
             && stored;
    stored = commitUnit(m_relevance, m_pendingRelevance,
                        [](int relevance) { return InternationalSetting().setTempRangeRelev(relevance); },
                        [this](InternationalSetting::TempRangeRelevanceEnum previous,
                               InternationalSetting::TempRangeRelevanceEnum current) {
                            emit signalTempRangeRelevanceChanged(previous, current);
                        })
             && stored;
    // commitUnit has already put the pending value of a failed unit back. If a change from Celsius
    // to Fahrenheit fails, m_tempUnit is still Celsius and the combo returns to index 1, while a
    // length unit that was saved keeps its new value.
    if (!stored) {
        // The fields show what is saved.
        tempUnitComb->setCurrentIndex(tempIndexOf(m_tempUnit));
        distUnitComb->setCurrentIndex(int(m_lengthUnit));
        showSettingsNotStoredTip(this);
    }
    if (ExportReportWidget *editor = reportEditor()) {
        // The choice is read, changed in this one flag and written back, so a template picked
        // through onChangeDefaultTemplate is not replaced by older values.
        ReportTemplateInfo choice = editor->templateChoice();
        choice.setAskEachTime(templateModeGroup->checkedId() == EachTimeId);
        editor->setTemplateChoice(choice);
    }
}

// Drops what was picked but not confirmed: combos, pending units and the folder text go back to
// the committed values. Nothing is stored and no unit signal is sent.
void PreferencesDialog::onCancelBtnClicked()
{
    tempUnitComb->setCurrentIndex(tempIndexOf(m_tempUnit));
    distUnitComb->setCurrentIndex(int(m_lengthUnit));
    // setCurrentIndex does not fire when the index is unchanged.
    m_pendingTempUnit = m_tempUnit;
    m_pendingLengthUnit = m_lengthUnit;
    m_pendingRelevance = m_relevance;
    pPathSelectEidt->setText(QDir::toNativeSeparators(m_managePath));
}

} // namespace Ovrana
