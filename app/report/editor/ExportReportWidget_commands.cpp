/*
 * Fills the report editor's unit tool bar and menus and carries out their commands on the current
 * page and the page list. Set-up runs in a fixed order: buildUnitToolBar makes the unit actions,
 * buildMenus reuses them and makes the rest, and connectCommands wires the latter to slots. Unit
 * commands create a cell, place it by the page's selection and settle picture links; page commands
 * build an entry and hand it to the entry container. Cells and entries that find no place are
 * deleted here. Template commands first test that a template loads and only then change pages,
 * since a page once emptied cannot be brought back.
 */
#include "app/report/editor/ExportReportWidget.h"

#include "app/control/collection/TakedCollection.h"
#include "app/control/takedMaterial/TakedMaterial.h"
#include "app/report/editor/ChooseTemplateDialog.h"
#include "app/report/editor/ConfigUI.h"
#include "app/report/editor/EntryView.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/editor/ReportEditorResources.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/editor/ReportTemplateSettingWidget.h"
#include "app/report/editor/SaveAsTemplateDialog.h"
#include "app/report/editor/ToolBarWidget.h"
#include "app/report/model/ContentPageEntryItem.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/CurveChartItem.h"
#include "app/report/model/DeviceInfoItemV2.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/model/ExpertMeasureItemV2.h"
#include "app/report/model/GlobalMeasureItemV2.h"
#include "app/report/model/HistogramChartItem.h"
#include "app/report/model/InstrumentInfoItemV2.h"
#include "app/report/model/LogoItem.h"
#include "app/report/model/NoteItem.h"
#include "app/report/model/PictureUnitItem.h"
#include "app/report/model/PictureUnitItemV2.h"
#include "app/report/model/RadiometricCellItem.h"
#include "app/report/model/ReportCellItemWithLinkedPic.h"
#include "app/report/model/ReportLineItemObj.h"
#include "app/report/model/ReportScene.h"
#include "app/report/model/TempDiffTableItem.h"
#include "app/report/model/TempResTableItem.h"
#include "app/report/model/TextAnnotationItem.h"
#include "app/report/model/TextUnitItem.h"
#include "app/report/output/ReportGenerator.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/CToolPushButton.h"
#include "platform/tesselcontrol/ModalRun.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QStackedWidget>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtDebug>

#include <algorithm>

