/*
 * Builds JSON text in a buffer that is usually larger than the text: m_size counts the bytes
 * written, and the rest of m_out is spare room. A write claims its largest possible length through
 * room(), fills the bytes, then advances m_size. Commas and line breaks go in front of a key or
 * value, decided from m_first, m_afterKey and m_depth, so each begin call needs its matching end
 * call, and a key must be followed by its value.
 */
#include "Vodoziriru/Extensions/JsonTextWriter.h"

#include "Vodoziriru/Extensions/JsonCodingError.h"

#include <QChar>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace Vodoziriru {

JsonTextWriter::JsonTextWriter(JsonOutputFormatting formatting)
    : m_pretty(formatting.prettyPrinted)
    , m_escapeSlashes(!formatting.withoutEscapingSlashes)
{
    m_out.resize(4096);
}

void JsonTextWriter::grow(qsizetype extra)
{
    // Doubling keeps repeated copying rare, and the other operand covers one request larger than
    // that: with 4096 bytes, 4000 of them used, a request for 10000 resizes to 14000.
    m_out.resize(std::max(m_out.size() * 2, m_size + extra));
}

void JsonTextWriter::reserve(qsizetype bytes)
{
    if (m_size + bytes > m_out.size())
        m_out.resize(m_size + bytes);
}

QByteArray JsonTextWriter::finish() &&
{
    // Cuts off the spare room, which would otherwise end up in the returned text.
    m_out.truncate(m_size);
    m_size = 0;
    return std::move(m_out);
}

void JsonTextWriter::put(char c)
{
    *room(1) = c;
    ++m_size;
}

void JsonTextWriter::literal(QLatin1StringView text)
{
    std::memcpy(room(text.size()), text.data(), size_t(text.size()));
    m_size += text.size();
}

void JsonTextWriter::newline(int depth)
{
    // One line feed and two spaces per level, so depth 2 takes 5 bytes.
    char *p = room(1 + 2 * depth);
    *p++ = '\n';
    std::memset(p, ' ', size_t(2 * depth));
    m_size += 1 + 2 * depth;
}

void JsonTextWriter::separate()
{
    // The outermost value has nothing before it, so it gets neither comma nor line break.
    if (m_depth == 0)
        return;
    if (!m_first)
        put(',');
    m_first = false;
    if (m_pretty)
        newline(m_depth);
}

void JsonTextWriter::beforeValue()
{
    // key() has already written the comma and the colon; the flag is used up here so that the next
    // key or element is separated again.
    if (m_afterKey)
        m_afterKey = false;
    else
        separate();
}

void JsonTextWriter::beginObject()
{
    beforeValue();
    put('{');
    ++m_depth;
    m_first = true;
}

void JsonTextWriter::endObject()
{
    // The depth drops first so that the closing brace lines up with the line that opened the
    // object. When m_first is still set the object is empty and stays "{}" even in the pretty
    // layout.
    --m_depth;
    if (!m_first && m_pretty)
        newline(m_depth);
    put('}');
    // The flag now speaks for the enclosing container, which holds at least this object; left
    // true, the next sibling would lose its comma.
    m_first = false;
}

void JsonTextWriter::beginArray()
{
    beforeValue();
    put('[');
    ++m_depth;
    m_first = true;
}

void JsonTextWriter::endArray()
{
    --m_depth;
    if (!m_first && m_pretty)
        newline(m_depth);
    put(']');
    m_first = false;
}

void JsonTextWriter::key(QStringView name)
{
    separate();
    quoted(name);
    literal(m_pretty ? " : "_L1 : ":"_L1);
    m_afterKey = true;
}

void JsonTextWriter::plainKey(QLatin1StringView name)
{
    separate();
    plainQuoted(name);
    literal(m_pretty ? " : "_L1 : ":"_L1);
    m_afterKey = true;
}

void JsonTextWriter::string(QStringView text)
{
    beforeValue();
    quoted(text);
}

void JsonTextWriter::plainString(QLatin1StringView text)
{
    beforeValue();
    plainQuoted(text);
}

void JsonTextWriter::integer(qint64 value)
{
    beforeValue();
    // The longest value, -9223372036854775808, takes 20 characters.
    char *p = room(24);
    m_size += std::to_chars(p, p + 24, value).ptr - p;
}

