/*
 * Builds a column with four fixed entries above a list of user collections and keeps the two in
 * step as one choice. init() creates the widgets, then the model, its rows and the connections, in
 * that order. Choosing a fixed entry clears the list's selection, and choosing a row unchecks the
 * fixed entries; currentCollection() therefore asks the buttons first and the list second. In each
 * model row, column 0 holds the label and the name by which the collection is looked up, while
 * columns 1 to 3 hold name, count and date. Labels have the form "name (count/capacity)", and
 * libraryName() reads the library's name back out of one.
 */
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreview.h"

#include "app/control/collection/Collection.h"
#include "app/control/collection/CollectionManager.h"
#include "app/control/material/Material.h"
#include "app/control/material/MaterialManager.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CustomIconEngine.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreviewResources.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CScrollBarDelegate.h"
#include "platform/tesselcontrol/ModalRun.h"
#include "senv/svc/settings/LocationsSetting.h"
#include "senv/svc/settings/UIRecord.h"
#include "senv/svc/util/DateTimeText.h"

#include "app/ui/materialsMgmt/CustomIconPushBtn.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Ovrana {

namespace {

const QString allIcon = QStringLiteral(":/Editor/Button/Images/Button/common_folder.svg");
const QString managedIcon = QStringLiteral(":/Editor/Button/Images/Button/common_manager.svg");
const QString unManagedIcon = QStringLiteral(":/Editor/Button/Images/Button/common_unManager.svg");
const QString trashIcon = QStringLiteral(":/Editor/Button/Images/Button/common_delete.svg");

// The fixed entries are the library's icon-and-count buttons.
TesselControl::CIconTextPushButton *newEntryButton(QWidget *parent)
{
    return new CustomIconPushBtn(parent);
}

void fixEntryHeight(QWidget *button, QSizePolicy::Policy vertical)
{
    // Minimum and maximum height are both 32, so an entry keeps that height whichever vertical
    // policy is passed; only its width can change.
    button->setSizePolicy(QSizePolicy::Preferred, vertical);
    button->setMinimumSize(0, 32);
    button->setMaximumSize(16777215, 32);
}

} // namespace

MgmtTabPreview::MgmtTabPreview(QWidget *parent)
    : QWidget(parent)
{
    // No widgets are made here. They come with init(), which is why several methods below test a
    // ui pointer before using it.
    initMgmtTabPreviewResources();
}

MgmtTabPreview::~MgmtTabPreview()
{
    // The model is created without a parent, so it is freed here. If init() never ran the pointer
    // is null and the delete does nothing.
    delete collectionModel;
}

QString MgmtTabPreview::entryText(const QString &base, int count, int capacity)
{
    // With base "Wood", count 3 and capacity 100 this gives "Wood (3/100)". The base is joined on
    // outside arg(), so a "%1" inside a name stays as it is. collectionNamePart() undoes this by
    // cutting at the last "(", so a base such as "Wood (old)" also survives the round trip.
    return base + QStringLiteral(" (") + QStringLiteral("%1/%2").arg(count).arg(capacity) + QLatin1Char(')');
}

