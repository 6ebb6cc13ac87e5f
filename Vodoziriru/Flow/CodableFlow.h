/*
 * Forwards to the Document factories so that callers name only the stored type; the overload
 * chosen, by URL or by text key, decides whether the JSON lives in a file or in user defaults.
 */
#pragma once

#include "Vodoziriru/Flow/Document.h"

namespace Vodoziriru {

// A short way to make documents for a codable type: CodableFlow<Settings>::document(...).
template <class T> struct CodableFlow
{
    static CodableFlow flow() { return {}; }

    // The document holds the error sink weakly, so the caller must keep it alive.
    static std::shared_ptr<Flow::Document<T>> document(
        const QUrl &jsonURL, T defaultContent, std::shared_ptr<ErrorFlow> errors = nullptr)
    {
        return Flow::Document<T>::fromJsonUrl(jsonURL, std::move(defaultContent), std::move(errors));
    }

    static std::shared_ptr<Flow::Document<T>> document(const QString &jsonUserDefaultsKey, T defaultContent,
        std::shared_ptr<ErrorFlow> errors = nullptr,
        Platform::UserDefaults &userDefaults = Platform::UserDefaults::standard())
    {
        return Flow::Document<T>::fromJsonUserDefaultsKey(
            jsonUserDefaultsKey, std::move(defaultContent), std::move(errors), userDefaults);
    }
};

} // namespace Vodoziriru
