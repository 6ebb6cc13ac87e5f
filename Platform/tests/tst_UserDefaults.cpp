/*
 * Tests UserDefaults stores, each backed by a JSON file in the test configuration folder. Values
 * are set in memory and saved by synchronize(), or by the store itself when the process ends.
 * Tests that plant a file do so before they ask for its suite, and the rows that do this each use
 * a new name, so no row meets a store that is already loaded. The program is also its own child
 * process: survivesRestart() starts it again with --child, and main() then calls childMain()
 * instead of the tests.
 */
#include "Platform/UserDefaults.h"
#include "TestSupport/FailingSystemCalls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <limits>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using Platform::UserDefaults;

namespace {
// Run as a child process: "write" stores values and quits without calling
// synchronize(); "read" prints what it finds.
int childMain(const QString &mode)
{
    auto &defaults = UserDefaults::suite("restart");
    if (mode == "write") {
        defaults.setString("name", "Tavelune");
        defaults.setInteger("count", 7);
        defaults.setDate("when", QDateTime(QDate(2024, 5, 1), QTime(12, 30, 5, 123), Qt::UTC));
        // The length is given because the data begins with a NUL byte, where a plain C string
        // would end.
        defaults.setData("blob", QByteArray("\x00\x01\xff", 3));
        return 0;
    }
    const auto when = defaults.date("when");
    const auto blob = defaults.data("blob");
    // A missing string, date or blob prints as "-" and a missing number as 0, so a lost value
    // shows up in the parent's comparison.
    QTextStream(stdout) << defaults.string("name").value_or("-") << ' ' << defaults.integer("count") << ' '
                        << (when ? when->toString(Qt::ISODateWithMs) : "-") << ' '
                        << (blob ? QString::fromLatin1(blob->toHex()) : "-");
    return 0;
}
// With test mode on, Qt places this under a separate test folder, so the user's own settings are
// not touched.
QString configDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tavelune";
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Gives an empty string when the file is missing, is not a JSON object or lacks the key, which
// matches none of the values the tests expect.
QString storedValue(const QString &path, const QString &key)
{
    return QJsonDocument::fromJson(readFile(path)).object().value(key).toString();
}

// Takes from this thread the right to pass over file modes, so that a file of
// mode 000 is unreadable to the test as it is to a user other than root.
class WithoutFileModeOverride
{
public:
    // Clears the two rights from the effective set only. They stay in the permitted set, which is
    // what lets the destructor raise them again.
    WithoutFileModeOverride()
    {
        ::syscall(SYS_capget, &m_header, m_saved);
        // This version of the interface splits the capabilities over two 32-bit halves. Both
        // rights handled here have numbers below 32, so only the first half changes.
        __user_cap_data_struct reduced[2] = { m_saved[0], m_saved[1] };
        reduced[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        ::syscall(SYS_capset, &m_header, reduced);
    }
    ~WithoutFileModeOverride() { ::syscall(SYS_capset, &m_header, m_saved); }

private:
    // A process id of 0 means the calling thread.
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    // Filled by the constructor and written back unchanged by the destructor.
    __user_cap_data_struct m_saved[2] {};
};

} // namespace

class tst_UserDefaults : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void typedValues();
    void survivesRestart();
    void corruptFileIsMovedAside();
    void oddEntryAtThePath_data();
    void oddEntryAtThePath();
    void hostileDocuments_data();
    void hostileDocuments();
    void numbersOutOfRange_data();
    void numbersOutOfRange();
    void eachFailedWriteCallKeepsTheFile_data();
    void eachFailedWriteCallKeepsTheFile();
};

