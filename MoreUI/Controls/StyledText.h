#pragma once

#include "MoreUI/Controls/TextStyle.h"

#include "Vodoziriru/Extensions/AttributedString.h"
#include "Vodoziriru/Extensions/Utf16Range.h"

#include <optional>
#include <vector>

namespace MoreUI {

// A text in which chosen phrases or ranges carry their own styles. A value:
// style() returns a new text and leaves this one as it is, so calls chain.
// The text is shown as it stands, never read as markup.
class StyledText
{
public:
    // One stretch of the text with its look.
    struct Run
    {
        QString text;
        QTextCharFormat format;
    };

    // The whole text carries every style; a later style of a key replaces an earlier one.
    StyledText(const QString &verbatim, const std::vector<TextStyle> &styles);

    // The style over the first occurrence of each phrase; phrases that do not
    // occur, and empty ones, are skipped.
    StyledText style(const TextStyle &style, const QStringList &phrases, bool ignoreCase) const;
    // The style over the range `range` finds in the plain text, if any.
    StyledText style(const TextStyle &style,
        const std::function<std::optional<Vodoziriru::Utf16Range>(const QString &)> &range) const;

    // The runs of equal styles from start to end, each with its styles applied
    // (fonts first, so that weight and slant add to a font).
    std::vector<Run> text() const;

    const Vodoziriru::AttributedString &attributedString() const { return m_string; }

private:
    explicit StyledText(Vodoziriru::AttributedString string);
    StyledText adding(const TextStyle &style, const std::vector<Vodoziriru::Utf16Range> &ranges) const;

    Vodoziriru::AttributedString m_string;
};

} // namespace MoreUI
