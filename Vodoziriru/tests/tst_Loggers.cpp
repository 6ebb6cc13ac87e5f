/*
 * Checks what the loggers write and where it goes: the "vodoziriru.log" category, the log file,
 * standard output and the error callback. BasicLogger keeps its settings in static state, so
 * init() resets filters, callback and file writing before each test and points the log at a new
 * temporary directory. It also installs a message handler that collects category lines in a global
 * list, and cleanup() puts the former handler back. Two small logger classes check the titles
 * derived from a class name and an instance ID.
 */
#include "Vodoziriru/Files/URL+.h"
#include "Vodoziriru/System/BasicLogger.h"
#include "Vodoziriru/System/LoggerID.h"

#include "TestSupport/StdoutCapture.h"

#include <QTest>

#include <sys/stat.h>
#include <thread>

using namespace Vodoziriru;

namespace Audio {

// Sits in a namespace that the expected titles leave out: they read "Player" or "Player+7".
class Player : public LoggerID
{
public:
    QString instanceID() const override { return QStringLiteral("7"); }
};

} // namespace Audio

class Plain : public AppLogger
{
};

namespace {

QStringList categoryLines;

// The handler receives all Qt messages of the process, so it picks lines by category and drops the
// rest. It appends without a lock, so it must not be entered from several threads at once.
void captureCategory(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArray(context.category) == "vodoziriru.log")
        categoryLines << message;
}

// Pattern for a time such as "12:34:56.789 ", with the trailing space.
const QString stamp = QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d ");
const QString separator(56, '#');

// Gives "<missing>" for a file that cannot be opened, so that a failed comparison does not look
// like an empty log.
QString fileText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

} // namespace

class tst_Loggers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titleFilter();
    void errorsReachCallbackBeforeFilter();
    void fileIsPrivateAndStartsWithEmptyLine();
    void errorLinesAreFramed();
    void adopterTitles();
    void threadName();
    void linesFromManyThreadsStayWhole();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QtMessageHandler m_previous = nullptr;
    // A new temporary directory has no "logs" folder, so a successful write also shows that the
    // missing parent folder gets created.
    QString logPath() const { return m_dir->filePath("logs/LogFile.txt"); }
};

void tst_Loggers::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The default location can be checked only here, before the first init() replaces it. Test
    // mode is switched on first to keep QStandardPaths away from the user's real folders.
    QCOMPARE(BasicLogger::logFileUrl(), appendingPathComponent(URL::userHome(), "LogFile.txt"));
}

void tst_Loggers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    BasicLogger::setLogFileUrl(QUrl::fromLocalFile(logPath()));
    BasicLogger::setLogFilters({});
    BasicLogger::setOnError({});
    BasicLogger::setWriteLogToFile(false);
    categoryLines.clear();
    m_previous = qInstallMessageHandler(captureCategory);
}

void tst_Loggers::cleanup()
{
    qInstallMessageHandler(m_previous);
}

void tst_Loggers::titleFilter()
{
    // Titles are matched whole: "Net" does not let "Network" through.
    BasicLogger::setLogFilters({ "Net" });
    BasicLogger::log("Net", "kept");
    BasicLogger::log("Network", "dropped");
    QCOMPARE(categoryLines, QStringList({ "[Net]: kept" }));
}

void tst_Loggers::errorsReachCallbackBeforeFilter()
{
    QStringList seen;
    BasicLogger::setOnError([&](const QString &title, const Error &error) {
        seen << title + ":" + error.localizedDescription();
    });
    BasicLogger::setLogFilters({ "Other" });
    BasicLogger::setWriteLogToFile(true);
    TestSupport::StdoutCapture out;
    // The filter rejects "Hidden", yet the callback still gets the error, while category, standard
    // output and file stay untouched.
    BasicLogger::log("Hidden", Error::make(1, "bad"));
    QCOMPARE(seen, QStringList({ "Hidden:bad" }));
    QVERIFY(categoryLines.isEmpty());
    QVERIFY(out.text().isEmpty());
    QVERIFY(!QFile::exists(logPath()));
}

