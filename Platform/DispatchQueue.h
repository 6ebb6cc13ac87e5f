#pragma once

#include <QString>

#include <any>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>

namespace Platform {

// Quality of service of a queue: global queues exist once per class; serial
// queues run their work on the global pool of their class.
enum class QoS { background, utility, normal, userInitiated, userInteractive };

// A key for values attached to a queue (queue-specific data). Keys compare by
// identity: make one per purpose and keep it alive as long as it is used.
class DispatchSpecificKey
{
public:
    DispatchSpecificKey() = default;
    DispatchSpecificKey(const DispatchSpecificKey &) = delete;
    DispatchSpecificKey &operator=(const DispatchSpecificKey &) = delete;
};

// A queue of work items.
// - main(): work posted into the main thread's Qt event loop, in order. Work is
//   delivered once a QCoreApplication exists and its loop runs.
// - global(qos): a concurrent pool of threads; it grows while its workers are
//   blocked in a DispatchBlockingScope (semaphores, sync), so a blocking wait
//   on a global queue cannot starve it.
// - makeSerial(label): one item at a time, in order; while it runs, the worker
//   thread carries the label as its name.
// Work never runs inside the call that submits it, except for sync().
class DispatchQueue : public std::enable_shared_from_this<DispatchQueue>
{
public:
    using Work = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    virtual ~DispatchQueue();
    DispatchQueue(const DispatchQueue &) = delete;
    DispatchQueue &operator=(const DispatchQueue &) = delete;

    static std::shared_ptr<DispatchQueue> main();
    static std::shared_ptr<DispatchQueue> global(QoS qos = QoS::normal);
    static std::shared_ptr<DispatchQueue> makeSerial(const QString &label, QoS qos = QoS::normal);
    // A serial queue with a thread of its own that runs a Qt event loop, for
    // work on objects that need one (media players, sockets): objects made in
    // its work live on that thread. Release it from another thread than its own.
    static std::shared_ptr<DispatchQueue> makeSerialWithEventLoop(const QString &label, QoS qos = QoS::normal);

    // The queue whose work is running on this thread (the main queue on the
    // main thread), or nullptr.
    static std::shared_ptr<DispatchQueue> current();
    static bool isMainThread();

    const QString &label() const { return m_label; }
    QoS qos() const { return m_qos; }
    virtual bool isSerial() const = 0;
    virtual bool isMain() const { return false; }
    bool isCurrent() const;

    virtual void async(Work work) = 0;
    void asyncAfter(std::chrono::nanoseconds delay, Work work);
    void asyncAfter(Clock::time_point deadline, Work work);

    // Runs the work on this queue and waits for it. Refused with an error text
    // when called from work running on this same serial queue, or on the main
    // thread for the main queue: it would never return.
    std::expected<void, QString> sync(const Work &work);

    // Queue-specific values: set on a queue, read from the queue itself or from
    // whatever queue the calling thread is running work of.
    void setSpecific(const DispatchSpecificKey &key, std::any value);
    std::any getSpecific(const DispatchSpecificKey &key) const;
    static std::any getSpecificOfCurrent(const DispatchSpecificKey &key);

protected:
    DispatchQueue(QString label, QoS qos);

private:
    struct Specifics;
    QString m_label;
    QoS m_qos;
    std::unique_ptr<Specifics> m_specifics;
};

// Marks the calling thread as blocked for as long as it lives, so that a global
// pool running this thread's work may start another worker meanwhile. Every
// blocking wait inside queue work should hold one.
class DispatchBlockingScope
{
public:
    DispatchBlockingScope();
    ~DispatchBlockingScope();
    DispatchBlockingScope(const DispatchBlockingScope &) = delete;
    DispatchBlockingScope &operator=(const DispatchBlockingScope &) = delete;

private:
    void *m_pool;
};

// A counting semaphore.
class DispatchSemaphore
{
public:
    explicit DispatchSemaphore(int value = 0);
    ~DispatchSemaphore();
    DispatchSemaphore(const DispatchSemaphore &) = delete;
    DispatchSemaphore &operator=(const DispatchSemaphore &) = delete;

    void signal();
    void wait();
    // False when the timeout passed before a signal arrived.
    bool wait(std::chrono::nanoseconds timeout);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// A one-shot or repeating timer whose handler runs on a given queue. It is
// inactive until resume(); cancel() stops it for good and is safe from any
// thread, also from inside the handler. Destroying the timer cancels it.
class DispatchTimer
{
public:
    using Handler = std::function<void()>;

    static std::unique_ptr<DispatchTimer> oneShot(std::shared_ptr<DispatchQueue> queue,
                                                   std::chrono::nanoseconds delay, Handler handler);
    // The first fire comes after `firstDelay`, or after one interval when it is
    // negative; later fires keep the interval's rhythm without drifting.
    static std::unique_ptr<DispatchTimer> repeating(std::shared_ptr<DispatchQueue> queue,
                                                     std::chrono::nanoseconds interval, Handler handler,
                                                     std::chrono::nanoseconds firstDelay = std::chrono::nanoseconds(-1));

    ~DispatchTimer();
    DispatchTimer(const DispatchTimer &) = delete;
    DispatchTimer &operator=(const DispatchTimer &) = delete;

    void resume();
    void cancel();
    bool isCancelled() const;

    struct State;

private:
    explicit DispatchTimer(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

} // namespace Platform
