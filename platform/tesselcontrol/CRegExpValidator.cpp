/*
 * Checks text against a length limit and a forbidden pattern, answering either Invalid or
 * Acceptable; fixup repairs text by the same two rules.
 */
#include "platform/tesselcontrol/CRegExpValidator.h"

#include <QRegExp>

namespace TesselControl {

CRegExpValidator::CRegExpValidator(int maxLength, const QString &forbidden, QObject *parent)
    : QValidator(parent)
    , m_maxLength(maxLength)
    , m_forbidden(forbidden)
{
}

CRegExpValidator::CRegExpValidator(int maxLength, const QRegExp &forbidden, QObject *parent)
    : CRegExpValidator(maxLength, forbidden.pattern(), parent)
{
}

int CRegExpValidator::maxLength() const
{
    return m_maxLength;
}

QString CRegExpValidator::forbiddenPattern() const
{
    return m_forbidden.pattern();
}

QValidator::State CRegExpValidator::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos)
    if (m_maxLength > 0 && input.size() > m_maxLength)
        return Invalid;
    // An empty pattern would match any input, so it counts as no restriction, as does an invalid
    // one.
    if (!m_forbidden.pattern().isEmpty() && m_forbidden.isValid() && m_forbidden.match(input).hasMatch())
        return Invalid;
    return Acceptable;
}

void CRegExpValidator::fixup(QString &input) const
{
    // Removal comes before the cut so that dropped characters don't use up the limit: with digits
    // forbidden and a limit of 3, "a1bcd" becomes "abcd", then "abc".
    if (!m_forbidden.pattern().isEmpty() && m_forbidden.isValid())
        input.remove(m_forbidden);
    if (m_maxLength > 0 && input.size() > m_maxLength)
        input.truncate(m_maxLength);
}

} // namespace TesselControl
