/*
 * Gives the check-box base its caption, an "All" box and three parameter boxes, created here as
 * children of this widget.
 */
#include "app/report/editor/ExpertMeasureWgt.h"

#include <QCheckBox>
#include <QLabel>

namespace Ovrana {

ExpertMeasureWgt::ExpertMeasureWgt(QWidget *parent)
    : ParameterCheckWgt(parent)
{
    buildBoxes(new QLabel(tr("AccordingToItemYQVaqjdvcZ"), this), new QCheckBox(tr("All"), this),
               {new QCheckBox(tr("Emissivity"), this), new QCheckBox(tr("ReflectingTheTemperaLWgPJKU"), this),
                new QCheckBox(tr("Distance"), this)});
}

} // namespace Ovrana
