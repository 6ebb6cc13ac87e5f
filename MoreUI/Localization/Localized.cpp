/*
 * Finds a key's text and makes it ready for display. tableText() returns the key itself when only
 * the entry is missing, and nothing when no table could be used. readWithEnglish() takes a text
 * equal to the key as untranslated and asks English. The public functions differ in whether they
 * retry, how they format and what they show on failure.
 */
#include "MoreUI/Localization/Localized.h"

#include "MoreUI/Localization/FormatText.h"
#include "MoreUI/Localization/StringTables.h"

namespace MoreUI {

namespace {

const QString kFailureMark = QStringLiteral("LOCALIZTION ERROR");

// The key's table text, or nothing when neither the language nor English has tables.
std::optional<QString> tableText(const QString &key, const Locale &locale)
{
    // An identifier without a language code fails at once; only a valid code without a table falls
    // back to English.
    const QString code = locale.languageCode();
    if (code.isEmpty())
        return std::nullopt;
    auto table = StringTables::table(code);
    if (!table)
        table = StringTables::table(QStringLiteral("en"));
    if (!table)
        return std::nullopt;
    return table->value(key, key);
}

QString failureText(const QString &key, const Locale &locale)
{
    return kFailureMark + QStringLiteral(": ") + locale.identifier() + QStringLiteral(", key:") + key;
}

QString withLineFeeds(QString text)
{
    return text.replace(QLatin1String("\\n"), QLatin1String("\n"));
}

// A lookup with the English retry: the text, or the failure text of the
// locale that had no tables, and whether English was asked.
struct Read
{
    QString text;
    bool found = false;
    bool retried = false;
};

Read readWithEnglish(const QString &key, const Locale &locale)
{
    auto text = tableText(key, locale);
    if (!text)
        return { failureText(key, locale) };
    // An entry whose text equals its key also counts as missing, so English gets the last word on
    // it.
    if (*text != key)
        return { std::move(*text), true };
    text = tableText(key, Locale::en());
    if (!text)
        return { failureText(key, Locale::en()), false, true };
    return { std::move(*text), true, true };
}

} // namespace

QString localized(const QString &key)
{
    const Locale locale = defaultLocale();
    const auto text = tableText(key, locale);
    if (!text)
        return failureText(key, locale);
    // Formatting runs even without arguments, because it turns "%%" into "%"; other conversions
    // stay as written.
    return withLineFeeds(formatText(*text, {}, QLocale::c()));
}

QString localized(
    const QString &key, const std::optional<Locale> &locale, const QList<FormatArgument> &params)
{
    const Read read = readWithEnglish(key, locale.value_or(defaultLocale()));
    if (!read.found)
        return read.text;
    // Line feeds are replaced last here, so a backslash followed by n inside an argument becomes a
    // line feed too.
    return withLineFeeds(formatText(read.text, params, QLocale::c()));
}

QString LocalizedStringKey::localizedStr(
    const std::optional<QList<FormatArgument>> &params, const std::optional<Locale> &locale) const
{
    const Read read = readWithEnglish(key, locale.value_or(defaultLocale()));
    // Here they are replaced before the arguments go in, which keeps argument texts unchanged.
    if (params)
        return formatText(withLineFeeds(read.text), *params, Locale::current().qlocale());
    // A failure in the first lookup shows the bare key; one after the English retry shows the
    // failure text.
    if (!read.retried && read.text.contains(kFailureMark))
        return key;
    return withLineFeeds(formatText(read.text, {}, QLocale::c()));
}

} // namespace MoreUI
