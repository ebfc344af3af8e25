#ifndef APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_HINTLABEL_H
#define APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_HINTLABEL_H

#include <QLabel>
#include <QPair>
#include <QString>

namespace Ovrana {

class DeviceMoreInfoTip;

// Small label at the right end of the status bar: resting on it or pressing
// it shows the device panel just above it; leaving it hides the panel.
class HintLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HintLabel(QWidget *parent = nullptr);
    ~HintLabel() override;

    // (serial number, model)
    void setTexts(const QPair<QString, QString> &texts);
    DeviceMoreInfoTip *tip() const { return m_tip; }

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showTip();

    DeviceMoreInfoTip *m_tip = nullptr;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALTAKEDANALYZE_STATUSBAR_HINTLABEL_H
