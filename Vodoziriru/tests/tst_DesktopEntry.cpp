/*
 * Checks how DesktopEntry turns an Exec line into argument lists and how it finds entries in the
 * XDG data directories. The argument tests fill in the fields by hand and touch no files:
 * arguments() builds one command for at most one target, while commands() spreads several targets
 * over one or more commands. The lookup test writes its own .desktop files into a temporary tree
 * and points the XDG variables there, so applications installed on the machine play no part.
 */
#include "Vodoziriru/System/DesktopEntry.h"

#include "TestSupport/WriteFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Vodoziriru;
using namespace Qt::StringLiterals;

using TestSupport::writeFile;

class tst_DesktopEntry : public QObject
{
    Q_OBJECT
private slots:
    void execArguments_data();
    void execArguments();
    void commandsPerTarget_data();
    void commandsPerTarget();
    void lookupAlongDataDirs();
};

void tst_DesktopEntry::execArguments_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QUrl>("target");
    QTest::addColumn<QStringList>("args");
    // The path holds a space and characters that mean something to a shell. It must come out as
    // one unchanged argument.
    const QUrl file = QUrl::fromLocalFile(u"/tmp/a b;$(rm -rf ~).txt"_s);
    const QUrl link(u"https://example.org/?q=1&x=\"y\""_s);
    QTest::newRow("file code") << u"viewer --new %f"_s << file
                               << QStringList { u"viewer"_s, u"--new"_s, u"/tmp/a b;$(rm -rf ~).txt"_s };
    // %U passes the encoded URL, in which the double quotes have become %22, whereas %f above
    // passes a local path.
    QTest::newRow("url list code") << u"browser %U"_s << link
                                   << QStringList { u"browser"_s, u"https://example.org/?q=1&x=%22y%22"_s };
    // The raw string shows the line as it stands in a desktop file. Quotes keep "/opt/my app/run"
    // together, and the backslashes before the inner quotes and the dollar sign are removed. $HOME
    // stays as text and isn't expanded.
    QTest::newRow("quotes and escapes") << uR"("/opt/my app/run" "--title=\"x\" \$HOME" %u)"_s << link
                                        << QStringList { u"/opt/my app/run"_s, u"--title=\"x\" $HOME"_s,
                                               u"https://example.org/?q=1&x=%22y%22"_s };
    // %i turns into two arguments, --icon and the icon name, while %c is filled in within its
    // word. %% becomes a single percent sign, and %d disappears without leaving an empty argument.
    QTest::newRow("icon name path percent") << u"app %i --name=%c %k 100%% %d"_s << QUrl()
                                            << QStringList { u"app"_s, u"--icon"_s, u"app-icon"_s,
                                                   u"--name=App"_s, u"/apps/app.desktop"_s, u"100%"_s };
    // An Exec line without a code for files or URLs still gets the target, as its last argument.
    QTest::newRow("no code appends target")
        << u"player"_s << file << QStringList { u"player"_s, u"/tmp/a b;$(rm -rf ~).txt"_s };
    // With no target the code is removed altogether, so the program doesn't receive an empty
    // string.
    QTest::newRow("no target drops the code") << u"editor %F"_s << QUrl() << QStringList { u"editor"_s };
}

void tst_DesktopEntry::execArguments()
{
    QFETCH(QString, exec);
    QFETCH(QUrl, target);
    QFETCH(QStringList, args);
    DesktopEntry entry;
    // The codes %c, %i and %k take their values from name, icon and path.
    entry.exec = exec;
    entry.name = u"App"_s;
    entry.icon = u"app-icon"_s;
    entry.path = u"/apps/app.desktop"_s;
    QCOMPARE(entry.arguments(target).value(), args);

    // An unclosed quote makes the whole line fail, and no partial list is returned.
    entry.exec = u"\"unterminated %f"_s;
    QVERIFY(!entry.arguments(target));
    // Once %f is dropped for want of a target, no program is left to run, which counts as a
    // failure and not as an empty list.
    entry.exec = u"%f"_s;
    QVERIFY(!entry.arguments(QUrl()));
}

