/*
 * Shows the temperature results of one picture: a table of its rules, a table of differences
 * between them, and a chart area below. Updates run through `onUpdateWidget`, which looks the
 * picture up, recomputes its differences and hands it to `fillDifferenceRows` and `fillRuleRows`;
 * both size their model with `resizeModel` before writing cells. `m_iMateriaIndex` records the
 * picture on show and is -1 after a reset, which `showEvent` relies on. The constructor has to
 * create the form and both models before its first `onResetWidget`, since that touches all of
 * them.
 */
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"

#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/ArithmeticRule.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/frame/EditorMainFrame.h"
#include "app/ui/MaterialTakedAnalyze/PreferencesDialog.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/FreqHistogramWidget.h"
#include "app/ui/MaterialTakedAnalyze/dock/CommonDelegate.h"
#include "app/ui/MaterialTakedAnalyze/dock/CustomTableView.h"
#include "app/ui/MaterialTakedAnalyze/DockWidgetResources.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CScrollArea.h"
#include "senv/svc/util/CodeTables.h"
#include "senv/svc/util/LocaleText.h"
#include "senv/svc/util/UnitConversion.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace Ovrana {

namespace {

QString alarmIconPath()
{
    return QStringLiteral(":/Editor/DockWidget/Images/DockWidget/common_alarm.svg");
}

// Returns the item of a cell and creates it on first use. The model owns the item, so callers must
// not delete it or keep it past a removal of its row.
QStandardItem *itemAt(QStandardItemModel *model, int row, int column)
{
    QStandardItem *item = model->item(row, column);
    if (!item) {
        item = new QStandardItem;
        model->setItem(row, column, item);
    }
    return item;
}

void setCellText(QStandardItem *item, const QString &text)
{
    item->setData(text, Qt::DisplayRole);
    // The tooltip repeats the text so that it can still be read in full when the column is too
    // narrow for it.
    item->setData(text, Qt::ToolTipRole);
    item->setEditable(false);
    item->setTextAlignment(Qt::AlignCenter);
}

} // namespace

AnalysisResultDock::AnalysisResultDock(QWidget *parent)
    : QWidget(parent)
{
    initDockWidgetResources();
    setupForm();
    // A QWidget subclass paints a style sheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    m_pResultModel = new QStandardItemModel(0, 4, this);
    m_pThermResultView->setModel(m_pResultModel);
    // A view does not take ownership of its delegate, so the dock is made its parent.
    m_pDelegate = new CommonDelegate(this);
    m_pThermResultView->setItemDelegate(m_pDelegate);

    const QString texts[] = {tr("Name"), tr("QIZEhxibNRaGfLpRe"), tr("BKvSIaxQszNcmxCtfJ"), tr("ZdYeZEGPIxoeKEJNMQ")};
    for (int column = 0; column < 4; ++column) {
        m_pResultModel->setHeaderData(column, Qt::Horizontal, texts[column], Qt::DisplayRole);
        m_pResultModel->setHeaderData(column, Qt::Horizontal, texts[column], Qt::ToolTipRole);
        m_pResultModel->setHeaderData(column, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);
    }
    QHeaderView *header = m_pThermResultView->horizontalHeader();
    // The call without a section sets all of them, so it has to come before the one that fixes
    // column 0. Addressing a section also requires it to exist, which is why the model with its
    // four columns is attached earlier.
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, 93);
    header->setMinimumHeight(36);
    m_pThermResultView->verticalHeader()->hide();
    m_pThermResultView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pThermResultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pThermResultView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting by the displayed text would put "10.0" before "9.5". The cells therefore carry a
    // separate numeric key, written in `fillRuleRows`.
    m_pResultModel->setSortRole(SortKeyRole);

    m_pTempDiffModel = new QStandardItemModel(0, 2, this);
    m_pTempDiffView->setModel(m_pTempDiffModel);
    m_pTempDiffView->horizontalHeader()->hide();
    m_pTempDiffView->verticalHeader()->hide();
    // The hidden header still governs the column widths: the name takes what the 93 pixels of the
    // value leave.
    m_pTempDiffView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_pTempDiffView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    m_pTempDiffView->horizontalHeader()->resizeSection(1, 93);
    m_pTempDiffView->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTempDiffView->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_pTempDiffView->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_pMenu = new TesselControl::CMenu(m_pTempDiffView);
    QAction *edit = m_pMenu->addAction(tr("Edit"));
    QAction *remove = m_pMenu->addAction(tr("Delete"));
    connect(edit, &QAction::triggered, this, &AnalysisResultDock::onEditRow);
    connect(remove, &QAction::triggered, this, &AnalysisResultDock::onRemoveRow);

    // Puts the empty dock into the same state as a later reset, before signals can reach the
    // slots.
    onResetWidget();

    connect(m_pThermResultView, &QTableView::clicked, this, &AnalysisResultDock::onMouseClickedDeal);
    connect(m_pTempDiffView, &QWidget::customContextMenuRequested, this, &AnalysisResultDock::onContextMenu);
    connect(m_pTempDiffView, &QTableView::pressed, this, &AnalysisResultDock::onTempDiffMouseClickedDeal);
    // The preferences dialog of the main window; without a main window the
    // application object's re-emitted change.
    if (EditorMainFrame *frame = EditorMainFrame::instance()) {
        if (PreferencesDialog *preferences = frame->preferencesDialog())
            connect(preferences, &PreferencesDialog::signalTempUnitChanged, this,
                    &AnalysisResultDock::onUpdateTempUnit);
    } else if (auto *server = qobject_cast<TServer *>(QCoreApplication::instance())) {
        connect(server, &TServer::signalTempUnitChanged, this, &AnalysisResultDock::onUpdateTempUnit);
    }
    connect(m_pMoreInfoBtn, &QPushButton::clicked, this, &AnalysisResultDock::showMoreInfoTip);
    // `activated` is emitted for a choice by the user and not when code sets the index, so filling
    // the box does not call the slot.
    connect(m_pChartComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &AnalysisResultDock::onChartSelectedChanged);
    m_pMoreInfoBtn->installEventFilter(this);
}