Result<void> JsonTextWriter::number(double value)
{
    // Checked before beforeValue(), so a failure leaves the text and the separator state
    // untouched.
    if (!std::isfinite(value)) {
        const QString name = std::isnan(value) ? u"Double.nan"_s
            : value > 0                        ? u"Double.infinity"_s
                                               : u"-Double.infinity"_s;
        return std::unexpected(encodingError(
            EncodingErrorKind::invalidValue, {}, u"Unable to encode %1 directly in JSON."_s.arg(name)));
    }
    beforeValue();
    // The shortest round-trip form of a double needs at most 24 characters, as in
    // -2.2250738585072014e-308.
    char *p = room(32);
    m_size += std::to_chars(p, p + 32, value).ptr - p;
    return {};
}

void JsonTextWriter::boolean(bool value)
{
    beforeValue();
    literal(value ? "true"_L1 : "false"_L1);
}

void JsonTextWriter::null()
{
    beforeValue();
    literal("null"_L1);
}

void JsonTextWriter::plainQuoted(QLatin1StringView text)
{
    Q_ASSERT(std::none_of(text.data(), text.data() + text.size(),
        [](char c) { return c < 0x20 || c > 0x7e || c == '"' || c == '\\' || c == '/'; }));
    char *p = room(2 + text.size());
    *p++ = '"';
    std::memcpy(p, text.data(), size_t(text.size()));
    p[text.size()] = '"';
    m_size += 2 + text.size();
}

void JsonTextWriter::quoted(QStringView s)
{
    static constexpr char hex[] = "0123456789abcdef";
    // Worst case: every unit becomes a six-byte \u00XX escape.
    char *p = room(2 + 6 * s.size());
    // The loop writes through p without further size checks, and m_size advances only at the end,
    // by the distance from start. A call to room() in between could move the buffer and leave p
    // dangling.
    char *const start = p;
    *p++ = '"';
    const char16_t *u = s.utf16();
    const char16_t *const end = u + s.size();
    while (u < end) {
        const char16_t c = *u++;
        if (c < 0x80) {
            if (c >= 0x20 && c != '"' && c != '\\' && c != '/') {
                *p++ = char(c);
                continue;
            }
            switch (c) {
            case '"':
                *p++ = '\\';
                *p++ = '"';
                break;
            case '\\':
                *p++ = '\\';
                *p++ = '\\';
                break;
            case '/':
                if (m_escapeSlashes)
                    *p++ = '\\';
                *p++ = '/';
                break;
            case '\b':
                *p++ = '\\';
                *p++ = 'b';
                break;
            case '\f':
                *p++ = '\\';
                *p++ = 'f';
                break;
            case '\n':
                *p++ = '\\';
                *p++ = 'n';
                break;
            case '\r':
                *p++ = '\\';
                *p++ = 'r';
                break;
            case '\t':
                *p++ = '\\';
                *p++ = 't';
                break;
            default:
                std::memcpy(p, "\\u00", 4);
                p[4] = hex[c >> 4];
                p[5] = hex[c & 0xf];
                p += 6;
            }
        } else if (c < 0x800) {
            *p++ = char(0xc0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3f));
        } else if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u)) {
            // Consumes both units of the pair: D83D DE00 is U+1F600, written as F0 9F 98 80.
            const char32_t cp = QChar::surrogateToUcs4(c, *u++);
            *p++ = char(0xf0 | (cp >> 18));
            *p++ = char(0x80 | ((cp >> 12) & 0x3f));
            *p++ = char(0x80 | ((cp >> 6) & 0x3f));
            *p++ = char(0x80 | (cp & 0x3f));
        } else {
            // A lone surrogate has no UTF-8 form; it becomes U+FFFD.
            const char16_t bmp = QChar::isSurrogate(c) ? char16_t(0xfffd) : c;
            *p++ = char(0xe0 | (bmp >> 12));
            *p++ = char(0x80 | ((bmp >> 6) & 0x3f));
            *p++ = char(0x80 | (bmp & 0x3f));
        }
    }
    *p++ = '"';
    m_size += p - start;
}

} // namespace Vodoziriru
