/*
 * Builds and maintains a panel with a picture's preview, colour tag, name, remark and a grid of
 * facts. The constructor creates the form, then the two remark popups, and ends with a reset that
 * puts the panel in its empty state. Text labels are registered in m_labels under their object
 * names, through which they are later found, cleared and hidden. Resizing and unit changes both
 * lead to onUpdateWidget for the picture in m_takedId. The remark is broken into lines by hand so
 * that its label's height can be derived from the line count.
 */
#include "app/ui/MaterialTakedAnalyze/dock/PictureInfoDock.h"

#include "app/frame/EditorMainFrame.h"
#include "app/ui/MaterialTakedAnalyze/DockWidgetResources.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/dock/RemarkFieldTextEdit.h"
#include "app/ui/MaterialTakedAnalyze/dock/VoiceRemark.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CScrollArea.h"

#include <QDebug>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace Ovrana {

namespace {

QString placeholderPath()
{
    return QStringLiteral(":/Editor/Button/Images/Button/img_picture.svg");
}

// ColorTagNone and unknown values share the default icon, so a path is returned for whatever
// number comes in.
QString tagIconPath(int colorTag)
{
    switch (colorTag) {
    case ColorTagRed:
        return QStringLiteral(":/Editor/Label/Images/label/label_red.svg");
    case ColorTagYellow:
        return QStringLiteral(":/Editor/Label/Images/label/label_yellow.svg");
    case ColorTagGreen:
        return QStringLiteral(":/Editor/Label/Images/label/label_green.svg");
    default:
        return QStringLiteral(":/Editor/Label/Images/label/label_no.svg");
    }
}

// Describes one line of the grid: its layout row, the object names of its two labels and the
// translation key of the caption. Row numbers must stay distinct and above 1, since setupForm
// places the remark in row 0 and a spacer in row 1; gaps such as 6 and 9 are allowed.
struct InfoRow
{
    int row;
    const char *caption;
    const char *key;
    const char *value;
};

// Rows of the information grid below the remark.
const InfoRow infoRows[] = {
    {2, "label1", QT_TRANSLATE_NOOP("Ovrana::PictureInfoDock", "CapturedTime"), "ShootTimeLabel"},
    {3, "label2", QT_TRANSLATE_NOOP("Ovrana::PictureInfoDock", "ThermalImagingResoluoIhMFML"), "ThermalResolutionLabel"},
    {4, "pPseudoColResLabel", QT_TRANSLATE_NOOP("Ovrana::PictureInfoDock", "SuperresolutionwojPMVbcKW"),
     "pPseudoColSuperResolution"},
    {5, "label3", QT_TRANSLATE_NOOP("Ovrana::PictureInfoDock", "VisibleLightResolutiyoFudcO"), "VisionResolutionLabel"},
    {7, "label4", QT_TRANSLATE_NOOP("Ovrana::PictureInfoDock", "TemperatureMeasuremeUBCjtoIP"), "TempRangeLabel"},
    {8, "label5", QT_TRANSLATE_NOOP("Ovrana::PictureInfoDock", "AtAnAltitudeOfRvGUZsUzNc"), "AltitudeLabel"},
    {10, "label6", QT_TRANSLATE_NOOP("Ovrana::PictureInfoDock", "LatitudeAndLongitude"), "LatitudeLongitudeLabel"},
    {11, "label7", QT_TRANSLATE_NOOP("Ovrana::PictureInfoDock", "WideAngleDegreeWDtqMWxiNv"), "LansLabel"},
    {12, "label8", QT_TRANSLATE_NOOP("Ovrana::PictureInfoDock", "TheManufacturerhClkLIXOSH"), "ManufacturerLabel"},
    {13, "label9", QT_TRANSLATE_NOOP("Ovrana::PictureInfoDock", "TimesMirrorYrfQdlJmFNmOKSyC"), "TimesMirrorLabel"},
};

} // namespace