AnalysisResultDock::~AnalysisResultDock() = default;

// Builds one scroll area around the whole contents. From top to bottom its grid holds the rule
// table, the difference label and table, the row with the chart selector, and the chart stack.
void AnalysisResultDock::setupForm()
{
    setObjectName(QStringLiteral("AnalysisResultDock"));
    resize(394, 519);
    setMinimumSize(394, 200);
    setWindowTitle(tr("AnalysisResultDock"));
    m_pGridLayout = new QGridLayout(this);
    m_pGridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pGridLayout->setSpacing(6);
    m_pGridLayout->setHorizontalSpacing(0);
    m_pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pScrollArea = new TesselControl::CScrollArea(this);
    m_pScrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setLineWidth(0);
    m_pScrollArea->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    m_pScrollArea->setWidgetResizable(true);
    // Created without a parent; `setWidget` below hands it to the scroll area.
    m_pScrollContents = new QWidget();
    m_pScrollContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *contents = new QGridLayout(m_pScrollContents);
    contents->setObjectName(QStringLiteral("gridLayout_3"));
    contents->setHorizontalSpacing(0);
    contents->setVerticalSpacing(6);
    contents->setContentsMargins(9, 9, 11, 9);

    // The tables have no scroll bars of their own, since the surrounding area scrolls. A table
    // must therefore be as tall as its rows, and `resizeModel` sets its minimum height
    // accordingly.
    auto setUpView = [](CustomTableView *view, const char *name, int minimumWidth) {
        view->setObjectName(QString::fromLatin1(name));
        view->setMinimumWidth(minimumWidth);
        view->setFrameShape(QFrame::NoFrame);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    };
    m_pThermResultView = new CustomTableView(m_pScrollContents);
    setUpView(m_pThermResultView, "ThermReusltView", 274);
    contents->addWidget(m_pThermResultView, 0, 0, 1, 2);
    m_pTempDiffLabel = new TesselControl::CLabel(m_pScrollContents);
    m_pTempDiffLabel->setObjectName(QStringLiteral("m_pTempDiffLabel"));
    m_pTempDiffLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    contents->addWidget(m_pTempDiffLabel, 1, 0, 1, 2);
    m_pTempDiffView = new CustomTableView(m_pScrollContents);
    setUpView(m_pTempDiffView, "TempDiffView", 269);
    contents->addWidget(m_pTempDiffView, 2, 0, 1, 2);

    auto *row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(2);
    m_pRuleNameLabel = new TesselControl::CLabel(m_pScrollContents);
    m_pRuleNameLabel->setObjectName(QStringLiteral("m_pRuleNameLabel"));
    m_pRuleNameLabel->setAutoFillBackground(true);
    m_pRuleNameLabel->setFrameShape(QFrame::NoFrame);
    row->addWidget(m_pRuleNameLabel);
    m_pChartComboBox = new TesselControl::CComboBox(m_pScrollContents);
    m_pChartComboBox->setObjectName(QStringLiteral("pChartComboBox"));
    m_pChartComboBox->setMinimumHeight(24);
    row->addWidget(m_pChartComboBox);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pMoreInfoBtn = new TesselControl::CIconPushButton(m_pScrollContents);
    m_pMoreInfoBtn->setObjectName(QStringLiteral("m_pMoreInfoBtn"));
    m_pMoreInfoBtn->setMaximumSize(24, 24);
    m_pMoreInfoBtn->setCheckable(true);
    row->addWidget(m_pMoreInfoBtn);
    contents->addLayout(row, 3, 0, 1, 2);

    auto *charts = new QVBoxLayout();
    charts->setObjectName(QStringLiteral("verticalLayout"));
    charts->setSpacing(6);
    m_pChartStackedWidget = new QStackedWidget(m_pScrollContents);
    m_pChartStackedWidget->setObjectName(QStringLiteral("pChartStackedWidget"));
    m_pHistogramWidget = new FreqHistogramWidget();
    m_pHistogramWidget->setObjectName(QStringLiteral("m_pHistogramWidget"));
    m_pCurveWidget = new CurveWidget();
    m_pCurveWidget->setObjectName(QStringLiteral("pCurveWidget"));
    // Adding a page gives it to the stack, which is why both charts are created without a parent.
    // The order fixes the page numbers: the histogram is 0, the page a reset returns to, and the
    // curve is 1.
    m_pChartStackedWidget->addWidget(m_pHistogramWidget);
    m_pChartStackedWidget->addWidget(m_pCurveWidget);
    m_pChartStackedWidget->setCurrentIndex(0);
    charts->addWidget(m_pChartStackedWidget);
    contents->addLayout(charts, 4, 0, 1, 2);

    // The contents need their layout before this call; a layout added later would not make them
    // appear by itself.
    m_pScrollArea->setWidget(m_pScrollContents);
    m_pGridLayout->addWidget(m_pScrollArea, 0, 0);
    m_pTempDiffLabel->setText(QString());
    m_pRuleNameLabel->setText(QString());
}

