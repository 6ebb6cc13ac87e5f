#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace Tavelune {

// The process-wide scheduler of recurring jobs on the main thread.
class Chron
{
public:
    enum class ScheduleType {
        everyDayBeginning, // at the start of every local day
    };
    using WallClock = std::function<QDateTime()>;

    static Chron &shared();

    explicit Chron(WallClock now = &QDateTime::currentDateTime);
    virtual ~Chron();
    Chron(const Chron &) = delete;
    Chron &operator=(const Chron &) = delete;

    // Returns the job's token.
    virtual QString schedule(ScheduleType type, std::function<void()> action);
    virtual void cancelAll();

    // The next start of a local day after `now`.
    static QDateTime nextDayBeginning(const QDateTime &now);

private:
    struct Job;
    void arm(const QString &token);

    WallClock m_now;
    std::map<QString, std::unique_ptr<Job>> m_jobs;
};

} // namespace Tavelune
