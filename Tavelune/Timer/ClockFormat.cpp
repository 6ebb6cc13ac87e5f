/*
 * Works out how hours read in the user's locale and keeps the answer in one process-wide State
 * behind a mutex. hourText() and uses12HourClock() first see that the observers are installed,
 * then settle the 12- or 24-hour question if it is open, and read the stored result. A locale
 * change caught by the event filter, or a time zone change reported by the watcher, calls
 * invalidate(), which reopens the question and raises the count that generation() returns.
 */
#include "Tavelune/Timer/ClockFormat.h"

#include <atomic>

#include "LogTags/DebugLog.h"
#include "Platform/SystemTimeZoneWatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <array>
#include <mutex>

namespace Tavelune {

namespace {

// The value unknown means undecided since the start or the last invalidate(); only then is the
// locale asked.
enum class HourClock { unknown, no, yes };

struct State
{
    std::mutex lock;
    HourClock uses12HourClock = HourClock::unknown;
    std::shared_ptr<const DateFormatter> hourFormatter;
    std::shared_ptr<const DateFormatter> meridiemFormatter;
    // The hour texts of the decided clock by hour of day, so a refresh copies a
    // shared string instead of formatting one.
    std::array<QString, 24> hourTexts;
    // Not cleared by invalidate(), because the observers stay installed across changes.
    bool observersInstalled = false;
};

State &state()
{
    static State s;
    return s;
}

// Sees the locale changes that reach the application object.
class LocaleChangeFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter on the application object sees events for other objects too; testing watched
        // makes one locale change count once, not again for each window that receives it.
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
            ClockFormat::invalidate();
        // Returning false lets the event continue to its receiver.
        return false;
    }
};

std::shared_ptr<const DateFormatter> makeHourFormatter()
{
    return std::make_shared<const DateFormatter>(QStringLiteral("h"));
}

} // namespace

bool ClockFormat::formatUses12HourClock(const QString &timeFormat)
{
    // Letters between single quotes are literal text. "h:mm AP" gives true at the A, while "H 'a'
    // mm" gives false. A doubled quote flips the flag twice and so changes nothing.
    bool quoted = false;
    for (const QChar c : timeFormat) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A'))
            return true;
    }
    return false;
}

void ClockFormat::installObservers()
{
    State &s = state();
    {
        std::lock_guard guard(s.lock);
        if (s.observersInstalled)
            return;
        if (!QCoreApplication::instance())
            return; // tried again on a later call, once there is an application
        // Claimed under the lock before the work is done, so two threads arriving together cannot
        // both install.
        s.observersInstalled = true;
    }
    auto install = [] {
        QCoreApplication *app = QCoreApplication::instance();
        // Both observers are children of the application and are deleted with it.
        app->installEventFilter(new LocaleChangeFilter(app));
        auto *watcher
            = new Platform::SystemTimeZoneWatcher(Platform::SystemTimeZoneWatcher::systemZoneFiles(), app);
        QObject::connect(watcher, &Platform::SystemTimeZoneWatcher::timeZoneChanged, watcher,
            &ClockFormat::invalidate, Qt::DirectConnection);
    };
    // Qt wants an event filter in the same thread as the object it watches, so other threads queue
    // the installation to the application's thread and carry on without waiting.
    QCoreApplication *app = QCoreApplication::instance();
    if (QThread::currentThread() == app->thread())
        install();
    else
        QMetaObject::invokeMethod(app, install, Qt::QueuedConnection);
}