// Builds the condition symbol, the converted value with one decimal, a space and the unit. Values
// already in the display unit must not be passed here, as they would be converted twice;
// `fillDifferenceRows` puts its text together itself for that reason.
QString AnalysisResultDock::temperatureText(float celsius, int condition, int tempUnit)
{
    const double value = convertTemperature(double(celsius), 0, tempUnit, false);
    return QString::fromStdString(conditionSymbol(condition)) + QStringLiteral("%1").arg(localeDoubleText(value, 'f', 1))
        + QLatin1Char(' ') + temperatureUnitText(tempUnit);
}

// Counts how many thresholds the value reaches, from 0 to 5, and stops at the first one it misses,
// so `gears` has to ascend. With gears 5, 10, 15, 20, 25 and no scaling, a value of 12 reaches two
// and gets grade 2.
int AnalysisResultDock::differenceGrade(float value, const float gears[5], int tempUnit)
{
    int grade = 0;
    while (grade < 5) {
        // `gears` is scaled by 1.8 for unit 2 without adding an offset, because these are
        // differences and not readings. A gear of 10 becomes 18, so a value of 12 that reached it
        // unscaled no longer does.
        const double threshold = tempUnit == 2 ? gears[grade] * 1.8 : gears[grade];
        // The tolerance absorbs float rounding: 9.9995 still reaches a threshold of 10, while 9.99
        // does not.
        if (double(value) - threshold < -0.001)
            break;
        ++grade;
    }
    return grade;
}

