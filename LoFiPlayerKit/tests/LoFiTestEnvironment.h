#pragma once

// Hand-moved time and loopback endpoints for the stream library's tests.

#include "LoFiPlayerKit/LoFiClock.h"
#include "LoFiPlayerKit/LoFiEndpoints.h"
#include "MoreUI/Localization/StringTables.h"

#include <QDir>

#include <QUrl>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace LoFiTest {

// Work runs only when advance() moves the time past its deadline.
class FakeLoFiClock final : public LoFiPlayerKit::LoFiClock
{
public:
    std::chrono::milliseconds now() const override { return m_now; }

    Ticket after(std::chrono::milliseconds delay, std::function<void()> work) override
    {
        auto entry = std::make_shared<Entry>(Entry { m_now + delay, std::move(work) });
        m_entries.push_back(entry);
        return entry;
    }

    void advance(std::chrono::milliseconds by)
    {
        const auto until = m_now + by;
        for (;;) {
            std::shared_ptr<Entry> next;
            for (const auto &weak : m_entries) {
                const auto entry = weak.lock();
                if (entry && entry->work && entry->deadline <= until
                    && (!next || entry->deadline < next->deadline))
                    next = entry;
            }
            if (!next)
                break;
            m_now = next->deadline;
            std::exchange(next->work, nullptr)();
        }
        m_now = until;
        std::erase_if(m_entries, [](const auto &weak) { return weak.expired(); });
    }

    // Deadlines, from now, of the work still waiting.
    std::vector<std::chrono::milliseconds> pending() const
    {
        std::vector<std::chrono::milliseconds> delays;
        for (const auto &weak : m_entries) {
            if (const auto entry = weak.lock(); entry && entry->work)
                delays.push_back(entry->deadline - m_now);
        }
        std::sort(delays.begin(), delays.end());
        return delays;
    }

private:
    struct Entry
    {
        std::chrono::milliseconds deadline;
        std::function<void()> work;
    };
    std::chrono::milliseconds m_now { 0 };
    std::vector<std::weak_ptr<Entry>> m_entries;
};

// Every endpoint the module sends requests to on one loopback base, with
// transfers timed out on `clock` when one is given. The watch page keeps its
// real host: it is only ever a link, never fetched.
inline void useEndpoints(const QUrl &base, std::shared_ptr<LoFiPlayerKit::LoFiClock> clock = nullptr)
{
    LoFiPlayerKit::LoFiEndpoints endpoints;
    endpoints.oembed = endpoints.probe = endpoints.images = base;
    if (clock)
        endpoints.clock = std::move(clock);
    LoFiPlayerKit::LoFiEndpoints::setCurrent(endpoints);
}

// The program's own string tables, read from the source tree.
inline void useProgramStringTables()
{
    MoreUI::StringTables::setRoot(
        QDir::cleanPath(QStringLiteral(TAVELUNE_FIXTURES "/../../../Tavelune/Resources/strings")));
}

} // namespace LoFiTest
