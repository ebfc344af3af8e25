/*
 * Builds the editing panel of a rule-result table inside a given container and writes the user's
 * choices into the table. buildPanel creates the widgets, fills them from the cell and only then
 * connects them. After that an alignment change goes straight to the table, while a picture change
 * also rebuilds the result tree and may switch the page's current cell. Each slot fetches the
 * table anew through tableCell.
 */
#include "app/report/editor/TempResConfigUI.h"

#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/PanelFormHead.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/TempResultWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TempResTableItem.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace Ovrana {

TempResConfigUI::TempResConfigUI(TempResTableItem *cell)
    : ConfigUIForTable(cell)
{
}

// The type check is what makes the static cast valid; a missing cell or one of another type gives
// null, which callers must test for.
TempResTableItem *TempResConfigUI::tableCell() const
{
    ReportCellItem *item = cell();
    if (!item || !item->isTypeOf(TempResTableItem::Type))
        return nullptr;
    return static_cast<TempResTableItem *>(item);
}

void TempResConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    // The head supplies the title, size editor and picture list along with the layout, so the
    // widgets added to that layout below follow them.
    const PanelFormHead head(container, "TempResConfigUI", QSize(412, 321), "verticalLayout");
    QVBoxLayout *main = head.layout;
    m_titleLabel = head.title;
    m_sizeWidget = head.sizeEditor;
    m_picSelectWidget = head.pictures;
    m_alignWidget = new AlignSettingWidget(container);
    m_alignWidget->setObjectName(QStringLiteral("pAlignSettingWidget"));
    m_alignWidget->setMinimumSize(0, 0);
    m_alignWidget->setMaximumSize(16777215, 60);
    main->addWidget(m_alignWidget);
    m_resultWidget = new TempResultWidget(container);
    m_resultWidget->setObjectName(QStringLiteral("pTempResultWidget"));
    m_resultWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_resultWidget->setMinimumSize(0, 0);
    // 16777215 is Qt's largest widget size, meaning no limit. The alignment row is held to a
    // height of 60 and the expanding result tree takes the rest.
    m_resultWidget->setMaximumSize(16777215, 16777215);
    main->addWidget(m_resultWidget);
    container->setWindowTitle(QCoreApplication::translate("TempResConfigUI", "TempResConfigUI"));
    m_titleLabel->setText(QCoreApplication::translate("TempResConfigUI", "TemperatureMeasuremeqMLYZJvh"));
    QMetaObject::connectSlotsByName(container);

    // Filled before connecting, so filling never writes back into the cell.
    if (TempResTableItem *table = tableCell()) {
        m_sizeWidget->setItem(table);
        m_sizeWidget->show();
        m_picSelectWidget->show();
        if (page()) {
            // The cells are added before the lookup, since findData can only hit entries already
            // in the list.
            m_picSelectWidget->addCells(page()->radiometricCells());
            m_picSelectWidget->setCurrentIndex(
                m_picSelectWidget->findData(RelatedPicSelectWidget::cellData(table->linkedPic())));
        }
        m_alignWidget->setAlignment(table->textAlignment());
        m_alignWidget->show();
        m_resultWidget->setTableItem(table);
    }
    // Connected even when there is no table, because both slots check for one themselves.
    connect(m_alignWidget.data(), &AlignSettingWidget::signalAlignmentChanged, this,
            &TempResConfigUI::onAlignmentChanged, Qt::UniqueConnection);
    connect(m_picSelectWidget.data(), &RelatedPicSelectWidget::signalPicSelected, this,
            &TempResConfigUI::onPicSelected, Qt::UniqueConnection);
}

void TempResConfigUI::onAlignmentChanged(int iAlignment)
{
    if (TempResTableItem *table = tableCell())
        table->setTextAlignment(iAlignment);
}

void TempResConfigUI::onPicSelected(int index)
{
    TempResTableItem *table = tableCell();
    if (!page() || !table || !m_picSelectWidget)
        return;
    // An entry that holds no cell pointer yields null here and changes nothing.
    auto *chosen = m_picSelectWidget->itemData(index).value<RadiometricCellItem *>();
    if (!chosen)
        return;
    // The link is set first because setTableItem copies the table's options into the tree, and the
    // copy has to be taken after the change.
    table->setLinkedPic(chosen);
    if (m_resultWidget)
        m_resultWidget->setTableItem(table);
    // The page is told only when its current cell differs from the chosen one.
    if (page()->currentRadiometricCell() != chosen)
        page()->setCurrentRadiometricCell(chosen);
}

WidthAndHeightSettingWidget *TempResConfigUI::sizeWidget() const
{
    return m_sizeWidget;
}

RelatedPicSelectWidget *TempResConfigUI::picSelectWidget() const
{
    return m_picSelectWidget;
}

AlignSettingWidget *TempResConfigUI::alignSettingWidget() const
{
    return m_alignWidget;
}

TempResultWidget *TempResConfigUI::tempResultWidget() const
{
    return m_resultWidget;
}

} // namespace Ovrana
