/*
 * Builds the page for an empty collection and turns presses and file drops into signals; the
 * import itself is left to whoever receives them. Construction only turns drops on, and init then
 * creates the form, so the three label pointers are null until init has run. A drag is judged
 * once, on entry, as a whole: either all its URLs pass or it is refused. The drop then relies on
 * that answer and sends the local paths on.
 */
#include "app/ui/materialsMgmt/EmptyMaterialLibView.h"

#include "app/ui/materialsMgmt/LibraryTabResources.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/util/FileHelpers.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

// spacer, label, spacer
QHBoxLayout *centredRow(const char *name, QWidget *label)
{
    // The row has no parent here; the addLayout call in setupUi takes it over. The two equal
    // expanding spacers share the spare width, which keeps the label in the middle.
    auto *row = new QHBoxLayout();
    row->setObjectName(QLatin1String(name));
    row->setSpacing(6);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(label);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

TesselControl::CLabel *centredLabel(QWidget *parent, const char *name)
{
    auto *label = new TesselControl::CLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    label->setMinimumSize(0, 0);
    label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

EmptyMaterialLibView::EmptyMaterialLibView(QWidget *parent)
    : QWidget(parent)
{
    // Qt sends drag and drop events only to widgets that accept drops, so dragEnterEvent and
    // dropEvent depend on this.
    setAcceptDrops(true);
}

EmptyMaterialLibView::~EmptyMaterialLibView()
{
    // Deleting a null pointer does nothing, so no check is needed when there is no menu.
    delete contextMenu;
}

void EmptyMaterialLibView::setupUi()
{
    setObjectName(QStringLiteral("EmptyMaterialLibView"));
    resize(565, 394);
    // Installs itself as the layout of the page. A widget takes only one layout, so setupUi, and
    // with it init, is meant to run once.
    auto *verticalLayout_3 = new QVBoxLayout(this);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(6);
    verticalLayout_3->setContentsMargins(11, 11, 11, 11);
    // Pairs with the equal spacer added last; both grow with the page and hold the picture and
    // hints at mid-height.
    verticalLayout_3->addItem(new QSpacerItem(20, 111, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(9);
    auto *verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(7);
    DefaultPicLabel = centredLabel(this, "DefaultPicLabel");
    TipsToleadLabel = centredLabel(this, "TipsToleadLabel");
    pHintLabel = new TesselControl::CLabel(this);
    pHintLabel->setObjectName(QStringLiteral("pHintLabel"));
    verticalLayout->addLayout(centredRow("horizontalLayout", DefaultPicLabel));
    verticalLayout->addLayout(centredRow("horizontalLayout_2", TipsToleadLabel));
    verticalLayout_2->addLayout(verticalLayout);
    verticalLayout_2->addLayout(centredRow("horizontalLayout_3", pHintLabel));
    verticalLayout_3->addLayout(verticalLayout_2);
    verticalLayout_3->addItem(new QSpacerItem(20, 111, QSizePolicy::Minimum, QSizePolicy::Expanding));
    setWindowTitle(QCoreApplication::translate("EmptyMaterialLibView", "EmptyMaterialLibView"));
}

void EmptyMaterialLibView::init()
{
    // Comes before the pixmap is loaded, since a ":/" path resolves only once its resource is
    // registered.
    initLibraryTabResources();
    setupUi();
    DefaultPicLabel->setPixmap(QPixmap(QStringLiteral(":/Editor/Default/Images/Default/default_upload.svg")));
    TipsToleadLabel->SetText(tr("ClickOnThisAreaOrDraxUiICVSg"));
    pHintLabel->setText(tr("YouCanImportSingleFiKJSGfMQk"));
    pHintLabel->setWordWrap(true);
    pHintLabel->setAlignment(Qt::AlignCenter);
    // Under the default context-menu policy this signal never fires, so the
    // page shows no menu unless a caller changes the policy.
    connectContextMenu();
}

void EmptyMaterialLibView::connectContextMenu()
{
    // init already calls this public method. The unique connection makes a further call harmless,
    // where a second link would run the slot twice for one request.
    connect(this, &QWidget::customContextMenuRequested, this, &EmptyMaterialLibView::onEmptyMaterialLibwContextMenu,
            Qt::UniqueConnection);
}

void EmptyMaterialLibView::onEmptyMaterialLibwContextMenu(QPoint pos)
{
    Q_UNUSED(pos)
    if (contextMenu)
        TesselControl::runMenu(contextMenu, QCursor::pos());
}

void EmptyMaterialLibView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit signalLeadBtnClicked();
}

void EmptyMaterialLibView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // A URL that is no local file would reach the import as an empty path.
    if (!mime || !mime->hasUrls() || !areAllLocalJpegUrls(mime->urls())) {
        // After a refusal here Qt sends no drop for this drag, so one unsuitable URL among ten
        // turns down all ten.
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void EmptyMaterialLibView::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!mime || !mime->hasUrls())
        return;
    QStringList paths;
    for (const QUrl &url : mime->urls())
        paths << url.toLocalFile();
    emit signalDragMaterialsEnded(paths);
}

} // namespace Ovrana