void MgmtTabPreview::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MgmtTabPreview"));
    resize(289, 878);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAutoFillBackground(false);

    ui.verticalLayout = new QVBoxLayout(this);
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(12);
    ui.verticalLayout->setContentsMargins(12, 0, 12, 0);

    ui.verticalLayout_5 = new QVBoxLayout();
    ui.verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    ui.verticalLayout_5->setSpacing(0);
    // Creates one entry and appends it at once, so the order of the calls below is the order on
    // screen.
    const auto makeEntry = [this](const char *name, QSizePolicy::Policy vertical) {
        TesselControl::CIconTextPushButton *button = newEntryButton(this);
        button->setObjectName(QLatin1String(name));
        fixEntryHeight(button, vertical);
        ui.verticalLayout_5->addWidget(button);
        return button;
    };
    ui.AllButton = makeEntry("AllButton", QSizePolicy::Fixed);
    ui.ManagedButton = makeEntry("ManagedButton", QSizePolicy::Fixed);
    ui.UnManagedButton = makeEntry("UnManagedButton", QSizePolicy::Fixed);
    ui.TrashButton = makeEntry("TrashButton", QSizePolicy::Preferred);
    ui.verticalLayout->addLayout(ui.verticalLayout_5);

    ui.frame = new QFrame(this);
    ui.frame->setObjectName(QStringLiteral("frame"));
    ui.frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui.frame->setFixedHeight(1);
    ui.frame->setFrameShape(QFrame::StyledPanel);
    ui.frame->setFrameShadow(QFrame::Raised);
    ui.verticalLayout->addWidget(ui.frame);

    ui.horizontalLayout_3 = new QHBoxLayout();
    ui.horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    ui.horizontalLayout_3->setSpacing(0);
    ui.horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    ui.collectionsLabel = new TesselControl::CLabel(this);
    ui.collectionsLabel->setObjectName(QStringLiteral("collectionsLabel"));
    ui.collectionsLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui.collectionsLabel->setMinimumSize(68, 24);
    ui.horizontalLayout_3->addWidget(ui.collectionsLabel);
    ui.AddButton = new TesselControl::CIconPushButton(this);
    ui.AddButton->setObjectName(QStringLiteral("AddButton"));
    ui.AddButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    ui.AddButton->setFixedSize(32, 32);
    ui.horizontalLayout_3->addWidget(ui.AddButton);
    ui.verticalLayout->addLayout(ui.horizontalLayout_3);

    // The hint panel: an image at the right above a centred line of text. init() hides it, and
    // loadEntries() shows it again when there is no library path or no user collection.
    ui.MapToAddCollectionWidget = new QWidget(this);
    ui.MapToAddCollectionWidget->setObjectName(QStringLiteral("MapToAddCollectionWidget"));
    ui.horizontalLayout_4 = new QHBoxLayout(ui.MapToAddCollectionWidget);
    ui.horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    ui.horizontalLayout_4->setSpacing(0);
    ui.horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    ui.verticalLayout_2 = new QVBoxLayout();
    ui.verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui.verticalLayout_2->setSpacing(8);
    ui.horizontalLayout_2 = new QHBoxLayout();
    ui.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    ui.horizontalLayout_2->setSpacing(0);
    // The style's left margin is used for the left, top and bottom; only the right margin is
    // fixed, at 11.
    const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    ui.horizontalLayout_2->setContentsMargins(margin, margin, 11, margin);
    ui.horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.IconLabel = new TesselControl::CLabel(ui.MapToAddCollectionWidget);
    ui.IconLabel->setObjectName(QStringLiteral("IconLabel"));
    ui.horizontalLayout_2->addWidget(ui.IconLabel);
    ui.verticalLayout_2->addLayout(ui.horizontalLayout_2);
    ui.horizontalLayout = new QHBoxLayout();
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->setSpacing(0);
    ui.horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.TextLabel = new TesselControl::CLabel(ui.MapToAddCollectionWidget);
    ui.TextLabel->setObjectName(QStringLiteral("TextLabel"));
    ui.TextLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui.TextLabel->setFixedHeight(20);
    ui.horizontalLayout->addWidget(ui.TextLabel);
    ui.horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.verticalLayout_2->addLayout(ui.horizontalLayout);
    ui.horizontalLayout_4->addLayout(ui.verticalLayout_2);
    ui.verticalLayout->addWidget(ui.MapToAddCollectionWidget);

    ui.listView = new QListView(this);
    ui.listView->setObjectName(QStringLiteral("listView"));
    ui.listView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    ui.listView->setMinimumSize(0, 0);
    ui.verticalLayout->addWidget(ui.listView);

    // Comes last because it writes to widgets created throughout this method.
    retranslateUi();
}

