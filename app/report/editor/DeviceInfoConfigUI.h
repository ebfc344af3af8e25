#ifndef APP_REPORT_EDITOR_DEVICEINFOCONFIGUI_H
#define APP_REPORT_EDITOR_DEVICEINFOCONFIGUI_H

#include "app/report/editor/LinkedTableConfigUI.h"

namespace Ovrana {

class DeviceInfoItem;
class DeviceInfoWgt;
class UnitCellWidget;

// Panel of the device-information cells: size, linked picture, alignment,
// which items are shown, and the editor of the value cell last pressed.
class DeviceInfoConfigUI : public LinkedTableConfigUI
{
    Q_OBJECT
public:
    explicit DeviceInfoConfigUI(ReportCellItem *cell);

    void buildPanel(QWidget *container) override;
    void onTableCellSelected(int row, int column) override;

    // Null while the panel is not built.
    DeviceInfoWgt *deviceWidget() const;
    UnitCellWidget *unitCellWidget() const;

public slots:
    void onButtonGrpToggled(int id, bool state);
    void onUnitCellEditFinished(QString text);

private:
    // The cell, or null with the warning "deviceItem is nullptr".
    DeviceInfoItem *deviceCell() const;

    QPointer<DeviceInfoWgt> m_deviceWidget;
    QPointer<UnitCellWidget> m_unitCellWidget;
};

} // namespace Ovrana

#endif
