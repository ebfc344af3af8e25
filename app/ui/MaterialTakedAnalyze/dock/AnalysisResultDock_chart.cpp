/*
 * Draws the charts of the selected rule and answers clicks and menu actions on the two tables.
 * updateSelectedRule is the centre of the chart path: it stores the rule id, gets Celsius values
 * from rulePixelTemperatures, fills the histogram and, for line shapes, the curve, then raises the
 * combo box's activated signal with the page the rule last used. Handlers find the picture again
 * through the stored ids instead of keeping pointers, since it may be gone by then. The actions on
 * difference rules depend on the index that onContextMenu saved beforehand.
 */
#include "app/ui/MaterialTakedAnalyze/dock/AnalysisResultDock.h"

#include "app/control/algo/PicTempAnlyzAlgo.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/IRTakedMaterial.h"
#include "app/control/takedMaterial/MaterialTakedManager.h"
#include "app/control/takedMaterial/Rule.h"
#include "app/report/model/CurveSeriesData.h"
#include "app/ui/MaterialTakedAnalyze/chart/CurveWidget.h"
#include "app/ui/MaterialTakedAnalyze/chart/FreqHistogramWidget.h"
#include "app/ui/MaterialTakedAnalyze/dock/CustomTableView.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CToolTip.h"
#include "senv/svc/util/WorkCollectionLookup.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QStackedWidget>
#include <QStandardItemModel>

