/*
 * Words counts and durations by picking a string-table key for the count's plural form and filling
 * in the number. The unit helpers take the language code from their caller, so a duration reads it
 * once for all its units, while the session texts ask the default locale themselves.
 * localizedFormat() goes to the tables directly and has its own English fallback. Worded durations
 * and the date formatter outlive the call in function-local statics.
 */
#include "Tavelune/MainWindow/FormatHelpers.h"

#include "Tavelune/MainWindow/PluralForm.h"

#include "MoreUI/Localization/FormatText.h"
#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/Localized.h"
#include "MoreUI/Localization/StringTables.h"

#include <QHash>

namespace Tavelune {

namespace {

// Each key is written out, so the string-table check sees every one.
QString hoursText(qint64 count, const QString &languageCode)
{
    // The `many` case leaves the switch, so its text is also the result for a value outside the
    // enumerators.
    switch (pluralForm(count, languageCode)) {
    case PluralForm::one:
        return MoreUI::localized(QStringLiteral("duration_hour_one.%lld"), count);
    case PluralForm::few:
        return MoreUI::localized(QStringLiteral("duration_hour_few.%lld"), count);
    case PluralForm::many:
        break;
    }
    return MoreUI::localized(QStringLiteral("duration_hour_many.%lld"), count);
}

QString minutesText(qint64 count, const QString &languageCode)
{
    switch (pluralForm(count, languageCode)) {
    case PluralForm::one:
        return MoreUI::localized(QStringLiteral("duration_minute_one.%lld"), count);
    case PluralForm::few:
        return MoreUI::localized(QStringLiteral("duration_minute_few.%lld"), count);
    case PluralForm::many:
        break;
    }
    return MoreUI::localized(QStringLiteral("duration_minute_many.%lld"), count);
}

QString secondsText(qint64 count, const QString &languageCode)
{
    switch (pluralForm(count, languageCode)) {
    case PluralForm::one:
        return MoreUI::localized(QStringLiteral("duration_second_one.%lld"), count);
    case PluralForm::few:
        return MoreUI::localized(QStringLiteral("duration_second_few.%lld"), count);
    case PluralForm::many:
        break;
    }
    return MoreUI::localized(QStringLiteral("duration_second_many.%lld"), count);
}

} // namespace

QString focusSessionsText(qint64 count)
{
    switch (pluralForm(count, MoreUI::defaultLocale().languageCode())) {
    case PluralForm::one:
        return MoreUI::localized(QStringLiteral("stats_a11y_focus_sessions_one.%lld"), count);
    case PluralForm::few:
        return MoreUI::localized(QStringLiteral("stats_a11y_focus_sessions_few.%lld"), count);
    case PluralForm::many:
        break;
    }
    return MoreUI::localized(QStringLiteral("stats_a11y_focus_sessions_many.%lld"), count);
}

QString breakSessionsText(qint64 count)
{
    switch (pluralForm(count, MoreUI::defaultLocale().languageCode())) {
    case PluralForm::one:
        return MoreUI::localized(QStringLiteral("stats_a11y_break_sessions_one.%lld"), count);
    case PluralForm::few:
        return MoreUI::localized(QStringLiteral("stats_a11y_break_sessions_few.%lld"), count);
    case PluralForm::many:
        break;
    }
    return MoreUI::localized(QStringLiteral("stats_a11y_break_sessions_many.%lld"), count);
}

QString spokenMinutesAndSeconds(qint64 minutes, qint64 seconds)
{
    const QString language = MoreUI::defaultLocale().languageCode();
    // Seconds are not carried into minutes: 0 and 75 read as 75 seconds. A negative figure counts
    // as zero, so -3 and 5 give only the seconds.
    const qint64 m = std::max<qint64>(minutes, 0), s = std::max<qint64>(seconds, 0);
    QStringList parts;
    if (m > 0)
        parts << minutesText(m, language);
    // Seconds are added at zero minutes even when they are 0, so the list is never empty.
    if (s > 0 || m == 0)
        parts << secondsText(s, language);
    return parts.join(u' ');
}

QString localizedFormat(const QString &key, qint64 value)
{
    // `language` is overwritten on fallback because it also selects the QLocale below: an English
    // text then gets its number in English style, not in the user's.
    QString language = MoreUI::defaultLocale().languageCode();
    if (language.isEmpty())
        language = QStringLiteral("en");
    auto table = MoreUI::StringTables::table(language);
    if (!table) {
        language = QStringLiteral("en");
        table = MoreUI::StringTables::table(language);
    }
    if (!table)
        return QString::number(value);
    return MoreUI::formatText(table->value(key, key), { MoreUI::FormatArgument(value) }, QLocale(language));
}

QString formattedDuration(qint64 seconds)
{
    static QHash<qint64, QString> memo;
    // Clamping comes before the lookup, so all negative durations share the entry of 0.
    const qint64 s = std::max<qint64>(seconds, 0);
    if (const auto found = memo.constFind(s); found != memo.constEnd())
        return *found;
    const QString language = MoreUI::defaultLocale().languageCode();
    // For 3725 seconds: 3725 / 3600 is 1 hour, the remaining 125 / 60 is 2 minutes, and the last 5
    // seconds are dropped. 7200 gives hours alone, and 45 gives zero minutes, since one unit must
    // remain.
    const qint64 hours = s / 3600;
    const qint64 minutes = (s % 3600) / 60;
    QStringList parts;
    if (hours > 0)
        parts << hoursText(hours, language);
    if (minutes > 0 || hours == 0)
        parts << minutesText(minutes, language);
    const QString text = parts.join(MoreUI::localized(QStringLiteral("duration_units_separator")));
    memo.insert(s, text);
    return text;
}

QString joinedNonEmpty(const QStringList &texts)
{
    // Empty texts are removed before joining, so no separator is left dangling: "a", "" and "b"
    // give "a, b", and a list of empty texts gives an empty string.
    QStringList kept;
    for (const QString &text : texts) {
        if (!text.isEmpty())
            kept << text;
    }
    return kept.join(QStringLiteral(", "));
}

const FullDateFormatter &fullDateFormatter()
{
    // The formatter's QLocale copies the default locale when it is built, so a default set after
    // the first call does not change these dates.
    static const FullDateFormatter formatter;
    return formatter;
}

} // namespace Tavelune
