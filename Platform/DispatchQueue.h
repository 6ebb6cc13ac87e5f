#pragma once

#include <QString>

#include <any>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>

namespace Platform {

// Quality of service of a queue: global queues exist once per class, serial
// queues take theirs as a priority hint for their worker thread.
enum class QoS { background, utility, normal, userInitiated, userInteractive };

// A key for values attached to a queue (queue-specific data). Keys compare by
// identity: make one per purpose and keep it.
class DispatchSpecificKey
{
public:
    DispatchSpecificKey() = default;
    DispatchSpecificKey(const DispatchSpecificKey &) = delete;
    DispatchSpecificKey &operator=(const DispatchSpecificKey &) = delete;
};

// A queue of work items.
// - main(): work posted into the main thread's Qt event loop, in order.
// - global(qos): a concurrent pool of threads; it grows while its workers are
//   blocked, so a blocking wait on a global queue cannot starve it.
// - makeSerial(label): one item at a time, in order, on a worker thread named
//   after the label.
// Work never runs inside the call that submits it, except for sync().
class DispatchQueue : public std::enable_shared_from_this<DispatchQueue>
{
public:
    using Work = std::function<void()>;
    using Clock = std::chrono::steady_clock;

    virtual ~DispatchQueue();

    static std::shared_ptr<DispatchQueue> main();
    static std::shared_ptr<DispatchQueue> global(QoS qos = QoS::normal);
    static std::shared_ptr<DispatchQueue> makeSerial(const QString &label, QoS qos = QoS::normal);

    // The queue whose work is running on this thread, or nullptr.
    static std::shared_ptr<DispatchQueue> current();

    const QString &label() const { return m_label; }
    QoS qos() const { return m_qos; }
    virtual bool isSerial() const = 0;
    bool isMain() const;
    bool isCurrent() const;

    virtual void async(Work work) = 0;
    void asyncAfter(std::chrono::nanoseconds delay, Work work);
    void asyncAfter(Clock::time_point deadline, Work work);

    // Runs the work on this queue and waits for it. Refused with an error text
    // when called from work running on this same serial queue (it would never
    // return).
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

// A counting semaphore.
class DispatchSemaphore
{
public:
    explicit DispatchSemaphore(int value = 0);
    ~DispatchSemaphore();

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
// thread, also from inside the handler.
class DispatchTimer : public std::enable_shared_from_this<DispatchTimer>
{
public:
    using Handler = std::function<void()>;

    static std::shared_ptr<DispatchTimer> oneShot(std::shared_ptr<DispatchQueue> queue,
                                                   std::chrono::nanoseconds delay, Handler handler);
    static std::shared_ptr<DispatchTimer> repeating(std::shared_ptr<DispatchQueue> queue,
                                                     std::chrono::nanoseconds interval, Handler handler,
                                                     std::chrono::nanoseconds firstDelay = std::chrono::nanoseconds(-1));

    ~DispatchTimer();

    void resume();
    void cancel();
    bool isCancelled() const;

private:
    struct State;
    explicit DispatchTimer(std::shared_ptr<State> state);
    std::shared_ptr<State> m_state;
};

} // namespace Platform
