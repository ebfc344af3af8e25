/*
 * Assembles the report editor from a tool bar, a page list, a work area and an attribute column,
 * and connects them to the scene, the template store and the report collection. It is set up in
 * two steps: the constructor lays out the widgets and creates the generator, and initialize()
 * later adds the scene, the show/hide button, the template store, the menus and the connections.
 * Several methods therefore check for members that exist only after the second step. Template
 * requests go to m_templateMgr once it exists; until then the template choice is read from and
 * written to the settings directly.
 */
#include "app/report/editor/ExportReportWidget.h"

#include "app/TServer.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/collection/TakedCollection.h"
#include "app/frame/EditorMainFrame.h"
#include "app/report/editor/ConfigUiContentWidget.h"
#include "app/report/editor/EntryView.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/report/editor/ReportEditView.h"
#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/editor/ReportTemplateSettingWidget.h"
#include "app/report/editor/ToolBarWidget.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/EntryContainer.h"
#include "app/report/output/ReportGenerator.h"
#include "app/report/model/ReportScene.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CMenu.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CPushButton.h"
#include "platform/tesselcontrol/CScrollArea.h"
#include "senv/svc/settings/AccessibilitySetting.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

TesselControl::CLabel *makeCountLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new TesselControl::CLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedHeight(20);
    label->setText(text);
    return label;
}

QFrame *makeFrame(QWidget *parent, const char *name, QFrame::Shape shape)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(shape);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

} // namespace

// Both menus are made here, so primaryMenu() and secondaryMenu() have something to return even
// before initialize().
ExportReportWidget::ExportReportWidget(QWidget *parent)
    : QWidget(parent)
    , m_primaryMenu(new TesselControl::CMenu(this))
    , m_secondaryMenu(new TesselControl::CMenu(this))
{
    setupForm();
}

ExportReportWidget::~ExportReportWidget()
{
    // Entries and pages go before the scene that may still show one; the
    // panel of a cell goes before its cell.
    if (m_pConfigContainer)
        m_pConfigContainer->setConfigUI(nullptr);
    // The view must let go of its page while that page still exists, hence before clearEntries().
    if (m_pWorkPreview)
        m_pWorkPreview->setPage(nullptr);
    // The entry view is still alive at this point: child widgets are deleted by the QWidget
    // destructor, which runs after this body.
    if (EntryContainer *container = entryContainer())
        container->clearEntries();
}

