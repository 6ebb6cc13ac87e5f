#pragma once

#include "Vodoziriru/Flow/Binding.h"
#include "Vodoziriru/Flow/IOMakers.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/Flow/Streamed.h"

#include <atomic>
#include <memory>

namespace Vodoziriru::Flow {

// One value kept in memory and stored through an IO. The content is read once
// at creation (the default content when that fails, with the error in the
// pool); later changes are saved on the document's own serial queue through a
// one-second throttle: the first change of a quiet period at once, the last of
// a burst when the interval ends. objectWillChange() follows every change and
// every error, on the main thread. flush() saves a change still waiting in the
// throttle at once, so nothing is lost at quit.
template <class T> class Document : public ObservableObject, public std::enable_shared_from_this<Document<T>>
{
public:
    static std::shared_ptr<Document> create(
        IO<T> io, T defaultContent, std::shared_ptr<ErrorFlow> errors, const QString &label)
    {
        auto document
            = makeObservable<Document>(std::move(io), std::move(defaultContent), std::move(errors), label);
        document->setUp();
        return document;
    }

    // init(jsonURL:defaultContent:errors:)
    static std::shared_ptr<Document> fromJsonUrl(
        const QUrl &jsonURL, T defaultContent, std::shared_ptr<ErrorFlow> errors = nullptr)
    {
        return create(jsonFileIO<T>(jsonURL), std::move(defaultContent), std::move(errors),
            QStringLiteral("json.") + jsonURL.toLocalFile());
    }

    // init(jsonUserDefaultsKey:defaultContent:errors:userDefaults:)
    static std::shared_ptr<Document> fromJsonUserDefaultsKey(const QString &jsonUserDefaultsKey,
        T defaultContent, std::shared_ptr<ErrorFlow> errors = nullptr,
        Platform::UserDefaults &userDefaults = Platform::UserDefaults::standard())
    {
        return create(jsonUserDefaultsIO<T>(jsonUserDefaultsKey, userDefaults), std::move(defaultContent),
            std::move(errors), QStringLiteral("userDefaults.") + jsonUserDefaultsKey);
    }

    // init(textURL:defaultContent:errors:)
    static std::shared_ptr<Document> fromTextUrl(const QUrl &textURL, QString defaultContent,
        std::shared_ptr<ErrorFlow> errors = nullptr) requires std::same_as<T, QString>
    {
        return create(plainText(textURL), std::move(defaultContent), std::move(errors),
            QStringLiteral("plainText.") + textURL.toLocalFile());
    }

    const QString &label() const { return m_label; }
    const std::shared_ptr<Pool> &pool() const { return m_pool; }
    const IO<T> &io() const { return m_saving->io; }
    const T &defaultContent() const { return m_defaultContent; }

    T content() const { return m_content.wrappedValue(); }
    void setContent(const T &content) { m_content.setWrappedValue(content); }
    // $content: replays the current content to new subscribers.
    const std::shared_ptr<Signal<T>> &contentSignal() const { return m_content.projectedValue(); }
    Binding<T> contentBinding()
    {
        auto self = this->shared_from_this();
        return { [self] { return self->content(); }, [self](const T &value) { self->setContent(value); } };
    }

    // Saves the current content now, on the document's queue, unless the last
    // change is already saved; a save still waiting in the throttle is then
    // skipped. Returns the write's outcome (a failure also goes to the pool).
    Result<void> flush()
    {
        Result<void> outcome;
        const auto step = [&] {
            const quint64 latest = m_saving->arrived.load();
            if (latest > m_saving->saved.load())
                outcome = m_saving->save(latest, content());
        };
        if (m_pool->queue()->isCurrent()) {
            step();
        } else if (auto ran = m_pool->queue()->sync(step); !ran) {
            outcome = std::unexpected(WTF(ran.error()));
        }
        return failing(outcome, m_pool);
    }

    // Made through create(); public for makeObservable.
    Document(IO<T> io, T defaultContent, std::shared_ptr<ErrorFlow> errors, const QString &label)
        : m_label(label)
        , m_pool(Pool::create(Platform::DispatchQueue::makeSerial(
              QStringLiteral("Flow.Document.") + label, Platform::QoS::userInteractive)))
        , m_saving(std::make_shared<Saving>(std::move(io)))
        , m_content(initialContent(defaultContent), m_pool->queue())
        , m_defaultContent(std::move(defaultContent))
        , m_errors(std::move(errors))
    { }

private:
    // A value on its way to the store, numbered in the order it reached the
    // document's queue, so that flush() and late throttled writes agree.
    struct Numbered
    {
        quint64 number;
        T value;
    };

    struct Saving
    {
        explicit Saving(IO<T> io)
            : io(std::move(io))
        { }
        IO<T> io;
        std::atomic<quint64> arrived { 0 };
        std::atomic<quint64> saved { 1 }; // the content read at creation
        Result<void> save(quint64 number, const T &value)
        {
            if (number <= saved.load())
                return {};
            saved = number;
            return io.writeContent(value);
        }
    };

    T initialContent(const T &defaultContent)
    {
        const Result<T> read = m_saving->io.readContent();
        failing(read, m_pool);
        return read ? *read : defaultContent;
    }

    void setUp()
    {
        const auto self = std::weak_ptr<Document>(this->shared_from_this());
        const auto main = Platform::DispatchQueue::main();
        if (!m_errors.expired()) {
            m_pool->errorPool()->recentError()->onUpdate([sink = m_errors](const Error &e) {
                if (const auto target = sink.lock())
                    target->append(e);
            });
        }
        const auto changes = contentSignal()
                                 ->map([saving = m_saving](const T &value) {
                                     return Numbered { ++saving->arrived, value };
                                 })
                                 ->skipFirst();
        changes->onUpdate(self, main, [](Document &d, const Numbered &) { d.sendObjectWillChange(); });
        changes->throttle(1.0, AfterThrottling::sendLast)
            ->onUpdateFuture(m_pool, [saving = m_saving](const Numbered &change) -> Result<std::monostate> {
                if (auto r = saving->save(change.number, change.value); !r)
                    return std::unexpected(std::move(r.error()));
                return std::monostate();
            });
        m_pool->errorPool()->recentError()->onUpdate(
            self, main, [](Document &d, const Error &) { d.sendObjectWillChange(); });
    }

    QString m_label;
    std::shared_ptr<Pool> m_pool;
    std::shared_ptr<Saving> m_saving;
    Streamed<T> m_content;
    T m_defaultContent;
    std::weak_ptr<ErrorFlow> m_errors; // a sink is never kept alive by its document
};

} // namespace Vodoziriru::Flow
