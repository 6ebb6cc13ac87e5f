#include "MoreUI/Localization/Date+Localized.h"

#include "MoreUI/Localization/Locale.h"

#include <QLocale>
#include <QRegularExpression>

namespace MoreUI {

namespace {

// Qt has long and short date formats only: the medium one is the long one
// without the weekday and with abbreviated month names.
QString mediumDateFormat(const QLocale &locale)
{
    static const QRegularExpression weekday(QStringLiteral("d{4}[,\\s]*"));
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    format.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    return format.trimmed();
}

} // namespace

QString currentDateString(const QDate &date)
{
    const QLocale locale = defaultLocale().qlocale();
    return locale.toString(date, mediumDateFormat(locale));
}

} // namespace MoreUI
