/*
 * Draws a picture cell of the library grid and turns mouse input on it into role writes, which the
 * model answers with signals or changed check states. paint, mouseMove and leftPress each work out
 * the icon places from the layout constants, so a change of layout touches all three. mouseMove
 * keeps the hovered picture and icon in hoverId and hoverArea, and paint reads them for the
 * highlight. Renaming runs from a double click on the name bar through createEditor and
 * updateEditorGeometry to setModelData, which writes Qt::EditRole.
 */
#include "app/model/materialInfoListModel/MaterialDelegate.h"

#include "app/model/materialInfoListModel/MaterialItemRoles.h"
#include "app/model/materialInfoListModel/PictureCellArt.h"

#include <QAbstractItemView>
#include <QDateTime>
#include <QDebug>
#include <QHelpEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRegExpValidator>

namespace Ovrana {

namespace {

const char *const checkedImage = ":/Editor/Button/Images/Button/common_check_box_sel_nor_l.svg";
const char *const uncheckedImage = ":/Editor/Button/Images/Button/common_check_box_nor_l.svg";
const char *const referenceImage = ":/Editor/Button/Images/Button/common_quote.svg";
const char *const textRemarkImage = ":/Editor/Button/Images/Button/common_comment.svg";
const char *const voiceRemarkImage = ":/Editor/Button/Images/Button/common_audio.svg";
const char *const deleteImage = ":/Editor/Button/Images/Button/common_delete.svg";

const QColor hoverFill(255, 255, 255, 51);

// A box in the coordinates of the view's widget, mapped to the screen.
QRect globalBox(const QStyleOptionViewItem &option, const QRect &box)
{
    // Without a widget there is nothing to map with, and the box keeps its own coordinates.
    const QPoint topLeft = option.widget ? option.widget->mapToGlobal(box.topLeft()) : box.topLeft();
    return QRect(topLeft, box.size());
}

} // namespace

MaterialDelegate::MaterialDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

// The range from U+4E00 to U+9FA5 is put in by code point, which keeps the source plain ASCII. The
// hyphen after the closing bracket must stay escaped: unescaped it would form a range up to the
// dot and let in the star, plus and comma.
QString MaterialDelegate::renamePattern()
{
    return QStringLiteral("[A-Za-z0-9") + QChar(0x4E00) + QLatin1Char('-') + QChar(0x9FA5)
           + QStringLiteral(" !#$%()\\-.@^_{}~]{1,64}");
}

QSize MaterialDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(cellWidth, cellHeight);
}

void MaterialDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    // The bindings go by position, so these names are right only while Edges declares its members
    // in this order.
    const auto [L, T, W, H, R, B] = PictureCellArt::Edges(option.rect);
    const int i = iconSide;

    painter->save();
    PictureCellArt::drawDecoration(painter, index, QRect(L, T, W, H - nameBarHeight));
    PictureCellArt::fillTopShade(painter, QRect(L, T, W, shadeHeight));
    painter->restore();

    const int id = index.data(MaterialIdRole).toInt();
    const int type = PictureCellArt::enumRole(index, PictureTypeRole, "MaterialType");
    const bool reference = index.data(ReferenceRole).toBool();
    // The hover is matched by picture id and not by row, so the highlight stays with its picture
    // when rows move.
    const bool hovered = hoverId == id;

    const QRect typeBox(QPoint(L + iconLeft, T + iconTop), iconSize);
    // hoverArea is 1 for the type icon, 2 for the voice remark, 3 for the text remark and 0 for
    // none.
    if (hoverArea == 1 && hovered)
        painter->fillRect(typeBox, hoverFill);
    PictureCellArt::drawImage(painter, PictureCellArt::typeIconPath(type), typeBox);
    if (reference && type != 0)
        PictureCellArt::drawImage(painter, referenceImage,
                                  QRect(QPoint(L + iconGap + iconLeft + i, T + iconTop), iconSize));

    // Each icon slot is 28 wide (24 plus a gap of 4). The first remark starts at L + 28, or at L +
    // 56 when a reference icon stands before it, and the second 28 further on.
    const QRect firstRemark(QPoint(L + (reference ? 2 * (i + iconGap) : i + iconGap), T + iconTop), iconSize);
    const QRect secondRemark = firstRemark.translated(i + iconGap, 0);
    const auto drawRemark = [&](const QRect &box, int area, const char *image) {
        if (hovered && hoverArea == area)
            painter->fillRect(box, hoverFill);
        PictureCellArt::drawImage(painter, image, box);
    };
    // The flag is 1 for a text remark, 2 for a voice remark and 3 for both, with the text first.
    switch (PictureCellArt::enumRole(index, AnnotationRole, "AnnotationFlag")) {
    case 1: drawRemark(firstRemark, 3, textRemarkImage); break;
    case 2: drawRemark(firstRemark, 2, voiceRemarkImage); break;
    case 3:
        drawRemark(firstRemark, 3, textRemarkImage);
        drawRemark(secondRemark, 2, voiceRemarkImage);
        break;
    default: break;
    }

    const QVariant check = index.data(Qt::CheckStateRole);
    const QRect checkBox(QPoint(R - (iconLeft + i), T + iconTop), iconSize);
    // The validity test matters because an invalid QVariant converts to 0, which equals
    // Qt::Unchecked: without it a model that gives no check state would show an empty box.
    if (check.isValid() && check.toInt() == Qt::Checked)
        PictureCellArt::drawImage(painter, checkedImage, checkBox);
    else if (check.isValid() && check.toInt() == Qt::Unchecked)
        PictureCellArt::drawImage(painter, uncheckedImage, checkBox);

    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The shade runs from clear at B - 76 to black at B - 32. The 76 is nameBarHeight plus
    // shadeHeight (32 + 44) and must follow when either changes.
    QLinearGradient bottomShade(QPointF(L, B - 76), QPointF(L, B - nameBarHeight));
    bottomShade.setColorAt(0, QColor(0, 0, 0, 0));
    bottomShade.setColorAt(1, QColor(0, 0, 0, 255));
    painter->setBrush(bottomShade);
    if (option.state & QStyle::State_MouseOver) {
        // The extra pixel of height makes the shade reach the row at B - 32, where the name bar
        // begins.
        painter->drawRect(QRect(L, B - (nameBarHeight + shadeHeight), W, shadeHeight + 1));
        painter->setPen(QColor(255, 255, 255, 230));
        painter->drawText(QRect(L + dateLeft, B - (dateAbove + nameBarHeight + dateHeight),
                                W - dateRight - dateLeft - iconLeft - i, dateHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, dateText(index));
        // The icon's top is at B - 60 (4 + 32 + 24), the height from which leftPress tests for the
        // delete button.
        PictureCellArt::drawImage(painter, deleteImage,
                                  QRect(QPoint(R - (iconLeft + i), B - (iconTop + nameBarHeight + i)), iconSize));
    }
    // The pen was switched off for the shade, so it has to be set again or the name would not
    // show.
    painter->setPen(QColor(255, 255, 255, 179));
    const QString name =
        PictureCellArt::withoutSuffix(index.data(Qt::DisplayRole).toString(), PictureCellArt::paintRule(type));
    // Cutting in the middle keeps both ends of a name visible, so names that differ only in a
    // final number can still be told apart.
    const QString elided =
        option.fontMetrics.elidedText(name, Qt::ElideMiddle, W - nameRight - tagLeft - tagSide, Qt::TextShowMnemonic);
    painter->drawText(QRect(L + tagLeft + tagSide, B - nameBarHeight, nameWidth, nameHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, elided);
    painter->restore();

    PictureCellArt::drawColorTag(painter, PictureCellArt::enumRole(index, ColorTagRole, "ColorTag"),
                                 QRect(QPoint(L + tagLeft, B - (tagBottom + tagSide)), tagSize));
}

QString MaterialDelegate::dateText(const QModelIndex &index) const
{
    QString text = index.data(ShootTimeRole).toDateTime().toString(Qt::ISODate);
    // The date 2106-01-01 stands for an unknown time. Other dates only lose the ISO separator:
    // 2020-05-01T10:20:30 becomes 2020-05-01 10:20:30, and an invalid date gives empty text.
    if (text.left(10) == QLatin1String("2106-01-01"))
        text = tr("Unknown");
    return text.replace(QLatin1Char('T'), QLatin1Char(' '));
}

QWidget *MaterialDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // Without an editor the view starts no editing, so a picture in the trash cannot be renamed
    // from its cell.
    if (index.data(InTrashRole).toBool())
        return nullptr;
    auto *editor = new QLineEdit(parent);
    editor->setAlignment(Qt::AlignLeft);
    // The editor is the validator's parent and deletes it with itself.
    editor->setValidator(new QRegExpValidator(QRegExp(renamePattern(), Qt::CaseSensitive), editor));
    return editor;
}

