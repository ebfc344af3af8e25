/*
 * Tells whether a number field still shows the text it was filled with, and so whether its stored
 * value or the typed one counts.
 */
#include "app/ui/MaterialTakedAnalyze/FilledFields.h"

namespace Ovrana {

// Filling a field again replaces its earlier text and value.
void FilledFields::fill(const QObject *field, const QString &text, double stored)
{
    m_fields.insert(field, {text, stored});
}

void FilledFields::clear()
{
    m_fields.clear();
}

bool FilledFields::isEdited(const QObject *field, const QString &text) const
{
    const auto filled = m_fields.constFind(field);
    return filled == m_fields.constEnd() || filled->text != text;
}

double FilledFields::valueOf(const QObject *field, const QString &text, double typed) const
{
    return isEdited(field, text) ? typed : m_fields.value(field).stored;
}

} // namespace Ovrana