namespace Ovrana {

namespace {

// Decides whether a rule gets a curve and a second chart entry besides the histogram.
bool isLineShape(int type)
{
    return type == Rule::Line || type == Rule::Polyline;
}

// The conversion values of a rule on its picture.
BatchConvertRecord conversionRecord(const MeasureParameters &parameters, const RuleSettings &settings)
{
    // Ambient temperature, humidity and the conversion pair belong to the picture, the other three
    // values to the rule. The same grey can therefore give different temperatures under two rules
    // of one picture.
    BatchConvertRecord record;
    record.p1 = parameters.ambientTemperature;
    record.p2 = settings.reflectedTemperature;
    record.p3 = parameters.humidity;
    record.p4 = settings.distance;
    record.p5 = settings.emissivity;
    record.unused = 0;
    record.flag = parameters.conversionFlag;
    record.p6 = parameters.conversionValue;
    return record;
}

} // namespace

// Without a conversion algorithm the pixels are returned as they are. Otherwise the distinct greys
// are converted in one call and spread back over the pixels: greys 7, 9, 7 send {7, 9}, get slots
// 0, 1, 0 and return T0, T1, T0. An empty result with `ok` true means a rule without pixels, so
// callers have to test `ok` and not the size.
std::vector<double> AnalysisResultDock::rulePixelTemperatures(IRTakedMaterial *picture, Rule *rule, bool &ok)
{
    RuleResult result;
    rule->getResult(result);
    ok = true;
    PicTempAnlyzAlgo *algo = picture->tempConvertAlgo();
    if (!algo)
        return result.pixels; // already Celsius
    // Each grey is converted once: a whole picture has a few thousand
    // different greys among its hundreds of thousands of pixels.
    std::vector<std::int32_t> slotOfGrey(std::size_t(1) << 16, -1);
    std::vector<std::uint16_t> greys;
    greys.reserve(result.pixels.size());
    BatchConvertRecord record = conversionRecord(picture->getMeasureParameters(), rule->getSettings());
    for (double value : result.pixels) {
        // Keeping the low 16 bits guarantees an index inside the 65536 entries of slotOfGrey.
        const std::uint16_t grey = std::uint16_t(std::int64_t(value) & 0xFFFF);
        greys.push_back(grey);
        if (slotOfGrey[grey] < 0) {
            slotOfGrey[grey] = std::int32_t(record.grayValues.size());
            record.grayValues.push_back(grey);
        }
    }
    // The slots index the answer directly, so an answer of another length counts as a failure; a
    // shorter one would be read past its end.
    if (!algo->batchPointTemperature(record) || record.temperatures.size() != record.grayValues.size()) {
        ok = false;
        return {};
    }
    std::vector<double> temperatures;
    temperatures.reserve(greys.size());
    for (std::uint16_t grey : greys)
        temperatures.push_back(record.temperatures[std::size_t(slotOfGrey[grey])]);
    return temperatures;
}

// Takes ten evenly spaced temperatures per bar and asks the picture for their colours. With 10
// bars from 20 to 40 degrees there are 100 samples 0.2 apart, the last at 39.8, as the maximum
// itself is not sampled. Type 3 pictures need the samples turned into greys first, type 2 pictures
// take the temperatures directly, and other types end with plain bars.
void AnalysisResultDock::updateHistogramColours(IRTakedMaterial *picture, int pictureType, float minimum,
                                                float maximum)
{
    const int n = m_pHistogramWidget->groupCount();
    const int count = 10 * n;
    std::vector<float> samples;
    samples.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        samples.push_back(float(minimum + i * (double(maximum) - minimum) / count));
    std::vector<float> values;
    if (pictureType == 3) {
        PicTempAnlyzAlgo *algo = picture->tempConvertAlgo();
        // Default rule settings stand in when the stored id finds no rule.
        BatchConvertRecord record = conversionRecord(picture->getMeasureParameters(), RuleSettings());
        if (Rule *rule = picture->rule(m_iRuleId))
            record = conversionRecord(picture->getMeasureParameters(), rule->getSettings());
        record.temperatures = samples;
        if (algo && algo->batchTemperatureToGray(record))
            values.assign(record.grayValues.begin(), record.grayValues.end());
    } else if (pictureType == 2) {
        values = samples;
    }
    std::vector<std::uint32_t> colours;
    if (!values.empty())
        picture->colorsOfTemperatures(colours, values);
    // Fewer colours than 10 per bar: plain bars rather than a read past the end.
    std::vector<std::vector<unsigned>> lists;
    if (int(colours.size()) >= count) {
        for (int g = 0; g < n; ++g)
            lists.emplace_back(colours.begin() + 10 * g, colours.begin() + 10 * g + 10);
    }
    m_pHistogramWidget->setGroupColors(lists);
}

// Fills the name label, both charts and the chart selector from one rule. The rule must belong to
// `picture`, because later steps look it up there by id.
void AnalysisResultDock::updateSelectedRule(IRTakedMaterial *picture, int pictureType, Rule *rule)
{
    const RuleSettings settings = rule->getSettings();
    const QString name = QString::fromStdString(settings.name);
    m_pRuleNameLabel->setText(tr("ABDZsdeJTXySjDhaaX").arg(name));
    m_pRuleNameLabel->show();
    m_pMoreInfoBtn->show();

    RuleResult result;
    rule->getResult(result);
    // Has to be set before the colours and the activated signal: updateHistogramColours and
    // onChartSelectedChanged both find the rule through this id.
    m_iRuleId = rule->id();
    bool converted = false;
    const std::vector<double> temperatures = rulePixelTemperatures(picture, rule, converted);
    if (converted) {
        m_pHistogramWidget->setTemperatures(temperatures);
        updateHistogramColours(picture, pictureType, result.minTemperature, result.maxTemperature);
    } else {
        // No temperatures: an empty chart, not the last picture's.
        m_pHistogramWidget->clearChart();
    }
    // The curve takes values in the display unit, so 25 Celsius becomes 298.15 for unit 1 and 77
    // for unit 2, while the histogram was given Celsius. After a failed conversion the list is
    // empty and so is the curve.
    if (isLineShape(rule->type())) {
        CurveSeriesData curve;
        const int unit = InternationalSetting().tempUnit();
        curve.values.reserve(temperatures.size());
        for (double t : temperatures)
            curve.values.push_back(unit == 1 ? t + 273.15 : unit == 2 ? t * 1.8 + 32 : t);
        m_pCurveWidget->setCurve(curve);
    }

    // Read before the selector is rebuilt, since onChartSelectedChanged writes the flag back from
    // the index it receives.
    const int choice = rule->isLineRule() ? 1 : 0;
    m_pChartComboBox->clear();
    m_pChartComboBox->addItem(tr("RuleTemperatureHistoneEAoyZu").arg(name), tr("YZTWVmTrJVqAjvUBFo"));
    if (isLineShape(rule->type()))
        m_pChartComboBox->addItem(tr("RuleLineTemperatureGNSmJzIvQ").arg(name), tr("TheTemperatureValueOxiKOuwKg"));
    emit m_pChartComboBox->activated(choice);
    const int width = QFontMetrics(m_pChartComboBox->font()).horizontalAdvance(m_pChartComboBox->currentText())
        + m_pChartComboBox->height() + 20;
    m_pChartComboBox->setMinimumWidth(width);
    m_pChartComboBox->setMaximumWidth(width);
    m_pChartComboBox->setCurrentIndex(choice);
    // Qt raises activated for a user's choice but not for setCurrentIndex, so it is emitted by
    // hand.
    emit m_pChartComboBox->activated(choice);
}

// Shows the chosen chart page and remembers the choice on the rule. If the picture is not in the
// working collection the page still changes, but nothing is stored; without a collection, or when
// the picture is not infrared or the rule is missing, the page stays as it was.
void AnalysisResultDock::onChartSelectedChanged(int index)
{
    CollectionManager *collections = findCollectionManager();
    TakedCollection *work = collections ? collections->getWorkCollection() : nullptr;
    if (!work)
        return;
    MaterialTakedManager *pictures = findMaterialTakedManager();
    if (pictures && work->containsTakedId(m_iMateriaIndex)) {
        auto *picture = dynamic_cast<IRTakedMaterial *>(pictures->materialTaked(m_iMateriaIndex));
        if (!picture)
            return;
        Rule *rule = picture->rule(m_iRuleId);
        if (!rule)
            return;
        // Index 1 is the curve. updateSelectedRule reads this flag to reopen the same page.
        rule->setLineRule(index == 1);
    }
    m_pChartStackedWidget->setCurrentIndex(index);
}

void AnalysisResultDock::onMouseClickedDeal(const QModelIndex &index)
{
    // The rule id is stored in column 0, so a click in another column goes there first.
    const QModelIndex first = index.sibling(index.row(), 0);
    if (!first.isValid())
        return;
    emit signalSelectRule(first.data(RuleIdRole).toInt());
}

// Pressing the marked row again takes the selection away: row 2 is marked, cleared to -1, then
// marked again on the third press.
void AnalysisResultDock::onTempDiffMouseClickedDeal(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // mouseButtons() tells what is held down at this moment, so a right press on the marked row
    // does not clear it.
    if (index.row() == m_iPressedDiffRow && QApplication::mouseButtons() == Qt::LeftButton) {
        m_pTempDiffView->clearSelection();
        m_iPressedDiffRow = -1;
        return;
    }
    m_iPressedDiffRow = index.row();
    // The selection takes over the row's own text colour; otherwise selecting a row would hide its
    // warning grade.
    const QColor colour = m_pTempDiffModel->index(index.row(), 0).data(Qt::ForegroundRole).value<QBrush>().color();
    m_pTempDiffView->setStyleSheet(QStringLiteral("QTableView{selection-color:rgb(%1,%2,%3);\n "
                                                  "selection-background-color:rgb(255,255,255,30)}")
                                       .arg(colour.red())
                                       .arg(colour.green())
                                       .arg(colour.blue()));
}

void AnalysisResultDock::onContextMenu(const QPoint &pos)
{
    const QModelIndex index = m_pTempDiffView->indexAt(pos);
    if (!index.isValid())
        return;
    // Saved before exec, which blocks until the menu closes; the action slots run in the meantime
    // and read this index.
    m_contextIndex = index;
    m_pMenu->exec(QCursor::pos());
}

// The saved index is not a persistent one and does not follow changes of the model. A row number
// beyond the present rows yields no item, and the method then returns false and leaves `id`
// untouched.
bool AnalysisResultDock::contextRuleId(int &id) const
{
    if (!m_contextIndex.isValid())
        return false;
    QStandardItem *first = m_pTempDiffModel->item(m_contextIndex.row(), 0);
    if (!first)
        return false;
    id = first->data(RuleIdRole).toInt();
    return true;
}

// The picture gives up the rule first, and the table row goes only if that succeeded, so the table
// cannot lose a row whose rule still exists.
void AnalysisResultDock::onRemoveRow(bool)
{
    int id = 0;
    if (!contextRuleId(id))
        return;
    const std::pair<int, TakedMaterial *> found = workCollectionOf(m_iMateriaIndex);
    auto *picture = dynamic_cast<IRTakedMaterial *>(found.second);
    if (!picture || (found.first != 2 && found.first != 3) || !picture->removeArithmeticRule(id))
        return;
    m_pTempDiffModel->removeRow(m_contextIndex.row());
    // The minimum height follows the row count: three rows need 3 * 32 + 2 = 98 pixels.
    m_pTempDiffView->setMinimumSize(269, 32 * m_pTempDiffModel->rowCount() + 2);
    if (m_pTempDiffModel->rowCount() == 0) {
        m_pTempDiffView->setMaximumHeight(0);
        m_pTempDiffLabel->setMaximumHeight(0);
    }
    emit signalRefreshOSDShow(m_iMateriaIndex);
}

// The text is the data of the current selector entry, so the tip changes with the chosen chart.
void AnalysisResultDock::showMoreInfoTip()
{
    TesselControl::CToolTip::showText(m_pMoreInfoBtn->mapToGlobal(QPoint(0, 0)),
                                      m_pChartComboBox->currentData().toString(), m_pMoreInfoBtn);
}

bool AnalysisResultDock::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pMoreInfoBtn && event->type() == QEvent::ToolTip)
        showMoreInfoTip();
    // The event is passed on even after the tip was shown, so the button still gets its normal
    // handling.
    return QWidget::eventFilter(watched, event);
}

} // namespace Ovrana
