/*
 * Edits the cover table in two views made from the same widgets: updateTableFromItem shows size
 * and alignment for the whole table, and onTableCellSelected swaps the size editor for the text of
 * one cell. buildPanel creates the widgets, fills them and then connects them. The row and column
 * stored by a cell press decide where finished text is written. The widget pointers are weak, so
 * they become null once the container's widgets are deleted.
 */
#include "app/report/editor/CoverPageTableConfigUI.h"

#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/TextEditWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/CoverPageTableItem.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

CoverPageTableConfigUI::CoverPageTableConfigUI(CoverPageTableItem *cell)
    : ConfigUIForTable(cell)
{
}

CoverPageTableItem *CoverPageTableConfigUI::coverTable() const
{
    ReportCellItem *item = cell();
    // The type test is what makes the cast below valid. A missing cell or one of another type
    // gives null, which the callers take as nothing to do.
    if (!item || !item->isTypeOf(CoverPageTableItem::Type))
        return nullptr;
    return static_cast<CoverPageTableItem *>(item);
}

void CoverPageTableConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    // A container that already has a name keeps it; an unnamed one takes this panel's.
    if (container->objectName().isEmpty())
        container->setObjectName(QStringLiteral("CoverPageTableConfigUI"));
    container->resize(400, 300);
    auto *main = new QVBoxLayout(container);
    main->setSpacing(20);
    main->setContentsMargins(11, 11, 11, 11);
    main->setObjectName(QStringLiteral("verticalLayout"));
    m_titleLabel = new TesselControl::CLabel(container);
    m_titleLabel->setObjectName(QStringLiteral("pTitleLabel"));
    main->addWidget(m_titleLabel);
    m_sizeWidget = new WidthAndHeightSettingWidget(container);
    m_sizeWidget->setObjectName(QStringLiteral("pWidthHeightSettingWidget"));
    main->addWidget(m_sizeWidget);
    m_alignWidget = new AlignSettingWidget(container);
    m_alignWidget->setObjectName(QStringLiteral("pAlignSettingWidget"));
    main->addWidget(m_alignWidget);
    m_textEditWidget = new TextEditWidget(container);
    m_textEditWidget->setObjectName(QStringLiteral("pTextEditWidget"));
    main->addWidget(m_textEditWidget);
    // The expanding spacer takes the spare height, so the editors stay together at the top even
    // while one of them is hidden.
    main->addItem(new QSpacerItem(20, 157, QSizePolicy::Minimum, QSizePolicy::Expanding));
    container->setWindowTitle(QCoreApplication::translate("CoverPageTableConfigUI", "CoverPageTableConfigUI"));
    m_titleLabel->setText(QCoreApplication::translate("CoverPageTableConfigUI", "TextRemarksUnitConfiAKNDkoQj"));
    QMetaObject::connectSlotsByName(container);

    // Filled before the connections exist, so setting the alignment here cannot reach
    // onAlignmentChanged and write back into the cell.
    updateTableFromItem();
    connect(m_alignWidget.data(), &AlignSettingWidget::signalAlignmentChanged, this,
            &CoverPageTableConfigUI::onAlignmentChanged, Qt::UniqueConnection);
    connect(m_textEditWidget.data(), &TextEditWidget::signalEditFinished, this,
            &CoverPageTableConfigUI::onTextEidtFinished, Qt::UniqueConnection);
}

void CoverPageTableConfigUI::updateTableFromItem()
{
    CoverPageTableItem *table = coverTable();
    // Before a build and after a release the editors are null, so a refill at such a time does
    // nothing.
    if (!table || !m_sizeWidget || !m_alignWidget || !m_textEditWidget)
        return;
    // Without resize handles the size editor keeps its edits disabled.
    m_sizeWidget->setItem(table);
    m_sizeWidget->show();
    m_alignWidget->setAlignment(table->textAlignment());
    m_alignWidget->show();
    // Text belongs to a single cell, so its editor has no place in the whole-table view.
    m_textEditWidget->hide();
}

void CoverPageTableConfigUI::onTableCellSelected(int row, int column)
{
    CoverPageTableItem *table = coverTable();
    if (!table)
        return;
    if (m_sizeWidget)
        m_sizeWidget->hide();
    if (m_alignWidget) {
        m_alignWidget->setAlignment(table->cellData(row, column, TableUnitItem::AlignmentRole).toInt());
        m_alignWidget->show();
    }
    if (m_textEditWidget) {
        // The full text: the displayed one may be cut to the column's width,
        // and the edit is written back as a whole.
        m_textEditWidget->setText(table->cellData(row, column, TableUnitItem::FullTextRole).toString());
        m_textEditWidget->show();
    }
    // Kept for onTextEidtFinished, which receives only the text: after a press on row 2, column 1
    // the finished edit goes to (2, 1).
    m_row = row;
    m_column = column;
}

void CoverPageTableConfigUI::onAlignmentChanged(int iAlignment)
{
    if (CoverPageTableItem *table = coverTable())
        table->setTextAlignment(iAlignment);
}

void CoverPageTableConfigUI::onTextEidtFinished(QString strText)
{
    if (CoverPageTableItem *table = coverTable())
        table->setCellData(m_row, m_column, strText, TableUnitItem::DisplayTextRole);
}

WidthAndHeightSettingWidget *CoverPageTableConfigUI::sizeWidget() const
{
    return m_sizeWidget;
}

AlignSettingWidget *CoverPageTableConfigUI::alignSettingWidget() const
{
    return m_alignWidget;
}

TextEditWidget *CoverPageTableConfigUI::textEditWidget() const
{
    return m_textEditWidget;
}

} // namespace Ovrana
