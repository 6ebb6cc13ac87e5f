#pragma once

#include "Platform/UbiquitousKeyValueStore.h"
#include "Platform/UserDefaults.h"
#include "Vodoziriru/Extensions/JsonConversions.h"
#include "Vodoziriru/Extensions/Optional+.h"
#include "Vodoziriru/Flow/IO.h"

#include <QString>
#include <QUrl>

#include <cstdio>

namespace Vodoziriru::Flow {

namespace IODetail {
Result<QString> readText(const QUrl &url);
Result<void> writeText(const QUrl &url, const QString &text);
void printLine(const QString &text);

inline JsonOutputFormatting documentFormatting()
{
    JsonOutputFormatting formatting;
    formatting.prettyPrinted = true;
    formatting.sortedKeys = true;
    return formatting;
}
} // namespace IODetail

// The whole file as UTF-8 text; written atomically.
IO<QString> plainText(const QUrl &url);

// JSON text in a file, pretty-printed with sorted keys; written atomically.
template <class T> IO<T> jsonFileIO(const QUrl &url)
{
    return IO<T> {
        [url]() -> Result<T> {
            auto text = IODetail::readText(url);
            if (!text)
                return std::unexpected(std::move(text.error()));
            return decodeFromJson<T>(*text);
        },
        [url](const T &value) -> Result<void> {
            auto text = asJson(value, IODetail::documentFormatting());
            if (!text)
                return std::unexpected(std::move(text.error()));
            return IODetail::writeText(url, *text);
        },
    };
}

// JSON text stored as a string under a user-defaults key. Nothing stored is the
// error "[userDefaults.string(forKey: <key>] nil for optional value of type <String>".
template <class T>
IO<T> jsonUserDefaultsIO(
    const QString &key, Platform::UserDefaults &userDefaults = Platform::UserDefaults::standard())
{
    Platform::UserDefaults *defaults = &userDefaults;
    return IO<T> {
        [key, defaults]() -> Result<T> {
            auto text
                = asNonOptional(defaults->string(key), QStringLiteral("userDefaults.string(forKey: ") + key);
            if (!text)
                return std::unexpected(std::move(text.error()));
            return decodeFromJson<T>(*text);
        },
        [key, defaults](const T &value) -> Result<void> {
            auto text = asJson(value, IODetail::documentFormatting());
            if (!text)
                return std::unexpected(std::move(text.error()));
            defaults->setString(key, *text);
            return {};
        },
    };
}

// JSON text under a key of the shared key-value store; failures are also
// printed with their detailed description.
template <class T>
IO<T> jsonICloudIO(const QString &key, Platform::UbiquitousKeyValueStore &store, bool syncEnabled)
{
    Platform::UbiquitousKeyValueStore *kv = &store;
    return IO<T> {
        [key, kv]() -> Result<T> {
            auto text = asNonOptional(
                kv->string(key), QStringLiteral("NSUbiquitousKeyValueStore.string(forKey: ") + key);
            Result<T> value = text ? decodeFromJson<T>(*text) : Result<T>(std::unexpected(text.error()));
            if (!value)
                IODetail::printLine(value.error().detailedDescription_MultiLine());
            return value;
        },
        [key, kv, syncEnabled](const T &value) -> Result<void> {
            auto text = asJson(value, IODetail::documentFormatting());
            if (!text) {
                IODetail::printLine(text.error().detailedDescription_MultiLine());
                return std::unexpected(std::move(text.error()));
            }
            kv->setString(*text, key);
            if (syncEnabled)
                kv->synchronize();
            return {};
        },
    };
}

} // namespace Vodoziriru::Flow
