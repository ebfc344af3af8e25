/*
 * Draws and edits the rows of a collection list whose entry text has the form "name
 * (count/capacity)". Editing in column 0 runs from a validated line editor, filled with the bare
 * name, to a rename that first goes through the collection manager and only then rewrites the row.
 * Two item roles carry the plain name and the count beside that text, and the rename needs both to
 * be filled. Other columns keep the standard editing behaviour.
 */
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionDelegate.h"

#include "app/control/collection/CollectionManager.h"
#include "app/model/materialInfoListModel/CustomItemRole.h"
#include "app/model/materialInfoListModel/MaterialDelegate.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionNameValidator.h"
#include "app/ui/materialsMgmt/mgmtTabPreview/MgmtTabPreviewResources.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CToolTip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyle>

#include <algorithm>
#include <memory>

namespace Ovrana {

// The number is drawn on the first call and kept in the static, so writers and readers of the role
// agree for the whole run.
int collectionNameRole()
{
    static const int role = nextCustomItemRole();
    return role;
}

int collectionCountRole()
{
    static const int role = nextCustomItemRole();
    return role;
}

// Cuts at the last opening parenthesis: "Trip (old) (12/500)" gives "Trip (old)". A text without
// one is returned whole, only trimmed.
QString collectionNamePart(const QString &entryText)
{
    const int open = entryText.lastIndexOf(QLatin1Char('('));
    return (open < 0 ? entryText : entryText.left(open)).trimmed();
}

TesselControl::CIconPushButton *addClearButton(QLineEdit *field, QWidget *buttonParent)
{
    initMgmtTabPreviewResources();
    auto *button = new TesselControl::CIconPushButton(buttonParent);
    button->setObjectName(QStringLiteral("ClearButton"));
    button->setIcon(QIcon(QStringLiteral(":/Editor/Button/Images/Button/common_close_f.svg")));
    button->setCursor(Qt::ArrowCursor);
    button->setFixedSize(24, 24);
    button->setToolTip(CollectionDelegate::tr("Clear"));
    // The layout takes the button over as a child of the field, whatever `buttonParent` was. The
    // field must not have a layout yet.
    auto *layout = new QHBoxLayout(field);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(button);
    const QMargins margins = field->textMargins();
    field->setTextMargins(margins.left(), margins.top(), button->width(), margins.bottom());
    return button;
}

QLineEdit *createCollectionNameEditor(QWidget *parent)
{
    auto *editor = new QLineEdit(parent);
    editor->setAlignment(Qt::AlignLeft);
    TesselControl::CIconPushButton *clear = addClearButton(editor, editor);
    QObject::connect(clear, &QPushButton::clicked, editor, [editor] {
        editor->clear();
        editor->setFocus();
    });
    // Parenting to the editor matters twice: it frees the validator, and setFallbackName() finds
    // it among the direct children.
    auto *validator = new CollectionNameValidator(editor);
    editor->setValidator(validator);
    // The rule stays; a key or a paste it refuses is not lost without a word.
    const auto shownTip = std::make_shared<QString>();
    QObject::connect(editor, &QLineEdit::inputRejected, editor, [editor, validator, shownTip] {
        const QString refused = validator->refusedCharacters();
        const QString text =
            refused.isEmpty()
                ? CollectionDelegate::tr("ANameHasAtMost%1Characters").arg(CollectionNameValidator::MaxLength)
                : CollectionDelegate::tr("NotAcceptedInAName%1").arg(refused);
        *shownTip = text;
        TesselControl::CToolTip::showText(QPoint(), text, editor);
    });
    // The tip speaks of this editor only.
    QObject::connect(editor, &QObject::destroyed, [shownTip] {
        // The signal comes from the QObject destructor, when the line edit part is already gone,
        // so only the shared text is used. A tip that has since shown other text is left alone.
        if (!shownTip->isEmpty() && TesselControl::CToolTip::lastText() == *shownTip)
            TesselControl::CToolTip::hideTipImmediately();
    });
    return editor;
}

void setFallbackName(QLineEdit *editor, const QString &name)
{
    auto *validator = editor ? editor->findChild<CollectionNameValidator *>(QString(), Qt::FindDirectChildrenOnly)
                             : nullptr;
    if (validator)
        validator->setFallbackName(name);
}

// If "Trip" and "Trip_2" are taken, the result is "Trip_3"; the number is put on the original
// text, not on an earlier candidate. The comparison is exact, including case. Without a manager
// the text comes back unchanged.
QString uniqueCollectionName(const QString &text)
{
    const CollectionManager *manager = findCollectionManager();
    const std::vector<std::string> names = manager ? manager->getCustomCollectionNames() : std::vector<std::string>();
    const auto taken = [&names](const QString &candidate) {
        return std::find(names.begin(), names.end(), candidate.toStdString()) != names.end();
    };
    QString candidate = text;
    for (int n = 2; taken(candidate); ++n)
        candidate = text + QLatin1Char('_') + QString::number(n);
    return candidate;
}

int askRenameConfirmation(QWidget *parent, const QString &uniqueName)
{
    TesselControl::CModalTipDialog dialog(parent);
    dialog.setDialogSize(0);
    dialog.setDialogModel(3);
    dialog.SetConfirmBtnVisible(true);
    dialog.SetCancelBtnVisible(true);
    dialog.SetYesAndNoText(CollectionDelegate::tr("ConfirmVRJ8P15E"), CollectionDelegate::tr("UndoMerge"));
    dialog.setContentText(CollectionDelegate::tr("SOWyhvdKINcvnmHUcG").replace(QStringLiteral("%1"), uniqueName));
    return dialog.exec();
}

// The manager is changed first, so a declined or failed rename leaves the row as it was. An empty
// or unchanged name changes nothing but still leads to the sort at the end.
void renameCollectionEntry(QLineEdit *editor, QStandardItemModel *model, const QModelIndex &entry,
                           const QModelIndex &nameCell)
{
    if (!model || !editor || !entry.isValid())
        return;
    const QString oldName = collectionNamePart(entry.data(Qt::DisplayRole).toString());
    const std::string storedName = entry.data(collectionNameRole()).toString().toStdString();
    const QString countText = QString::number(entry.data(collectionCountRole()).toInt());
    const QString newText = editor->text().trimmed();

    // The unchanged name has to be left out here: it is in the manager's list already, so the
    // search for a free name would turn "Trip" into "Trip_2".
    if (!newText.isEmpty() && newText != oldName) {
        CollectionManager *manager = findCollectionManager();
        if (!manager)
            return;
        const QString unique = uniqueCollectionName(newText);
        if (unique != newText && askRenameConfirmation(editor, unique) == 0)
            return;
        if (!manager->renameCustomCollection(unique.toStdString(), storedName)) {
            qWarning() << "modifyCollectionName failed.";
            return;
        }
        QString entryText = entry.data(Qt::DisplayRole).toString().trimmed();
        const int close = entryText.lastIndexOf(QLatin1Char(')'));
        if (close >= 0)
            entryText.remove(close, 1);
        // From "Trip (12/500)" the closing parenthesis is already removed, so the text after the
        // last slash is "500". With the count role at 12 and the new name Rome, the row becomes
        // "Rome (12/500)".
        const QString capacity = entryText.mid(entryText.lastIndexOf(QLatin1Char('/')) + 1);
        model->setData(entry, unique + QStringLiteral(" (") + countText + QLatin1Char('/') + capacity + QLatin1Char(')'),
                       Qt::DisplayRole);
        model->setData(entry, unique, collectionNameRole());
        if (nameCell.isValid())
            model->setData(nameCell, unique, Qt::DisplayRole);
        model->setData(entry, unique, Qt::ToolTipRole);
    }
    // Stays last: sorting moves rows, after which the plain indexes `entry` and `nameCell` may
    // name other rows.
    model->sort(0, Qt::AscendingOrder);
}

CollectionDelegate::CollectionDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void CollectionDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view || !view->indexWidget(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem entry = option;
    initStyleOption(&entry, index);
    // Has to follow initStyleOption(), which fills in the text. Rows with an index widget are
    // drawn without it, as it would otherwise appear behind that widget.
    entry.text.clear();
    const QStyle *style = view->style();
    style->drawControl(QStyle::CE_ItemViewItem, &entry, painter, view);
}

QSize CollectionDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(210, 32);
}