// The override must stay even though it is empty: the base class would put the full Qt::EditRole
// text, suffix included, into the line edit.
void MaterialDelegate::setEditorData(QWidget *, const QModelIndex &) const
{
    // The text is set with the geometry.
}

// The text goes to the model without the suffix that updateEditorGeometry cut off; the model's
// rename adds one again.
void MaterialDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor))
        model->setData(index, lineEdit->text(), Qt::EditRole);
}

void MaterialDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    const QRect r = option.rect;
    // In a cell 168 high with its top at 0, bottom() is 167, so the editor covers y 137 to 164,
    // just right of the colour tag.
    editor->setGeometry(QRect(QPoint(r.left() + tagLeft + tagSide, r.bottom() - (editorBottom + editorHeight)),
                              QSize(editorWidth, editorHeight)));
    if (auto *lineEdit = qobject_cast<QLineEdit *>(editor)) {
        const int type = PictureCellArt::enumRole(index, PictureTypeRole, "MaterialType");
        lineEdit->setText(PictureCellArt::withoutSuffix(index.data(Qt::EditRole).toString(),
                                                        PictureCellArt::editorRule(type)));
    }
}

bool MaterialDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    if (!index.isValid() || !model)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: return mouseMove(static_cast<QMouseEvent *>(event), model, option, index);
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton)
            return leftPress(press, model, option, index);
        // Another button on an unchecked picture makes it the only checked
        // one; the view goes on to its context menu.
        if (index.data(Qt::CheckStateRole).toInt() == Qt::Unchecked)
            model->setData(index, int(Qt::Checked), CheckOnlyRole);
        return false;
    }
    case QEvent::MouseButtonDblClick: return doubleClick(event, model, option, index);
    // The base class sees the remaining events, but its answer is dropped, so the view carries on
    // as if they were not handled.
    default: QStyledItemDelegate::editorEvent(event, model, option, index); return false;
    }
}

bool MaterialDelegate::mouseMove(QMouseEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    const QRect r = option.rect;
    const QPoint pos = event->pos();
    const int id = index.data(MaterialIdRole).toInt();
    // The old hover is kept for comparison and then cleared, so a move that hits no icon ends with
    // area 0 and id -1.
    const int previousArea = hoverArea;
    const int previousId = hoverId;
    hoverArea = 0;
    hoverId = -1;
    const int step = iconLeft + iconSide;
    bool handled = false;

    const QRect typeBox(QPoint(r.left() + iconLeft, r.top() + iconTop), iconSize);
    if (typeBox.contains(pos)) {
        hoverArea = 1;
        hoverId = id;
        // As a write this role does not change the picture's type: it asks for the type to be
        // shown beside the given screen rectangle.
        model->setData(index, globalBox(option, typeBox), PictureTypeRole);
        handled = true;
    } else {
        const int x0 = r.left() + step + (index.data(ReferenceRole).toBool() ? step : 0);
        const QRect first(x0, r.top(), iconSide, iconSide);
        const QRect second(x0 + step, r.top(), iconSide, iconSide);
        const int remark = PictureCellArt::enumRole(index, AnnotationRole, "AnnotationFlag");
        // The rectangle is written before the request, so listeners already know the icon's place
        // when they are asked to show the remark.
        const auto hit = [&](const QRect &box, int area, int request) {
            hoverArea = area;
            hoverId = id;
            model->setData(index, globalBox(option, box), IconRectRole);
            model->setData(index, request, AnnotationRole);
            handled = true;
        };
        // Area and request number differ: a text remark is area 3 but request 1, while a voice
        // remark is 2 in both.
        if ((remark == 1 || remark == 2) && first.contains(pos))
            hit(first, remark == 1 ? 3 : 2, remark);
        else if (remark == 3 && first.contains(pos))
            hit(first, 3, 1);
        else if (remark == 3 && second.contains(pos))
            hit(second, 2, 2);
    }
    // The hide request goes out once, on the move that leaves an icon. Later moves over empty
    // parts find previousArea at 0 and return false.
    if (!handled && previousArea != 0) {
        model->setData(index, QVariant(), HideToolTipRole);
        handled = true;
    }
    // The highlight of the icon under the mouse must show at once.
    if ((hoverArea != previousArea || hoverId != previousId) && option.widget)
        const_cast<QWidget *>(option.widget)->update(r);
    return handled;
}

