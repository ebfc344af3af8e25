/*
 * Shows a caption above three checkable icon buttons and translates between button ids 0 to 2 and
 * Qt alignment flags. A click travels from the button group through onButtonClicked() to
 * signalAlignmentChanged. setAlignment() goes the other way, finding the button by running
 * alignmentOfId() over the ids. Only clicks are connected, so setting the state from code sends
 * nothing back.
 */
#include "app/report/editor/AlignSettingWidget.h"

#include "app/report/editor/ReportEditorResources.h"
#include "platform/tesselcontrol/CLabel.h"
#include "platform/tesselcontrol/CPushButton.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QSpacerItem>

namespace Ovrana {

namespace {

// Both pictures use Normal mode and differ by state, so the "sel" one shows while the button is
// checked. "left" gives icon_alignment_left_nor.png and icon_alignment_left_sel.png.
QIcon alignmentIcon(const char *name)
{
    const QString base = QStringLiteral(":/Editor/Button/Images/Button/icon_alignment_%1_%2.png");
    QIcon icon;
    icon.addFile(base.arg(QLatin1String(name), QStringLiteral("nor")), QSize(24, 24), QIcon::Normal, QIcon::Off);
    icon.addFile(base.arg(QLatin1String(name), QStringLiteral("sel")), QSize(24, 24), QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace

AlignSettingWidget::AlignSettingWidget(QWidget *parent)
    : QWidget(parent)
{
    // Comes before the icons below are loaded from their ":/" resource paths.
    initReportEditorResources();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AlignSettingWidget"));
    resize(269, 50);
    setStyleSheet(QString());

    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // setSpacing() sets both directions, so the horizontal value must follow it: rows stay 6 apart
    // while columns touch.
    grid->setSpacing(6);
    grid->setHorizontalSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);

    m_label = new TesselControl::CLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setMaximumHeight(20);
    m_label->setText(QCoreApplication::translate("AlignSettingWidget", "Alignment"));
    grid->addWidget(m_label, 0, 0);
    // The spacer takes the spare width of the second column and keeps the caption at the left; the
    // button frame below spans both columns.
    grid->addItem(new QSpacerItem(198, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setFixedHeight(24);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(frame, 1, 0, 1, 2);

    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    const char *names[3] = {"pushButton", "pushButton2", "pushButton3"};
    // The position here becomes the button id, so the order must agree with alignmentOfId(): 0
    // left, 1 centre, 2 right.
    const char *icons[3] = {"left", "center", "right"};
    for (int id = 0; id < 3; ++id) {
        auto *button = new TesselControl::CPushButton(frame);
        button->setObjectName(QLatin1String(names[id]));
        button->setFixedHeight(24);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        button->setCheckable(true);
        button->setIcon(alignmentIcon(icons[id]));
        button->setIconSize(QSize(24, 24));
        button->setStyleSheet(
            QStringLiteral("QPushButton{border:0px;} QPushButton:checked{background-color:#078DF5;}"));
        row->addWidget(button);
        m_group->addButton(button, id);
        m_buttons[id] = button;
    }
    QMetaObject::connectSlotsByName(this);
    connect(m_group, &QButtonGroup::idClicked, this, &AlignSettingWidget::onButtonClicked);
}

int AlignSettingWidget::alignmentOfId(int id)
{
    switch (id) {
    case 0:
        return Qt::AlignLeft;
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return 0;
    }
}

void AlignSettingWidget::onButtonClicked(int id)
{
    // Clicking the button that is already checked sends its alignment again.
    emit signalAlignmentChanged(alignmentOfId(id));
}

void AlignSettingWidget::setAlignment(int alignment)
{
    // The comparison is exact, so callers pass the horizontal flag alone: Qt::AlignLeft |
    // Qt::AlignTop is 33, matches no id and clears all three buttons.
    int id = -1;
    for (int i = 0; i < 3; ++i) {
        if (alignmentOfId(i) == alignment)
            id = i;
    }
    if (id < 0) {
        // An exclusive group keeps one button checked; lift that for a moment.
        m_group->setExclusive(false);
        for (auto *button : m_buttons)
            button->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    // The exclusive group unchecks the previous button by itself.
    m_buttons[id]->setChecked(true);
}

} // namespace Ovrana
