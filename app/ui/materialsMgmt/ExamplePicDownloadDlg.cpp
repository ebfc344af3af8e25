/*
 * Fills the content area of a two-button base dialog with a line giving the number of pictures and
 * a list of thumbnails. The constructor does all the work in a fixed order: setupUi creates the
 * widgets, initUi sets texts and buttons, and initListView binds the model. The selection is not
 * read here, and no download is started.
 */
#include "app/ui/materialsMgmt/ExamplePicDownloadDlg.h"

#include "app/model/materialInfoListModel/ExamplePicInfoDelegate.h"
#include "app/model/materialInfoListModel/ExamplePicInfoListModel.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CScrollBarDelegate.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QListView>
#include <QVBoxLayout>

namespace Ovrana {

ExamplePicDownloadDlg::ExamplePicDownloadDlg(ExamplePicInfoListModel *model, int count, QWidget *parent)
    : CBaseDialogWithBottom(parent)
    , m_model(model)
    , m_count(count)
{
    // setupUi has to come first, because initUi and initListView use TipLabel and PreviewListView,
    // which are null until then.
    setupUi(GetSetUpUiWidget());
    initUi();
}

void ExamplePicDownloadDlg::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("ExamplePicDownloadDlg"));
    form->resize(400, 300);
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(8);
    TipLabel = new TesselControl::CLabel(form);
    TipLabel->setObjectName(QStringLiteral("TipLabel"));
    TipLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    TipLabel->setMinimumSize(0, 16);
    // 16777215 is the largest size Qt allows a widget, so the width stays free while the height is
    // held at 16.
    TipLabel->setMaximumSize(16777215, 16);
    verticalLayout->addWidget(TipLabel);
    PreviewListView = new QListView(form);
    PreviewListView->setObjectName(QStringLiteral("PreviewListView"));
    PreviewListView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    PreviewListView->setFixedSize(356, 176);
    verticalLayout->addWidget(PreviewListView);
    gridLayout->addLayout(verticalLayout, 0, 0);
    form->setWindowTitle(QCoreApplication::translate("ExamplePicDownloadDlg", "ExamplePicDownloadDlg"));
}

void ExamplePicDownloadDlg::initUi()
{
    setFixedSize(404, 328);
    SetTitle(tr("DownloadSampleFigureDfirdTUQ"));
    SetYesAndNoText(tr("Download"), tr("UndoMerge"));
    SetCloseBtnVisible(true);
    setBtnLayout(0, 0, 24, 24);
    // The count picks the plural form and replaces %n in the translation. It comes from the caller
    // and not from the rows of the model, so the caller has to keep the two in step.
    TipLabel->SetText(tr("CurrentlySampleIsAvaEdxjNoXj", nullptr, m_count));
    initListView();
}

void ExamplePicDownloadDlg::initListView()
{
    // A view does not take over its model, so the model must outlive this dialog or at least its
    // use.
    PreviewListView->setModel(m_model);
    // A view does not own its delegate either, hence the dialog is passed as its parent.
    PreviewListView->setItemDelegate(new ExamplePicInfoDelegate(this));
    PreviewListView->setViewMode(QListView::IconMode);
    PreviewListView->setSpacing(10);
    PreviewListView->setResizeMode(QListView::Adjust);
    // Icon mode lets the user drag items around by default; Static keeps the thumbnails in their
    // places.
    PreviewListView->setMovement(QListView::Static);
    PreviewListView->setLayoutMode(QListView::Batched);
    PreviewListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    PreviewListView->setSelectionBehavior(QAbstractItemView::SelectItems);
    PreviewListView->setTextElideMode(Qt::ElideMiddle);
    auto *scrollBars = new TesselControl::CScrollBarDelegate(PreviewListView);
    scrollBars->hideScrollBar(1);
    scrollBars->hideScrollBar(2);
}

} // namespace Ovrana
