#ifndef APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_DEVICEMOREINFOTIP_H
#define APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_DEVICEMOREINFOTIP_H

#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;

namespace Ovrana {

// Floating panel with the serial number and the model of the camera that
// took the opened picture; a row without a value is hidden.
class DeviceMoreInfoTip : public QWidget
{
    Q_OBJECT

public:
    explicit DeviceMoreInfoTip(QWidget *parent = nullptr);

    // (serial number, model)
    void setTexts(const QPair<QString, QString> &texts);

    QLabel *serialNoLabel() const { return m_serialNoLabel; }
    QLabel *serialNoVarLabel() const { return m_serialNoVarLabel; }
    QLabel *deviceTypeLabel() const { return m_deviceTypeLabel; }
    QLabel *deviceTypeVarLabel() const { return m_deviceTypeVarLabel; }

private:
    QLabel *m_serialNoLabel = nullptr;
    QLabel *m_serialNoVarLabel = nullptr;
    QLabel *m_deviceTypeLabel = nullptr;
    QLabel *m_deviceTypeVarLabel = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_DEVICEMOREINFOTIP_H
