#include "Tavelune/Timer/Ports/Chron.h"

#include <QCoreApplication>
#include <QTimer>
#include <QUuid>

namespace Tavelune {

struct Chron::Job
{
    ScheduleType type;
    std::function<void()> action;
    QDateTime due;
    QTimer timer;
};

Chron &Chron::shared()
{
    static Chron *instance = new Chron;
    return *instance;
}

Chron::Chron(WallClock now)
    : m_now(std::move(now))
{ }

Chron::~Chron() = default;

QString Chron::schedule(ScheduleType type, std::function<void()> action)
{
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    auto job = std::make_unique<Job>();
    job->type = type;
    job->action = std::move(action);
    job->due = nextDayBeginning(m_now());
    job->timer.setSingleShot(true);
    job->timer.setTimerType(Qt::VeryCoarseTimer);
    QObject::connect(&job->timer, &QTimer::timeout, &job->timer, [this, token] {
        const auto it = m_jobs.find(token);
        if (it == m_jobs.end())
            return;
        Job &fired = *it->second;
        const QDateTime now = m_now();
        if (now < fired.due) {
            arm(token);
            return;
        }
        fired.due = nextDayBeginning(now);
        arm(token);
        // A copy: the action may cancel every job, this one included.
        auto run = fired.action;
        run();
    });
    m_jobs.emplace(token, std::move(job));
    arm(token);
    return token;
}

void Chron::cancelAll()
{
    // Jobs are destroyed on a later turn: cancelAll() may run inside a job's own timer.
    auto cancelled = std::make_shared<std::map<QString, std::unique_ptr<Job>>>(std::move(m_jobs));
    m_jobs.clear();
    for (auto &[token, job] : *cancelled)
        job->timer.stop();
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [cancelled] { cancelled->clear(); }, Qt::QueuedConnection);
}

QDateTime Chron::nextDayBeginning(const QDateTime &now)
{
    return now.toLocalTime().date().addDays(1).startOfDay();
}

void Chron::arm(const QString &token)
{
    Job &job = *m_jobs.at(token);
    // Timers stand still while the computer sleeps: waiting at most an hour at a
    // time keeps the day job at most an hour late after a wake.
    const qint64 wait = std::clamp<qint64>(m_now().msecsTo(job.due), 0, 3600 * 1000);
    job.timer.start(std::chrono::milliseconds(wait));
}

} // namespace Tavelune
