#ifndef APP_REPORT_EDITOR_EXPORTREPORTWIDGET_H
#define APP_REPORT_EDITOR_EXPORTREPORTWIDGET_H

#include "senv/svc/settings/InternationalSetting.h"
#include "senv/svc/settings/ReportTemplateInfo.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QMenu;
class QPushButton;
class QStackedWidget;
class QStandardItem;
class QStandardItemModel;

namespace TesselControl {
class CLabel;
class CMenu;
class CPushButton;
class CScrollArea;
} // namespace TesselControl

namespace Ovrana {

class ConfigUiContentWidget;
class ContentPageItemObj;
class EntryContainer;
class EntryItem;
class EntryView;
class ProgressWidget;
class RadiometricCellItem;
class ReportCellItem;
class ReportEditView;
class ReportGenerator;
class ReportPageItemObj;
class ReportScene;
class ReportTemplateMgr;
class ReportTemplateSettingWidget;
class TakedCollection;
class ToolBarWidget;

// The report editor, shown in place of the main window's tabs while a
// report is edited: page list on the left, the current page in the middle,
// the selected cell's panel on the right, the unit tool bar on top.
class ExportReportWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ExportReportWidget(QWidget *parent = nullptr);
    ~ExportReportWidget() override;

    // Late set-up, once, as a free-time task after construction.
    void initialize();
    bool isInitialized() const;

    // Opening roads; false for an empty list, a rejected template dialog, a
    // missing report collection or a failed add.
    bool openReportForMaterials(const QStringList &paths);
    bool openReportForMaterialIds(const QList<int> &materialIds);
    bool openReportForTakedMaterials(const QList<int> &takedIds);
    // Files of the next opening that are not handed over because they
    // cannot be read, worded as the analysis words them; named once the
    // report is made, with the pictures its parse could not read.
    void noteRefusedPictures(const QString &text) { m_refusedPictures = text; }

    // The menus the main window puts on its title-bar buttons.
    QMenu *primaryMenu() const;
    QMenu *secondaryMenu() const;

    QStandardItemModel *templateModel() const;
    QStandardItemModel *coverModel() const;
    // The template store's choice; the stored one before the store exists.
    ReportTemplateInfo templateChoice() const;
    void setTemplateChoice(const ReportTemplateInfo &choice);

    ReportPageItemObj *currentPage() const;
    EntryItem *currentEntry() const { return m_currentEntry; }

    // A user template got a new title: its bytes and its switch-menu action
    // follow it.
    void renameTemplate(const QString &oldTitle, const QString &newTitle);
    void renameTemplateEntry(const QString &oldTitle, const QString &newTitle) { renameTemplate(oldTitle, newTitle); }

    // True when a page was added, removed or changed since generation.
    bool hasUnsavedChanges();
    // True without edits, else when the user agrees to lose them. An
    // export that ends while the question is open tells its result after
    // it, and only when the user stays.
    bool mayDiscardReport();
    // Ends a running export at once, with nothing half-written put in place
    // and no result tip.
    void cancelExport();

    // Builds the pages for the choice as free-time steps.
    void generatePages(const ReportTemplateInfo &choice);
    // One content page for a picture; the template bytes are shared, never
    // copied. Null when no entry was made.
    EntryItem *generateContentPage(int takedId, const QByteArray &templateBytes, const ReportTemplateInfo &choice);

    // Parts of the editor for its commands and for tests.
    ReportScene *reportScene() const { return m_scene; }
    ReportEditView *reportEditView() const { return m_pWorkPreview; }
    EntryView *entryView() const { return m_pEntryView; }
    EntryContainer *entryContainer() const;
    ToolBarWidget *toolBarWidget() const { return m_pToolBarWidget; }
    ConfigUiContentWidget *configContainer() const { return m_pConfigContainer; }
    ReportTemplateMgr *templateMgr() const { return m_templateMgr; }
    ReportGenerator *reportGenerator() const { return m_reportGenerator; }
    ProgressWidget *progressWidget() const { return m_progressWidget; }
    ReportTemplateSettingWidget *templateSettingWidget() const { return m_pTemplateSettingWidget; }
    QStackedWidget *stackedWidget() const { return m_pStackedWidget; }
    QList<QAction *> unitActions() const { return m_unitActions; }
    QAction *deleteCellAction() const { return m_deleteCellAction; }
    QAction *setChiefCellAction() const { return m_setChiefCellAction; }
    QAction *exportAction() const { return m_exportAction; }
    QAction *quitAction() const { return m_quitAction; }
    // The report collection held by the panel container, or null.
    TakedCollection *reportCollection() const;

