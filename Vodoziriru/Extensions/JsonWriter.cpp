#include "Vodoziriru/Extensions/JsonWriter.h"

#include "Vodoziriru/Extensions/JsonCoding.h"
#include "Vodoziriru/Extensions/JsonCodingError.h"

#include <QJsonArray>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <cstring>

using namespace Qt::StringLiterals;

namespace Vodoziriru {

namespace {

// Writes the whole tree in one pass into one growing buffer. A failure unwinds
// the recursion, each level putting its key or index in front of the error's path.
class Writer
{
public:
    explicit Writer(JsonOutputFormatting formatting)
        : m_pretty(formatting.prettyPrinted)
        , m_escapeSlashes(!formatting.withoutEscapingSlashes)
    {
        m_out.resize(4096);
    }

    bool value(const QJsonValue &v, int depth)
    {
        switch (v.type()) {
        case QJsonValue::Null:
        case QJsonValue::Undefined:
            literal("null");
            return true;
        case QJsonValue::Bool:
            literal(v.toBool() ? "true" : "false");
            return true;
        case QJsonValue::Double:
            return number(v);
        case QJsonValue::String:
            string(v.toString());
            return true;
        case QJsonValue::Array:
            return array(v.toArray(), depth);
        case QJsonValue::Object:
            return object(v.toObject(), depth);
        }
        return true;
    }

    QByteArray finish() &&
    {
        m_out.truncate(m_size);
        return std::move(m_out);
    }

    Error takeError() { return std::move(m_error); }

private:
    char *reserve(qsizetype extra)
    {
        if (m_size + extra > m_out.size())
            m_out.resize(std::max(m_out.size() * 2, m_size + extra));
        return m_out.data() + m_size;
    }

    // Long arrays are mostly alike: the first elements tell how much room the
    // rest needs, so the buffer grows once instead of doubling (and copying) often.
    static constexpr qsizetype sampleSize = 16;

    void reserveForRest(qsizetype sampleBytes, qsizetype sampled, qsizetype count)
    {
        const qsizetype rest = sampleBytes / sampled * (count - sampled);
        const qsizetype wanted = m_size + rest + rest / 8;
        if (wanted > m_out.size())
            m_out.resize(wanted);
    }

    void put(char c)
    {
        *reserve(1) = c;
        ++m_size;
    }

    void literal(const char *text)
    {
        const qsizetype length = qsizetype(std::strlen(text));
        std::memcpy(reserve(length), text, size_t(length));
        m_size += length;
    }

    void newline(int depth)
    {
        char *p = reserve(1 + 2 * depth);
        *p++ = '\n';
        std::memset(p, ' ', size_t(2 * depth));
        m_size += 1 + 2 * depth;
    }

    bool number(const QJsonValue &v)
    {
        char *p = reserve(32);
        if (const std::optional<qint64> integer = detail::exactJsonInteger(v)) {
            m_size += std::to_chars(p, p + 32, *integer).ptr - p;
            return true;
        }
        const double d = v.toDouble();
        if (!std::isfinite(d)) {
            const QString name = std::isnan(d) ? u"Double.nan"_s
                : d > 0                        ? u"Double.infinity"_s
                                               : u"-Double.infinity"_s;
            m_error = encodingError(
                EncodingErrorKind::invalidValue, {}, u"Unable to encode %1 directly in JSON."_s.arg(name));
            return false;
        }
        m_size += std::to_chars(p, p + 32, d).ptr - p;
        return true;
    }

    void string(const QString &s)
    {
        static constexpr char hex[] = "0123456789abcdef";
        // Worst case: every unit becomes a six-byte \u00XX escape.
        char *p = reserve(2 + 6 * s.size());
        char *const start = p;
        *p++ = '"';
        const char16_t *u = reinterpret_cast<const char16_t *>(s.constData());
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

    bool array(const QJsonArray &a, int depth)
    {
        if (a.isEmpty()) {
            literal("[]");
            return true;
        }
        put('[');
        const qsizetype start = m_size;
        qsizetype index = 0;
        for (const QJsonValue element : a) {
            if (index == sampleSize && a.size() > 4 * sampleSize)
                reserveForRest(m_size - start, sampleSize, a.size());
            if (index > 0)
                put(',');
            if (m_pretty)
                newline(depth + 1);
            if (!value(element, depth + 1)) {
                m_error = prependingCodingPath(std::move(m_error), index);
                return false;
            }
            ++index;
        }
        if (m_pretty)
            newline(depth);
        put(']');
        return true;
    }

    bool object(const QJsonObject &o, int depth)
    {
        if (o.isEmpty()) {
            literal("{}");
            return true;
        }
        put('{');
        bool first = true;
        for (auto it = o.constBegin(), end = o.constEnd(); it != end; ++it) {
            if (!first)
                put(',');
            first = false;
            if (m_pretty)
                newline(depth + 1);
            const QString key = it.key();
            string(key);
            literal(m_pretty ? " : " : ":");
            if (!value(it.value(), depth + 1)) {
                m_error = prependingCodingPath(std::move(m_error), key);
                return false;
            }
        }
        if (m_pretty)
            newline(depth);
        put('}');
        return true;
    }

    QByteArray m_out;
    qsizetype m_size = 0;
    Error m_error;
    const bool m_pretty;
    const bool m_escapeSlashes;
};

} // namespace

Result<QByteArray> writeJson(const QJsonValue &value, JsonOutputFormatting formatting)
{
    Writer writer(formatting);
    if (!writer.value(value, 0))
        return std::unexpected(writer.takeError());
    return std::move(writer).finish();
}

} // namespace Vodoziriru
