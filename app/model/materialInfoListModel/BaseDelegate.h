#ifndef APP_MODEL_MATERIALINFOLISTMODEL_BASEDELEGATE_H
#define APP_MODEL_MATERIALINFOLISTMODEL_BASEDELEGATE_H

#include <QStyledItemDelegate>

namespace Ovrana {

// A light 180 x 168 thumbnail cell: picture, name and, by option, the
// local-file check box, the colour-tag label and the extension. Double
// clicks are swallowed so the grid neither edits nor activates on them.
// Set the options right after construction.
class BaseDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit BaseDelegate(QObject *parent = nullptr);

    void setLocalFileMode(bool on) { localFileMode = on; }
    void setColorTagVisible(bool on) { colorTagVisible = on; }
    void setSuffixVisible(bool on) { suffixVisible = on; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    bool localFileMode = false;
    bool colorTagVisible = false;
    bool suffixVisible = false;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_BASEDELEGATE_H
