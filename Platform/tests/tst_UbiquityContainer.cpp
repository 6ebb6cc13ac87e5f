/*
 * Tests which folder may serve as the sync folder and how a container reports that it comes and
 * goes. The static check() answers for a path at one moment, with the folder or with a reason for
 * refusing it. A watching container emits identityDidChange when an accepted folder appears or is
 * lost, folderRejected when one is refused, and has an identity token only while the folder is
 * accepted. The signal counts add up through a test, so each step waits for its signal before the
 * next begins.
 */
#include "Platform/UbiquityContainer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using Platform::UbiquityContainer;

class tst_UbiquityContainer : public QObject
{
    Q_OBJECT
private slots:
    void acceptedFolders();
    void changesOfPresenceOnly();
    void parentMadeLater();
};

void tst_UbiquityContainer::acceptedFolders()
{
    QTemporaryDir dir;
    const QString sync = dir.filePath("Sync");
    QCOMPARE(UbiquityContainer::check(sync).folder, std::nullopt);
    QVERIFY(UbiquityContainer::check(sync).rejection.isEmpty()); // nothing there: simply absent

    QVERIFY(QDir().mkdir(sync));
    // Set explicitly because a new folder's mode depends on the umask, and one that leaves group
    // write on would get the folder refused.
    QVERIFY(::chmod(QFile::encodeName(sync).constData(), 0700) == 0);
    QCOMPARE(UbiquityContainer::check(sync).folder, QFileInfo(sync).canonicalFilePath());

    // A link into a folder the user's sync tool copies counts as that folder.
    const QString target = dir.filePath("Dropped/Tavelune");
    QVERIFY(QDir().mkpath(target));
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0700) == 0);
    const QString link = dir.filePath("Linked");
    QVERIFY(QFile::link(target, link));
    // The answer is the path of the target, not of the link, so later work does not pass through
    // the link.
    QCOMPARE(UbiquityContainer::check(link).folder, QFileInfo(target).canonicalFilePath());

    // The mode of the link's target counts. Here the group may write; with 0702 below only others
    // may, and either is enough to refuse it.
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0770) == 0);
    QVERIFY(!UbiquityContainer::check(link).folder);
    QVERIFY(!UbiquityContainer::check(link).rejection.isEmpty());
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0702) == 0);
    QVERIFY(!UbiquityContainer::check(link).folder);

    const QString dangling = dir.filePath("Dangling");
    QVERIFY(QFile::link(dir.filePath("nowhere"), dangling));
    QVERIFY(!UbiquityContainer::check(dangling).folder);

    const QString file = dir.filePath("File");
    QFile plain(file);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    QVERIFY(!UbiquityContainer::check(file).folder);

    if (::getuid() != 0)
        QSKIP("handing a folder to another user needs root");
    const QString foreign = dir.filePath("Foreign");
    QVERIFY(QDir().mkdir(foreign));
    // With mode 0700 the permissions are in order, so the owner is the sole ground for refusal.
    QVERIFY(::chmod(QFile::encodeName(foreign).constData(), 0700) == 0);
    QVERIFY(::chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0);
    QVERIFY(!UbiquityContainer::check(foreign).folder);
    QVERIFY(UbiquityContainer::check(foreign).rejection.contains("другому пользователю"));
}

void tst_UbiquityContainer::changesOfPresenceOnly()
{
    QTemporaryDir dir;
    const QString sync = dir.filePath("Sync");
    QVERIFY(QDir().mkdir(sync));
    QVERIFY(::chmod(QFile::encodeName(sync).constData(), 0700) == 0);
    UbiquityContainer container(sync);
    // The spies are attached before watching starts, or the first report about a folder already
    // there would be missed.
    QSignalSpy changes(&container, &UbiquityContainer::identityDidChange);
    QSignalSpy rejections(&container, &UbiquityContainer::folderRejected);
    container.startWatching();
    QTRY_COMPARE(changes.size(), 1); // already there: reported at once
    QVERIFY(container.identityToken());

    // The parent also holds files saved often: those change nothing.
    QFile busy(dir.filePath("stats.json"));
    QVERIFY(busy.open(QIODevice::WriteOnly));
    busy.close();
    // Waiting for a signal cannot show that none comes, so the test gives a stray one 200 ms to
    // arrive.
    QTest::qWait(200);
    QCOMPARE(changes.size(), 1);

    // Opened to others: the folder no longer counts.
    QVERIFY(::chmod(QFile::encodeName(sync).constData(), 0777) == 0);
    QTRY_COMPARE(changes.size(), 2);
    // Compared without waiting: the rejection must be out by the time the loss of identity is
    // seen.
    QCOMPARE(rejections.size(), 1);
    QVERIFY(!container.identityToken());
    QVERIFY(::chmod(QFile::encodeName(sync).constData(), 0700) == 0);
    QTRY_COMPARE(changes.size(), 3);

    QVERIFY(QDir(sync).removeRecursively());
    QTRY_COMPARE(changes.size(), 4);
    QVERIFY(!container.identityToken());

    // The folder is made and opened to others without a return to the event loop in between, so
    // the test counts on the container seeing just the final mode.
    QVERIFY(QDir().mkdir(sync));
    QVERIFY(::chmod(QFile::encodeName(sync).constData(), 0777) == 0);
    QTRY_COMPARE(rejections.size(), 2);
    QCOMPARE(changes.size(), 4); // refused: still no identity
}

// When watching starts even the parent is missing, so the container has to notice the parent first
// and then the folder inside it.
void tst_UbiquityContainer::parentMadeLater()
{
    QTemporaryDir dir;
    const QString parent = dir.filePath("Tavelune");
    UbiquityContainer container(parent + "/Sync");
    QSignalSpy changes(&container, &UbiquityContainer::identityDidChange);
    container.startWatching();
    QTest::qWait(50);
    QCOMPARE(changes.size(), 0);
    QVERIFY(QDir().mkdir(parent));
    // Gives the container time to notice the parent, so that the folder's arrival is a separate
    // event.
    QTest::qWait(50);
    QVERIFY(QDir().mkdir(parent + "/Sync"));
    QTRY_COMPARE(changes.size(), 1);
}

QTEST_GUILESS_MAIN(tst_UbiquityContainer)
#include "tst_UbiquityContainer.moc"