void ExportReportWidget::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ExportReportWidget"));
    resize(951, 774);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setSizePolicy(policy);
    // The border rule finds its target by object name. It must match the name given to
    // m_pAttributeSettingFrame below, or the border is lost.
    setStyleSheet(QStringLiteral("QFrame#pAttributeSettingFrame\n{\n\tborder:1px solid #0000ff;\n}\n"));

    // Row 0 holds the tool bar across both columns. Row 1 holds the page list and work area in
    // column 0 and the attribute column in column 1.
    m_pGridLayout = new QGridLayout(this);
    m_pGridLayout->setObjectName(QStringLiteral("gridLayout_2"));
    m_pGridLayout->setSpacing(0);
    m_pGridLayout->setContentsMargins(0, 0, 0, 0);

    // Tool bar.
    m_pToolBarFrame = makeFrame(this, "m_pToolBarFrame", QFrame::StyledPanel);
    m_pToolBarFrame->setMaximumHeight(48);
    auto *toolBarLayout = new QHBoxLayout(m_pToolBarFrame);
    toolBarLayout->setObjectName(QStringLiteral("horizontalLayout"));
    toolBarLayout->setSpacing(0);
    toolBarLayout->setContentsMargins(0, 0, 0, 0);
    m_pToolBarWidget = new ToolBarWidget(m_pToolBarFrame);
    m_pToolBarWidget->setObjectName(QStringLiteral("m_pToolBarWidget"));
    m_pToolBarWidget->setMinimumSize(0, 48);
    // 16777215 is Qt's QWIDGETSIZE_MAX, meaning no limit on the width; together with the minimum
    // above, only the height is pinned to 48.
    m_pToolBarWidget->setMaximumSize(16777215, 48);
    toolBarLayout->addWidget(m_pToolBarWidget);
    m_pGridLayout->addWidget(m_pToolBarFrame, 0, 0, 1, 2);

    auto *centre = new QHBoxLayout;
    centre->setObjectName(QStringLiteral("horizontalLayout_3"));
    centre->setSpacing(0);

    // Page list.
    m_pPageThumbnailFrame = makeFrame(this, "m_pPageThumbnailFrame", QFrame::NoFrame);
    m_pPageThumbnailFrame->setMinimumWidth(80);
    m_pPageThumbnailFrame->setMaximumWidth(114);
    m_pPageThumbnailFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *listLayout = new QVBoxLayout(m_pPageThumbnailFrame);
    listLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    listLayout->setSpacing(0);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_pEntryView = new EntryView(m_pPageThumbnailFrame);
    m_pEntryView->setObjectName(QStringLiteral("pEntryView"));
    m_pEntryView->setStyleSheet(QString());
    m_pEntryView->setFrameShape(QFrame::NoFrame);
    m_pEntryView->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    listLayout->addWidget(m_pEntryView);
    auto *countLayout = new QHBoxLayout;
    countLayout->setObjectName(QStringLiteral("horizontalLayout_5"));
    countLayout->setSpacing(0);
    m_pCurIndex = makeCountLabel(m_pPageThumbnailFrame, "pCurIndex", QStringLiteral("0"));
    m_pCurIndex->setLayoutDirection(Qt::RightToLeft);
    m_pCurIndex->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pDelimiter = makeCountLabel(m_pPageThumbnailFrame, "pDelimiter", QStringLiteral("/"));
    m_pTotalNum = makeCountLabel(m_pPageThumbnailFrame, "pTotalNum", QStringLiteral("0"));
    // Both numbers get the same stretch and the delimiter none, which keeps the slash in the
    // middle as the numbers change.
    countLayout->addWidget(m_pCurIndex, 1);
    countLayout->addWidget(m_pDelimiter, 0);
    countLayout->addWidget(m_pTotalNum, 1);
    listLayout->addLayout(countLayout);
    centre->addWidget(m_pPageThumbnailFrame, 1);

    // Work area: the page view, or the empty-report page.
    m_pWorkAreaFrame = makeFrame(this, "m_pWorkAreaFrame", QFrame::StyledPanel);
    auto *workLayout = new QHBoxLayout(m_pWorkAreaFrame);
    workLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    workLayout->setSpacing(0);
    workLayout->setContentsMargins(0, 0, 0, 0);
    m_pStackedWidget = new QStackedWidget(m_pWorkAreaFrame);
    m_pStackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    auto *viewPage = new QWidget;
    viewPage->setObjectName(QStringLiteral("page"));
    auto *viewLayout = new QHBoxLayout(viewPage);
    viewLayout->setSpacing(0);
    viewLayout->setContentsMargins(0, 0, 0, 0);
    m_pWorkPreview = new ReportEditView(viewPage);
    m_pWorkPreview->setObjectName(QStringLiteral("pWorkPreview"));
    m_pWorkPreview->setFrameShape(QFrame::NoFrame);
    m_pWorkPreview->setLineWidth(0);
    viewLayout->addWidget(m_pWorkPreview);
    // The first page added gets index 0, the one selected at the end of this block; the
    // empty-report page gets index 1. Both are made without a parent because the stacked widget
    // takes them over.
    m_pStackedWidget->addWidget(viewPage);

    m_pEmptyPage = new QWidget;
    m_pEmptyPage->setObjectName(QStringLiteral("page_2"));
    auto *emptyLayout = new QGridLayout(m_pEmptyPage);
    emptyLayout->setObjectName(QStringLiteral("gridLayout"));
    emptyLayout->setHorizontalSpacing(0);
    emptyLayout->setVerticalSpacing(8);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    // This expanding spacer and its twin in row 5 share the spare height, so the picture, text and
    // button between them stay centred.
    emptyLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    m_pTipLabel = new TesselControl::CLabel(m_pEmptyPage);
    m_pTipLabel->setObjectName(QStringLiteral("pTipLabel"));
    m_pTipLabel->setFixedSize(104, 104);
    // Stands in until initialize() sets the picture, which replaces the text.
    m_pTipLabel->setText(QStringLiteral("Pic"));
    emptyLayout->addWidget(m_pTipLabel, 2, 0, Qt::AlignHCenter);
    m_pNoPageLabel = new TesselControl::CLabel(m_pEmptyPage);
    m_pNoPageLabel->setObjectName(QStringLiteral("label_2"));
    m_pNoPageLabel->setFixedSize(104, 20);
    m_pNoPageLabel->setAlignment(Qt::AlignCenter);
    m_pNoPageLabel->setText(tr("NoPageAuFSwezyod"));
    emptyLayout->addWidget(m_pNoPageLabel, 3, 0, Qt::AlignHCenter);
    m_pAddPageBtn = new TesselControl::CPushButton(m_pEmptyPage);
    m_pAddPageBtn->setObjectName(QStringLiteral("pAddPageBtn"));
    m_pAddPageBtn->setFixedSize(96, 32);
    m_pAddPageBtn->setText(tr("ANewPageVmvaKlxPBK"));
    emptyLayout->addWidget(m_pAddPageBtn, 4, 0, Qt::AlignHCenter);
    emptyLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);
    m_pStackedWidget->addWidget(m_pEmptyPage);
    m_pStackedWidget->setCurrentIndex(0);
    workLayout->addWidget(m_pStackedWidget);
    centre->addWidget(m_pWorkAreaFrame);
    m_pGridLayout->addLayout(centre, 1, 0);

    // Attribute area: template panel over the selected cell's panel.
    m_pConfigFrame = makeFrame(this, "pConfigFrame", QFrame::StyledPanel);
    m_pConfigFrame->setLineWidth(1);
    m_pConfigFrame->setFixedWidth(224);
    auto *configLayout = new QVBoxLayout(m_pConfigFrame);
    configLayout->setObjectName(QStringLiteral("verticalLayout"));
    configLayout->setSpacing(0);
    configLayout->setContentsMargins(0, 0, 0, 0);
    m_pReportTemplateSettingFrame = makeFrame(m_pConfigFrame, "pReportTemplateSettingFrame", QFrame::StyledPanel);
    m_pReportTemplateSettingFrame->setFixedSize(224, 134);
    auto *templateLayout = new QHBoxLayout(m_pReportTemplateSettingFrame);
    templateLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    // The frame must exist by now, since the method uses it as the parent of the panel it creates.
    createTemplateSettingWidget(templateLayout);
    configLayout->addWidget(m_pReportTemplateSettingFrame);
    m_pAttributeSettingFrame = new TesselControl::CScrollArea(m_pConfigFrame);
    m_pAttributeSettingFrame->setObjectName(QStringLiteral("pAttributeSettingFrame"));
    m_pAttributeSettingFrame->setFixedWidth(224);
    m_pAttributeSettingFrame->setWidgetResizable(true);
    // Made without a parent because setWidget() below hands it to the scroll area. As the area
    // resizes its widget, the geometry set here is only a starting size, while the minimum width
    // of 222 stays in force.
    m_pConfigContainer = new ConfigUiContentWidget;
    m_pConfigContainer->setObjectName(QStringLiteral("paramConfigWidgetContents"));
    m_pConfigContainer->setGeometry(0, 0, 222, 588);
    m_pConfigContainer->setMinimumWidth(222);
    m_pAttributeSettingFrame->setWidget(m_pConfigContainer);
    configLayout->addWidget(m_pAttributeSettingFrame);
    m_pGridLayout->addWidget(m_pConfigFrame, 1, 1);

    createReportGenerator();
}

