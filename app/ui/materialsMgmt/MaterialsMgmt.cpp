/*
 * Builds the frame of the picture library window and handles its notices, its library folder check
 * and its clean-up at the end. Construction makes just the list model and takes the clipboard;
 * initUi has to run before the widgets are used, and it builds the form first, then the preview
 * pages, then the File-menu actions and the connections. Messages go through showMessageTip, which
 * stacks bubbles in an anchor widget, and hideEvent closes the ones anchored to this window. The
 * destructor stores what is still pending and remembers the current collection through UIRecord.
 */
#include "app/ui/materialsMgmt/MaterialsMgmt.h"

#include "app/model/materialInfoListModel/MaterialInfoListModel.h"
#include "app/report/editor/ProgressWidget.h"
#include "app/ui/materialsMgmt/EmptyMaterialLibView.h"
#include "app/ui/materialsMgmt/LibraryTabResources.h"
#include "app/ui/materialsMgmt/LocalFileView.h"
#include "app/ui/materialsMgmt/viewWidget/ViewWidget.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CNomalMessage.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/util/ObjectTeardown.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace Ovrana {

// The form pointers stay null until initUi runs, so a new object can't show messages about its
// widgets or switch pages yet.
MaterialsMgmt::MaterialsMgmt(QWidget *parent)
    : QWidget(parent)
    , m_listModel(new MaterialInfoListModel(this))
    , m_clipboard(QGuiApplication::clipboard())
{
}

MaterialsMgmt::~MaterialsMgmt()
{
    // Goes first, because the waiting records are held in a member and would be lost with this
    // object.
    storeImportRecordsAtExit();
    // Child widgets live on until the base destructor, by which time this class's members are
    // gone; a signal sent by a child then must no longer arrive here.
    disconnectChildrenFrom(this);
    // An empty name means that no collection was made current, and the record kept from before is
    // left as it is.
    if (!m_curCollectionName.isEmpty()) {
        UIRecord record;
        record.setCollection(m_curCollectionType, m_curCollectionName);
        // A user collection is found again by its name alone.
        if (m_curCollectionType != 5)
            record.setCollectionId(m_curSystemButtonId);
    }
    // Either pointer may still be null, which delete accepts.
    delete m_progressWidget;
    delete m_importProgress;
}