void MgmtTabPreview::retranslateUi()
{
    // Puts plain texts without counts on the entries and empties their tooltips. init() and
    // loadEntries() write the real ones afterwards, so calling this later would wipe the counts
    // off the labels.
    setWindowTitle(QCoreApplication::translate("MgmtTabPreview", "MgmtTabPreview"));
    ui.AllButton->setText(QCoreApplication::translate("MgmtTabPreview", "AllButton"));
    ui.ManagedButton->setText(QCoreApplication::translate("MgmtTabPreview", "ManagedButton"));
    ui.UnManagedButton->setText(QCoreApplication::translate("MgmtTabPreview", "UnManagedButton"));
    ui.TrashButton->setText(QCoreApplication::translate("MgmtTabPreview", "TrashButton"));
    ui.collectionsLabel->setText(QCoreApplication::translate("MgmtTabPreview", "collectionsLabel"));
    for (QWidget *widget : {static_cast<QWidget *>(ui.AllButton), static_cast<QWidget *>(ui.ManagedButton),
                            static_cast<QWidget *>(ui.UnManagedButton), static_cast<QWidget *>(ui.TrashButton)})
        widget->setToolTip(QString());
}

void MgmtTabPreview::init()
{
    // The list view is the last widget setupUi() creates, so a set pointer means the column is
    // already built. Returning here keeps a second call from adding the rows and connections
    // again.
    if (ui.listView)
        return;
    setupUi();
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(ui.AllButton),
                                    static_cast<QAbstractButton *>(ui.ManagedButton),
                                    static_cast<QAbstractButton *>(ui.UnManagedButton),
                                    static_cast<QAbstractButton *>(ui.TrashButton)}) {
        button->setCheckable(true);
        button->setChecked(false);
    }

    ui.ManagedButton->setIcon(QIcon(managedIcon));
    // Both counts start at 0. loadEntries() cannot fill them in first, since it needs the button
    // group and the model that are made further down.
    ui.ManagedButton->setText(entryText(tr("Managed"), 0, LibraryCapacity));
    ui.ManagedButton->setToolTip(tr("Managed"));
    ui.UnManagedButton->setIcon(QIcon(unManagedIcon));
    ui.UnManagedButton->setText(entryText(tr("NotManagementRVdnlpcpWP"), 0, LibraryCapacity));
    ui.UnManagedButton->setToolTip(tr("NotManagementRVdnlpcpWP"));
    ui.AddButton->setIcon(QIcon(QStringLiteral(":/Editor/Button/Images/Button/common_add.svg")));
    ui.collectionsLabel->setText(tr("MaterialSetFpveFzRHpB"));

    ui.AllButton->setContextMenuPolicy(Qt::CustomContextMenu);

    systemButtonGroup = new QButtonGroup(this);
    // The ids matter beyond this group: loadEntries() looks up the remembered entry by id,
    // currentCollection() switches on them, and they are sent out with signalSystemButtonClicked.
    systemButtonGroup->addButton(ui.AllButton, AllId);
    systemButtonGroup->addButton(ui.ManagedButton, ManagedId);
    systemButtonGroup->addButton(ui.UnManagedButton, UnManagedId);
    systemButtonGroup->addButton(ui.TrashButton, TrashId);
    // The column keeps at most one entry checked itself.
    systemButtonGroup->setExclusive(false);

    // Hidden before the rows are loaded, because loadEntries() may decide to show it; hiding it
    // afterwards would undo that.
    ui.MapToAddCollectionWidget->hide();
    ui.IconLabel->setPixmap(QPixmap(QStringLiteral(":/Editor/Button/Images/Button/IndicatingPath.png")));
    ui.TextLabel->SetText(tr("ClickToCreateAFolderUZvJlKeqE"));

    initCollectionList();
}