void ExportReportWidget::initialize()
{
    // A second run would create another scene and template store, double the signal connections
    // and add a second quit handler.
    if (m_initialized)
        return;
    m_initialized = true;

    // The scene and the view are introduced to each other in both directions, and the template
    // panel gets the scene last, once it exists.
    m_scene = new ReportScene(this);
    m_pWorkPreview->setReportScene(m_scene);
    m_scene->setView(m_pWorkPreview);
    giveSceneToTemplatePanel();

    // The button is a direct child outside every layout, so nothing moves it except
    // placeShowHideButton().
    m_pShowHideBtn = new QPushButton(this);
    m_pShowHideBtn->setObjectName(QStringLiteral("m_pShowHideBtn"));
    m_pShowHideBtn->setCheckable(true);
    m_pShowHideBtn->setChecked(false);
    m_pShowHideBtn->setFixedSize(15, 46);
    m_pShowHideBtn->show();
    placeShowHideButton();

    buildUnitToolBar();

    m_pTipLabel->setPixmap(QPixmap(QStringLiteral(":/Editor/Button/Images/Button/default_error_d.svg")));
    // Added to the present sheet instead of replacing it, which would drop the border rule from
    // setupForm().
    setStyleSheet(styleSheet() + QStringLiteral("QWidget#scrollAreaWidgetContents{ background-color:#282D36;}"));

    // From here on templateSwitchMenu() and the model getters answer from the store instead of
    // null, so the steps below can use them.
    createTemplateStore();

    buildMenus();
    connectEditor();
    connectCommands();

    // Closing the main window loses an edited report as Quit does: it asks
    // the same question first.
    if (auto *frame = qobject_cast<EditorMainFrame *>(window())) {
        // The frame keeps the handler and may outlive this editor. The QPointer is null by then,
        // and the handler answers true so that a vanished editor does not hold up quitting. The
        // cast above finds the frame only if the editor already sits inside the main window when
        // initialize() runs.
        const QPointer<ExportReportWidget> self(this);
        frame->addWillQuitHandler([self] { return !self || self->mayDiscardReport(); });
    }
}

