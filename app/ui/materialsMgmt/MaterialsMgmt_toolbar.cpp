// The library tool bar and the filter panel inside the tab: building them
// and their connections.
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/ui/materialsMgmt/FilterStateWidget.h"
#include "app/ui/materialsMgmt/MgmtToolBar.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"

#include <QGridLayout>
#include <QTabBar>
#include <QTabWidget>

namespace Ovrana {

// Creates the tool bar and the filter panel. It has to run before connectToolBarAndFilter, which
// uses both as senders, and needs m_listModel to exist already for the connections at its end.
void MaterialsMgmt::initToolBarAndFilter(bool hasLibrary)
{
    m_toolBar = new MgmtToolBar(this);
    m_toolBar->initToolBar();
    // Its buttons must not set the main window's least width.
    m_toolBar->setSizePolicy(QSizePolicy::Ignored, m_toolBar->sizePolicy().verticalPolicy());
    toolBarTabWidget->insertTab(0, m_toolBar, QString());
    m_toolBar->setVisible(hasLibrary);
    toolBarTabWidget->setCurrentIndex(0);
    // With its tab bar hidden the tab widget is just a stack of pages, so the user cannot switch
    // pages by hand.
    toolBarTabWidget->tabBar()->hide();

    m_filterPanel = new FilterStateWidget(this);
    m_filterPanel->initPanel();
    // A layout built with a widget as parent installs itself there, and adding the panel makes
    // FilterWidget its parent and owner.
    auto *filterLayout = new QGridLayout(FilterWidget);
    filterLayout->setContentsMargins(0, 0, 0, 0);
    filterLayout->addWidget(m_filterPanel);
    FilterWidget->hide();

    // The model reports one name at a time while the panel takes a list, hence the lambda. The
    // panel as context ends the connection when it is destroyed.
    connect(m_listModel, &MaterialInfoListModel::signalInstrumentAdded, m_filterPanel,
            [this](std::string name) { m_filterPanel->addInstrumentNames({name}); });
    connect(m_listModel, &MaterialInfoListModel::signalInstrumentRemoved, m_filterPanel,
            [this](std::string name) { m_filterPanel->removeInstrumentNames({name}); });
}

// Call it once: a second call would connect the same slots again and run them twice for each
// signal.
void MaterialsMgmt::connectToolBarAndFilter()
{
    connect(m_collectionColumn, &MgmtTabPreview::signalControlAllOrCustomShow, m_toolBar,
            &MgmtToolBar::onControlSystemShow);
    connect(m_toolBar, &MgmtToolBar::signalMaterialsLeaded, this, &MaterialsMgmt::onLead);
    connect(m_toolBar, &MgmtToolBar::signalFilterStateChanged, this, &MaterialsMgmt::onChangeFilterWidgetShowState);
    connect(m_toolBar, &MgmtToolBar::signalColorTagGroupPreview, this, &MaterialsMgmt::onColorTagGroupPreview);
    connect(m_toolBar, &MgmtToolBar::signalTimeGroupPreview, this, &MaterialsMgmt::onTimeGroupPreview);
    connect(m_toolBar, &MgmtToolBar::signalSortPreview, this, &MaterialsMgmt::onSortPreview);
    connect(m_toolBar, &MgmtToolBar::signalColorTagClicked, this, &MaterialsMgmt::onColorTagClicked);

    connect(m_filterPanel, &FilterStateWidget::signalFilterBtnClicked, this, &MaterialsMgmt::onFilterStatePreview);
    // Filter and reset share one slot.
    connect(m_filterPanel, &FilterStateWidget::signalResetBtnClicked, this, &MaterialsMgmt::onFilterStatePreview);
    connect(m_filterPanel, &FilterStateWidget::signalInvalidInstrument, this,
            [this] { showMessageTip(this, 2, tr("TheInstrumentNameDoeqgZplplS")); });
}

} // namespace Ovrana
