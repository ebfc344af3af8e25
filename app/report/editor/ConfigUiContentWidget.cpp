/*
 * Shows one panel at a time by serving as the container the panel builds into. The old panel is
 * released before the next one builds, so their widgets never mix here.
 */
#include "app/report/editor/ConfigUiContentWidget.h"

#include "app/control/collection/ICollection.h"
#include "app/report/editor/ConfigUI.h"
#include "app/report/editor/ConfigUIForTable.h"

namespace Ovrana {

ConfigUiContentWidget::ConfigUiContentWidget(QWidget *parent)
    : QWidget(parent)
{
}

ConfigUiContentWidget::~ConfigUiContentWidget()
{
    // The widgets go with this container; the panel must not keep it.
    if (m_current && m_current->builtContainer() == this)
        m_current->releaseBuilt();
}

void ConfigUiContentWidget::setConfigUI(ConfigUI *panel)
{
    if (!panel) {
        if (m_current)
            m_current->releaseBuilt();
        m_current = nullptr;
        return;
    }
    // Setting the shown panel again keeps its widgets; only a table panel refills them.
    if (panel == m_current) {
        if (auto *table = qobject_cast<ConfigUIForTable *>(panel))
            table->updateTableFromItem();
        return;
    }
    if (m_current)
        m_current->releaseBuilt();
    m_current = panel;
    panel->buildInto(this);
}

void ConfigUiContentWidget::clearCollections()
{
    // The cast passes over a null pointer and an object that is not an ICollection.
    for (QObject *object : {m_reportCollection.data(), m_basicReportCollection.data()}) {
        if (auto *collection = qobject_cast<ICollection *>(object))
            collection->clear();
    }
}

} // namespace Ovrana
