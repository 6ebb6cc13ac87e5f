#pragma once

#include "Vodoziriru/Flow/Queue.h"
#include "Vodoziriru/Flow/WindowTimer.h"

#include <QTest>

#include <future>
#include <mutex>
#include <vector>

// Values seen by a subscriber, collected from whatever thread delivers them.
template <class T> class Recorder
{
public:
    void add(const T &value)
    {
        std::lock_guard guard(m_lock);
        m_values.push_back(value);
    }
    auto block()
    {
        return [this](const T &value) { add(value); };
    }
    std::vector<T> values() const
    {
        std::lock_guard guard(m_lock);
        return m_values;
    }
    size_t size() const { return values().size(); }

private:
    mutable std::mutex m_lock;
    std::vector<T> m_values;
};

// Waits until everything submitted to a serial queue before this call has run.
inline void drain(const Vodoziriru::Flow::QueuePtr &queue)
{
    if (queue->isMain()) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        queue->async([done] { *done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done->load(), 10000);
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    auto ran = done->get_future();
    queue->async([done] { done->set_value(); });
    QVERIFY(ran.wait_for(std::chrono::seconds(10)) == std::future_status::ready);
}

// Holds a serial queue busy until opened, so work submitted meanwhile waits.
class Gate
{
public:
    explicit Gate(const Vodoziriru::Flow::QueuePtr &queue)
    {
        queue->async([ready = m_open.get_future().share()] { ready.wait(); });
    }
    ~Gate()
    {
        if (!m_opened)
            open();
    }
    void open()
    {
        m_opened = true;
        m_open.set_value();
    }

private:
    std::promise<void> m_open;
    bool m_opened = false;
};

// Rate-limiter windows that end only when the test says so. Only limiters made
// while this object exists open windows here; once it is gone, their windows
// never end, and the windows of limiters made before or after run on real time.
class ManualWindows
{
public:
    ManualWindows()
    {
        Vodoziriru::Flow::WindowTimer::setSchedule(
            [weak = std::weak_ptr<Windows>(m_windows)](const Vodoziriru::Flow::QueuePtr &queue,
                std::chrono::microseconds interval, Vodoziriru::Flow::WindowTimer::Work work) {
                if (const auto windows = weak.lock()) {
                    std::lock_guard guard(windows->lock);
                    windows->pending.push_back({ queue, interval, std::move(work) });
                }
            });
    }
    ~ManualWindows() { Vodoziriru::Flow::WindowTimer::setSchedule({}); }

    size_t open() const
    {
        std::lock_guard guard(m_windows->lock);
        return m_windows->pending.size();
    }
    std::chrono::microseconds lastInterval() const
    {
        std::lock_guard guard(m_windows->lock);
        const auto &pending = m_windows->pending;
        return pending.empty() ? std::chrono::microseconds(-1) : pending.back().interval;
    }
    // Ends every window open now, each on its own queue, and waits for that.
    void endAll()
    {
        std::vector<Window> due;
        {
            std::lock_guard guard(m_windows->lock);
            due.swap(m_windows->pending);
        }
        for (auto &w : due) {
            w.queue->async(std::move(w.work));
            drain(w.queue);
        }
    }

private:
    struct Window
    {
        Vodoziriru::Flow::QueuePtr queue;
        std::chrono::microseconds interval;
        Vodoziriru::Flow::WindowTimer::Work work;
    };
    struct Windows
    {
        std::mutex lock;
        std::vector<Window> pending;
    };
    std::shared_ptr<Windows> m_windows = std::make_shared<Windows>();
};