void tst_UserDefaults::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_UserDefaults::typedValues()
{
    auto &d = UserDefaults::standard();
    QVERIFY(!d.string("missing"));
    QCOMPARE(d.integer("missing"), 0);
    QVERIFY(!d.boolValue("missing"));

    d.setString("s", "text");
    d.setBool("b", true);
    d.setInteger("i", -12);
    d.setDouble("f", 2.5);
    d.set("list", QVariantList { 1, "two" });
    d.set("dict", QVariantMap { { "k", 3 } });
    QCOMPARE(d.string("s").value(), QString("text"));
    QVERIFY(d.boolValue("b"));
    QCOMPARE(d.integer("i"), -12);
    // A stored fraction can be read as an integer and loses its fractional part: 2.5 gives 2.
    QCOMPARE(d.integer("f"), 2);
    QCOMPARE(d.doubleValue("f"), 2.5);
    QCOMPARE(d.array("list").value(), (QVariantList { 1, "two" }));
    QCOMPARE(d.dictionary("dict").value().value("k").toInt(), 3);
    // A getter does not convert between unlike types: text is no data, and a list is no
    // dictionary.
    QVERIFY(!d.data("s"));
    QVERIFY(!d.dictionary("list"));

    d.removeObject("s");
    QVERIFY(!d.contains("s"));
    QVERIFY(d.synchronize());
    QVERIFY(QFile::exists(d.filePath()));
}

void tst_UserDefaults::survivesRestart()
{
    // The test starts its own binary, so the values pass through a real process exit and a real
    // start.
    const QString self = QCoreApplication::applicationFilePath();
    QProcess writer;
    writer.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    writer.start(self, { "--child", "write" });
    // The writer must be gone before the reader starts, since it saves without an explicit
    // synchronize().
    QVERIFY(writer.waitForFinished(30000));
    QCOMPARE(writer.exitCode(), 0);

    QProcess reader;
    reader.start(self, { "--child", "read" });
    QVERIFY(reader.waitForFinished(30000));
    // The milliseconds of the date and the NUL and 0xff bytes of the blob must all survive the
    // trip through JSON.
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()),
             QString("Tavelune 7 2024-05-01T12:30:05.123Z 0001ff"));
}

void tst_UserDefaults::corruptFileIsMovedAside()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tavelune";
    QVERIFY(QDir().mkpath(dir));
    QFile bad(dir + "/broken.json");
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("{ not json");
    bad.close();

    auto &d = UserDefaults::suite("broken");
    QVERIFY(d.keys().isEmpty());
    // The end of the name varies, hence the pattern. The bad file has been moved by the time the
    // suite has been asked for its keys.
    const QStringList aside = QDir(dir).entryList({ "broken.json.corrupt-*" });
    QCOMPARE(aside.size(), 1);
    QFile kept(dir + "/" + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("{ not json"));

    d.setString("fresh", "yes");
    QVERIFY(d.synchronize());
    // Saving again puts a good file at the path and sets nothing further aside.
    QCOMPARE(QDir(dir).entryList({ "broken.json.corrupt-*" }).size(), 1);
}

void tst_UserDefaults::oddEntryAtThePath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("aside"); // what is found under the second name; empty: nothing moved
    QTest::newRow("FIFO") << "FIFO"
                          << "fifo";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero"
                                       << "link";
    QTest::newRow("link to a settings file") << "link to a settings file"
                                             << "link";
    QTest::newRow("dangling link") << "dangling link"
                                   << "link";
    QTest::newRow("sparse 2 GB file") << "sparse 2 GB file"
                                      << "file";
    QTest::newRow("folder") << "folder"
                            << "folder";
    QTest::newRow("damaged JSON") << "damaged JSON"
                                  << "file";
    QTest::newRow("JSON array") << "JSON array"
                                << "file";
    QTest::newRow("unreadable file") << "unreadable file"
                                     << "";
}

