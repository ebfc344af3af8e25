/*
 * Shows the settings of a summary table and writes the user's edits back to it. buildPanel creates
 * the widgets, loads the alignment and then connects their signals. Pressing a table cell leads to
 * onTableCellSelected, which fills and shows the text editor; the finished edit comes back through
 * onUnitCellEditFinished. The position being edited is kept in the editor widget, not in this
 * class. Widget pointers clear themselves when the panel is destroyed, so the methods test them
 * before use.
 */
#include "app/report/editor/SummaryItemConfigUI.h"

#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/UnitCellWidget.h"
#include "app/report/model/SummaryItem.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

SummaryItemConfigUI::SummaryItemConfigUI(SummaryItem *cell)
    : ConfigUIForTable(cell)
{
}

// The static_cast checks nothing itself, so the type comparison must stay ahead of it. Callers
// have to handle null, which also covers a cell that no longer exists.
SummaryItem *SummaryItemConfigUI::summaryCell() const
{
    ReportCellItem *item = cell();
    if (!item || item->type() != SummaryItem::Type)
        return nullptr;
    return static_cast<SummaryItem *>(item);
}

void SummaryItemConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    if (container->objectName().isEmpty())
        container->setObjectName(QStringLiteral("SummaryItemConfigUI"));
    container->resize(387, 541);
    auto *main = new QVBoxLayout(container);
    main->setSpacing(6);
    main->setObjectName(QStringLiteral("verticalLayout"));
    main->setContentsMargins(8, 11, 8, 11);
    m_titleLabel = new TesselControl::CLabel(container);
    m_titleLabel->setObjectName(QStringLiteral("pTitleLabel"));
    main->addWidget(m_titleLabel);
    m_alignWidget = new AlignSettingWidget(container);
    m_alignWidget->setObjectName(QStringLiteral("alignSettingWgt"));
    main->addWidget(m_alignWidget);
    m_unitCellWidget = new UnitCellWidget(container);
    m_unitCellWidget->setObjectName(QStringLiteral("unitCellWgt"));
    main->addWidget(m_unitCellWidget);
    main->addItem(new QSpacerItem(20, 472, QSizePolicy::Minimum, QSizePolicy::Expanding));
    container->setWindowTitle(QCoreApplication::translate("SummaryItemConfigUI", "SummaryItemConfigUI"));
    m_titleLabel->setText(QCoreApplication::translate("SummaryItemConfigUI", "TableCellConfiguratiPWVJZGgS"));
    QMetaObject::connectSlotsByName(container);

    // Loaded before the connections below, so a signal raised by this first fill is not written
    // back to the table.
    updateTableFromItem();
    connect(m_unitCellWidget.data(), &UnitCellWidget::signalEditFinished, this,
            &SummaryItemConfigUI::onUnitCellEditFinished, Qt::UniqueConnection);
    connect(m_alignWidget.data(), &AlignSettingWidget::signalAlignmentChanged, this,
            &SummaryItemConfigUI::onAlignmentChanged, Qt::UniqueConnection);
}

// A refresh also hides the text editor, which stays hidden until a cell is pressed again.
void SummaryItemConfigUI::updateTableFromItem()
{
    SummaryItem *summary = summaryCell();
    if (!summary || !m_unitCellWidget || !m_alignWidget)
        return;
    m_unitCellWidget->hide();
    m_alignWidget->setAlignment(summary->textAlignment());
    m_alignWidget->show();
}

// Row 0 holds the headings: pressing it closes the editor, and its text labels the editor for the
// cells beneath. Pressing row 2, column 1 shows the text of (0, 1) as the label and that of (2, 1)
// for editing.
void SummaryItemConfigUI::onTableCellSelected(int row, int column)
{
    SummaryItem *summary = summaryCell();
    if (!summary) {
        qWarning("pSummaryItem is nullptr");
        return;
    }
    if (!m_unitCellWidget)
        return;
    if (row == 0) {
        m_unitCellWidget->hide();
        return;
    }
    // The full texts: the displayed ones may be cut to the column's width,
    // and the edit is written back whole.
    m_unitCellWidget->setLabelText(summary->cellData(0, column, TableUnitItem::FullTextRole).toString());
    m_unitCellWidget->setText(summary->cellData(row, column, TableUnitItem::FullTextRole).toString());
    // The point carries the row in x and the column in y, so row 2, column 1 is stored as (2, 1).
    // onUnitCellEditFinished unpacks it in the same order; swapping one side alone would write to
    // another cell.
    m_unitCellWidget->setCellPosition(QPoint(row, column));
    m_unitCellWidget->show();
}

// The target is the position the editor was last given, so it must be set anew whenever the editor
// shows another cell.
void SummaryItemConfigUI::onUnitCellEditFinished(QString text)
{
    SummaryItem *summary = summaryCell();
    if (!summary) {
        qWarning("pSummaryItem is nullptr");
        return;
    }
    if (!m_unitCellWidget)
        return;
    const QPoint position = m_unitCellWidget->cellPosition();
    summary->setCellData(position.x(), position.y(), text, TableUnitItem::DisplayTextRole);
}

void SummaryItemConfigUI::onAlignmentChanged(int alignment)
{
    SummaryItem *summary = summaryCell();
    if (!summary) {
        qWarning("pSummaryItem is nullptr");
        return;
    }
    summary->setTextAlignment(alignment);
}

AlignSettingWidget *SummaryItemConfigUI::alignSettingWidget() const
{
    return m_alignWidget;
}

UnitCellWidget *SummaryItemConfigUI::unitCellWidget() const
{
    return m_unitCellWidget;
}

} // namespace Ovrana