// Grades 0 and 1 share green and grades 4 and 5 share red, so the six grades give four colours.
QColor AnalysisResultDock::gradeColour(int grade)
{
    if (grade <= 1)
        return QColor(2, 191, 15);
    if (grade == 2)
        return QColor(33, 150, 243);
    if (grade == 3)
        return QColor(255, 204, 0);
    return QColor(250, 50, 57);
}

// Brings a model to exactly `rows` rows, cutting or adding at the end, then fits its view. Rows
// that remain keep their items, which the callers overwrite.
void AnalysisResultDock::resizeModel(QStandardItemModel *model, int rows, bool ruleTable)
{
    // With an unchanged count, the heights and the sorting set up earlier stay in force.
    if (model->rowCount() == rows)
        return;
    if (model->rowCount() > rows)
        model->removeRows(rows, model->rowCount() - rows);
    while (model->rowCount() < rows) {
        QList<QStandardItem *> items;
        for (int column = 0; column < model->columnCount(); ++column)
            items << new QStandardItem;
        model->appendRow(items);
    }
    CustomTableView *view = ruleTable ? m_pThermResultView : m_pTempDiffView;
    for (int row = 0; row < rows; ++row)
        view->setRowHeight(row, 32);
    // Switching sorting on sorts at once by the header's current column. The rule table gets it
    // only from two rows up.
    view->setSortingEnabled(ruleTable ? rows > 1 : true);
    if (ruleTable) {
        // Rows are 32 pixels high, and 38 covers the header's 36 plus 2. Three rows need 134
        // pixels here and 98 in the difference table, whose header is hidden.
        view->setMinimumSize(269, 32 * rows + 38);
    } else {
        view->setMinimumSize(269, 32 * rows + 2);
        // 16777215 is Qt's largest widget size and so means no limit; 0 makes the empty table take
        // no room.
        view->setMaximumHeight(rows > 0 ? 16777215 : 0);
    }
}

// Redraws the dock for one picture and marks the row of `iRuleId`. Without a work collection, a
// picture manager or the id in that collection it returns early and the tables keep their
// contents.
void AnalysisResultDock::onUpdateWidget(int iMateriaIndex, int iRuleId)
{
    // Undoes the zero chart height of `onResetWidget` and a height limit left by `resizeEvent`.
    m_pChartStackedWidget->setMinimumHeight(350);
    m_pScrollContents->setMaximumHeight(16777215);
    CollectionManager *collections = findCollectionManager();
    TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
    if (!work)
        return;
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (!pictures || !work->containsTakedId(iMateriaIndex)) {
        qDebug() << "materialTakedManager is nullptr!";
        return;
    }
    // Another picture starts at the dock's top, where its table is.
    if (iMateriaIndex != m_iMateriaIndex)
        m_pScrollArea->verticalScrollBar()->setValue(0);
    m_iMateriaIndex = iMateriaIndex;
    const PictureEntry entry = pictures->materialTakedWithType(iMateriaIndex);
    // Only these two picture types have their rules listed here; for others the dock is cleared.
    if (entry.pictureType != 2 && entry.pictureType != 3) {
        emptyForOtherPicture();
        return;
    }
    m_pMoreInfoBtn->show();
    m_pChartComboBox->show();
    auto *picture = dynamic_cast<IRTakedMaterial *>(entry.picture);
    if (!picture)
        return;
    // Must run before `fillDifferenceRows`, which only reads the results.
    picture->computeArithmeticRules();
    // Read once and passed on, so that both tables use the same unit.
    const int tempUnit = InternationalSetting().tempUnit();
    fillDifferenceRows(picture, tempUnit);
    fillRuleRows(picture, iRuleId, tempUnit);
}

