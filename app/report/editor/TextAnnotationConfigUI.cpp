/*
 * Builds the settings form of a text-remark cell and carries edits between its widgets and the
 * cell. buildPanel creates the widgets, fills them, then connects their signals to the three slots
 * that write to the cell or the page. The form has two states: showCellSettings shows size,
 * picture and alignment, while onTableCellSelected shows only the text box below the title and
 * stores the grid position that a finished edit goes to. The slots and both state changes fetch
 * the cell afresh through remarkCell and do nothing when it returns null.
 */
#include "app/report/editor/TextAnnotationConfigUI.h"

#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/TextEditWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportPageItemObj.h"
#include "app/report/model/TextAnnotationItem.h"
#include "platform/tesselcontrol/CComboBox.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QSpacerItem>

namespace Ovrana {

TextAnnotationConfigUI::TextAnnotationConfigUI(TextAnnotationItem *cell)
    : ConfigUIForTable(cell)
{
}

// Returns null when there is no cell or it does not answer to the text-remark type. The type test
// is what makes the static cast valid, so it has to stay ahead of it.
TextAnnotationItem *TextAnnotationConfigUI::remarkCell() const
{
    ReportCellItem *item = cell();
    if (!item || !item->isTypeOf(TextAnnotationItem::Type))
        return nullptr;
    return static_cast<TextAnnotationItem *>(item);
}

void TextAnnotationConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    // A name already given to the container is kept; the default is set only when it has none.
    if (container->objectName().isEmpty())
        container->setObjectName(QStringLiteral("TextAnnotationConfigUI"));
    container->resize(400, 300);
    auto *layout = new QGridLayout(container);
    layout->setObjectName(QStringLiteral("gridLayout"));
    layout->setSpacing(6);
    // setSpacing sets both directions, so this call must come after it: columns stay 6 apart and
    // rows become 20 apart.
    layout->setVerticalSpacing(20);
    layout->setContentsMargins(11, 11, 11, 11);
    m_titleLabel = new TesselControl::CLabel(container);
    m_titleLabel->setObjectName(QStringLiteral("pTitleLabel"));
    layout->addWidget(m_titleLabel, 0, 0);
    m_sizeWidget = new WidthAndHeightSettingWidget(container);
    m_sizeWidget->setObjectName(QStringLiteral("pWidthHeightSettingWidget"));
    layout->addWidget(m_sizeWidget, 1, 0);
    m_picSelectWidget = new RelatedPicSelectWidget(container);
    m_picSelectWidget->setObjectName(QStringLiteral("pRelatedPicSelectWidget"));
    layout->addWidget(m_picSelectWidget, 2, 0);
    m_alignWidget = new AlignSettingWidget(container);
    m_alignWidget->setObjectName(QStringLiteral("pAlignSettingWidget"));
    layout->addWidget(m_alignWidget, 3, 0);
    m_textEditWidget = new TextEditWidget(container);
    m_textEditWidget->setObjectName(QStringLiteral("pTextEditWidget"));
    layout->addWidget(m_textEditWidget, 4, 0);
    // The expanding spacer in the last row takes the spare height, which keeps the widgets
    // together at the top.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);

    container->setWindowTitle(QCoreApplication::translate("TextAnnotationConfigUI", "TextAnnotationConfigUI"));
    m_titleLabel->setText(QCoreApplication::translate("TextAnnotationConfigUI", "TextRemarksUnitConfiAKNDkoQj"));
    QMetaObject::connectSlotsByName(container);

    // Filled before connecting, so filling never writes back into the cell.
    showCellSettings();
    // The connections name member functions rather than lambdas because Qt::UniqueConnection can
    // only recognise duplicates of those.
    connect(m_alignWidget.data(), &AlignSettingWidget::signalAlignmentChanged, this,
            &TextAnnotationConfigUI::onAlignmentChanged, Qt::UniqueConnection);
    connect(m_textEditWidget.data(), &TextEditWidget::signalEditFinished, this,
            &TextAnnotationConfigUI::onCellContentEditFinished, Qt::UniqueConnection);
    connect(m_picSelectWidget.data(), &RelatedPicSelectWidget::signalPicSelected, this,
            &TextAnnotationConfigUI::onRelatePicSelected, Qt::UniqueConnection);
}

