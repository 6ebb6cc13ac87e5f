/*
 * Runs the built program as a child process once per table row and compares its exit status,
 * standard output and standard error with the row. A row gives the arguments, whether a display is
 * offered, the status and one pattern per stream. The data function fills the table and the test
 * function of the same name reads it, so column names and types must agree between them.
 */
#include "Vodoziriru/System/Bundle.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The program's command line, as a shell user meets it: the answers to
// --help and --version need no display and start nothing; an option the
// program does not know, or a stray word, ends it with a message and status 2.
class tst_CommandLine : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
};

void tst_CommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("display");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");

    // The middle group accepts any further lines before the two named options. There is no closing
    // anchor, so more text may follow the version line.
    const QString usage
        = QStringLiteral("^Usage: tavelune \\[options\\]\n(.*\n)*  -h, --help .+\n  -v, --version .+\n");
    // Escaped because a version holds dots, which would otherwise match any character: "1.2" has
    // to become "1\.2" in the pattern.
    const QString version = QStringLiteral("^Tavelune %1\n$")
                                .arg(QRegularExpression::escape(Vodoziriru::Bundle::main().appVersionLong()));
    const QString nothing = QStringLiteral("^$");
    QTest::newRow("--help, no display") << QStringList { "--help" } << false << 0 << usage << nothing;
    QTest::newRow("-h, no display") << QStringList { "-h" } << false << 0 << usage << nothing;
    QTest::newRow("--version, no display") << QStringList { "--version" } << false << 0 << version << nothing;
    QTest::newRow("-v, no display") << QStringList { "-v" } << false << 0 << version << nothing;
    // The toolkit's own option and its value must be taken out before the program judges the rest,
    // or "-platform" would count as unknown.
    QTest::newRow("after a toolkit option")
        << QStringList { "-platform", "offscreen", "--version" } << true << 0 << version << nothing;
    // The message names the option without its dashes, so "--bogus" is reported as 'bogus'. A
    // stray word gets the same wording.
    const QString unknown = QStringLiteral("^tavelune: Unknown option '%1'\\.\nTry 'tavelune --help'.*\n$");
    QTest::newRow("unknown long option")
        << QStringList { "--bogus" } << true << 2 << nothing << unknown.arg(QStringLiteral("bogus"));
    QTest::newRow("unknown short option")
        << QStringList { "-x" } << true << 2 << nothing << unknown.arg(QStringLiteral("x"));
    QTest::newRow("stray word") << QStringList { "extra-arg" } << true << 2 << nothing
                                << unknown.arg(QStringLiteral("extra-arg"));
    // Without a display the answer must still be the program's own message and status 2, not a
    // failure to reach a window system.
    QTest::newRow("stray word, no display")
        << QStringList { "extra-arg" } << false << 2 << nothing << unknown.arg(QStringLiteral("extra-arg"));
    QTest::newRow("stray word after a toolkit option") << QStringList { "-platform", "offscreen",
        "extra-arg" } << true << 2 << nothing << unknown.arg(QStringLiteral("extra-arg"));
}

void tst_CommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(int, status);
    QFETCH(QString, output);
    QFETCH(QString, error);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (display) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        // QT_QPA_PLATFORM goes too: if the test itself runs with "offscreen", the child would
        // inherit it and the row would no longer show that no display is needed.
        for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
            environment.remove(QString::fromLatin1(name));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TAVELUNE_PROGRAM), arguments);
    QVERIFY(program.waitForStarted());
    // A program that took the arguments for a start would run on.
    if (!program.waitForFinished(60000)) {
        // QFAIL leaves the function and destroys the QProcess, so the child is ended and waited
        // for first.
        program.kill();
        program.waitForFinished();
        QFAIL("the program started instead of answering");
    }
    const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // The message carries the actual code and the error text, so a failed row shows what the child
    // complained about.
    QVERIFY2(
        program.exitCode() == status, qPrintable(QStringLiteral("%1\n%2").arg(program.exitCode()).arg(err)));
    // A match may begin anywhere in the text, so it is the anchors in the patterns that make extra
    // output fail.
    QVERIFY2(QRegularExpression(output).match(out).hasMatch(), qPrintable(out));
    QVERIFY2(QRegularExpression(error).match(err).hasMatch(), qPrintable(err));
}

QTEST_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
