#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <concepts>
#include <type_traits>
#include <variant>

namespace MoreUI {

// One argument of a looked-up format text: a text or a number, kept by value
// so that a conversion reads only what it was given.
class FormatArgument
{
public:
    FormatArgument(const QString &text)
        : m_value(text)
    { }
    FormatArgument(QStringView text)
        : m_value(text.toString())
    { }
    FormatArgument(const char *utf8)
        : m_value(QString::fromUtf8(utf8))
    { }

    template <std::integral T> FormatArgument(T number)
    {
        if constexpr (std::is_signed_v<T>)
            m_value = qint64(number);
        else
            m_value = quint64(number);
    }

    template <std::floating_point T>
    FormatArgument(T number)
        : m_value(double(number))
    { }

    bool isText() const { return std::holds_alternative<QString>(m_value); }

    // The argument as "%@" shows it: a text as it is, a number in its plain form.
    QString text(const QLocale &numbers) const;
    // The integer value; texts count as 0, fractions are cut toward zero.
    qint64 integer() const;
    // The bit pattern of the integer value, as the unsigned conversions show it.
    quint64 bits() const;
    double floating() const;

private:
    std::variant<QString, qint64, quint64, double> m_value;
};

template <class T>
concept FormatArgumentValue = std::constructible_from<FormatArgument, const T &>;

} // namespace MoreUI
