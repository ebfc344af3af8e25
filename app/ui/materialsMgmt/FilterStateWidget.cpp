/*
 * Gathers the search fields into one FilterStateData record and emits it when the filter button is
 * clicked. The constructor makes only the instrument model; initPanel then creates the fields,
 * fills them and connects them, so it has to run before instrument names are added. The remark
 * state is chosen in a popup whose signals update a read-only line and the flag kept here. An
 * instrument confirmed by Enter or from the drop list is checked against a set of known names
 * before it goes on to the model.
 */
#include "app/ui/materialsMgmt/FilterStateWidget.h"

#include "app/model/materialInfoListModel/InstrumentSearchModel.h"
#include "app/model/materialInfoListModel/ShootDateKey.h"
#include "app/ui/materialsMgmt/AnnotationWidget.h"
#include "app/ui/materialsMgmt/CusEditComboBox.h"
#include "app/ui/materialsMgmt/FlowLayout.h"
#include "app/ui/materialsMgmt/MgmtToolBarResources.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CLineEdit.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/CRadioIconGroup.h"
#include "platform/tesselcontrol/CRangeDateTimeEdit.h"
#include "senv/svc/util/DateTimeText.h"
#include "senv/svc/util/ObjectTeardown.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QStyledItemDelegate>

using TesselControl::CLabel;
using TesselControl::CLineEdit;

namespace Ovrana {

namespace {

// The arrow points down while the remark popup is closed and up while it is open; onViewHidden and
// onViewShown swap the two.
const QString AngleDown = QStringLiteral(":/Editor/Button/Images/Button/common_angle_down_sm.svg");
const QString AngleUp = QStringLiteral(":/Editor/Button/Images/Button/common_angle_up_sm.svg");

} // namespace

FilterStateWidget::FilterStateWidget(QWidget *parent)
    : QWidget(parent)
    , m_instrumentModel(new InstrumentSearchModel(this))
{
    // Comes before initFields makes icons from ":/" paths, which resolve only once their resources
    // are registered.
    initMgmtToolBarResources();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

FilterStateWidget::~FilterStateWidget()
{
    // The QWidget base destructor deletes the child widgets after the members of this class are
    // gone. A signal sent by a child at that point, such as the popup reporting that it was
    // hidden, would run a slot on destroyed members, so the links are cut first.
    disconnectChildrenFrom(this);
}

// Builds one label and editor pair. The editor arrives without a parent and is adopted by the row,
// so it is deleted with it; the new label is handed back through the reference for initPanel to
// give it its text.
QWidget *FilterStateWidget::fieldRow(const char *rowName, const char *layoutName, const char *labelName,
                                     CLabel *&label, QWidget *editor)
{
    auto *row = new QWidget(FlowLayoutWidgt);
    row->setObjectName(QLatin1String(rowName));
    auto *layout = new QHBoxLayout(row);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(8);
    layout->setContentsMargins(0, 0, 0, 0);
    label = new CLabel(row);
    label->setObjectName(QLatin1String(labelName));
    label->setFixedHeight(32);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(label);
    editor->setParent(row);
    layout->addWidget(editor);
    return row;
}

void FilterStateWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FilterStateWidget"));
    resize(889, 162);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setMinimumHeight(136);
    setMaximumHeight(162);

    // Has to exist before the first fieldRow call, which uses it as the parent of the row.
    FlowLayoutWidgt = new QWidget(this);
    FlowLayoutWidgt->setObjectName(QStringLiteral("FlowLayoutWidgt"));

    TimeRadioGroup = new TesselControl::CRadioIconGroup();
    TimeRadioGroup->setObjectName(QStringLiteral("TimeRadioGroup"));
    TimeRadioGroup->setMaximumWidth(186);
    TimeRadioGroup->setFixedHeight(32);
    TimeRadioWidget = fieldRow("TimeRadioWidget", "horizontalLayout_2", "TimeRadioLabel", TimeRadioLabel,
                               TimeRadioGroup);

    ColorTagComboBox = new QComboBox();
    ColorTagComboBox->setObjectName(QStringLiteral("ColorTagComboBox"));
    ColorTagComboBox->setFixedSize(186, 32);
    ColorTagWidget = fieldRow("ColorTagWidget", "horizontalLayout_6", "ColorTagLabel", ColorTagLabel,
                              ColorTagComboBox);

    DuringDateTimeEdit = new TesselControl::CRangeDateTimeEdit();
    DuringDateTimeEdit->setObjectName(QStringLiteral("DuringDateTimeEdit"));
    DuringDateTimeEdit->setFixedHeight(32);
    DuringDateTimeEdit->setMinimumWidth(186);
    DuringTimeWidget = fieldRow("DuringTimeWidget", "horizontalLayout_4", "DuringDateTimeLabel",
                                DuringDateTimeLabel, DuringDateTimeEdit);

    MaterialNameEdit = new CLineEdit();
    MaterialNameEdit->setObjectName(QStringLiteral("MaterialNameEdit"));
    MaterialNameEdit->setFixedSize(186, 32);
    NameEditWidget = fieldRow("NameEditWidget", "horizontalLayout_5", "MaterialNameLabel", MaterialNameLabel,
                              MaterialNameEdit);

    AnnotationLineEdit = new CLineEdit();
    AnnotationLineEdit->setObjectName(QStringLiteral("AnnotationLineEdit"));
    AnnotationLineEdit->setFixedSize(186, 32);
    AnnotationEditWidget = fieldRow("AnnotationEditWidget", "horizontalLayout_7", "AnnotationLabel",
                                    AnnotationLabel, AnnotationLineEdit);

    InstrumentNameComboBox = new CusEditComboBox();
    InstrumentNameComboBox->setObjectName(QStringLiteral("InstrumentNameComboBox"));
    InstrumentNameComboBox->setFixedHeight(32);
    InstrumentNameComboBox->setMinimumWidth(186);
    InstrumentNameComboBox->setMaximumWidth(220);
    InstrumentEditWidget = fieldRow("InstrumentEditWidget", "horizontalLayout_8", "InstrumentNameLabel",
                                    InstrumentNameLabel, InstrumentNameComboBox);

    BtnWidget = new QWidget(this);
    BtnWidget->setObjectName(QStringLiteral("BtnWidget"));
    auto *horizontalLayout_3 = new QHBoxLayout(BtnWidget);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer takes all the spare width and pushes the two buttons to the far end of
    // the row.
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);
    FilterBtn = new TesselControl::CPushButton(BtnWidget);
    FilterBtn->setObjectName(QStringLiteral("FilterBtn"));
    FilterBtn->setFixedSize(96, 32);
    ResetBtn = new TesselControl::CPushButton(BtnWidget);
    ResetBtn->setObjectName(QStringLiteral("ResetBtn"));
    ResetBtn->setFixedSize(96, 32);
    horizontalLayout->addWidget(FilterBtn);
    horizontalLayout->addWidget(ResetBtn);
    horizontalLayout_3->addLayout(horizontalLayout);

