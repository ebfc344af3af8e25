#ifndef APP_UI_MATERIALSMGMT_CHECKBOXDIALOGWITHBUTTON_H
#define APP_UI_MATERIALSMGMT_CHECKBOXDIALOGWITHBUTTON_H

#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

class QHBoxLayout;
class QVBoxLayout;

namespace TesselControl {
class CCheckBox;
class CFieldTextEdit;
class CIconTextPushButton;
class CLabel;
} // namespace TesselControl

namespace Ovrana {

// The library's yes/no question: an icon, a message and, on request, a check
// box with the caller's text (e.g. "do the same for the rest"). Callers fill
// it in the order icon, check box, check state, message, then exec; exec is
// non-zero only for the confirm button.
class CheckBoxDialogWithButton : public TesselControl::CBaseDialogWithBottom
{
    Q_OBJECT

public:
    enum IconType { Success = 0, Error = 1, Notice = 2, Question = 3, Information = 4 };

    explicit CheckBoxDialogWithButton(bool showCloseButton = false, QWidget *parent = nullptr);

    // Values outside the enumeration show the question icon.
    void setTipIcon(int iconType);
    QString tipIconPath() const { return m_tipIconPath; }
    // Must come before setMessage: the dialog size depends on it.
    void setCheckBoxInfo(bool visible, const QString &text);
    void setChecked(bool checked);
    bool isChecked() const;
    // Shows the trimmed message and fixes the dialog's size by its length.
    void setMessage(const QString &text);
    void setTitleText(const QString &text);
    void setCheckBoxWidgetVisible(bool visible);
    // Breaks lines once they reach `widthLimit` pixels in the dialog's font.
    QString wrapText(const QString &text, int widthLimit) const;

    QWidget *cusTitleWidget = nullptr;
    TesselControl::CLabel *TitleLabel = nullptr;
    TesselControl::CIconTextPushButton *TitleBtn = nullptr;
    TesselControl::CLabel *pixmapLabel = nullptr;
    TesselControl::CLabel *pixmapMsg = nullptr;
    TesselControl::CFieldTextEdit *pixmapLongMsg = nullptr;
    QWidget *CheckboxWidget = nullptr;
    TesselControl::CCheckBox *checkBoxState = nullptr;
    TesselControl::CLabel *checkBoxMsg = nullptr;

private:
    void setupUi(QWidget *form);
    void initUi();

    bool m_checkBoxShown = false;
    bool m_showCloseButton = false;
    QString m_tipIconPath;
};

} // namespace Ovrana

#endif // APP_UI_MATERIALSMGMT_CHECKBOXDIALOGWITHBUTTON_H
