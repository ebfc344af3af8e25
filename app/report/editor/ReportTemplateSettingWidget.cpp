/*
 * Shows a small preview of a report page with its name and a button that opens a popover of
 * templates. The owner supplies the scene, the template model and the current page through
 * setters. Pressing the button builds a new popover over the model with the page's template
 * preselected. A click in its list is passed on as signalReportTemplateSelected; the page itself
 * is not changed here.
 */
#include "app/report/editor/ReportTemplateSettingWidget.h"

#include "app/report/editor/ReportTemplateMgr.h"
#include "app/report/editor/TemplateViewDelegate.h"
#include "app/report/model/ContentPageItemObj.h"
#include "app/report/model/ReportScene.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CListView.h"
#include "platform/tesselcontrol/CPopoverDialog.h"
#include "platform/tesselcontrol/CPushButton.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

// A built-in name, not a title: it has to pass through builtinTitle() before it can match a row.
constexpr const char *BuiltinDefaultTemplate = "DoubleRadioAndCommon";

// Matches exactly and by case, as the template manager does, so a title leads both to the same
// row. The index is invalid when nothing matches.
QModelIndex findTitle(const QStandardItemModel *model, const QString &title)
{
    const QList<QStandardItem *> found = model->findItems(title, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return found.isEmpty() ? QModelIndex() : found.first()->index();
}

} // namespace

ReportTemplateSettingWidget::ReportTemplateSettingWidget(QWidget *parent)
    : QWidget(parent)
{
    setupUi();
    // 56/2100 and 70/2970: a whole A4 page fills the preview.
    m_graphicsView->setTransform(QTransform::fromScale(0.02666666666666667, 0.02356902356902357));
    connect(m_pChangeTemplateBtn, &QPushButton::clicked, this, &ReportTemplateSettingWidget::onChangeTemplateBtn);
}

ReportTemplateSettingWidget::~ReportTemplateSettingWidget() = default;

void ReportTemplateSettingWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ReportTemplateSettingWidget"));
    resize(254, 112);

    auto *verticalLayout2 = new QVBoxLayout(this);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(10);
    verticalLayout2->setContentsMargins(11, 11, 11, 11);

    m_pTitleLabel = new TesselControl::CLabel(this);
    m_pTitleLabel->setObjectName(QStringLiteral("pTitleLabel"));
    verticalLayout2->addWidget(m_pTitleLabel);

    // Made without a parent, as is the inner column below; each gets its owner when addLayout()
    // puts it into the layout around it.
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);

    m_graphicsView = new QGraphicsView(this);
    m_graphicsView->setObjectName(QStringLiteral("graphicsView"));
    m_graphicsView->setFixedSize(56, 70);
    m_graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A look at the page, not a second place to select or drag cells.
    m_graphicsView->setInteractive(false);
    // Resize events of the drawing area go to the viewport, not to the view, so the filter has to
    // sit there.
    m_graphicsView->viewport()->installEventFilter(this);
    horizontalLayout->addWidget(m_graphicsView);

    auto *verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(10);
    m_pPageLabel = new TesselControl::CLabel(this);
    m_pPageLabel->setObjectName(QStringLiteral("pPageLabel"));
    verticalLayout->addWidget(m_pPageLabel);
    m_pChangeTemplateBtn = new TesselControl::CPushButton(this);
    m_pChangeTemplateBtn->setObjectName(QStringLiteral("pChangeTemplateBtn"));
    m_pChangeTemplateBtn->setFixedSize(96, 32);
    verticalLayout->addWidget(m_pChangeTemplateBtn);
    horizontalLayout->addLayout(verticalLayout);
    // The expanding spacer takes the spare width, which keeps the preview and the button column at
    // the left.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout2->addLayout(horizontalLayout);

    setWindowTitle(QCoreApplication::translate("ReportTemplateSettingWidget", "ReportTemplateSettingWidget"));
    m_pTitleLabel->setText(QCoreApplication::translate("ReportTemplateSettingWidget", "ThePageLayoutAWgSQLEvC"));
    // This text shows until setPageName() replaces it.
    m_pPageLabel->setText(QCoreApplication::translate("ReportTemplateSettingWidget", "TextLabel"));
    m_pChangeTemplateBtn->setText(QCoreApplication::translate("ReportTemplateSettingWidget", "ReplaceTheTemplateSaRgKRqzxR"));
}

void ReportTemplateSettingWidget::setPreviewScene(QGraphicsScene *scene)
{
    m_graphicsView->setScene(scene);
    m_graphicsView->centerOn(0, 0);
    fitPreview();
}

void ReportTemplateSettingWidget::fitPreview()
{
    // The cast gives null for no scene and for a scene of another class; the transform then stays
    // as it is.
    auto *reportScene = qobject_cast<ReportScene *>(m_graphicsView->scene());
    // The aspect ratio is ignored, so the page fills the width and the height of the preview even
    // when their proportions differ.
    if (reportScene && reportScene->page())
        m_graphicsView->fitInView(reportScene->page(), Qt::IgnoreAspectRatio);
}

