/*
 * Shows the settings of a temperature-difference table and keeps the cell, the range bar and the
 * displayed temperature unit in step. buildPanel creates the widgets, loads them through
 * fillFromCell and connects the signals last. From then on changed levels flow from the bar to the
 * cell, and choosing a related picture links it and loads its levels into the bar, whose signals
 * carry them on. Unit changes arrive from the application object, which outlives the panel, so
 * releasePanel ends that connection.
 */
#include "app/report/editor/TempDiffTableConfigUI.h"

#include "app/TServer.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/TempDiffWarnSettingWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TempDiffTableItem.h"
#include "platform/tesselcontrol/CLabel.h"
#include "senv/svc/util/UnitConversion.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

TempDiffTableConfigUI::TempDiffTableConfigUI(TempDiffTableItem *cell)
    : ConfigUIForTable(cell)
{
}

// isTypeOf() must approve the item before the static_cast, which checks nothing itself. Null
// stands for no cell or a cell of another kind.
TempDiffTableItem *TempDiffTableConfigUI::diffCell() const
{
    ReportCellItem *item = cell();
    if (!item || !item->isTypeOf(TempDiffTableItem::Type))
        return nullptr;
    return static_cast<TempDiffTableItem *>(item);
}

// The unit's name replaces the %1 marker of the translated text, so each translation needs that
// marker to show the unit.
QString TempDiffTableConfigUI::unitLabelText(int unit)
{
    return tr("TemperatureDifferencUERjilvX").arg(temperatureUnitText(unit));
}

void TempDiffTableConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    if (container->objectName().isEmpty())
        container->setObjectName(QStringLiteral("TempDiffTableConfigUI"));
    container->resize(400, 300);
    auto *main = new QVBoxLayout(container);
    main->setObjectName(QStringLiteral("verticalLayout_2"));
    main->setSpacing(22);
    main->setContentsMargins(11, 11, 11, 11);
    m_titleLabel = new TesselControl::CLabel(container);
    m_titleLabel->setObjectName(QStringLiteral("label_2"));
    main->addWidget(m_titleLabel);
    m_sizeWidget = new WidthAndHeightSettingWidget(container);
    m_sizeWidget->setObjectName(QStringLiteral("pWidthHeightSettingWidget"));
    main->addWidget(m_sizeWidget);
    m_picSelectWidget = new RelatedPicSelectWidget(container);
    m_picSelectWidget->setObjectName(QStringLiteral("pRelatedPicSelectWidget"));
    m_picSelectWidget->setMinimumSize(0, 0);
    // 16777215 is Qt's largest widget size, so the width is unlimited while the height stops at
    // 60.
    m_picSelectWidget->setMaximumSize(16777215, 60);
    main->addWidget(m_picSelectWidget);
    auto *inner = new QVBoxLayout;
    inner->setObjectName(QStringLiteral("verticalLayout"));
    inner->setSpacing(6);
    m_unitLabel = new TesselControl::CLabel(container);
    m_unitLabel->setObjectName(QStringLiteral("label"));
    inner->addWidget(m_unitLabel);
    m_rangeBar = new TempDiffWarnSettingWidget(container);
    m_rangeBar->setObjectName(QStringLiteral("pTempDiffSettingWidget"));
    m_rangeBar->setMinimumHeight(60);
    inner->addWidget(m_rangeBar);
    main->addLayout(inner);
    main->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    container->setWindowTitle(QCoreApplication::translate("TempDiffTableConfigUI", "TempDiffTableConfigUI"));
    m_titleLabel->setText(QCoreApplication::translate("TempDiffTableConfigUI", "TemperatureUnitConfinNHTSwSk"));
    // Text without a unit, which fillFromCell replaces as soon as there is a cell to load.
    m_unitLabel->setText(QCoreApplication::translate("TempDiffTableConfigUI", "TemperatureDifferencUERjilvX"));
    QMetaObject::connectSlotsByName(container);

    // Filled before connecting: the range bar's signals while it takes the
    // cell's levels must not reach the cell.
    fillFromCell();
    connect(m_rangeBar.data(), &TempDiffWarnSettingWidget::signalGearTempChanged, this,
            &TempDiffTableConfigUI::onGearTempChanged, Qt::UniqueConnection);
    // The application object is the source of unit changes. If it is not a TServer the cast gives
    // null, and the panel simply keeps the unit it was built with.
    if (auto *server = qobject_cast<TServer *>(QCoreApplication::instance()))
        connect(server, &TServer::signalTempUnitChanged, this, &TempDiffTableConfigUI::onTempUnitChanged,
                Qt::UniqueConnection);
    connect(m_picSelectWidget.data(), &RelatedPicSelectWidget::signalPicSelected, this,
            &TempDiffTableConfigUI::onRelatedPicSelected, Qt::UniqueConnection);
}

