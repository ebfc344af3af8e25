#include "platform/tesselcontrol/CBaseDialogWithBottom.h"

#include "platform/tesselcontrol/CModalTipDialog.h"
#include "platform/tesselcontrol/CPushButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace TesselControl {

CBaseDialogWithBottom::CBaseDialogWithBottom(QWidget *parent)
    : CBaseDialog(parent)
    , m_bottomBar(new QWidget(this))
    , m_buttonRow(new QHBoxLayout(m_bottomBar))
    , m_confirmButton(new CPushButton(m_bottomBar))
    , m_cancelButton(new CPushButton(m_bottomBar))
{
    m_confirmButton->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmButton->setText(CModalTipDialog::constString(CModalTipDialog::ConfirmText));
    m_confirmButton->setDefault(true);
    m_cancelButton->setObjectName(QStringLiteral("cancelBtn"));
    m_cancelButton->setText(CModalTipDialog::constString(CModalTipDialog::UndoMergeText));
    m_bottomBar->setObjectName(QStringLiteral("bottomBar"));
    m_buttonRow->setContentsMargins(16, 8, 16, 16);
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(m_confirmButton);
    m_buttonRow->addWidget(m_cancelButton);
    frameLayout()->addWidget(m_bottomBar);
    // accept is virtual: a subclass's check runs before the dialog closes.
    connect(m_confirmButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton *CBaseDialogWithBottom::GetConfirmBtn() const
{
    return m_confirmButton;
}

QPushButton *CBaseDialogWithBottom::GetCancelBtn() const
{
    return m_cancelButton;
}

void CBaseDialogWithBottom::SetConfirmBtnVisible(bool visible)
{
    m_confirmButton->setVisible(visible);
}

void CBaseDialogWithBottom::SetCancelBtnVisible(bool visible)
{
    m_cancelButton->setVisible(visible);
}

void CBaseDialogWithBottom::SetConfirmBtnText(const QString &text)
{
    m_confirmButton->setText(text);
}

void CBaseDialogWithBottom::SetCancelBtnText(const QString &text)
{
    m_cancelButton->setText(text);
}

void CBaseDialogWithBottom::SetYesAndNoText(const QString &confirmText, const QString &cancelText)
{
    SetConfirmBtnText(confirmText);
    SetCancelBtnText(cancelText);
}

void CBaseDialogWithBottom::HideBottom()
{
    m_bottomBar->hide();
}

QWidget *CBaseDialogWithBottom::bottomBar() const
{
    return m_bottomBar;
}

void CBaseDialogWithBottom::setBtnLayout(int left, int top, int right, int bottom)
{
    m_buttonRow->setContentsMargins(left, top, right, bottom);
}

void CBaseDialogWithBottom::ReConnect(const QObject *receiver, const char *member)
{
    disconnectConfirm();
    if (receiver && member)
        connect(m_confirmButton, SIGNAL(clicked()), receiver, member);
}

QPushButton *CBaseDialogWithBottom::NewCustomBtn(const QString &text)
{
    auto *button = new CPushButton(m_bottomBar);
    button->setObjectName(QStringLiteral("customBtn%1").arg(m_customButtons.size()));
    button->setText(text);
    // After the stretch, before the confirm button and earlier custom ones' right.
    m_buttonRow->insertWidget(1 + m_customButtons.size(), button);
    m_customButtons.append(button);
    return button;
}

QPushButton *CBaseDialogWithBottom::GetNewCustomBtn(int index) const
{
    return index >= 0 && index < m_customButtons.size() ? m_customButtons.at(index) : nullptr;
}

void CBaseDialogWithBottom::disconnectConfirm()
{
    disconnect(m_confirmButton, &QPushButton::clicked, nullptr, nullptr);
}

} // namespace TesselControl