namespace Ovrana {

namespace {

const char *const ToolBarPictures = ":/Editor/ExportReportWidget/Images/ExportReportWidget/toolBar/";
const char *const ButtonPictures = ":/Editor/Button/Images/Button/";
// Counts content pages only, blank ones included; contentPageLimitReached refuses the next page
// once the list holds this many.
constexpr int ContentPageLimit = 256;
// Long enough to be read; a notice that stays would outlive the editor.
constexpr int SavedMessageTimeOutMs = 4000;

// Joins prefix, name and a state suffix into the picture path, so the prefix has to end in a
// slash. Without the "_dis" picture Qt derives the disabled look from the normal one.
QIcon toolIcon(const char *prefix, const char *name, bool withDisabled)
{
    QIcon icon;
    const QString base = QLatin1String(prefix) + QLatin1String(name);
    icon.addFile(base + QStringLiteral("_nor.svg"), QSize(32, 32), QIcon::Normal, QIcon::Off);
    if (withDisabled)
        icon.addFile(base + QStringLiteral("_dis.svg"), QSize(32, 32), QIcon::Disabled, QIcon::Off);
    return icon;
}

// Gathers the cells row by row into a new list, empty for a null page. The list is a snapshot:
// once a cell of the page is deleted, its pointer in an older list is stale.
QList<ReportCellItem *> cellsOfPage(const ReportPageItemObj *page)
{
    QList<ReportCellItem *> cells;
    if (!page)
        return cells;
    for (ReportLineItemObj *line : page->lines())
        cells += line->cells();
    return cells;
}

// First in row order, then by place within the row; null when the page is null or has no such
// cell. This order decides which cell inherits a role in deleteSelectedCells.
RadiometricCellItem *firstRadiometricCell(const ReportPageItemObj *page)
{
    for (ReportCellItem *cell : cellsOfPage(page)) {
        if (auto *radiometric = dynamic_cast<RadiometricCellItem *>(cell))
            return radiometric;
    }
    return nullptr;
}

} // namespace

// ---- tool bar and menus ----

void ExportReportWidget::buildUnitToolBar()
{
    initReportEditorResources();
    ToolBarWidget *toolBar = m_pToolBarWidget;
    if (!toolBar)
        return;

    using Slot = void (ExportReportWidget::*)();
    // One line of a button's drop-down menu: the untranslated key and the slot it runs.
    struct Entry
    {
        const char *key;
        Slot slot;
    };
    // Makes one button in one of two shapes. With a menu title it opens a menu built from the
    // entries and the slot argument is not used; without one the entries are ignored and the
    // action runs the slot.
    const auto addButton = [this, toolBar](const char *key, const char *prefix, const char *picture,
                                           bool withDisabled, const char *menuTitle,
                                           const QList<Entry> &entries, Slot slot) -> QAction * {
        auto *button = new TesselControl::CToolPushButton(this);
        button->setFixedSize(32, 32);
        button->setIconSize(QSize(32, 32));
        QAction *action = toolBar->addWidget(button);
        // Icon, texts and menu go on the action rather than the button, because buildMenus shows
        // the same actions again in the unit submenu.
        action->setIcon(toolIcon(prefix, picture, withDisabled));
        // The callers mark the keys with QT_TR_NOOP so that the translation tools can collect
        // them; the lookup itself happens here.
        action->setToolTip(tr(key));
        action->setText(tr(key));
        if (menuTitle) {
            button->setPopupMode(QToolButton::InstantPopup);
            auto *menu = new TesselControl::CMenu(this);
            menu->setTitle(tr(menuTitle));
            for (const Entry &entry : entries)
                connect(menu->addAction(tr(entry.key)), &QAction::triggered, this, entry.slot);
            action->setMenu(menu);
            // Menus are recorded in creation order, which lets the add-page menu be taken off the
            // end again right after it is made.
            m_unitMenus.append(menu);
        } else {
            connect(action, &QAction::triggered, this, slot);
        }
        return action;
    };

    m_unitActions.clear();
    m_unitMenus.clear();
    // Each call adds a button and yields its action, so the written order matters. Since C++17 the
    // operands of << are evaluated from left to right, which keeps the tool bar and the action
    // list in the same order.
    m_unitActions << addButton(QT_TR_NOOP("TextUnitdwNzrAODcb"), ToolBarPictures, "icon_text_unit", true, nullptr, {},
                               &ExportReportWidget::onAddTextUnitItem)
                  << addButton(QT_TR_NOOP("HeatMapUnitDoDsbuotAQ"), ToolBarPictures, "icon_hotPicUnit", true, nullptr, {},
                               &ExportReportWidget::onAddRadiometricCellItem)
                  << addButton(QT_TR_NOOP("ImageUnitTMdjPmfraW"), ToolBarPictures, "icon_picUnit", true, nullptr, {},
                               &ExportReportWidget::onAddPictureCellItem)
                  << addButton(QT_TR_NOOP("TemperatureMeasuremeoeNxENYR"), ButtonPictures, "icon_temp_res", true, nullptr, {},
                               &ExportReportWidget::onAddTempMeasureResTableItem)
                  << addButton(QT_TR_NOOP("TheTextRemarksMRIZhdaCec"), ToolBarPictures, "icon_text_annotation", true, nullptr,
                               {}, &ExportReportWidget::onAddTextAnnotationItem)
                  << addButton(QT_TR_NOOP("AnnotationmbZXFoJNyH"), ButtonPictures, "icon_note", true, nullptr, {},
                               &ExportReportWidget::onAddNoteItem)
                  << addButton(QT_TR_NOOP("TemperatureMeasuremedPYAyjtL"), ToolBarPictures, "icon_tempParam", true,
                               QT_TR_NOOP("TemperatureMeasuremedPYAyjtL"),
                               {{QT_TR_NOOP("GlobalTemperatureMeaqtUaepwX"), &ExportReportWidget::onAddGlobalMeasureItem},
                                {QT_TR_NOOP("ExpertTemperatureMeauLYJtgMv"), &ExportReportWidget::onAddExpertMeasureItem}},
                               nullptr)
                  << addButton(QT_TR_NOOP("InformationUnitFhtPLroZLI"), ToolBarPictures, "icon_infoUnit", true,
                               QT_TR_NOOP("InformationUnitFhtPLroZLI"),
                               {{QT_TR_NOOP("InstrumentInformatioSOxTxMai"), &ExportReportWidget::onAddInstrumentItem},
                                {QT_TR_NOOP("EquipmentInformationxxQdFXbB"), &ExportReportWidget::onAddDeviceInfoItem}},
                               nullptr)
                  << addButton(QT_TR_NOOP("TemperatureCurvetpRaHRmPvmtt"), ToolBarPictures, "icon_statictisPicUnit", true,
                               QT_TR_NOOP("TheGraphUnitxUcbrtXSe"),
                               {{QT_TR_NOOP("GrayHistogramPaRPwLlfzV"), &ExportReportWidget::onAddHistogramChartItem},
                                {QT_TR_NOOP("TemperatureCurvetpRaHRmPvmtt"), &ExportReportWidget::onAddCurveChartItem}},
                               nullptr)
                  << addButton(QT_TR_NOOP("TemperatureDifferencQANHjNH"), ToolBarPictures, "icon_tempDiff", true, nullptr, {},
                               &ExportReportWidget::onAddTempDifferentTable)
                  << addButton(QT_TR_NOOP("TheLogoDdNvwqItqY"), ToolBarPictures, "icon_logoUnit", true, nullptr, {},
                               &ExportReportWidget::onAddLogoItem);

    toolBar->addSeparator();
    // Kept in its own member and not in the unit list, so it does not turn up in the unit submenu
    // either.
    m_addPageAction = addButton(QT_TR_NOOP("ANewPageVmvaKlxPBK"), ToolBarPictures, "icon_addPage", false, QT_TR_NOOP("ANewPage"),
                                {{QT_TR_NOOP("BlankPagesIqgddfjjxK"), &ExportReportWidget::onAddBlankPage},
                                 {QT_TR_NOOP("ContentPageCCPCRbKUtr"), &ExportReportWidget::onAddPageWithTemplate}},
                                nullptr);
    // The add-page button is no unit button: it stays usable on every page.
    m_unitMenus.removeLast();
    toolBar->addSeparator();
    m_modifyTemplateAction = addButton(QT_TR_NOOP("ModifyReportTemplatejDMHlrPH"), ToolBarPictures, "icon_templateSelect", false,
                                       nullptr, {}, &ExportReportWidget::onModifyReportTemplate);
}

// Needs the primary and secondary menus to exist, as they are used unchecked, and the unit actions
// to be filled in by buildUnitToolBar. The actions made here have to exist before connectCommands
// runs.
void ExportReportWidget::buildMenus()
{
    // Cell context menu of the scene.
    m_cellContextMenu = new TesselControl::CMenu(this);
    m_setChiefCellAction = m_cellContextMenu->addAction(tr("SetToMasteraJqzDMQoNx"));
    m_setChiefCellAction->setData(0);
    m_deleteCellAction = m_cellContextMenu->addAction(tr("DeletingAReportUnitqmtyTSHMMu"));
    m_setChiefCellAction->setEnabled(false);
    m_deleteCellAction->setEnabled(false);
    if (m_scene)
        m_scene->setContextMenu(m_cellContextMenu);

    // New-page menu; the page list finds it by its menu action's data 0.
    m_newPageMenu = new TesselControl::CMenu(this);
    m_newPageMenu->setTitle(tr("ANewPage"));
    m_newPageMenu->menuAction()->setData(0);
    m_addCoverPageAction = m_newPageMenu->addAction(tr("TheCoverPagekICbwtNWrg"));
    // The page type stored in an action's data tells the page kinds apart without relying on the
    // translated text.
    m_addCoverPageAction->setData(int(PageListItemType::CoverEntry));
    m_addSummaryPageAction = m_newPageMenu->addAction(tr("SummaryPageYqpmBgbduR"));
    m_addSummaryPageAction->setData(int(PageListItemType::SummaryEntry));
    m_addContentPageAction = m_newPageMenu->addAction(tr("ContentPageCCPCRbKUtr"));
    m_addContentPageAction->setData(int(PageListItemType::ContentEntry));
    m_addAppendixPageAction = m_newPageMenu->addAction(tr("TheAppendixOnPageClDleEvaGt"));
    m_addAppendixPageAction->setData(int(PageListItemType::AppendixEntry));
    // Carries no page type, although onAddBlankPage also makes a content page entry.
    m_addBlankPageAction = m_newPageMenu->addAction(tr("BlankPagesIqgddfjjxK"));
    // Cover, summary and appendix start out disabled, while content and blank pages can be asked
    // for from the start. onDeleteSelectedEntryItem enables one of the three again when no page of
    // its type is left, and onModifyReportTemplate enables them together.
    m_addCoverPageAction->setEnabled(false);
    m_addSummaryPageAction->setEnabled(false);
    m_addAppendixPageAction->setEnabled(false);

    // One action shared by the page-list, page context and secondary menus, so enabling or
    // disabling it once takes effect in all of them.
    m_deletePageAction = new QAction(tr("DeleteThePageokyTZzoiBS"), this);

    // May be null; the menus below then go without a switch entry.
    QMenu *switchMenu = templateSwitchMenu();

    auto *viewMenu = new TesselControl::CMenu(this);
    viewMenu->setTitle(tr("ANewPage"));
    // The same submenu object hangs in four menus. addMenu takes no ownership of an existing menu,
    // so it lives as long as this widget, and a change to one of its actions shows in each place.
    viewMenu->addMenu(m_newPageMenu);
    if (m_pEntryView)
        m_pEntryView->setViewMenu(viewMenu);

    auto *pageListMenu = new TesselControl::CMenu(this);
    pageListMenu->addMenu(m_newPageMenu);
    pageListMenu->addAction(m_deletePageAction);

    m_pageContextMenu = new TesselControl::CMenu(this);
    m_pageContextMenu->addMenu(m_newPageMenu);
    m_pageContextMenu->addAction(m_deletePageAction);
    if (switchMenu)
        m_pageContextMenu->addMenu(switchMenu);
    m_saveAsTemplateAction = m_pageContextMenu->addAction(tr("SaveAsATemplateVJKEhjUUWj"));
    m_saveAsTemplateAction->setObjectName(QStringLiteral("pSaveTemplateItem"));

    if (EntryContainer *container = entryContainer()) {
        container->setPageListMenu(pageListMenu);
        container->setContextMenu(m_pageContextMenu);
    }

    m_quitAction = new QAction(tr("Quit"), this);
    m_exportAction = new QAction(tr("ExportDocumentQcZErtiIMt"), this);
    if (m_pToolBarWidget) {
        if (QToolButton *quit = m_pToolBarWidget->quitButton()) {
            // The icon has to be copied first: setDefaultAction makes the button take its icon
            // from the action, and an action without one would leave the button bare.
            m_quitAction->setIcon(quit->icon());
            quit->setDefaultAction(m_quitAction);
        }
        if (QToolButton *exportButton = m_pToolBarWidget->exportButton())
            exportButton->setDefaultAction(m_exportAction);
    }

    // The main window shows these menus on its title bar, so they hold the very actions of the
    // tool bar and context menus instead of copies, and enabled states stay in step.
    m_primaryMenu->addAction(m_exportAction);
    m_primaryMenu->addSeparator();
    m_primaryMenu->addAction(m_quitAction);

    m_secondaryMenu->addMenu(m_newPageMenu);
    m_secondaryMenu->addAction(m_deletePageAction);
    if (switchMenu)
        m_secondaryMenu->addMenu(switchMenu);
    m_secondaryMenu->addAction(m_saveAsTemplateAction);
    m_secondaryMenu->addSeparator();
    auto *unitMenu = new TesselControl::CMenu(this);
    unitMenu->setTitle(tr("AddTheUnitQyqiHVoBzp"));
    // Copies the list as it stands now, so actions added to m_unitActions later would not appear.
    // Units that open a drop-down in the tool bar appear here as submenus.
    unitMenu->addActions(m_unitActions);
    m_secondaryMenu->addMenu(unitMenu);
    m_secondaryMenu->addAction(m_deleteCellAction);
}

// To be called once, after buildMenus: the plain connections below are not unique, and a second
// call would make one click run its command twice. The store, the template panel and the generator
// may still be null here and are wired only when present.
void ExportReportWidget::connectCommands()
{
    connect(m_setChiefCellAction, &QAction::triggered, this, &ExportReportWidget::onSetChiefCell);
    connect(m_deleteCellAction, &QAction::triggered, this, &ExportReportWidget::onDeleteSelectedItem);
    connect(m_addCoverPageAction, &QAction::triggered, this, &ExportReportWidget::onAddCoverPage);
    connect(m_addSummaryPageAction, &QAction::triggered, this, &ExportReportWidget::onAddSummaryPage);
    connect(m_addContentPageAction, &QAction::triggered, this, &ExportReportWidget::onAddPageWithTemplate);
    connect(m_addAppendixPageAction, &QAction::triggered, this, &ExportReportWidget::onAddAppendixPage);
    connect(m_addBlankPageAction, &QAction::triggered, this, &ExportReportWidget::onAddBlankPage);
    connect(m_deletePageAction, &QAction::triggered, this, &ExportReportWidget::onDeleteSelectedEntryItem);
    connect(m_saveAsTemplateAction, &QAction::triggered, this, &ExportReportWidget::onSavaAsTemplate);
    connect(m_quitAction, &QAction::triggered, this, &ExportReportWidget::onQuitReportExportWidget);
    connect(m_exportAction, &QAction::triggered, this, &ExportReportWidget::onExportDocument);
    if (m_pAddPageBtn)
        connect(m_pAddPageBtn, &QPushButton::clicked, this, &ExportReportWidget::onAddBlankPage);
    // Unique: the set-up of the store and the generator may wire them too.
    if (m_templateMgr)
        connect(m_templateMgr, &ReportTemplateMgr::signalReportTemplateSelected, this,
                &ExportReportWidget::onReportTemplateSelected, Qt::UniqueConnection);
    // A choice in the template panel takes the same slot as one reported by the store, so both ask
    // the user before the page is replaced.
    if (m_pTemplateSettingWidget)
        connect(m_pTemplateSettingWidget, &ReportTemplateSettingWidget::signalReportTemplateSelected, this,
                &ExportReportWidget::onReportTemplateSelected, Qt::UniqueConnection);
    if (m_reportGenerator) {
        connect(m_reportGenerator, &ReportGenerator::signalGeneOnePageFinished, this,
                &ExportReportWidget::onGenerateOnePageFinished, Qt::UniqueConnection);
        connect(m_reportGenerator, &ReportGenerator::signalEndGenerateReport, this,
                &ExportReportWidget::onGenerateReportFinished, Qt::UniqueConnection);
        connect(m_reportGenerator, &ReportGenerator::signalWriteProgress, this,
                &ExportReportWidget::onWriteReportProgress, Qt::UniqueConnection);
    }
}

// ---- units ----

bool ExportReportWidget::insertCellIntoPage(ReportPageItemObj *page, ReportCellItem *cell)
{
    // Never deletes the cell: on false it still belongs to the caller, who has to free it.
    if (!page || !cell)
        return false;
    const QList<ReportCellItem *> selected = page->selectedCells();
    // Position -1 stands for the end of the row; together with row 0 this is what an empty page
    // gets.
    int line = 0;
    int position = -1;
    if (selected.isEmpty()) {
        const QList<ReportLineItemObj *> lines = page->lines();
        // Searches upwards from the bottom and stops before row 0, which is the fallback anyway.
        // With cells in rows 0 and 2 of four, row 3 is passed over and row 2 is taken. A page
        // without rows skips the loop.
        for (int i = lines.size() - 1; i > 0; --i) {
            if (!lines.at(i)->cells().isEmpty()) {
                line = i;
                break;
            }
        }
    } else {
        ReportCellItem *anchor = selected.last();
        line = page->lineIndexOf(anchor);
        // A selected cell that stands in no row gives no place to insert after, so nothing is
        // added.
        if (line < 0)
            return false;
        // With the anchor at index 1 of its row the new cell goes to index 2, and the cells behind
        // it move on.
        position = page->indexInLine(anchor) + 1;
    }
    // The fit is tested before anything is touched, so a refusal leaves both the page and the
    // user's selection as they were.
    if (!page->canInsertCell(cell, position, line) || !page->insertCell(cell, position, line))
        return false;
    // Only the old selection is cleared here. Selecting the new cell is left to the callers,
    // because a radiometric cell must first be given its roles.
    for (ReportCellItem *other : selected)
        other->setSelected(false);
    // A page without a link source leaves the cell unlinked; adoptRadiometricCell links it when a
    // radiometric cell is added later.
    if (auto *linked = dynamic_cast<ReportCellItemWithLinkedPic *>(cell)) {
        if (RadiometricCellItem *source = page->currentRadiometricCell())
            linked->setLinkedPic(source);
    }
    return true;
}

// To be called after the cell is in the page. Roles that are already taken stay where they are, so
// a second radiometric cell changes neither the source nor the main cell.
void ExportReportWidget::adoptRadiometricCell(ReportPageItemObj *page, RadiometricCellItem *cell)
{
    if (!page || !cell)
        return;
    if (!page->currentRadiometricCell())
        page->setCurrentRadiometricCell(cell);
    // The main-cell role exists on content pages only; on other pages the cell can become link
    // source and nothing more.
    if (auto *content = qobject_cast<ContentPageItemObj *>(page)) {
        if (!content->mainRadiometricCell())
            content->setMainRadiometricCell(cell);
    }
    for (ReportCellItem *other : cellsOfPage(page)) {
        auto *linked = dynamic_cast<ReportCellItemWithLinkedPic *>(other);
        // Existing links are kept. An unlinked cell is tied to the new cell even when the page
        // already has another source.
        if (linked && !linked->linkedPic())
            linked->setLinkedPic(cell);
    }
}

// As with insertCellIntoPage, the caller keeps the cell on false. On success it ends up as the
// newly selected cell, so the next unit is placed right after it.
bool ExportReportWidget::insertCellIntoCurrentPage(ReportCellItem *cell)
{
    ReportPageItemObj *page = currentPage();
    if (!page || !cell || !insertCellIntoPage(page, cell))
        return false;
    cell->setSelected(true);
    return true;
}

// Takes over the cell, which must not be null: it ends up either in the page or deleted, so
// callers must not use the pointer afterwards.
void ExportReportWidget::addUnitCell(ReportCellItem *cell, bool givePage)
{
    ReportPageItemObj *page = currentPage();
    if (!page) {
        delete cell;
        return;
    }
    // The panel learns its page before the insertion and selection that follow. With givePage
    // false the cell is not even asked for its panel.
    if (givePage && cell->configUI())
        cell->configUI()->setPage(page);
    // A unit that does not fit is simply not added.
    if (!insertCellIntoCurrentPage(cell))
        delete cell;
}

void ExportReportWidget::onAddTextUnitItem()
{
    // The page is tested before the cell is built, here and in the other unit slots. The text unit
    // is the one that passes false and does not have its panel given the page.
    if (currentPage())
        addUnitCell(new TextUnitItem(64, 3, 1), false);
}

// Does not go through addUnitCell, because the roles have to be settled between inserting the cell
// and selecting it.
void ExportReportWidget::onAddRadiometricCellItem()
{
    ReportPageItemObj *page = currentPage();
    if (!page)
        return;
    auto *cell = new RadiometricCellItem(32, 9);
    if (cell->configUI())
        cell->configUI()->setPage(page);
    if (!insertCellIntoPage(page, cell)) {
        delete cell;
        return;
    }
    adoptRadiometricCell(page, cell);
    // Selected last, so whatever reacts to the selection already finds the link source, the main
    // cell and the links in place.
    cell->setSelected(true);
}

void ExportReportWidget::onAddTextAnnotationItem()
{
    if (currentPage())
        addUnitCell(new TextAnnotationItem);
}

void ExportReportWidget::onAddNoteItem()
{
    if (currentPage())
        addUnitCell(new NoteItem);
}

void ExportReportWidget::onAddHistogramChartItem()
{
    if (currentPage())
        addUnitCell(new HistogramChartItem(32, 9));
}

void ExportReportWidget::onAddCurveChartItem()
{
    if (currentPage())
        addUnitCell(new CurveChartItem(64, 10));
}

void ExportReportWidget::onAddTempDifferentTable()
{
    if (currentPage())
        addUnitCell(new TempDiffTableItem(64, 1));
}

void ExportReportWidget::onAddTempMeasureResTableItem()
{
    if (currentPage())
        addUnitCell(new TempResTableItem);
}

void ExportReportWidget::onAddDeviceInfoItem()
{
    if (currentPage())
        addUnitCell(new DeviceInfoItemV2(7, 4));
}

void ExportReportWidget::onAddInstrumentItem()
{
    if (currentPage())
        addUnitCell(new InstrumentInfoItemV2(1, 2));
}

void ExportReportWidget::onAddPictureCellItem()
{
    if (currentPage())
        addUnitCell(new PictureUnitItemV2(32, 9));
}

void ExportReportWidget::onAddGlobalMeasureItem()
{
    if (currentPage())
        addUnitCell(new GlobalMeasureItemV2(1, 2));
}

void ExportReportWidget::onAddExpertMeasureItem()
{
    if (currentPage())
        addUnitCell(new ExpertMeasureItemV2(1, 2));
}

void ExportReportWidget::onAddLogoItem()
{
    if (currentPage())
        addUnitCell(new LogoItem(25, 2));
}

void ExportReportWidget::deleteSelectedCells(ContentPageItemObj *page)
{
    if (!page)
        return;
    // Both roles are noted while the cells still exist and handed on only after the loop, so a
    // role never passes to a cell that is itself about to be deleted.
    bool mainDeleted = false;
    bool sourceDeleted = false;
    // Pointers in this list can go stale while the loop runs. The test inside compares addresses
    // against a fresh list from the page, so a dead cell is skipped without being dereferenced.
    const QList<ReportCellItem *> selected = page->selectedCells();
    for (ReportCellItem *cell : selected) {
        // A colour bar dies with its radiometric cell: touch only cells still
        // in a row of the page.
        if (!cellsOfPage(page).contains(cell))
            continue;
        // Has to come before deleteCell, after which the cell can no longer be asked. The flags
        // only ever turn true, so one match among several deleted cells is enough.
        if (auto *radiometric = dynamic_cast<RadiometricCellItem *>(cell)) {
            mainDeleted = mainDeleted || radiometric->isMain();
            sourceDeleted = sourceDeleted || page->currentRadiometricCell() == radiometric;
        }
        page->deleteCell(cell);
    }
    // With A, B and C in the page, A holding both roles, deleting A and B passes both to C. When
    // no radiometric cell is left this is null and the lost roles are cleared.
    RadiometricCellItem *first = firstRadiometricCell(page);
    if (mainDeleted)
        page->setMainRadiometricCell(first);
    // The roles are handed on separately: when only the source was deleted, the main cell stays as
    // it is.
    if (sourceDeleted)
        page->setCurrentRadiometricCell(first);
}

void ExportReportWidget::onDeleteSelectedItem()
{
    // The cast gives null for no page or a page of another kind, and deleteSelectedCells then does
    // nothing.
    deleteSelectedCells(qobject_cast<ContentPageItemObj *>(currentPage()));
}

void ExportReportWidget::onSetChiefCell()
{
    auto *page = qobject_cast<ContentPageItemObj *>(currentPage());
    if (!page)
        return;
    const QList<ReportCellItem *> selected = page->selectedCells();
    // The choice must be unambiguous, so no selection or several cells change nothing. A cell that
    // reports another type code is refused even if the cast below would accept it.
    if (selected.size() != 1 || selected.first()->itemTypeCode() != RadiometricCellItem::Code)
        return;
    if (auto *cell = dynamic_cast<RadiometricCellItem *>(selected.first()))
        page->setMainRadiometricCell(cell);
}

// ---- pages ----

void ExportReportWidget::showEditingPage()
{
    // Index 1 is the empty page and index 0 the page view. The page-adding commands call this
    // first so that the new page becomes visible.
    if (m_pStackedWidget && m_pStackedWidget->currentIndex() == 1)
        m_pStackedWidget->setCurrentIndex(0);
}

// False without a container too, so callers test for the container themselves. With 255 content
// pages one more is allowed; with 256 the message appears and the caller has to stop. Cover,
// summary and appendix pages do not count.
bool ExportReportWidget::contentPageLimitReached()
{
    EntryContainer *container = entryContainer();
    if (!container || container->entriesOfType(PageListItemType::ContentEntry).size() < ContentPageLimit)
        return false;
    showTip(tr("TheNumberOfPagesReacdKgLnecV"), tr("ContentPageLimitIsPlxYiUWCST").arg(ContentPageLimit), 2, 1);
    return true;
}

// Takes over the entry: on false it has been deleted and the pointer must not be used again. There
// is no message, so callers test the content page limit beforehand.
bool ExportReportWidget::insertAndSelectEntry(EntryItem *entry, int position)
{
    EntryContainer *container = entryContainer();
    if (!container || !container->insertEntry(position, entry)) {
        delete entry;
        return false;
    }
    container->selectEntry(entry, true);
    return true;
}

void ExportReportWidget::onAddCoverPage()
{
    showEditingPage();
    EntryContainer *container = entryContainer();
    if (!container)
        return;
    // Null means that no cover was made, and the selection then stays where it is.
    if (EntryItem *entry = generateCoverPage())
        container->selectEntry(entry, true);
}

void ExportReportWidget::onAddSummaryPage()
{
    showEditingPage();
    // Unlike the cover, the returned entry is not selected here; the same goes for the appendix.
    generateSummaryPage();
}

void ExportReportWidget::onAddAppendixPage()
{
    showEditingPage();
    generateAppendixPage();
}

void ExportReportWidget::onAddPageWithTemplate()
{
    showEditingPage();
    EntryContainer *container = entryContainer();
    if (!container || contentPageLimitReached())
        return;
    // A page half read from a template that cannot be read would be added
    // without a word.
    const QString title = templateChoice().templateName;
    // Tested before the page is created, so a refusal leaves nothing to undo and the load below
    // needs no check of its own.
    if (!templateLoadsOrSay(title, tr("TheTemplate%1CouldNotBeReadNoPageWasAdded"),
                            tr("TheTemplate%1IsGoneNoPageWasAdded")))
        return;
    auto *page = new ContentPageItemObj;
    // Emptied before the load so that the page holds the template's cells alone.
    page->clearCells();
    loadTemplateInto(title, page);
    auto *entry = new ContentPageEntryItem(page);
    // An empty list is given -1. Otherwise the page follows the current entry, so index 2 gives 3,
    // and without a current entry it goes to the front.
    int position = -1;
    if (container->count() > 0)
        position = m_currentEntry ? container->indexOfEntry(m_currentEntry) + 1 : 0;
    insertAndSelectEntry(entry, position);
}

void ExportReportWidget::onAddBlankPage()
{
    showEditingPage();
    EntryContainer *container = entryContainer();
    if (!container || contentPageLimitReached())
        return;
    auto *entry = new ContentPageEntryItem(new ContentPageItemObj);
    setEntryToolTip(entry, tr("ThereIsNoHeatcOvjWepmcj"));
    // The place follows the selection here, not the current entry as in onAddPageWithTemplate:
    // after the last selected entry, or at the front when none is selected.
    const QList<EntryItem *> selected = container->selectedEntries();
    int position = 0;
    if (selected.isEmpty())
        qWarning("no entryItems has selected");
    else
        position = container->indexOfEntry(selected.last()) + 1;
    insertAndSelectEntry(entry, position);
}

void ExportReportWidget::onDeleteSelectedEntryItem()
{
    // The question comes first, and the selection is read only once it is answered, so pages added
    // or removed meanwhile cannot leave old pointers behind.
    if (!askYesNo(1, tr("AreYouSureYouWantToDCGmTBKTB"), tr("DeletedPageDataCannoTkfVBGlJ")))
        return;
    EntryContainer *container = entryContainer();
    if (!container)
        return;
    const QList<EntryItem *> selected = container->selectedEntries();
    if (selected.isEmpty())
        return;
    // Both indexes are taken before any entry leaves, because they refer to the list as it was;
    // the choice of the next page below converts them.
    const int last = container->indexOfEntry(selected.last());
    const int first = container->indexOfEntry(selected.first());

    QList<EntryItem *> taken;
    for (EntryItem *entry : selected) {
        // The index is looked up anew for each entry, since every removal moves the later ones
        // forward. Only entries really taken are counted.
        if (EntryItem *out = container->takeEntryAt(container->indexOfEntry(entry)))
            taken.append(out);
    }
    const int count = taken.size();

    // An action comes back only when no page of its type remains; deleting content pages leaves
    // these three as they were.
    if (m_addCoverPageAction && !container->hasEntryOfType(PageListItemType::CoverEntry))
        m_addCoverPageAction->setEnabled(true);
    if (m_addSummaryPageAction && !container->hasEntryOfType(PageListItemType::SummaryEntry))
        m_addSummaryPageAction->setEnabled(true);
    if (m_addAppendixPageAction && !container->hasEntryOfType(PageListItemType::AppendixEntry))
        m_addAppendixPageAction->setEnabled(true);

    // The page that followed the deleted block has moved forward by the number taken. With pages 2
    // and 3 of six deleted, old page 4 now stands at 3 - 2 + 1 = 2. With 4 and 5 deleted, index 4
    // is past the end, and page 3 before the block is selected.
    if (EntryItem *next = container->entryAt(last - count + 1)) {
        container->selectEntry(next, true);
    } else if (EntryItem *previous = container->entryAt(first - 1)) {
        container->selectEntry(previous, true);
    } else {
        if (m_pWorkPreview)
            m_pWorkPreview->setPage(nullptr);
        m_currentEntry = nullptr;
        if (m_pStackedWidget)
            m_pStackedWidget->setCurrentIndex(1);
        applyEnablingRules();
    }

    // Nothing may show a taken page once it is destroyed.
    for (EntryItem *entry : taken) {
        if (m_currentEntry == entry)
            m_currentEntry = nullptr;
        if (m_scene && entry->page() && m_scene->page() == entry->page() && m_pWorkPreview)
            m_pWorkPreview->setPage(nullptr);
    }
    // The container gave these entries up in takeEntryAt, so they are freed here, after the view
    // and the current entry have let go of them.
    qDeleteAll(taken);
}

// ---- templates ----

void ExportReportWidget::onModifyReportTemplate()
{
    // Nothing is changed until the dialog is accepted, the template has proved loadable and the
    // user has agreed to the switch; leaving at any of these points keeps the report and the
    // stored choice.
    if (!m_templateMgr)
        return;
    ChooseTemplateDialog dialog(nullptr);
    dialog.showRememberCheck(false);
    dialog.enableContextMenu(true);
    dialog.setModels(coverModel(), templateModel(), templateChoice());
    if (TesselControl::runModal(&dialog) != 1)
        return;
    const ReportTemplateInfo choice = dialog.choice();
    // Every page is rebuilt: a template that cannot be read would leave
    // them without their pictures. No template chosen takes the default.
    if (!choice.templateName.isEmpty()
        && !templateLoadsOrSay(choice.templateName, tr("TheTemplate%1CouldNotBeReadTheReportIsUnchanged")))
        return;

    TesselControl::CModalTipDialog ask;
    ask.setDialogSize(1);
    ask.setDialogModel(4);
    ask.SetConfirmBtnVisible(true);
    ask.SetCancelBtnVisible(true);
    ask.setContentText(tr("SwitchingTheReportTergRgSXDK"));
    if (TesselControl::runModal(&ask) != 1)
        return;

    // The view lets go of its page right after this, because clearing the list below removes the
    // page it may be showing.
    setTemplateChoice(choice);
    if (m_pWorkPreview)
        m_pWorkPreview->setPage(nullptr);
    // The pictures stay, in page-list order, and their pages are built
    // anew; a content page without a picture (a blank page with the user's
    // own cells and texts) is taken out whole and goes back in its place
    // among them.
    QList<ContentStep> contents;
    if (EntryContainer *container = entryContainer()) {
        for (EntryItem *entry : container->entriesOfType(PageListItemType::ContentEntry)) {
            auto *page = qobject_cast<ContentPageItemObj *>(entry->page());
            if (!page)
                continue;
            // Only the picture id is carried over, and the old page goes with the list. Pages with
            // picture 7, no picture and picture 9 become the steps {7}, {0, kept entry} and {9},
            // in that order.
            if (page->mainPictureId() > 0) {
                contents.append(ContentStep{page->mainPictureId(), nullptr});
                continue;
            }
            // The steps have to be copyable, while the entry may have one owner only; the shared
            // pointer to a unique pointer gives both. A step that drops out without running still
            // frees its page with the last copy.
            if (EntryItem *taken = container->takeEntryAt(container->indexOfEntry(entry)))
                contents.append(ContentStep{0, std::make_shared<std::unique_ptr<EntryItem>>(taken)});
        }
        // Runs after the loop, so the kept pages are already out of the list and survive. Cover,
        // summary and appendix pages go as well, which is why their actions are enabled again
        // below.
        container->clearEntries();
    }
    m_currentEntry = nullptr;
    for (QAction *action : {m_addCoverPageAction, m_addSummaryPageAction, m_addAppendixPageAction}) {
        if (action)
            action->setEnabled(true);
    }
    postGenerationSteps(choice, contents);
}

void ExportReportWidget::onReportTemplateSelected(QStandardItem *pTemplateItem)
{
    TesselControl::CModalTipDialog ask(this);
    ask.setDialogSize(1);
    ask.setDialogModel(2);
    ask.SetConfirmBtnVisible(true);
    ask.SetCancelBtnVisible(true);
    ask.setContentTitle(tr("TheTemplateWillBecomcKOCZYhA"));
    ask.setContentText(tr("AfterSwitchingTheCurpGjXIZcA"));
    if (TesselControl::runModal(&ask) != 1)
        return;
    // Read after the question, not before: the modal dialog runs its own event loop, and the
    // current page may have changed meanwhile. A page that is no content page is left alone.
    auto *page = qobject_cast<ContentPageItemObj *>(currentPage());
    if (!page || !pTemplateItem)
        return;

    const QString title = pTemplateItem->text();
    // The page is emptied only for a template that loads whole: there is no
    // undo, and one that cannot be read would leave the page blank.
    if (!templateLoadsOrSay(title, tr("TheTemplate%1CouldNotBeReadThePageIsUnchanged")))
        return;
    // Read before the page is emptied, as the picture has to be put back into the new cells; -1
    // means there was none.
    const int keptId = page->mainPictureId();
    // The page drops its pointer to the main cell before clearCells removes that cell, so it never
    // refers to a dead one.
    page->setMainRadiometricCell(nullptr);
    page->clearCells();
    loadTemplateInto(title, page);

    TakedCollection *collection = reportCollection();
    if (!collection)
        return;
    if (keptId != -1) {
        TakedMaterial *picture = collection->getTakedMaterial(keptId);
        // This template shows its picture in an ordinary picture cell, filled through the file
        // path, while the others take the picture in their main radiometric cell. Only the first
        // picture cell is filled.
        if (title == builtinTitle(QStringLiteral("LargeCommon"))) {
            const QList<ReportCellItem *> cells = page->cellsOfType(ReportItemType::Picture);
            if (auto *cell = cells.isEmpty() ? nullptr : dynamic_cast<PictureUnitItem *>(cells.first())) {
                if (!picture)
                    return;
                cell->setPicturePath(QString::fromStdString(picture->fullPath()));
            }
            // No radiometric cell takes the picture here, so the id is noted on the page itself;
            // the next switch reads it back from there.
            page->setMainPictureId(keptId);
        } else {
            RadiometricCellItem *main = page->mainRadiometricCell();
            if (main && picture)
                main->setTakedMaterial(picture);
            if (!main && picture) {
                // The page keeps its picture for the next template.
                page->setMainPictureId(keptId);
                TesselControl::CNomalMessage::showInWindow(
                    this, 2, tr("TheTemplate%1HasNoThermalPictureCellThePictureIsKept").arg(title), 0);
            }
            if (m_currentEntry) {
                const bool shown = main && main->hasPicture();
                // The tip is the file name up to its first dot, so "IR_01.a.jpg" gives "IR_01".
                // When the main cell shows no picture, the tip says that there is no thermal
                // picture.
                setEntryToolTip(m_currentEntry,
                                shown ? QFileInfo(QString::fromStdString(picture->fullPath()))
                                            .fileName()
                                            .split(QLatin1Char('.'))
                                            .first()
                                      : tr("ThereIsNoHeatcOvjWepmcj"));
            }
        }
    }
    // Comes last, so the panel is updated from the page with its new cells and picture already in
    // place.
    updateTemplatePanel(page);
}

// Both texts need a %1, which takes the template's title. The test itself changes nothing, so
// callers run it before they touch a page.
bool ExportReportWidget::templateLoadsOrSay(const QString &title, const QString &unchangedText,
                                            const QString &goneText)
{
    // Without a store no template counts as loadable, and the user is told so as well.
    if (m_templateMgr && m_templateMgr->templateLoads(title))
        return true;
    // The second wording is used only when the caller gave one and the store no longer knows the
    // title. A template that is still listed but does not load gets the first.
    const bool gone = !goneText.isEmpty() && m_templateMgr && !m_templateMgr->hasTemplate(title);
    showTip(tr("TemplateNotApplied"), (gone ? goneText : unchangedText).arg(title),
            TesselControl::CModalTipDialog::WarningModel, TesselControl::CModalTipDialog::NormalSize);
    return false;
}

void ExportReportWidget::onSavaAsTemplate()
{
    saveAsTemplate(currentPage());
}

void ExportReportWidget::saveAsTemplate(ReportPageItemObj *page)
{
    // A null page is allowed, as onSavaAsTemplate passes the current page on without testing it.
    if (!page || !m_templateMgr)
        return;
    SaveAsTemplateDialog dialog(nullptr);
    dialog.setTemplateModel(m_templateMgr->templateModel());
    // Rendered before the dialog opens, so the preview shows the page as it was when the command
    // was given.
    dialog.setThumbnail(page->render());
    if (TesselControl::runModal(&dialog) != 1)
        return;
    // The page is written only after a name was accepted; a cancelled dialog leaves the store
    // untouched.
    if (!m_templateMgr->saveTemplate(dialog.templateName(), page)) {
        // The store kept the old files; never report this as saved.
        showTip(tr("SaveFailedNJOLQ1E0"), QString(), 2, 0);
        return;
    }
    // Inside the editor's window, so that it goes with it; it closes itself.
    if (!TesselControl::CNomalMessage::showInWindow(this, 0, tr("TemplateSavedSuccessfully"), SavedMessageTimeOutMs))
        qWarning() << "pNomalMessage is null.";
}

} // namespace Ovrana