// Anything at the path but a readable settings file is moved aside as it is and
// the store starts from the defaults; a file it cannot read is never replaced.
void tst_UserDefaults::oddEntryAtThePath()
{
    QFETCH(QString, kind);
    QFETCH(QString, aside);
    // The function runs once for each data row; the static counter gives every row its own file
    // and suite, such as odd-0 and odd-1.
    static int row = 0;
    const QString name = QStringLiteral("odd-%1").arg(row++);
    const QString dir = configDir();
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + u'/' + name + ".json";
    const QByteArray encoded = QFile::encodeName(path);
    const QString elsewhere = dir + "/elsewhere-" + name;
    const QByteArray theirs = R"({"kept": "yes"})";
    if (kind == "FIFO") {
        // Opening a FIFO for reading blocks until someone writes, so the store has to look at the
        // kind of entry before it reads.
        QCOMPARE(::mkfifo(encoded.constData(), 0600), 0);
    } else if (kind == "link to /dev/zero") {
        // Reading this device never reaches an end, so reading until the end of the file would not
        // return.
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "link to a settings file") {
        writeFile(elsewhere, theirs);
        QVERIFY(QFile::link(elsewhere, path));
    } else if (kind == "dangling link") {
        QVERIFY(QFile::link(dir + "/nowhere", path));
    } else if (kind == "sparse 2 GB file") {
        QFile sparse(path);
        // 2 << 30 is 2,147,483,648 bytes. Resizing leaves a hole, so the file takes up almost no
        // disk space.
        QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(2) << 30));
    } else if (kind == "folder") {
        // The inner folder makes this one non-empty, so it cannot simply be removed and has to be
        // moved with its contents.
        QVERIFY(QDir().mkpath(path + "/inside"));
    } else if (kind == "damaged JSON") {
        writeFile(path, R"({"cut": "in ha)");
    } else if (kind == "JSON array") {
        writeFile(path, "[1, 2]");
    } else {
        // The content is good and only the mode stands in the way, so replacing the file would
        // destroy settings that are still valid.
        writeFile(path, theirs);
        QCOMPARE(::chmod(encoded.constData(), 0), 0);
    }
    struct stat before;
    // lstat() does not follow links, so for a link this records the link itself and works even
    // when it dangles.
    QCOMPARE(::lstat(encoded.constData(), &before), 0);

    // The test also fails if this warning does not come, so the user is told why nothing is saved.
    if (aside.isEmpty())
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("^cannot read defaults file .*/" + name + "\\.json \\(.+\\)"));
    bool written = false;
    {
        // Root could read a file of mode 000, so without this the unreadable row would not test
        // anything. The block covers the first suite() call, where the file is read, and the save.
        WithoutFileModeOverride asAUser;
        auto &defaults = UserDefaults::suite(name);
        QVERIFY(defaults.keys().isEmpty());
        defaults.setString("fresh", "yes");
        // The store works in memory even when its file can be neither read nor replaced.
        QCOMPARE(defaults.string("fresh"), QStringLiteral("yes"));
        written = defaults.synchronize();
    }

    // The System flag is needed because QDir otherwise leaves out FIFOs and dangling links.
    const QStringList moved
        = QDir(dir).entryList({ name + ".json.corrupt-*" }, QDir::AllEntries | QDir::System | QDir::Hidden);
    struct stat now;
    if (aside.isEmpty()) {
        QVERIFY(moved.isEmpty());
        QVERIFY(!written);
        QCOMPARE(::lstat(encoded.constData(), &now), 0);
        // The same inode means the file is still the original one, not a new file with the same
        // name.
        QCOMPARE(now.st_ino, before.st_ino);
        // Made readable again so that its content can be compared.
        QCOMPARE(::chmod(encoded.constData(), 0600), 0);
        QCOMPARE(readFile(path), theirs);
        return;
    }
    QCOMPARE(moved.size(), 1);
    QCOMPARE(::lstat(QFile::encodeName(dir + u'/' + moved.first()).constData(), &now), 0);
    // A rename keeps the inode, so a match shows that the entry itself was moved, not copied.
    QCOMPARE(now.st_ino, before.st_ino);
    const QString type = S_ISFIFO(now.st_mode) ? "fifo"
        : S_ISLNK(now.st_mode)                 ? "link"
        : S_ISDIR(now.st_mode)                 ? "folder"
        : S_ISREG(now.st_mode)                 ? "file"
                                               : "other";
    QCOMPARE(type, aside);
    QVERIFY(written);
    // isFile() follows links, so the second check is needed to show that a real file now stands at
    // the path.
    QVERIFY(QFileInfo(path).isFile() && !QFileInfo(path).isSymLink());
    QCOMPARE(storedValue(path, "fresh"), QStringLiteral("yes"));
    // The save must not have gone through the link into the file it pointed to.
    if (kind == "link to a settings file")
        QCOMPARE(readFile(elsewhere), theirs);
}

