/*
 * Puts a caption above a picture chooser and makes the pair usable as one widget. Setters pass
 * straight down to the chooser and its signals are re-emitted from here, so no picture state is
 * kept at this level.
 */
#include "app/report/editor/ChoosePictureWgtWithLabel.h"

#include "app/report/editor/ChoosePictureWgt.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace Ovrana {

ChoosePictureWgtWithLabel::ChoosePictureWgtWithLabel(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ChoosePictureWgtWithLabel"));
    resize(142, 61);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    setSizePolicy(policy);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new TesselControl::CLabel(this);
    m_label->setObjectName(QStringLiteral("label"));
    // 16777215 is Qt's largest widget size, so the width is unrestricted and only the height is
    // capped, at 20.
    m_label->setMaximumSize(16777215, 20);
    layout->addWidget(m_label);
    m_chooser = new ChoosePictureWgt(this);
    m_chooser->setObjectName(QStringLiteral("choosePicWgt"));
    m_chooser->setSizePolicy(policy);
    // This fixed frame is also the area the chooser scales pictures into, so changing it changes
    // the displayed picture size.
    m_chooser->setFixedSize(206, 150);
    layout->addWidget(m_chooser);
    setWindowTitle(QCoreApplication::translate("ChoosePictureWgtWithLabel", "ChoosePictureWgtWithLabel"));
    m_label->setText(QCoreApplication::translate("ChoosePictureWgtWithLabel", "Select"));

    // signalPictureLoaded is overloaded, so both ends need qOverload. Each overload has its own
    // connection, otherwise either paths or ids would not get through.
    connect(m_chooser, qOverload<QString>(&ChoosePictureWgt::signalPictureLoaded), this,
            qOverload<QString>(&ChoosePictureWgtWithLabel::signalPictureLoaded));
    connect(m_chooser, qOverload<int>(&ChoosePictureWgt::signalPictureLoaded), this,
            qOverload<int>(&ChoosePictureWgtWithLabel::signalPictureLoaded));
    connect(m_chooser, &ChoosePictureWgt::signalPictureDeleted, this,
            &ChoosePictureWgtWithLabel::signalPictureDeleted);
}

void ChoosePictureWgtWithLabel::setCollection(QObject *collection)
{
    m_chooser->setCollection(collection);
}

void ChoosePictureWgtWithLabel::setPicture(const QPixmap &pixmap)
{
    m_chooser->setPicture(pixmap);
}

void ChoosePictureWgtWithLabel::setMode(int mode)
{
    m_chooser->setMode(mode);
}

} // namespace Ovrana
