/*
 * Builds the common top part of a panel form straight into the given container. The constructor
 * does all the work and leaves the layout and widgets in public pointers, so a caller can go on
 * adding rows beneath them. The container owns everything made here, and the pointers are not
 * cleared when it is destroyed.
 */
#include "app/report/editor/PanelFormHead.h"

#include "app/report/editor/RelatedPicSelectWidget.h"
#include "app/report/editor/WidthAndHeightSettingWidget.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QVBoxLayout>

namespace Ovrana {

PanelFormHead::PanelFormHead(QWidget *container, const char *name, const QSize &size, const char *layoutName)
{
    if (container->objectName().isEmpty())
        container->setObjectName(QString::fromLatin1(name));
    container->resize(size);
    layout = new QVBoxLayout(container);
    layout->setSpacing(20);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setObjectName(QString::fromLatin1(layoutName));
    // Narrows the sides to 8 and reads the top and bottom back, so they stay 11.
    layout->setContentsMargins(8, layout->contentsMargins().top(), 8, layout->contentsMargins().bottom());
    title = new TesselControl::CLabel(container);
    title->setObjectName(QStringLiteral("pTitleLabel"));
    layout->addWidget(title);
    sizeEditor = new WidthAndHeightSettingWidget(container);
    sizeEditor->setObjectName(QStringLiteral("pWidthHeightSettingWidget"));
    sizeEditor->setMinimumSize(0, 0);
    // 16777215 is Qt's largest widget size: the width is left free while the height stops at 60.
    sizeEditor->setMaximumSize(16777215, 60);
    layout->addWidget(sizeEditor);
    pictures = new RelatedPicSelectWidget(container);
    pictures->setObjectName(QStringLiteral("pRelatedPicSelectWidget"));
    pictures->setMinimumSize(0, 0);
    pictures->setMaximumSize(16777215, 60);
    layout->addWidget(pictures);
}

} // namespace Ovrana
