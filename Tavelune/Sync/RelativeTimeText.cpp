/*
 * Divides an age down to the largest unit that fits and lets agoText() pick the string key for
 * that unit and plural form. Every division drops the remainder, so ages are rounded down.
 */
#include "Tavelune/Sync/RelativeTimeText.h"

#include "Tavelune/MainWindow/PluralForm.h"

#include "MoreUI/Localization/Localized.h"

namespace Tavelune {

namespace {

// Each key is written out, so the string-table check sees every one.
QString agoText(qint64 count, char unit, const MoreUI::Locale &locale)
{
    // The language decides which form a count takes; a form other than one or few uses the "many"
    // key.
    const PluralForm form = pluralForm(count, locale.languageCode());
    QString key;
    switch (unit) {
    case 'm':
        key = form == PluralForm::one ? QStringLiteral("prefs_icloud_ago_minute_one.%lld")
            : form == PluralForm::few ? QStringLiteral("prefs_icloud_ago_minute_few.%lld")
                                      : QStringLiteral("prefs_icloud_ago_minute_many.%lld");
        break;
    case 'h':
        key = form == PluralForm::one ? QStringLiteral("prefs_icloud_ago_hour_one.%lld")
            : form == PluralForm::few ? QStringLiteral("prefs_icloud_ago_hour_few.%lld")
                                      : QStringLiteral("prefs_icloud_ago_hour_many.%lld");
        break;
    default:
        key = form == PluralForm::one ? QStringLiteral("prefs_icloud_ago_day_one.%lld")
            : form == PluralForm::few ? QStringLiteral("prefs_icloud_ago_day_few.%lld")
                                      : QStringLiteral("prefs_icloud_ago_day_many.%lld");
        break;
    }
    return MoreUI::localized(key, locale, { MoreUI::FormatArgument(count) });
}

} // namespace

QString relativeTimeText(const QDateTime &then, const QDateTime &now, const MoreUI::Locale &locale)
{
    const qint64 seconds = then.secsTo(now);
    // A `then` later than `now` gives negative seconds and reads as "just now" as well.
    if (seconds < 60)
        return MoreUI::localized(QStringLiteral("prefs_icloud_status_just_now"), locale, {});
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return agoText(minutes, 'm', locale);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return agoText(hours, 'h', locale);
    // For example, 200000 s gives 3333 minutes, then 55 hours, then 2 days.
    return agoText(hours / 24, 'd', locale);
}

} // namespace Tavelune