// Lays out a grid of one row: the fixed collection column in cell 0,0 and the working area in cell
// 0,1. The working area stacks tool bar, divider, filter panel and preview. Must run once, before
// anything touches the form's pointers.
void MaterialsMgmt::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MaterialsMgmt"));
    resize(1296, 865);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAutoFillBackground(false);

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    materialsWidget = new QWidget(this);
    materialsWidget->setObjectName(QStringLiteral("materialsWidget"));
    materialsWidget->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    // Equal minimum and maximum pin the column at 234 pixels. With no margins or spacing, frame_3
    // takes 1 of them as the dividing line and tabWidget gets the other 233.
    materialsWidget->setMinimumWidth(234);
    materialsWidget->setMaximumWidth(234);
    materialsWidget->setAcceptDrops(false);
    auto *horizontalLayout_2 = new QHBoxLayout(materialsWidget);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    tabWidget = new QTabWidget(materialsWidget);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    horizontalLayout_2->addWidget(tabWidget);
    frame_3 = new QFrame(materialsWidget);
    frame_3->setObjectName(QStringLiteral("frame_3"));
    frame_3->setMinimumWidth(1);
    frame_3->setMaximumWidth(1);
    frame_3->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    frame_3->setFrameShape(QFrame::StyledPanel);
    frame_3->setFrameShadow(QFrame::Raised);
    horizontalLayout_2->addWidget(frame_3);
    gridLayout->addWidget(materialsWidget, 0, 0);

    operateWidget = new QWidget(this);
    operateWidget->setObjectName(QStringLiteral("operateWidget"));
    operateWidget->setMinimumSize(0, 0);
    auto *verticalLayout_4 = new QVBoxLayout(operateWidget);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setSpacing(0);
    verticalLayout_4->setContentsMargins(0, 0, 0, 0);
    auto *verticalLayout_3 = new QVBoxLayout();
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(16, 0, 16, 0);
    toolBarTabWidget = new QTabWidget(operateWidget);
    toolBarTabWidget->setObjectName(QStringLiteral("toolBarTabWidget"));
    toolBarTabWidget->setFixedHeight(48);
    toolBarTabWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without a visible tab bar the user can't change the page, so the page is chosen by code.
    toolBarTabWidget->tabBar()->hide();
    verticalLayout_3->addWidget(toolBarTabWidget);
    ToolBarDividerFrame = new QFrame(operateWidget);
    ToolBarDividerFrame->setObjectName(QStringLiteral("ToolBarDividerFrame"));
    ToolBarDividerFrame->setFixedHeight(1);
    ToolBarDividerFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ToolBarDividerFrame->setFrameShape(QFrame::StyledPanel);
    ToolBarDividerFrame->setFrameShadow(QFrame::Raised);
    verticalLayout_3->addWidget(ToolBarDividerFrame);
    FilterWidget = new QWidget(operateWidget);
    FilterWidget->setObjectName(QStringLiteral("FilterWidget"));
    // A hidden widget takes no room in its layout, so the preview moves up until the panel is
    // shown.
    FilterWidget->hide();
    verticalLayout_3->addWidget(FilterWidget);
    verticalLayout_4->addLayout(verticalLayout_3);

    previewWidget = new QWidget(operateWidget);
    previewWidget->setObjectName(QStringLiteral("previewWidget"));
    previewWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *gridLayout_2 = new QGridLayout(previewWidget);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(0);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    CheckAllWidget = new QWidget(previewWidget);
    CheckAllWidget->setObjectName(QStringLiteral("CheckAllWidget"));
    auto *horizontalLayout_3 = new QHBoxLayout(CheckAllWidget);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(16, 0, 16, 0);
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    // Read before being set, so that just the left margin is forced to 0 and the others keep their
    // values.
    const QMargins defaults = horizontalLayout->contentsMargins();
    horizontalLayout->setContentsMargins(0, defaults.top(), defaults.right(), defaults.bottom());
    SelectAllCheckBox = new TesselControl::CCheckBox(CheckAllWidget);
    SelectAllCheckBox->setObjectName(QStringLiteral("SelectAllCheckBox"));
    SelectAllCheckBox->setFixedSize(24, 24);
    SelectAllCheckBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    horizontalLayout->addWidget(SelectAllCheckBox);
    SelectAllLabel = new TesselControl::CLabel(CheckAllWidget);
    SelectAllLabel->setObjectName(QStringLiteral("SelectAllLabel"));
    SelectAllLabel->setFixedHeight(32);
    SelectAllLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    horizontalLayout->addWidget(SelectAllLabel);
    horizontalLayout_3->addLayout(horizontalLayout);
    // The stretching spacer takes the spare width and keeps the box and its label at the left.
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout_2->addWidget(CheckAllWidget, 0, 0);
    previewTabWidget = new QTabWidget(previewWidget);
    previewTabWidget->setObjectName(QStringLiteral("previewTabWidget"));
    // Spans both columns of the second row, whereas the select-all strip sits in the first column
    // above it.
    gridLayout_2->addWidget(previewTabWidget, 1, 0, 1, 2);
    verticalLayout_4->addWidget(previewWidget);
    gridLayout->addWidget(operateWidget, 0, 1);

    setWindowTitle(QCoreApplication::translate("MaterialsMgmt", "MaterialsMgmt"));
}

void MaterialsMgmt::initUi()
{
    initLibraryTabResources();
    setupUi();
    SelectAllCheckBox->setCheckState(Qt::Unchecked);
    SelectAllLabel->SetText(tr("SelectAll"));
    materialsWidget->setAcceptDrops(false);

    // The page numbers are fixed by the insertions below: 0 for the library view, 1 for the local
    // files, 2 for the empty library. The titles are empty since the tab bar is hidden.
    m_materialView = new ViewWidget(this);
    m_localFileView = new LocalFileView(this);
    m_emptyView = new EmptyMaterialLibView(this);
    m_emptyView->init();
    previewTabWidget->insertTab(0, m_materialView, QString());
    previewTabWidget->insertTab(1, m_localFileView, QString());
    previewTabWidget->insertTab(2, m_emptyView, QString());
    previewTabWidget->setCurrentIndex(0);
    previewTabWidget->tabBar()->hide();

    initFileMenuActions();
    connect(tabWidget, &QTabWidget::currentChanged, this, &MaterialsMgmt::onTabWidgetChanged);
    // The clicked signal comes from the user's click and not from setCheckState, so code can
    // update the box without starting a select-all.
    connect(SelectAllCheckBox, &QCheckBox::clicked, this, &MaterialsMgmt::onSelectAllStateChanged);
    if (m_clipboard)
        connect(m_clipboard, &QClipboard::dataChanged, this, &MaterialsMgmt::onClipboardChanged);
}

