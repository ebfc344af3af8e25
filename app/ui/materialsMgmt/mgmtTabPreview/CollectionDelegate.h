#ifndef APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_COLLECTIONDELEGATE_H
#define APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_COLLECTIONDELEGATE_H

#include <QStyledItemDelegate>

class QLineEdit;
class QStandardItemModel;

namespace TesselControl {
class CIconPushButton;
}

namespace Ovrana {

// Roles of the user-collection model: the full name and the picture count
// of column 0. Numbers handed out once per run.
int collectionNameRole();
int collectionCountRole();

// The name part of an entry text "name (count/capacity)": the text before
// its last "(", trimmed (all of it without one).
QString collectionNamePart(const QString &entryText);

// A clear button at the right end of `field`, inside it; the text never
// runs under it. The caller connects its click.
TesselControl::CIconPushButton *addClearButton(QLineEdit *field, QWidget *buttonParent);

// The collection name editor: clear button and the name rule.
QLineEdit *createCollectionNameEditor(QWidget *parent);

// The name an emptied editor falls back to when Return ends the edit.
void setFallbackName(QLineEdit *editor, const QString &name);

// The text itself, else text_2, text_3 ... not used by a user collection.
QString uniqueCollectionName(const QString &text);

// Asks whether to take `uniqueName` instead of a taken name; 0 declines.
int askRenameConfirmation(QWidget *parent, const QString &uniqueName);

// Renames the collection of the row of `entry` (column 0) after an edit in
// `editor` and rewrites `entry` and `nameCell`; re-sorts the model.
void renameCollectionEntry(QLineEdit *editor, QStandardItemModel *model, const QModelIndex &entry,
                           const QModelIndex &nameCell);

// Edits column 0 of the collection column's list in place.
class CollectionDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CollectionDelegate(QObject *parent = nullptr);

    // The entry being renamed shows its icon only: the editor stands for
    // its label.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    QString displayText(const QVariant &value, const QLocale &locale) const override;

    // Room for the name beside a count: 88, 78 or 68 pixels.
    static int nameWidthForCount(int count);
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_COLLECTIONDELEGATE_H
