#ifndef APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_CUSTOMDLGCOLLECTIONDELEGATE_H
#define APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_CUSTOMDLGCOLLECTIONDELEGATE_H

#include <QStyledItemDelegate>

namespace Ovrana {

// Edits the name cell (column 1) of the choose-collection dialog's table;
// the row's column 0 keeps the collection's roles.
class CustomDlgCollectionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CustomDlgCollectionDelegate(QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_CUSTOMDLGCOLLECTIONDELEGATE_H
