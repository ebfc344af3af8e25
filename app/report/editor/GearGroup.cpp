/*
 * Pairs a marker with its input field and passes on the field's editingFinished as its own signal.
 * A null field is accepted and simply never signals.
 */
#include "app/report/editor/GearGroup.h"

#include "app/report/editor/GearHandle.h"

#include <QDoubleSpinBox>

namespace Ovrana {

GearGroup::GearGroup(GearHandle *handle, QDoubleSpinBox *field, QObject *parent)
    : QObject(parent)
    , m_handle(handle)
    , m_field(field)
{
    if (m_field)
        connect(m_field, &QDoubleSpinBox::editingFinished, this, &GearGroup::editingFinished);
}

GearHandle *GearGroup::handle() const
{
    return m_handle;
}

QDoubleSpinBox *GearGroup::field() const
{
    return m_field;
}

} // namespace Ovrana