// Uses the widgets without testing them, so it may run only after buildPanel has created them all.
void TempDiffTableConfigUI::fillFromCell()
{
    TempDiffTableItem *table = diffCell();
    if (!table)
        return;
    m_sizeWidget->setItem(table);
    m_sizeWidget->show();
    if (page()) {
        // The list is filled first, because the linked picture can only be found among entries
        // already there.
        m_picSelectWidget->addCells(page()->radiometricCells());
        m_picSelectWidget->setCurrentIndex(
            m_picSelectWidget->findData(RelatedPicSelectWidget::cellData(table->linkedPic())));
    }
    const int unit = InternationalSetting().tempUnit();
    m_unitLabel->setText(unitLabelText(unit));
    // Levels the cell already has win and are loaded into the bar. A cell without any takes the
    // bar's starting levels instead, so the table and the panel agree from the beginning.
    if (!table->criteria().isEmpty()) {
        table->setCriteria(table->criteria());
        m_rangeBar->setGearTemperatures(table->criteria(), unit);
    } else {
        table->setCriteria(m_rangeBar->gearTemperatures());
    }
}

// Disconnects before the base class releases the panel; otherwise this object would go on
// receiving unit changes with no panel to show them.
void TempDiffTableConfigUI::releasePanel(QWidget *container)
{
    if (auto *server = qobject_cast<TServer *>(QCoreApplication::instance()))
        disconnect(server, &TServer::signalTempUnitChanged, this, &TempDiffTableConfigUI::onTempUnitChanged);
    ConfigUIForTable::releasePanel(container);
}

// The signal carries no values, so the complete list is read from the bar and replaces the cell's.
void TempDiffTableConfigUI::onGearTempChanged()
{
    TempDiffTableItem *table = diffCell();
    if (table && m_rangeBar)
        table->setCriteria(m_rangeBar->gearTemperatures());
}

// Updates only the bar and the label; nothing is written to the cell directly from here.
void TempDiffTableConfigUI::onTempUnitChanged(InternationalSetting::TempUnitEnum previous,
                                              InternationalSetting::TempUnitEnum current)
{
    Q_UNUSED(previous);
    if (m_rangeBar)
        m_rangeBar->setTempUnit(current);
    if (m_unitLabel)
        m_unitLabel->setText(unitLabelText(current));
}

// An index without a picture behind it yields a null pointer, and then both the link and the
// levels stay as they are.
void TempDiffTableConfigUI::onRelatedPicSelected(int index)
{
    TempDiffTableItem *table = diffCell();
    if (!page() || !table || !m_picSelectWidget || !m_rangeBar)
        return;
    auto *chosen = m_picSelectWidget->itemData(index).value<RadiometricCellItem *>();
    if (!chosen)
        return;
    // Linked before the bar is changed, so the cell already refers to the new picture when the
    // bar's signals deliver the levels.
    table->setLinkedPic(chosen);
    QList<double> levels;
    chosen->measureParameterValues(levels);
    // No levels yet: the range bar keeps its own. Its change signals bring
    // the levels back into the cell as the bar holds them.
    m_rangeBar->setGearTemperatures(levels, InternationalSetting().tempUnit());
}

WidthAndHeightSettingWidget *TempDiffTableConfigUI::sizeWidget() const
{
    return m_sizeWidget;
}

RelatedPicSelectWidget *TempDiffTableConfigUI::picSelectWidget() const
{
    return m_picSelectWidget;
}

TesselControl::CLabel *TempDiffTableConfigUI::unitLabel() const
{
    return m_unitLabel;
}

TempDiffWarnSettingWidget *TempDiffTableConfigUI::rangeBar() const
{
    return m_rangeBar;
}

} // namespace Ovrana
