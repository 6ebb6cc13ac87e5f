/*
 * Runs work on queues of four kinds: global ones pass each work to a thread pool, serial ones
 * drain their own list on a pool thread, event-loop ones own a thread, and the main queue feeds
 * the application's event loop. A thread-local pointer records whose work is running, which
 * sync(), current() and the specifics build on. Delayed work and timers wait on the shared
 * TimerThread and then go through async() of their queue. Semaphores tell the pool when one of its
 * workers blocks.
 */
#include "Platform/DispatchQueue.h"

#include "Platform/Internal/TimerThread.h"
#include "Platform/Internal/WorkerPool.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>

#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace Platform {

using Internal::TimerThread;
using Internal::WorkerPool;

namespace {

// Captured while the library is loaded, which happens on the main thread.
const std::thread::id s_mainThreadId = std::this_thread::get_id();

// Null while this thread runs no queue work. The main queue's batches leave it null too, so
// current() and isCurrent() fall back to asking for the thread.
thread_local DispatchQueue *t_current = nullptr;

// Restores the previous queue, not null, because scopes nest: sync() onto a global queue runs
// inside the work of the calling queue.
class CurrentQueueScope
{
public:
    explicit CurrentQueueScope(DispatchQueue *queue)
        : m_previous(t_current)
    {
        t_current = queue;
    }
    ~CurrentQueueScope() { t_current = m_previous; }

private:
    DispatchQueue *m_previous;
};

// One pool per QoS, made on first use and not deleted. hardware_concurrency() may return 0, so a
// pool's target is at least 2. QoS values serve as indexes and must stay within 0 to 4.
WorkerPool &poolFor(QoS qos)
{
    static std::array<WorkerPool *, 5> pools = [] {
        const int target = std::max(2, int(std::thread::hardware_concurrency()));
        std::array<WorkerPool *, 5> made {};
        for (auto &pool : made)
            pool = new WorkerPool(target);
        return made;
    }();
    return *pools[size_t(qos)];
}

const char *qosName(QoS qos)
{
    switch (qos) {
    case QoS::background: return "background";
    case QoS::utility: return "utility";
    case QoS::normal: return "default";
    case QoS::userInitiated: return "user-initiated";
    case QoS::userInteractive: return "user-interactive";
    }
    return "default";
}

void nameThisThread(const QString &label)
{
    // Linux takes at most 15 bytes plus the closing zero and refuses a longer name.
    QByteArray name = label.toUtf8().left(15);
    pthread_setname_np(pthread_self(), name.constData());
}

class GlobalQueue final : public DispatchQueue
{
public:
    explicit GlobalQueue(QoS qos)
        : DispatchQueue(QStringLiteral("global.%1-qos").arg(QLatin1String(qosName(qos))), qos)
    {
    }

    bool isSerial() const override { return false; }

    void async(Work work) override
    {
        // Capturing a plain this holds because global() does not free its queues.
        poolFor(qos()).submit([this, work = std::move(work)] {
            CurrentQueueScope scope(this);
            work();
        });
    }
};

// m_draining is true from the push that schedules a drain until a drain finds the list empty. At
// most one drain is therefore scheduled or running, which keeps the order and stops two works from
// overlapping.
class SerialQueue final : public DispatchQueue
{
public:
    SerialQueue(QString label, QoS qos)
        : DispatchQueue(std::move(label), qos)
    {
    }

    bool isSerial() const override { return true; }

    void async(Work work) override
    {
        std::unique_lock lock(m_mutex);
        m_items.push_back(std::move(work));
        if (m_draining)
            return;
        m_draining = true;
        lock.unlock();
        scheduleDrain();
    }

private:
    static constexpr int batchSize = 64;

    void scheduleDrain()
    {
        // The task holds a shared reference, so a queue dropped by its owner still finishes the
        // work it has taken.
        poolFor(qos()).submit([self = std::static_pointer_cast<SerialQueue>(shared_from_this())] { self->drain(); });
    }

    void drain()
    {
        CurrentQueueScope scope(this);
        nameThisThread(label());
        // Runs up to batchSize works, then hands over to a new drain: of 100 queued, 64 run here
        // and 36 in the next. m_draining stays true across the handover, so async() does not
        // schedule a second one.
        for (int done = 0;; ++done) {
            Work work;
            {
                std::lock_guard lock(m_mutex);
                if (m_items.empty()) {
                    // Cleared under the same lock as the empty test; otherwise a work pushed in
                    // between would find m_draining true and be left waiting.
                    m_draining = false;
                    break;
                }
                if (done == batchSize) {
                    // Let the other queues of the pool have a turn.
                    scheduleDrain();
                    break;
                }
                work = std::move(m_items.front());
                m_items.pop_front();
            }
            // Runs unlocked, so the work may call async() on this same queue.
            work();
        }
        // The worker goes back to a shared pool and must not keep this queue's name.
        nameThisThread(QStringLiteral("DispatchWorker"));
    }

