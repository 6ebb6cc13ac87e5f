/*
 * Checks two ways of running a program, the blocking XR::Shell runners and the streaming
 * Flow::Shell, together with the UTF-8 decoder for text that arrives in pieces. Most tests drive a
 * real /bin/sh with a small script, so statuses, pipes and folders come from actual processes.
 * Blocking cases compare one finished result. Streaming cases start the shell and then poll its
 * accumulator, its tail and its two end-of-stream futures until they reach the expected state.
 * Where the order of chunks matters, named pipes hold the child back until the test has seen the
 * chunk before.
 */
#include "Vodoziriru/Flow/Shell.h"
#include "Vodoziriru/System/Shell.h"
#include "Vodoziriru/System/Utf8ChunkDecoder.h"

#include "FlowTestHelpers.h"
#include "TestSupport/StdoutCapture.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Vodoziriru;
using Flow::ShellOutput;

namespace {

const QString kSh = QStringLiteral("/bin/sh");

// The text stays one argument after -c, so its quotes, pipes and redirections are interpreted by
// sh and not by the runner.
QStringList script(const QString &text)
{
    return { QStringLiteral("-c"), text };
}

// The child waits at `read x < go1`, `read x < go2`, ... until the test lets it
// go on, so each of its writes arrives as a chunk of its own whatever the
// machine's speed. One pipe per step: a reader can only meet its own writer.
class Handshake
{
public:
    Handshake()
    {
        QVERIFY(m_dir.isValid());
        // The pipes must exist before the child starts: `read x < go1` on a missing path fails at
        // once, and the child would write on without waiting.
        for (int step = 1; step <= 2; ++step)
            QCOMPARE(::mkfifo(QFile::encodeName(path(step)).constData(), 0600), 0);
    }
    QUrl folder() const { return QUrl::fromLocalFile(m_dir.path()); }
    // Opening a named pipe for writing blocks until the child has opened it for reading, so this
    // returns only once the child has reached that step. The first call opens go1, the second go2;
    // the constructor makes no pipe for a third.
    void release()
    {
        QFile go(path(++m_released));
        QVERIFY(go.open(QIODevice::WriteOnly));
        // `read` returns on the newline. The file object flushes and closes at the end of the
        // method, which is when the child surely gets it.
        go.write("\n");
    }

private:
    QString path(int step) const { return m_dir.filePath(QStringLiteral("go%1").arg(step)); }

    // Deletes the folder with its pipes on destruction, so a test declares the handshake before
    // the shell that runs in it.
    QTemporaryDir m_dir;
    // Number of the pipe opened last. It is raised before use, so counting starts at 1 like the
    // names in the scripts.
    int m_released = 0;
};

// Reads the reducer's list directly, without the throttle that holds back tail().
std::vector<ShellOutput> accumulated(const Flow::Shell &shell)
{
    return shell.reduce()->accumulator();
}

} // namespace

class tst_ProcessRunners : public QObject
{
    Q_OBJECT
private slots:
    void decoderKeepsCharactersCutBetweenChunks_data();
    void decoderKeepsCharactersCutBetweenChunks();

    void run3Outcomes_data();
    void run3Outcomes();
    void run2FailsOnAnyErrorText_data();
    void run2FailsOnAnyErrorText();
    void blockingRunnersReadBothStreamsToTheEnd();
    void argumentsAndFolderReachTheProgramVerbatim();
    void outputAsStringOfAFinishedProcess();
    void programThatCannotStartIsAnError();

    void streamingFoldsChunksInArrivalOrderBehindAThrottledTail();
    void streamingKeepsCharactersCutBetweenChunks();
    void streamingWithoutOutputEndsBothStreams();
    void streamingTracesTheEndOfEachOutputChunk();
};

void tst_ProcessRunners::decoderKeepsCharactersCutBetweenChunks_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QStringList>("texts"); // "<dropped>" for a dropped chunk
    // 0xc3 opens a two-byte sequence that 0xa9 ends. The first call gives only x and holds the
    // lead byte; the second joins the two to é.
    QTest::newRow("two-byte character cut")
        << QList<QByteArray> { "x\xc3", "\xa9y" } << QStringList { "x", "éy" };
    // Only the last byte completes the character. The earlier calls give an empty text, which is a
    // decoded chunk and not a dropped one.
    QTest::newRow("four-byte character in three pieces")
        << QList<QByteArray> { "\xf0\x9f", "\x98", "\x80!" } << QStringList { "", "", "😀!" };
    // 0xff cannot occur in UTF-8. The valid a before it is lost with the chunk, and nothing is
    // carried over to b.
    QTest::newRow("invalid chunk dropped, next decodes afresh")
        << QList<QByteArray> { "a\xff", "b" } << QStringList { "<dropped>", "b" };
    // 0x41 cannot continue 0xc3, so the second chunk is dropped. The held byte must go with it, or
    // ok would fail as well.
    QTest::newRow("cut character completed by garbage")
        << QList<QByteArray> { "\xc3", "\x41", "ok" } << QStringList { "", "<dropped>", "ok" };
}

