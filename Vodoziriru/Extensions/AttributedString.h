#pragma once

#include <QList>
#include <QString>
#include <QTextLayout>
#include <QVariantMap>

#include <vector>

namespace Vodoziriru {

// A set of text attributes, from attribute key to value.
using TextAttributes = QVariantMap;

// The attribute keys that views understand. Values: font a QFont, colours a
// QColor, underline and strikethrough an int (0 none, 1 single line).
namespace AttributeKey {
inline const QString font = QStringLiteral("font");
inline const QString foregroundColor = QStringLiteral("foregroundColor");
inline const QString backgroundColor = QStringLiteral("backgroundColor");
inline const QString underlineStyle = QStringLiteral("underlineStyle");
inline const QString strikethroughStyle = QStringLiteral("strikethroughStyle");
} // namespace AttributeKey

// Text with attributes over ranges of it: a value type. Positions and lengths
// count UTF-16 code units, as QString does. Every character carries one
// attribute set; runs of equal sets are kept merged.
class AttributedString
{
public:
    struct Run
    {
        qsizetype start = 0;
        qsizetype length = 0;
        TextAttributes attributes;

        bool operator==(const Run &) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(const QString &string, const TextAttributes &attributes = {});

    const QString &string() const { return m_string; }
    qsizetype length() const { return m_string.size(); }
    bool isEmpty() const { return m_string.isEmpty(); }
    const std::vector<Run> &runs() const { return m_runs; }

    // The attributes of the character at the index (empty outside the text),
    // with the run holding it when `effectiveRange` is given.
    TextAttributes attributes(qsizetype at, Run *effectiveRange = nullptr) const;

    // Sets the attributes over the range (clamped to the text): keys of the set
    // replace the same keys there, other keys stay.
    void addAttributes(const TextAttributes &attributes, qsizetype start, qsizetype length);
    void append(const AttributedString &other);

    // The runs as character formats for QTextLayout::setFormats() or a QTextCursor.
    QList<QTextLayout::FormatRange> textFormats() const;

    bool operator==(const AttributedString &) const = default;

private:
    void mergeRuns();

    QString m_string;
    std::vector<Run> m_runs;
};

} // namespace Vodoziriru