bool ExportReportWidget::isInitialized() const
{
    return m_initialized;
}

void ExportReportWidget::connectEditor()
{
    connect(m_pShowHideBtn, &QPushButton::clicked, this, &ExportReportWidget::onShowHidePageThumbnail);
    connect(m_pWorkPreview, &ReportEditView::currentCellChanged, this, &ExportReportWidget::onCellItemSelectedChanged);
    // The container and the server may both be absent; their connections are then left out and the
    // rest are still made.
    if (EntryContainer *container = entryContainer()) {
        connect(container, &EntryContainer::selectionChanged, this, &ExportReportWidget::onPageSelectedChanged);
        connect(container, &EntryContainer::signalEntryItemCountChanged, this,
                &ExportReportWidget::onEntryItemCountChanged);
    }
    if (TServer *server = TServer::instance()) {
        connect(server, &TServer::signalTempUnitChanged, this, &ExportReportWidget::onTempUnitChanged);
        connect(server, &TServer::signalDistUnitChanged, this, &ExportReportWidget::onDisUnitChanged);
    }
    // The editor listens to its own signal, so emitting it is what leads to
    // onPageGenerateFinished().
    connect(this, &ExportReportWidget::signalPageGenerateFinished, this, &ExportReportWidget::onPageGenerateFinished);
    connectReportCollection();
}

QMenu *ExportReportWidget::primaryMenu() const
{
    return m_primaryMenu;
}

QMenu *ExportReportWidget::secondaryMenu() const
{
    return m_secondaryMenu;
}

EntryContainer *ExportReportWidget::entryContainer() const
{
    return m_pEntryView ? m_pEntryView->container() : nullptr;
}

void ExportReportWidget::onShowHidePageThumbnail()
{
    // isHidden() tells whether the list itself was hidden, whatever its parents do. Passing it to
    // setVisible() flips the state: hidden becomes shown, shown becomes hidden.
    m_pPageThumbnailFrame->setVisible(m_pPageThumbnailFrame->isHidden());
    placeShowHideButton();
}

