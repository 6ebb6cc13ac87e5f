#include "Tavelune/Sound/tests/SoundServerProgram.h"

#include <QTest>

// The real program started in a session without a sound server, a tile
// playing with the timer, and a server started 20 s later: the tile is heard
// on it within seconds, after one change of the route, and the log says once
// that there is no server.
class tst_NoSoundServerProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_run.prepare(); }
    void cleanup() { m_run.showLogIfFailed(); }
    void cleanupTestCase() { m_run.finish(); }
    void aLateServerPlaysTheTileThatIsOn();

private:
    SoundServerProgram m_run;
};

void tst_NoSoundServerProgram::aLateServerPlaysTheTileThatIsOn()
{
    m_run.start();
    m_run.pressSpace();
    QTRY_VERIFY_WITH_TIMEOUT(
        m_run.log().contains(QLatin1String("no sound server; ambient sound stays silent")), 30'000);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_run.log().contains(QLatin1String("following the default output device, now none")), 30'000);

    QTest::qWait(20'000);
    QCOMPARE(m_run.program().state(), QProcess::Running);
    m_run.startServer();
    QTRY_COMPARE_WITH_TIMEOUT(m_run.programSinkInputs(), 1, 5'000);

    // Settled: one tile stream, one change of the route, one word of the missing server.
    QTest::qWait(3'000);
    QCOMPARE(m_run.programSinkInputs(), 1);
    const QString text = m_run.log();
    QVERIFY2(m_run.logLines(QStringLiteral("default output device")) <= 2, qPrintable(text));
    QCOMPARE(m_run.logLines(QStringLiteral("default output device is now")), 1);
    QCOMPARE(m_run.logLines(QStringLiteral("no sound server")), 2); // the mixer's and the route's
    QCOMPARE(m_run.logLines(QStringLiteral("pa_write\\(\\) failed")), 0);
}

QTEST_MAIN(tst_NoSoundServerProgram)
#include "tst_NoSoundServerProgram.moc"