void tst_UserDefaults::hostileDocuments_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<bool>("movedAside");
    QTest::addColumn<int>("keys"); // read when not moved aside
    // The brackets balance, but the nesting is deeper than Qt's JSON parser accepts.
    QTest::newRow("nested 10,000 deep")
        << "{\"a\": " + QByteArray(10000, '[') + QByteArray(10000, ']') + "}" << true << 0;
    // The bytes 0xff and 0xfe never occur in UTF-8.
    QTest::newRow("invalid UTF-8") << QByteArray("{\"a\": \"\xff\xfe\"}") << true << 0;
    // The length is given because the text would otherwise be cut off at the NUL.
    QTest::newRow("NUL byte") << QByteArray("{\"a\": \"x\0y\"}", 13) << true << 0;
    // The number is well formed, but far above the largest double, which is about 1.8e308.
    QTest::newRow("number out of range") << QByteArray("{\"n\": 1e999}") << true << 0;
    // This row and the next are sound JSON, so the file stays and the key is listed; only the
    // typed content is bad.
    QTest::newRow("date that does not parse") << QByteArray(R"({"t": {"$date": "yesterday"}})") << false << 1;
    QTest::newRow("data that is not Base64") << QByteArray(R"({"d": {"$data": "!!!*"}})") << false << 1;
    QByteArray many = "{";
    // A comma goes before each pair but the first, so the text begins {"k0": 0,"k1": 1.
    for (int i = 0; i < 100000; ++i)
        many += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\": " + QByteArray::number(i);
    QTest::newRow("100,000 keys") << many + "}" << false << 100000;
}

// Whatever the document holds, the store reads it or moves it aside whole, and
// every getter answers with a value of its type or none.
void tst_UserDefaults::hostileDocuments()
{
    QFETCH(QByteArray, document);
    QFETCH(bool, movedAside);
    QFETCH(int, keys);
    static int row = 0;
    const QString name = QStringLiteral("hostile-%1").arg(row++);
    QVERIFY(QDir().mkpath(configDir()));
    writeFile(configDir() + u'/' + name + ".json", document);
    auto &d = UserDefaults::suite(name);
    const QStringList aside = QDir(configDir()).entryList({ name + ".json.corrupt-*" });
    QCOMPARE(aside.size(), movedAside ? 1 : 0);
    if (movedAside) {
        // The file set aside holds every byte of the original, so nothing the user had is lost.
        QCOMPARE(readFile(configDir() + u'/' + aside.first()), document);
        QVERIFY(d.keys().isEmpty());
        return;
    }
    QCOMPARE(d.keys().size(), keys);
    // Ten keys are enough and keep the row with 100,000 keys quick. A date must be absent or
    // valid; for the other getters it is enough that they return.
    for (const QString &key : d.keys().mid(0, 10)) {
        QVERIFY(!d.date(key) || d.date(key)->isValid());
        (void)d.integer(key);
        (void)d.doubleValue(key);
        (void)d.data(key);
        (void)d.string(key);
    }
}

void tst_UserDefaults::numbersOutOfRange_data()
{
    QTest::addColumn<double>("stored");
    QTest::addColumn<qint64>("integer");
    QTest::addColumn<double>("number");
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("whole") << 7.0 << qint64(7) << 7.0;
    // The fraction is cut towards zero: -2.5 gives -2, not -3.
    QTest::newRow("fraction is cut") << -2.5 << qint64(-2) << -2.5;
    QTest::newRow("8.9e28") << 8.9e28 << qint64(0) << 8.9e28;
    // 2^63 is one more than the largest qint64, and in C++ converting such a double to an integer
    // is undefined, so the range must be checked first.
    QTest::newRow("2^63") << 9223372036854775808.0 << qint64(0) << 9223372036854775808.0;
    // Doubles just below 2^63 lie 1024 apart, so this is 2^63 - 1024, the largest one that still
    // fits.
    QTest::newRow("largest below 2^63")
        << 9223372036854774784.0 << qint64(9223372036854774784) << 9223372036854774784.0;
    // The range is not symmetric: -2^63 is exactly the smallest qint64 and is kept.
    QTest::newRow("-2^63") << -9223372036854775808.0 << min << -9223372036854775808.0;
    // Below -2^63 doubles lie 2048 apart, so this is the first one that no longer fits.
    QTest::newRow("below -2^63") << -9223372036854777856.0 << qint64(0) << -9223372036854777856.0;
    // JSON has no form for infinity or NaN, so these read as 0 even when asked for as doubles.
    QTest::newRow("infinity") << inf << qint64(0) << 0.0;
    QTest::newRow("minus infinity") << -inf << qint64(0) << 0.0;
    QTest::newRow("NaN") << std::nan("") << qint64(0) << 0.0;
}

