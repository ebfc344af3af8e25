/*
 * Edits a note cell through one form with two faces. showCellSettings shows the size and alignment
 * controls and hides the text box; onTableCellSelected does the reverse and loads the pressed grid
 * cell's text. buildPanel creates all the controls, picks the first face and then connects the
 * edits, which the slots write to the note. updateTableFromItem returns the form to the first
 * face. Calls that come before the form is built, or after its container is gone, find null
 * widgets and do nothing.
 */
#include "app/report/editor/NoteItemConfigUI.h"

#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/TextEditWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "app/report/model/NoteItem.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

NoteItemConfigUI::NoteItemConfigUI(NoteItem *cell)
    : ConfigUIForTable(cell)
{
}

NoteItem *NoteItemConfigUI::noteCell() const
{
    ReportCellItem *item = cell();
    // A cell in its destructor no longer answers as a note.
    if (!item || !item->isTypeOf(NoteItem::Type))
        return nullptr;
    // Valid only because the type was tested above; static_cast itself checks nothing at run time.
    return static_cast<NoteItem *>(item);
}

// The container must not have a layout yet. It becomes the parent of the widgets, so they live and
// die with it.
void NoteItemConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    if (container->objectName().isEmpty())
        container->setObjectName(QStringLiteral("NoteItemConfigUI"));
    container->resize(400, 300);
    auto *layout = new QVBoxLayout(container);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(20);
    layout->setContentsMargins(11, 11, 11, 11);
    m_titleLabel = new TesselControl::CLabel(container);
    m_titleLabel->setObjectName(QStringLiteral("pTitleLabel"));
    layout->addWidget(m_titleLabel);
    m_sizeWidget = new WidthAndHeightSettingWidget(container);
    m_sizeWidget->setObjectName(QStringLiteral("pWidthHeightSettingWidget"));
    layout->addWidget(m_sizeWidget);
    m_alignWidget = new AlignSettingWidget(container);
    m_alignWidget->setObjectName(QStringLiteral("pAlignSettingWidget"));
    layout->addWidget(m_alignWidget);
    m_textEditWidget = new TextEditWidget(container);
    m_textEditWidget->setObjectName(QStringLiteral("pTextEditWidget"));
    layout->addWidget(m_textEditWidget);
    // Takes up the spare height, so the controls stay together at the top whichever of them are
    // hidden.
    layout->addItem(new QSpacerItem(20, 157, QSizePolicy::Minimum, QSizePolicy::Expanding));

    container->setWindowTitle(QCoreApplication::translate("NoteItemConfigUI", "NoteItemConfigUI"));
    m_titleLabel->setText(QCoreApplication::translate("NoteItemConfigUI", "CommentOnUnitParametFEFRYrdP"));
    QMetaObject::connectSlotsByName(container);

    // Filled before connecting, so filling never writes back into the cell.
    showCellSettings();
    // Both editors are connected once here, although only one face of the form shows at a time;
    // switching faces needs no reconnecting.
    connect(m_alignWidget.data(), &AlignSettingWidget::signalAlignmentChanged, this,
            &NoteItemConfigUI::onAlignmentChanged, Qt::UniqueConnection);
    connect(m_textEditWidget.data(), &TextEditWidget::signalEditFinished, this,
            &NoteItemConfigUI::onCellContentEditFinished, Qt::UniqueConnection);
}

void NoteItemConfigUI::showCellSettings()
{
    NoteItem *note = noteCell();
    // The widget pointers clear themselves when the container is destroyed, so this covers a form
    // that is gone as well as one not yet built.
    if (!note || !m_sizeWidget || !m_alignWidget || !m_textEditWidget)
        return;
    m_sizeWidget->setItem(note);
    m_sizeWidget->show();
    m_alignWidget->setAlignment(note->textAlignment());
    m_alignWidget->show();
    // An explicit hide is remembered by Qt: the box stays hidden when the container itself is
    // shown later.
    m_textEditWidget->hide();
}

void NoteItemConfigUI::updateTableFromItem()
{
    // Refreshing also leaves text editing: the text box is hidden, and size and alignment are read
    // from the note again.
    showCellSettings();
}

void NoteItemConfigUI::onTableCellSelected(int row, int column)
{
    NoteItem *note = noteCell();
    if (!note || !m_sizeWidget || !m_alignWidget || !m_textEditWidget)
        return;
    m_sizeWidget->hide();
    m_alignWidget->hide();
    m_textEditWidget->show();
    // Asks for the full text role, so the box is filled from the text the note gives for that role
    // at this row and column.
    m_textEditWidget->setText(note->cellData(row, column, TableUnitItem::FullTextRole).toString());
}

void NoteItemConfigUI::onAlignmentChanged(int iAlignment)
{
    if (NoteItem *note = noteCell())
        note->setTextAlignment(iAlignment);
}

void NoteItemConfigUI::onCellContentEditFinished(QString strText)
{
    // The edited text is handed over as the whole note; the row and column pressed earlier play no
    // part.
    if (NoteItem *note = noteCell())
        note->setNote(strText);
}

WidthAndHeightSettingWidget *NoteItemConfigUI::sizeWidget() const
{
    return m_sizeWidget;
}

AlignSettingWidget *NoteItemConfigUI::alignSettingWidget() const
{
    return m_alignWidget;
}

TextEditWidget *NoteItemConfigUI::textEditWidget() const
{
    return m_textEditWidget;
}

} // namespace Ovrana
