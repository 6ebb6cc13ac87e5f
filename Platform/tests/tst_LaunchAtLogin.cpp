/*
 * Checks how a desktop entry file turns starting at login on and off, using temporary folders so
 * that the user's own settings stay untouched. Data-driven tests feed paths to the Exec quoting
 * and file contents to isEnabled(); the others switch the setting and then look at the file on
 * disk. The file is the whole state: isEnabled() has to follow what it holds.
 */
#include "Platform/LaunchAtLogin.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>
#include <QRegularExpression>

using Platform::LaunchAtLogin;

class tst_LaunchAtLogin : public QObject
{
    Q_OBJECT
private slots:
    void execQuoting_data();
    void execQuoting();
    void enableWritesAnEntryThatRunsTheProgram();
    void hiddenOrMissingEntryIsOff_data();
    void hiddenOrMissingEntryIsOff();
    void unwritableFolderFailsAndStaysOff();
    void disableRemovesTheEntry();
};

void tst_LaunchAtLogin::execQuoting_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/tavelune"
                           << R"("/usr/bin/tavelune")";
    QTest::newRow("space") << "/opt/my apps/tavelune"
                           << R"("/opt/my apps/tavelune")";
    // Two layers of escaping add up: quoting the argument turns `$` into `\$`, and the entry
    // file's string rule doubles that backslash, giving `\\$`.
    QTest::newRow("quote, backtick, dollar") << R"(/a"b`c$d)"
                                             << R"("/a\\"b\\`c\\$d")";
    // One backslash becomes two by quoting, then four by the string rule.
    QTest::newRow("backslash") << R"(/a\b)"
                               << R"("/a\\\\b")";
    // A single `%` starts a field code in Exec, and `%f` would be replaced by a file name; `%%`
    // stands for the plain character.
    QTest::newRow("percent") << "/a%fb"
                             << R"("/a%%fb")";
}

void tst_LaunchAtLogin::execQuoting()
{
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QCOMPARE(LaunchAtLogin::quotedExecArgument(path), exec);
}

void tst_LaunchAtLogin::enableWritesAnEntryThatRunsTheProgram()
{
    QTemporaryDir dir;
    // Neither folder exists yet, so enabling has to create the whole path.
    const QString entry = dir.filePath("config/autostart/org.tavelune.Tavelune.desktop");
    LaunchAtLogin login(entry, QStringLiteral("/opt/my apps/tavelune"));
    QVERIFY(!login.isEnabled());
    QVERIFY(login.setEnabled(true));
    QVERIFY(login.isEnabled());
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    // The newlines on both sides make this match a whole line, not a part of another value.
    QVERIFY(text.contains("\nExec=\"/opt/my apps/tavelune\"\n"));
    QVERIFY(text.contains("\nType=Application\n"));
}

void tst_LaunchAtLogin::hiddenOrMissingEntryIsOff_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("shown") << QByteArray("[Desktop Entry]\nExec=x\n") << true;
    // Spaces around the equals sign must not hide the key.
    QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nExec=x\nHidden = true\n") << false;
    QTest::newRow("hidden false") << QByteArray("[Desktop Entry]\nHidden=false\n") << true;
    // Hidden counts only within [Desktop Entry]; under an action's group it says nothing about the
    // entry.
    QTest::newRow("hidden in another group")
        << QByteArray("[Desktop Entry]\n[Desktop Action a]\nHidden=true\n") << true;
    // The key must match in full, not just by its beginning.
    QTest::newRow("other key") << QByteArray("[Desktop Entry]\nHiddenX=true\n") << true;
}

void tst_LaunchAtLogin::hiddenOrMissingEntryIsOff()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, enabled);
    QTemporaryDir dir;
    const QString entry = dir.filePath("tavelune.desktop");
    QFile file(entry);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closing flushes the content to disk before isEnabled() reads it.
    file.close();
    QCOMPARE(LaunchAtLogin(entry, QStringLiteral("/bin/true")).isEnabled(), enabled);
}

void tst_LaunchAtLogin::unwritableFolderFailsAndStaysOff()
{
    // A file where the autostart folder should be: nothing can be written below it.
    QTemporaryDir dir;
    // Removed permissions would not stop root; a plain file in the folder's place stops every
    // user.
    QFile blocker(dir.filePath("autostart"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LaunchAtLogin login(dir.filePath("autostart/t.desktop"), QStringLiteral("/bin/true"));
    // Has to come before the call that warns. The test also fails if no matching warning arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("autostart"));
    QVERIFY(!login.setEnabled(true));
    QVERIFY(!login.isEnabled());
}

void tst_LaunchAtLogin::disableRemovesTheEntry()
{
    QTemporaryDir dir;
    LaunchAtLogin login(dir.filePath("a/t.desktop"), QStringLiteral("/bin/true"));
    QVERIFY(login.setEnabled(true));
    QVERIFY(login.setEnabled(false));
    QVERIFY(!QFile::exists(login.entryPath()));
    QVERIFY(!login.isEnabled());
    // Turning it off when there is no entry counts as success.
    QVERIFY(login.setEnabled(false));
}

QTEST_GUILESS_MAIN(tst_LaunchAtLogin)
#include "tst_LaunchAtLogin.moc"
