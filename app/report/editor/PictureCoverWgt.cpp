/*
 * Shows a Delete and a Modify button in the middle of a widget and passes their clicks on as
 * signals, leaving the action to whoever connects. The constructor builds a three by three grid
 * with spacers on the four sides of the buttons. arrangeButtons then fits the buttons to the
 * width, once at the end of construction and again on each resize, placing them side by side or
 * stacked.
 */
#include "app/report/editor/PictureCoverWgt.h"

#include "app/report/editor/ReportEditorResources.h"
#include "platform/tesselcontrol/CIconTextPushButton.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QResizeEvent>
#include <QSpacerItem>

#include <algorithm>

namespace Ovrana {

namespace {

TesselControl::CIconTextPushButton *coverButton(QWidget *parent, const char *name)
{
    auto *button = new TesselControl::CIconTextPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // The width may vary with the room available, while the height stays at the size hint.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    button->setMinimumWidth(64);
    button->setLayoutExpand(true);
    return button;
}

} // namespace

PictureCoverWgt::PictureCoverWgt(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    initReportEditorResources();
    // A plain QWidget subclass does not paint a style sheet background by itself; this attribute
    // makes it do so.
    setAttribute(Qt::WA_StyledBackground);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PictureCoverWgt"));
    resize(400, 300);
    auto *grid = m_grid = new QGridLayout(this);
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->addItem(new QSpacerItem(20, 120, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
    grid->addItem(new QSpacerItem(146, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    // Created without a parent; addLayout below hands it to the grid, which then owns it.
    auto *buttons = m_buttons = new QHBoxLayout();
    buttons->setSpacing(16);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    m_deleteBtn = coverButton(this, "deleteBtn");
    m_modifyBtn = coverButton(this, "modifyBtn");
    buttons->addWidget(m_deleteBtn);
    buttons->addWidget(m_modifyBtn);
    grid->addLayout(buttons, 1, 1);
    grid->addItem(new QSpacerItem(146, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addItem(new QSpacerItem(20, 119, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    setWindowTitle(QCoreApplication::translate("PictureCoverWgt", "PictureCoverWgt"));

    QIcon deleteIcon;
    deleteIcon.addFile(QStringLiteral(":/Editor/Button/Images/Button/common_close_sm.svg"), QSize(24, 24));
    m_deleteBtn->setIcon(deleteIcon);
    m_modifyBtn->setIcon(QIcon(QStringLiteral(":/Editor/Button/Images/Button/common_add.svg")));
    m_deleteBtn->setText(tr("Delete"));
    m_modifyBtn->setText(tr("Modify"));
    // Must follow the icons and texts, because the size hints it measures depend on them.
    arrangeButtons();
    connect(m_deleteBtn, &QPushButton::clicked, this, &PictureCoverWgt::signalDeleteBtnClicked);
    connect(m_modifyBtn, &QPushButton::clicked, this, &PictureCoverWgt::signalModifyBtnClicked);
}

void PictureCoverWgt::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeButtons();
}

// Uses the grid, the button row and both buttons, so they must exist before it is called.
void PictureCoverWgt::arrangeButtons()
{
    // The spacers beside the buttons shrink first: a button never gets less
    // than its icon and word need.
    for (QPushButton *button : {static_cast<QPushButton *>(m_deleteBtn), static_cast<QPushButton *>(m_modifyBtn)})
        button->setMinimumWidth(std::max(64, button->sizeHint().width()));
    const QMargins margins = m_grid->contentsMargins();
    // The least width for one row, with the side spacers shrunk to nothing. With margins of 11,
    // grid gaps of 6 and two buttons 90 wide it is 22 + 12 + 90 + 16 + 90 = 230.
    const int sideBySide = margins.left() + margins.right() + 2 * m_grid->horizontalSpacing()
                           + m_deleteBtn->sizeHint().width() + m_buttons->spacing() + m_modifyBtn->sizeHint().width();
    // Exactly the needed width still counts as enough: in that example 230 gives one row and 229
    // stacks the buttons.
    const auto direction = width() >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_buttons->direction() != direction)
        m_buttons->setDirection(direction);
}

} // namespace Ovrana
