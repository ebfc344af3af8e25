/*
 * Builds the form of a free-text cell, with alignment and a text box, and writes changes back to
 * that cell. buildPanel creates the widgets, copies the cell's current values into them and calls
 * connectForm last. After that, a change of alignment or a finished text edit reaches a slot that
 * looks the cell up again through textCell and sets the value on it, or does nothing when there is
 * none.
 */
#include "app/report/editor/TextUnitConfigUI.h"

#include "app/report/editor/AlignSettingWidget.h"
#include "app/report/editor/TextEditWidget.h"
#include "app/report/model/TextUnitItem.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

namespace Ovrana {

TextUnitConfigUI::TextUnitConfigUI(TextUnitItem *cell)
    : ConfigUI(cell)
{
}

AlignSettingWidget *TextUnitConfigUI::alignSettingWidget() const
{
    return m_alignWidget;
}

TextEditWidget *TextUnitConfigUI::textEditWidget() const
{
    return m_textEditWidget;
}

TextUnitItem *TextUnitConfigUI::textCell() const
{
    ReportCellItem *item = cell();
    // A cell in its destructor no longer answers as a text cell.
    if (!item || !item->isTypeOf(TextUnitItem::Type))
        return nullptr;
    // Valid only because the type was tested above.
    return static_cast<TextUnitItem *>(item);
}

void TextUnitConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    // A name the container already has is kept.
    if (container->objectName().isEmpty())
        container->setObjectName(QStringLiteral("TextUnitConfigUI"));
    container->resize(400, 300);
    auto *layout = new QVBoxLayout(container);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(20);
    layout->setContentsMargins(11, 11, 11, 11);
    m_titleLabel = new TesselControl::CLabel(container);
    m_titleLabel->setObjectName(QStringLiteral("pTitleLabel"));
    layout->addWidget(m_titleLabel);
    m_alignWidget = new AlignSettingWidget(container);
    m_alignWidget->setObjectName(QStringLiteral("pAlignSettingWidget"));
    layout->addWidget(m_alignWidget);
    m_textEditWidget = new TextEditWidget(container);
    m_textEditWidget->setObjectName(QStringLiteral("pTextEditWidget"));
    layout->addWidget(m_textEditWidget);
    // Takes the spare height, so the widgets stay at the top of the panel.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    container->setWindowTitle(QCoreApplication::translate("TextUnitConfigUI", "TextUnitConfigUI"));
    m_titleLabel->setText(QCoreApplication::translate("TextUnitConfigUI", "TextUnitConfiguratiohBwJabJT"));
    QMetaObject::connectSlotsByName(container);

    // Filled before connecting, so filling never writes back into the cell.
    if (TextUnitItem *text = textCell()) {
        // Both widgets were created just above, so they need no null test here. Without a text
        // cell they keep their initial state but are still connected below.
        m_alignWidget->setAlignment(text->textAlignment());
        m_textEditWidget->setText(text->text());
    }
    connectForm();
}

void TextUnitConfigUI::connectForm()
{
    // The widgets are held by QPointers and may be null before buildPanel or after the container's
    // deletion; each connection is skipped on its own then. Qt::UniqueConnection keeps a repeated
    // call from doubling a connection, which would run the slot twice for each change.
    if (m_alignWidget)
        connect(m_alignWidget.data(), &AlignSettingWidget::signalAlignmentChanged, this,
                &TextUnitConfigUI::onAlignmentChanged, Qt::UniqueConnection);
    if (m_textEditWidget)
        connect(m_textEditWidget.data(), &TextEditWidget::signalEditFinished, this,
                &TextUnitConfigUI::onTextEditFinished, Qt::UniqueConnection);
}

void TextUnitConfigUI::onAlignmentChanged(int iAlignment)
{
    if (TextUnitItem *text = textCell())
        text->setTextAlignment(iAlignment);
}

void TextUnitConfigUI::onTextEditFinished(QString strText)
{
    // Fetched at the time of the signal, since the cell may have gone since the form was built.
    if (TextUnitItem *text = textCell())
        text->setText(strText);
}

} // namespace Ovrana