    // Modal messages with the widget as parent; the dialog's result.
    int showTip(const QString &title, const QString &text, int model, int size);
    int askYesNo(int size, const QString &title, const QString &text);

    // commands
    // A new unit goes right after the last selected cell, else at the end of
    // the last row holding a cell (row 0 on an empty page); false, with
    // nothing added, when it does not fit there.
    static bool insertCellIntoPage(ReportPageItemObj *page, ReportCellItem *cell);
    bool insertCellIntoCurrentPage(ReportCellItem *cell);
    // A radiometric cell just added becomes link source and main cell where
    // the page has none, and every unlinked linked-picture cell follows it.
    static void adoptRadiometricCell(ReportPageItemObj *page, RadiometricCellItem *cell);
    // Deletes the selected cells; a deleted main or link-source cell hands
    // its role to the first remaining radiometric cell.
    static void deleteSelectedCells(ContentPageItemObj *page);
    void saveAsTemplate(ReportPageItemObj *page);
    // "pdf" or "odt", in any letter case.
    static bool isExportFormat(const QString &filePath);

signals:
    void signalPageGenerateFinished(bool bIsGenerateSuccessed);

public slots:
    void onShowHidePageThumbnail();
    void onCellItemSelectedChanged(Ovrana::ReportCellItem *pCurrentCell, Ovrana::ReportCellItem *pPreviousCell);
    void onPageSelectedChanged();
    void onEntryItemCountChanged(int count);
    void onTempUnitChanged(InternationalSetting::TempUnitEnum previous, InternationalSetting::TempUnitEnum current);
    void onDisUnitChanged(InternationalSetting::MetricSystemEnum previous,
                          InternationalSetting::MetricSystemEnum current);
    void onPageGenerateFinished(bool bIsGenerateSuccessed);
    void onMaterialsBatchParseBegin(std::uint32_t iMaterialsCount);
    void onMaterialParseFinished(std::uint32_t takedID, bool isFailed);
    void onMaterialBatchParseEnd(std::uint32_t iSuccessedCount);
    void onQuitReportExportWidget();

    // commands
    void onAddTextUnitItem();
    void onAddRadiometricCellItem();
    void onAddTextAnnotationItem();
    void onAddNoteItem();
    void onAddHistogramChartItem();
    void onAddCurveChartItem();
    void onAddTempDifferentTable();
    void onAddTempMeasureResTableItem();
    void onAddDeviceInfoItem();
    void onAddInstrumentItem();
    void onAddPictureCellItem();
    void onAddGlobalMeasureItem();
    void onAddExpertMeasureItem();
    void onAddLogoItem();
    void onDeleteSelectedItem();
    void onSetChiefCell();
    void onAddBlankPage();
    void onAddCoverPage();
    void onAddSummaryPage();
    void onAddAppendixPage();
    void onAddPageWithTemplate();
    void onDeleteSelectedEntryItem();
    void onModifyReportTemplate();
    void onReportTemplateSelected(QStandardItem *pTemplateItem);
    void onSavaAsTemplate();
    void onExportDocument();
    void onGenerateOnePageFinished(bool bIsSuccessed);
    void onGenerateReportFinished(bool bIsSuccessed, const QString &filePath);
    void onWriteReportProgress(int done, int total);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // form and set-up (ExportReportWidget.cpp)
    void setupForm();
    void connectEditor();
    void placeShowHideButton();
    // The parts other classes give: template panel, store, generator.
    void createTemplateSettingWidget(QHBoxLayout *layout);
    void giveSceneToTemplatePanel();
    void createTemplateStore();
    void createReportGenerator();
    void connectReportCollection();
    void updateTemplatePanel(ReportPageItemObj *page);
    QMenu *templateSwitchMenu() const;

