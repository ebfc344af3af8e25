/*
 * Keeps a checkable list in which exactly one row is meant to be checked, beside a search field. A
 * press on a row and a change of its check box both end in select, which moves the check mark,
 * updates chosenIndex and reports the choice. Because select itself changes check states, it
 * re-enters onItemChanged, and chosenIndex is what tells the widget's own changes from the user's.
 */
#include "app/ui/materialsMgmt/AnnotationWidget.h"

#include "app/model/materialInfoListModel/CustomItemRole.h"
#include "platform/tesselcontrol/CFieldTextEdit.h"
#include "platform/tesselcontrol/CScrollBarDelegate.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QListView>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Ovrana {

// The order matters: initModel fills the widgets made by setupUi, and the connections need the
// model. Connecting last also keeps the initial setup from reaching the slots.
AnnotationWidget::AnnotationWidget(QWidget *parent)
    : QFrame(parent)
{
    setupUi();
    initModel();
    initConnections();
}

// Drawn once on the first call and then shared, so every instance uses the same role number.
int AnnotationWidget::annotationRole()
{
    static const int role = nextCustomItemRole();
    return role;
}

void AnnotationWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AnnotationWidget"));
    resize(365, 209);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    listView = new QListView(this);
    listView->setObjectName(QStringLiteral("listView"));
    listView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    listView->setFixedHeight(96);
    verticalLayout->addWidget(listView);
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setSizeConstraint(QLayout::SetMinimumSize);
    gridLayout->setContentsMargins(10, 2, 10, 10);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    SearchTextEdit = new TesselControl::CFieldTextEdit(this);
    SearchTextEdit->setObjectName(QStringLiteral("SearchTextEdit"));
    SearchTextEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    gridLayout->addWidget(SearchTextEdit, 0, 1);
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    verticalLayout->addLayout(gridLayout);
    setWindowTitle(QCoreApplication::translate("AnnotationWidget", "AnnotationWidget"));
}

void AnnotationWidget::initModel()
{
    model = new QStandardItemModel(this);
    const struct
    {
        QString text;
        int value;
    } choices[] = {
        {tr("All"), AnnotationUnknown},
        {tr("ThereIsNoCommentFlAreIyjgF"), AnnotationNone},
        {tr("HaveCommentsRezhoUMIdR"), AnnotationText},
    };
    for (const auto &choice : choices) {
        auto *item = new QStandardItem(choice.text);
        item->setCheckable(true);
        // The row count is still 0 only for the first item, so that one starts checked.
        item->setCheckState(model->rowCount() == 0 ? Qt::Checked : Qt::Unchecked);
        item->setData(choice.value, annotationRole());
        model->appendRow(item);
    }
    listView->setModel(model);
    auto *scrollBars = new TesselControl::CScrollBarDelegate(listView);
    scrollBars->hideScrollBar(true);
    listView->setViewMode(QListView::ListMode);
    listView->setSelectionMode(QAbstractItemView::SingleSelection);
    listView->setCurrentIndex(model->index(0, 0));
    // Must name the row checked above. It is a plain index, not a persistent one, so rows must not
    // be inserted or removed later.
    chosenIndex = model->index(0, 0);
    SearchTextEdit->setPlaceholderText(tr("EnterTheFuzzySearchKBDvEVZNN"));
    SearchTextEdit->setToolTip(tr("EnterTheFuzzySearchKBDvEVZNN"));
}

void AnnotationWidget::initConnections()
{
    connect(listView, &QAbstractItemView::pressed, this, &AnnotationWidget::onAnnotationChanged);
    connect(SearchTextEdit, &TesselControl::CTextEdit::SignalFousOut, this, &AnnotationWidget::onEditFinished);
    connect(model, &QStandardItemModel::itemChanged, this, &AnnotationWidget::onItemChanged);
}

QString AnnotationWidget::currentText() const
{
    return listView->currentIndex().data(Qt::DisplayRole).toString();
}

QString AnnotationWidget::searchText() const
{
    return SearchTextEdit->toPlainText();
}

// Invalid indexes and those of another model are ignored. Choosing the current row again only
// restores its check mark and emits nothing.
void AnnotationWidget::select(const QModelIndex &index)
{
    if (!index.isValid() || index.model() != model)
        return;
    QStandardItem *item = model->itemFromIndex(index);
    if (!item)
        return;
    // If this changes the state, onItemChanged runs at once and calls select for the same row.
    // That inner call moves chosenIndex, unchecks the old row and emits the signal; back here, the
    // next test finds the row already chosen and returns, so the choice is reported once.
    item->setCheckState(Qt::Checked);
    if (index == chosenIndex)
        return;
    // Moved before unchecking, so that the change this causes is known as
    // this step's own (see onItemChanged).
    const QModelIndex old = chosenIndex;
    chosenIndex = index;
    if (QStandardItem *oldItem = model->itemFromIndex(old))
        oldItem->setCheckState(Qt::Unchecked);
    const int value = index.data(annotationRole()).toInt();
    // A search in remark text has no use for pictures without a remark. The field is only
    // disabled; its text stays.
    SearchTextEdit->setEnabled(value != AnnotationNone);
    emit signalItemPressed(AnnotationFlag(value));
}

// signalItemPressed goes out only if another row was chosen before, since select stops early for
// the current one.
void AnnotationWidget::reset()
{
    const QModelIndex first = model->index(0, 0);
    listView->setCurrentIndex(first);
    SearchTextEdit->clear();
    select(first);
}

void AnnotationWidget::onAnnotationChanged(QModelIndex selIndex)
{
    select(selIndex);
}

// An empty text is replaced by the label of the current row, so the receiver gets that label in
// place of an empty string.
void AnnotationWidget::onEditFinished(QString strText)
{
    emit signalEditFinished(strText.isEmpty() ? currentText() : strText);
}

// Handles check boxes changed by the user and those changed by select. Checking another row
// chooses it; checking the chosen row needs nothing, which also ends the recursion.
void AnnotationWidget::onItemChanged(QStandardItem *item)
{
    if (!item)
        return;
    const QModelIndex index = item->index();
    if (item->checkState() == Qt::Checked) {
        if (index == chosenIndex)
            return;
        listView->setCurrentIndex(index);
        select(index);
        return;
    }
    // The unchecking done by select for the item it leaves.
    if (index != chosenIndex)
        return;
    // Unchecking the chosen item by its box checks it again.
    select(index);
}

void AnnotationWidget::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    emit signalAnnotationHidden();
}

void AnnotationWidget::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    emit signalAnnotationShown();
}

} // namespace Ovrana
