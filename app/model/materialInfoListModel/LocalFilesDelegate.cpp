/*
 * Turns moves, presses and double clicks on a cell of local files into role writes on the model. A
 * left press is first tested against the check box, then localLeftPressRole picks the role from
 * that result and the modifiers. Events without a branch here go to BaseDelegate.
 */
#include "app/model/materialInfoListModel/LocalFilesDelegate.h"

#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/model/materialInfoListModel/PictureCellArt.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QMouseEvent>

namespace Ovrana {

int localLeftPressRole(bool inCheckBox, Qt::KeyboardModifiers modifiers)
{
    // The box wins over the modifiers, so Shift in the box still toggles. The comparisons are
    // exact: Ctrl and Shift together match neither and give a plain selection.
    if (inCheckBox || modifiers == Qt::ControlModifier)
        return ListDataFilterModel::SelectItemChangedRole();
    if (modifiers == Qt::ShiftModifier)
        return ListDataFilterModel::SelIntervalItemRole();
    return ListDataFilterModel::LeftBtnSelectRole();
}

LocalFilesDelegate::LocalFilesDelegate(QObject *parent)
    : BaseDelegate(parent)
{
    setLocalFileMode(true);
    setSuffixVisible(true);
}

bool LocalFilesDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (!index.isValid() || !event || !model)
        return false;
    const QString path = index.data(QFileSystemModel::FilePathRole).toString();
    const auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseMove:
        model->setData(index, QVariant(), ListDataFilterModel::SelIntervalItemRole());
        return true;
    case QEvent::MouseButtonDblClick:
        // Only the folder write carries the path; a double click on a file merely selects it.
        if (QFileInfo(path).isDir())
            model->setData(index, path, ListDataFilterModel::ItemDBClickedRole());
        else
            model->setData(index, QVariant(), ListDataFilterModel::LeftBtnSelectRole());
        return true;
    case QEvent::MouseButtonPress: {
        if (mouse->button() == Qt::LeftButton) {
            const PictureCellArt::Edges e(option.rect);
            // With e.R at 100 and e.T at 0 the box covers x 74 to 97 and y 4 to 27.
            const bool inBox = QRect(e.R - 26, e.T + 4, 24, 24).contains(mouse->pos());
            model->setData(index, QVariant(), localLeftPressRole(inBox, mouse->modifiers()));
            return true;
        }
        if (mouse->button() == Qt::RightButton) {
            model->setData(index, QVariant(), ListDataFilterModel::RightBtnSelectRole());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return BaseDelegate::editorEvent(event, model, option, index);
}

} // namespace Ovrana