void MgmtTabPreview::initCollectionList()
{
    if (!collectionModel)
        collectionModel = new QStandardItemModel();
    // Column 0 is the entry the list shows, with icon, tooltip and roles. The other three are for
    // a table view of the same model, which is why only they get header texts.
    collectionModel->insertColumns(0, 4);
    collectionModel->setHeaderData(1, Qt::Horizontal, tr("Name"), Qt::EditRole);
    collectionModel->setHeaderData(2, Qt::Horizontal, tr("NumberOfAddedavailabvetKunjy"), Qt::EditRole);
    collectionModel->setHeaderData(3, Qt::Horizontal, tr("CreationDateRFBhqPFGmI"), Qt::EditRole);
    ui.listView->setModel(collectionModel);
    ui.listView->setModelColumn(0);
    // Sorting compares bare names instead of the labels in column 0, so the "(count/capacity)"
    // part has no influence on the order.
    collectionModel->setSortRole(collectionNameRole());
    ui.listView->setItemDelegate(new CollectionDelegate(this));
    ui.listView->setEditTriggers(QAbstractItemView::DoubleClicked);
    ui.listView->setContextMenuPolicy(Qt::CustomContextMenu);
    ui.listView->setIconSize(QSize(24, 24));
    ui.listView->show();
    // Lets eventFilter() take the Return key before the list handles it.
    ui.listView->installEventFilter(this);
    auto *scrollBars = new TesselControl::CScrollBarDelegate(ui.listView);
    scrollBars->hideScrollBar(Qt::Horizontal);

    // loadEntries() connects each user collection as it adds the row. initConnections() then
    // covers the widgets and the all and trash collections, and it runs even if loading stopped
    // early.
    loadEntries();
    initConnections();
}

QIcon MgmtTabPreview::collectionIcon()
{
    // The icon takes ownership of the engine. That engine keeps one pixmap per mode and ignores
    // the size and state given below, and only Normal and Selected are supplied here.
    QIcon icon(new CustomIconEngine());
    icon.addFile(QStringLiteral(":/Editor/Button/Images/Button/tree_folder_f.svg"), QSize(24, 24), QIcon::Normal,
                 QIcon::Off);
    icon.addFile(QStringLiteral(":/Editor/Button/Images/Button/tree_folder_f_sel.svg"), QSize(24, 24),
                 QIcon::Selected, QIcon::Off);
    return icon;
}

void MgmtTabPreview::addCollectionRow(const QIcon &icon, const QString &name, const QString &countText,
                                      const QString &dateText, bool append)
{
    QList<QStandardItem *> row;
    // For "Wood" and "3/100" column 0 reads "Wood (3/100)". Only the literal goes through arg(),
    // so a percent sign in the name does no harm. The name and count roles are not set here; the
    // caller must set them on column 0, since lookup and sorting depend on the name role.
    row << new QStandardItem(icon, name + QStringLiteral(" (%1)").arg(countText)) << new QStandardItem(name)
        << new QStandardItem(countText) << new QStandardItem(dateText);
    // An appended row is found at rowCount() - 1, an inserted one at 0, and callers rely on that
    // to reach the new items. The model takes ownership of the items.
    if (append)
        collectionModel->appendRow(row);
    else
        collectionModel->insertRow(0, row);
}

void MgmtTabPreview::connectCustomCollection(Collection *collection)
{
    if (!collection)
        return;
    // Every call adds another pair of connections, so call this once per collection; after a
    // second call each change would run the slots twice.
    connect(collection, &Collection::signalEndMaterialInserted, this, &MgmtTabPreview::onCustomCollectionNumAdded);
    connect(collection, &Collection::signalEndMaterialRemoved, this, &MgmtTabPreview::onCustomCollectionNumDeleted);
}

