#pragma once

#include <QStringView>

// The identifiers of a script's text, which macros and loop variables replace.

namespace vAutoScript {

inline bool isLetter(QChar character)
{
    const char16_t lower = character.unicode() | 0x20;
    return lower >= 'a' && lower <= 'z';
}

inline bool isIdentifierCharacter(QChar character)
{
    return isLetter(character) || character == '_' || (character >= '0' && character <= '9');
}

/// Calls `found` with the start and length of each identifier of `text`, from left to right, as
/// the identifier pattern finds them: the longest run of letters, digits and underscores from a
/// letter or underscore when it holds two characters or more, else a letter alone. Without a
/// pattern, since long lines hold very many.
///
/// Before an identifier stands the start of the text, a character that is no letter, digit or
/// underscore, or digits that follow one of these; after it, the end or such a character. No
/// identifier starts with a digit, so a value put in an identifier's place reads as it does alone,
/// and the text around it as it did before. A text is therefore cut once, however many values
/// then take the places of its identifiers.
template <typename Found>
void forEachIdentifier(QStringView text, Found found)
{
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        if (isLetter(text[start]) || text[start] == '_') {
            while (++end < text.size() && isIdentifierCharacter(text[end])) {
            }
        }
        if (end - start >= 2 || (end - start == 1 && isLetter(text[start]))) {
            found(start, end - start);
            start = end;
        } else {
            ++start;
        }
    }
}

} // namespace vAutoScript
