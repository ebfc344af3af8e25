/*
 * Checks collection names while they are typed: the base class judges the text, and a refusal is
 * then broken down into its offending characters.
 */
#include "app/ui/materialsMgmt/mgmtTabPreview/CollectionNameValidator.h"

#include "app/model/materialInfoListModel/MaterialDelegate.h"

namespace Ovrana {

namespace {

// One character of the rule: the pattern without its length bounds.
QRegExp nameCharacter()
{
    const QString pattern = MaterialDelegate::renamePattern();
    // Cutting at the last brace drops the length bounds, so exactMatch() tests a single character.
    return QRegExp(pattern.left(pattern.lastIndexOf(QLatin1Char('{'))), Qt::CaseSensitive, QRegExp::RegExp);
}

} // namespace

CollectionNameValidator::CollectionNameValidator(QObject *parent)
    : QRegExpValidator(QRegExp(MaterialDelegate::renamePattern(), Qt::CaseSensitive, QRegExp::RegExp), parent)
{
}

QValidator::State CollectionNameValidator::validate(QString &input, int &pos) const
{
    const State state = QRegExpValidator::validate(input, pos);
    // Accepted input leaves the last refusal's characters in place.
    if (state != Invalid)
        return state;
    const QRegExp single = nameCharacter();
    m_refusedCharacters.clear();
    // Going by code point keeps a surrogate pair together as one character.
    for (const uint codePoint : input.toUcs4()) {
        const QString character = QString::fromUcs4(&codePoint, 1);
        if (!single.exactMatch(character) && !m_refusedCharacters.contains(character))
            m_refusedCharacters += character;
    }
    return state;
}

void CollectionNameValidator::fixup(QString &input) const
{
    if (input.trimmed().isEmpty())
        input = m_fallbackName;
}

} // namespace Ovrana
