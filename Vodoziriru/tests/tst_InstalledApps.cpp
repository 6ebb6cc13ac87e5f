/*
 * Checks how applications are found for a MIME type or URL scheme, and how files and links are
 * handed to them. The XDG variables are first pointed at a temporary home and fixture folders, and
 * the later lookups read that environment. Launch tests install desktop entries whose program
 * records its arguments in a file under m_out, then poll that file. Qt Test runs the private slots
 * in declaration order, and state carries over: notes.txt is written by one test and named again
 * by later ones, and the pools remember errors between tests.
 */
#include "Vodoziriru/Files/FS.h"

#include "TestSupport/WriteFile.h"
#include "Vodoziriru/Files/FSstr.h"
#include "Vodoziriru/Files/FSurl.h"
#include "Vodoziriru/Flow/Pool.h"
#include "Vodoziriru/Flow/PoolID.h"
#include "Vodoziriru/System/MacApp.h"
#include "Vodoziriru/System/MimeApps.h"
#include "Vodoziriru/System/WebBrowser.h"
#include "Vodoziriru/System/Workspace.h"

#include "TestSupport/TestSupport.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Vodoziriru;
using namespace Qt::StringLiterals;

using TestSupport::writeFile;

namespace {

// A file that can't be opened gives an empty list, so QTRY_COMPARE can poll for output that a
// launched program has yet to write. Empty lines are dropped, so an empty argument would not show
// here.
QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QStringList ids(const QList<DesktopEntry> &entries)
{
    QStringList out;
    for (const DesktopEntry &e : entries)
        out += e.id;
    return out;
}

// Reduces each URL to its file name, so expectations don't depend on where the fixtures or the
// temporary home lie. Order is kept, because precedence is what the callers compare.
QStringList names(const QList<QUrl> &apps)
{
    QStringList out;
    for (const QUrl &app : apps)
        out += QFileInfo(app.toLocalFile()).fileName();
    return out;
}

} // namespace

// Stands in for the desktop's file viewer on the session bus.
class FakeFileViewer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public slots:
    // Appends, so a second call would show up as an extra entry in the comparison.
    void ShowItems(const QStringList &uris, const QString &) { shown += uris; }
};

class tst_InstalledApps : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void associationsFollowPrecedence_data();
    void associationsFollowPrecedence();
    void macAppListAndFinder();
    void browsersFilterAndMain();
    void launchPassesArgumentsWithoutShell();
    void openFailures();
    void finderRevealsTheFile();

private:
    QString recorder(const QString &name, const QString &codes, const QByteArray &extra = {});
    QString m_home;
    QString m_out;
    // Deletes the temporary tree when the test object is destroyed.
    QTemporaryDir m_root;
};

void tst_InstalledApps::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    // The MIME database of the system, alone in a data folder of its own, so
    // that no installed application shows up.
    const QString mimeOnly = m_root.filePath(u"mime-only"_s);
    QDir().mkpath(mimeOnly);
    // Must run before XDG_DATA_DIRS is replaced below, since it searches the real folders. The two
    // usual folders stand in when the variable is unset.
    for (const QString &dir :
        qEnvironmentVariable("XDG_DATA_DIRS", u"/usr/local/share:/usr/share"_s).split(u':')) {
        // Only the first folder with a MIME cache is linked; a second link of the same name could
        // not be created.
        if (QFileInfo::exists(dir + u"/mime/mime.cache"_s)) {
            QVERIFY(QFile::link(dir + u"/mime"_s, mimeOnly + u"/mime"_s));
            break;
        }
    }
    m_home = m_root.filePath(u"home"_s);
    qputenv("XDG_DATA_HOME", (m_home + u"/data"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home + u"/config"_s).toUtf8());
    // The fixtures come first, then the folder that holds nothing but MIME data.
    qputenv("XDG_DATA_DIRS", (TAVELUNE_FIXTURE(u"apps/system"_s) + u':' + mimeOnly).toUtf8());
    qputenv("XDG_CONFIG_DIRS", TAVELUNE_FIXTURE(u"apps/xdg"_s).toUtf8());
    // This variable selects desktop-specific association lists, so leaving it set would make
    // results depend on the desktop that runs the tests.
    qunsetenv("XDG_CURRENT_DESKTOP");
    // The user's own choices behind the "user choices" row: missing.desktop has no entry and is
    // passed over for textedit.desktop, browser.desktop is added, and oldedit.desktop is taken
    // away.
    writeFile(m_home + u"/config/mimeapps.list"_s,
        "[Default Applications]\ntext/plain=missing.desktop;textedit.desktop;\n"
        "[Added Associations]\ntext/plain=browser.desktop;\n"
        "[Removed Associations]\ntext/plain=oldedit.desktop;\n");
    m_out = m_root.filePath(u"out"_s);
    QDir().mkpath(m_out);
}

