#ifndef APP_UI_MATERIALSMGMT_MATERIALLIBINFODLG_H
#define APP_UI_MATERIALSMGMT_MATERIALLIBINFODLG_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

class QGridLayout;

namespace TesselControl {
class CLabel;
} // namespace TesselControl

namespace Ovrana {

// Read-only box with the library's creation and modification time, its
// capacity and the current number of pictures. The caller formats the four
// texts; the dialog has only the confirm button.
class MaterialLibInfoDlg : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    explicit MaterialLibInfoDlg(QWidget *parent = nullptr);

    void setLibInfo(const QString &createTime, const QString &modifyTime, const QString &capacity,
                    const QString &count);

    QGridLayout *gridLayout_2 = nullptr;
    QGridLayout *gridLayout = nullptr;
    TesselControl::CLabel *CreateTimeLabel = nullptr;
    TesselControl::CLabel *CreateTime = nullptr;
    TesselControl::CLabel *ModifyTimeLabel = nullptr;
    TesselControl::CLabel *ModifyTime = nullptr;
    TesselControl::CLabel *LibLimitLabel = nullptr;
    TesselControl::CLabel *LibLimit = nullptr;
    TesselControl::CLabel *CurNumLabel = nullptr;
    TesselControl::CLabel *CurNum = nullptr;

private:
    void setupUi(QWidget *form);
    void initUi();
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MATERIALLIBINFODLG_H