QWidget *CollectionDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    if (index.column() != 0)
        return QStyledItemDelegate::createEditor(parent, option, index);
    return createCollectionNameEditor(parent);
}

void CollectionDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *field = qobject_cast<QLineEdit *>(editor);
    if (index.column() != 0 || !field) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    // The view sets the data again whenever the row changes; what the user
    // typed stays, an untouched name stays selected for typing over it.
    if (field->isModified())
        return;
    const QString name = collectionNamePart(index.data(Qt::DisplayRole).toString());
    setFallbackName(field, name);
    // setText() resets the modified flag, so this write does not count as typing and a later row
    // change can refresh the field.
    field->setText(name);
    field->selectAll();
}

void CollectionDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *field = qobject_cast<QLineEdit *>(editor);
    if (index.column() != 0 || !field) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // Only the column's own item model carries the rows to rewrite.
    auto *items = qobject_cast<QStandardItemModel *>(model);
    if (!items)
        return;
    renameCollectionEntry(field, items, index, index.sibling(index.row(), 1));
}

void CollectionDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    auto *field = qobject_cast<QLineEdit *>(editor);
    if (index.column() != 0 || !field) {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        return;
    }
    // The icon stays visible left of the field. Placing the field leaves
    // its text alone: the view places it again on every layout.
    const QRect cell = option.rect;
    // A cell at x 0 with width 210 gives a field from 52 with width 157, ending one pixel short of
    // the cell's right edge.
    field->setGeometry(cell.x() + 52, cell.y(), cell.width() - 53, cell.height());
}