// A desktop entry of the user's whose program writes its arguments to a file.
QString tst_InstalledApps::recorder(const QString &name, const QString &codes, const QByteArray &extra)
{
    // m_home/data is XDG_DATA_HOME, so the entry lands in the user's applications folder. It names
    // no MIME type unless extra adds one.
    const QString path = m_home + u"/data/applications/"_s + name + u".desktop"_s;
    // The script's first argument is the file to write, and the expanded field codes follow. For
    // "many" with "--files %F" the output goes to m_out/many and starts with the line --files. All
    // three values are substituted in one pass, so a percent sign inside a value is not taken for
    // a placeholder.
    const QString exec = u"/bin/sh \"%1\" \"%2\" %3"_s.arg(
        TAVELUNE_FIXTURE(u"apps/record-args.sh"_s), m_out + u'/' + name, codes);
    writeFile(path,
        "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=" + exec.toUtf8() + "\n"
            + extra);
    return path;
}

void tst_InstalledApps::associationsFollowPrecedence_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QStringList>("all");
    // The user's default wins over the system's; a missing default is passed
    // over; an added association comes before the entries' own lists; a
    // removed one is gone; a hidden entry is not installed.
    QTest::newRow("user choices") << u"text/plain"_s << u"textedit.desktop"_s
                                  << QStringList { u"textedit.desktop"_s, u"browser.desktop"_s,
                                         u"notes.desktop"_s };
    // A subtype's own application first, then those of its parent type.
    QTest::newRow("parent type") << u"text/x-csrc"_s << u"codeview.desktop"_s
                                 << QStringList { u"codeview.desktop"_s, u"browser.desktop"_s,
                                        u"notes.desktop"_s, u"textedit.desktop"_s };
    // The config folders' default comes before the data folders' one.
    QTest::newRow("scheme handler") << u"x-scheme-handler/https"_s << u"browser.desktop"_s
                                    << QStringList { u"browser.desktop"_s, u"folx.desktop"_s,
                                           u"folx5.desktop"_s };
    // No default and no candidates: the test then compares the id of a default-constructed entry
    // with an empty string.
    QTest::newRow("nobody") << u"application/x-nobody"_s << QString() << QStringList();
}

void tst_InstalledApps::associationsFollowPrecedence()
{
    QFETCH(QString, mimeType);
    QFETCH(QString, preferred);
    QFETCH(QStringList, all);
    QCOMPARE(MimeApps::defaultApplication(mimeType).value_or(DesktopEntry {}).id, preferred);
    QCOMPARE(ids(MimeApps::applications(mimeType)), all);
}

void tst_InstalledApps::macAppListAndFinder()
{
    writeFile(m_out + u"/notes.txt"_s, "hello\n");
    const QUrl text = QUrl::fromLocalFile(m_out + u"/notes.txt"_s);
    // The flag decides whether the file viewer is added. With false, the list has just the three
    // applications associated with plain text.
    const QList<MacApp> apps = MacApp::list(text, false);
    QCOMPARE(names(Workspace::urlsForApplications(text)),
        (QStringList { u"textedit.desktop"_s, u"browser.desktop"_s, u"notes.desktop"_s }));
    QCOMPARE(apps.size(), 3);
    QCOMPARE(apps[0],
        (MacApp {
            QUrl::fromLocalFile(TAVELUNE_FIXTURE(u"apps/system/applications/textedit.desktop"_s)), text }));
    QCOMPARE(apps[0].id(), apps[0].appURL);
    QCOMPARE(apps[0].displayName(), u"Text Edit"_s);

    // The file viewer is the default application for folders.
    const QUrl finder = QUrl::fromLocalFile(TAVELUNE_FIXTURE(u"apps/system/applications/files.desktop"_s));
    QCOMPARE(MacApp::finderURL(), finder);
    const QUrl unknown = QUrl::fromLocalFile(m_out + u"/data.nobody-opens-this"_s);
    // Nothing is associated with this file, so the viewer is the only entry left.
    QCOMPARE(MacApp::list(unknown, true), (QList<MacApp> { MacApp { finder, unknown } }));
    // The three text applications plus the viewer.
    QCOMPARE(MacApp::list(text, true).size(), 4);
    // The viewer is not listed twice for a folder.
    const QUrl folder = QUrl::fromLocalFile(m_out);
    QCOMPARE(MacApp::list(folder, true), (QList<MacApp> { MacApp { finder, folder } }));
}