// The state picks both the accent colour and the time shown: 0 closes after 4 seconds, any other
// value after 10.
void MaterialsMgmt::showMessageTip(QWidget *anchor, int state, const QString &text)
{
    auto *tip = anchor ? new TesselControl::CNomalMessage(anchor) : nullptr;
    // The pointer is null exactly when no anchor was given; the message then goes unshown and just
    // a warning is logged.
    if (!tip) {
        qWarning() << "pNomalMessage is null.";
        return;
    }
    tip->setCloseEable(true);
    tip->setMsgText(text);
    tip->setState(state);
    // The library counts 0 success, 1 failure, 2 refusal; the bubble's own
    // accents read 1 as success, so the library gives its kinds their colour.
    static const char *const accents[] = {"#2BB673", "#FE356E", "#F5A623"};
    // The range check keeps the array index valid; a state outside 0 to 2 leaves the bubble its
    // own accent.
    if (state >= 0 && state <= 2)
        tip->setAccentColor(QLatin1String(accents[state]));
    // A failure stays long enough to be read in full.
    tip->setTimeOut(state == 0 ? TipTimeOutMs : FailureTipTimeOutMs);
    // The size has to be settled here, because the position below is worked out from the tip's
    // width and height.
    tip->adjustSize();
    // Low in the anchor, centred, above the tips still shown: the tool bar
    // and the collection column stay free.
    int bottom = anchor->height() - TipBottomMargin;
    // In an anchor 800 high with tips 40 high, the first has its bottom at 776 and its top at 736.
    // The next ends at 736 - 8 = 728 and starts at 688. Taking the minimum puts a new tip above
    // the highest one showing.
    for (const TesselControl::CNomalMessage *shown :
         anchor->findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The new tip may be among the anchor's children itself and must not push itself up.
        if (shown != tip && shown->isVisible())
            bottom = std::min(bottom, shown->y() - TipSpacing);
    }
    // When the stack reaches the top of the anchor, y stops at 0 and further tips overlap there.
    tip->customMove(QPoint((anchor->width() - tip->width()) / 2, std::max(0, bottom - tip->height())));
    tip->show();
}

void MaterialsMgmt::hideEvent(QHideEvent *event)
{
    // A notice of the library belongs to the library: it never waits for the
    // user's return from another tab.
    for (TesselControl::CNomalMessage *tip :
         findChildren<TesselControl::CNomalMessage *>(QString(), Qt::FindDirectChildrenOnly))
        tip->close();
    // The list walked above is a separate copy, so tips that go away on closing don't disturb the
    // loop.
    QWidget::hideEvent(event);
}

bool MaterialsMgmt::isLibraryFolderPresent() const
{
    // The setting is read afresh at each call, so the answer follows a changed path or a folder
    // removed meanwhile. Backslashes become the slashes Qt uses, as in D:\Lib to D:/Lib.
    QString path = LocationsSetting().managePath();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // An empty path would name the working folder.
    return !path.isEmpty() && QDir(path).exists();
}

void MaterialsMgmt::showLibraryFolderMissing(const QString &folderName, const QString &folderPath)
{
    TesselControl::CModalTipDialog tip(this);
    tip.setDialogModel(TesselControl::CModalTipDialog::WarningModel);
    // The text's first placeholder takes the path and the second the name, the reverse of the
    // parameter order. Passing both in one call keeps a percent sign and digit within the path
    // from being taken for a placeholder.
    tip.setContentText(tr("TheFolderWhereTheMatIVkwicNA").arg(folderPath, folderName));
    // Blocks until the user closes the dialog.
    tip.exec();
}

bool MaterialsMgmt::isNegativeId(int value)
{
    // Zero counts as a real id; the -1 of checkedSystemButtonId and the starting -2 of
    // m_curSystemButtonId are negative.
    return value < 0;
}

void MaterialsMgmt::setFileActionEnabled(int id, bool enabled)
{
    // For an id that isn't registered, value() gives null without adding an entry, so the call
    // does nothing.
    if (QAction *action = m_fileActions.value(id))
        action->setEnabled(enabled);
}

} // namespace Ovrana