void tst_Loggers::fileIsPrivateAndStartsWithEmptyLine()
{
    BasicLogger::log("T", "not written");
    QVERIFY(!QFile::exists(logPath()));

    BasicLogger::setWriteLogToFile(true);
    BasicLogger::log("T", "first");
    BasicLogger::log("T", "second");
    const QString text = fileText(logPath());
    QVERIFY2(QRegularExpression("^\n" + stamp + "\\[T\\]: first\n" + stamp + "\\[T\\]: second\n$")
                 .match(text)
                 .hasMatch(),
        qPrintable(text));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(logPath()).constData(), &st), 0);
    // The mask leaves the permission bits: the owner may read and write, group and others get
    // nothing.
    QCOMPARE(st.st_mode & 0777, 0600u);
}

void tst_Loggers::errorLinesAreFramed()
{
    BasicLogger::setWriteLogToFile(true);
    TestSupport::StdoutCapture out;
    BasicLogger::log("Player", Error::make(0, "no device"));
    BasicLogger::log("Player", Error::make(0, "again"), true);
    // Two errors with a separator above and below each give four separator lines. The messages
    // themselves do not go to standard output.
    QCOMPARE(out.text(), (QStringList(4, separator).join('\n') + '\n').toUtf8());
    const QString text = fileText(logPath());
    // Separator lines carry no time stamp.
    const QString expected = "^\n" + separator + "\n" + stamp + "\\[Player ERROR\\] no device\n" + separator
        + "\n" + separator + "\n" + stamp + "\n\\[Player ERROR\\] \\(main\\) again\n" + separator + "\n$";
    // With the thread flag set, the second error has its time stamp on a line of its own and names
    // the thread in brackets before the message.
    QVERIFY2(QRegularExpression(expected).match(text).hasMatch(), qPrintable(text));
}

void tst_Loggers::adopterTitles()
{
    const Audio::Player player;
    player.logAdvanced("x", false, "A", 12, "f()");
    player.log("plain");
    player.log("Custom", "titled");
    player.log(Error::make(0, "e"));
    Plain().logAdvanced("y", false, "B", 1, "g()");
    // The instance ID appears in the advanced and error forms, but not in a plain log, and an
    // explicit title replaces the class name. Plain has no ID, so its title has no plus sign.
    QCOMPARE(categoryLines,
        QStringList({ "[Player+7]: file:A|line:12|func:f()|Msg: x", "[Player]: plain", "[Custom]: titled",
            "[Player+7 ERROR] e", "[Plain]: file:B|line:1|func:g()|Msg: y" }));
}

void tst_Loggers::threadName()
{
    BasicLogger::log("T", "m", true);
    QThread worker;
    worker.setObjectName("worker-1");
    // Without a context object the lambda runs directly in the thread that emits started, which is
    // the worker. wait() below then ensures its line is in the list before the comparison.
    QObject::connect(&worker, &QThread::started, [] { BasicLogger::log("T", "w", true); });
    worker.start();
    worker.quit();
    QVERIFY(worker.wait());
    // This code point lies above U+FFFF and takes two QChars, so it is built from UTF-32.
    const QString mark = QString::fromUcs4(U"\U00100194", 1);
    QCOMPARE(categoryLines, QStringList({ "[T]: m " + mark + "main", "[T]: w " + mark + "worker-1" }));
}

void tst_Loggers::linesFromManyThreadsStayWhole()
{
    BasicLogger::setWriteLogToFile(true);
    // Keeps the four threads out of captureCategory and its unlocked list; the file still receives
    // the lines. The rules apply to the whole process, so they are cleared again after the threads
    // end.
    QLoggingCategory::setFilterRules("vodoziriru.log.info=false");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i)
                BasicLogger::log("T", QStringLiteral("thread %1 line %2 ").arg(t).arg(i) + QString(200, 'x'));
        });
    for (auto &thread : threads)
        thread.join();
    QLoggingCategory::setFilterRules({});
    QStringList lines = fileText(logPath()).split('\n');
    // The first empty entry comes from the newline that starts the file, the last from splitting
    // after the final newline. Between them lie 4 times 50 lines.
    QCOMPARE(lines.takeFirst(), QString());
    QCOMPARE(lines.takeLast(), QString());
    QCOMPARE(lines.size(), 200);
    const QRegularExpression whole("^" + stamp + "\\[T\\]: thread \\d line \\d+ x{200}$");
    for (const QString &line : lines)
        QVERIFY2(whole.match(line).hasMatch(), qPrintable(line));
}

QTEST_GUILESS_MAIN(tst_Loggers)
#include "tst_Loggers.moc"