void MgmtTabPreview::loadEntries()
{
    CollectionManager *collections = findCollectionManager();
    MaterialManager *materials = findMaterialManager();
    if (!collections || !materials)
        return;
    Collection *all = collections->getAllCollection();
    Collection *trash = collections->getTrashCollection();
    if (!all || !trash)
        return;

    // The trash entry is filled before the library path is checked, as its count does not depend
    // on that path.
    ui.TrashButton->setIcon(QIcon(trashIcon));
    ui.TrashButton->setText(
        entryText(tr("TheRecycleBinrIBxGORDkS"), static_cast<int>(trash->getMaterialIds().size()), LibraryCapacity));
    ui.TrashButton->setToolTip(tr("TheRecycleBinrIBxGORDkS"));
    ui.AllButton->setIcon(QIcon(allIcon));

    const QString managePath = LocationsSetting().managePath();
    // Without a library path the all entry shows "--" and is checked, and the hint appears.
    // Neither the remembered choice nor the user collections are loaded then.
    if (managePath.isEmpty()) {
        ui.AllButton->setText(QStringLiteral("--"));
        ui.AllButton->setToolTip(QString());
        ui.AllButton->setChecked(true);
        ui.MapToAddCollectionWidget->show();
        return;
    }
    const int allCount = static_cast<int>(all->getMaterialIds().size());
    // Works on a copy, turns backslashes into slashes and keeps the last part: "D:\Media\Stones"
    // becomes "Stones".
    const QString folderName = QString(managePath).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
    ui.AllButton->setText(entryText(folderName, allCount, LibraryCapacity));
    ui.AllButton->setToolTip(folderName);

    const UIRecord record;
    // A recorded type of 5 means the last choice was a user collection, which is found by name
    // further down. Otherwise it was a fixed entry, found by its id; an id unknown to the group
    // checks nothing.
    const bool selectCustom = record.collectionType() == 5;
    if (!selectCustom) {
        if (QAbstractButton *button = systemButtonGroup->button(record.collectionId()))
            button->setChecked(true);
    }

    const QString remembered = record.customCollectionName();
    const std::vector<std::string> names = collections->getCustomCollectionNames();
    // With no user collections no picture can belong to one, so the unmanaged count equals the
    // count of all pictures and the managed one stays at 0.
    if (names.empty()) {
        ui.MapToAddCollectionWidget->show();
        ui.UnManagedButton->setText(entryText(tr("NotManagementRVdnlpcpWP"), allCount, LibraryCapacity));
        return;
    }

    const QIcon icon = collectionIcon();
    int row = 0;
    int selectedRow = 0;
    for (const std::string &name : names) {
        Collection *collection = collections->findCollection(CollectionManager::CustomKind, name);
        // A name without a collection gets no row and does not advance the row counter.
        if (!collection)
            continue;
        const std::vector<int> &ids = collection->getMaterialIds();
        for (int id : ids) {
            Material *material = materials->findMaterial(id);
            // A list that names an unknown picture cannot be counted.
            if (!material)
                return;
            // Goes up once for each collection that lists the picture, so a picture in two
            // collections ends two higher. The count is added to, not set, so loading again over
            // the same pictures would count them twice.
            ++material->customCollectionRefCount;
        }
        const QString qName = QString::fromStdString(name);
        const QString countText = QStringLiteral("%1/%2").arg(ids.size()).arg(CollectionCapacity);
        addCollectionRow(icon, qName, countText,
                         QString::fromStdString(formatDateTime(collection->getCreateTime())), true);
        // The row was just appended, so it is the last one; nothing may sort the model before its
        // roles are set.
        QStandardItem *entry = collectionModel->item(collectionModel->rowCount() - 1, 0);
        // This role, not the label, is the key for findCollection(), so it has to match the
        // collection's name exactly.
        entry->setData(qName, collectionNameRole());
        entry->setData(static_cast<int>(ids.size()), collectionCountRole());
        entry->setToolTip(qName);
        connectCustomCollection(collection);
        // The counter follows rows, not names. With A, B and C where B has no collection, C is in
        // row 1. If the remembered name is gone, selectedRow stays 0 and the first row is chosen.
        if (selectCustom && qName == remembered)
            selectedRow = row;
        ++row;
    }
    if (selectCustom && collectionModel->rowCount() > 0)
        ui.listView->setCurrentIndex(collectionModel->index(selectedRow, 0));
    // Reached only after the whole loop has run, when the pictures of all listed collections have
    // been counted.
    scheduleManagedCountRefresh();
}