    setWindowTitle(QCoreApplication::translate("FilterStateWidget", "FilterStateWidget"));
}

void FilterStateWidget::initPanel()
{
    // The pointer is null until setupUi has run, so it also marks the panel as built. A second
    // call stops here and does not double the rows, the combo box entries or the connections.
    if (FlowLayoutWidgt)
        return;
    setupUi();
    TimeRadioLabel->SetText(tr("Time"));
    ColorTagLabel->SetText(tr("Tag"));
    DuringDateTimeLabel->SetText(tr("TheTimeIntervalPKgRyuemF"));
    MaterialNameLabel->SetText(tr("Name"));
    AnnotationLabel->SetText(tr("TheTextRemarksMRIZhdaCec"));
    InstrumentNameLabel->SetText(tr("TheNameOfTheInstrumesvhWHk"));
    FilterBtn->setText(tr("Filter"));
    ResetBtn->setText(tr("Reset"));

    // Rows wrap when the panel is narrow.
    auto *flow = new FlowLayout(FlowLayoutWidgt, 0, 12, 8);
    // This list sets the order on screen, which is not the order of creation: the time range is
    // built third but stands second.
    for (QWidget *row : {TimeRadioWidget, DuringTimeWidget, NameEditWidget, ColorTagWidget, AnnotationEditWidget,
                         InstrumentEditWidget})
        flow->addWidget(row);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(23, 12, 23, 0);
    grid->addWidget(FlowLayoutWidgt, 0, 0);
    grid->addWidget(BtnWidget, 1, 0);

    // initFields must come first, as it creates the arrow button and the popup that
    // initConnections connects. It also means that the starting values are set before the slots of
    // this panel can react to them.
    initFields();
    initConnections();
}

