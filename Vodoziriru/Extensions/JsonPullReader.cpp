/*
 * Walks JSON text in place with one cursor, handing out values as the caller asks for them. A
 * caller peeks at the type, then reads the scalar or enters the container and alternates next
 * calls with reading or skipping the value that follows. The first error is kept with its offset
 * and makes later reads return false, until finish() turns it into an error. Strings refer to the
 * input or to buffers shared by the whole reader, so the input must outlive them, and escaped text
 * lasts until the next escaped string is scanned.
 */
#include "Vodoziriru/Extensions/JsonPullReader.h"

#include "Vodoziriru/Extensions/JsonCodingError.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <utility>

namespace Vodoziriru {

namespace {

// The most containers open at once: the 1024th is entered, one more inside it fails with
// DeepNesting.
constexpr int nestingLimit = 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives -1 for a byte that is no hex digit, a value decodeEscaped() also uses for the end of
// input, so one test covers both.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isContinuation(uchar c)
{
    return (c & 0xc0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at `p` (whose first byte is not
// ASCII) and its code point; 0 for an overlong form, a surrogate, a code point
// above U+10FFFF or a cut-off sequence.
int utf8Sequence(const uchar *p, const uchar *end, char32_t &codePoint)
{
    const uchar lead = p[0];
    int length;
    // Narrowing the second byte is enough to reject the bad forms: E0 80 would start an overlong
    // form, ED A0 a surrogate, F0 80 an overlong form and F4 90 a code point above U+10FFFF.
    uchar low = 0x80, high = 0xbf; // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        // Stray continuation bytes, the leads C0 and C1, which could only begin overlong forms,
        // and leads above F4 end here.
        return 0;
    }
    // The length is compared first, so the second byte is not read past the end.
    if (end - p < length || p[1] < low || p[1] > high)
        return 0;
    // The mask keeps the lead's payload bits: 0x1f for two bytes, 0x0f for three, 0x07 for four.
    // C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    char32_t value = lead & (0x7f >> length);
    for (int i = 1; i < length; ++i) {
        if (!isContinuation(p[i]))
            return 0;
        value = value << 6 | (p[i] & 0x3f);
    }
    codePoint = value;
    return length;
}

} // namespace

QString JsonPullReader::String::toString() const
{
    if (m_escaped)
        return m_decoded.toString();
    if (m_isAscii)
        return QString(m_ascii);
    // As a parsed document reads an unescaped string: a leading byte order mark is dropped.
    return QString::fromUtf8(m_written);
}

std::optional<QLatin1StringView> JsonPullReader::String::ascii() const
{
    if (!m_isAscii)
        return std::nullopt;
    return m_ascii;
}

std::optional<qint64> JsonPullReader::Number::exactInteger() const
{
    if (integer)
        return integer;
    // The doubles that convert exactly: whole, from -2^63 up to below 2^63.
    constexpr double limit = 9223372036854775808.0;
    // The upper bound is exclusive because 2^63 itself is a double but does not fit qint64, while
    // -2^63 does. So 1e3 gives 1000, and 1.5 gives nothing.
    if (!std::isfinite(value) || value != std::trunc(value) || value < -limit || value >= limit)
        return std::nullopt;
    return qint64(value);
}

JsonPullReader::JsonPullReader(QByteArrayView text, Outermost outermost)
    : m_begin(text.data())
    , m_at(text.data())
    , m_end(text.data() + text.size())
    , m_anyValueOutermost(outermost == Outermost::anyValue)
{ }

// Later failures do not replace the first one, whose offset is where the cursor stands now;
// callers move m_at to the offending byte beforehand. Returning false lets them fail and leave in
// one statement.
bool JsonPullReader::fail(QJsonParseError::ParseError error)
{
    if (!failed()) {
        m_error = error;
        m_errorOffset = m_at - m_begin;
    }
    return false;
}

void JsonPullReader::skipSpace()
{
    while (m_at < m_end && isSpace(*m_at))
        ++m_at;
}

// Judges by the first character and consumes nothing but white space, so the matching read must
// still check the whole value.
std::optional<JsonPullReader::Type> JsonPullReader::peek()
{
    if (failed())
        return std::nullopt;
    skipSpace();
    if (m_at == m_end) {
        fail(QJsonParseError::IllegalValue);
        return std::nullopt;
    }
    switch (*m_at) {
    case '{':
        return Type::object;
    case '[':
        return Type::array;
    default:
        break;
    }
    // Tested after the brackets, so that containers still pass at this level and scalars do not.
    if (atContainerOnlyLevel()) {
        // As for a document, the outermost value is an object or an array.
        fail(QJsonParseError::IllegalValue);
        return std::nullopt;
    }
    switch (*m_at) {
    case '"':
        return Type::string;
    case 't':
    case 'f':
        return Type::boolean;
    case 'n':
        return Type::null;
    case '-':
    case '.':
        return Type::number;
    default:
        if (isDigit(*m_at))
            return Type::number;
        fail(QJsonParseError::IllegalValue);
        return std::nullopt;
    }
}

bool JsonPullReader::enter(char opening)
{
    if (failed())
        return false;
    skipSpace();
    if (m_at == m_end || *m_at != opening)
        return fail(QJsonParseError::IllegalValue);
    if (++m_depth > nestingLimit)
        return fail(QJsonParseError::DeepNesting);
    ++m_at;
    m_first = true;
    return true;
}

// Past the separator before the next item of the innermost container, or past
// its closing bracket (then false).
bool JsonPullReader::next(char closing)
{
    if (failed())
        return false;
    skipSpace();
    const bool object = closing == '}';
    if (m_at < m_end && *m_at == closing) {
        ++m_at;
        --m_depth;
        // One flag serves all levels: a container that has just closed was itself an item of the
        // one around it, so a separator is due there next.
        m_first = false;
        return false;
    }
    if (!m_first) {
        if (m_at == m_end || *m_at != ',')
            return fail(
                object ? QJsonParseError::UnterminatedObject : QJsonParseError::MissingValueSeparator);
        ++m_at;
        skipSpace();
        // A closing bracket right after a comma is refused here, so "[1,]" fails, while "[]" has
        // already returned above.
        if (m_at < m_end && (*m_at == '}' || *m_at == ']'))
            return fail(QJsonParseError::MissingObject);
    }
    m_first = false;
    return true;
}

bool JsonPullReader::enterObject()
{
    return enter('{');
}

// Leaves the cursor after the colon. The member's value must be read or skipped before the next
// call, which expects a comma or the closing brace.
bool JsonPullReader::nextMember(String &key)
{
    if (!next('}'))
        return false;
    if (m_at == m_end || *m_at != '"')
        return fail(QJsonParseError::UnterminatedObject);
    if (!scanString(key))
        return false;
    skipSpace();
    if (m_at == m_end || *m_at != ':')
        return fail(QJsonParseError::MissingNameSeparator);
    ++m_at;
    return true;
}

bool JsonPullReader::enterArray()
{
    return enter('[');
}

bool JsonPullReader::nextElement()
{
    return next(']');
}

bool JsonPullReader::readString(String &out)
{
    if (failed())
        return false;
    skipSpace();
    if (atContainerOnlyLevel() || m_at == m_end || *m_at != '"')
        return fail(QJsonParseError::IllegalValue);
    return scanString(out);
}

// At the opening quote.
bool JsonPullReader::scanString(String &out)
{
    const char *const start = ++m_at;
    const auto *p = reinterpret_cast<const uchar *>(start);
    const auto *end = reinterpret_cast<const uchar *>(m_end);
    bool ascii = true;
    for (;;) {
        if (p == end) {
            m_at = m_end;
            return fail(QJsonParseError::UnterminatedString);
        }
        const uchar c = *p;
        if (c == '"')
            break;
        // An escape cannot be shown as a view of the input, so the string is started over from its
        // first character.
        if (c == '\\')
            return decodeEscaped(start, out);
        if (c < 0x80) {
            ++p;
            continue;
        }
        char32_t codePoint;
        const int length = utf8Sequence(p, end, codePoint);
        if (length == 0) {
            m_at = reinterpret_cast<const char *>(p);
            return fail(QJsonParseError::IllegalUTF8String);
        }
        ascii = false;
        p += length;
    }
    // The cursor moves past the closing quote, but the view ends before it.
    m_at = reinterpret_cast<const char *>(p) + 1;
    out.m_written = QByteArrayView(start, reinterpret_cast<const char *>(p) - start);
    out.m_escaped = false;
    out.m_isAscii = ascii;
    out.m_ascii = QLatin1StringView(out.m_written);
    return true;
}

// The slow path of a string holding an escape, from its first character: the
// text is decoded into UTF-16 code units, each escape as one unit (so escaped
// surrogates pass through as written). While a value is skipped the text is
// only checked, and `out` holds its written bytes alone.
bool JsonPullReader::decodeEscaped(const char *from, String &out)
{
    // The buffer is reused for each escaped string, which ends the life of the text an earlier one
    // refers to. A key with escapes must be used or copied before its value is read.
    m_decoded.clear();
    const auto *p = reinterpret_cast<const uchar *>(from);
    const auto *end = reinterpret_cast<const uchar *>(m_end);
    char16_t widest = 0;
    auto put = [&](char16_t unit) {
        if (m_keepText)
            m_decoded.push_back(unit);
        // Tracked even when the text is not kept; afterwards one comparison tells whether all
        // units were ASCII.
        widest = std::max(widest, unit);
    };
    for (;;) {
        if (p == end) {
            m_at = m_end;
            return fail(QJsonParseError::UnterminatedString);
        }
        const uchar c = *p;
        if (c == '"')
            break;
        if (c < 0x80 && c != '\\') {
            put(c);
            ++p;
            continue;
        }
        if (c >= 0x80) {
            char32_t codePoint;
            const int length = utf8Sequence(p, end, codePoint);
            if (length == 0) {
                m_at = reinterpret_cast<const char *>(p);
                return fail(QJsonParseError::IllegalUTF8String);
            }
            if (codePoint > 0xffff) {
                // Above U+FFFF a pair is needed: U+1F600 less 0x10000 is 0xF600, whose upper bits
                // give D83D and lower ten bits DE00.
                put(char16_t(0xd800 + ((codePoint - 0x10000) >> 10)));
                put(char16_t(0xdc00 + ((codePoint - 0x10000) & 0x3ff)));
            } else {
                put(char16_t(codePoint));
            }
            p += length;
            continue;
        }
        m_at = reinterpret_cast<const char *>(p);
        if (++p == end) {
            m_at = m_end;
            return fail(QJsonParseError::UnterminatedString);
        }
        const uchar escaped = *p++;
        switch (escaped) {
        case 'b':
            put(u'\b');
            break;
        case 'f':
            put(u'\f');
            break;
        case 'n':
            put(u'\n');
            break;
        case 'r':
            put(u'\r');
            break;
        case 't':
            put(u'\t');
            break;
        case 'u': {
            char16_t unit = 0;
            for (int i = 0; i < 4; ++i, ++p) {
                const int digit = p < end ? hexValue(char(*p)) : -1;
                if (digit < 0)
                    return fail(QJsonParseError::IllegalEscapeSequence);
                // Four digits shift in from the left: 00e9 goes through 0, 0, 0xe and 0xe9.
                unit = char16_t(unit << 4 | digit);
            }
            put(unit);
            break;
        }
        default:
            // '"', '\\' and '/', and any other byte, which the document reader
            // also takes as itself.
            put(escaped);
        }
    }
    m_at = reinterpret_cast<const char *>(p) + 1;
    out.m_written = QByteArrayView(from, reinterpret_cast<const char *>(p) - from);
    out.m_escaped = true;
    out.m_decoded = QStringView(m_decoded.data(), qsizetype(m_decoded.size()));
    // Without kept text the buffer is empty, so an escaped string met while skipping must not
    // claim to have an ASCII form.
    out.m_isAscii = m_keepText && widest < 0x80;
    if (out.m_isAscii) {
        // The units are narrowed into a second buffer, because a Latin-1 view needs one byte per
        // character. It is shared and overwritten in the same way.
        m_ascii.assign(m_decoded.begin(), m_decoded.end());
        out.m_ascii = QLatin1StringView(m_ascii.data(), qsizetype(m_ascii.size()));
    }
    return true;
}

bool JsonPullReader::readNumber(Number &out)
{
    if (failed())
        return false;
    skipSpace();
    if (atContainerOnlyLevel())
        return fail(QJsonParseError::IllegalValue);
    // The forms the document reader scans: a sign, then "0" or digits, then an
    // optional fraction and exponent whose digits may be missing; the
    // conversion rejects what is not a number after all.
    const char *const start = m_at;
    // A separate pointer scans ahead while m_at stays at the start, so an illegal number is
    // reported at its first character.
    const char *p = m_at;
    if (p < m_end && *p == '-')
        ++p;
    if (p < m_end && *p == '0')
        ++p;
    else
        while (p < m_end && isDigit(*p))
            ++p;
    bool integral = true;
    if (p < m_end && *p == '.') {
        integral = false;
        ++p;
        while (p < m_end && isDigit(*p))
            ++p;
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        integral = false;
        ++p;
        if (p < m_end && (*p == '+' || *p == '-'))
            ++p;
        while (p < m_end && isDigit(*p))
            ++p;
    }
    // Integers are parsed as such to stay exact beyond 2^53: 9007199254740993 is kept in integer,
    // though value rounds to 9007199254740992. One too large for qint64 falls through to the
    // double conversion.
    if (integral) {
        qint64 integer = 0;
        const auto [end, ec] = std::from_chars(start, p, integer);
        if (ec == std::errc() && end == p) {
            m_at = p;
            out.integer = integer;
            out.value = double(integer);
            return true;
        }
    }
    double value = 0;
    // Out of range either way (beyond the largest double, or a non-zero
    // number that rounds to zero) is an error, as for the document reader.
    const auto [end, ec] = std::from_chars(start, p, value);
    // The conversion must use up all that was scanned. For "1e" it stops after the 1, so the end
    // differs and the number is refused.
    if (ec != std::errc() || end != p)
        return fail(QJsonParseError::IllegalNumber);
    m_at = p;
    // The caller may pass the same Number again, as skipValue() does, so an integer from an
    // earlier read has to be cleared.
    out.integer.reset();
    out.value = value;
    return true;
}

bool JsonPullReader::literal(QLatin1StringView word)
{
    if (failed())
        return false;
    skipSpace();
    // The remaining length is checked before the view is formed. What follows the word is left to
    // the next step: in "[nullx]" the x fails as a missing separator.
    if (atContainerOnlyLevel() || m_end - m_at < word.size() || QLatin1StringView(m_at, word.size()) != word)
        return fail(QJsonParseError::IllegalValue);
    m_at += word.size();
    return true;
}

bool JsonPullReader::readBool(bool &out)
{
    using namespace Qt::StringLiterals;
    if (failed())
        return false;
    skipSpace();
    // Anything but a t is tried as "false", so literal() rejects other input; the flag means
    // something only when the call returns true.
    out = m_at < m_end && *m_at == 't';
    return literal(out ? "true"_L1 : "false"_L1);
}

bool JsonPullReader::readNull()
{
    using namespace Qt::StringLiterals;
    return literal("null"_L1);
}

// Passes over one whole value with a loop and its own stack instead of recursion, so deep nesting
// does not use up the call stack. Skipped parts go through the same readers and are checked as
// strictly as those that are read.
bool JsonPullReader::skipValue()
{
    // The destructor restores the former setting on every return, early failures included, so
    // later reads keep their text again.
    struct Skipping
    {
        bool &keepText;
        const bool was = std::exchange(keepText, false);
        ~Skipping() { keepText = was; }
    } skipping { m_keepText };
    // The containers opened here, innermost last: true for an object.
    QVarLengthArray<bool, 32> open;
    String text;
    Number number;
    bool flag;
    do {
        if (!open.isEmpty()) {
            // False means either a closed container or an error, and failed() tells them apart.
            if (!(open.back() ? nextMember(text) : nextElement())) {
                if (failed())
                    return false;
                open.pop_back();
                // Goes on to the loop's condition, which ends the skip once the outermost
                // container is closed. For {"a":[1]} the stack grows to two, drops to one at the ]
                // and to none at the }.
                continue;
            }
        }
        const std::optional<Type> type = peek();
        if (!type)
            return false;
        bool read = true;
        switch (*type) {
        case Type::object:
            read = enterObject();
            open.push_back(true);
            break;
        case Type::array:
            read = enterArray();
            open.push_back(false);
            break;
        case Type::string:
            read = readString(text);
            break;
        case Type::number:
            read = readNumber(number);
            break;
        case Type::boolean:
            read = readBool(flag);
            break;
        case Type::null:
            read = readNull();
            break;
        }
        if (!read)
            return false;
    } while (!open.isEmpty());
    return true;
}

// To be called after the outermost value: white space may follow it, anything else is
// GarbageAtEnd. An earlier failure takes precedence and is the one reported.
Result<void> JsonPullReader::finish()
{
    if (!failed()) {
        skipSpace();
        if (m_at != m_end)
            fail(QJsonParseError::GarbageAtEnd);
    }
    if (!failed())
        return {};
    QJsonParseError error;
    error.error = m_error;
    error.offset = int(m_errorOffset);
    return std::unexpected(jsonSyntaxError(error));
}

} // namespace Vodoziriru