void tst_ProcessRunners::decoderKeepsCharactersCutBetweenChunks()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QStringList, texts);
    // One decoder serves the whole row, because the pending bytes live in it between calls.
    Utf8ChunkDecoder decoder;
    QStringList seen;
    for (const QByteArray &chunk : chunks)
        seen.append(decoder.decode(chunk).value_or(QStringLiteral("<dropped>")));
    QCOMPARE(seen, texts);
}

void tst_ProcessRunners::run3Outcomes_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("text"); // the output, or the error message
    // Text on the error stream does not fail run3 while the status is 0.
    QTest::newRow("warning, status 0") << "printf out; printf warn >&2" << true << "out";
    // Nor does a bad status alone: with a silent error stream the output is still returned.
    QTest::newRow("status 1, silent error stream") << "printf out; exit 1" << true << "out";
    // The xcrun line is disregarded, so this row ends like a silent status 1.
    QTest::newRow("only xcrun errors")
        << "printf out; printf 'xcrun: error: no sdk' >&2; exit 1" << true << "out";
    // Status and error text together make the failure, and its message is the error text, not the
    // output.
    QTest::newRow("error text and status 2") << "printf out; printf bad >&2; exit 2" << false << "bad";
}

void tst_ProcessRunners::run3Outcomes()
{
    QFETCH(QString, command);
    QFETCH(bool, succeeds);
    QFETCH(QString, text);
    const auto result = XR::Shell { kSh, QUrl() }.run3(script(command));
    QCOMPARE(result.has_value(), succeeds);
    QCOMPARE(result ? *result : result.error().localizedDescription(), text);
    if (!succeeds)
        QCOMPARE(result.error().domain(), QStringLiteral("VOV"));
}

void tst_ProcessRunners::run2FailsOnAnyErrorText_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("text");
    // For run2 the error stream decides: status 0 does not save this run, although run3 returns
    // the output of a similar script.
    QTest::newRow("error text with status 0") << "printf ok; printf oops >&2" << false << "oops";
    // printf receives \t and prints a tab. The blank before a and the tab after b go, the blank
    // between the letters stays.
    QTest::newRow("blanks and tabs trimmed") << "printf ' a b\\t'" << true << "a b";
    QTest::newRow("line break kept") << "printf 'line\\n'" << true << "line\n";
    // Without error text even status 1 returns the output.
    QTest::newRow("status 1 without error text") << "printf ok; exit 1" << true << "ok";
}

void tst_ProcessRunners::run2FailsOnAnyErrorText()
{
    QFETCH(QString, command);
    QFETCH(bool, succeeds);
    QFETCH(QString, text);
    const auto result = XR::Shell { kSh, QUrl() }.run2(script(command));
    QCOMPARE(result.has_value(), succeeds);
    QCOMPARE(result ? *result : result.error().localizedDescription(), text);
}

// A program that ends at once after writing more than a pipe holds, and one
// that writes a character in two pieces just before it exits.
void tst_ProcessRunners::blockingRunnersReadBothStreamsToTheEnd()
{
    const XR::Shell shell { kSh, QUrl() };
    // Both streams get more than the 64 KiB a pipe usually holds. A runner that waited for the
    // exit before reading, or read one stream to its end before the other, would leave the child
    // blocked in a write.
    const QString big = QStringLiteral("head -c 300000 /dev/zero | tr '\\0' x; head -c 100000 /dev/zero >&2");
    const auto three = shell.run3(script(big));
    QVERIFY(three);
    QCOMPARE(three->size(), 300000);
    // The size alone would not show bytes that slipped in from the other stream, which carries
    // zeros.
    QVERIFY(three->count(u'x') == 300000);

    // Octal 303 and 251 are the two bytes of é. The pause makes separate reads likely, and the
    // second piece comes right before the exit.
    const QString quick = QStringLiteral("printf 'x\\303'; sleep 0.1; printf '\\251y'");
    QCOMPARE(shell.run3(script(quick)).value_or(QString()), QStringLiteral("xéy"));
    QCOMPARE(shell.run2(script(quick)).value_or(QString()), QStringLiteral("xéy"));
    QCOMPARE(shell.run2(script(QStringLiteral("printf done"))).value_or(QString()), QStringLiteral("done"));
}