bool ReportTemplateSettingWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport gets its final size only once laid out: fit again then.
    if (watched == m_graphicsView->viewport() && event->type() == QEvent::Resize)
        fitPreview();
    return QWidget::eventFilter(watched, event);
}

void ReportTemplateSettingWidget::setPageName(const QString &name)
{
    m_pPageLabel->setText(name);
}

void ReportTemplateSettingWidget::setReplaceEnabled(bool enabled)
{
    m_pChangeTemplateBtn->setEnabled(enabled);
}

// Storing the pointer is enough, because the list that shows the model is built anew for each
// popover.
void ReportTemplateSettingWidget::setTemplateModel(QStandardItemModel *model)
{
    if (m_templateModel != model)
        m_templateModel = model;
}

void ReportTemplateSettingWidget::setCurrentPage(ReportPageItemObj *page)
{
    m_currentPage = page;
    setPageName(page ? page->pageName() : QString());
    // Templates apply to content pages, so the button is off for other page types and when there
    // is no page.
    setReplaceEnabled(page && page->type() == ContentPageItemObj::Type);
}

QModelIndex ReportTemplateSettingWidget::preselectedTemplate() const
{
    if (!m_templateModel)
        return {};
    QString wanted;
    // The type check must come before the static_cast, which checks nothing itself. For other
    // pages `wanted` stays empty and the default is looked up.
    if (m_currentPage && m_currentPage->type() == ContentPageItemObj::Type)
        wanted = static_cast<ContentPageItemObj *>(m_currentPage.data())->templateName();
    QModelIndex index = findTitle(m_templateModel, wanted);
    // Reached also when the page's template has since been removed or renamed. If the default has
    // no row either, the result is invalid and no popover opens.
    if (!index.isValid())
        index = findTitle(m_templateModel, ReportTemplateMgr::builtinTitle(QLatin1String(BuiltinDefaultTemplate)));
    return index;
}

// Builds the popover without showing it and hands ownership to the caller. The result is null when
// there is no template to preselect, as with an empty or unset model.
std::unique_ptr<TesselControl::CPopoverDialog> ReportTemplateSettingWidget::createTemplatePopover()
{
    const QModelIndex selected = preselectedTemplate();
    if (!selected.isValid()) {
        qCritical() << "template not exist!";
        return nullptr;
    }

    auto popover = std::make_unique<TesselControl::CPopoverDialog>(m_pChangeTemplateBtn,
                                                                   TesselControl::CPopoverDialog::Above);
    popover->setPopoverDirection(TesselControl::CPopoverDialog::RightOf);
    popover->setWindowModality(Qt::ApplicationModal);
    popover->setObjectName(QStringLiteral("templatePopover"));

    auto *content = new QWidget(popover->GetSetUpUiWidget());
    content->setObjectName(QStringLiteral("templatePopoverContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 0, 8);
    auto *list = new TesselControl::CListView(content);
    list->setObjectName(QStringLiteral("templateListView"));
    list->setModel(m_templateModel);
    // A view does not own its delegate, so the list is made its parent and deletes it.
    list->setItemDelegate(new TemplateViewDelegate(list));
    // User templates are editable in the shared model; without this a click here could open a
    // title editor.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(list);

    // A view has a selection model once a model is set, so setModel() has to come before this.
    // Leaving here frees the popover and the widgets inside it.
    if (!list->selectionModel())
        return nullptr;
    list->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
    // Moves the keyboard position to the selected row; NoUpdate leaves the selection made above as
    // it is.
    list->selectionModel()->setCurrentIndex(selected, QItemSelectionModel::NoUpdate);
    list->setViewMode(QListView::IconMode);
    // Icon mode would otherwise let the user drag items about.
    list->setMovement(QListView::Static);
    connect(list, &QAbstractItemView::clicked, this, &ReportTemplateSettingWidget::onReportTemplateSelected);

    popover->SetContentWnd(content);
    popover->setContentMargin(0);
    // The target is given in screen coordinates: a button whose corner is at (400, 300) on screen
    // gives a rectangle there of 96 x 32.
    const QRect button(m_pChangeTemplateBtn->mapToGlobal(QPoint(0, 0)), m_pChangeTemplateBtn->size());
    popover->setTargetRect(button);
    popover->setFixedSize(PopoverWidth, PopoverHeight);
    return popover;
}

void ReportTemplateSettingWidget::onChangeTemplateBtn()
{
    // The pointer lives as long as the if statement, so the popover exists throughout exec() and
    // is deleted right after it returns.
    if (std::unique_ptr<TesselControl::CPopoverDialog> popover = createTemplatePopover())
        popover->exec();
}

void ReportTemplateSettingWidget::onReportTemplateSelected(const QModelIndex &index)
{
    // An index from another model is ignored, for instance when the model was replaced while a
    // list still showed the old one.
    if (!m_templateModel || index.model() != m_templateModel)
        return;
    if (QStandardItem *item = m_templateModel->itemFromIndex(index))
        emit signalReportTemplateSelected(item);
}

} // namespace Ovrana
