// A process that records sessions into a statistics directory, for the tests
// that kill writers or run two of them at once. Usage:
//   stats_writer_process <directory> <count> [--heartbeats]
// After each finished session has reached the disk it prints the session's id.
#include "Platform/DispatchQueue.h"
#include "Tavelune/Stats/Stats.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace Tavelune;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 2;
    const QString dir = args[1];
    const int count = args[2].toInt();
    const bool heartbeats = args.contains(QStringLiteral("--heartbeats"));

    Stats stats(Stats::Environment{dir, StatsStore::Clock::system(), {}});
    stats.recoverAbandonedSession(false, false, QDateTime::currentDateTimeUtc());
    for (int i = 0; count == 0 || i < count; ++i) {
        stats.beginSession(i % 2 ? SessionType::break_ : SessionType::work, 1500);
        if (heartbeats)
            stats.heartbeat(600, true);
        const QUuid id = stats.running()->id;
        stats.finishRunningSession(1500, SessionStopReason::auto_);
        bool saved = false;
        (void)stats.store().io()->sync([&] { saved = stats.store().lastDatabaseWriteSucceeded(); });
        QCoreApplication::processEvents();
        if (saved) {
            std::printf("%s\n", qPrintable(id.toString(QUuid::WithoutBraces)));
            std::fflush(stdout);
        }
    }
    return 0;
}
