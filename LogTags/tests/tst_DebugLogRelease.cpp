// Compiled as a release build would compile the log calls.
#define DEBUGKIT_DEVELOPER_LOG 0
#include "LogTags/DebugLog.h"

#include <QTest>

using DebugKit::DebugLog;
using DebugKit::LogTag;

class tst_DebugLogRelease : public QObject
{
    Q_OBJECT
private slots:
    void messageIsNeverBuilt();
};

void tst_DebugLogRelease::messageIsNeverBuilt()
{
    int calls = 0;
    auto message = [&] {
        ++calls;
        return QStringLiteral("never");
    };
    // Both entry points get the same counting closure. With the switch at 0 neither calls it, so
    // the count stays 0; with the switch at 1 it would reach 2.
    DebugKit::dlog(LogTag::timer, message);
    DebugLog::log(LogTag::audio, message);
    QCOMPARE(calls, 0);
}

QTEST_GUILESS_MAIN(tst_DebugLogRelease)
#include "tst_DebugLogRelease.moc"
