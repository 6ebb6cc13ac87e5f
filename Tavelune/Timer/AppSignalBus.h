#pragma once

#include "Tavelune/Timer/AppSignal.h"
#include "Tavelune/Timer/PassthroughSubject.h"

#include "Platform/DispatchQueue.h"

#include <QDateTime>

#include <any>
#include <atomic>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Tavelune {

// The process-wide registry of one subject per signal type: senders need no
// reference to the listener, and a listener gets only the type it subscribed to.
// Used from the main thread only. A signal sent before anyone listens is lost.
class AppSignalBus final
{
public:
    AppSignalBus() = delete;

    // A signal with the moment its sender made it.
    template <class T> struct Envelope
    {
        T value;
        QDateTime sentAt;
    };

    // The subject of a signal type: the same object on every call.
    template <class T> static std::shared_ptr<PassthroughSubject<Envelope<T>>> subject()
    {
        using Subject = PassthroughSubject<Envelope<T>>;
        std::any &entry = registry()[std::type_index(typeid(T))];
        if (auto *existing = std::any_cast<std::shared_ptr<Subject>>(&entry))
            return *existing;
        auto made = std::make_shared<Subject>();
        entry = made;
        return made;
    }

    static auto minus5Subject() { return subject<AppSignal::ButtonAction::Minus5>(); }
    static auto plus5Subject() { return subject<AppSignal::ButtonAction::Plus5>(); }
    static auto restartSubject() { return subject<AppSignal::ButtonAction::Restart>(); }
    static auto stopSubject() { return subject<AppSignal::ButtonAction::Stop>(); }
    static auto resetSubject() { return subject<AppSignal::ButtonAction::Reset>(); }
    static auto minsSubject() { return subject<AppSignal::ButtonAction::Mins>(); }

    // Sends the signal in an envelope stamped now.
    template <class T> static void send(T value)
    {
        subject<T>()->send(Envelope<T> { std::move(value), QDateTime::currentDateTime() });
    }

    // The signals of a type delivered as their values on a later turn of the main
    // queue, never inside the sender's call.
    template <class T> struct MainQueuePublisher
    {
        std::shared_ptr<PassthroughSubject<Envelope<T>>> source;

        [[nodiscard]] Cancellable sink(std::function<void(const T &)> handler) const
        {
            // Deliveries already queued when the subscription ends are dropped.
            auto live = std::make_shared<std::atomic<bool>>(true);
            auto shared = std::make_shared<std::function<void(const T &)>>(std::move(handler));
            Cancellable inner = source->sink([live, shared](const Envelope<T> &envelope) {
                Platform::DispatchQueue::main()->async([live, shared, value = envelope.value] {
                    if (*live)
                        (*shared)(value);
                });
            });
            return std::shared_ptr<void>(nullptr, [live, inner](void *) { *live = false; });
        }
    };

    template <class T> static MainQueuePublisher<T> mainQueuePublisher() { return { subject<T>() }; }

private:
    static std::unordered_map<std::type_index, std::any> &registry();
};

} // namespace Tavelune
