#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <concepts>
#include <optional>
#include <type_traits>
#include <vector>

namespace MoreUI {

// A type that has a raw value: specialise with `using RawValue = ...;`,
// `static RawValue rawValue(const T &)` and
// `static std::optional<T> fromRawValue(const RawValue &)`.
template <class T> struct RawRepresentable;

template <class T>
concept HasRawValue = requires(const T &value)
{
    typename RawRepresentable<T>::RawValue;
    {
        RawRepresentable<T>::rawValue(value)
        } -> std::same_as<typename RawRepresentable<T>::RawValue>;
    requires std::equality_comparable<typename RawRepresentable<T>::RawValue>;
};

template <class T>
concept TextRawRepresentable
    = HasRawValue<T> && std::same_as<typename RawRepresentable<T>::RawValue, QString>;

template <class T>
concept TextRawList = requires
{
    typename T::value_type;
    requires std::same_as<T, std::vector<typename T::value_type>>;
    requires TextRawRepresentable<typename T::value_type>;
};

// A URL's raw value is its path; any text makes a file URL.
template <> struct RawRepresentable<QUrl>
{
    using RawValue = QString;
    static QString rawValue(const QUrl &url) { return url.path(); }
    static std::optional<QUrl> fromRawValue(const QString &path) { return QUrl::fromLocalFile(path); }
};

// A stored object taken as a T when it holds one: texts and Booleans only as
// themselves, numbers as any number type that keeps their value (the store
// gives every number back as a double).
template <class T> std::optional<T> storedAs(const QVariant &stored)
{
    if (!stored.isValid())
        return std::nullopt;
    if constexpr (std::is_same_v<T, bool>) {
        if (stored.typeId() == QMetaType::Bool)
            return stored.toBool();
    } else if constexpr (std::is_arithmetic_v<T>) {
        bool isNumber = false;
        const double number = stored.toDouble(&isNumber);
        if (!isNumber || stored.typeId() == QMetaType::QString || stored.typeId() == QMetaType::Bool)
            return std::nullopt;
        if constexpr (std::is_integral_v<T>) {
            if (number != double(T(number)))
                return std::nullopt;
        }
        return T(number);
    } else if (stored.metaType() == QMetaType::fromType<T>()) {
        return stored.value<T>();
    }
    return std::nullopt;
}

// The stored object of a value, and the value read back from one (none when
// the object does not read as a T). Colours are kept as "#RRGGBB" at full
// opacity; lists of text-raw values as their raw texts joined by "|"; other
// raw-representable values as their raw value; anything else as itself.
QVariant colorStoredForm(const QColor &color);
std::optional<QColor> colorFromStored(const QVariant &stored);
QStringList rawPiecesFromStored(const QVariant &stored);

template <class T> QVariant writtenForm(const T &value)
{
    if constexpr (std::is_same_v<T, QColor>) {
        return colorStoredForm(value);
    } else if constexpr (HasRawValue<T>) {
        return QVariant::fromValue(RawRepresentable<T>::rawValue(value));
    } else if constexpr (TextRawList<T>) {
        QStringList raw;
        for (const auto &element : value)
            raw.append(RawRepresentable<typename T::value_type>::rawValue(element));
        return raw.join(u'|');
    } else {
        return QVariant::fromValue(value);
    }
}

template <class T> std::optional<T> readStored(const QVariant &stored)
{
    if constexpr (std::is_same_v<T, QColor>) {
        return colorFromStored(stored);
    } else if constexpr (HasRawValue<T>) {
        const auto raw = storedAs<typename RawRepresentable<T>::RawValue>(stored);
        return raw ? RawRepresentable<T>::fromRawValue(*raw) : std::nullopt;
    } else if constexpr (TextRawList<T>) {
        if (stored.typeId() != QMetaType::QString)
            return std::nullopt;
        T list;
        for (const QString &piece : rawPiecesFromStored(stored)) {
            if (auto element = RawRepresentable<typename T::value_type>::fromRawValue(piece))
                list.push_back(std::move(*element));
        }
        return list;
    } else {
        return storedAs<T>(stored);
    }
}

} // namespace MoreUI
