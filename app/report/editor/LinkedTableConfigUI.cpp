/*
 * Supplies the common part of panels for tables linked to a picture. A derived panel calls
 * buildFrame, adds its own widgets to the returned layout, then calls closeFrame, fillFrame and
 * connectFrame; connecting last keeps the filling away from the slots. The slots write the
 * alignment or the chosen picture into the cell that tableCell() returns. The widgets belong to
 * the container, and the QPointers to them turn null when it is destroyed.
 */
#include "app/report/editor/LinkedTableConfigUI.h"

#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TableUnitItem.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

LinkedTableConfigUI::LinkedTableConfigUI(ReportCellItem *cell, int cellType)
    : ConfigUIForTable(cell)
    , m_cellType(cellType)
{
}

TableUnitItem *LinkedTableConfigUI::tableCell() const
{
    ReportCellItem *item = cell();
    // The cast below is valid only if m_cellType names a kind derived from TableUnitItem, which
    // the derived panel's constructor has to ensure.
    if (!item || !item->isTypeOf(m_cellType))
        return nullptr;
    return static_cast<TableUnitItem *>(item);
}

QVBoxLayout *LinkedTableConfigUI::buildFrame(QWidget *container, const char *context, const QSize &size,
                                             const char *titleKey)
{
    // A name the container already has is kept.
    if (container->objectName().isEmpty())
        container->setObjectName(QLatin1String(context));
    container->resize(size);
    auto *main = new QVBoxLayout(container);
    main->setObjectName(QStringLiteral("verticalLayout"));
    main->setSpacing(20);
    // Only the side margins are fixed at 8; top and bottom keep the values the layout already has.
    main->setContentsMargins(8, main->contentsMargins().top(), 8, main->contentsMargins().bottom());
    m_titleLabel = new TesselControl::CLabel(container);
    m_titleLabel->setObjectName(QStringLiteral("pTitleLabel"));
    main->addWidget(m_titleLabel);
    m_sizeWidget = new WidthAndHeightSettingWidget(container);
    m_sizeWidget->setObjectName(QStringLiteral("widthAndHeightWgt"));
    main->addWidget(m_sizeWidget);
    m_picSelectWidget = new RelatedPicSelectWidget(container);
    m_picSelectWidget->setObjectName(QStringLiteral("relatedSelector"));
    main->addWidget(m_picSelectWidget);
    m_alignWidget = new AlignSettingWidget(container);
    m_alignWidget->setObjectName(QStringLiteral("alignSettingWgt"));
    main->addWidget(m_alignWidget);
    // The form name serves as both context and source text; translate returns the source text
    // itself when it finds no translation.
    container->setWindowTitle(QCoreApplication::translate(context, context));
    m_titleLabel->setText(QCoreApplication::translate(context, titleKey));
    return main;
}

void LinkedTableConfigUI::closeFrame(QVBoxLayout *layout)
{
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // The parent is the container on which buildFrame installed the layout. Slots are matched by
    // object name, so this has to follow the naming of the child widgets.
    if (QWidget *container = layout->parentWidget())
        QMetaObject::connectSlotsByName(container);
}

void LinkedTableConfigUI::fillFrame()
{
    TableUnitItem *table = tableCell();
    if (!table || !m_alignWidget || !m_sizeWidget || !m_picSelectWidget)
        return;
    m_alignWidget->setAlignment(table->textAlignment());
    m_alignWidget->show();
    m_sizeWidget->setItem(table);
    m_sizeWidget->show();
    if (page() && !page()->radiometricCells().isEmpty()) {
        // The entries go in before the search, which would otherwise have nothing to match with
        // the linked picture.
        m_picSelectWidget->addCells(page()->radiometricCells());
        m_picSelectWidget->setCurrentIndex(
            m_picSelectWidget->findData(RelatedPicSelectWidget::cellData(table->linkedPic())));
    }
}

void LinkedTableConfigUI::connectFrame()
{
    if (m_alignWidget)
        connect(m_alignWidget.data(), &AlignSettingWidget::signalAlignmentChanged, this,
                &LinkedTableConfigUI::onAlignmentChanged, Qt::UniqueConnection);
    if (m_picSelectWidget)
        connect(m_picSelectWidget.data(), &RelatedPicSelectWidget::signalPicSelected, this,
                &LinkedTableConfigUI::onRelatedPicChanged, Qt::UniqueConnection);
}

void LinkedTableConfigUI::onAlignmentChanged(int iAlignment)
{
    if (TableUnitItem *table = tableCell())
        table->setTextAlignment(iAlignment);
}

void LinkedTableConfigUI::onRelatedPicChanged(int index)
{
    TableUnitItem *table = tableCell();
    if (!page() || !m_picSelectWidget || !table)
        return;
    // An entry whose data holds no such pointer gives null, and the existing link stays.
    auto *chosen = m_picSelectWidget->itemData(index).value<RadiometricCellItem *>();
    if (!chosen)
        return;
    // Linked before the page switches, so code reacting to the switch runs after the cell has been
    // given its new picture.
    table->setLinkedPic(chosen);
    if (page()->currentRadiometricCell() != chosen)
        page()->setCurrentRadiometricCell(chosen);
}

TesselControl::CLabel *LinkedTableConfigUI::titleLabel() const
{
    return m_titleLabel;
}

WidthAndHeightSettingWidget *LinkedTableConfigUI::sizeWidget() const
{
    return m_sizeWidget;
}

RelatedPicSelectWidget *LinkedTableConfigUI::picSelectWidget() const
{
    return m_picSelectWidget;
}

AlignSettingWidget *LinkedTableConfigUI::alignSettingWidget() const
{
    return m_alignWidget;
}

} // namespace Ovrana
