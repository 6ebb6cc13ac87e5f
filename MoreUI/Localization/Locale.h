#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace MoreUI {

// A locale as the program names it. The identifier is kept as given: QLocale
// turns codes it does not know, such as the program's own "ge", into "C".
class Locale
{
public:
    explicit Locale(QString identifier)
        : m_identifier(std::move(identifier))
    { }

    static Locale en() { return Locale(QStringLiteral("en")); }
    static Locale uk() { return Locale(QStringLiteral("uk")); }
    static Locale ru() { return Locale(QStringLiteral("ru")); }
    static Locale ge() { return Locale(QStringLiteral("ge")); }

    // The user's locale: Qt's default locale, with the C locale read as English.
    static Locale current();

    const QString &identifier() const { return m_identifier; }
    // The bare lower-case language code ("uk" for "uk_UA" or "uk-Cyrl-UA"), or
    // an empty text when the identifier starts with no code of ASCII letters.
    QString languageCode() const;
    // Qt's locale for dates and numbers.
    QLocale qlocale() const { return QLocale(m_identifier); }

    bool operator==(const Locale &) const = default;

private:
    QString m_identifier;
};

// The locale that lookups given no locale use, read at each lookup; nothing by
// default. Meant to be set before the first lookup; safe to read from any thread.
std::optional<QString> forceCurrentLocale();
void setForceCurrentLocale(std::optional<QString> identifier);

// The locale built from forceCurrentLocale() when it holds one, else the current one.
Locale defaultLocale();

} // namespace MoreUI
