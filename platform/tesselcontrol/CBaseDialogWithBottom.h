#ifndef PLATFORM_TESSELCONTROL_CBASEDIALOGWITHBOTTOM_H
#define PLATFORM_TESSELCONTROL_CBASEDIALOGWITHBOTTOM_H

#include "platform/tesselcontrol/CBaseDialog.h"

#include <QList>
#include <QPushButton>

#include <type_traits>

class QHBoxLayout;

namespace TesselControl {

class CPushButton;

// Base dialog with a bottom bar: custom buttons on the left of a confirm
// button (runs the virtual accept) and a cancel button (rejects).
class CBaseDialogWithBottom : public CBaseDialog
{
    Q_OBJECT

public:
    explicit CBaseDialogWithBottom(QWidget *parent = nullptr);

    QPushButton *GetConfirmBtn() const;
    QPushButton *GetCancelBtn() const;
    void SetConfirmBtnVisible(bool visible);
    void SetCancelBtnVisible(bool visible);
    void SetConfirmBtnText(const QString &text);
    void SetCancelBtnText(const QString &text);
    void SetYesAndNoText(const QString &confirmText, const QString &cancelText);
    void HideBottom();
    QWidget *bottomBar() const;
    // Margins of the bottom bar's button row.
    void setBtnLayout(int left, int top, int right, int bottom);

    // The confirm button reaches only the given slot from now on; the slot
    // accepts the dialog when it sees fit.
    void ReConnect(const QObject *receiver, const char *member);
    template <typename Receiver, typename Slot,
              typename = std::enable_if_t<!std::is_convertible<Slot, const char *>::value>>
    void ReConnect(const Receiver *receiver, Slot slot)
    {
        disconnectConfirm();
        connect(GetConfirmBtn(), &QPushButton::clicked, receiver, slot);
    }

    // A further button left of the confirm button; numbered from 0 in the
    // order of creation. GetNewCustomBtn is null for an unknown index.
    QPushButton *NewCustomBtn(const QString &text = QString());
    QPushButton *GetNewCustomBtn(int index) const;

private:
    void disconnectConfirm();

    QWidget *m_bottomBar = nullptr;
    QHBoxLayout *m_buttonRow = nullptr;
    CPushButton *m_confirmButton = nullptr;
    CPushButton *m_cancelButton = nullptr;
    QList<QPushButton *> m_customButtons;
};

} // namespace TesselControl

#endif // PLATFORM_TESSELCONTROL_CBASEDIALOGWITHBOTTOM_H