void tst_ProcessRunners::argumentsAndFolderReachTheProgramVerbatim()
{
    QTemporaryDir dir;
    const XR::Shell shell { kSh, QUrl::fromLocalFile(dir.path()) };
    // After the script, sh takes the next argument as $0, so the four behind it are what "$@"
    // prints, each followed by a bar. If the arguments were joined into one command line, $(echo
    // hi) would come out as hi.
    const QStringList args { QStringLiteral("-c"), QStringLiteral("pwd; printf '%s|' \"$@\""),
        QStringLiteral("sh"), QStringLiteral("a b"), QStringLiteral("$(echo hi)"),
        QStringLiteral("; rm -rf x"), QStringLiteral("ü") };
    const auto result = shell.run3(args);
    QVERIFY(result);
    // A temporary path may lead through a symbolic link that pwd resolves, hence the canonical
    // form.
    QCOMPARE(*result, QDir(dir.path()).canonicalPath() + QStringLiteral("\na b|$(echo hi)|; rm -rf x|ü|"));
}

void tst_ProcessRunners::outputAsStringOfAFinishedProcess()
{
    const auto process = XR::Shell { kSh, QUrl() }.run(script(QStringLiteral("printf ' done '")), true);
    QVERIFY(process);
    // With true as second argument the process has ended by the time run returns.
    QVERIFY(!(*process)->isRunning());
    QCOMPARE((*process)->terminationStatus(), std::optional<int>(0));
    QCOMPARE(XR::outputAsString(**process).value_or(QString()), QStringLiteral("done"));

    const auto failing
        = XR::Shell { kSh, QUrl() }.run(script(QStringLiteral("printf why >&2; exit 4")), false);
    QVERIFY(failing);
    // Nothing else stands between the start and the status check below, so this call has to see
    // the process to its end.
    const auto output = XR::outputAsString(**failing);
    QVERIFY(!output);
    QCOMPARE(output.error().localizedDescription(), QStringLiteral("why"));
    QCOMPARE((*failing)->terminationStatus(), std::optional<int>(4));
}

void tst_ProcessRunners::programThatCannotStartIsAnError()
{
    const QString missing = QStringLiteral("/nonexistent/tool");
    const XR::Shell shell { missing, QUrl() };
    for (const auto &result : { shell.run2(std::nullopt), shell.run3(std::nullopt) }) {
        QVERIFY(!result);
        // The code is the system's own errno value for a missing file.
        QCOMPARE(result.error().code(), qint64(ENOENT));
    }
    QVERIFY(!shell.run(std::nullopt, true));
    // The program exists here; the missing working folder alone must make the start fail.
    const XR::Shell nowhere { kSh, QUrl::fromLocalFile(QStringLiteral("/nonexistent/folder")) };
    QVERIFY(!nowhere.run3(std::nullopt));

    const auto streaming = Flow::Shell::create(missing, QUrl());
    QVERIFY(!streaming->run({}));
    // A failed start also fails both end-of-stream futures, so nobody waits for them in vain.
    QVERIFY(streaming->stdEOF()->maybeFailure());
    QVERIFY(streaming->errEOF()->maybeFailure());
    QVERIFY(!streaming->run({}));
}