bool CollectionDelegate::helpEvent(QHelpEvent *, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (!index.isValid())
        return false;
    const QWidget *parent = view ? view->parentWidget() : nullptr;
    const QPoint parentPos = parent ? parent->pos() : QPoint();
    const QPoint origin = option.widget ? option.widget->mapToGlobal(parentPos) : parentPos;
    // Shows the full name, which the row itself may have shortened in the middle. This replaces
    // the standard tip from the tool tip role.
    TesselControl::CToolTip::showText(index.data(collectionNameRole()).toString().trimmed(),
                                      origin + option.rect.topLeft() + QPoint(105, 0));
    return true;
}

// More digits in the count leave less room for the name: 7 gives 88, 42 gives 78, and 100 or more
// gives 68 pixels.
int CollectionDelegate::nameWidthForCount(int count)
{
    const int tens = count / 10;
    if (tens == 0)
        return 88;
    return tens > 9 ? 68 : 78;
}

// For "Trip (12/500)" the tail is "(12/500)" and the slash stands at 3 in it, so the count reads
// 12 and the name may take 78 pixels. Only the name is shortened; the tail stays whole. Text
// without a parenthesis or a following slash is displayed as nothing.
QString CollectionDelegate::displayText(const QVariant &value, const QLocale &) const
{
    const QString text = value.toString().trimmed();
    const int open = text.lastIndexOf(QLatin1Char('('));
    if (open < 0)
        return QString();
    const QString tail = text.mid(open);
    const int slash = tail.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QString();
    const int count = tail.mid(1, slash - 1).trimmed().toInt();
    const QFontMetrics metrics(QApplication::font());
    const QString name = metrics.elidedText(text.left(open).trimmed(), Qt::ElideMiddle, nameWidthForCount(count),
                                            Qt::TextShowMnemonic);
    return name + QLatin1Char(' ') + tail;
}

} // namespace Ovrana
