#include "Tavelune/Sound/tests/SoundServerProgram.h"

#include <QTest>

// The real program playing a tile into a sound server of the test's own,
// which stops and starts again, twice in a row: the program stays up, is
// quiet while the server is gone, and the tile plays on the server that
// comes back, without a restart. Clicks made while the server is gone do not
// harm it either.
class tst_SoundServerOutageProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_run.prepare(); }
    void cleanup() { m_run.showLogIfFailed(); }
    void cleanupTestCase() { m_run.finish(); }
    void theTilePlaysAgainAfterEachOutage();

private:
    SoundServerProgram m_run;
};

void tst_SoundServerOutageProgram::theTilePlaysAgainAfterEachOutage()
{
    QProcess &program = m_run.program();
    m_run.startServer();
    m_run.start();
    m_run.pressSpace();
    QTRY_COMPARE_WITH_TIMEOUT(m_run.programSinkInputs(), 1, 15'000);

    // The first outage, long, with a pause and a start of the timer in it:
    // their clicks find no server.
    m_run.stopServer();
    QVERIFY2(!program.waitForFinished(10'000), qPrintable(m_run.log()));
    m_run.pressSpace();
    m_run.pressSpace();
    QVERIFY2(!program.waitForFinished(10'000), qPrintable(m_run.log()));
    m_run.startServer();
    QTRY_COMPARE_WITH_TIMEOUT(m_run.programSinkInputs(), 1, 5'000);

    // The second, right after the first: the server ends as soon as the tile
    // is back on it and starts again at once.
    m_run.stopServer();
    m_run.startServer();
    QTRY_COMPARE_WITH_TIMEOUT(m_run.programSinkInputs(), 1, 5'000);
    QTest::qWait(3'000);
    QCOMPARE(program.state(), QProcess::Running);
    QCOMPARE(m_run.programSinkInputs(), 1);

    // Each outage is told once by the mixer and once by the device follower,
    // however many tries it took.
    const QString text = m_run.log();
    QVERIFY2(m_run.logLines(QStringLiteral("audio output failed")) <= 2, qPrintable(text));
    QVERIFY2(m_run.logLines(QStringLiteral("no sound server")) <= 4, qPrintable(text));
    QVERIFY2(text.count(QLatin1Char('\n')) < 200, qPrintable(text));
}

QTEST_MAIN(tst_SoundServerOutageProgram)
#include "tst_SoundServerOutageProgram.moc"