void tst_DesktopEntry::commandsPerTarget_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<QList<QStringList>>("commands");
    // A code for a single file gives each target its own command, and so does a line with no code.
    // %F and %U take the whole list at their place in one command, before any arguments that
    // follow.
    QTest::newRow("single code: one each")
        << u"viewer %f"_s << QList<QStringList> { { u"viewer"_s, u"/a"_s }, { u"viewer"_s, u"/b c"_s } };
    QTest::newRow("no code: one each")
        << u"player"_s << QList<QStringList> { { u"player"_s, u"/a"_s }, { u"player"_s, u"/b c"_s } };
    QTest::newRow("file list: one for all")
        << u"editor --new %F --end"_s
        << QList<QStringList> { { u"editor"_s, u"--new"_s, u"/a"_s, u"/b c"_s, u"--end"_s } };
    QTest::newRow("url list: one for all")
        << u"browser %U"_s << QList<QStringList> { { u"browser"_s, u"file:///a"_s, u"file:///b%20c"_s } };
}

void tst_DesktopEntry::commandsPerTarget()
{
    QFETCH(QString, exec);
    QFETCH(QList<QStringList>, commands);
    DesktopEntry entry;
    entry.exec = exec;
    const QList<QUrl> targets { QUrl::fromLocalFile(u"/a"_s), QUrl::fromLocalFile(u"/b c"_s) };
    QCOMPARE(entry.commands(targets).value(), commands);
    // No targets still means one command, so the program can be started on its own.
    QCOMPARE(entry.commands({}).value().size(), 1);
}

void tst_DesktopEntry::lookupAlongDataDirs()
{
    QTemporaryDir root;
    const QString home = root.filePath(u"home"_s);
    const QString system = root.filePath(u"system"_s);
    // Both variables must be set before the first lookup below.
    qputenv("XDG_DATA_HOME", home.toUtf8());
    qputenv("XDG_DATA_DIRS", system.toUtf8());
    // The same file name exists in both directories, and the home entry must win as a whole: its
    // single MIME type isn't merged with image/png from here.
    writeFile(system + u"/applications/viewer.desktop"_s,
        "[Desktop Entry]\nType=Application\nName=System Viewer\nExec=viewer "
        "%f\nMimeType=text/plain;image/png;\n");
    // Covers a comment ahead of the group, \s as an escaped space, a translated name beside the
    // plain one, and a later group whose Name must not replace the first.
    writeFile(home + u"/applications/viewer.desktop"_s,
        "# mine\n[Desktop Entry]\nType=Application\nName=My\\sViewer\nName[de]=Betrachter\nExec=viewer "
        "--mine "
        "%f\nIcon=viewer\nMimeType=text/plain;\n[Desktop Action new]\nName=Other\n");
    // A subdirectory becomes part of the id, with a dash for the slash: vendor/tool.desktop is
    // found as vendor-tool.desktop.
    writeFile(
        system + u"/applications/vendor/tool.desktop"_s, "[Desktop Entry]\nType=Application\nExec=tool\n");
    // Being hidden, naming a TryExec program that doesn't exist, or having no group header each
    // keeps an entry out of the list from all().
    writeFile(system + u"/applications/gone.desktop"_s,
        "[Desktop Entry]\nType=Application\nExec=gone\nHidden=true\n");
    writeFile(system + u"/applications/missing.desktop"_s,
        "[Desktop Entry]\nType=Application\nExec=missing\nTryExec=/nonexistent/missing\n");
    writeFile(system + u"/applications/broken.desktop"_s, "Exec=no group\n");

    // The order is the order of precedence, with the user's directory first. The extra parentheses
    // stop the macro from splitting the list at its comma.
    QCOMPARE(DesktopEntry::applicationDirs(),
        (QStringList { home + u"/applications"_s, system + u"/applications"_s }));
    const auto viewer = DesktopEntry::find(u"viewer.desktop"_s);
    QVERIFY(viewer);
    QCOMPARE(viewer->name, u"My Viewer"_s);
    QCOMPARE(viewer->icon, u"viewer"_s);
    QCOMPARE(viewer->mimeTypes, QStringList { u"text/plain"_s });
    QCOMPARE(DesktopEntry::find(u"vendor-tool.desktop"_s)->exec, u"tool"_s);
    QVERIFY(!DesktopEntry::find(u"broken.desktop"_s));
    QVERIFY(!DesktopEntry::find(u"../system/applications/viewer.desktop"_s));

    QStringList ids;
    for (const DesktopEntry &e : DesktopEntry::all())
        ids += e.id;
    // viewer.desktop appears once although two files bear that name, and it comes first because
    // its directory does.
    QCOMPARE(ids, (QStringList { u"viewer.desktop"_s, u"vendor-tool.desktop"_s }));
}

QTEST_GUILESS_MAIN(tst_DesktopEntry)
#include "tst_DesktopEntry.moc"
