#pragma once

#include "MoreUI/Helpers/DefaultsStoredForm.h"

#include "Platform/UserDefaults.h"
#include "Vodoziriru/Flow/Published.h"

#include <memory>

namespace MoreUI {

// Keeps the write-back subscription of every defaults-backed value, one per
// key: registering a key again cancels the subscription stored before.
// Used from the main thread.
void registerDefaultsSubscription(
    const QString &key, std::shared_ptr<Vodoziriru::Flow::Cancellable> subscription);

// A published property tied to a user-defaults key: it starts as the value
// stored under the key (the declared value when nothing usable is stored)
// and writes every value it takes back under the key, the starting value
// included. The stored forms are those of DefaultsStoredForm<T>.
template <class T> class DefaultsPublished final : public Vodoziriru::Published<T>
{
public:
    DefaultsPublished(Vodoziriru::ObservableObject *owner, T wrappedValue, const QString &key,
        Platform::UserDefaults &defaults = Platform::UserDefaults::standard())
        : Vodoziriru::Published<T>(
            owner, readStored<T>(defaults.object(key)).value_or(std::move(wrappedValue)))
    {
        registerDefaultsSubscription(key,
            this->sink([key, store = &defaults](const T &value) { store->set(key, writtenForm(value)); }));
    }

    using Vodoziriru::Published<T>::operator=;
};

} // namespace MoreUI
