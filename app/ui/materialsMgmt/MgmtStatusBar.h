#ifndef APP_UI_MATERIALSMGMT_MGMTSTATUSBAR_H
#define APP_UI_MATERIALSMGMT_MGMTSTATUSBAR_H

#include <QWidget>

namespace TesselControl {
class CLabel;
} // namespace TesselControl

namespace Ovrana {

// Status line under the library tab: a caption and the number of selected
// entries, updated whenever the tab's selection count changes.
class MgmtStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit MgmtStatusBar(QWidget *parent = nullptr);

    int selectedNum() const { return m_selectedNum; }

    TesselControl::CLabel *selectName = nullptr;
    TesselControl::CLabel *selectNum = nullptr;

public slots:
    void onUpdateSelectedNum(int newNum);

private:
    void setupUi();
    void initUi();

    int m_selectedNum = 0;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_MGMTSTATUSBAR_H
