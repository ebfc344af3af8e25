/*
 * Fills in the hooks of the chart panel base for a histogram cell: the form's description, the
 * rule access and a bin-count field. The cell is reached through histogramCell(), which checks its
 * type, so a missing or different cell is never written to. The spin box reports both value
 * changes and the end of editing, and both paths meet in onBinCountChanged. buildExtra has to run
 * before fillExtra and connectExtra, because they use the spin box it creates.
 */
#include "app/report/editor/HistogramChartConfigUI.h"

#include "app/report/editor/RelatedTempRuleSelectWidget.h"
#include "app/report/model/HistogramChartItem.h"
#include "app/report/model/RadiometricCellItem.h"
#include "platform/tesselcontrol/CDoubleSpinBox.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

namespace {
const char *const Context = QT_TRANSLATE_NOOP("HistogramChartConfigUI", "HistogramChartConfigUI");
}

HistogramChartConfigUI::HistogramChartConfigUI(HistogramChartItem *cell)
    : ChartCellConfigUI(cell)
{
}

ChartCellConfigUI::Form HistogramChartConfigUI::form() const
{
    return {Context, QSize(341, 348), QT_TRANSLATE_NOOP("HistogramChartConfigUI", "TemperatureHistogramlLMXYwZN"),
            "verticalLayout_2"};
}

HistogramChartItem *HistogramChartConfigUI::histogramCell() const
{
    ReportCellItem *item = cell();
    // The type is compared before the static cast, so a cell of another kind gives null instead of
    // a wrong downcast.
    if (!item || item->type() != HistogramChartItem::Type)
        return nullptr;
    return static_cast<HistogramChartItem *>(item);
}

ChartCellItem *HistogramChartConfigUI::chartCell() const
{
    return histogramCell();
}

bool HistogramChartConfigUI::askRules(RadiometricCellItem *picture, std::map<int, Rule *> &rules) const
{
    // The picture is dereferenced unchecked, so callers must pass a non-null one.
    return picture->rules(rules);
}

int HistogramChartConfigUI::cellRuleId() const
{
    HistogramChartItem *histogram = histogramCell();
    return histogram ? histogram->ruleId() : -1;
}

void HistogramChartConfigUI::setCellRuleId(int ruleId)
{
    if (HistogramChartItem *histogram = histogramCell())
        histogram->setRuleId(ruleId);
}

// Looks up the rule the cell already stores, so choosing a picture does not by itself drop that
// rule; -1 without a selector.
int HistogramChartConfigUI::entryAfterPictureChosen() const
{
    return ruleSelectWidget() ? ruleSelectWidget()->findRule(cellRuleId()) : -1;
}

void HistogramChartConfigUI::buildExtra(QWidget *container, QVBoxLayout *main)
{
    auto *inner = new QVBoxLayout;
    inner->setSpacing(6);
    inner->setObjectName(QStringLiteral("verticalLayout"));
    m_binCountLabel = new TesselControl::CLabel(container);
    m_binCountLabel->setObjectName(QStringLiteral("label"));
    inner->addWidget(m_binCountLabel);
    m_binCountEdit = new TesselControl::CDoubleSpinBox(container);
    m_binCountEdit->setObjectName(QStringLiteral("pGroupNumEidt"));
    m_binCountEdit->setMinimumSize(0, 32);
    m_binCountEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // With no decimals the field holds whole numbers, which matches the integer count stored in
    // the cell.
    m_binCountEdit->setDecimals(0);
    m_binCountEdit->setRange(HistogramChartItem::MinBinCount, HistogramChartItem::MaxBinCount);
    inner->addWidget(m_binCountEdit);
    main->addLayout(inner);
    main->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_binCountLabel->setText(QCoreApplication::translate("HistogramChartConfigUI", "GroupNumberiTRqXMomM"));
}

void HistogramChartConfigUI::fillExtra()
{
    if (HistogramChartItem *histogram = histogramCell())
        m_binCountEdit->setValue(histogram->binCount());
}

void HistogramChartConfigUI::connectExtra()
{
    // Unique connections keep a repeated call from attaching the same slot twice, which would run
    // it twice per signal.
    connect(m_binCountEdit.data(), &QAbstractSpinBox::editingFinished, this,
            &HistogramChartConfigUI::onBinCountEditingFinished, Qt::UniqueConnection);
    connect(m_binCountEdit.data(), qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &HistogramChartConfigUI::onBinCountChanged, Qt::UniqueConnection);
}

void HistogramChartConfigUI::onBinCountEditingFinished()
{
    if (m_binCountEdit)
        onBinCountChanged(m_binCountEdit->value());
}

void HistogramChartConfigUI::onBinCountChanged(double value)
{
    // Rounding comes before the range check: 64.4 becomes 64 and is accepted, while 64.5 becomes
    // 65 and is dropped.
    const int count = qRound(value);
    if (count < HistogramChartItem::MinBinCount || count > HistogramChartItem::MaxBinCount)
        return;
    HistogramChartItem *histogram = histogramCell();
    // The end of editing often repeats a value that the change signal has already stored; the
    // comparison avoids setting it again.
    if (histogram && count != histogram->binCount())
        histogram->setBinCount(count);
}

TesselControl::CLabel *HistogramChartConfigUI::binCountLabel() const
{
    return m_binCountLabel;
}

TesselControl::CDoubleSpinBox *HistogramChartConfigUI::binCountEdit() const
{
    return m_binCountEdit;
}

} // namespace Ovrana
