/*
 * Shows a combo box list whose entries are ticked instead of chosen. A mouse release in the list
 * is caught by eventFilter, which flips the entry under it and swallows the event; an activation
 * that comes another way, such as from the keyboard, flips the entry through onSelectActivated.
 * The tick state lives only in the standard item model, so checkItems reads it back from there.
 */
#include "app/ui/MaterialTakedAnalyze/dialogs/ComboBoxWithCheckBox.h"

#include <QCursor>
#include <QListView>
#include <QMouseEvent>
#include <QStandardItemModel>

namespace Ovrana {

ComboBoxWithCheckBox::ComboBoxWithCheckBox(QWidget *parent)
    : QComboBox(parent)
    , m_listView(new QListView)
{
    m_listView->setFixedWidth(280);
    setView(m_listView);
    // Releases reach the list's viewport; filtering both keeps the popup's
    // own release handling (select and close) from running.
    m_listView->installEventFilter(this);
    m_listView->viewport()->installEventFilter(this);
    connect(this, QOverload<int>::of(&QComboBox::activated), this, &ComboBoxWithCheckBox::onSelectActivated);
}

QStandardItemModel *ComboBoxWithCheckBox::standardModel() const
{
    return qobject_cast<QStandardItemModel *>(model());
}

void ComboBoxWithCheckBox::addCheckItem(const QString &text, bool checked, const QVariant &data)
{
    QStandardItemModel *items = standardModel();
    if (!items)
        return;
    auto *item = new QStandardItem(text);
    item->setCheckable(true);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(data, Qt::UserRole);
    item->setToolTip(text);
    items->appendRow(item);
}

void ComboBoxWithCheckBox::addCheckItems(const QList<CheckComboItem> &items)
{
    for (const CheckComboItem &item : items)
        addCheckItem(item.text, item.checked, item.data);
}

QList<CheckComboItem> ComboBoxWithCheckBox::checkItems() const
{
    QList<CheckComboItem> result;
    QStandardItemModel *items = standardModel();
    if (!items)
        return result;
    for (int row = 0; row < items->rowCount(); ++row) {
        const QStandardItem *item = items->item(row, 0);
        // Rows without an item are skipped, so a position in the result need not equal the row
        // number.
        if (!item)
            continue;
        result.append({item->text(), item->data(Qt::UserRole), item->checkState() == Qt::Checked});
    }
    return result;
}

QStandardItem *ComboBoxWithCheckBox::itemAt(int row) const
{
    QStandardItemModel *items = standardModel();
    return items ? items->item(row, 0) : nullptr;
}

// A row out of range gives no item and changes nothing.
void ComboBoxWithCheckBox::setItemChecked(int row, bool checked)
{
    if (QStandardItem *item = itemAt(row))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// A partly checked item counts as not checked and becomes checked. Null is accepted because a
// release on empty list space finds no item.
void ComboBoxWithCheckBox::toggle(QStandardItem *item)
{
    if (item)
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void ComboBoxWithCheckBox::onSelectActivated(int index)
{
    toggle(itemAt(index));
}

void ComboBoxWithCheckBox::onMoursePressEdit()
{
    showPopup();
}

void ComboBoxWithCheckBox::hidePopup()
{
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    // The list's area in the box's own coordinates, directly below it. For a box 30 high and a
    // list of 280 x 100, a pointer at (10, 50) keeps the popup open and one at (10, 10) lets it
    // close.
    const QRect listArea(0, height(), m_listView->width(), m_listView->height());
    if (!listArea.contains(pointer))
        QComboBox::hidePopup();
}

bool ComboBoxWithCheckBox::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_listView || watched == m_listView->viewport()) && event->type() == QEvent::MouseButtonRelease) {
        auto *release = static_cast<QMouseEvent *>(event);
        QPoint pos = release->pos();
        // indexAt expects viewport coordinates, so a position relative to the list is converted
        // first.
        if (watched == m_listView)
            pos = m_listView->viewport()->mapFrom(m_listView, pos);
        const QModelIndex index = m_listView->indexAt(pos);
        if (QStandardItemModel *items = standardModel())
            toggle(items->itemFromIndex(index));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Ovrana
