#pragma once

#include "Vodoziriru/Extensions/Error.h"

#include <QByteArrayView>
#include <QJsonParseError>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <optional>
#include <string>

namespace Vodoziriru {

// Reads UTF-8 JSON text value by value, for decoders that fill their records
// straight from the bytes instead of from a parsed document. It accepts exactly
// the texts QJsonDocument accepts: its number forms (".5", "1."), an unknown
// escape read as the escaped byte, any control character inside a string,
// nesting to 1024 levels, and an object or array as the outermost value
// (or, when asked, a lone value of any type, as in a JSON fragment such as 5).
// Repeated keys are all reported; a document keeps the last, and callers that
// want the same let each one overwrite the earlier.
//
// The first syntax error stops the reader: every later call fails, and
// finish() reports it.
class JsonPullReader
{
public:
    enum class Type { null, boolean, number, string, array, object };

    // One string value, valid until the next call on the reader.
    class String
    {
    public:
        QString toString() const;
        // The text when it is all ASCII, as the fixed forms of identifiers,
        // dates and names are; nothing otherwise.
        std::optional<QLatin1StringView> ascii() const;
        // The bytes between the quotes: texts written alike are equal texts.
        QByteArrayView written() const { return m_written; }

    private:
        friend class JsonPullReader;
        QByteArrayView m_written;
        QStringView m_decoded; // when escaped
        QLatin1StringView m_ascii; // when ASCII
        bool m_escaped = false;
        bool m_isAscii = false;
    };

    // A number as a parsed document holds it.
    struct Number
    {
        // Set when the text has no fraction or exponent and fits 64 bits.
        std::optional<qint64> integer;
        double value = 0;

        // The value when it is a whole number within the 64-bit signed range.
        std::optional<qint64> exactInteger() const;
    };

    enum class Outermost { container, anyValue };

    explicit JsonPullReader(QByteArrayView text, Outermost outermost = Outermost::container);

    // The type of the next value; nothing when no value starts there (the reader fails).
    std::optional<Type> peek();

    // Each read expects peek() to have answered its type.
    bool enterObject();
    // Moves to the next member of the innermost object and reads its key: false
    // after the closing brace, or on an error. The member's value must be read
    // or skipped next.
    bool nextMember(String &key);
    bool enterArray();
    // Moves to the next element of the innermost array: false after the closing
    // bracket, or on an error.
    bool nextElement();
    bool readString(String &out);
    bool readNumber(Number &out);
    bool readBool(bool &out);
    bool readNull();
    // Reads the next value of any type, containers with all they hold. Its
    // strings are checked, never decoded: a long one costs no memory.
    bool skipValue();

    bool failed() const { return m_error != QJsonParseError::NoError; }
    // After the outermost value: only whitespace may follow it. A failure is
    // dataCorrupted "The given data was not valid JSON.".
    Result<void> finish();

private:
    bool fail(QJsonParseError::ParseError error);
    void skipSpace();
    bool scanString(String &out);
    bool decodeEscaped(const char *from, String &out);
    bool enter(char opening);
    bool next(char closing);
    bool literal(QLatin1StringView word);
    // True where only an object or an array may start.
    bool atContainerOnlyLevel() const { return m_depth == 0 && !m_anyValueOutermost; }

    const char *m_begin;
    const char *m_at;
    const char *m_end;
    int m_depth = 0;
    bool m_first = false; // right after an opening bracket
    bool m_anyValueOutermost = false;
    bool m_keepText = true; // false while skipping: escaped strings are checked, not decoded
    QJsonParseError::ParseError m_error = QJsonParseError::NoError;
    qsizetype m_errorOffset = 0;
    std::u16string m_decoded;
    std::string m_ascii;
};

} // namespace Vodoziriru
