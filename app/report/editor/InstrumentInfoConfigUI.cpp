/*
 * Builds the panel of an instrument-information cell by placing the row check list between the
 * base's buildFrame and closeFrame, then filling and connecting the parts. The list reports a row
 * key with a flag, and onItemStateChanged hands both to the cell as that row's visibility, so box
 * ids and row keys must agree.
 */
#include "app/report/editor/InstrumentInfoConfigUI.h"

#include "app/report/editor/InstrumentInfoWgt.h"
#include "app/report/model/InstrumentInfoItem.h"

#include <QVBoxLayout>

namespace Ovrana {

namespace {

// The form's window title, translated in the form's context.
[[maybe_unused]] const char *const FormTitle = QT_TRANSLATE_NOOP("InstrumentInfoConfigUI", "InstrumentInfoConfigUI");

} // namespace

InstrumentInfoConfigUI::InstrumentInfoConfigUI(ReportCellItem *cell)
    : LinkedTableConfigUI(cell, InstrumentInfoItem::Type)
{
}

void InstrumentInfoConfigUI::buildPanel(QWidget *container)
{
    if (!container)
        return;
    QVBoxLayout *main = buildFrame(container, "InstrumentInfoConfigUI", QSize(400, 643),
                                   QT_TRANSLATE_NOOP("InstrumentInfoConfigUI", "InstrumentInformatiodnrtMdQH"));
    m_instrumentWidget = new InstrumentInfoWgt(container);
    m_instrumentWidget->setObjectName(QStringLiteral("instrumentInfoWgt"));
    main->addWidget(m_instrumentWidget);
    // Adds the expanding spacer, so the check list must already be in the layout to stay above it.
    closeFrame(main);

    // Filled before connecting, so filling never writes back into the cell.
    fillFrame();
    // The cast rests on tableCell() having tested for InstrumentInfoItem::Type, which the
    // constructor gave to the base.
    if (auto *instrument = static_cast<InstrumentInfoItem *>(tableCell())) {
        m_instrumentWidget->setItemStates(instrument->rowVisibleMap());
        m_instrumentWidget->show();
    }
    connect(m_instrumentWidget.data(), &InstrumentInfoWgt::signalItemStateChanged, this,
            &InstrumentInfoConfigUI::onItemStateChanged, Qt::UniqueConnection);
    connectFrame();
}

void InstrumentInfoConfigUI::onItemStateChanged(int id, bool state)
{
    if (auto *instrument = static_cast<InstrumentInfoItem *>(tableCell()))
        instrument->setRowVisible(id, state);
}

InstrumentInfoWgt *InstrumentInfoConfigUI::instrumentWidget() const
{
    return m_instrumentWidget;
}

} // namespace Ovrana
