/*
 * Points a SystemTimeZoneWatcher at files in a temporary folder, changes them the way a system's
 * zone files change, and waits up to five seconds for timeZoneChanged. One test replaces a
 * symbolic link, the other rewrites a plain file. Both make a further change after the first
 * report, to show that watching goes on.
 */
#include "Platform/SystemTimeZoneWatcher.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Platform::SystemTimeZoneWatcher;

class tst_SystemTimeZoneWatcher : public QObject
{
    Q_OBJECT
private slots:
    void swappedLinkIsAChange();
    void rewrittenFileIsAChange();
};

void tst_SystemTimeZoneWatcher::swappedLinkIsAChange()
{
    QTemporaryDir dir;
    const QString zones = dir.filePath("zones");
    QVERIFY(QDir().mkpath(zones));
    for (const char *name : { "A", "B" }) {
        QFile zone(zones + '/' + name);
        QVERIFY(zone.open(QIODevice::WriteOnly));
        zone.write(name);
    }
    const QString link = dir.filePath("localtime");
    QVERIFY(QFile::link(zones + "/A", link));

    SystemTimeZoneWatcher watcher({ link });
    QSignalSpy changed(&watcher, &SystemTimeZoneWatcher::timeZoneChanged);
    // Tools put a new link in place by renaming it over the old one.
    QVERIFY(QFile::link(zones + "/B", link + ".new"));
    // The C call is needed because QFile::rename() refuses a target that exists, while rename()
    // replaces it in one step.
    QVERIFY(::rename(QFile::encodeName(link + ".new"), QFile::encodeName(link)) == 0);
    QVERIFY(changed.wait(5000));

    changed.clear();
    // After the first swap the path names a new link, so a watch tied to the old one would miss
    // this change.
    QVERIFY(QFile::link(zones + "/A", link + ".new"));
    QVERIFY(::rename(QFile::encodeName(link + ".new"), QFile::encodeName(link)) == 0);
    QVERIFY(changed.wait(5000));
}

void tst_SystemTimeZoneWatcher::rewrittenFileIsAChange()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("timezone");
    // The file is closed when the lambda returns, which flushes the text before the test waits for
    // the signal.
    auto write = [&](const QByteArray &text) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    write("Etc/UTC\n");
    SystemTimeZoneWatcher watcher({ file });
    QSignalSpy changed(&watcher, &SystemTimeZoneWatcher::timeZoneChanged);
    write("Europe/Berlin\n");
    QVERIFY(changed.wait(5000));
    // Another file in the same folder is no news: only the next zone change is reported.
    changed.clear();
    QFile other(dir.filePath("unrelated"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("x");
    other.close();
    write("America/Argentina/Buenos_Aires\n");
    QVERIFY(changed.wait(5000));
    QCOMPARE(changed.size(), 1);
}

QTEST_GUILESS_MAIN(tst_SystemTimeZoneWatcher)
#include "tst_SystemTimeZoneWatcher.moc"