    // opening (ExportReportWidget_open.cpp)
    // False when the user rejected the template dialog.
    bool confirmTemplateChoice();
    // Report mode on, report collection found; null when missing.
    TakedCollection *prepareReportCollection();
    // `refused` names the files the opening left out.
    bool startParsing(TakedCollection *collection, const QString &refused);

    // unreadable pictures (ExportReportWidget_unreadable.cpp)
    // Pictures whose parse failed and that hold nothing read from their
    // file leave the report collection, so no page is built for them; the
    // notice to give names them after the files refused before the parse.
    QString leaveOutUnreadablePictures();
    // A warning that stays until closed, below the notices already shown.
    void showUnreadableNotice(const QString &text);

    // export (ExportReportWidget_export.cpp)
    // Has the generator export every page into `filePath`, the summary's
    // pictures refreshed first.
    void startExport(const QString &filePath);

    // generation (ExportReportWidget_generate.cpp)
    ProgressWidget *ensureProgressWidget();
    // One content page of a generation: built for the picture `takedId`,
    // or, with `kept`, a page that goes back into the list as it stood.
    struct ContentStep
    {
        int takedId = 0;
        std::shared_ptr<std::unique_ptr<EntryItem>> kept;
    };
    // Posts the steps; the content steps in the order of `contents`.
    void postGenerationSteps(const ReportTemplateInfo &choice, const QList<ContentStep> &contents);
    // The choice with a template that loads whole: one that cannot be read
    // or is gone gives way to the default, and the user is told which; no
    // template at all
    // takes the default without a word.
    ReportTemplateInfo withTemplateThatLoads(const ReportTemplateInfo &choice);
    // Whether pages made from the template would show none of the steps'
    // thermal pictures: it has no cell for one.
    bool templateHidesPictures(const QString &title, const QList<ContentStep> &contents);
    // Whether the template loads whole; says so by name when it does not,
    // with `goneText` when no template has the title any more (when given).
    bool templateLoadsOrSay(const QString &title, const QString &unchangedText,
                            const QString &goneText = QString());
    // Puts a kept entry back after the current one; null when it did not fit.
    EntryItem *restoreContentEntry(EntryItem *entry);
    EntryItem *generateCoverPage();
    EntryItem *generateSummaryPage();
    EntryItem *generateAppendixPage();
    // Ends a generation: progress hidden, baseline taken, first page shown.
    void finishGeneration();
    // An empty content page loaded from the large-common template.
    ContentPageItemObj *newLargeCommonPage();
    // The store's load; false without a store.
    bool loadTemplateInto(const QString &title, ReportPageItemObj *page);
    // After the current entry, else at the end.
    void insertAfterCurrent(EntryItem *entry);
    void setEntryToolTip(EntryItem *entry, const QString &text);
    QHash<ReportPageItemObj *, QByteArray> snapshotPages() const;
    // Whether the page's stream is still its baseline.
    bool isUnedited(ReportPageItemObj *page) const;
    static QByteArray pageStream(ReportPageItemObj *page);
    // The pages unedited when the export began take their streams as the
    // export left them for their baseline.
    void settleExportedPages();
    // `unprinted` names the pictures the written file holds empty.
    void showExportResult(bool succeeded, const QString &filePath, const QString &reason,
                          const QStringList &unprinted);
    QString builtinTitle(const QString &name) const;
    // A copy of the chosen template's bytes, shared by every content step
    // of one generation; empty when the title has no bytes.
    QByteArray templateByteArray(const QString &title) const;

    // selection and enabling (ExportReportWidget_selection.cpp)
    void updateUnitToolBar();
    void updatePageMenus();
    void applyEnablingRules();
    bool currentPageIsContent() const;
    void leaveReport();
    // Every cell of every page in the list.
    void forEachCell(const std::function<void(ReportCellItem *)> &visit) const;

    // commands (ExportReportWidget_commands.cpp)
    void buildUnitToolBar();
    void buildMenus();
    void connectCommands();
    void addUnitCell(ReportCellItem *cell, bool givePage = true);
    // The stack back on the page view when it shows the empty page.
    void showEditingPage();
    // Shows the limit message when the list holds 256 content pages.
    bool contentPageLimitReached();
    // Inserts and selects; a list that is full deletes the entry.
    bool insertAndSelectEntry(EntryItem *entry, int position);

