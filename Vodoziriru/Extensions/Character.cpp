/*
 * Compares text by Unicode canonical equivalence, with each Character keeping its text beside the
 * composed form. Text wholly below U+0300 is already composed, so it skips normalization.
 */
#include "Vodoziriru/Extensions/Character.h"

#include <algorithm>

namespace Vodoziriru {

// False means only that units may combine, as with a mark, a surrogate pair or CR LF.
bool isOneCharacterPerUnit(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    bool afterCR = false;
    for (; p != end; ++p) {
        const char16_t u = *p;
        if (u >= 0x300 || (afterCR && u == u'\n'))
            return false;
        afterCR = u == u'\r';
    }
    return true;
}

static bool isTriviallyComposed(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; });
}

QString canonicalForm(QStringView text)
{
    if (isTriviallyComposed(text))
        return text.toString();
    return text.toString().normalized(QString::NormalizationForm_C);
}

bool canonicallyEqual(QStringView a, QStringView b)
{
    const bool trivialA = isTriviallyComposed(a);
    const bool trivialB = isTriviallyComposed(b);
    // One trivial side is not enough: "é" may face "e" plus an accent.
    if (trivialA && trivialB)
        return a == b;
    return canonicalForm(a) == canonicalForm(b);
}

Character::Character(QChar c)
    : m_text(c)
{
    m_canonical = isTriviallyComposed(m_text) ? m_text : canonicalForm(m_text);
}

Character::Character(char c)
    : Character(QChar::fromLatin1(c))
{ }

Character::Character(char16_t c)
    : Character(QChar(c))
{ }

Character::Character(QString cluster)
    : m_text(std::move(cluster))
{
    m_canonical = isTriviallyComposed(m_text) ? m_text : canonicalForm(m_text);
}

Character Character::fromScalar(char32_t scalar)
{
    // A scalar above U+FFFF becomes two UTF-16 units, so it goes through the string constructor.
    return Character(QString::fromUcs4(&scalar, 1));
}

} // namespace Vodoziriru
