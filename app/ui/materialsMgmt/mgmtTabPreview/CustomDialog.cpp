/*
 * Shows a shared collection model as a table and lets the user pick one row. Column 0 is hidden
 * but carries the name and count roles, so code that starts from a visible cell goes through its
 * sibling in column 0. Changes of the current row, clicks and model edits all end in
 * showCountOfRow(), which rewrites the label. A new collection is only asked for by signal;
 * editFirstRow() then opens the name cell of row 0. After accept, selectedCollectionName() gives
 * the choice.
 */
#include "app/ui/materialsMgmt/mgmtTabPreview/CustomDialog.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CustomDlgCollectionDelegate.h"
#include "platform/tesselcontrol/CBaseDialog.h"
#include "platform/tesselcontrol/CHeaderView.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CScrollBarDelegate.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace Ovrana {

CustomDialog::CustomDialog(QStandardItemModel *collectionModel, QWidget *parent)
    : CBaseDialogWithBottom(parent)
    , collectionModel(collectionModel)
{
    setupUi(GetSetUpUiWidget());
    // Must run before the connections below: setting the model gives the table a new selection
    // model, and a connection made to the earlier one would hear nothing.
    initUi();
    connect(ui.AddCollectionBtn, &QPushButton::clicked, this, &CustomDialog::onAddNewCollection);
    connect(ui.CusCollectionTableView, &QTableView::clicked, this, &CustomDialog::onItemClicked);
    connect(ui.YesBtn, &QPushButton::clicked, this, &CustomDialog::onYesBtnClicked);
    connect(ui.CancelBtn, &QPushButton::clicked, this, &CustomDialog::onCancelBtnClicked);
    // Keys, a click and a new collection all move the current row.
    connect(ui.CusCollectionTableView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { showCountOfRow(current); });
    // A change to the model's data can alter the marked row's name or count without moving the
    // current row, so the label is refreshed from here too.
    if (collectionModel) {
        connect(collectionModel, &QAbstractItemModel::dataChanged, this,
                [this] { showCountOfRow(ui.CusCollectionTableView->currentIndex()); });
    }
    // initUi() made row 0 current before currentRowChanged was connected, so the first count has
    // to be shown by hand.
    showCountOfRow(ui.CusCollectionTableView->currentIndex());
}

void CustomDialog::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("CustomDialog"));
    // The outer layout stacks two parts: the label above the table, then the row of buttons. The
    // spacer in that row pushes confirm and cancel to the right, away from the add button.
    ui.verticalLayout_2 = new QVBoxLayout(form);
    ui.verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui.verticalLayout_2->setSpacing(12);
    ui.verticalLayout_2->setContentsMargins(12, 4, 12, 10);
    ui.verticalLayout = new QVBoxLayout();
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(8);
    ui.CheckedNumLabel = new TesselControl::CLabel(form);
    ui.CheckedNumLabel->setObjectName(QStringLiteral("CheckedNumLabel"));
    ui.CheckedNumLabel->setFixedHeight(20);
    ui.verticalLayout->addWidget(ui.CheckedNumLabel);
    ui.CusCollectionTableView = new QTableView(form);
    ui.CusCollectionTableView->setObjectName(QStringLiteral("CusCollectionTableView"));
    ui.verticalLayout->addWidget(ui.CusCollectionTableView);
    ui.verticalLayout_2->addLayout(ui.verticalLayout);

    ui.horizontalLayout = new QHBoxLayout();
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->setSpacing(8);
    const auto makeButton = [form](const char *name) {
        auto *button = new TesselControl::CIconTextPushButton(form);
        button->setObjectName(QLatin1String(name));
        button->setFixedHeight(32);
        return button;
    };
    ui.AddCollectionBtn = makeButton("AddCollectionBtn");
    ui.horizontalLayout->addWidget(ui.AddCollectionBtn);
    ui.horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.YesBtn = makeButton("YesBtn");
    ui.horizontalLayout->addWidget(ui.YesBtn);
    ui.CancelBtn = makeButton("CancelBtn");
    ui.horizontalLayout->addWidget(ui.CancelBtn);
    ui.verticalLayout_2->addLayout(ui.horizontalLayout);
    form->setWindowTitle(QCoreApplication::translate("CustomDialog", "CustomDialog"));
}

