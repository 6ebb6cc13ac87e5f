#pragma once

#include "Vodoziriru/Extensions/Error.h"
#include "Vodoziriru/Extensions/JsonOutputFormatting.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QStringView>

namespace Vodoziriru {

// Writes JSON text (UTF-8) value by value into one growing buffer, laid out as
// writeJson lays out a tree. The caller opens and closes the containers and
// gives the members in the order they are to appear (ascending, for the sorted
// form); commas, line breaks and indentation come from the writer.
class JsonTextWriter
{
public:
    explicit JsonTextWriter(JsonOutputFormatting formatting = {});

    void beginObject();
    void endObject();
    // The key of the next member; its value follows.
    void key(QStringView name);
    // A key that needs no escaping: printable ASCII without '"', '\\' and '/'.
    void plainKey(QLatin1StringView name);
    void beginArray();
    void endArray();

    void string(QStringView text);
    // A string that needs no escaping, such as a date or an identifier text:
    // printable ASCII without '"', '\\' and '/'.
    void plainString(QLatin1StringView text);
    void integer(qint64 value);
    // The shortest text that reads back as `value`; a non-finite number is not
    // written and fails with an invalidValue encoding error.
    Result<void> number(double value);
    void boolean(bool value);
    void null();

    // Bytes written so far.
    qsizetype size() const { return m_size; }
    // Room for `bytes` more, so that writing them neither grows nor copies the
    // buffer; callers estimate a long run of similar values from its first few.
    void reserve(qsizetype bytes);

    // The text written; the writer is left empty.
    QByteArray finish() &&;

private:
    char *room(qsizetype extra)
    {
        if (m_size + extra > m_out.size())
            grow(extra);
        return m_out.data() + m_size;
    }
    void grow(qsizetype extra);
    void put(char c);
    void literal(QLatin1StringView text);
    void newline(int depth);
    // Comma and line break before a value or key, unless it is a member's value.
    void beforeValue();
    void separate();
    void quoted(QStringView text);
    void plainQuoted(QLatin1StringView text);

    QByteArray m_out;
    qsizetype m_size = 0;
    int m_depth = 0;
    bool m_first = true; // nothing written yet in the innermost open container
    bool m_afterKey = false;
    const bool m_pretty;
    const bool m_escapeSlashes;
};

} // namespace Vodoziriru