void tst_ProcessRunners::streamingFoldsChunksInArrivalOrderBehindAThrottledTail()
{
    // Keeps the throttle's windows open until endAll, so no real time has to pass. It stands
    // before the shell because creating the shell already opens a window.
    ManualWindows windows;
    Handshake handshake;
    const auto shell = Flow::Shell::create(kSh, handshake.folder());
    // Counts announcements through the whole test: 1 for the empty tail, 3 after both stream ends,
    // 4 once the tail is filled.
    int changes = 0;
    connect(shell.get(), &ObservableObject::objectWillChange, this, [&] { ++changes; });
    // The empty accumulator replayed at construction passes the throttle at once;
    // the throttle's queue opens its window while the change goes to the main thread.
    QTRY_COMPARE(changes, 1);
    QTRY_COMPARE(windows.lastInterval(), std::chrono::microseconds(3'000'000));

    QVERIFY(shell->run(script(QStringLiteral("printf a; read x < go1; printf b >&2; read x < go2; printf c"))));
    // A second run is refused while the first is going, and the running child goes on undisturbed.
    QVERIFY(!shell->run({}));
    const auto a = ShellOutput::makeStd(QStringLiteral("a"));
    const auto b = ShellOutput::makeErr(QStringLiteral("b"));
    const auto c = ShellOutput::makeStd(QStringLiteral("c"));
    // Output and errors come through different pipes, so their order is certain only because b is
    // not written before a has been seen.
    QTRY_COMPARE(accumulated(*shell), (std::vector { a }));
    handshake.release();
    QTRY_COMPARE(accumulated(*shell), (std::vector { a, b }));
    handshake.release();
    // The third chunk pushes out the oldest, so the list goes from a, b to b, c.
    QTRY_COMPARE(accumulated(*shell), (std::vector { b, c }));
    QTRY_VERIFY(shell->stdEOF()->maybeSuccess() && shell->errEOF()->maybeSuccess());

    // Each stream's end is told once.
    QTRY_COMPARE(changes, 3);

    // The window opened by the empty tail is still open: the tail waits for it.
    QCOMPARE(shell->tail(), Flow::Shell::Tail());
    // Ending the window lets the tail jump from empty straight to the latest list. The steps with
    // a alone and with a, b are skipped, which is why the count rises by just one.
    windows.endAll();
    QTRY_COMPARE(shell->tail(), (std::vector { b, c }));
    QTRY_COMPARE(changes, 4);
}

void tst_ProcessRunners::streamingKeepsCharactersCutBetweenChunks()
{
    Handshake handshake;
    const auto shell = Flow::Shell::create(kSh, handshake.folder());
    // The first write ends in half of é, and the child then waits, so the lead byte is sure to be
    // on its own when the first chunk is decoded.
    QVERIFY(shell->run(script(QStringLiteral("printf 'x\\303'; read x < go1; printf '\\251y'"))));
    QTRY_COMPARE(accumulated(*shell), (std::vector { ShellOutput::makeStd(QStringLiteral("x")) }));
    handshake.release();
    // The character belongs to the chunk that completes it; the entry already stored is not
    // changed.
    QTRY_COMPARE(accumulated(*shell),
        (std::vector {
            ShellOutput::makeStd(QStringLiteral("x")), ShellOutput::makeStd(QStringLiteral("éy")) }));
}

void tst_ProcessRunners::streamingWithoutOutputEndsBothStreams()
{
    const auto shell = Flow::Shell::create(kSh, QUrl());
    QVERIFY(shell->run(script(QStringLiteral("exit 3"))));
    // The end of a stream is a success even though the script exits with 3.
    QTRY_VERIFY(shell->stdEOF()->maybeSuccess() && shell->errEOF()->maybeSuccess());
    QCOMPARE(accumulated(*shell), Flow::Shell::Tail());
    QCOMPARE(shell->tail(), Flow::Shell::Tail());
}

void tst_ProcessRunners::streamingTracesTheEndOfEachOutputChunk()
{
    // Stands before the shell, since the trace goes to the test's own standard output while the
    // chunk is handled.
    TestSupport::StdoutCapture out;
    const auto shell = Flow::Shell::create(kSh, QUrl());
    // 120 characters, of which the trace shows the last 50: all the twos and none of the ones.
    const QString chunk = QString(70, u'1') + QString(50, u'2');
    QVERIFY(shell->run(script(QStringLiteral("printf %1").arg(chunk))));
    QTRY_VERIFY(shell->stdEOF()->maybeSuccess());
    QCOMPARE(accumulated(*shell), (std::vector { ShellOutput::makeStd(chunk) }));
    const QStringList lines = QString::fromUtf8(out.text()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.front().endsWith(u' ' + QString(50, u'2')));
    // The pair 12 occurs only where the ones meet the twos, so it would appear if the cut took one
    // character too many.
    QVERIFY(!lines.front().contains(QStringLiteral("12")));
}

// This main creates a QCoreApplication. The QTRY_ macros turn its event loop, which delivers the
// changes sent to the main thread.
QTEST_GUILESS_MAIN(tst_ProcessRunners)
#include "tst_ProcessRunners.moc"