void tst_InstalledApps::browsersFilterAndMain()
{
    QStringList listed;
    for (const WebBrowser &b : WebBrowser::list())
        listed += b.displayName();
    // Same order as the "scheme handler" row: the default browser first, then the other handlers.
    QCOMPARE(listed, (QStringList { u"Browser"_s, u"Folx"_s, u"Folx 5"_s }));
    listed.clear();
    // Names are compared whole: "Folx 5" stays.
    for (const WebBrowser &b : WebBrowser::filteredList())
        listed += b.displayName();
    QCOMPARE(listed, (QStringList { u"Browser"_s, u"Folx 5"_s }));
    QCOMPARE(WebBrowser::appsToFilter().size(), 5);

    const WebBrowser main = WebBrowser::main();
    QCOMPARE(main.displayName(), u"Browser"_s);
    // A second PoolID of the same name must lead to the same pool object, not to an equal one.
    QCOMPARE(main.pool, Flow::PoolID { u"WebBrowser"_s }.pool());
    QVERIFY(main.pool);

    // Without any browser installed, the system's browser program.
    const QByteArray dataDirs = qgetenv("XDG_DATA_DIRS");
    // Drops the fixture applications but keeps the MIME data. The configured default still names
    // browser.desktop, whose entry can no longer be found.
    qputenv("XDG_DATA_DIRS", m_root.filePath(u"mime-only"_s).toUtf8());
    const WebBrowser fallback = WebBrowser::main();
    // Restored before any comparison, because a failing QCOMPARE returns at once and would leave
    // later tests without the fixtures.
    qputenv("XDG_DATA_DIRS", dataDirs);
    // Three browsers again shows that the lookup reads the environment anew on each call.
    QCOMPARE(WebBrowser::list().size(), 3);
    QCOMPARE(fallback.displayName(), u"x-www-browser"_s);
    QCOMPARE(fallback.pool, main.pool);
}

