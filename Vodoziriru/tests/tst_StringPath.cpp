/*
 * Checks path helpers that work on text alone, such as shortening the home folder to a tilde,
 * cutting off components and extensions, and making a path wrap well, along with helpers that
 * build URLs. The text helpers take paths that need not exist, so their cases are plain tables.
 * File URLs are different: when the caller does not say whether a path is a folder, the answer
 * comes from the disk, so that test creates a temporary folder and file first. Home folder rows
 * use a placeholder, because the real path differs between accounts.
 */
#include "Vodoziriru/Extensions/String+Path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBoundaryFinder>

#include <pwd.h>
#include <unistd.h>

namespace {

// The account's home folder as the user database has it: the operations must
// use it rather than $HOME, which the test runner points elsewhere.
QString accountHome()
{
    // getpwuid returns a pointer to storage that a later call may overwrite, so the path is turned
    // into an owned QString at once.
    return QFile::decodeName(getpwuid(getuid())->pw_dir);
}

// "H" in a case stands for the account's home folder.
QString withHome(QString text)
{
    // Works on a by-value copy and replaces every capital H, so a row passed through here must not
    // use that letter for anything else. "Hs/x" turns into the home path followed directly by
    // "s/x".
    return text.replace(QLatin1Char('H'), accountHome());
}

} // namespace

class tst_StringPath : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot before the others and skips them if it fails, so the tables can rely
    // on what it checks.
    void initTestCase();
    void homeAbbreviation_data();
    void homeAbbreviation();
    void wrapping_data();
    void wrapping();
    void homeExpansion_data();
    void homeExpansion();
    void textOperations_data();
    void textOperations();
    void parentPart_data();
    void parentPart();
    void fileUrls();
    void browserUrls_data();
    void browserUrls();
};

void tst_StringPath::initTestCase()
{
    // Rules out an empty home and "/". With "/" as home, the row for "/tmp/x" would itself lie
    // inside the home folder.
    QVERIFY(accountHome().size() > 1);
    QVERIFY(!accountHome().contains(QLatin1Char('H')));
}

void tst_StringPath::homeAbbreviation_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("abbreviated");
    QTest::newRow("home itself") << "H"
                                 << "~";
    QTest::newRow("inside home") << "H/Documents"
                                 << "~/Documents";
    // A slash after the home folder is kept: only the folder itself is replaced.
    QTest::newRow("home with slash") << "H/"
                                     << "~/";
    QTest::newRow("elsewhere") << "/tmp/x"
                               << "/tmp/x";
    // The home path is a prefix of this text but not a folder on its path: the next character is
    // "s", not a slash. A plain prefix test would wrongly shorten it.
    QTest::newRow("longer name sharing the prefix") << "Hs/x"
                                                    << "Hs/x";
    // The home path counts only at the very start of the text, not further in.
    QTest::newRow("home inside another path") << "/mnt/backupH/x"
                                              << "/mnt/backupH/x";
    QTest::newRow("relative") << "Documents"
                              << "Documents";
}

void tst_StringPath::homeAbbreviation()
{
    QFETCH(QString, path);
    QFETCH(QString, abbreviated);
    // Both columns are expanded, because paths outside the shortened cases still hold the
    // placeholder in their expected text.
    QCOMPARE(Vodoziriru::abbreviatingHomeWithTilde(withHome(path)), withHome(abbreviated));
}

void tst_StringPath::wrapping_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("wrapped");
    // Zero marks a path that must come back unchanged, and the line-break checks are skipped for
    // it.
    QTest::addColumn<int>("root"); // characters of the leading "/" or "~/"
    // U+2060, word joiner, is invisible and forbids a line break on either side of it.
    const QString joiner(QChar(0x2060));
    QTest::newRow("absolute") << "/srv/sync/Tavelune" << "/" + joiner + "srv/sync/Tavelune" << 1;
    QTest::newRow("in home") << "~/Sync/Tavelune" << "~/" + joiner + "Sync/Tavelune" << 2;
    // Nothing follows the root, so there is no break to prevent and no joiner is added. The same
    // goes for "~/".
    QTest::newRow("root alone") << "/" << "/" << 0;
    QTest::newRow("home alone") << "~/" << "~/" << 0;
    QTest::newRow("relative") << "a/b" << "a/b" << 0;
    // Only "~/" counts as a root; a tilde followed by a user name does not.
    QTest::newRow("other user") << "~other/x" << "~other/x" << 0;
    QTest::newRow("empty") << "" << "" << 0;
}