void ExportReportWidget::placeShowHideButton()
{
    // Resize and show events can arrive before initialize() has made the button.
    if (!m_pShowHideBtn)
        return;
    const int buttonHeight = m_pShowHideBtn->height();
    // Before the editor is shown, isVisible() is false for all its children. The second half
    // covers that time by asking whether the list was hidden on purpose, so the button still goes
    // beside a list that is about to appear.
    if (m_pPageThumbnailFrame->isVisible() || (!isVisible() && !m_pPageThumbnailFrame->isHidden())) {
        const QRect frame = m_pPageThumbnailFrame->geometry();
        // QRect::right() is left + width - 1, so the added 1 puts the button on the first pixel
        // past the list: a list at 0 and 114 wide has right() 113 and the button at 114. With top
        // 48 and height 700 the button, 46 high, starts at 48 + 654 / 2 = 375.
        m_pShowHideBtn->move(frame.right() + 1, frame.top() + (frame.height() - buttonHeight) / 2);
    } else {
        const QRect work = m_pWorkAreaFrame->geometry();
        // With the list hidden the button moves to the left edge. Halves are rounded here, not cut
        // off: a work area 701 high gives 655 / 2.0 = 327.5 and so 328, where the branch above
        // would give 327.
        m_pShowHideBtn->move(0, work.top() + qRound((work.height() - buttonHeight) / 2.0));
    }
    // The frames are siblings of the button, and it has to stay above them to be seen and clicked.
    m_pShowHideBtn->raise();
}

void ExportReportWidget::resizeEvent(QResizeEvent *event)
{
    placeShowHideButton();
    QWidget::resizeEvent(event);
}

void ExportReportWidget::showEvent(QShowEvent *event)
{
    // Showing the editor changes what the visibility test in placeShowHideButton() answers, so the
    // place is worked out again.
    placeShowHideButton();
    QWidget::showEvent(event);
}

int ExportReportWidget::showTip(const QString &title, const QString &text, int model, int size)
{
    TesselControl::CModalTipDialog dialog(this);
    dialog.setCloseBtnVisible(true);
    dialog.setDialogModel(model);
    dialog.setDialogSize(size);
    dialog.setContentTitle(title);
    dialog.setContentText(text);
    // A notice, not a question: one button that closes it.
    dialog.SetCancelBtnVisible(false);
    // Blocks until the notice is closed; the result of exec() is passed on unchanged.
    return dialog.exec();
}

// Like showTip(), but with both buttons and fixed to the warning look. The answer is the plain
// result of exec(), left to the caller to interpret.
int ExportReportWidget::askYesNo(int size, const QString &title, const QString &text)
{
    TesselControl::CModalTipDialog dialog(this);
    dialog.setCloseBtnVisible(true);
    dialog.setDialogModel(TesselControl::CModalTipDialog::WarningModel);
    dialog.setDialogSize(size);
    dialog.setContentTitle(title);
    dialog.setContentText(text);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetConfirmBtnText(tr("Yes"));
    dialog.SetCancelBtnText(tr("No"));
    return dialog.exec();
}

void ExportReportWidget::createTemplateSettingWidget(QHBoxLayout *layout)
{
    m_pTemplateSettingWidget = new ReportTemplateSettingWidget(m_pReportTemplateSettingFrame);
    m_pTemplateSettingWidget->setObjectName(QStringLiteral("pTemplateSettingWidget"));
    layout->addWidget(m_pTemplateSettingWidget);
}

void ExportReportWidget::giveSceneToTemplatePanel()
{
    // m_scene is null until initialize() creates it, so this must not be called from setupForm(),
    // where the panel itself is made.
    m_pTemplateSettingWidget->setPreviewScene(m_scene);
}

void ExportReportWidget::updateTemplatePanel(ReportPageItemObj *page)
{
    // The panel's popover preselects this page's template.
    m_pTemplateSettingWidget->setCurrentPage(page);
}

void ExportReportWidget::createTemplateStore()
{
    m_templateMgr = new ReportTemplateMgr(this);
    // Lets eventFilter() see the menu's Show event and check the right entry just before the user
    // sees it.
    m_templateMgr->switchMenu()->installEventFilter(this);
    // The panel and templateModel() draw on the same model from the store.
    m_pTemplateSettingWidget->setTemplateModel(m_templateMgr->templateModel());
}

void ExportReportWidget::createReportGenerator()
{
    m_reportGenerator = new ReportGenerator(this);
}

