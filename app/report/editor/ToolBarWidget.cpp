/*
 * Lays out a horizontal strip with a quit button on the left, an export button on the right and a
 * row for added widgets between them. Adding widgets or separators and listing actions is
 * forwarded to that row, which decides what fits. The two end buttons sit outside it and so never
 * move into its menu.
 */
#include "app/report/editor/ToolBarWidget.h"

#include "app/report/editor/ReportEditorResources.h"
#include "app/report/editor/ToolButtonsManagerWidget.h"
#include "platform/tesselcontrol/CToolButton.h"
#include "platform/tesselcontrol/CToolPushButton.h"

#include <QHBoxLayout>
#include <QIcon>

namespace Ovrana {

ToolBarWidget::ToolBarWidget(QWidget *parent)
    : QWidget(parent)
{
    // Called before the icon below is loaded, as its path points into the Qt resources.
    initReportEditorResources();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ToolBarWidget"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 16, 8);

    auto *quit = new TesselControl::CToolButton(this);
    QIcon quitIcon;
    quitIcon.addFile(QStringLiteral(":/Editor/Button/Images/Button/icon_delete_corss_nor.svg"), QSize(32, 32), QIcon::Normal, QIcon::Off);
    quit->setIcon(quitIcon);
    quit->setFixedSize(68, 32);
    quit->setText(tr("Quit"));
    quit->setIconSize(QSize(32, 32));
    quit->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_quitButton = quit;
    layout->addWidget(quit);

    layout->addSpacing(48);

    m_buttonRow = new ToolButtonsManagerWidget(this);
    m_buttonRow->setFixedHeight(32);
    // The expanding policy gives the row the spare width, which pushes the export button to the
    // right end.
    m_buttonRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    layout->addWidget(m_buttonRow);

    auto *exportButton = new TesselControl::CToolPushButton(this);
    exportButton->setObjectName(QStringLiteral("m_pExportBtn"));
    exportButton->setMinimumSize(68, 32);
    exportButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    exportButton->setText(tr("ExportDocumentQcZErtiIMt"));
    m_exportButton = exportButton;
    layout->addWidget(exportButton);
}

QAction *ToolBarWidget::addWidget(QWidget *widget)
{
    // The row makes itself the widget's parent and returns null for a null widget.
    return m_buttonRow->addWidget(widget);
}

QAction *ToolBarWidget::addToolButton(QToolButton *button)
{
    return addWidget(button);
}

void ToolBarWidget::addSeparator()
{
    m_buttonRow->addSeparator();
}

QList<QAction *> ToolBarWidget::buttonActions() const
{
    return m_buttonRow->buttonActions();
}

} // namespace Ovrana
