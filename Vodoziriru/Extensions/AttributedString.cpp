/*
 * Stores a string with a list of runs that cover it from start to end, in order and without gaps
 * or overlaps. Adding attributes splits runs at the edges of the range, and appending shifts the
 * other text's runs behind the existing ones. Both finish with mergeRuns(), so neighbouring runs
 * differ in their attributes. Lookup relies on the order for its binary search, and textFormats()
 * turns each run into one layout range.
 */
#include "Vodoziriru/Extensions/AttributedString.h"

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

#include <algorithm>

namespace Vodoziriru {

AttributedString::AttributedString(const QString &string, const TextAttributes &attributes)
    : m_string(string)
{
    if (!m_string.isEmpty())
        m_runs.push_back({ 0, m_string.size(), attributes });
}

TextAttributes AttributedString::attributes(qsizetype at, Run *effectiveRange) const
{
    // Finds the first run that ends after the position. With runs 0 to 3 and 3 to 5, position 3
    // belongs to the second. A negative position would land in the first run, hence the separate
    // check below; effectiveRange stays untouched when nothing is found.
    const auto run = std::upper_bound(m_runs.begin(), m_runs.end(), at,
        [](qsizetype index, const Run &r) { return index < r.start + r.length; });
    if (at < 0 || run == m_runs.end())
        return {};
    if (effectiveRange)
        *effectiveRange = *run;
    return run->attributes;
}

void AttributedString::addAttributes(const TextAttributes &attributes, qsizetype start, qsizetype length)
{
    const qsizetype from = std::clamp<qsizetype>(start, 0, m_string.size());
    // The range is cut to the text: start -2 with length 5 covers positions 0 to 3, end excluded.
    // A negative length counts as 0.
    const qsizetype to = std::clamp<qsizetype>(start + std::max<qsizetype>(length, 0), from, m_string.size());
    if (from == to || attributes.isEmpty())
        return;
    std::vector<Run> runs;
    runs.reserve(m_runs.size() + 2);
    for (const Run &run : m_runs) {
        const qsizetype runEnd = run.start + run.length;
        // Clamping both ends to the run yields up to three pieces: range 3 to 6 splits run 0 to 10
        // at 3 and 6. For a run outside the range both cuts meet at one end, and it is kept whole.
        const qsizetype cutFrom = std::clamp(from, run.start, runEnd);
        const qsizetype cutTo = std::clamp(to, run.start, runEnd);
        if (cutFrom > run.start)
            runs.push_back({ run.start, cutFrom - run.start, run.attributes });
        if (cutTo > cutFrom) {
            TextAttributes merged = run.attributes;
            // New values replace old ones under the same key; other keys stay.
            merged.insert(attributes);
            runs.push_back({ cutFrom, cutTo - cutFrom, std::move(merged) });
        }
        if (runEnd > cutTo)
            runs.push_back({ cutTo, runEnd - cutTo, run.attributes });
    }
    m_runs = std::move(runs);
    mergeRuns();
}

void AttributedString::append(const AttributedString &other)
{
    // Must be read before the string grows, since the appended runs start at the old length.
    const qsizetype offset = m_string.size();
    m_string += other.m_string;
    for (const Run &run : other.m_runs)
        m_runs.push_back({ run.start + offset, run.length, run.attributes });
    mergeRuns();
}

void AttributedString::mergeRuns()
{
    std::vector<Run> merged;
    merged.reserve(m_runs.size());
    for (Run &run : m_runs) {
        if (!merged.empty() && merged.back().attributes == run.attributes)
            merged.back().length += run.length;
        else
            merged.push_back(std::move(run));
    }
    m_runs = std::move(merged);
}

QList<QTextLayout::FormatRange> AttributedString::textFormats() const
{
    QList<QTextLayout::FormatRange> formats;
    for (const Run &run : m_runs) {
        QTextCharFormat format;
        const TextAttributes &a = run.attributes;
        // The stored type must match exactly; a value of another type is ignored, not converted.
        if (const auto font = a.value(AttributeKey::font); font.metaType() == QMetaType::fromType<QFont>())
            format.setFont(font.value<QFont>());
        if (const auto color = a.value(AttributeKey::foregroundColor);
            color.metaType() == QMetaType::fromType<QColor>())
            format.setForeground(color.value<QColor>());
        if (const auto color = a.value(AttributeKey::backgroundColor);
            color.metaType() == QMetaType::fromType<QColor>())
            format.setBackground(color.value<QColor>());
        // A missing attribute reads as 0; every nonzero style gives the same plain underline.
        if (a.value(AttributeKey::underlineStyle).toInt() != 0)
            format.setFontUnderline(true);
        if (a.value(AttributeKey::strikethroughStyle).toInt() != 0)
            format.setFontStrikeOut(true);
        formats.append({ int(run.start), int(run.length), format });
    }
    return formats;
}

} // namespace Vodoziriru
