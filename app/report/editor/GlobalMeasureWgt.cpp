/*
 * Creates the caption and check boxes for the picture-wide parameters and leaves their arrangement
 * to the base's buildBoxes.
 */
#include "app/report/editor/GlobalMeasureWgt.h"

#include "platform/tesselcontrol/CCheckBox.h"
#include "platform/tesselcontrol/CLabel.h"

namespace Ovrana {

namespace {

TesselControl::CCheckBox *checkBox(const QString &text, QWidget *parent)
{
    auto *box = new TesselControl::CCheckBox(parent);
    box->setText(text);
    return box;
}

} // namespace

GlobalMeasureWgt::GlobalMeasureWgt(QWidget *parent)
    : ParameterCheckWgt(parent)
{
    auto *caption = new TesselControl::CLabel(this);
    caption->setText(tr("AccordingToItemYQVaqjdvcZ"));
    // The box for all parameters is an argument of its own; the other five go in as an ordered
    // list, so moving one changes the order the base receives.
    buildBoxes(caption, checkBox(tr("All"), this),
               {checkBox(tr("Distance"), this), checkBox(tr("Humidity"), this), checkBox(tr("Emissivity"), this),
                checkBox(tr("ReflectingTheTemperaLWgPJKU"), this), checkBox(tr("TheEnvironmentTemperCOFDvJQz"), this)});
}

} // namespace Ovrana