    // form
    QGridLayout *m_pGridLayout = nullptr;
    QFrame *m_pToolBarFrame = nullptr;
    ToolBarWidget *m_pToolBarWidget = nullptr;
    QFrame *m_pPageThumbnailFrame = nullptr;
    EntryView *m_pEntryView = nullptr;
    TesselControl::CLabel *m_pCurIndex = nullptr;
    TesselControl::CLabel *m_pDelimiter = nullptr;
    TesselControl::CLabel *m_pTotalNum = nullptr;
    QFrame *m_pWorkAreaFrame = nullptr;
    QStackedWidget *m_pStackedWidget = nullptr;
    ReportEditView *m_pWorkPreview = nullptr;
    QWidget *m_pEmptyPage = nullptr;
    TesselControl::CLabel *m_pTipLabel = nullptr;
    TesselControl::CLabel *m_pNoPageLabel = nullptr;
    TesselControl::CPushButton *m_pAddPageBtn = nullptr;
    QFrame *m_pConfigFrame = nullptr;
    QFrame *m_pReportTemplateSettingFrame = nullptr;
    ReportTemplateSettingWidget *m_pTemplateSettingWidget = nullptr;
    TesselControl::CScrollArea *m_pAttributeSettingFrame = nullptr;
    ConfigUiContentWidget *m_pConfigContainer = nullptr;
    QPushButton *m_pShowHideBtn = nullptr;

    // menus and actions, made by the commands
    TesselControl::CMenu *m_primaryMenu = nullptr;
    TesselControl::CMenu *m_secondaryMenu = nullptr;
    TesselControl::CMenu *m_cellContextMenu = nullptr;
    TesselControl::CMenu *m_newPageMenu = nullptr;
    TesselControl::CMenu *m_pageContextMenu = nullptr;
    QList<QAction *> m_unitActions;
    QList<QMenu *> m_unitMenus;
    QAction *m_addPageAction = nullptr;
    QAction *m_modifyTemplateAction = nullptr;
    QAction *m_deleteCellAction = nullptr;
    QAction *m_setChiefCellAction = nullptr;
    QAction *m_addCoverPageAction = nullptr;
    QAction *m_addSummaryPageAction = nullptr;
    QAction *m_addContentPageAction = nullptr;
    QAction *m_addAppendixPageAction = nullptr;
    QAction *m_addBlankPageAction = nullptr;
    QAction *m_deletePageAction = nullptr;
    QAction *m_saveAsTemplateAction = nullptr;
    QAction *m_quitAction = nullptr;
    QAction *m_exportAction = nullptr;

    // state
    ReportScene *m_scene = nullptr;
    ReportTemplateMgr *m_templateMgr = nullptr;
    ReportGenerator *m_reportGenerator = nullptr;
    ProgressWidget *m_progressWidget = nullptr;
    EntryItem *m_currentEntry = nullptr;
    // Each page's stream as generated, to tell unsaved edits.
    QHash<ReportPageItemObj *, QByteArray> m_pageBaseline;
    // Pages shown at least once since generation.
    QList<QPointer<ReportPageItemObj>> m_shownPages;
    // Pages without edits when an export began: what the export settles in
    // them (summary pictures, layout, refreshed values) is no edit.
    QList<QPointer<ReportPageItemObj>> m_exportedUnedited;
    // While the leave question is open, an export's result waits here: two
    // modal tips never stand one over the other.
    struct ExportResult
    {
        bool succeeded = false;
        QString filePath;
        QString reason;
        QStringList unprinted;
    };
    bool m_asking = false;
    std::optional<ExportResult> m_heldResult;
    // An export's start or end is being worked through between events.
    bool m_exportInSlices = false;
    // Bumped when an export is cancelled: its start or result still being
    // worked through drops out.
    int m_exportRun = 0;
    // Bumped on every generation and leaving: steps of an older one drop out.
    int m_generation = 0;
    bool m_parsing = false;
    // Handed over by the opening road before the opening, then kept for
    // the parse it starts.
    QString m_refusedPictures;
    QString m_refusedBeforeParse;
    // Taked ids whose parse in this opening failed.
    QList<int> m_failedParses;
    bool m_generating = false;
    bool m_initialized = false;
};

} // namespace Ovrana

#endif // APP_REPORT_EDITOR_EXPORTREPORTWIDGET_H