// A stored number that is no integer of the range reads as the default, as a
// value of another type does.
void tst_UserDefaults::numbersOutOfRange()
{
    QFETCH(double, stored);
    QFETCH(qint64, integer);
    QFETCH(double, number);
    auto &d = UserDefaults::standard();
    // The first half reads the value back from memory; the second goes through a planted file.
    d.setDouble("number", stored);
    QCOMPARE(d.integer("number"), integer);
    QCOMPARE(d.doubleValue("number"), number);

    // As read back from the file, where every number is a double.
    static int row = 0;
    const QString name = QStringLiteral("numbers-%1").arg(row++);
    QVERIFY(QDir().mkpath(configDir()));
    if (std::isfinite(stored)) {
        // 17 significant digits are enough to get exactly the same double back, which matters for
        // the rows next to the limits.
        writeFile(configDir() + u'/' + name + ".json",
            QByteArray("{\"number\": ") + QByteArray::number(stored, 'g', 17) + "}");
        QCOMPARE(UserDefaults::suite(name).integer("number"), integer);
    }
}

void tst_UserDefaults::eachFailedWriteCallKeepsTheFile_data()
{
    QTest::addColumn<int>("error");
    QTest::newRow("ENOSPC") << ENOSPC;
    QTest::newRow("EIO") << EIO;
}

// Fails the first, second, ... system call of a write: the file holds the old
// settings or the new ones, whole, and a failed write is made by the next one.
void tst_UserDefaults::eachFailedWriteCallKeepsTheFile()
{
    QFETCH(int, error);
    // Each error code has its own suite, so the second row does not start from the first one's
    // file.
    auto &d = UserDefaults::suite(QStringLiteral("faults-%1").arg(error));
    d.setString("value", "0");
    QVERIFY(d.synchronize());
    int call = 0;
    // Each round fails one call further on. In round 0 the file holds "0" and "1" is being saved;
    // the save at the end of the round leaves "1", which is the old value of round 1. The loop
    // ends once a save finishes before the chosen call is reached.
    for (;; ++call) {
        const QString before = QString::number(call);
        const QString after = QString::number(call + 1);
        d.setString("value", after);
        bool failed = false;
        {
            FailingSystemCalls failing(call, error);
            d.synchronize();
            failed = failing.failed();
        }
        // Read after the block has ended, so the failure cannot strike the test's own file calls.
        const QString stored = storedValue(d.filePath(), "value");
        QVERIFY2(stored == before || stored == after,
            qPrintable(QStringLiteral("call %1: %2").arg(call).arg(stored)));
        // The value is not set again: a store whose save failed must remember that it still has
        // something to write.
        QVERIFY(d.synchronize());
        QCOMPARE(storedValue(d.filePath(), "value"), after);
        if (!failed)
            break;
    }
    // Guards the test itself: if no failure were ever injected, the loop would end in round 0
    // having checked nothing.
    QVERIFY2(call >= 5, "every call of the write was walked");
}

// Written out instead of using a QTest macro, because the child mode has to be handled before
// QTest sees the arguments.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Set here as well as in initTestCase(), which does not run in a child; parent and child must
    // use the same folder.
    QStandardPaths::setTestModeEnabled(true);
    const QStringList args = app.arguments();
    // The three arguments are the program, --child and the mode. Anything else is left to QTest,
    // so its usual options still work.
    if (args.size() == 3 && args[1] == "--child")
        return childMain(args[2]);
    tst_UserDefaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_UserDefaults.moc"