QMenu *ExportReportWidget::templateSwitchMenu() const
{
    // Null until createTemplateStore() has run, as with the two model getters below, so callers
    // must be ready for that.
    return m_templateMgr ? m_templateMgr->switchMenu() : nullptr;
}

QStandardItemModel *ExportReportWidget::templateModel() const
{
    return m_templateMgr ? m_templateMgr->templateModel() : nullptr;
}

QStandardItemModel *ExportReportWidget::coverModel() const
{
    return m_templateMgr ? m_templateMgr->coverModel() : nullptr;
}

ReportTemplateInfo ExportReportWidget::templateChoice() const
{
    if (m_templateMgr)
        return m_templateMgr->templateChoice();
    // Before the store exists: the stored choice, names as titles.
    ReportTemplateInfo choice = AccessibilitySetting().reportTemplate();
    // The settings hold names while callers work with titles, so both fields are translated on the
    // way out; setTemplateChoice() does the reverse on the way in.
    choice.setCoverName(ReportTemplateMgr::builtinTitle(choice.coverName()));
    choice.templateName = ReportTemplateMgr::builtinTitle(choice.templateName);
    return choice;
}

void ExportReportWidget::setTemplateChoice(const ReportTemplateInfo &choice)
{
    if (m_templateMgr) {
        m_templateMgr->setTemplateChoice(choice);
        return;
    }
    // Works on a copy because the caller's choice is const and holds titles; only the copy gets
    // the names that are stored.
    ReportTemplateInfo stored = choice;
    stored.setCoverName(ReportTemplateMgr::builtinName(choice.coverName()));
    stored.templateName = ReportTemplateMgr::builtinName(choice.templateName);
    AccessibilitySetting().setReportTemplate(stored);
}

void ExportReportWidget::renameTemplate(const QString &oldTitle, const QString &newTitle)
{
    // Without the store there is no entry to rename, and the call does nothing.
    if (m_templateMgr)
        m_templateMgr->renameTemplateEntry(oldTitle, newTitle);
}

QString ExportReportWidget::builtinTitle(const QString &name) const
{
    return ReportTemplateMgr::builtinTitle(name);
}

QByteArray ExportReportWidget::templateByteArray(const QString &title) const
{
    // An empty array is the answer before the store exists, so callers cannot tell that case from
    // a template without data.
    return m_templateMgr ? m_templateMgr->templateByteArray(title) : QByteArray();
}

bool ExportReportWidget::loadTemplateInto(const QString &title, ReportPageItemObj *page)
{
    // Answers false without touching the page when the store does not exist yet.
    return m_templateMgr && m_templateMgr->loadTemplate(title, page);
}

bool ExportReportWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The switch menu shows the current page's template checked.
    if (event->type() == QEvent::Show && watched == templateSwitchMenu() && currentPageIsContent()) {
        // The cast relies on currentPageIsContent() having just been true. Before the store exists
        // templateSwitchMenu() is null, which no watched object equals, so the loop below never
        // meets a null menu.
        const QString name = static_cast<ContentPageItemObj *>(currentPage())->templateName();
        // Entries are matched by their text, so an action's text has to equal the page's template
        // name exactly to become checked.
        for (QAction *action : templateSwitchMenu()->actions()) {
            if (action->text() == name)
                action->setChecked(true);
        }
    }
    // The event is not swallowed, so the menu still opens as usual.
    return QWidget::eventFilter(watched, event);
}

void ExportReportWidget::connectReportCollection()
{
    // Either lookup may fail; the editor then works without following material parsing. Otherwise
    // it follows a batch through three signals: its begin, each finished material and its end.
    CollectionManager *manager = findCollectionManager();
    TakedCollection *collection = manager ? manager->getReportCollection() : nullptr;
    if (!collection)
        return;
    connect(collection, &TakedCollection::signalMaterialsBatchParseBegin, this,
            &ExportReportWidget::onMaterialsBatchParseBegin);
    connect(collection, &TakedCollection::signalMaterialParseFinish, this,
            &ExportReportWidget::onMaterialParseFinished);
    connect(collection, &TakedCollection::signalMaterialsBatchParseEnd, this,
            &ExportReportWidget::onMaterialBatchParseEnd);
}

} // namespace Ovrana
