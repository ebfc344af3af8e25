/*
 * Edits one image parameter record through four pairs of slider and text field and two combo
 * boxes. A moved slider writes its value to the record and to its text field; a finished text
 * entry goes through the slider, which limits it to 0 to 100, and from there back to the record
 * and the text. Loading a record or restoring the defaults replaces the record first and then
 * brings the controls in line with it. The caller passes the record in with setImageParam and
 * fetches the result with getImageParam.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/AdvancedEditDialog.h"

#include "platform/tesselcontrol/CBaseComboBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CLinkButton.h"
#include "platform/tesselcontrol/CSlider.h"
#include "senv/svc/util/LocaleText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QRegExpValidator>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

// Indexes into m_scales. buildForm fills the array and the slots read it by these names, so a new
// entry also needs a larger array.
enum { Brightness, Contrast, Sharpening, NoiseLevel };

} // namespace

AdvancedEditDialog::AdvancedEditDialog(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
{
    // Has to come first: it creates the sliders, text fields and combo boxes that the following
    // lines use.
    buildForm();
    setFixedSize(580, 517);
    SetTitle(tr("SeniorEditornOlyJLpXlj"));
    SetCloseBtnVisible(true);

    // The signals are connected further down, so these starting values reach the controls but not
    // m_param.
    for (const Scale &scale : m_scales) {
        scale.slider->setRange(0, 100);
        scale.slider->setSingleStep(1);
        scale.slider->setValue(50);
        scale.edit->setText(QStringLiteral("50"));
    }
    // The order matters: refreshControls selects by position, and onImagingAlgorithmSelected turns
    // the position into the stored value.
    m_algorithm->addItem(tr("Linear"), 0);
    m_algorithm->addItem(tr("HistogramDCU1YPEP"), 1);
    m_algorithm->setCurrentIndex(0);
    m_noiseReduction->addItem(tr("NormalMode"), 0);
    m_noiseReduction->setCurrentIndex(0);
    SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));

    if (QPushButton *preview = NewCustomBtn()) {
        preview->setText(tr("PreviewIRIEBBQwAcbmGwE"));
        preview->setMaximumWidth(GetConfirmBtn()->width());
    }
    // Shares the parent of the confirm button, because paintEvent places the link in that button's
    // coordinates. No text or size set here decides its position.
    m_restoreLink = new TesselControl::CLinkButton(GetConfirmBtn()->parentWidget());
    m_restoreLink->setObjectName(QStringLiteral("restoreDefaultsLink"));
    m_restoreLink->setMode(1);
    m_restoreLink->setText(tr("RestoreTheDefaultFIA896K7"));
    m_restoreLink->show();
    setBtnLayout(12, 12, 12, 12);

    for (const Scale &scale : m_scales) {
        // QRegExpValidator matches the whole text, so it accepts 100 or one or two digits and
        // refuses 101 or 007. Empty text counts as unfinished, not as acceptable. The text field
        // is the validator's parent and deletes it.
        scale.edit->setValidator(
            new QRegExpValidator(QRegExp(QStringLiteral("^100|[0-9]{1,2}$")), scale.edit));
        scale.edit->installEventFilter(this);
    }

    connect(m_scales[Brightness].slider, &QSlider::valueChanged, this, &AdvancedEditDialog::onBrightnessSliderChanged);
    connect(m_scales[Contrast].slider, &QSlider::valueChanged, this, &AdvancedEditDialog::onContrastSliderChanged);
    connect(m_scales[Sharpening].slider, &QSlider::valueChanged, this, &AdvancedEditDialog::onSharpeningSliderChanged);
    connect(m_scales[NoiseLevel].slider, &QSlider::valueChanged, this,
            &AdvancedEditDialog::onNoiseReductionLevelSliderChanged);
    connect(m_scales[Brightness].edit, &QLineEdit::editingFinished, this, &AdvancedEditDialog::onBrightnessEditFinished);
    connect(m_scales[Contrast].edit, &QLineEdit::editingFinished, this, &AdvancedEditDialog::onContrastFinished);
    connect(m_scales[Sharpening].edit, &QLineEdit::editingFinished, this, &AdvancedEditDialog::onSharpeningFinished);
    connect(m_scales[NoiseLevel].edit, &QLineEdit::editingFinished, this,
            &AdvancedEditDialog::onNoiseReductionLevelFinished);
    // In Qt 5 this signal exists with an int and with a QString, so the int version has to be
    // picked explicitly.
    connect(m_algorithm, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AdvancedEditDialog::onImagingAlgorithmSelected);
    connect(m_noiseReduction, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &AdvancedEditDialog::onDigitalNoiseReductionSelected);
    connect(m_restoreLink, &QAbstractButton::clicked, this, &AdvancedEditDialog::onDefaultConfigClicked);
}

void AdvancedEditDialog::buildForm()
{
    // Two sections stacked in a grid, each a heading followed by rows. The controls are created
    // before the rows, since a row only arranges what it is given.
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("AdvancedEditDialog"));
    form->resize(579, 521);
    form->setWindowTitle(tr("AdvancedEditDialog"));
    auto *grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(9, 9, 9, 9);
    auto *sections = new QVBoxLayout;
    sections->setObjectName(QStringLiteral("verticalLayout"));
    sections->setSpacing(6);
    auto *sections2 = new QVBoxLayout;
    sections2->setObjectName(QStringLiteral("verticalLayout_2"));
    sections2->setSpacing(6);
    grid->addLayout(sections, 0, 0);
    grid->addLayout(sections2, 1, 0);

    auto heading = [form](QVBoxLayout *section, const char *name, const QString &text) {
        auto *row = new QHBoxLayout;
        row->addItem(new QSpacerItem(70, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        auto *label = new TesselControl::CLabel(form);
        label->setObjectName(QLatin1String(name));
        label->setFixedHeight(32);
        label->setText(text);
        row->addWidget(label);
        section->addLayout(row);
    };
    // The label has a fixed width and the control takes the stretch. Combo box rows pass no text
    // field, so their control also fills the space a text field would take.
    auto row = [form](QVBoxLayout *section, const char *name, const QString &text, QWidget *control,
                      QWidget *edit) {
        auto *line = new QHBoxLayout;
        line->addItem(new QSpacerItem(67, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        auto *label = new TesselControl::CLabel(form);
        label->setObjectName(QLatin1String(name));
        label->setFixedSize(160, 32);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setText(text);
        line->addWidget(label);
        control->setFixedHeight(32);
        line->addWidget(control, 1);
        if (edit) {
            edit->setFixedSize(48, 32);
            line->addWidget(edit);
        }
        line->addItem(new QSpacerItem(83, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        section->addLayout(line);
    };
    // The pointer to member ties a pair of controls to its field: with &ImageParam::contrast,
    // m_param.*field is m_param.contrast. This lets sliderMoved and editFinished serve all four
    // pairs.
    auto scale = [form](const char *sliderName, const char *editName, std::int32_t ImageParam::*field) {
        Scale made;
        auto *slider = new TesselControl::CSlider(form);
        slider->setObjectName(QLatin1String(sliderName));
        slider->setOrientation(Qt::Horizontal);
        auto *edit = new TesselControl::CLineEdit(form);
        edit->setObjectName(QLatin1String(editName));
        made.slider = slider;
        made.edit = edit;
        made.field = field;
        return made;
    };
    m_scales[Brightness] = scale("BrightnessSlider", "BrightnessLineEdit", &ImageParam::brightness);
    m_scales[Contrast] = scale("ContrastSlider", "ContrastLineEdit", &ImageParam::contrast);
    m_scales[Sharpening] = scale("SharpeningSlider", "SharpeningLineEdit", &ImageParam::sharpening);
    m_scales[NoiseLevel] =
        scale("NoiseReductionLevelSlider", "NoiseReductionLevelLineEdit", &ImageParam::noiseReductionLevel);
    m_algorithm = new TesselControl::CBaseComboBox(form);
    m_algorithm->setObjectName(QStringLiteral("ImagingAlgorithmComboBox"));
    m_noiseReduction = new TesselControl::CBaseComboBox(form);
    m_noiseReduction->setObjectName(QStringLiteral("DigitalNoiseReductionComboBox"));

    heading(sections, "ImgAdjustmentLabel", tr("TheImageToAdjust"));
    row(sections, "BrightnessLabel", tr("Brightness"), m_scales[Brightness].slider, m_scales[Brightness].edit);
    row(sections, "ContrastLabel", tr("Contrast"), m_scales[Contrast].slider, m_scales[Contrast].edit);
    row(sections, "SharpeningLabel", tr("SharpeningCoefficienKslkxUC"), m_scales[Sharpening].slider,
        m_scales[Sharpening].edit);
    row(sections, "ImagingAlgorithmLabel", tr("ImagingAlgorithmwfZOGqXhQX"), m_algorithm, nullptr);
    heading(sections2, "ImageEnhancementLabel", tr("ImageEnhancement"));
    row(sections2, "DigitalNoiseReductionLabel", tr("DigitalNoiseReduction"), m_noiseReduction, nullptr);
    row(sections2, "NoiseReductionLevelLabel", tr("NoiseReductionLevel"), m_scales[NoiseLevel].slider,
        m_scales[NoiseLevel].edit);
    SetContentWnd(form);
}

void AdvancedEditDialog::setImageParam(ImageParam param)
{
    // The record must be stored before the refresh, which reads from it. Slider values outside 0
    // to 100 come back limited: a brightness of 130 is read as 100 by getImageParam.
    m_param = param;
    refreshControls();
}

ImageParam AdvancedEditDialog::getImageParam() const
{
    return m_param;
}

void AdvancedEditDialog::refreshControls()
{
    for (const Scale &scale : m_scales) {
        // Read before the slider moves, because setValue emits valueChanged and the slot then
        // writes the limited value into this same field.
        const int value = m_param.*scale.field;
        scale.slider->setValue(value);
        // setValue is silent when the clamped value equals the current one.
        sliderMoved(scale, scale.slider->value());
    }
    // Several algorithm codes share one of the two entries: 2, 4 and 8 show as the first, 3, 5 and
    // 6 as the second. An unlisted code leaves the selection alone.
    switch (m_param.algorithm) {
    case 0: case 2: case 4: case 8:
        m_algorithm->setCurrentIndex(0);
        break;
    case 1: case 3: case 5: case 6:
        m_algorithm->setCurrentIndex(1);
        break;
    default:
        break;
    }
    m_noiseReduction->setCurrentIndex(0);
}

void AdvancedEditDialog::sliderMoved(const Scale &scale, int value)
{
    // Does not touch the slider, and setText does not emit editingFinished, so the update ends
    // here instead of going round in a circle.
    m_param.*scale.field = value;
    scale.edit->setText(localeIntText(value));
}

void AdvancedEditDialog::editFinished(const Scale &scale)
{
    // The slots are public and can be called directly, so text the validator does not accept, such
    // as an empty field, is stopped here and the record keeps its value.
    if (!scale.edit->hasAcceptableInput())
        return;
    const int value = QLocale().toInt(scale.edit->text());
    m_param.*scale.field = value;
    scale.slider->setValue(value);
    // Needed when the slider already stands at the value and emits nothing: typing 07 while it is
    // at 7 still gets the text rewritten from the number.
    sliderMoved(scale, scale.slider->value());
}

void AdvancedEditDialog::onBrightnessSliderChanged(int value)
{
    sliderMoved(m_scales[Brightness], value);
}

void AdvancedEditDialog::onContrastSliderChanged(int value)
{
    sliderMoved(m_scales[Contrast], value);
}

void AdvancedEditDialog::onSharpeningSliderChanged(int value)
{
    sliderMoved(m_scales[Sharpening], value);
}

void AdvancedEditDialog::onNoiseReductionLevelSliderChanged(int value)
{
    sliderMoved(m_scales[NoiseLevel], value);
}

void AdvancedEditDialog::onBrightnessEditFinished()
{
    editFinished(m_scales[Brightness]);
}

void AdvancedEditDialog::onContrastFinished()
{
    editFinished(m_scales[Contrast]);
}

void AdvancedEditDialog::onSharpeningFinished()
{
    editFinished(m_scales[Sharpening]);
}

void AdvancedEditDialog::onNoiseReductionLevelFinished()
{
    editFinished(m_scales[NoiseLevel]);
}

void AdvancedEditDialog::onImagingAlgorithmSelected(int index)
{
    // A selection stores just 0 or 1, never one of the other codes that refreshControls can show.
    m_param.algorithm = index != 0 ? 1 : 0;
}

void AdvancedEditDialog::onDigitalNoiseReductionSelected(int index)
{
    m_param.digitalNoiseReduction = index != 0 ? 1 : 0;
}

void AdvancedEditDialog::onDefaultConfigClicked()
{
    // Replaces the whole record, not just the field of one control, and drops any edits made so
    // far. The caller sees the defaults only through getImageParam.
    m_param = ImageParam{50, 50, 50, 0, 1, 50, 50};
    refreshControls();
}

const AdvancedEditDialog::Scale *AdvancedEditDialog::scaleOf(QObject *edit) const
{
    // Compares addresses only. Null for any other object, which makes eventFilter pass its events
    // straight on.
    for (const Scale &scale : m_scales) {
        if (scale.edit == edit)
            return &scale;
    }
    return nullptr;
}

bool AdvancedEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (const Scale *scale = scaleOf(watched)) {
        if (event->type() == QEvent::MouseButtonPress) {
            // If the text field clicked before still has the focus, it loses it now, which
            // finishes its entry before work on the new one starts. The resulting FocusOut comes
            // back through this filter while clearFocus is still running.
            if (m_lastPressed && m_lastPressed != scale->edit)
                m_lastPressed->clearFocus();
            m_lastPressed = scale->edit;
        } else if (event->type() == QEvent::FocusOut && scale->edit->text().isEmpty()) {
            // The filter runs before the text field handles the event itself. An emptied field
            // that held 50 therefore shows 50 again by the time the validator is asked, and the
            // entry finishes normally.
            scale->edit->setText(localeIntText(m_param.*scale->field));
        }
    }
    return TesselControl::CBaseDialogWithBottom::eventFilter(watched, event);
}

void AdvancedEditDialog::paintEvent(QPaintEvent *event)
{
    QPushButton *preview = GetNewCustomBtn(0);
    if (preview && m_restoreLink) {
        const QPushButton *confirm = GetConfirmBtn();
        const int w = QFontMetrics(m_restoreLink->font()).horizontalAdvance(m_restoreLink->text());
        // Mirrors the preview button's gap to the other side of the confirm button. With confirm
        // at x 200, preview at 292 and both 80 wide, the link ends at 2 * 200 - 292 + 80 = 188, so
        // 12 pixels lie on either side. A text of 100 pixels gives x 78 and width 110. Once the
        // buttons rest, the geometry stays equal and setGeometry changes nothing.
        m_restoreLink->setGeometry(2 * confirm->x() - preview->x() + preview->width() - (w + 10), confirm->y(),
                                   w + 10, confirm->height());
    }
    TesselControl::CBaseDialogWithBottom::paintEvent(event);
}

} // namespace Ovrana
