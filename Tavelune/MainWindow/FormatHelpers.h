#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Tavelune {

// The text of a string-table key in the language of the default locale (the
// forced one, else the user's; English when that language has no table), with
// its one number filled in that language's conventions. A key the table lacks
// is its own format; with no table at all the result is the number alone.
QString localizedFormat(const QString &key, qint64 value);

// A count of focus sessions, or of breaks, in the plural form the default
// locale's language gives it ("1 focus session", "21 сессия фокуса"); it
// names no day, so it reads right for a day and for a period alike.
QString focusSessionsText(qint64 count);
QString breakSessionsText(qint64 count);

// Whole hours and minutes in full words ("1 hour, 2 minutes"), zero units left
// out, seconds dropped; a negative duration reads as 0. Each distinct value is
// worded once per process and remembered. Main thread.
QString formattedDuration(qint64 seconds);

// A countdown's figures in full words, "24 minutes 58 seconds", a zero unit
// left out ("25 minutes"), except both: "0 seconds". Not remembered.
QString spokenMinutesAndSeconds(qint64 minutes, qint64 seconds);

// The non-empty texts in order, joined by ", ".
QString joinedNonEmpty(const QStringList &texts);

// Writes dates in the full style of the user's locale, without the time.
class FullDateFormatter final
{
public:
    QString string(const QDate &date) const { return m_locale.toString(date, QLocale::LongFormat); }

private:
    QLocale m_locale;
};

// The one made for the process on first use.
const FullDateFormatter &fullDateFormatter();

} // namespace Tavelune