// setupForm must run before the other steps, because they use the buttons and labels it creates.
// The reset comes last, when members such as m_takedId are set.
PictureInfoDock::PictureInfoDock(QWidget *parent)
    : QWidget(parent)
{
    initDockWidgetResources();
    setupForm();
    setAttribute(Qt::WA_StyledBackground, true);
    onUpdateColorTag(ColorTagNone);
    m_colorTagButton->setToolTip(tr("Tag"));
    m_voiceButton->hide();
    m_textButton->hide();
    m_remarkCaption->hide();
    m_remarkValue->hide();

    m_remarkEditor = new RemarkFieldTextEdit(this);
    m_remarkEditor->setTextEditType(1);
    // Qt::Popup turns the child into a window of its own that closes on a click outside it, while
    // the dock as its parent still owns and deletes it. The flags are set before hide().
    m_remarkEditor->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    m_remarkEditor->setMaxNum(200);
    m_remarkEditor->resize(260, 120);
    m_remarkEditor->hide();
    m_voiceRemark = new VoiceRemark(this);
    m_voiceRemark->setObjectName(QStringLiteral("VoiceRemark"));
    m_voiceRemark->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    m_voiceRemark->hide();
    m_takedId = 0;

    connect(m_textButton, &QPushButton::clicked, this, &PictureInfoDock::onTextRemarkToolButton);
    connect(m_remarkEditor, &TesselControl::CTextEdit::SignalFousOut, this, &PictureInfoDock::onEditTextRemarkFinish);
    connect(m_voiceButton, &QPushButton::clicked, this, &PictureInfoDock::onVoiceRemarkToolButton);
    connect(m_voiceRemark, &VoiceRemark::signalShowMessage, this, &PictureInfoDock::signalShowMessage);
    // Without a main window (tests) there is no preferences dialog.
    if (EditorMainFrame *frame = EditorMainFrame::instance()) {
        // Both conditions must hold before connecting; otherwise the dock works without following
        // unit changes.
        if (PreferencesDialog *preferences = frame->preferencesDialog()) {
            connect(preferences, &PreferencesDialog::signalDistUnitChanged, this, &PictureInfoDock::onUpdateDistUnit);
            connect(preferences, &PreferencesDialog::signalTempUnitChanged, this, &PictureInfoDock::onUpdateTempUnit);
        }
    }
    onResetWidget();
}

PictureInfoDock::~PictureInfoDock()
{
    qDebug() << " PictureInfoDock::~PictureInfoDock()";
}