void tst_StringPath::wrapping()
{
    QFETCH(QString, path);
    QFETCH(QString, wrapped);
    QFETCH(int, root);
    QCOMPARE(Vodoziriru::wrappingPath(path), wrapped);
    // Without a joiner there is no position to examine below.
    if (root == 0)
        return;
    // A line could end after the bare path's leading separator, never after the wrapped one's.
    QTextBoundaryFinder bare(QTextBoundaryFinder::Line, path);
    bare.setPosition(root);
    // Shows that the unwrapped path really can break there; otherwise the check on the wrapped
    // path would prove nothing.
    QVERIFY(bare.isAtBoundary());
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, wrapped);
    // Covers the places inside the root and on both sides of the joiner. For "~/" the root is 2,
    // so positions 1, 2 and 3 are tried: after the tilde, before the joiner and after it.
    for (int at = 1; at <= root + 1; ++at) {
        lines.setPosition(at);
        QVERIFY2(!lines.isAtBoundary(), qPrintable(QString::number(at)));
    }
    // Later separators still end lines.
    lines.setPosition(wrapped.indexOf(u'/', root + 1) + 1);
    // The position is just past the next slash. In the wrapped "/srv/sync/Tavelune" the joiner is
    // at index 1 and that slash at index 5, so position 6 is tested.
    QVERIFY(lines.isAtBoundary());
}

void tst_StringPath::homeExpansion_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("tilde") << "~"
                           << "H";
    QTest::newRow("inside home") << "~/Documents"
                                 << "H/Documents";
    // Another user's home is not looked up; the text stays as it is.
    QTest::newRow("other user") << "~other/x"
                                << "~other/x";
    QTest::newRow("no tilde") << "Documents"
                              << "Documents";
    // A tilde is expanded only as the first component; later it is an ordinary folder name.
    QTest::newRow("tilde later") << "/x/~/y"
                                 << "/x/~/y";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_StringPath::homeExpansion()
{
    QFETCH(QString, path);
    QFETCH(QString, expanded);
    // Only the expected side is expanded, since the input has to reach the function with its
    // tilde.
    QCOMPARE(Vodoziriru::pathExpandingHomeWithTilde(path), withHome(expanded));
}

void tst_StringPath::textOperations_data()
{
    // One input feeds four independent operations, whose expected results follow in the order in
    // which the test slot calls them.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<QString>("noExtension");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("exceptLast");

    // The folder part comes back without its leading slash, so "/Users/user/file.txt" gives
    // "Users/user" and the result no longer tells an absolute path from a relative one.
    QTest::newRow("file") << "/Users/user/file.txt"
                          << "/Users/user/file.txt"
                          << "/Users/user/file"
                          << "file.txt"
                          << "Users/user";
    // One operation removes a single slash and leaves "a/b/", while the component operations
    // ignore empty components and still find "b" and "a".
    QTest::newRow("double slash") << "a/b//"
                                  << "a/b/"
                                  << "a/b//"
                                  << "b"
                                  << "a";
    // Removing the last slash leaves an empty text, and a root has no last component.
    QTest::newRow("root") << "/"
                          << ""
                          << "/"
                          << ""
                          << "";
    QTest::newRow("only slashes") << "///"
                                  << "//"
                                  << "///"
                                  << ""
                                  << "";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << ""
                           << "";
    QTest::newRow("plain name") << "name"
                                << "name"
                                << "name"
                                << "name"
                                << "";
    QTest::newRow("jpeg") << "photo.jpeg"
                          << "photo.jpeg"
                          << "photo"
                          << "photo.jpeg"
                          << "";
    // Only the last extension goes, so ".tar" stays.
    QTest::newRow("two extensions") << "archive.tar.gz"
                                    << "archive.tar.gz"
                                    << "archive.tar"
                                    << "archive.tar.gz"
                                    << "";
    // A final dot is removed although no extension follows it.
    QTest::newRow("trailing dot") << "a."
                                  << "a."
                                  << "a"
                                  << "a."
                                  << "";
    // A dot that starts the name does not begin an extension, so the text is unchanged. The same
    // rule keeps ".profile" whole, also inside a folder.
    QTest::newRow("dot") << "."
                         << "."
                         << "."
                         << "."
                         << "";
    QTest::newRow("hidden file") << ".profile"
                                 << ".profile"
                                 << ".profile"
                                 << ".profile"
                                 << "";
    QTest::newRow("hidden file in folder") << "dir/.profile"
                                           << "dir/.profile"
                                           << "dir/.profile"
                                           << ".profile"
                                           << "dir";
    // The cut is made at the last dot of the whole text, not of the last component, so everything
    // from ".d" on goes, the file name included.
    QTest::newRow("dot in folder name") << "dir.d/file"
                                        << "dir.d/file"
                                        << "dir"
                                        << "file"
                                        << "dir.d";
    QTest::newRow("trailing slash") << "/a/b/"
                                    << "/a/b"
                                    << "/a/b/"
                                    << "b"
                                    << "a";
    // A mark combined with "." or "/" makes a different character.
    QTest::newRow("marked dot") << QString("a.\u0301b") << QString("a.\u0301b") << QString("a.\u0301b")
                                << QString("a.\u0301b") << "";
    // The slash and its accent form one character that is not a separator, so the whole text is a
    // single component and has no folder part.
    QTest::newRow("marked slash") << QString("a/\u0301") << QString("a/\u0301") << QString("a/\u0301")
                                  << QString("a/\u0301") << "";
    QTest::newRow("non-ascii names") << QString("/Fotos/Bär.jpg") << QString("/Fotos/Bär.jpg")
                                     << QString("/Fotos/Bär") << QString("Bär.jpg") << "Fotos";
}

