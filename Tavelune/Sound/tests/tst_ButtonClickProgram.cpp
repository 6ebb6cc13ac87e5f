#include "Tavelune/Sound/tests/SoundServerProgram.h"

#include <QTest>

// The real program with no tile on, on a sound server of the test's own: each
// press of Space (start, pause, resume, pause) plays its click there, so that
// every new playback stream on the server is a click.
class tst_ButtonClickProgram : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { m_run.prepare(false); }
    void cleanup() { m_run.showLogIfFailed(); }
    void cleanupTestCase() { m_run.finish(); }
    void everySpaceClicks();

private:
    SoundServerProgram m_run;
};

void tst_ButtonClickProgram::everySpaceClicks()
{
    m_run.startServer();
    m_run.start();
    m_run.watchServerEvents();
    QCOMPARE(m_run.newSinkInputs(), 0);
    for (int press = 1; press <= 4; ++press) {
        m_run.pressSpace();
        QTRY_COMPARE_WITH_TIMEOUT(m_run.newSinkInputs(), press, 10'000);
    }
}

QTEST_MAIN(tst_ButtonClickProgram)
#include "tst_ButtonClickProgram.moc"
