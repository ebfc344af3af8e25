/*
 * Builds one check box per device-information item under a caption. Titles come from
 * DeviceInfoItem, so the list follows the item table by itself.
 */
#include "app/report/editor/DeviceInfoWgt.h"

#include "app/report/model/DeviceInfoItem.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace Ovrana {

DeviceInfoWgt::DeviceInfoWgt(QWidget *parent)
    : ItemStateCheckList(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DeviceInfoWgt"));
    auto *caption = new QLabel(tr("AccordingToItemYQVaqjdvcZ"), this);
    caption->setObjectName(QStringLiteral("label"));
    boxLayout()->addWidget(caption);
    for (int key = 0; key < DeviceInfoItem::ItemCount; ++key) {
        auto *box = new QCheckBox(DeviceInfoItem::itemTitle(key), this);
        box->setObjectName(QStringLiteral("checkBox_%1").arg(key));
        box->setFixedHeight(20);
        // The loop key becomes the box's id, so a toggled box can be traced back to its item.
        addBox(box, key);
    }
}

} // namespace Ovrana
