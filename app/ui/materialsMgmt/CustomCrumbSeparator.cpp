/*
 * A label fixed at 16 by 16, a width CustomCrumb counts on.
 */
#include "app/ui/materialsMgmt/CustomCrumbSeparator.h"

namespace Ovrana {

CustomCrumbSeparator::CustomCrumbSeparator(QWidget *parent)
    : CLabel(parent)
{
    setFixedSize(16, 16);
}

} // namespace Ovrana
