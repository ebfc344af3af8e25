/*
 * Keeps a panel's widgets in at most one remembered container. buildInto records the container and
 * calls the subclass's buildPanel, and moving to a different container empties the old one first
 * through releaseBuilt and releasePanel.
 */
#include "app/report/editor/ConfigUI.h"

#include <QLayout>
#include <QWidget>

namespace Ovrana {

ConfigUI::ConfigUI(ReportCellItem *cell)
    : m_cell(cell)
{
}

ConfigUI::~ConfigUI() = default;

void ConfigUI::releasePanel(QWidget *container)
{
    if (!container)
        return;
    if (QLayout *layout = container->layout()) {
        clearLayout(layout);
        return;
    }
    // Without a layout the children go through deleteLater, which leaves the list being walked
    // unchanged; deleting at once would remove entries from it mid-loop.
    for (QObject *child : container->children())
        child->deleteLater();
}

void ConfigUI::buildInto(QWidget *container)
{
    if (m_builtContainer && m_builtContainer != container)
        releaseBuilt();
    m_builtContainer = container;
    buildPanel(container);
}

void ConfigUI::releaseBuilt()
{
    if (!m_builtContainer)
        return;
    QWidget *container = m_builtContainer;
    // Forgotten before the release, so builtContainer() is already null while releasePanel, which
    // a subclass may override, runs.
    m_builtContainer = nullptr;
    releasePanel(container);
}

void ConfigUI::clearLayout(QLayout *layout)
{
    if (!layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->setParent(nullptr);
            delete widget;
        } else if (QLayout *nested = item->layout()) {
            nested->setParent(nullptr);
            // The nested layout is the item: clearing deletes it.
            clearLayout(nested);
            continue;
        }
        delete item;
    }
    delete layout;
}

} // namespace Ovrana