void tst_StringPath::textOperations()
{
    QFETCH(QString, path);
    QFETCH(QString, skipped);
    QFETCH(QString, noExtension);
    QFETCH(QString, last);
    QFETCH(QString, exceptLast);
    // These four calls are independent: each starts from the original path, not from the result
    // before it.
    QCOMPARE(Vodoziriru::skippingLastSlash(path), skipped);
    QCOMPARE(Vodoziriru::removeFileExtension(path), noExtension);
    QCOMPARE(Vodoziriru::lastPathComonent(path), last);
    QCOMPARE(Vodoziriru::getExceptLastPathComponent(path), exceptLast);
}

void tst_StringPath::parentPart_data()
{
    QTest::addColumn<QString>("path");
    // Tells a missing parent from an empty one: "//" has a parent that is the empty text, while
    // "/" has none.
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("parent");
    QTest::newRow("a/b") << "a/b" << true << "a";
    // Unlike the folder part in the table above, the parent keeps its leading slash.
    QTest::newRow("/a/b") << "/a/b" << true << "/a";
    // A trailing slash does not count as a component, so the parent is that of "a/b".
    QTest::newRow("a/b/") << "a/b/" << true << "a";
    QTest::newRow("//") << "//" << true << "";
    // An item directly under the root gives no result rather than "/".
    QTest::newRow("/a") << "/a" << false << "";
    QTest::newRow("a") << "a" << false << "";
    QTest::newRow("/") << "/" << false << "";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("deeper") << "/x/yy/zzz" << true << "/x/yy";
    // The folder name is one emoji of two UTF-16 units, which the cut must leave in one piece.
    QTest::newRow("emoji folder") << QString::fromUtf8("\xF0\x9F\x93\x81/f") << true
                                  << QString::fromUtf8("\xF0\x9F\x93\x81");
}

void tst_StringPath::parentPart()
{
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(QString, parent);
    const std::optional<QString> owned = Vodoziriru::deletingLastPathComponent(path);
    // The view overload must agree with the owning one on every row.
    const std::optional<QStringView> slice = Vodoziriru::deletingLastPathComponent(QStringView(path));
    QCOMPARE(owned.has_value(), found);
    QCOMPARE(slice.has_value(), found);
    if (found) {
        QCOMPARE(*owned, parent);
        QCOMPARE(slice->toString(), parent);
        // The slice has to start in the path's own buffer, which proves that nothing was copied.
        // Such a result is valid only as long as the path it was cut from.
        QCOMPARE(slice->data(), path.constData());
    }
}

void tst_StringPath::fileUrls()
{
    // The destructor removes the folder and its contents, also when a failed check returns early.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + "/sub";
    // The folder must exist before the URLs are made, because the form without a flag looks at the
    // disk.
    QVERIFY(QDir().mkdir(folder));
    const QString file = dir.path() + "/f.txt";
    QFile touch(file);
    // Opening for writing creates the file, so the path exists and is not a folder.
    QVERIFY(touch.open(QIODevice::WriteOnly));

    QCOMPARE(Vodoziriru::asURL(folder, true), Vodoziriru::asURLdir(folder));
    QCOMPARE(Vodoziriru::asURLdir(folder).toString(), "file://" + folder + "/");
    // No flag is given: the path is found to be a folder and its URL gets a final slash.
    QCOMPARE(Vodoziriru::asURL(folder).toString(), "file://" + folder + "/");
    QCOMPARE(Vodoziriru::asURL(file).toString(), "file://" + file);
    // An explicit flag wins over the disk: the folder exists, yet its URL gets no final slash.
    QCOMPARE(Vodoziriru::asURL(folder, false).toString(), "file://" + folder);
    // A path that does not exist still converts, and without a final slash.
    QCOMPARE(Vodoziriru::asURL(dir.path() + "/missing").toLocalFile(), dir.path() + "/missing");

    // The current folder belongs to the whole process, so it is saved and put back for the slots
    // that run later.
    const QString saved = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const QUrl relative = Vodoziriru::asURL("f.txt");
    // Restored before the check below, so the URL can only pass if it was made absolute when it
    // was created.
    QVERIFY(QDir::setCurrent(saved));
    // The canonical path is used because the system may report the current folder with symbolic
    // links resolved, as where the temporary folder is itself a link.
    QCOMPARE(relative.toLocalFile(), QDir(dir.path()).canonicalPath() + "/f.txt");
}

void tst_StringPath::browserUrls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("https") << "https://example.org/a?b=c" << true;
    QTest::newRow("mailto") << "mailto:someone@example.org" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("space") << "https://exa mple.org" << false;
    // Ports go up to 65535, so the number makes the whole URL invalid instead of being dropped or
    // cut down.
    QTest::newRow("bad port") << "http://example.org:99999999999/" << false;
}

void tst_StringPath::browserUrls()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const auto url = Vodoziriru::asBrowserUrl(text);
    // On a mismatch this returns, so the URL is not read when there is none.
    QCOMPARE(url.has_value(), valid);
    if (valid)
        QCOMPARE(url->toString(), text);
}

QTEST_GUILESS_MAIN(tst_StringPath)
#include "tst_StringPath.moc"
