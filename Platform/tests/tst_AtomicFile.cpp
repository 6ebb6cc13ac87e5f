/*
 * Checks that an atomic file write either puts the full new content in place or leaves the old
 * entry alone, and that no temporary files stay behind. Failures are brought about in several
 * ways, from injected errors at successive system calls to a file-size limit in a child process
 * and a tiny mounted disk. Each test works in its own temporary folder and then looks at content,
 * permissions or the folder's listing through the small helpers at the top.
 */
#include "Platform/AtomicFile.h"
#include "TestSupport/FailingSystemCalls.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace AtomicFile = Platform::AtomicFile;

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

mode_t permissionsOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

QStringList entries(const QString &folder)
{
    // Hidden entries bring up temporary files with a leading dot, and System is needed for
    // dangling links to be listed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Runs the write in a child whose file-size limit is `limit` bytes, and
// returns whether the child saw it succeed.
bool writeUnderSizeLimit(const QString &path, const QByteArray &bytes, rlim_t limit)
{
    // The limit applies to a whole process, so a child takes it and the test itself can go on
    // writing.
    const pid_t child = ::fork();
    if (child == 0) {
        // By default this signal kills the process; ignored, the oversized write returns an error
        // instead.
        std::signal(SIGXFSZ, SIG_IGN);
        const struct rlimit rl
        {
            limit, limit
        };
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(AtomicFile::write(path, bytes) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

class tst_AtomicFile : public QObject
{
    Q_OBJECT
private slots:
    void replacesAndKeepsPermissions();
    void eachFailedCallKeepsTheOldFile_data();
    void eachFailedCallKeepsTheOldFile();
    void fileSizeLimitIsReported();
    void fullDiskIsReported();
    void linkIsReplacedNotFollowed();
    void withoutOverwritingRefusesAnExistingEntry();
    void leftoversOfDeadWritesAreRemoved();
};

void tst_AtomicFile::replacesAndKeepsPermissions()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("a.json");
    QVERIFY(AtomicFile::write(path, "one", { .permissions = 0600 }));
    QCOMPARE(contentOf(path), QByteArray("one"));
    QCOMPARE(permissionsOf(path), mode_t(0600));
    // This mode differs from the first one, so the second write shows that permissions are taken
    // from the file being replaced.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
    QVERIFY(AtomicFile::write(path, "two"));
    QCOMPARE(contentOf(path), QByteArray("two"));
    QCOMPARE(permissionsOf(path), mode_t(0640));
    QCOMPARE(entries(tmp.path()), QStringList { "a.json" });
}

void tst_AtomicFile::eachFailedCallKeepsTheOldFile_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("withoutOverwriting");
    for (const auto &[name, error] :
        { std::pair { "ENOSPC", ENOSPC }, { "EIO", EIO }, { "EDQUOT", EDQUOT } }) {
        QTest::addRow("replace, %s", name) << error << false;
        QTest::addRow("without overwriting, %s", name) << error << true;
    }
}

void tst_AtomicFile::eachFailedCallKeepsTheOldFile()
{
    QFETCH(int, error);
    QFETCH(bool, withoutOverwriting);
    const QByteArray old = "old content";
    const QByteArray fresh(40000, 'n'); // more than one buffer's worth
    // Each round starts with a new folder and makes a later call fail. The first round in which
    // the failure is not reached means the write ran through, and ends the loop.
    for (int call = 0;; ++call) {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("f.json");
        if (!withoutOverwriting)
            put(path, old);
        AtomicFile::Result result;
        bool failed = false;
        {
            // The block ends the injection before the checks below make system calls of their own.
            FailingSystemCalls failing(call, error);
            result = AtomicFile::write(path, fresh, { .withoutOverwriting = withoutOverwriting });
            failed = failing.failed();
        }
        if (!failed) {
            QVERIFY(result);
            QVERIFY2(call >= 5, "every call of a write is walked");
            break;
        }
        const QString at = QStringLiteral("call %1").arg(call);
        QVERIFY2(!result, qPrintable(at));
        QCOMPARE(result.error().code, error);
        // Only the folder's sync can fail after the new content is in place.
        const QByteArray now = contentOf(path);
        const QByteArray before = withoutOverwriting ? QByteArray("<missing>") : old;
        QVERIFY2(now == before || now == fresh, qPrintable(at));
        // No entry may remain when a write to a new name left nothing there; otherwise there is
        // exactly one, old or new. A leftover temporary file would raise the count.
        QCOMPARE(entries(tmp.path()).size(), now == before && withoutOverwriting ? 0 : 1);
    }
}

void tst_AtomicFile::fileSizeLimitIsReported()
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("f.json");
    put(path, "small and good");
    // 5000 bytes exceed the limit of 4096 and the 4000 written later fit, so both outcomes are
    // seen under the same limit.
    QVERIFY(!writeUnderSizeLimit(path, QByteArray(5000, 'x'), 4096));
    QCOMPARE(contentOf(path), QByteArray("small and good"));
    QCOMPARE(entries(tmp.path()), QStringList { "f.json" });
    QVERIFY(writeUnderSizeLimit(path, QByteArray(4000, 'x'), 4096));
    QCOMPARE(contentOf(path), QByteArray(4000, 'x'));
}

void tst_AtomicFile::fullDiskIsReported()
{
    QTemporaryDir tmp;
    if (::mount("tmpfs", QFile::encodeName(tmp.path()).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("mounting a small tmpfs needs root");
    const QString path = tmp.filePath("f.json");
    // Written after the mount, as a file put there before would be hidden by it. These four bytes
    // fit in 64 KiB; the 200000 below cannot.
    put(path, "good");
    const auto result = AtomicFile::write(path, QByteArray(200000, 'x'));
    QVERIFY(!result);
    QCOMPARE(result.error().code, ENOSPC);
    QCOMPARE(contentOf(path), QByteArray("good"));
    QCOMPARE(entries(tmp.path()), QStringList { "f.json" });
    QVERIFY(::umount(QFile::encodeName(tmp.path()).constData()) == 0);
}

void tst_AtomicFile::linkIsReplacedNotFollowed()
{
    QTemporaryDir tmp;
    put(tmp.filePath("target"), "kept");
    QVERIFY(QFile::link(tmp.filePath("target"), tmp.filePath("f.json")));
    QVERIFY(AtomicFile::write(tmp.filePath("f.json"), "new"));
    QCOMPARE(contentOf(tmp.filePath("target")), QByteArray("kept"));
    QVERIFY(!QFileInfo(tmp.filePath("f.json")).isSymLink());
    QCOMPARE(contentOf(tmp.filePath("f.json")), QByteArray("new"));
}

void tst_AtomicFile::withoutOverwritingRefusesAnExistingEntry()
{
    QTemporaryDir tmp;
    // The link's target does not exist, so a check that follows links would find the name free;
    // the link itself must count as an entry.
    QVERIFY(QFile::link(tmp.filePath("nowhere"), tmp.filePath("dangling")));
    const auto result = AtomicFile::write(tmp.filePath("dangling"), "x", { .withoutOverwriting = true });
    QVERIFY(!result);
    QCOMPARE(result.error().code, EEXIST);
    QVERIFY(!QFileInfo::exists(tmp.filePath("nowhere")));
    QCOMPARE(entries(tmp.path()), QStringList { "dangling" });
}

void tst_AtomicFile::leftoversOfDeadWritesAreRemoved()
{
    QTemporaryDir tmp;
    put(tmp.filePath(".f.json.tmp-AbCd1234"), "dead");
    put(tmp.filePath(".incoming-Ab12Cd"), "dead");
    put(tmp.filePath(".f.json.tmp-Live5678"), "in progress");
    put(tmp.filePath("f.json"), "kept");
    put(tmp.filePath(".hidden.tmp-short"), "kept");
    const int live = ::open(QFile::encodeName(tmp.filePath(".f.json.tmp-Live5678")).constData(), O_RDONLY);
    // flock() locks belong to the open file, not to the process, so the lock held here also shuts
    // out another open of the same file within this test.
    QVERIFY(live >= 0 && ::flock(live, LOCK_EX) == 0);
    // The two unlocked files with temporary names go; the locked one, the one with the short
    // ending and f.json stay.
    QCOMPARE(AtomicFile::removeLeftovers(tmp.path()), 2);
    QCOMPARE(entries(tmp.path()), (QStringList { ".f.json.tmp-Live5678", ".hidden.tmp-short", "f.json" }));
    ::close(live);
}

QTEST_GUILESS_MAIN(tst_AtomicFile)
#include "tst_AtomicFile.moc"