void MgmtTabPreview::initConnections()
{
    // idClicked comes from user clicks and not from setChecked(), so restoring the choice in
    // loadEntries() triggers nothing, and code that checks an entry itself must emit the column's
    // signal too.
    connect(systemButtonGroup, &QButtonGroup::idClicked, this, &MgmtTabPreview::onSystemButtonClicked);
    connect(ui.AddButton, &QPushButton::clicked, this, &MgmtTabPreview::addCollectionAndEdit);
    connect(ui.AllButton, &QWidget::customContextMenuRequested, this, &MgmtTabPreview::onAllCollectionContextMenu);
    connect(ui.listView, &QListView::clicked, this, &MgmtTabPreview::onCustomButtonClicked);
    connect(ui.listView, &QWidget::customContextMenuRequested, this,
            &MgmtTabPreview::onCustomCollectionContextMenu);
    CollectionManager *collections = findCollectionManager();
    if (!collections)
        return;
    if (Collection *all = collections->getAllCollection()) {
        connect(all, &Collection::signalEndMaterialInserted, this, &MgmtTabPreview::onUpdateMaterialNumOfAll);
        connect(all, &Collection::signalEndMaterialRemoved, this, &MgmtTabPreview::onUpdateMaterialNumOfAll);
    }
    if (Collection *trash = collections->getTrashCollection()) {
        connect(trash, &Collection::signalEndMaterialInserted, this, &MgmtTabPreview::onUpdateMaterialNumOfTrash);
        connect(trash, &Collection::signalEndMaterialRemoved, this, &MgmtTabPreview::onUpdateMaterialNumOfTrash);
    }
}

void MgmtTabPreview::checkOnlySystemButton(int id)
{
    // The group is not exclusive, so the other buttons have to be unchecked here. An id that no
    // button carries leaves all of them unchecked.
    for (QAbstractButton *button : systemButtonGroup->buttons())
        button->setChecked(systemButtonGroup->id(button) == id);
}

void MgmtTabPreview::uncheckSystemButtons()
{
    // Works only as long as no entry has the id 0.
    checkOnlySystemButton(0);
}

void MgmtTabPreview::onSystemButtonClicked(int id)
{
    // -1 is the id the group uses for "no button".
    if (id == -1)
        return;
    QAbstractButton *button = systemButtonGroup->button(id);
    if (!button)
        return;
    // A checkable button has already toggled when this slot runs. Finding it unchecked therefore
    // means it was the chosen entry before the click, so it is checked again and no signal goes
    // out.
    if (!button->isChecked()) {
        // A click on the chosen entry keeps it chosen.
        button->setChecked(true);
        return;
    }
    // The check marks are settled before the signal, so a receiver that asks for
    // currentCollection() gets the new entry.
    checkOnlySystemButton(id);
    emit signalSystemButtonClicked(id);
    // This removes the highlight but leaves the list's current index where it was, which is why
    // currentCollection() must look at the buttons first.
    ui.listView->clearSelection();
}

void MgmtTabPreview::onCustomButtonClicked(QModelIndex index)
{
    if (!index.isValid())
        return;
    // Must come before the signal: while a fixed entry is checked, currentCollection() answers
    // with that entry and never reaches the list.
    uncheckSystemButtons();
    // Needed when the context menu calls this with the row under the cursor; after a plain click
    // that row is already current.
    ui.listView->setCurrentIndex(index);
    emit signalCustomBtnClicked();
}

