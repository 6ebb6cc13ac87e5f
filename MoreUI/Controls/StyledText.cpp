/*
 * Keeps a text with its styles stored as attributes, and turns them into character formats only
 * when text() is called. Both style() overloads first find ranges in the plain text and then pass
 * them to adding(), which works on a copy. Each style is stored whole under its own key, and
 * text() reads it back from there to apply it.
 */
#include "MoreUI/Controls/StyledText.h"

namespace MoreUI {

namespace {

Vodoziriru::TextAttributes attributesOf(const TextStyle &style)
{
    return { { style.key, QVariant::fromValue(style) } };
}

} // namespace

StyledText::StyledText(const QString &verbatim, const std::vector<TextStyle> &styles)
{
    Vodoziriru::TextAttributes all;
    for (const TextStyle &style : styles)
        all.insert(style.key, QVariant::fromValue(style));
    m_string = Vodoziriru::AttributedString(verbatim, all);
}

StyledText::StyledText(Vodoziriru::AttributedString string)
    : m_string(std::move(string))
{ }

StyledText StyledText::adding(const TextStyle &style, const std::vector<Vodoziriru::Utf16Range> &ranges) const
{
    Vodoziriru::AttributedString copy = m_string;
    for (const Vodoziriru::Utf16Range &range : ranges)
        copy.addAttributes(attributesOf(style), range.location, range.length);
    return StyledText(std::move(copy));
}

StyledText StyledText::style(const TextStyle &style, const QStringList &phrases, bool ignoreCase) const
{
    const QString &plain = m_string.string();
    std::vector<Vodoziriru::Utf16Range> found;
    for (const QString &phrase : phrases) {
        if (phrase.isEmpty())
            continue;
        // Offset and length count UTF-16 units, as QString does: "lo" in "hello" gives location 3
        // and length 2. Later occurrences are left alone.
        const qsizetype at = plain.indexOf(phrase, 0, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
        if (at >= 0)
            found.push_back({ at, phrase.size() });
    }
    // With nothing found, this returns an unchanged copy.
    return adding(style, found);
}

StyledText StyledText::style(const TextStyle &style,
    const std::function<std::optional<Vodoziriru::Utf16Range>(const QString &)> &range) const
{
    const std::optional<Vodoziriru::Utf16Range> found = range(m_string.string());
    if (!found)
        return *this;
    return adding(style, { *found });
}

std::vector<StyledText::Run> StyledText::text() const
{
    std::vector<Run> runs;
    for (const Vodoziriru::AttributedString::Run &run : m_string.runs()) {
        Run out { m_string.string().mid(run.start, run.length), {} };
        const auto font = run.attributes.constFind(Vodoziriru::AttributeKey::font);
        // The font is applied ahead of the loop, so that a style changing only part of it, such as
        // the weight, is not overwritten. The value must hold a TextStyle, which is what the
        // constructor and attributesOf() store.
        if (font != run.attributes.constEnd())
            (*font->value<TextStyle>().apply)(out.format);
        for (auto it = run.attributes.constBegin(); it != run.attributes.constEnd(); ++it) {
            // Skips the font already applied; without one, the iterator equals the end and no
            // attribute is skipped.
            if (it != font)
                (*it->value<TextStyle>().apply)(out.format);
        }
        runs.push_back(std::move(out));
    }
    return runs;
}

} // namespace MoreUI
