#pragma once

#include "MoreUI/Localization/FormatArgument.h"
#include "MoreUI/Localization/Locale.h"

#include <QList>
#include <QString>

#include <optional>

namespace MoreUI {

// The text of a string-table key in the default locale's language. A language
// without tables reads English; a key its table lacks is its own text (no
// English retry). Format conversions get no arguments ("%%" becomes "%") and
// the two characters backslash and n become a line feed.
QString localized(const QString &key);

// The key's text in `locale` (the default locale when none), read again from
// English when the language's table lacks the key, with `params` substituted
// once in their plain number form, then backslash-n turned into line feeds.
QString localized(
    const QString &key, const std::optional<Locale> &locale, const QList<FormatArgument> &params);

// The same in the default locale, for keys that end in their specifier, such
// as localized("main_ctx_minutes.%lld", 25).
template <FormatArgumentValue First, FormatArgumentValue... Rest>
QString localized(const QString &key, const First &first, const Rest &...rest)
{
    return localized(
        key, std::nullopt, QList<FormatArgument> { FormatArgument(first), FormatArgument(rest)... });
}

// A string-table key held as a value, looked up when its text is needed.
struct LocalizedStringKey
{
    QString key;

    // The key's text in `locale` (else the default locale), read again from
    // English when missing. With arguments, line feeds are made first and the
    // arguments substituted after, numbers in the user's current conventions;
    // without, a language without tables gives the key back.
    QString localizedStr(const std::optional<QList<FormatArgument>> &params,
        const std::optional<Locale> &locale = std::nullopt) const;
    QString localized() const { return localizedStr(std::nullopt); }
    QString localizedEn() const { return localizedStr(std::nullopt, Locale::en()); }
};

} // namespace MoreUI
