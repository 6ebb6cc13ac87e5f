#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <functional>

namespace Vodoziriru {

// True when every UTF-16 unit of the text is a character of its own and the
// text is already in canonical composed form: no surrogates, no combining marks
// or other joining code points (all units below U+0300) and no CR LF pair. Such
// texts are addressed and compared unit by unit, with no boundary analysis.
bool isOneCharacterPerUnit(QStringView text);

// The canonical composed form (NFC) of a text; texts that are trivially in that
// form are returned as they are.
QString canonicalForm(QStringView text);

// Whether two texts are canonically equivalent: a precomposed "é" equals "e"
// followed by U+0301.
bool canonicallyEqual(QStringView a, QStringView b);

// One user-perceived character of a text: an extended grapheme cluster, such as
// a letter with its accents, a flag or an emoji sequence joined by ZWJ. It keeps
// the code points it was made of; equality and hashing follow canonical
// equivalence.
class Character
{
public:
    Character(QChar c);
    Character(char c);
    Character(char16_t c);
    // The text must hold exactly one grapheme cluster.
    explicit Character(QString cluster);

    // A character made of the one scalar value (U+0000 to U+10FFFF, no surrogate).
    static Character fromScalar(char32_t scalar);

    const QString &text() const { return m_text; }
    // The canonical composed form, used for equality and hashing.
    const QString &canonical() const { return m_canonical; }

    bool operator==(const Character &other) const { return m_canonical == other.m_canonical; }

private:
    QString m_text;
    QString m_canonical;
};

inline size_t qHash(const Character &c, size_t seed = 0)
{
    return qHash(c.canonical(), seed);
}

} // namespace Vodoziriru

template <> struct std::hash<Vodoziriru::Character>
{
    size_t operator()(const Vodoziriru::Character &c) const noexcept { return qHash(c.canonical()); }
};
