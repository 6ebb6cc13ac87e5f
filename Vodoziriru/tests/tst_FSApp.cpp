/*
 * Checks how the application's data folder, the files in it, its resources and the executable's
 * folder are located, and how files are deleted by name prefix. Qt Test runs the slots in the
 * order of their declaration, and the tests depend on it: the first needs the identifier to be
 * unset, applicationFolder then sets the application name, and deleteFilesWithPrefix uses the
 * folder that this name gives. FS_OLD is compared with FSApp at points where both must agree.
 */
#include "Vodoziriru/Files/FSApp.h"
#include "Vodoziriru/Files/FS_OLD.h"
#include "Vodoziriru/Files/URL+.h"

#include <QTest>

using namespace Vodoziriru;

// Runs without an application object at first, so that the program has no
// identifier until a test gives it one.
class tst_FSApp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void withoutIdentifier();
    void applicationFolder();
    void deleteFilesWithPrefix();
    void matchingFolderHoldingMatchingFile();
    void resources();
    void executableUrl();

private:
    QString root() const { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }
    // A failed QVERIFY returns from this helper and not from the calling test, which runs on with
    // the failure already recorded.
    static void makeFile(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
};

void tst_FSApp::initTestCase()
{
    // Test mode sends the standard locations to separate test folders; without it the tests would
    // write into the user's own data.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_FSApp::withoutIdentifier()
{
    QVERIFY(!FSApp::bundleIdentifier());
    const auto folder = FSApp::applicationSupportFolderURL(SearchPathDomainMask::userDomainMask);
    QVERIFY(!folder);
    QCOMPARE(folder.error().localizedDescription(),
        QString("[Bundle.main.bundleIdentifier is nil] nil for optional value of type <String>"));
    QVERIFY(FSApp::appFolder().isEmpty());
    QVERIFY(FSApp::urlFor("x").isEmpty());
    // With no folder argument the deletion falls back on the application's folder, which cannot be
    // named yet.
    QVERIFY(!FSApp::deleteFilesWith("tmp_"));
    QVERIFY(!FSApp::executableUrl());
}

void tst_FSApp::applicationFolder()
{
    QCoreApplication::setApplicationName("org.example.Tool");
    const QString expected = root() + "/org.example.Tool";
    // The folder must be absent here, or its existence below would not show that the call created
    // it.
    QVERIFY(!QFileInfo::exists(expected));
    const auto first = FSApp::applicationSupportFolderURL(SearchPathDomainMask::userDomainMask);
    QVERIFY(first);
    QCOMPARE(urlPath(*first), expected);
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(FSApp::applicationSupportFolderURL(SearchPathDomainMask::userDomainMask), first);

    QCOMPARE(urlPath(FSApp::urlFor("db.sqlite")), expected + "/db.sqlite");
    QCOMPARE(FSApp::applicationSupportFolder(), QUrl::fromLocalFile(expected + "/").toString());
    QCOMPARE(urlPath(FSApp::appSupportRoot(SearchPathDomainMask::userDomainMask)), root());
    QCOMPARE(urlPath(FS_OLD::appFolder()), expected);
    QCOMPARE(FS_OLD::urlFor("a"), FSApp::urlFor("a"));
    QCOMPARE(FSApp::home(), URL::userHome());
    QVERIFY(!FSApp::applicationSupportFolderURL(SearchPathDomainMask::networkDomainMask));
}

void tst_FSApp::deleteFilesWithPrefix()
{
    QTemporaryDir dir;
    makeFile(dir.filePath("tmp_a"));
    makeFile(dir.filePath("b"));
    makeFile(dir.filePath("sub/tmp_c"));
    QVERIFY(FSApp::deleteFilesWith("tmp_", QUrl::fromLocalFile(dir.path())));
    QVERIFY(!QFile::exists(dir.filePath("tmp_a")));
    QVERIFY(!QFile::exists(dir.filePath("sub/tmp_c")));
    QVERIFY(QFile::exists(dir.filePath("b")));
    QVERIFY(QFileInfo(dir.filePath("sub")).isDir());

    QVERIFY(FSApp::deleteFilesWith("tmp_", QUrl::fromLocalFile(dir.filePath("missing"))));

    // Without a folder the application's own is meant.
    makeFile(urlPath(FSApp::urlFor("old_1")));
    makeFile(urlPath(FSApp::urlFor("keep")));
    QVERIFY(FSApp::deleteFilesWith("old_"));
    QVERIFY(!QFile::exists(urlPath(FSApp::urlFor("old_1"))));
    QVERIFY(QFile::exists(urlPath(FSApp::urlFor("keep"))));
}

void tst_FSApp::matchingFolderHoldingMatchingFile()
{
    QTemporaryDir dir;
    makeFile(dir.filePath("tmp_dir/tmp_inner"));
    // The folder matches as well and goes first, taking the file with it. The later attempt on the
    // file then fails, so an error comes back although both items are gone.
    const auto removed = FSApp::deleteFilesWith("tmp_", QUrl::fromLocalFile(dir.path()));
    QVERIFY(!removed);
    QCOMPARE(removed.error().localizedDescription(),
        "failed to delete file with url: " + dir.filePath("tmp_dir/tmp_inner"));
    QVERIFY(!QFileInfo::exists(dir.filePath("tmp_dir")));

    makeFile(dir.filePath("x_1"));
    FS_OLD::deleteFilesWith("x_", QUrl::fromLocalFile(dir.path()));
    QVERIFY(!QFile::exists(dir.filePath("x_1")));
}

void tst_FSApp::resources()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    makeFile(data + "/sound.wav");
    QCOMPARE(FSApp::resourcePath("sound", "wav"), std::optional<QString>(data + "/sound.wav"));
    QCOMPARE(
        FSApp::resourceURL("sound", "wav"), std::optional<QUrl>(QUrl::fromLocalFile(data + "/sound.wav")));
    QVERIFY(!FSApp::resourcePath("nothing", "wav"));
    QVERIFY(!FS_OLD::resourceURL("nothing", "wav"));
}

void tst_FSApp::executableUrl()
{
    int argc = 1;
    char name[] = "tst_FSApp";
    char *argv[] = { name, nullptr };
    // applicationDirPath needs an application object, which keeps references to argc and argv, so
    // both are declared before it and outlive it.
    QCoreApplication app(argc, argv);
    const QDir bin(QCoreApplication::applicationDirPath());
    // The result is the parent of the program's folder: a program in /opt/tool/bin gives
    // /opt/tool.
    QCOMPARE(urlPath(*FSApp::executableUrl()), QFileInfo(bin.path()).path());
}

int main(int argc, char **argv)
{
    // QTEST_MAIN would create an application object before the first test, so qExec is called
    // directly.
    tst_FSApp test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_FSApp.moc"