namespace {

// Settles the 12- or 24-hour question for the current locale, with the hour
// texts that go with the answer; true when it was open. Called under the lock.
bool decideHourClock(State &s)
{
    if (s.uses12HourClock != HourClock::unknown)
        return false;
    const bool twelve = ClockFormat::formatUses12HourClock(QLocale().timeFormat(QLocale::ShortFormat));
    s.uses12HourClock = twelve ? HourClock::yes : HourClock::no;
    // Made directly, because hourFormatter() would lock the mutex the caller already holds.
    if (twelve && !s.hourFormatter)
        s.hourFormatter = makeHourFormatter();
    // All 24 texts are replaced together with the answer, so they always match it. Hour 15 reads
    // "3" or "15"; hour 5 on a 24-hour clock is padded to "05".
    for (int h = 0; h < 24; ++h)
        s.hourTexts[h] = twelve ? s.hourFormatter->string(QTime(h, 0)) : QString::asprintf("%02d", h);
    return true;
}

void logHourClockDecision()
{
    DebugKit::dlog(DebugKit::LogTag::timeFormat, [] {
        return QStringLiteral("12-hour clock: %1").arg(state().uses12HourClock == HourClock::yes);
    });
}

} // namespace

QString ClockFormat::hourText(const QDateTime &date)
{
    installObservers();
    State &s = state();
    // Converted first, so 13:07 UTC in a zone two hours ahead counts as hour 15.
    const int hour = date.toLocalTime().time().hour();
    bool decided = false;
    QString text;
    {
        std::lock_guard guard(s.lock);
        decided = decideHourClock(s);
        // Copied under the lock, since a later decision on another thread may rewrite the array.
        text = s.hourTexts[hour];
    }
    // Only the call that settled the question logs it, so regular refreshes do not repeat the
    // message.
    if (decided)
        logHourClockDecision();
    return text;
}

bool ClockFormat::uses12HourClock()
{
    installObservers();
    State &s = state();
    bool decided = false;
    bool twelve = false;
    {
        std::lock_guard guard(s.lock);
        decided = decideHourClock(s);
        twelve = s.uses12HourClock == HourClock::yes;
    }
    if (decided)
        logHourClockDecision();
    return twelve;
}

QString ClockFormat::dateTimeText(const QDateTime &moment)
{
    // Asks the locale on each call and uses nothing cached, so it needs neither the lock nor the
    // observers.
    return QLocale().toString(moment.toLocalTime(), QLocale::ShortFormat);
}

std::shared_ptr<const DateFormatter> ClockFormat::hourFormatter()
{
    installObservers();
    State &s = state();
    std::lock_guard guard(s.lock);
    if (!s.hourFormatter)
        s.hourFormatter = makeHourFormatter();
    // The shared pointer keeps this formatter alive after invalidate() drops the cached one; a
    // caller that holds on to it keeps the old formatter until it asks again.
    return s.hourFormatter;
}

std::shared_ptr<const DateFormatter> ClockFormat::meridiemFormatter()
{
    installObservers();
    State &s = state();
    std::lock_guard guard(s.lock);
    if (!s.meridiemFormatter) {
        // Built non-const to set the symbols, then stored as const so that its sharers cannot
        // change it.
        auto formatter = std::make_shared<DateFormatter>(QStringLiteral("a"));
        formatter->setAmSymbol(QStringLiteral("A"));
        formatter->setPmSymbol(QStringLiteral("P"));
        s.meridiemFormatter = std::move(formatter);
    }
    return s.meridiemFormatter;
}

namespace {

std::atomic<quint64> &invalidations()
{
    // Kept outside State so that generation() can be polled without taking the lock.
    static std::atomic<quint64> count { 0 };
    return count;
}

} // namespace

quint64 ClockFormat::generation()
{
    return invalidations().load(std::memory_order_acquire);
}

void ClockFormat::invalidate()
{
    invalidations().fetch_add(1, std::memory_order_acq_rel);
    State &s = state();
    {
        std::lock_guard guard(s.lock);
        // The old hourTexts remain but are not handed out: this value makes decideHourClock()
        // refill them before the next read.
        s.uses12HourClock = HourClock::unknown;
        s.hourFormatter.reset();
        s.meridiemFormatter.reset();
    }
    DebugKit::dlog(DebugKit::LogTag::timeFormat, [] { return QStringLiteral("clock format invalidated"); });
}

} // namespace Tavelune