void AnalysisResultDock::emptyForOtherPicture()
{
    // Nothing of the previous picture may stay on show beside another one.
    const int takedId = m_iMateriaIndex;
    onResetWidget();
    m_iMateriaIndex = takedId;
}

// Works in two passes, first counting the rules to show and then writing them, because the model
// needs its size beforehand. Both passes must apply the same test, or the rows and the count drift
// apart.
void AnalysisResultDock::fillDifferenceRows(IRTakedMaterial *picture, int tempUnit)
{
    const std::map<int, ArithmeticRule *> rules = picture->arithmeticRules();
    int count = 0;
    for (const auto &entry : rules) {
        if (entry.second && entry.second->getSettings().showInOverlay)
            ++count;
    }
    resizeModel(m_pTempDiffModel, count, false);
    // Label and table are squeezed to zero height instead of being hidden, so they stay in the
    // grid and take no room.
    if (count == 0) {
        m_pTempDiffView->setMaximumHeight(0);
        m_pTempDiffLabel->setMaximumHeight(0);
        return;
    }
    m_pTempDiffLabel->setText(QStringLiteral("Delta"));
    m_pTempDiffView->setMaximumHeight(16777215);
    m_pTempDiffLabel->setMaximumHeight(16777215);
    const MeasureParameters parameters = picture->getMeasureParameters();
    int row = 0;
    for (const auto &entry : rules) {
        const ArithmeticRule *rule = entry.second;
        if (!rule || !rule->getSettings().showInOverlay)
            continue;
        const ArithmeticRuleResult result = rule->getResult();
        QStandardItem *name = itemAt(m_pTempDiffModel, row, 0);
        setCellText(name, QString::fromStdString(rule->getSettings().name));
        // Keeps the rule's map key with the row, so the rule can still be identified after sorting
        // has moved it.
        name->setData(entry.first, RuleIdRole);
        QStandardItem *value = itemAt(m_pTempDiffModel, row, 1);
        // The value is already in the display unit.
        setCellText(value, QString::fromStdString(conditionSymbol(result.resultExtra))
                               + QStringLiteral("%1").arg(localeDoubleText(double(result.value), 'f', 1))
                               + QLatin1Char(' ') + temperatureUnitText(tempUnit));
        value->setData(result.value, SortKeyRole);
        // The value is in the display unit, so the unit goes along to have the thresholds scaled
        // to match.
        const QColor colour = gradeColour(differenceGrade(result.value, parameters.differenceLevels, tempUnit));
        name->setForeground(colour);
        value->setForeground(colour);
        ++row;
    }
}

// Writes one row per rule, passes the rule with id `iRuleId` to `updateSelectedRule` and selects
// its row. Returns that rule's name, or an empty string if the id was not found.
QString AnalysisResultDock::fillRuleRows(IRTakedMaterial *picture, int iRuleId, int tempUnit)
{
    const std::map<int, Rule *> rules = picture->rules();
    resizeModel(m_pResultModel, int(rules.size()), true);
    int row = 0;
    int selectedId = -1;
    QString selectedName;
    const int type = picture->pictureType();
    for (const auto &entry : rules) {
        Rule *rule = entry.second;
        if (!rule)
            continue;
        RuleResult result;
        rule->getResult(result);
        const bool alarm = result.alarm != 0;
        const QBrush foreground(alarm ? QColor(255, 0, 0) : QColor(255, 255, 255, 178));
        QStandardItem *name = itemAt(m_pResultModel, row, 0);
        setCellText(name, QString::fromStdString(result.name));
        name->setData(entry.first, RuleIdRole);
        // Sorting by the name column thus orders the rules by type and not alphabetically.
        name->setData(rule->type(), SortKeyRole);
        // The empty icon matters: items are reused between updates, and an alarm icon from an
        // earlier rule would otherwise stay.
        name->setIcon(alarm ? QIcon(alarmIconPath()) : QIcon());
        const float values[3] = {result.maxTemperature, result.minTemperature, result.averageTemperature};
        const int conditions[3] = {result.maxCondition, result.minCondition, result.averageCondition};
        for (int column = 1; column <= 3; ++column) {
            QStandardItem *cell = itemAt(m_pResultModel, row, column);
            setCellText(cell, temperatureText(values[column - 1], conditions[column - 1], tempUnit));
            // The key is the value before conversion to the display unit, so it does not depend on
            // the unit chosen.
            cell->setData(values[column - 1], SortKeyRole);
        }
        for (int column = 0; column < 4; ++column)
            m_pResultModel->item(row, column)->setForeground(foreground);
        if (entry.first == iRuleId) {
            updateSelectedRule(picture, type, rule);
            selectedId = entry.first;
            selectedName = QString::fromStdString(result.name);
        }
        ++row;
    }
    // Selected by id: names may repeat, and an empty name may match an
    // unnamed rule.
    m_pThermResultView->clearSelection();
    // `selectedId` stays -1 when no rule matched; the loop is then skipped and nothing is
    // selected.
    for (int r = 0; selectedId >= 0 && r < m_pResultModel->rowCount(); ++r) {
        QStandardItem *item = m_pResultModel->item(r, 0);
        if (item && item->data(RuleIdRole).toInt() == selectedId) {
            m_pThermResultView->selectRow(r);
            break;
        }
    }
    return selectedName;
}

