/*
 * Draws the cells of a details table of local files and turns mouse input on them into role writes
 * on the model. Painting, hit testing and the tooltip each derive their rectangles from the cell
 * rectangle through PictureCellArt::Edges, and checkBox serves both paint and editorEvent, so the
 * box reacts exactly where it is drawn. The delegate keeps no state: paint takes the selection
 * from the view's option, and a click is only passed on with setData. The role of a left press
 * comes from localLeftPressRole, which the thumbnail grid's delegate uses too.
 */
#include "app/model/materialInfoListModel/LocalDetailInfoDelegate.h"

#include "app/model/materialInfoListModel/ListDataFilterModel.h"
#include "app/model/materialInfoListModel/LocalFilesDelegate.h"
#include "app/model/materialInfoListModel/PictureCellArt.h"
#include "platform/tesselcontrol/CToolTip.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Ovrana {

namespace {

const QColor TextColour(255, 255, 255, 179);
const QColor LineColour(255, 255, 255, 31);

QRect checkBox(const QRect &cell)
{
    const PictureCellArt::Edges e(cell);
    // The box ends at e.L + 27, clear of the picture, which paint starts at e.L + 32.
    return QRect(e.L + 4, e.T + 13, 24, 24);
}

} // namespace

LocalDetailInfoDelegate::LocalDetailInfoDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
    PictureCellArt::ensureImages();
}

void LocalDetailInfoDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    const PictureCellArt::Edges e(option.rect);
    painter->save();
    painter->setPen(TextColour);
    if (index.column() == 0) {
        const QString path = index.data(QFileSystemModel::FilePathRole).toString();
        QImage picture;
        // This asks the file system on each paint of a name cell, so it has a cost for long lists.
        if (QFileInfo(path).isDir())
            picture = QImage(QStringLiteral(":/Editor/Button/Images/Button/smallFolder.png"));
        else
            picture = index.data(Qt::DecorationRole).value<QPixmap>().toImage();
        // An entry without a decoration gives a null image; its box and name are still drawn.
        if (!picture.isNull())
            painter->drawImage(QRect(e.L + 32, e.T + 8, 32, 32),
                               picture.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        // The box mirrors the view's selection; no check state is read from the model.
        const bool selected = option.state & QStyle::State_Selected;
        PictureCellArt::drawImage(painter,
                                  selected ? QStringLiteral(":/Editor/Button/Images/Button/common_check_box_sel_nor_l.svg")
                                           : QStringLiteral(":/Editor/Button/Images/Button/common_check_box_nor_l.svg"),
                                  checkBox(option.rect));
        // The 160 pixels kept back cover the box, the picture and a margin: a cell 360 wide leaves
        // 200 for the name.
        const QString name = option.fontMetrics.elidedText(index.data(QFileSystemModel::FileNameRole).toString(),
                                                           Qt::ElideRight, e.W - 160, Qt::TextShowMnemonic);
        painter->drawText(QRect(e.L + 68, e.T + 14, 325, 20), Qt::AlignLeft | Qt::AlignVCenter, name);
    } else {
        painter->drawText(QRect(e.L + 4, e.T + 14, 250, 20), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
    }
    painter->setPen(LineColour);
    painter->drawLine(e.L, e.B, e.R, e.B);
    painter->restore();
}

QSize LocalDetailInfoDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    return index.isValid() ? QSize(360, 48) : QSize();
}

bool LocalDetailInfoDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                          const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (!index.isValid() || !event || !model)
        return false;
    // The cast comes before the event type is known, so mouse may only be used in the branches for
    // mouse events.
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool nameColumn = index.column() == 0;
    const QString path = index.data(QFileSystemModel::FilePathRole).toString();
    switch (event->type()) {
    case QEvent::MouseMove:
        model->setData(index, QVariant(), ListDataFilterModel::SelIntervalItemRole());
        return true;
    case QEvent::MouseButtonDblClick:
        if (!QFileInfo(path).isDir()) {
            // A file is only selected by a double click. For a folder the write carries the path
            // as its value, where the other writes leave the value empty and let the index name
            // the entry.
            model->setData(index, QVariant(), ListDataFilterModel::LeftBtnSelectRole());
            return true;
        }
        // The second click on a folder's box only toggled it again.
        if (!(nameColumn && checkBox(option.rect).contains(mouse->pos())))
            model->setData(index, path, ListDataFilterModel::ItemDBClickedRole());
        return true;
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            const bool inBox = nameColumn && checkBox(option.rect).contains(mouse->pos());
            model->setData(index, QVariant(), localLeftPressRole(inBox, mouse->modifiers()));
            return true;
        }
        // A right press in the name column writes no role here and goes on to the base class.
        if (mouse->button() == Qt::RightButton && !nameColumn) {
            model->setData(index, QVariant(), ListDataFilterModel::RightBtnSelectRole());
            return true;
        }
        break;
    default:
        break;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool LocalDetailInfoDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *, const QStyleOptionViewItem &option,
                                        const QModelIndex &index)
{
    if (!event || !index.isValid())
        return false;
    const PictureCellArt::Edges e(option.rect);
    const QRect area = index.column() == 0 ? QRect(e.L + 68, e.T + 14, 325, 20) : QRect(e.L, e.T + 14, 250, 20);
    if (!area.contains(event->pos()))
        return false;
    TesselControl::CToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString());
    return true;
}

} // namespace Ovrana
