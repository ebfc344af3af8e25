/*
 * Edits a collection's name in column 1 while the name itself is kept as a role in column 0 of the
 * same row. The view asks for an editor, fills and places it, and on commit setModelData() passes
 * both cells to renameCollectionEntry(). Other columns and editors that are not line edits go to
 * the base class.
 */
#include "app/ui/materialsMgmt/mgmtTabPreview/CustomDlgCollectionDelegate.h"

#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"

#include <QLineEdit>
#include <QStandardItemModel>

namespace Ovrana {

CustomDlgCollectionDelegate::CustomDlgCollectionDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QWidget *CustomDlgCollectionDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                                   const QModelIndex &index) const
{
    if (index.column() != 1)
        return QStyledItemDelegate::createEditor(parent, option, index);
    return createCollectionNameEditor(parent);
}

void CustomDlgCollectionDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *field = qobject_cast<QLineEdit *>(editor);
    if (index.column() != 1 || !field) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // The view sets the data again whenever the row changes; what the user
    // typed stays, an untouched name stays selected for typing over it.
    if (field->isModified())
        return;
    // The stored name is preferred; the cell's trimmed text serves only when column 0 has none.
    const QString name = index.sibling(index.row(), 0).data(collectionNameRole()).toString();
    const QString shown = name.isEmpty() ? index.data(Qt::DisplayRole).toString().trimmed() : name;
    setFallbackName(field, shown);
    // setText() clears the modified flag, so the check above is true only once the user has typed.
    field->setText(shown);
    field->selectAll();
}

void CustomDlgCollectionDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                               const QModelIndex &index) const
{
    auto *field = qobject_cast<QLineEdit *>(editor);
    if (index.column() != 1 || !field) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    auto *items = qobject_cast<QStandardItemModel *>(model);
    // The rename works on standard items, so with another kind of model the edit is dropped.
    if (!items)
        return;
    renameCollectionEntry(field, items, index.sibling(index.row(), 0), index);
}

void CustomDlgCollectionDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                       const QModelIndex &index) const
{
    auto *field = qobject_cast<QLineEdit *>(editor);
    if (index.column() != 1 || !field) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    // Placing the field leaves its text alone: the view places it again on
    // every layout.
    field->setGeometry(option.rect);
}

} // namespace Ovrana
