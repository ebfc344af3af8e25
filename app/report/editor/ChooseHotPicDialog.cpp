/*
 * Lets the user pick one picture from a thumbnail grid and keeps its id for the caller. A
 * collection passes through a list model and a filter proxy into the view, so the name search and
 * the selection both work on proxy rows. Pressing a thumbnail enables the confirm button, and
 * pressing empty space clears the selection and disables it again. The caller sets the collection
 * first, runs the dialog, and reads the id once it has been accepted.
 */
#include "app/report/editor/ChooseHotPicDialog.h"

#include "app/control/collection/Collection.h"
#include "app/model/materialInfoListModel/BaseDelegate.h"
#include "app/model/materialInfoListModel/HotpicSelectFilterProxyModel.h"
#include "app/model/materialInfoListModel/ReportCollectionModel.h"
#include "platform/tesselcontrol/CScrollBarDelegate.h"
#include "platform/tesselcontrol/CSearchLine.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegExp>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

// Equals Qt::UserRole + 2; the id of the chosen picture is read from the model under this role.
constexpr int TakedIdRole = 258;

} // namespace

ChooseHotPicDialog::ChooseHotPicDialog(QWidget *parent)
    : TesselControl::CBaseDialogWithBottom(parent)
    , m_proxy(new HotpicSelectFilterProxyModel(this))
{
    // Has to come first: it creates the list view and the search line that the rest of the
    // constructor configures and connects.
    setupUi(GetSetUpUiWidget());
    setFixedSize(609, 518);
    SetYesAndNoText(tr("Confirm"), tr("UndoMerge"));
    SetCloseBtnVisible(true);
    GetConfirmBtn()->setEnabled(false);
    SetTitle(tr("PleaseSelectAHeatMapCkUZhqEZ"));

    auto *scrollBars = new TesselControl::CScrollBarDelegate(m_listView);
    scrollBars->hideScrollBar(true);
    m_listView->setViewMode(QListView::IconMode);
    m_listView->setSpacing(16);
    m_listView->setResizeMode(QListView::Adjust);
    m_listView->setMovement(QListView::Static);
    m_delegate = new BaseDelegate(this);
    // Colour tag and suffix shown, as in the library's own lists.
    m_delegate->setColorTagVisible(true);
    m_delegate->setSuffixVisible(true);
    m_listView->setItemDelegate(m_delegate);
    // Mouse presses in an item view arrive at its viewport, not at the view or the dialog, so the
    // filter has to sit there to notice clicks between thumbnails.
    m_listView->viewport()->installEventFilter(this);

    m_searchLine->setPlaceholderText(tr("PleaseEnterTheNameForSearch"));
    m_searchLine->setDropMode(0);

    connect(GetConfirmBtn(), &QPushButton::clicked, this, &ChooseHotPicDialog::onConfirmBtnClicked);
    connect(m_searchLine, &TesselControl::CSearchLine::SignalFilterChanged, this,
            &ChooseHotPicDialog::onSearchBtnClicked);
    // The view emits pressed for a valid item only, so the button cannot be enabled by a click on
    // empty space.
    connect(m_listView, &QAbstractItemView::pressed, this, [this] {
        GetConfirmBtn()->setEnabled(true);
        update();
    });
}

ChooseHotPicDialog::~ChooseHotPicDialog() = default;

void ChooseHotPicDialog::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("ChooseHotPicDialog"));
    form->resize(704, 459);
    auto *verticalLayout = new QVBoxLayout(form);
    verticalLayout->setSpacing(6);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setContentsMargins(0, 11, 0, 11);
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setSpacing(6);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(0, 0, 16, 0);
    horizontalLayout->addItem(new QSpacerItem(337, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_searchLine = new TesselControl::CSearchLine(form);
    m_searchLine->setObjectName(QStringLiteral("searchLine"));
    horizontalLayout->addWidget(m_searchLine);
    verticalLayout->addLayout(horizontalLayout);
    m_listView = new QListView(form);
    m_listView->setObjectName(QStringLiteral("listView"));
    verticalLayout->addWidget(m_listView);
    form->setWindowTitle(QCoreApplication::translate("ChooseHotPicDialog", "ChooseHotPicDialog"));
}

// An object that is not a Collection is ignored like a null one, and the list shown so far stays.
void ChooseHotPicDialog::setCollection(QObject *collection)
{
    auto *source = qobject_cast<Collection *>(collection);
    if (!source)
        return;
    auto *model = new ReportCollectionModel(this);
    // The new model is tried before anything is replaced. When it refuses the collection it is
    // deleted at once, and the proxy keeps its previous source.
    if (!model->setTakedCollection(source)) {
        delete model;
        return;
    }
    // The proxy moves to the new model before the old one is released, so it does not lose its
    // source in between; deleteLater also waits until control is back in the event loop.
    m_proxy->setSourceModel(model);
    if (m_sourceModel)
        m_sourceModel->deleteLater();
    m_sourceModel = model;
    m_listView->setModel(m_proxy);
}

void ChooseHotPicDialog::onConfirmBtnClicked()
{
    // The view has no selection model until setCollection has given it the proxy. Here, and with
    // nothing selected, the stored id stays as it was, -1 at first.
    if (!m_listView->selectionModel())
        return;
    const QModelIndexList selected = m_listView->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    const QVariant value = m_listView->model()->data(selected.first(), TakedIdRole);
    m_selectedId = value.type() == QVariant::Int ? value.toInt() : value.toInt();
}

void ChooseHotPicDialog::onSearchBtnClicked(QString t_str)
{
    // FixedString takes the typed text literally: "a.b" does not match "axb", and "*" is an
    // ordinary character.
    m_proxy->setFilterRegExp(QRegExp(t_str, Qt::CaseSensitive, QRegExp::FixedString));
}

void ChooseHotPicDialog::deselect()
{
    GetConfirmBtn()->setEnabled(false);
    m_listView->clearSelection();
    update();
}

// The event is passed on after the check, so a press on a thumbnail still reaches the view, which
// selects it and emits pressed.
bool ChooseHotPicDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listView->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto *press = static_cast<QMouseEvent *>(event);
        if (!m_listView->indexAt(press->pos()).isValid())
            deselect();
    }
    return TesselControl::CBaseDialogWithBottom::eventFilter(watched, event);
}

void ChooseHotPicDialog::mousePressEvent(QMouseEvent *event)
{
    // Presses that reach the dialog itself landed outside the thumbnails, so they drop the
    // selection too.
    deselect();
    TesselControl::CBaseDialogWithBottom::mousePressEvent(event);
}

} // namespace Ovrana