    std::mutex m_mutex;
    std::deque<Work> m_items;
    bool m_draining = false;
};

// Owns a thread with a Qt event loop, so objects that need one can live there. m_context lives on
// that thread and is the address that functors are sent to.
class EventLoopQueue final : public DispatchQueue
{
public:
    EventLoopQueue(QString label, QoS qos)
        : DispatchQueue(std::move(label), qos)
        , m_context(new QObject)
    {
        m_thread.setObjectName(this->label());
        m_context->moveToThread(&m_thread);
        // The thread takes its object name as its system name when it starts.
        m_thread.start(threadPriority(qos));
    }

    ~EventLoopQueue() override
    {
        // Work still queued runs first; objects made on the thread go with it.
        QMetaObject::invokeMethod(m_context, [context = m_context] {
            // The context is deleted on the thread it lives on, and quit() then ends that thread's
            // loop.
            delete context;
            QThread::currentThread()->quit();
        });
        m_thread.wait();
    }

    bool isSerial() const override { return true; }

    void async(Work work) override
    {
        QMetaObject::invokeMethod(m_context, [this, work = std::move(work)] {
            CurrentQueueScope scope(this);
            work();
        });
    }

private:
    static QThread::Priority threadPriority(QoS qos)
    {
        switch (qos) {
        case QoS::background: return QThread::LowestPriority;
        case QoS::utility: return QThread::LowPriority;
        case QoS::normal: return QThread::NormalPriority;
        case QoS::userInitiated: return QThread::HighPriority;
        case QoS::userInteractive: return QThread::HighestPriority;
        }
        return QThread::NormalPriority;
    }

    QThread m_thread;
    QObject *m_context;
};

class MainQueue;

class MainQueueReceiver final : public QObject
{
public:
    explicit MainQueueReceiver(MainQueue *queue)
        : m_queue(queue)
    {
    }
    bool event(QEvent *event) override;

private:
    MainQueue *m_queue;
};

const QEvent::Type s_drainEvent = QEvent::Type(QEvent::registerEventType());

class MainQueue final : public DispatchQueue
{
public:
    MainQueue()
        : DispatchQueue(QStringLiteral("main"), QoS::userInteractive)
    {
    }

    bool isSerial() const override { return true; }
    bool isMain() const override { return true; }

    void async(Work work) override
    {
        std::unique_lock lock(m_mutex);
        // Stored before the application is looked for, so work handed over early waits in the list
        // and is not lost.
        m_items.push_back(std::move(work));
        if (m_posted)
            return;
        postDrain(lock);
    }

    // m_posted is cleared before the batch runs, so a work that calls async() posts a new event.
    // Swapping the list out lets the batch run without the lock.
    void drain()
    {
        std::deque<Work> batch;
        {
            std::lock_guard lock(m_mutex);
            m_posted = false;
            batch.swap(m_items);
        }
        // Work submitted while this batch runs waits for the next turn of the
        // event loop, so other events are not starved.
        for (auto &work : batch) {
            work();
            // Frees what the work captured right after its run, not at the end of the batch.
            work = nullptr;
        }
    }

private:
    // The unnamed parameter shows that the caller holds m_mutex, which guards m_receiver and
    // m_posted.
    void postDrain(std::unique_lock<std::mutex> &)
    {
        auto *app = QCoreApplication::instance();
        if (!app)
            return; // delivered by the first post made once the application exists
        if (!m_receiver) {
            m_receiver = new MainQueueReceiver(this);
            // The first post may come from another thread; the receiver is then made there and
            // moved, since its events must be handled on the application's thread.
            if (m_receiver->thread() != app->thread())
                m_receiver->moveToThread(app->thread());
        }
        m_posted = true;
        QCoreApplication::postEvent(m_receiver, new QEvent(s_drainEvent));
    }

    std::mutex m_mutex;
    std::deque<Work> m_items;
    bool m_posted = false;
    MainQueueReceiver *m_receiver = nullptr;
};

bool MainQueueReceiver::event(QEvent *event)
{
    if (event->type() != s_drainEvent)
        return QObject::event(event);
    m_queue->drain();
    return true;
}

} // namespace

struct DispatchQueue::Specifics
{
    mutable std::mutex mutex;
    // Keyed by the address of the key object, so a key must keep its address for as long as its
    // entry is used.
    std::map<const DispatchSpecificKey *, std::any> values;
};

DispatchQueue::DispatchQueue(QString label, QoS qos)
    : m_label(std::move(label))
    , m_qos(qos)
    , m_specifics(std::make_unique<Specifics>())
{
}

DispatchQueue::~DispatchQueue() = default;

