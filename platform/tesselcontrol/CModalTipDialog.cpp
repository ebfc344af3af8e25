#include "platform/tesselcontrol/CModalTipDialog.h"

#include "platform/tesselcontrol/StaticTexts.h"

#include <QDebug>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace TesselControl {

namespace {
StaticTexts s_constTexts(QStringList{QStringLiteral("Confirm"), QStringLiteral("UndoMerge"), QStringLiteral("Close"),
                                     QStringLiteral("Succeeded"), QStringLiteral("Error"), QStringLiteral("Caution"),
                                     QStringLiteral("Information")});

const char *iconOf(int model)
{
    switch (model) {
    case CModalTipDialog::SuccessModel: return ":/TesselControl/Images/tip_success.svg";
    case CModalTipDialog::WarningModel:
    case CModalTipDialog::TextModel: return ":/TesselControl/Images/tip_warning.svg";
    case CModalTipDialog::QuestionModel: return ":/TesselControl/Images/tip_question.svg";
    case CModalTipDialog::ErrorModel: return ":/TesselControl/Images/tip_error.svg";
    default: return ":/TesselControl/Images/tip_info.svg";
    }
}

// One-button message boxes: only the confirm button and the close button.
int showMessage(int model, const QString &title, const QString &text, int sizeClass, QWidget *parent)
{
    CModalTipDialog dialog(parent);
    dialog.setCloseBtnVisible(true);
    dialog.SetCancelBtnVisible(false);
    dialog.setDialogSize(sizeClass);
    dialog.setDialogModel(model);
    dialog.setContentTitle(title);
    dialog.setContentText(text);
    return dialog.exec();
}
} // namespace

CModalTipDialog::CModalTipDialog(QWidget *parent)
    : CBaseDialogWithBottom(parent)
    , m_iconLabel(new QLabel(GetSetUpUiWidget()))
    , m_titleLabel(new QLabel(GetSetUpUiWidget()))
    , m_contentLabel(new QLabel(GetSetUpUiWidget()))
{
    m_iconLabel->setObjectName(QStringLiteral("iconLabel"));
    m_iconLabel->setFixedSize(32, 32);
    m_titleLabel->setObjectName(QStringLiteral("contentTitleLabel"));
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_titleLabel->setWordWrap(true);
    m_contentLabel->setObjectName(QStringLiteral("contentTextLabel"));
    m_contentLabel->setWordWrap(true);
    auto *grid = new QGridLayout(GetSetUpUiWidget());
    grid->setContentsMargins(24, 0, 24, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(m_iconLabel, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(m_titleLabel, 0, 1);
    grid->addWidget(m_contentLabel, 1, 1);
    grid->setColumnStretch(1, 1);
    // A message made taller than its text keeps the text under its title.
    grid->setRowStretch(2, 1);
    GetCloseBtn()->setObjectName(QStringLiteral("closeBtn"));
    setDialogSize(m_sizeClass);
    applyModel();
}

void CModalTipDialog::setContentText(const QString &text)
{
    m_contentLabel->setText(text);
}

QString CModalTipDialog::contentText() const
{
    return m_contentLabel->text();
}

void CModalTipDialog::setContentTitle(const QString &title)
{
    m_titleLabel->setText(title);
    setWindowTitle(title);
    applyModel();
}

QString CModalTipDialog::contentTitle() const
{
    return m_titleLabel->text();
}

void CModalTipDialog::setDialogModel(int model)
{
    m_model = model;
    applyModel();
}

int CModalTipDialog::dialogModel() const
{
    return m_model;
}

void CModalTipDialog::setDialogSize(int sizeClass)
{
    m_sizeClass = sizeClass;
    setFixedWidth(sizeClass <= SmallSize ? 360 : (sizeClass == NormalSize ? 420 : 560));
}

int CModalTipDialog::dialogSize() const
{
    return m_sizeClass;
}

void CModalTipDialog::setCloseBtnVisible(bool visible)
{
    SetCloseBtnVisible(visible);
}

void CModalTipDialog::SetCancelBtnVisible(bool visible)
{
    m_cancelChosen = true;
    CBaseDialogWithBottom::SetCancelBtnVisible(visible);
}

QString CModalTipDialog::iconPath() const
{
    return m_iconPath;
}

void CModalTipDialog::applyModel()
{
    m_iconPath = QString::fromLatin1(iconOf(m_model));
    m_iconLabel->setPixmap(QIcon(m_iconPath).pixmap(m_iconLabel->size()));
    // The text-only kind never shows a title; the others show a set one.
    m_titleLabel->setVisible(m_model != TextModel && !m_titleLabel->text().isEmpty());
    if (!m_cancelChosen) {
        const bool asks = m_model == WarningModel || m_model == QuestionModel || m_model == TextModel;
        CBaseDialogWithBottom::SetCancelBtnVisible(asks);
    }
}

void CModalTipDialog::setConstStrings(const QStringList &texts)
{
    s_constTexts.set(texts, "CModalTipDialog::setConstStrings");
}

QStringList CModalTipDialog::constStrings()
{
    return s_constTexts.get();
}

QString CModalTipDialog::constString(ConstString which)
{
    return s_constTexts.at(which);
}

int CModalTipDialog::ShowMessageError(const QString &text, int sizeClass, QWidget *parent)
{
    qWarning().noquote() << "[tip][error]" << text;
    return showMessage(ErrorModel, constString(ErrorText), text, sizeClass, parent);
}

int CModalTipDialog::ShowMessageWarn(const QString &text, int sizeClass, QWidget *parent)
{
    qWarning().noquote() << "[tip][warning]" << text;
    return showMessage(WarningModel, constString(CautionText), text, sizeClass, parent);
}

} // namespace TesselControl
