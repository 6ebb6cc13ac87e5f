#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace Tavelune {

// Formats the clock parts of a moment by a pattern of the usual date-format
// letters: h (1-12), hh, H (0-23), HH, m, mm and a (the meridiem symbol); text in
// single quotes and other characters are copied. Numbers use the locale's digits.
// Locale and time zone are fixed when the formatter is made.
class DateFormatter final
{
public:
    explicit DateFormatter(
        QString dateFormat, QLocale locale = QLocale(), QTimeZone timeZone = QTimeZone::systemTimeZone());

    const QString &dateFormat() const { return m_dateFormat; }
    const QLocale &locale() const { return m_locale; }
    const QTimeZone &timeZone() const { return m_timeZone; }
    const QString &amSymbol() const { return m_amSymbol; }
    const QString &pmSymbol() const { return m_pmSymbol; }
    void setAmSymbol(QString symbol) { m_amSymbol = std::move(symbol); }
    void setPmSymbol(QString symbol) { m_pmSymbol = std::move(symbol); }

    QString string(const QDateTime &date) const;
    // The same for a time of day already in the formatter's zone.
    QString string(const QTime &time) const;

private:
    QString number(int value, int width) const;

    QString m_dateFormat;
    QLocale m_locale;
    QTimeZone m_timeZone;
    QString m_amSymbol;
    QString m_pmSymbol;
};

} // namespace Tavelune
