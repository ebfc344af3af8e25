/*
 * Builds the settings form of a measurement table and carries edits between its controls and the
 * table cell. buildForm lays the controls out around a chooser supplied by the caller,
 * fillFromCell copies the cell's state into them, and only then are the change signals connected
 * to the slots that write back. The slots reach the cell through table(), which tests its type
 * anew, so a change that arrives when there is no matching cell has no effect. The container owns
 * the widgets; the members merely watch them.
 */
#include "app/report/editor/MeasureTableConfigUI.h"

#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/ParameterCheckWgt.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/MeasureTableItem.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

// The kind is stored for table(), which compares the cell with it on each call.
MeasureTableConfigUI::MeasureTableConfigUI(MeasureTableItem *cell, int kind)
    : ConfigUIForTable(cell)
    , m_kind(kind)
{
}

MeasureTableItem *MeasureTableConfigUI::table() const
{
    ReportCellItem *item = cell();
    // The cast below checks nothing at run time, so this type test has to come first.
    if (!item || !item->isTypeOf(m_kind))
        return nullptr;
    return static_cast<MeasureTableItem *>(item);
}

// Needs a non-null container that has no layout yet and a non-null chooser. The chooser is handed
// over to the container, which then deletes it with its other children.
void MeasureTableConfigUI::buildForm(QWidget *container, const Form &form, ParameterCheckWgt *chooser)
{
    if (container->objectName().isEmpty())
        container->setObjectName(QLatin1String(form.context));
    container->resize(form.size);
    auto *main = new QVBoxLayout(container);
    main->setSpacing(20);
    main->setObjectName(QStringLiteral("verticalLayout"));
    // Read while the layout still reports the style's own values; setContentsMargins replaces all
    // four sides at once.
    const QMargins style = main->contentsMargins();
    if (form.styleMargins)
        main->setContentsMargins(8, style.top(), 8, style.bottom());
    else
        main->setContentsMargins(8, 11, 8, 11);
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
    chooser->setParent(container);
    chooser->setObjectName(QLatin1String(form.chooserName));
    m_parameterWidget = chooser;
    main->addWidget(chooser);
    main->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    container->setWindowTitle(QCoreApplication::translate(form.context, form.context));
    m_titleLabel->setText(QCoreApplication::translate(form.context, form.titleKey));
    // Matches slots by object name, so the children must be named by now.
    QMetaObject::connectSlotsByName(container);

    // Filled before connecting, so filling never writes back into the cell.
    fillFromCell();
    connect(m_parameterWidget.data(), &ParameterCheckWgt::signalItemStateChanged, this,
            &MeasureTableConfigUI::onItemStateChanged, Qt::UniqueConnection);
    connect(m_alignWidget.data(), &AlignSettingWidget::signalAlignmentChanged, this,
            &MeasureTableConfigUI::onAlignmentChanged, Qt::UniqueConnection);
    connect(m_picSelectWidget.data(), &RelatedPicSelectWidget::signalPicSelected, this,
            &MeasureTableConfigUI::onRelatedPicChanged, Qt::UniqueConnection);
}

void MeasureTableConfigUI::fillFromCell()
{
    MeasureTableItem *cell = table();
    if (!cell)
        return;
    m_alignWidget->setAlignment(cell->textAlignment());
    m_alignWidget->show();
    m_sizeWidget->setItem(cell);
    m_sizeWidget->show();
    // The map's keys serve as box ids; a key without a box is skipped.
    m_parameterWidget->setItemStates(cell->rowVisibleMap());
    m_parameterWidget->show();
    if (page()) {
        const QList<ReportCellItem *> cells = page()->radiometricCells();
        // With no radiometric cells on the page the selector is left as it was built.
        if (!cells.isEmpty()) {
            m_picSelectWidget->addCells(cells);
            m_picSelectWidget->setCurrentIndex(
                m_picSelectWidget->findData(RelatedPicSelectWidget::cellData(cell->linkedPic())));
        }
    }
}

void MeasureTableConfigUI::onItemStateChanged(int id, bool state)
{
    // The id is used as the row key unchanged. Ticking the "All" box arrives here as one call per
    // parameter box, e.g. ids 0 to 4 for five boxes.
    if (MeasureTableItem *cell = table())
        cell->setRowVisible(id, state);
}

void MeasureTableConfigUI::onAlignmentChanged(int alignment)
{
    if (MeasureTableItem *cell = table())
        cell->setTextAlignment(alignment);
}

void MeasureTableConfigUI::onRelatedPicChanged(int index)
{
    MeasureTableItem *cell = table();
    if (!page() || !cell || !m_picSelectWidget)
        return;
    // Gives null when the entry carries no radiometric cell; the old link then stays.
    auto *chosen = m_picSelectWidget->itemData(index).value<RadiometricCellItem *>();
    if (!chosen)
        return;
    cell->setLinkedPic(chosen);
    // The page follows the pick, but a cell that is already current is not set again.
    if (page()->currentRadiometricCell() != chosen)
        page()->setCurrentRadiometricCell(chosen);
}

WidthAndHeightSettingWidget *MeasureTableConfigUI::sizeWidget() const
{
    return m_sizeWidget;
}

RelatedPicSelectWidget *MeasureTableConfigUI::picSelectWidget() const
{
    return m_picSelectWidget;
}

AlignSettingWidget *MeasureTableConfigUI::alignSettingWidget() const
{
    return m_alignWidget;
}

ParameterCheckWgt *MeasureTableConfigUI::parameterWidget() const
{
    return m_parameterWidget;
}

} // namespace Ovrana
