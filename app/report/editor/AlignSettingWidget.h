#ifndef APP_REPORT_EDITOR_ALIGNSETTINGWIDGET_H
#define APP_REPORT_EDITOR_ALIGNSETTINGWIDGET_H

#include <QWidget>

class QButtonGroup;

namespace TesselControl {
class CLabel;
class CPushButton;
}

namespace Ovrana {

// Three exclusive buttons for left, centred and right text.
class AlignSettingWidget : public QWidget
{
    Q_OBJECT
public:
    explicit AlignSettingWidget(QWidget *parent = nullptr);

    // 1 left, 4 centred, 2 right; anything else checks no button. Emits nothing.
    void setAlignment(int alignment);
    // The Qt alignment flag of a button id, 0 for an unknown id.
    static int alignmentOfId(int id);

    QButtonGroup *buttonGroup() const { return m_group; }

signals:
    void signalAlignmentChanged(int iAlignment);

private:
    void onButtonClicked(int id);

    TesselControl::CLabel *m_label = nullptr;
    TesselControl::CPushButton *m_buttons[3] = {nullptr, nullptr, nullptr};
    QButtonGroup *m_group = nullptr;
};

} // namespace Ovrana

#endif
