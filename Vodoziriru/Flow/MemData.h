#pragma once

#include "Vodoziriru/Extensions/TypeName.h"
#include "Vodoziriru/Flow/MemDataIO.h"
#include "Vodoziriru/Flow/ObservableObject.h"
#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/Flow/Streamed.h"

#include <QUuid>

#include <memory>
#include <variant>

namespace Vodoziriru::Flow {

// One value kept in memory behind a signal, the lighter sibling of a document:
// read once at creation (the default content when reading fails, and that
// failure is dropped), then written back through the same IO on its own serial
// queue through a one-second throttle, beginning with the initial content
// itself. A failed write goes to the pool's error pool and, when given, to the
// errors sink on the main queue; it is not retried. It is not observable
// itself: views follow it through a RefreshViewModel. Once the object is gone,
// a value still waiting in the throttle is not written.
template <class T> class MemData
{
public:
    // Sends objectWillChange() on the main thread for every change of the
    // content after it was made; it does not keep the data alive.
    class RefreshViewModel final : public ObservableObject
    {
    public:
        explicit RefreshViewModel(const MemData &data)
        {
            data.contentSignal()->skipFirst()->onUpdate(this, Platform::DispatchQueue::main(),
                [](RefreshViewModel &vm, const T &) { vm.sendObjectWillChange(); });
        }
    };

    static std::shared_ptr<MemData> create(
        MemDataIO<T> io, T defaultContent, std::shared_ptr<ErrorFlow> errors = nullptr)
    {
        return std::make_shared<MemData>(std::move(io), std::move(defaultContent), std::move(errors));
    }

    // Made through create(); public for std::make_shared.
    MemData(MemDataIO<T> io, T defaultContent, std::shared_ptr<ErrorFlow> errors)
        : m_id(QUuid::createUuid())
        , m_pool(Pool::create(Platform::DispatchQueue::makeSerial(
              QStringLiteral("Flow.MemData.%1.%2")
                  .arg(typeName<T>(), m_id.toString(QUuid::WithoutBraces).toUpper()))))
        , m_io(std::move(io))
        , m_content(m_io.readContent().value_or(std::move(defaultContent)), m_pool->queue())
    {
        if (errors)
            m_pool->errorPool()->forwardErrors(errors);
        setUpSaving();
    }

    const std::shared_ptr<Pool> &pool() const { return m_pool; }
    const MemDataIO<T> &io() const { return m_io; }

    // Names the queue at creation; changing it later renames nothing.
    const QUuid &id() const { return m_id; }
    void setId(const QUuid &id) { m_id = id; }

    T content() const { return m_content.wrappedValue(); }
    void setContent(const T &content) { m_content.setWrappedValue(content); }
    // $content: replays the current content to new subscribers.
    const std::shared_ptr<Signal<T>> &contentSignal() const { return m_content.projectedValue(); }

    // A new view model at every call.
    std::shared_ptr<RefreshViewModel> newRefreshVM() const { return makeObservable<RefreshViewModel>(*this); }

private:
    void setUpSaving()
    {
        contentSignal()
            ->throttle(1.0, AfterThrottling::sendLast)
            ->onUpdateFuture(m_pool, [io = m_io](const T &value) -> Result<std::monostate> {
                if (auto written = io.writeContent(value); !written)
                    return std::unexpected(std::move(written.error()));
                return std::monostate();
            });
    }

    QUuid m_id;
    std::shared_ptr<Pool> m_pool;
    MemDataIO<T> m_io;
    Streamed<T> m_content;
};

} // namespace Vodoziriru::Flow