// Widgets get a parent on creation or through a layout, so Qt deletes them with the dock. Object
// names serve as keys in m_labels as well, so renaming a label means changing its lookups too.
void PictureInfoDock::setupForm()
{
    setObjectName(QStringLiteral("PictureInfoDock"));
    setWindowTitle(tr("PictureInfoDock"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new TesselControl::CScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Lets the contents follow the width of the viewport instead of keeping the initial geometry
    // set below.
    m_scrollArea->setWidgetResizable(true);
    m_contents = new QWidget();
    m_contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_contents->setGeometry(0, 0, 403, 693);
    auto *contentsLayout = new QVBoxLayout(m_contents);
    contentsLayout->setContentsMargins(12, 12, 12, 12);
    contentsLayout->setSpacing(12);

    m_topArea = new QWidget(m_contents);
    m_topArea->setObjectName(QStringLiteral("widget"));
    auto *top = new QVBoxLayout(m_topArea);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(6);
    m_previewLabel = new QLabel(m_topArea);
    m_previewLabel->setObjectName(QStringLiteral("VisionPicLabel"));
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A label showing a pixmap otherwise asks for at least the pixmap's size, which would keep the
    // preview from shrinking again.
    m_previewLabel->setMinimumSize(1, 1);
    top->addWidget(m_previewLabel, 1);
    auto *titleRow = new QHBoxLayout();
    titleRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_colorTagButton = new QPushButton(m_topArea);
    m_colorTagButton->setObjectName(QStringLiteral("colorTagButton"));
    m_colorTagButton->setFixedSize(20, 20);
    m_colorTagButton->setFlat(true);
    m_colorTagButton->setIconSize(QSize(20, 20));
    titleRow->addWidget(m_colorTagButton);
    m_picNameLabel = new QLabel(m_topArea);
    m_picNameLabel->setObjectName(QStringLiteral("PicNameLabel"));
    m_labels.insert(m_picNameLabel->objectName(), m_picNameLabel);
    titleRow->addWidget(m_picNameLabel);
    titleRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_textButton = new TesselControl::CIconPushButton(m_topArea);
    m_textButton->setObjectName(QStringLiteral("TextButton"));
    m_textButton->setFixedSize(24, 24);
    m_textButton->setProperty("m_normalIcon", QStringLiteral(":/Editor/Button/Images/Button/common_comment.svg"));
    m_textButton->setToolTip(tr("TheTextRemarksMRIZhdaCec"));
    titleRow->addWidget(m_textButton);
    m_voiceButton = new TesselControl::CIconPushButton(m_topArea);
    m_voiceButton->setObjectName(QStringLiteral("VoiceButton"));
    m_voiceButton->setFixedSize(24, 24);
    m_voiceButton->setProperty("m_normalIcon", QStringLiteral(":/Editor/Button/Images/Button/common_audio.svg"));
    m_voiceButton->setToolTip(tr("VoiceNoteWftBILGdd"));
    titleRow->addWidget(m_voiceButton);
    top->addLayout(titleRow);
    contentsLayout->addWidget(m_topArea);

    auto *information = new QWidget(m_contents);
    information->setObjectName(QStringLiteral("informationWidget"));
    auto *info = new QGridLayout(information);
    info->setObjectName(QStringLiteral("gridLayout_5"));
    info->setContentsMargins(0, 0, 0, 0);
    info->setHorizontalSpacing(6);
    info->setVerticalSpacing(8);
    // Creates a caption of fixed width and registers it. The tool tip repeats the text because a
    // long translation can be cut off at 150 pixels.
    auto caption = [this, information](const char *name, const QString &text) {
        auto *label = new QLabel(text, information);
        label->setObjectName(QLatin1String(name));
        label->setToolTip(text);
        label->setFixedWidth(150);
        label->setMinimumHeight(16);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 0.55);"));
        m_labels.insert(label->objectName(), label);
        return label;
    };
    // Counterpart for the value column: no text, tool tip or fixed width, so the label can grow
    // with the column.
    auto value = [this, information](const char *name) {
        auto *label = new QLabel(information);
        label->setObjectName(QLatin1String(name));
        label->setMinimumHeight(16);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_labels.insert(label->objectName(), label);
        return label;
    };
    m_remarkCaption = caption("TextRemarkLabel", tr("Remark"));
    // 16777215 is Qt's own upper limit for a widget's size, so the remark labels may grow to any
    // number of lines, unlike the rows below, which are fixed at 16 pixels.
    m_remarkCaption->setMaximumHeight(16777215);
    m_remarkValue = value("TextRemarkTextEdit");
    m_remarkValue->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_remarkValue->setMaximumSize(16777215, 16777215);
    info->addWidget(m_remarkCaption, 0, 0);
    info->addWidget(m_remarkValue, 0, 2);
    info->addItem(new QSpacerItem(10, 6, QSizePolicy::Minimum, QSizePolicy::Fixed), 1, 0);
    for (const InfoRow &row : infoRows) {
        // QT_TRANSLATE_NOOP merely marks the keys for extraction; the translation happens here, at
        // run time, and needs the context in the table to match this class.
        QLabel *captionLabel = caption(row.caption, tr(row.key));
        captionLabel->setFixedHeight(16);
        QLabel *valueLabel = value(row.value);
        valueLabel->setFixedHeight(16);
        info->addWidget(captionLabel, row.row, 0);
        info->addWidget(valueLabel, row.row, 2);
    }
    // Column 2 takes the spare width, so values widen with the dock while captions keep theirs.
    // Column 1 is left without widgets.
    info->setColumnStretch(2, 1);
    contentsLayout->addWidget(information);
    // Absorbs leftover height, which keeps the rows together at the top.
    contentsLayout->addStretch(1);
    // Has to follow the loop, since both labels must already be registered.
    setRowVisible("pPseudoColResLabel", "pPseudoColSuperResolution", false);

    // m_contents was created without a parent; the scroll area takes ownership of it here.
    m_scrollArea->setWidget(m_contents);
    grid->addWidget(m_scrollArea, 0, 0);
}

// Gives null for a name that was never registered, so the result needs a check.
QLabel *PictureInfoDock::label(const QString &objectName) const
{
    return m_labels.value(objectName, nullptr);
}

// Both names must be registered in m_labels, because the lookups are used without a null check.
// Hiding both labels keeps a caption from standing without its value.
void PictureInfoDock::setRowVisible(const char *caption, const char *value, bool visible)
{
    m_labels.value(QLatin1String(caption))->setVisible(visible);
    m_labels.value(QLatin1String(value))->setVisible(visible);
}

void PictureInfoDock::showPlaceholder()
{
    m_previewLabel->clear();
    // For a label of 1 by 1 this gives a negative size, which expandedTo raises to 1 by 1 so that
    // the scaling always has a valid target. A 160 by 120 pixmap fitted into 300 by 240 becomes
    // 300 by 225.
    const QSize size = m_previewLabel->size() - QSize(2, 2);
    m_previewLabel->setPixmap(
        QIcon(placeholderPath()).pixmap(QSize(160, 120)).scaled(size.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio,
                                                                 Qt::FastTransformation));
    m_previewLabel->setScaledContents(false);
}

// Captions keep their text; only values are cleared. m_takedId is not changed here, so a later
// resize still refers to the same picture.
void PictureInfoDock::onResetWidget()
{
    showPlaceholder();
    for (const char *name : {"PicNameLabel", "ShootTimeLabel", "ThermalResolutionLabel", "VisionResolutionLabel",
                             "pPseudoColSuperResolution", "TempRangeLabel", "AltitudeLabel", "LatitudeLongitudeLabel",
                             "LansLabel", "ManufacturerLabel", "TimesMirrorLabel"}) {
        if (QLabel *value = label(QLatin1String(name)))
            value->clear();
    }
    onUpdateColorTag(ColorTagNone);
    m_colorTagButton->show();
    m_voiceButton->hide();
    m_textButton->hide();
    m_remarkCaption->hide();
    m_remarkValue->hide();
    // Cleared before showRemark, which then sets an empty text and brings the label's minimum
    // height back to one line.
    m_remarkText.clear();
    showRemark();
}

void PictureInfoDock::onSetEnabled(bool bEnable)
{
    m_textButton->setEnabled(bEnable);
    m_voiceButton->setEnabled(bEnable);
}

// Reduces unknown tags to ColorTagNone first, so m_shownColorTag always agrees with the icon on
// the button.
void PictureInfoDock::onUpdateColorTag(ColorTag colorTag)
{
    const int tag = colorTag == ColorTagRed || colorTag == ColorTagYellow || colorTag == ColorTagGreen
        ? int(colorTag)
        : int(ColorTagNone);
    m_shownColorTag = tag;
    m_colorTagButton->setIcon(QIcon(tagIconPath(tag)));
}

// The two units passed in are ignored; the panel is filled again as a whole rather than converting
// the texts already shown.
void PictureInfoDock::onUpdateTempUnit(InternationalSetting::TempUnitEnum, InternationalSetting::TempUnitEnum)
{
    onUpdateWidget(m_takedId, 0);
}

void PictureInfoDock::onUpdateDistUnit(InternationalSetting::MetricSystemEnum, InternationalSetting::MetricSystemEnum)
{
    onUpdateWidget(m_takedId, 0);
}

// Cuts the text from the front, one line per pass, until nothing is left. The share of characters
// that fits is estimated from the average width of the remaining text, then moved to a word
// boundary and shortened at a line feed. lineCount may be null; empty text counts as one line.
QString PictureInfoDock::wrapRemark(const QString &text, int width, int *lineCount)
{
    QString copy = text;
    if (copy.isEmpty()) {
        if (lineCount)
            *lineCount = 1;
        return QString();
    }
    QFont font;
    font.setPointSize(12);
    const QFontMetrics metrics(font);
    copy.replace(QLatin1Char('\t'), QStringLiteral("    "));
    QString result;
    // A final line feed opens one more, empty line: "a\n" starts at 1 and the single pass makes it
    // 2.
    int lines = copy.endsWith(QLatin1Char('\n')) ? 1 : 0;
    while (!copy.isEmpty()) {
        ++lines;
        // A piece that ended at its own line feed already closes the line; adding another would
        // leave a blank one.
        if (!result.isEmpty() && !result.endsWith(QLatin1Char('\n')))
            result += QLatin1Char('\n');
        const int measured = metrics.boundingRect(copy).width();
        QString piece = copy;
        if (width < measured) {
            // With 100 characters measuring 600 pixels and a width of 200, this gives floor(33.3 +
            // 0.5) = 33 characters.
            const int n = int(std::floor(copy.size() * (double(width) / measured) + 0.5));
            // At least one character is taken even at width 0; an empty piece would never shorten
            // `copy` and the loop would not end.
            piece = copy.left(qMax(1, n));
            // The line ends after a word and its space, not inside a word; a
            // word longer than a line is still cut.
            const auto breakable = [](QChar c) { return c.isSpace() && c != QLatin1Char('\n'); };
            // The cut falls just before a space, so the space joins this line: "hello world" cut
            // at 5 gives "hello " and the next line starts with "world".
            if (piece.size() < copy.size() && breakable(copy.at(piece.size()))) {
                piece = copy.left(piece.size() + 1);
            } else if (piece.size() < copy.size()) {
                // The cut falls inside a word, so it moves back to the last space: "hello world"
                // cut at 8 gives "hello wo", the space is found at 5 and "hello " remains.
                int space = piece.size() - 1;
                while (space > 0 && !breakable(piece.at(space)))
                    --space;
                if (space > 0)
                    piece.truncate(space + 1);
            }
        }
        // Done after the width cut, so a line feed within the piece ends the line early; what
        // follows it stays in `copy` for the next pass.
        const int lineFeed = piece.indexOf(QLatin1Char('\n'));
        if (lineFeed >= 0)
            piece.truncate(lineFeed + 1);
        result += piece;
        copy.remove(0, piece.size());
    }
    if (lineCount)
        *lineCount = lines;
    return result;
}

// The wrap width is that of the caption, which setupForm fixes at 150. Each line is given 16
// pixels, the minimum height of the value labels, so three lines ask for 48.
void PictureInfoDock::showRemark()
{
    int lines = 1;
    const QString wrapped = wrapRemark(m_remarkText, m_remarkCaption->width(), &lines);
    m_remarkValue->setMinimumHeight(16 * lines);
    m_remarkValue->setText(wrapped);
}

void PictureInfoDock::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Deferred to the event loop, so the fixed sizes are not changed while the resize is still
    // being handled. With the dock as context object, the call is dropped if the dock is destroyed
    // first.
    QTimer::singleShot(0, this, &PictureInfoDock::layoutTopArea);
}

void PictureInfoDock::layoutTopArea()
{
    const int width = this->width() - 25;
    m_topArea->setFixedWidth(qMax(0, width));
    // The preview keeps a 4:3 shape, with 35 pixels added for the title row: a dock 403 wide gives
    // a width of 378 and a height of 35 + 283 = 318. qMax guards against a dock narrower than the
    // 25 pixels taken off.
    m_topArea->setFixedHeight(qMax(0, 35 + int(width * 3 / 4.0)));
    onUpdateWidget(m_takedId, 0);
}

} // namespace Ovrana