void MgmtTabPreview::onAllCollectionContextMenu(QPoint)
{
    // A right click does not toggle the button, so the entry is chosen by hand. Unlike a left
    // click on the chosen entry, this emits the signal even when the entry was already checked.
    checkOnlySystemButton(AllId);
    emit signalSystemButtonClicked(AllId);
    ui.listView->clearSelection();
    if (allCollectionMenu)
        TesselControl::runMenu(allCollectionMenu, QCursor::pos());
}

void MgmtTabPreview::onCustomCollectionContextMenu(QPoint pos)
{
    // The position is relative to the list's viewport, which is what indexAt() expects; the menu
    // is placed by the global cursor position instead.
    const QModelIndex index = ui.listView->indexAt(pos);
    // The row is chosen before its menu opens, so the menu's actions apply to it. Over blank space
    // the index is invalid, the choice stays as it was and no menu appears.
    onCustomButtonClicked(index);
    if (!ui.listView->selectionModel()->selectedIndexes().isEmpty() && index.isValid() && customCollectionMenu)
        TesselControl::runMenu(customCollectionMenu, QCursor::pos());
}

bool MgmtTabPreview::eventFilter(QObject *watched, QEvent *event)
{
    // Only the main Return key is taken. The keypad's key is Qt::Key_Enter and goes on to the
    // view.
    if (watched == ui.listView && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return) {
        emit signalPreviewCollection();
        // Returning true ends the event here, so the list does not also react to the key.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

Collection *MgmtTabPreview::currentCollection() const
{
    CollectionManager *collections = findCollectionManager();
    if (!collections || !systemButtonGroup)
        return nullptr;
    // checkedId() is -1 when no fixed entry is checked, which leads to the default branch and on
    // to the list's current row.
    switch (systemButtonGroup->checkedId()) {
    case TrashId:
        return collections->getTrashCollection();
    case AllId:
        return collections->getAllCollection();
    case ManagedId:
    case UnManagedId:
        // These two entries have no collection object behind them, so a null result can also mean
        // that one of them is chosen; callers have to handle it.
        return nullptr;
    default:
        break;
    }
    if (!collectionModel)
        return nullptr;
    const QModelIndex current = ui.listView->currentIndex();
    if (!current.isValid())
        return nullptr;
    const QString name = current.sibling(current.row(), 0).data(collectionNameRole()).toString();
    return collections->findCollection(CollectionManager::CustomKind, name.toStdString());
}

std::string MgmtTabPreview::currentCollectionName() const
{
    Collection *collection = currentCollection();
    if (!collection)
        return std::string();
    // For the all entry the folder name shown on the button is returned in place of the
    // collection's own name.
    if (ui.AllButton->isChecked())
        return libraryName().toStdString();
    return collection->getName();
}

QString MgmtTabPreview::libraryName() const
{
    // "Stones (12/100)" gives "Stones", and "--" comes back unchanged as it has no bracket. Before
    // init() the result is empty.
    return ui.AllButton ? collectionNamePart(ui.AllButton->text().trimmed()) : QString();
}

void MgmtTabPreview::setAllCollectionName(const QString &name)
{
    CollectionManager *collections = findCollectionManager();
    Collection *all = collections ? collections->getAllCollection() : nullptr;
    if (!all)
        return;
    // Changes only the label and the tooltip and stores nothing else. Since libraryName() reads
    // the label, it returns the new name from here on. init() must have run, because the button is
    // used without a check.
    ui.AllButton->setText(entryText(name, static_cast<int>(all->getMaterialIds().size()), LibraryCapacity));
    ui.AllButton->setToolTip(name);
}

QString MgmtTabPreview::allCollectionText() const
{
    // The whole label including the count, unlike libraryName().
    return ui.AllButton ? ui.AllButton->text() : QString();
}

void MgmtTabPreview::showEmptyHint()
{
    // loadEntries() only shows this panel; here listeners are also told that the list is empty.
    ui.MapToAddCollectionWidget->show();
    emit signalCusCollectionEmpty(true);
}

} // namespace Ovrana