std::shared_ptr<DispatchQueue> DispatchQueue::main()
{
    // Never destroyed, like the main thread's loop it feeds.
    static auto *queue = new std::shared_ptr<DispatchQueue>(new MainQueue);
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::global(QoS qos)
{
    static auto *queues = [] {
        auto *made = new std::array<std::shared_ptr<DispatchQueue>, 5>;
        for (size_t i = 0; i < made->size(); ++i)
            (*made)[i] = std::shared_ptr<DispatchQueue>(new GlobalQueue(QoS(i)));
        return made;
    }();
    return (*queues)[size_t(qos)];
}

std::shared_ptr<DispatchQueue> DispatchQueue::makeSerial(const QString &label, QoS qos)
{
    return std::shared_ptr<DispatchQueue>(new SerialQueue(label, qos));
}

std::shared_ptr<DispatchQueue> DispatchQueue::makeSerialWithEventLoop(const QString &label, QoS qos)
{
    return std::shared_ptr<DispatchQueue>(new EventLoopQueue(label, qos));
}

bool DispatchQueue::isMainThread()
{
    // The application's thread counts once there is an application; before that, the thread that
    // loaded the library does.
    if (auto *app = QCoreApplication::instance())
        return QThread::currentThread() == app->thread();
    return std::this_thread::get_id() == s_mainThreadId;
}

std::shared_ptr<DispatchQueue> DispatchQueue::current()
{
    if (t_current)
        return t_current->shared_from_this();
    if (isMainThread())
        return main();
    return nullptr;
}

bool DispatchQueue::isCurrent() const
{
    // Running work decides before the thread does: inside sync() onto a global queue, even the
    // main thread belongs to that queue.
    if (t_current)
        return t_current == this;
    return isMain() && isMainThread();
}

void DispatchQueue::asyncAfter(std::chrono::nanoseconds delay, Work work)
{
    asyncAfter(Clock::now() + delay, std::move(work));
}

void DispatchQueue::asyncAfter(Clock::time_point deadline, Work work)
{
    // The timer keeps the queue alive until the deadline.
    TimerThread::shared().schedule(deadline, [queue = shared_from_this(), work = std::move(work)]() mutable {
        queue->async(std::move(work));
    });
}

std::expected<void, QString> DispatchQueue::sync(const Work &work)
{
    // A concurrent queue has no order to wait for, so the work runs right here on the calling
    // thread.
    if (!isSerial()) {
        CurrentQueueScope scope(this);
        work();
        return {};
    }
    if (isCurrent())
        return std::unexpected(QStringLiteral("sync onto the queue \"%1\" from its own work would never return")
                                   .arg(m_label));
    DispatchSemaphore done;
    // Capturing locals by reference holds because wait() keeps this frame until the work has
    // signalled.
    async([&] {
        work();
        done.signal();
    });
    done.wait();
    return {};
}

void DispatchQueue::setSpecific(const DispatchSpecificKey &key, std::any value)
{
    std::lock_guard lock(m_specifics->mutex);
    // An empty value removes the entry, so getSpecific() gives the same answer for a cleared key
    // as for one never set.
    if (value.has_value())
        m_specifics->values[&key] = std::move(value);
    else
        m_specifics->values.erase(&key);
}

std::any DispatchQueue::getSpecific(const DispatchSpecificKey &key) const
{
    std::lock_guard lock(m_specifics->mutex);
    const auto it = m_specifics->values.find(&key);
    return it == m_specifics->values.end() ? std::any() : it->second;
}

std::any DispatchQueue::getSpecificOfCurrent(const DispatchSpecificKey &key)
{
    const auto queue = current();
    return queue ? queue->getSpecific(key) : std::any();
}

// Tells the pool that its worker is about to block and, on destruction, that it goes on. On a
// thread outside the pools m_pool is null and both ends do nothing.
DispatchBlockingScope::DispatchBlockingScope()
    : m_pool(WorkerPool::ofCurrentThread())
{
    if (m_pool)
        static_cast<WorkerPool *>(m_pool)->beginBlocking();
}

DispatchBlockingScope::~DispatchBlockingScope()
{
    if (m_pool)
        static_cast<WorkerPool *>(m_pool)->endBlocking();
}

struct DispatchSemaphore::State
{
    std::mutex mutex;
    std::condition_variable available;
    long count = 0;
};

DispatchSemaphore::DispatchSemaphore(int value)
    : m_state(std::make_unique<State>())
{
    m_state->count = value;
}

DispatchSemaphore::~DispatchSemaphore() = default;

void DispatchSemaphore::signal()
{
    // Notifying under the lock matters when the semaphore is a local, as in sync(): the waiter
    // cannot return and destroy it before notify_one() is done.
    std::lock_guard lock(m_state->mutex);
    ++m_state->count;
    m_state->available.notify_one();
}

void DispatchSemaphore::wait()
{
    std::unique_lock lock(m_state->mutex);
    // A positive count is taken without opening a blocking scope. The predicate covers spurious
    // wake-ups and another waiter taking the count first.
    if (m_state->count <= 0) {
        DispatchBlockingScope blocking;
        m_state->available.wait(lock, [this] { return m_state->count > 0; });
    }
    --m_state->count;
}

bool DispatchSemaphore::wait(std::chrono::nanoseconds timeout)
{
    std::unique_lock lock(m_state->mutex);
    if (m_state->count <= 0) {
        DispatchBlockingScope blocking;
        // On a timeout the count stays as it was.
        if (!m_state->available.wait_for(lock, timeout, [this] { return m_state->count > 0; }))
            return false;
    }
    --m_state->count;
    return true;
}

// The callbacks on the timer thread and on the queue hold weak references, so after the
// DispatchTimer is gone they find nothing to run. The fields above the mutex are set before
// resume() and only read afterwards; resumed and cancelled need the lock.
struct DispatchTimer::State : std::enable_shared_from_this<DispatchTimer::State>
{
    std::shared_ptr<DispatchQueue> queue;
    Handler handler;
    std::chrono::nanoseconds interval {};
    std::chrono::nanoseconds firstDelay {};
    bool repeats = false;

    std::mutex mutex;
    bool resumed = false;
    bool cancelled = false;

    void arm(DispatchQueue::Clock::time_point deadline)
    {
        TimerThread::shared().schedule(deadline, [weak = weak_from_this(), deadline] {
            if (auto self = weak.lock())
                self->fire(deadline);
        });
    }

    void fire(DispatchQueue::Clock::time_point deadline)
    {
        {
            std::lock_guard lock(mutex);
            if (cancelled)
                return;
        }
        queue->async([weak = weak_from_this()] {
            // Checked again on the queue, as cancel() may come between the post and the run. self
            // keeps the state alive should the handler destroy its timer, and the lock is released
            // first so that the handler may call cancel().
            auto self = weak.lock();
            if (!self)
                return;
            {
                std::lock_guard lock(self->mutex);
                if (self->cancelled)
                    return;
                if (!self->repeats)
                    self->cancelled = true;
            }
            self->handler();
        });
        if (repeats) {
            auto next = deadline + interval;
            const auto now = DispatchQueue::Clock::now();
            // Missed ticks are skipped and the rhythm is kept: with interval 10, deadline 100 and
            // now 127, next is 110, 17 % 10 is 7, and 127 + 10 - 7 gives 130.
            if (next < now)
                next = now + interval - (now - next) % interval;
            arm(next);
        }
    }
};

DispatchTimer::DispatchTimer(std::shared_ptr<State> state)
    : m_state(std::move(state))
{
}

DispatchTimer::~DispatchTimer()
{
    cancel();
}

std::unique_ptr<DispatchTimer> DispatchTimer::oneShot(std::shared_ptr<DispatchQueue> queue,
                                                      std::chrono::nanoseconds delay, Handler handler)
{
    auto state = std::make_shared<State>();
    state->queue = std::move(queue);
    state->handler = std::move(handler);
    state->firstDelay = delay;
    return std::unique_ptr<DispatchTimer>(new DispatchTimer(std::move(state)));
}

std::unique_ptr<DispatchTimer> DispatchTimer::repeating(std::shared_ptr<DispatchQueue> queue,
                                                        std::chrono::nanoseconds interval, Handler handler,
                                                        std::chrono::nanoseconds firstDelay)
{
    auto state = std::make_shared<State>();
    state->queue = std::move(queue);
    state->handler = std::move(handler);
    // The floor of 100 microseconds also keeps the remainder in fire() from dividing by zero.
    state->interval = std::max(interval, std::chrono::nanoseconds(100'000));
    // A negative first delay means one whole interval; zero fires as soon as possible.
    state->firstDelay = firstDelay.count() < 0 ? state->interval : firstDelay;
    state->repeats = true;
    return std::unique_ptr<DispatchTimer>(new DispatchTimer(std::move(state)));
}

void DispatchTimer::resume()
{
    {
        std::lock_guard lock(m_state->mutex);
        // A second resume() would start a second chain of deadlines, and a cancelled timer cannot
        // be started again.
        if (m_state->resumed || m_state->cancelled)
            return;
        m_state->resumed = true;
    }
    m_state->arm(DispatchQueue::Clock::now() + m_state->firstDelay);
}

// Does not wait for a handler that has already passed the check in fire().
void DispatchTimer::cancel()
{
    std::lock_guard lock(m_state->mutex);
    m_state->cancelled = true;
}

// Also true for a one-shot timer from just before its handler runs.
bool DispatchTimer::isCancelled() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->cancelled;
}

} // namespace Platform