void MaterialDelegate::toggleCheck(QAbstractItemModel *model, const QModelIndex &index) const
{
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model->setData(index, int(checked ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
}

bool MaterialDelegate::leftPress(QMouseEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    const auto [L, T, W, H, R, B] = PictureCellArt::Edges(option.rect);
    const int step = iconLeft + iconSide;
    const int strip = iconTop + iconSide;
    const QPoint pos = event->pos();

    // x1 is the width taken by the icons at the top left, 26 for each slot: a picture with a
    // reference and both remarks gives 4 x 26 = 104. A press in the top strip selects only to the
    // right of it.
    int x1 = step;
    if (index.data(ReferenceRole).toBool())
        x1 += step;
    const int remark = PictureCellArt::enumRole(index, AnnotationRole, "AnnotationFlag");
    if (remark == 1 || remark == 2)
        x1 += step;
    else if (remark == 3)
        x1 += 2 * step;

    const auto select = [&] {
        // Exactly Ctrl toggles this picture and leaves the others; with other modifiers or none it
        // becomes the only checked one.
        if (event->modifiers() == Qt::ControlModifier)
            toggleCheck(model, index);
        else
            model->setData(index, int(Qt::Checked), CheckOnlyRole);
        return true;
    };

    if (QRect(L, T, iconSide, iconSide).contains(pos)) {
        qDebug() << "topLeft icon";
        return true;
    }
    // The box has to be tested before the selection areas, because the top strip below reaches to
    // the right edge and covers it too.
    if (QRect(R - step, T + iconTop, iconSide, iconSide).contains(pos)) {
        toggleCheck(model, index);
        return true;
    }
    // Three areas select: the top strip right of the icons, the middle (80 high in a cell of 168)
    // and the lower strip up to the delete button. The name bar is in none of them, so a press
    // there returns false.
    if (QRect(L + x1, T, W - x1, strip).contains(pos) || QRect(L, T + strip, W, H - 88).contains(pos)
        || QRect(L, B - 60, W - step, strip).contains(pos))
        return select();
    if (QRect(R - step, B - 60, step, strip).contains(pos)) {
        model->setData(index, QVariant(), DeleteClickRole);
        return true;
    }
    return false;
}

bool MaterialDelegate::doubleClick(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    const QRect r = option.rect;
    const QRect nameBar(r.left(), r.bottom() - nameBarHeight, r.width(), nameBarHeight);
    if (nameBar.contains(static_cast<QMouseEvent *>(event)->pos())) {
        // In file state 2 the double click is swallowed here, and the rename editor does not open.
        if (index.data(FileStateRole).toInt() == 2)
            return true;
        // Not handled here: the view's double-click trigger opens the editor.
        QStyleOptionViewItem nameOption(option);
        nameOption.rect = nameBar;
        return QStyledItemDelegate::editorEvent(event, model, nameOption, index);
    }
    // The presses before this double click may have changed check marks; the model puts them back
    // when it gets this role.
    model->setData(index, QVariant(), DoubleClickRole);
    return true;
}

bool MaterialDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    const QRect r = option.rect;
    const QRect tipArea(r.left() + tagLeft + tagSide, r.bottom() - nameBarHeight, nameWidth, nameHeight);
    if (!event || !tipArea.contains(event->pos()))
        return false;
    // The tip gets the full name with its suffix, which the cell itself cuts off.
    PictureCellArt::showNameTip(event->globalPos(), index.data(Qt::DisplayRole).toString());
    return true;
}

} // namespace Ovrana
