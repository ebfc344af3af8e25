#ifndef APP_MODEL_MATERIALINFOLISTMODEL_MATERIALDELEGATE_H
#define APP_MODEL_MATERIALINFOLISTMODEL_MATERIALDELEGATE_H

#include <QSize>
#include <QStyledItemDelegate>

namespace Ovrana {

// One picture cell of the library grid (180 x 168): thumbnail, type,
// reference and remark icons, check box, colour tag and name, with the date
// and a delete button under the mouse. Clicks become writes of command roles
// on the model; a double click on the name opens the rename editor. The
// view needs mouse tracking and the double-click edit trigger.
class MaterialDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MaterialDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // The rename editor's pattern: 1 to 64 allowed characters.
    static QString renamePattern();

private:
    bool mouseMove(QMouseEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                   const QModelIndex &index);
    bool leftPress(QMouseEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                   const QModelIndex &index);
    bool doubleClick(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index);
    void toggleCheck(QAbstractItemModel *model, const QModelIndex &index) const;
    QString dateText(const QModelIndex &index) const;

    const int cellWidth = 180;
    const int cellHeight = 168;
    const QSize iconSize = QSize(24, 24);
    const int iconSide = 24;
    const int iconLeft = 2;
    const int iconTop = 4;
    const int iconGap = 4;
    const int dateHeight = 16;
    const int dateLeft = 4;
    const int dateRight = 4;
    const int dateAbove = 8;
    const int shadeHeight = 44;
    const QSize tagSize = QSize(20, 20);
    const int tagSide = 20;
    const int tagBottom = 6;
    const int tagLeft = 2;
    const int nameBarHeight = 32;
    const int nameHeight = 32;
    const int nameWidth = 146;
    const int nameRight = 8;
    const int editorWidth = 154;
    const int editorHeight = 28;
    const int editorBottom = 2;
    int hoverId = -1;
    int hoverArea = 0;
};

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_MATERIALDELEGATE_H