void CustomDialog::initUi()
{
    setFixedSize(570, 360);
    HideBottom();
    SetCloseBtnVisible(true);
    if (GetCloseBtn())
        GetCloseBtn()->setToolTip(QString());

    ui.AddCollectionBtn->setText(tr("NewMaterialSetQaqrkuOqbv"));
    ui.YesBtn->setText(tr("ConfirmVRJ8P15E"));
    ui.CancelBtn->setText(tr("UndoMerge"));
    for (TesselControl::CIconTextPushButton *button : {ui.AddCollectionBtn, ui.YesBtn, ui.CancelBtn})
        button->setLayoutExpand(true);

    TesselControl::CBaseDialog::setToolTipStrings(QStringList());
    SetTitle(tr("PleaseSelectASetOfMarJqnSwW"));
    // Replacing the marker as plain text also copes with a translation that has no %1, where arg()
    // would print a warning.
    ui.CheckedNumLabel->SetText(tr("NumberOfSelectedMatettqhtieq").replace(QStringLiteral("%1"), QString::number(0)));

    QTableView *table = ui.CusCollectionTableView;
    table->setModel(collectionModel);
    table->verticalHeader()->hide();
    // The header is swapped before any column is sized or hidden, because those settings live in
    // the header object and would be lost with the old one.
    table->setHorizontalHeader(new TesselControl::CHeaderView(Qt::Horizontal, table));
    table->setItemDelegate(new CustomDlgCollectionDelegate(this));
    // The user cannot start an edit in this table, but the edit() call in editFirstRow() still
    // works, as it does not depend on the triggers.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setAlternatingRowColors(false);
    table->setColumnWidth(0, 160);
    table->setColumnHidden(0, true);
    QHeaderView *header = table->horizontalHeader();
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A resize mode may only be set on a section that exists. Sections 1 to 3 need at least four
    // columns, so a null or narrower model skips this.
    if (collectionModel && collectionModel->columnCount() > 3) {
        header->setSectionResizeMode(1, QHeaderView::Stretch);
        header->setSectionResizeMode(2, QHeaderView::Stretch);
        header->setSectionResizeMode(3, QHeaderView::Fixed);
    }
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    table->setShowGrid(false);
    table->setSortingEnabled(true);

    auto *scrollBars = new TesselControl::CScrollBarDelegate(table);
    scrollBars->hideScrollBar(Qt::Horizontal);
    scrollBars->hideScrollBar(Qt::Vertical);

    if (collectionModel) {
        // Enabling sorting has already sorted by the header's indicator, so the rows are put into
        // ascending order of column 0 before row 0 is made current. The sort happens in the model
        // itself, so other views on it see the new order too.
        collectionModel->sort(0, Qt::AscendingOrder);
        // Confirming must always find a row to read.
        if (collectionModel->rowCount() > 0)
            table->setCurrentIndex(collectionModel->index(0, 1));
    }
}

QString CustomDialog::selectedCollectionName() const
{
    // Reads the current index, not the selection; whichever column it lies in, the name comes from
    // column 0 of that row.
    const QModelIndex current = ui.CusCollectionTableView->currentIndex();
    if (!current.isValid())
        return QString();
    return current.sibling(current.row(), 0).data(collectionNameRole()).toString();
}

void CustomDialog::editFirstRow()
{
    if (!collectionModel || collectionModel->rowCount() == 0)
        return;
    // The row to be named must already be row 0, since nothing is searched for here. Column 1 is
    // used because column 0 is hidden and the delegate offers the name editor for column 1 only.
    const QModelIndex first = collectionModel->index(0, 1);
    ui.CusCollectionTableView->setCurrentIndex(first);
    ui.CusCollectionTableView->edit(first);
}

void CustomDialog::onAddNewCollection()
{
    emit signalAddNewCollection();
}

void CustomDialog::onItemClicked(const QModelIndex &index)
{
    // A click on the row that is already current does not emit currentRowChanged, so the click
    // refreshes the count itself.
    showCountOfRow(index);
}

void CustomDialog::showCountOfRow(const QModelIndex &index)
{
    // Without a row the label keeps its last text.
    if (!index.isValid())
        return;
    const QModelIndex entry = index.sibling(index.row(), 0);
    // The collection itself holds the pictures; the row's count only
    // mirrors it.
    int count = entry.data(collectionCountRole()).toInt();
    const CollectionManager *collections = findCollectionManager();
    const Collection *collection =
        collections ? collections->findCollection(CollectionManager::CustomKind,
                                                  entry.data(collectionNameRole()).toString().toStdString())
                    : nullptr;
    // If the row's role says 12 but the collection holds 13 pictures, the label shows 13; if no
    // collection of that name is found, it stays at 12.
    if (collection)
        count = int(collection->getMaterialIds().size());
    ui.CheckedNumLabel->SetText(
        tr("NumberOfSelectedMatettqhtieq").replace(QStringLiteral("%1"), QString::number(count)));
}

void CustomDialog::onYesBtnClicked()
{
    // With no rows there is no name to hand back, so the click does nothing and the dialog stays
    // open.
    if (collectionModel && collectionModel->rowCount() > 0)
        accept();
}

void CustomDialog::onCancelBtnClicked()
{
    reject();
}

} // namespace Ovrana
