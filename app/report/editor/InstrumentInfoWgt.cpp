/*
 * Fills the base check list with a caption and one ticked box per instrument item.
 */
#include "app/report/editor/InstrumentInfoWgt.h"

#include "app/report/model/InstrumentInfoItem.h"
#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CLabel.h"

#include <QVBoxLayout>

namespace Ovrana {

InstrumentInfoWgt::InstrumentInfoWgt(QWidget *parent)
    : ItemStateCheckList(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("InstrumentInfoWgt"));
    boxLayout()->setContentsMargins(0, 0, 0, 0);
    auto *caption = new TesselControl::CLabel(this);
    caption->setObjectName(QStringLiteral("label"));
    caption->setText(tr("AccordingToItemYQVaqjdvcZ"));
    boxLayout()->addWidget(caption);
    // One number names the box, selects its title and becomes its id: key 2 gives checkBox_2, and
    // toggling it reports id 2.
    for (int key = 0; key < InstrumentInfoItem::ItemCount; ++key) {
        auto *box = new TesselControl::CCheckBox(this);
        box->setObjectName(QStringLiteral("checkBox_%1").arg(key));
        box->setText(InstrumentInfoItem::itemTitle(key));
        addBox(box, key);
    }
    // Added last, so spare height collects below the boxes.
    boxLayout()->addStretch();
}

} // namespace Ovrana