// Refreshes the tables as well, not just the histogram.
void AnalysisResultDock::onUpdateFreqHistogram(int iMateriaIndex, int iRuleId)
{
    onUpdateWidget(iMateriaIndex, iRuleId);
}

// Neither argument is needed, as `onUpdateWidget` reads the current unit from the settings.
void AnalysisResultDock::onUpdateTempUnit(InternationalSetting::TempUnitEnum, InternationalSetting::TempUnitEnum)
{
    onUpdateWidget(m_iMateriaIndex, m_iRuleId);
}

// Empties both tables, folds away the difference part and hides the chart controls. Only rows are
// removed, because clearing the models would also drop the columns and header texts set once in
// the constructor.
void AnalysisResultDock::onResetWidget()
{
    m_pResultModel->removeRows(0, m_pResultModel->rowCount());
    m_pThermResultView->setMinimumSize(269, 38);
    m_pTempDiffModel->removeRows(0, m_pTempDiffModel->rowCount());
    m_pTempDiffView->setMinimumSize(269, 2);
    m_pTempDiffView->setMaximumHeight(0);
    m_pTempDiffLabel->setMaximumHeight(0);
    m_pRuleNameLabel->setText(QString());
    m_pRuleNameLabel->hide();
    m_pHistogramWidget->clearChart();
    m_pMoreInfoBtn->hide();
    m_pChartComboBox->hide();
    // Replaces the height of 38 set above, so only the minimum width of 269 remains.
    m_pThermResultView->setMinimumHeight(0);
    m_pChartStackedWidget->setCurrentIndex(0);
    m_pThermResultView->setSortingEnabled(false);
    m_pChartStackedWidget->setMinimumHeight(0);
    m_pScrollContents->setMinimumHeight(0);
    // Marks that no picture is on show. A caller that wants to keep the id has to save it first,
    // as `emptyForOtherPicture` does.
    m_iMateriaIndex = -1;
}

// Covers the selector and both tables; the info button and the charts are left as they are.
void AnalysisResultDock::onSetEnabled(bool bEnable)
{
    m_pChartComboBox->setEnabled(bEnable);
    m_pThermResultView->setEnabled(bEnable);
    m_pTempDiffView->setEnabled(bEnable);
}

void AnalysisResultDock::showEvent(QShowEvent *event)
{
    // Without a picture the chart keeps the zero minimum height from the reset.
    if (m_iMateriaIndex != -1) {
        m_pChartStackedWidget->setMinimumHeight(350);
        m_pScrollContents->setMaximumHeight(16777215);
    }
    QWidget::showEvent(event);
}

void AnalysisResultDock::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The contents end with the dock, but never shorter than they need: a
    // short dock scrolls to the chart's labels instead of cutting them off.
    if (!m_pTempDiffLabel->isVisible())
        m_pScrollContents->setMaximumHeight(
            std::max(m_pScrollArea->height(), m_pScrollContents->minimumSizeHint().height()));
}

} // namespace Ovrana
