/*
 * Checks file access queries, selective field copying and the bookmark store. The access test
 * builds real files with different permissions and asks about them through file URLs, including
 * one that does not exist. The copy test works on a plain struct through member pointers. The
 * store test follows the documents folder on disk through repeated appends and then expects one
 * exact log line on loading.
 */
#include "Vodoziriru/Crypto/AccessBookmark.h"
#include "Vodoziriru/Crypto/Copy.h"
#include "Vodoziriru/Crypto/URL+SandboxAccess.h"
#include "Vodoziriru/System/BasicLogger.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Vodoziriru;
using namespace Qt::StringLiterals;

namespace {
// The fields have different types, so one copy call has to accept member pointers of mixed types.
struct Record
{
    int a = 0;
    QString b;
    double c = 0;
};
} // namespace

class tst_SandboxAccess : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void accessFlags();
    void copyChosenFields();
    void bookmarkStore();
};

void tst_SandboxAccess::accessFlags()
{
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(u"ro"_s);
    const QString writable = dir.filePath(u"rw"_s);
    // Both files must exist before the permissions change, as opening for writing creates them.
    // Each QFile closes when its iteration ends.
    for (const QString &path : { readOnly, writable }) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Leaves the owner the read bit alone, so reading still works while writing is refused to
    // ordinary users.
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner));
    const QUrl missing = QUrl::fromLocalFile(dir.filePath(u"missing"_s));

    QVERIFY(isSandboxAccessible(QUrl::fromLocalFile(writable)));
    QVERIFY(isSandboxAccessibleWrite(QUrl::fromLocalFile(writable)));
    QVERIFY(isSandboxAccessibleLegacy(QUrl::fromLocalFile(readOnly)));
    QVERIFY(!isSandboxAccessible(missing));
    QVERIFY(!isSandboxAccessibleWrite(missing));
    QVERIFY(!isSandboxAccessibleWriteLegacy(missing));
    // root may write anything, so the read-only case only holds for others
    if (::geteuid() != 0)
        QVERIFY(!isSandboxAccessibleWrite(QUrl::fromLocalFile(readOnly)));
}

void tst_SandboxAccess::copyChosenFields()
{
    const Record from { 1, u"from"_s, 2.5 };
    Record to { 9, u"to"_s, 7.0 };
    // With no member pointers given nothing is copied, so a stays 9.
    copy(to, from);
    QCOMPARE(to.a, 9);
    // Naming c twice just assigns it again. The unnamed b keeps "to", while a becomes 1 and c
    // becomes 2.5.
    copy(to, from, &Record::c, &Record::a, &Record::c);
    QCOMPARE(to.a, 1);
    QCOMPARE(to.b, u"to"_s);
    QCOMPARE(to.c, 2.5);
}

void tst_SandboxAccess::bookmarkStore()
{
    // The space in the path shows that the description uses the readable path and not a
    // percent-encoded URL.
    const AccessBookmark bookmark { QUrl::fromLocalFile(u"/tmp/a b"_s), "bytes" };
    QCOMPARE(bookmark.description(), u"AccessBookmark: /tmp/a b"_s);
    QCOMPARE(AccessBookmark::storeUrl().fileName(), u"Bookmarks.dict"_s);

    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir(documents).removeRecursively();
    // Appending creates the missing folder but leaves no store file in it.
    AccessBookmark::append(QUrl::fromLocalFile(u"/tmp/x"_s));
    QVERIFY(QFileInfo(documents).isDir());
    QVERIFY(!QFileInfo::exists(AccessBookmark::storeUrl().toLocalFile()));
    QVERIFY(QDir(documents).isEmpty());
    // This time the folder already exists, and the outcome is the same: nothing on disk and no
    // bookmark in the list.
    AccessBookmark::append(QUrl::fromLocalFile(u"/tmp/y"_s));
    QVERIFY(QDir(documents).isEmpty());
    QVERIFY(AccessBookmark::allBookmarks().isEmpty());

    BasicLogger::setLogFilters({ u"AccessBookmark"_s });
    // Must be registered before the load, because QTest matches messages as they arrive. The test
    // fails if this exact text does not appear.
    QTest::ignoreMessage(
        QtInfoMsg, qPrintable(u"[AccessBookmark]: going to load "_s + AccessBookmark::storeUrl().toString()));
    AccessBookmark::loadAndResolve();
}

QTEST_GUILESS_MAIN(tst_SandboxAccess)
#include "tst_SandboxAccess.moc"