void tst_InstalledApps::launchPassesArgumentsWithoutShell()
{
    // Names that a shell would split, expand or run.
    const QString odd = m_out + u"/a b;$(touch pwned)'\".txt"_s;
    const QString other = m_out + u"/second `id`.txt"_s;
    writeFile(odd, "x");
    writeFile(other, "y");
    const QUrl oddUrl = QUrl::fromLocalFile(odd);
    const QUrl otherUrl = QUrl::fromLocalFile(other);

    const QUrl many = QUrl::fromLocalFile(recorder(u"many"_s, u"--files %F"_s));
    QVERIFY((MacApp { many, oddUrl }.open()->wait()));
    // The future covers the launch, while the script may write its file later, hence the polling.
    QTRY_COMPARE(readLines(m_out + u"/many"_s), (QStringList { u"--files"_s, odd }));
    QFile::remove(m_out + u"/many"_s);

    FS::openUrlWithApp(QList<QUrl> { oddUrl, otherUrl }, many);
    // %F takes both files in a single launch, so one output file holds the option and two paths.
    QTRY_COMPARE(readLines(m_out + u"/many"_s), (QStringList { u"--files"_s, odd, other }));
    QFile::remove(m_out + u"/many"_s);
    FSstr(other).openUrlWithApp(many);
    QTRY_COMPARE(readLines(m_out + u"/many"_s), (QStringList { u"--files"_s, other }));

    // A link goes as it is, lazily: nothing starts before the future is asked.
    const QUrl link(u"https://example.org/a?b=1&c=$(id)"_s);
    const QUrl single = QUrl::fromLocalFile(recorder(u"single"_s, u"%u"_s));
    // The link is passed as text here, and the future must stay idle until wait() is called.
    const auto opening = WebBrowser { Flow::PoolID { u"WebBrowser"_s }.pool(), single }.open(link.toString());
    QVERIFY(!opening->isInitiated());
    QVERIFY(opening->wait());
    QTRY_COMPARE(readLines(m_out + u"/single"_s), QStringList { link.toString(QUrl::FullyEncoded) });
    // The next launch expects the very same line, so a file left behind would let that comparison
    // pass without any launch.
    QFile::remove(m_out + u"/single"_s);
    FSurl(link).openUrlWithApp(single);
    QTRY_COMPARE(readLines(m_out + u"/single"_s), QStringList { link.toString(QUrl::FullyEncoded) });

    // An entry that asks for a terminal runs in the system's terminal emulator.
    const QString bin = m_root.filePath(u"bin"_s);
    // This substitute terminal does not run the command it is given; it records its own arguments
    // in m_out/terminal.
    writeFile(bin + u"/x-terminal-emulator"_s,
        "#!/bin/sh\nexec /bin/sh \"" + TAVELUNE_FIXTURE(u"apps/record-args.sh"_s).toUtf8() + "\" \""
            + m_out.toUtf8() + "/terminal\" \"$@\"\n");
    QFile::setPermissions(
        bin + u"/x-terminal-emulator"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // Placed first, so it wins over a terminal emulator installed on the machine.
    qputenv("PATH", bin.toUtf8() + ':' + path);
    const QUrl inTerminal = QUrl::fromLocalFile(recorder(u"console"_s, u"%f"_s, "Terminal=true\n"));
    const Result<void> started = Workspace::open({ otherUrl }, inTerminal);
    // Put back before the checks, which return from the test on failure.
    qputenv("PATH", path);
    QVERIFY(started);
    // The terminal gets -e followed by the entry's whole command with %f expanded, each part as a
    // separate argument.
    QTRY_COMPARE(readLines(m_out + u"/terminal"_s),
        (QStringList { u"-e"_s, u"/bin/sh"_s, TAVELUNE_FIXTURE(u"apps/record-args.sh"_s),
            m_out + u"/console"_s, other }));

    // The touch in the odd name has a relative path, so both the working directory and the output
    // folder are checked.
    QVERIFY(!QFile::exists(u"pwned"_s));
    QVERIFY(!QFile::exists(m_out + u"/pwned"_s));
}

void tst_InstalledApps::openFailures()
{
    const QUrl file = QUrl::fromLocalFile(m_out + u"/notes.txt"_s);
    const std::shared_ptr<Flow::Pool> macPool = Flow::PoolID { u"MacApp"_s }.pool();
    // Precondition for the check below: the launches made by earlier tests must not have left an
    // error in this pool.
    QVERIFY(!macPool->hasRecentError());
    const QUrl nowhere = QUrl::fromLocalFile(m_home + u"/data/applications/nowhere.desktop"_s);
    const Result<std::monostate> failed = MacApp { nowhere, file }.open()->wait();
    QVERIFY(!failed);
    QCOMPARE(failed.error().localizedDescription(), u"no application at "_s + nowhere.toLocalFile());
    // Polled, as the pool may note the error after the future has finished.
    QTRY_VERIFY(macPool->hasRecentError());

    // A browser's failure stays with its future.
    const WebBrowser browser { Flow::PoolID { u"WebBrowser"_s }.pool(), nowhere };
    QVERIFY(!browser.open(QUrl(u"https://example.org"_s))->wait());
    const auto notLink = browser.open(u"not a link"_s);
    // Text that is no URL gives a future that already holds its result, with no wait() needed.
    QVERIFY(notLink->result());
    QCOMPARE(notLink->maybeFailure()->localizedDescription(), u"can't convert to URL: not a link"_s);
    QVERIFY(!browser.pool->hasRecentError());

    // A target that a program could take for an option is refused.
    const QUrl single = QUrl::fromLocalFile(recorder(u"refused"_s, u"%u"_s));
    QVERIFY(!Workspace::open({ QUrl(u"--help"_s) }, single));
    QVERIFY(!Workspace::open({ QUrl::fromLocalFile(u"-rf"_s) }, single));
    // Neither refused call may have started the recorder.
    QVERIFY(!QFile::exists(m_out + u"/refused"_s));
    // A program that is not there.
    const QUrl broken = QUrl::fromLocalFile(m_home + u"/data/applications/broken.desktop"_s);
    // Unlike nowhere.desktop, this entry exists; what is missing is the program named in Exec.
    writeFile(broken.toLocalFile(), "[Desktop Entry]\nType=Application\nExec=/nonexistent/program %f\n");
    QVERIFY(!Workspace::open({ file }, broken));
}

void tst_InstalledApps::finderRevealsTheFile()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        QSKIP("no session bus");
    FakeFileViewer viewer;
    // Fails if another program on this session bus already owns the name, such as a running file
    // manager.
    QVERIFY(bus.registerService(u"org.freedesktop.FileManager1"_s));
    QVERIFY(bus.registerObject(u"/org/freedesktop/FileManager1"_s, &viewer, QDBusConnection::ExportAllSlots));
    const QUrl file = QUrl::fromLocalFile(m_out + u"/notes.txt"_s);
    // With the viewer as the application, the file is shown through the bus call.
    QVERIFY((MacApp { MacApp::finderURL(), file }.open()->wait()));
    // Polling also runs the event loop, which lets the incoming call reach the viewer.
    QTRY_COMPARE(viewer.shown, QStringList { file.toString() });
    bus.unregisterObject(u"/org/freedesktop/FileManager1"_s);
    bus.unregisterService(u"org.freedesktop.FileManager1"_s);
}

QTEST_GUILESS_MAIN(tst_InstalledApps)
#include "tst_InstalledApps.moc"