void FilterStateWidget::initFields()
{
    // The order matters: onRadioGroupClicked treats index 0 as a known shoot time and any other
    // index as an unknown one.
    TimeRadioGroup->addItem(tr("KnowntTQxLMOfo"));
    TimeRadioGroup->addItem(tr("Unknown"));
    TimeRadioGroup->setCheckedItem(0);
    DuringDateTimeEdit->ClearContent();

    MaterialNameEdit->setPlaceholder(tr("All"));

    ColorTagComboBox->setIconSize(QSize(24, 24));
    // The number stored with an entry, not its row, goes into the record. The entry for all tags
    // must stay in row 0, because that row is selected here and in resetFields.
    ColorTagComboBox->addItem(tr("All"), 0);
    ColorTagComboBox->addItem(QIcon(QStringLiteral(":/Editor/Label/Images/label/label_red.svg")), tr("Red"),
                              int(ColorTagRed));
    ColorTagComboBox->addItem(QIcon(QStringLiteral(":/Editor/Label/Images/label/label_yellow.svg")), tr("Yellow"),
                              int(ColorTagYellow));
    ColorTagComboBox->addItem(QIcon(QStringLiteral(":/Editor/Label/Images/label/label_green.svg")), tr("Green"),
                              int(ColorTagGreen));
    ColorTagComboBox->addItem(QIcon(QStringLiteral(":/Editor/Label/Images/label/label_no.svg")), tr("None"),
                              int(ColorTagNone));
    ColorTagComboBox->setCurrentIndex(0);
    ColorTagComboBox->setItemDelegate(new QStyledItemDelegate(ColorTagComboBox));

    // The line only displays what was chosen or typed in the popup, so it takes no typing itself.
    AnnotationLineEdit->setReadOnly(true);
    AnnotationLineEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_arrowButton = new TesselControl::CIconPushButton(AnnotationLineEdit);
    m_arrowButton->setObjectName(QStringLiteral("AnnotationArrowButton"));
    m_arrowButton->setFixedSize(24, 24);
    m_arrowButton->setIcon(QIcon(AngleDown));
    // A layout on the line edit itself places the arrow button inside the field, at its right end.
    auto *arrowLayout = new QHBoxLayout(AnnotationLineEdit);
    arrowLayout->setSpacing(0);
    arrowLayout->setContentsMargins(0, 0, 4, 0);
    arrowLayout->addStretch();
    arrowLayout->addWidget(m_arrowButton);
    // Keeps the width of the button, 24 pixels, free of text at the right end.
    AnnotationLineEdit->setTextMargins(0, 0, m_arrowButton->width(), 0);
    // Lets a left press on the line open the popup just as the arrow button does; see eventFilter.
    AnnotationLineEdit->installEventFilter(this);

    m_annotationPopup = new AnnotationWidget(this);
    // Popup makes this a window of its own, so it can reach beyond the panel and Qt closes it on a
    // press outside. The panel is still its parent and deletes it.
    m_annotationPopup->setWindowFlags(Qt::Popup);
    m_annotationPopup->hide();
    AnnotationLineEdit->setText(m_annotationPopup->currentText());

    // Comes before the line edit is fetched below, since a QComboBox has one only while it is
    // editable.
    InstrumentNameComboBox->setEditable(true);
    // Closing the drop list reports the typed or chosen text.
    InstrumentNameComboBox->setSuppressDropResult(false);
    InstrumentNameComboBox->setModel(m_instrumentModel);
    CLineEdit *edit = instrumentLineEdit();
    edit->setClickSelectionText(false);
    edit->setModelColor(CLineEdit::NormalState, QColor(32, 37, 45));
    edit->setModelColor(CLineEdit::FocusState, QColor(7, 141, 245));
    edit->setModelColor(CLineEdit::HoverState, QColor(7, 141, 245));
    InstrumentNameComboBox->setPlaceholder(tr("All"));
    edit->setTextMargins(0, 0, 24, 0);
}

