#ifndef APP_MODEL_MATERIALINFOLISTMODEL_LOCALFILESDELEGATE_H
#define APP_MODEL_MATERIALINFOLISTMODEL_LOCALFILESDELEGATE_H

#include "app/model/materialInfoListModel/BaseDelegate.h"

namespace Ovrana {

// A cell of the local folder's thumbnail grid. Presses and double clicks
// become writes of the local-file selection roles, which the proxy turns
// into its selection signals.
class LocalFilesDelegate : public BaseDelegate
{
    Q_OBJECT

public:
    explicit LocalFilesDelegate(QObject *parent = nullptr);

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
};

// The role a left press asks for: toggle in the check box or with exactly
// Ctrl, extend with exactly Shift, else a plain selection.
int localLeftPressRole(bool inCheckBox, Qt::KeyboardModifiers modifiers);

} // namespace Ovrana

#endif // APP_MODEL_MATERIALINFOLISTMODEL_LOCALFILESDELEGATE_H