void TextAnnotationConfigUI::showCellSettings()
{
    TextAnnotationItem *remark = remarkCell();
    // The widget members are QPointers that turn null when Qt deletes the widgets, so this test
    // covers a call before buildPanel as well as one after the container is gone.
    if (!remark || !m_sizeWidget || !m_picSelectWidget || !m_alignWidget || !m_textEditWidget)
        return;
    m_sizeWidget->setItem(remark);
    m_sizeWidget->show();
    m_picSelectWidget->show();
    // Filled afresh each time: the page's radiometric cells may have changed.
    m_picSelectWidget->comboBox()->clear();
    if (page()) {
        m_picSelectWidget->addCells(page()->radiometricCells());
        // The entry is looked up by the linked picture stored as its data, not by an old index,
        // because the list has just been refilled and positions may have moved.
        m_picSelectWidget->setCurrentIndex(
            m_picSelectWidget->findData(RelatedPicSelectWidget::cellData(remark->linkedPic())));
    }
    m_alignWidget->setAlignment(remark->textAlignment());
    m_alignWidget->show();
    m_textEditWidget->hide();
}

void TextAnnotationConfigUI::updateTableFromItem()
{
    // A refresh therefore also leaves the text-box state and brings the cell-wide settings back.
    showCellSettings();
}

void TextAnnotationConfigUI::onTableCellSelected(int row, int column)
{
    TextAnnotationItem *remark = remarkCell();
    if (!remark || !m_sizeWidget || !m_picSelectWidget || !m_alignWidget || !m_textEditWidget)
        return;
    m_sizeWidget->hide();
    m_picSelectWidget->hide();
    m_alignWidget->hide();
    m_textEditWidget->show();
    // Kept for onCellContentEditFinished, whose signal carries only the text: after a pick of row
    // 2, column 1, the finished text is written to (2, 1).
    m_editRow = row;
    m_editColumn = column;
    // The box is loaded with the text of FullTextRole, while a finished edit is stored under
    // DisplayTextRole.
    m_textEditWidget->setText(remark->cellData(row, column, TableUnitItem::FullTextRole).toString());
}

void TextAnnotationConfigUI::onAlignmentChanged(int iAlignment)
{
    if (TextAnnotationItem *remark = remarkCell())
        remark->setTextAlignment(iAlignment);
}

void TextAnnotationConfigUI::onCellContentEditFinished(QString strText)
{
    // Outside the grid (nothing picked yet) the table ignores the write.
    if (TextAnnotationItem *remark = remarkCell())
        remark->setCellData(m_editRow, m_editColumn, strText, TableUnitItem::DisplayTextRole);
}

void TextAnnotationConfigUI::onRelatePicSelected(int index)
{
    TextAnnotationItem *remark = remarkCell();
    if (!page() || !remark || !m_picSelectWidget)
        return;
    // A variant that holds no such pointer converts to null, so an entry without a picture ends
    // the slot before anything changes.
    auto *chosen = m_picSelectWidget->itemData(index).value<RadiometricCellItem *>();
    if (!chosen)
        return;
    remark->setLinkedPic(chosen);
    // The page follows the choice, but its current cell is set only when it differs, so choosing
    // the current picture does not set it again.
    if (page()->currentRadiometricCell() != chosen)
        page()->setCurrentRadiometricCell(chosen);
}

WidthAndHeightSettingWidget *TextAnnotationConfigUI::sizeWidget() const
{
    return m_sizeWidget;
}

RelatedPicSelectWidget *TextAnnotationConfigUI::picSelectWidget() const
{
    return m_picSelectWidget;
}

AlignSettingWidget *TextAnnotationConfigUI::alignSettingWidget() const
{
    return m_alignWidget;
}

TextEditWidget *TextAnnotationConfigUI::textEditWidget() const
{
    return m_textEditWidget;
}

} // namespace Ovrana