void FilterStateWidget::initConnections()
{
    connect(TimeRadioGroup, &TesselControl::CRadioGroup::buttonClicked, this,
            &FilterStateWidget::onRadioGroupClicked);
    connect(m_arrowButton, &QAbstractButton::clicked, this, &FilterStateWidget::onArrowIconClicked);
    connect(FilterBtn, &QAbstractButton::clicked, this, &FilterStateWidget::onFilterBtnCliched);
    connect(ResetBtn, &QAbstractButton::clicked, this, &FilterStateWidget::onResetBtnClicked);
    connect(m_annotationPopup, &AnnotationWidget::signalItemPressed, this, &FilterStateWidget::onSelAnnotationShow);
    connect(m_annotationPopup, &AnnotationWidget::signalEditFinished, this, &FilterStateWidget::onTextEditFinished);
    connect(m_annotationPopup, &AnnotationWidget::signalAnnotationHidden, this, &FilterStateWidget::onViewHidden);
    connect(m_annotationPopup, &AnnotationWidget::signalAnnotationShown, this, &FilterStateWidget::onViewShown);
    CLineEdit *edit = instrumentLineEdit();
    connect(edit, &CLineEdit::SignalEnterClicked, this, &FilterStateWidget::onEnterClicked);
    connect(InstrumentNameComboBox, &CusEditComboBox::signalDropSelItemChanged, this,
            &FilterStateWidget::onSelItemChanged);
    // Names travel to the model by this signal. The model answers with signalCurIndexChanged, and
    // the row it gives is then selected in the combo box.
    connect(this, &FilterStateWidget::signalInstrumentModelDataUpdate, m_instrumentModel,
            &InstrumentSearchModel::onUpdateRecordLoadData);
    connect(m_instrumentModel, &InstrumentSearchModel::signalCurIndexChanged, this,
            [this](int row) { InstrumentNameComboBox->setCurrentIndex(row); });
    // Leaving the field does not confirm it; only Enter and the drop list do.
    disconnect(edit, &CLineEdit::SignalEditingFinished, this, nullptr);
}

CLineEdit *FilterStateWidget::instrumentLineEdit() const
{
    // Null until initPanel has built the form. checkInstrumentName can be called from outside
    // before that, so it tests the result.
    return InstrumentNameComboBox ? InstrumentNameComboBox->editLine() : nullptr;
}

FilterStateData FilterStateWidget::filterData() const
{
    // Edits made since the last click on the filter button are not in this record.
    return m_appliedFilter;
}

void FilterStateWidget::onRadioGroupClicked(int iRadioIndex)
{
    if (iRadioIndex == 0) {
        DuringDateTimeEdit->setEnabled(true);
        m_timeKnown = true;
        return;
    }
    // The range is cleared as well as locked, because onFilterBtnCliched puts the fixed unknown
    // time in its place.
    DuringDateTimeEdit->setEnabled(false);
    DuringDateTimeEdit->ClearContent();
    m_timeKnown = false;
}

void FilterStateWidget::onArrowIconClicked()
{
    // The flag follows the popup's own shown and hidden signals, so it also stays right when the
    // popup closes without the arrow button.
    if (m_popupShown)
        m_annotationPopup->hide();
    else
        m_annotationPopup->show();
}

void FilterStateWidget::onFilterBtnCliched()
{
    FilterStateData data;
    data.active = true;
    data.colorTag = ColorTagComboBox->currentData(Qt::UserRole).toInt();
    data.annotation = m_annotationFlag;
    // Read from the popup and not from AnnotationLineEdit, whose text can be the name of the
    // chosen state instead of a search text.
    data.annotationText = m_annotationPopup->searchText();
    data.name = MaterialNameEdit->text();
    data.instrument = instrumentLineEdit()->text();
    if (m_timeKnown) {
        DuringDateTimeEdit->GetDateTimeRange(data.beginTime, data.endTime);
    } else {
        // The shoot time the library gives pictures without one, as the same
        // local date-time the groups and filters see for them.
        data.beginTime = shootDateTime(UnknownShootTime);
        // Both ends hold the same moment, so the range covers that one time and nothing around it.
        data.endTime = data.beginTime;
    }
    // The signal goes out before the record is stored. A slot called directly by it must use its
    // argument, since filterData still returns the previous record at that point.
    emit signalFilterBtnClicked(data);
    m_appliedFilter = data;
}

void FilterStateWidget::onResetBtnClicked()
{
    // resetFields alone is silent; this slot adds the signal. Unlike with the filter button,
    // filterData is already empty when the signal goes out.
    resetFields();
    emit signalResetBtnClicked(FilterStateData());
}

void FilterStateWidget::resetFields()
{
    // Without a form there are no fields to clear, and the applied record still has its starting
    // value.
    if (!FlowLayoutWidgt)
        return;
    TimeRadioGroup->setCheckedItem(0);
    // Called directly so that the time range is enabled and m_timeKnown is true again, whether or
    // not setting the item reports a click.
    onRadioGroupClicked(0);
    DuringDateTimeEdit->ClearContent();
    MaterialNameEdit->clear();
    ColorTagComboBox->setCurrentIndex(0);
    // The popup is reset before the next line copies its current text.
    m_annotationPopup->reset();
    AnnotationLineEdit->setText(m_annotationPopup->currentText());
    InstrumentNameComboBox->setCurrentIndex(-1);
    // Setting index -1 changes nothing when no row was selected, so text that was typed without
    // choosing a row has to be cleared separately.
    instrumentLineEdit()->clear();
    m_appliedFilter = FilterStateData();
}

