#ifndef APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_CUSTOMDIALOG_H
#define APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_CUSTOMDIALOG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

#include <QModelIndex>

class QHBoxLayout;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;

namespace TesselControl {
class CIconTextPushButton;
class CLabel;
} // namespace TesselControl

namespace Ovrana {

// Lets the user pick a user collection (or ask for a new one) as the target
// of pictures; shows the collection column's model and changes nothing.
class CustomDialog : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    struct Form
    {
        QVBoxLayout *verticalLayout_2 = nullptr;
        QVBoxLayout *verticalLayout = nullptr;
        TesselControl::CLabel *CheckedNumLabel = nullptr;
        QTableView *CusCollectionTableView = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        TesselControl::CIconTextPushButton *AddCollectionBtn = nullptr;
        TesselControl::CIconTextPushButton *YesBtn = nullptr;
        TesselControl::CIconTextPushButton *CancelBtn = nullptr;
    };

    CustomDialog(QStandardItemModel *collectionModel, QWidget *parent = nullptr);

    // The name of the collection in the current row; empty without one.
    QString selectedCollectionName() const;
    // Puts the cursor into the name cell of row 0, editing.
    void editFirstRow();

    Form ui;

signals:
    void signalAddNewCollection();

private slots:
    void onItemClicked(const QModelIndex &index);
    void onYesBtnClicked();
    void onCancelBtnClicked();
    void onAddNewCollection();

private:
    void setupUi(QWidget *form);
    void initUi();
    // The label names the picture count of the row the table marks.
    void showCountOfRow(const QModelIndex &index);

    QStandardItemModel *collectionModel = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MGMTTABPREVIEW_CUSTOMDIALOG_H
