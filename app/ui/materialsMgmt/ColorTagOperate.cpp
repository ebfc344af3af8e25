/*
 * Builds a small popup with a caption and four buttons, and turns a click on one of them into a
 * signal carrying the matching ColorTag value. The constructor lays out the widgets, applies a
 * style sheet that finds them by object name, and connects the buttons to their slots; the pick
 * itself is not stored. Visibility is handled separately in mouseMoveEvent, which compares the
 * pointer with the popup and the zone above it, and hides the popup with a signal once the pointer
 * is in neither.
 */
#include "app/ui/materialsMgmt/ColorTagOperate.h"

#include "app/frame/FrameResources.h"
#include "platform/tesselcontrol/CIconPushButton.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>

namespace Ovrana {

namespace {

// The name does real work: lookSheet selects the button by "#name", so a name that differs between
// setupUi and lookSheet leaves the button without its picture.
TesselControl::CIconPushButton *tagButton(QWidget *parent, const char *name)
{
    auto *button = new TesselControl::CIconPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(20, 20);
    return button;
}

// The popup's look; the buttons' pictures change under the mouse.
QString lookSheet()
{
    // Qt style sheets write the "::" of a namespaced class as "--", so the first selector means
    // Ovrana::ColorTagOperate.
    QString sheet = QStringLiteral("Ovrana--ColorTagOperate{background:#313742;border:1px solid #0F1115;border-radius:2px;}"
                                   "TesselControl--CLabel#TagLabel{background:transparent;}");
    const char *const buttons[][2] = {{"R_Button", "red"}, {"Y_Button", "yellow"}, {"G_Button", "green"},
                                      {"N_Button", "no"}};
    // The pair {"R_Button", "red"} gives label_red.svg at rest and label_red_hov.svg under the
    // mouse.
    for (const auto &button : buttons) {
        sheet += QStringLiteral("TesselControl--CIconPushButton#%1{border:none;background:transparent;"
                                "image:url(:/Editor/Label/Images/label/label_%2.svg);}"
                                "TesselControl--CIconPushButton#%1:hover{"
                                "image:url(:/Editor/Label/Images/label/label_%2_hov.svg);}")
                     .arg(QLatin1String(button[0]), QLatin1String(button[1]));
    }
    return sheet;
}

} // namespace

ColorTagOperate::ColorTagOperate(QWidget *parent)
    : QFrame(parent)
{
    initFrameResources();
    setupUi();
    // Without tracking, Qt sends move events just while a mouse button is held, and mouseMoveEvent
    // would not notice the pointer leaving.
    setMouseTracking(true);
    TagLabel->setText(tr("Tag"));
    TagLabel->setShowTooltip(false);
    // Narrows the range of 40 to 58 pixels from setupUi to exactly 40.
    setFixedHeight(40);
    connect(R_Button, &QPushButton::clicked, this, &ColorTagOperate::onRedColorClicked);
    connect(Y_Button, &QPushButton::clicked, this, &ColorTagOperate::onYellowColorClicked);
    connect(G_Button, &QPushButton::clicked, this, &ColorTagOperate::onGreenColorClicked);
    connect(N_Button, &QPushButton::clicked, this, &ColorTagOperate::onNoColorColorClicked);
}

void ColorTagOperate::setupUi()
{
    setObjectName(QStringLiteral("ColorTagOperate"));
    setMinimumSize(152, 40);
    setMaximumHeight(58);
    auto *gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    auto *horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(4);
    horizontalLayout_2->setContentsMargins(4, 4, 4, 4);
    TagLabel = new TesselControl::CLabel(this);
    TagLabel->setObjectName(QStringLiteral("TagLabel"));
    TagLabel->setFixedHeight(32);
    TagLabel->setAlignment(Qt::AlignCenter);
    horizontalLayout_2->addWidget(TagLabel);
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);
    horizontalLayout->setContentsMargins(0, 6, 0, 6);
    R_Button = tagButton(this, "R_Button");
    Y_Button = tagButton(this, "Y_Button");
    G_Button = tagButton(this, "G_Button");
    N_Button = tagButton(this, "N_Button");
    horizontalLayout->addWidget(R_Button);
    horizontalLayout->addWidget(Y_Button);
    horizontalLayout->addWidget(G_Button);
    horizontalLayout->addWidget(N_Button);
    horizontalLayout_2->addLayout(horizontalLayout);
    gridLayout->addLayout(horizontalLayout_2, 0, 0, 1, 1);
    setWindowTitle(QCoreApplication::translate("ColorTagOperate", "ColorTagOperate"));
    setStyleSheet(lookSheet());
}

// The slots pass the click on and leave the popup open, so its user decides whether a pick closes
// it.
void ColorTagOperate::onRedColorClicked()
{
    emit signalColorTagClicked(ColorTagRed);
}

void ColorTagOperate::onYellowColorClicked()
{
    emit signalColorTagClicked(ColorTagYellow);
}

void ColorTagOperate::onGreenColorClicked()
{
    emit signalColorTagClicked(ColorTagGreen);
}

void ColorTagOperate::onNoColorColorClicked()
{
    emit signalColorTagClicked(ColorTagNone);
}

void ColorTagOperate::mouseMoveEvent(QMouseEvent *event)
{
    if (!isVisible())
        return;
    // A popup window's geometry is in screen coordinates; a child's in its
    // parent's, so both are compared in global coordinates.
    QRect frame = geometry();
    if (!isWindow() && parentWidget())
        frame.moveTopLeft(parentWidget()->mapToGlobal(frame.topLeft()));
    // A QRect made from two corner points includes both. With the popup at (100, 200) the zone
    // covers x 100 to 132 and y 159 to 200, so it shares the popup's top row and the pointer
    // crosses over without a gap.
    const QRect buttonZone(QPoint(frame.left(), frame.top() - 41), QPoint(frame.left() + 32, frame.top()));
    const QPoint pos = event->globalPos();
    if (buttonZone.contains(pos) || frame.contains(pos)) {
        show();
        return;
    }
    hide();
    emit signalColorOperateHide();
}

} // namespace Ovrana