void FilterStateWidget::onSelAnnotationShow(AnnotationFlag annotationFlag)
{
    // The flag is kept for the next record, while the text shown for it is fetched from the popup.
    m_annotationFlag = annotationFlag;
    AnnotationLineEdit->setText(m_annotationPopup->currentText());
}

void FilterStateWidget::onTextEditFinished(QString qstrContent)
{
    AnnotationLineEdit->setText(qstrContent);
}

void FilterStateWidget::onViewHidden()
{
    m_popupShown = false;
    m_arrowButton->setIcon(QIcon(AngleDown));
}

void FilterStateWidget::onViewShown()
{
    m_popupShown = true;
    // Size and place are worked out at each showing, as the panel may have moved or changed its
    // width since the last one.
    m_annotationPopup->setFixedWidth(AnnotationLineEdit->width());
    // The popup is a window, so it needs screen coordinates: the lower left corner of the line,
    // moved 5 pixels down to leave a gap.
    m_annotationPopup->move(AnnotationLineEdit->mapToGlobal(AnnotationLineEdit->rect().bottomLeft())
                            + QPoint(0, 5));
    m_arrowButton->setIcon(QIcon(AngleUp));
}

void FilterStateWidget::onEnterClicked()
{
    checkInstrumentName(instrumentLineEdit()->text().toStdString());
}

void FilterStateWidget::onSelItemChanged(QString strSelPath)
{
    // Only an accepted text is written here. For a rejected one checkInstrumentName has already
    // put it into the edit and selected it.
    if (checkInstrumentName(strSelPath.toStdString()))
        instrumentLineEdit()->setText(strSelPath);
}

bool FilterStateWidget::checkInstrumentName(const std::string &name)
{
    CLineEdit *edit = instrumentLineEdit();
    // An empty text means no restriction by instrument. It passes without a signal to the model
    // and only ends the editing.
    if (name.empty()) {
        if (edit)
            edit->clearFocus();
        return true;
    }
    // The match is exact, including case: with "Scope-1" in the set, "scope-1" and "Scope" are
    // both rejected.
    if (m_instrumentNames.count(name) == 0) {
        emit signalInvalidInstrument();
        if (edit) {
            // Kept selected for correction.
            edit->setText(QString::fromStdString(name));
            edit->selectAll();
        }
        return false;
    }
    // The name is already in the set, so this is not an addition; it hands the confirmed name to
    // the model, which can answer with the row to select.
    emit signalInstrumentModelDataUpdate(QString::fromStdString(name));
    if (edit)
        edit->clearFocus();
    return true;
}

void FilterStateWidget::addInstrumentNames(const std::vector<std::string> &names)
{
    // Without this return an empty list would still reach the end of the method and drop the
    // instrument now selected.
    if (names.empty())
        return;
    // Only names new to the set go on to the model, each of them once. With "B" already known, the
    // list "A", "", "A", "B" sends just "A". The test for an empty name comes first, so such a
    // name never enters the set.
    for (const std::string &name : names) {
        // Pictures without an instrument name have nothing to offer.
        if (name.empty() || !m_instrumentNames.insert(name).second)
            continue;
        emit signalInstrumentModelDataUpdate(QString::fromStdString(name));
    }
    // The signals above can make the model select a row, and adding names is no choice by the
    // user, so the selection is taken back. The combo box is missing until initPanel has run.
    if (InstrumentNameComboBox)
        InstrumentNameComboBox->setCurrentIndex(-1);
}

void FilterStateWidget::removeInstrumentNames(const std::vector<std::string> &names)
{
    // Erasing a name that is not in the set does nothing. Once removed, a name is rejected by
    // checkInstrumentName, and addInstrumentNames treats it as new again.
    for (const std::string &name : names)
        m_instrumentNames.erase(name);
}

bool FilterStateWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the left press, so the line edit does not handle it as well. Other
    // events, including presses of other buttons, go on to the line edit.
    if (watched == AnnotationLineEdit && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        onArrowIconClicked();
        return true;
    }
    return false;
}

} // namespace Ovrana
