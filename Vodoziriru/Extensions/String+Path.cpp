/*
 * Takes paths apart and rebuilds them as plain text, and turns them into URLs. The functions that
 * look for "/" or "." inside a path go through Characters, which maps character positions to
 * code-unit offsets, so a separator with a combining mark is not cut. The two tilde functions
 * share homeFolder() and return the path unchanged when it finds no home. asURLdir() is asURL()
 * with the directory question already answered.
 */
#include "Vodoziriru/Extensions/String+Path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Vodoziriru {

namespace {

// The account's home folder without a trailing "/", or nothing when the user
// database has no usable entry.
std::optional<QString> homeFolder()
{
    // getpwuid() returns a record that later calls may overwrite, so the folder is decoded into a
    // QString of its own before returning.
    const passwd *account = getpwuid(getuid());
    if (!account || !account->pw_dir || account->pw_dir[0] == '\0')
        return std::nullopt;
    QString home = QFile::decodeName(account->pw_dir);
    // The size test keeps a home of "/" from being chopped to nothing; "/home/u//" becomes
    // "/home/u".
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    return home;
}

// The path split into characters, as code-unit offsets of their starts.
class Characters
{
public:
    // Fills m_starts with the start of each character plus the text's length as a closing entry,
    // so character i spans entries i to i + 1. "a/b" gives 0, 1, 2, 3 and the empty text gives a
    // single 0. ASCII text takes one entry per code unit without running the boundary finder. Only
    // a view is kept, so the text must outlive the object.
    explicit Characters(QStringView text)
        : m_text(text)
    {
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            m_starts.resize(size_t(text.size()) + 1);
            for (qsizetype i = 0; i <= text.size(); ++i)
                m_starts[size_t(i)] = i;
            return;
        }
        m_starts.push_back(0);
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        while (finder.toNextBoundary() != -1)
            m_starts.push_back(finder.position());
        if (m_starts.back() != text.size())
            m_starts.push_back(text.size());
    }

    // The closing entry is not a character.
    qsizetype count() const { return qsizetype(m_starts.size()) - 1; }

    // The index must be from 0 to count() - 1, because the next entry is read too. "/" followed by
    // U+0301 is two units long and therefore does not equal "/".
    bool is(qsizetype index, char16_t c) const
    {
        const qsizetype start = m_starts[size_t(index)];
        return m_starts[size_t(index) + 1] - start == 1 && m_text[start] == c;
    }

    // The first `n` characters.
    QStringView prefix(qsizetype n) const { return m_text.first(m_starts[size_t(n)]); }
    // A half-open range of character positions; `to` may be count().
    QStringView between(qsizetype from, qsizetype to) const
    {
        return m_text.sliced(m_starts[size_t(from)], m_starts[size_t(to)] - m_starts[size_t(from)]);
    }

private:
    QStringView m_text;
    std::vector<qsizetype> m_starts;
};

QStringList components(const QString &path)
{
    const Characters chars(path);
    QStringList parts;
    qsizetype start = 0;
    // The extra round at count() adds the last component, and testing for it first keeps is()
    // within range. Empty components are dropped: "/a//b" gives "a" and "b".
    for (qsizetype i = 0; i <= chars.count(); ++i) {
        if (i == chars.count() || chars.is(i, u'/')) {
            if (i > start)
                parts << chars.between(start, i).toString();
            start = i + 1;
        }
    }
    return parts;
}

} // namespace

QString abbreviatingHomeWithTilde(const QString &path)
{
    const auto home = homeFolder();
    if (!home)
        return path;
    if (path == *home)
        return QStringLiteral("~");
    // A home of "/" would otherwise swallow every absolute path.
    if (*home != QLatin1String("/") && path.startsWith(*home + QLatin1Char('/')))
        return QLatin1Char('~') + path.sliced(home->size());
    return path;
}

QString wrappingPath(const QString &path)
{
    const qsizetype root = path.startsWith(QLatin1String("~/")) ? 2 : path.startsWith(QLatin1Char('/')) ? 1 : 0;
    // A bare "/" or "~/" has nothing after it to join.
    if (root == 0 || root == path.size())
        return path;
    return path.first(root) + QChar(0x2060) + path.sliced(root);
}

QString pathExpandingHomeWithTilde(const QString &path)
{
    if (path != QLatin1String("~") && !path.startsWith(QLatin1String("~/")))
        return path;
    const auto home = homeFolder();
    if (!home)
        return path;
    const QString rest = path.sliced(1);
    // The rest is empty or starts with "/", so joining it to a home of "/" would double the slash:
    // "~/a" must give "/a", not "//a".
    if (*home == QLatin1String("/"))
        return rest.isEmpty() ? *home : rest;
    return *home + rest;
}

QString skippingLastSlash(const QString &path)
{
    // One slash goes at most: "a//" becomes "a/", and "/" becomes the empty text.
    const Characters chars(path);
    if (chars.count() > 0 && chars.is(chars.count() - 1, u'/'))
        return chars.prefix(chars.count() - 1).toString();
    return path;
}

QString removeFileExtension(const QString &path)
{
    const Characters chars(path);
    // Stopping at 1 keeps i - 1 valid and leaves ".profile" whole. In "dir/.a.b" the dot at 6
    // follows "a", so the result is "dir/.a"; "dir/.a" itself stays.
    for (qsizetype i = chars.count() - 1; i >= 1; --i) {
        if (chars.is(i, u'.') && !chars.is(i - 1, u'/'))
            return chars.prefix(i).toString();
    }
    return path;
}

QString lastPathComonent(const QString &path)
{
    const QStringList parts = components(path);
    return parts.isEmpty() ? QString() : parts.last();
}

QString getExceptLastPathComponent(const QString &path)
{
    // Joining the components again drops outer and doubled slashes: "/a//b/c" gives "a/b".
    QStringList parts = components(path);
    if (!parts.isEmpty())
        parts.removeLast();
    return parts.join(QLatin1Char('/'));
}

// The result is a view into the given text, which must outlive it.
std::optional<QStringView> deletingLastPathComponent(QStringView path)
{
    const Characters chars(path);
    const qsizetype n = chars.count();
    // k is the distance from the end. For "/a/b/" it starts at 2, on "b", so the final slash is
    // passed over; the slash at index 2 is then found and "/a" returned.
    qsizetype k = n > 0 && chars.is(n - 1, u'/') ? 2 : 1;
    while (n - k >= 0) {
        if (chars.is(n - k, u'/'))
            return chars.prefix(n - k);
        if (n - k == 1)
            return std::nullopt;
        ++k;
    }
    return std::nullopt;
}

std::optional<QString> deletingLastPathComponent(const QString &path)
{
    // The explicit view selects the other overload; passing the QString itself would make this
    // function call itself without end.
    const auto parent = deletingLastPathComponent(QStringView(path));
    if (!parent)
        return std::nullopt;
    return parent->toString();
}

QUrl asURL(const QString &path, std::optional<bool> isDirectory)
{
    QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
    // The file system is asked only when no flag is given, and a path that does not exist counts
    // as no directory.
    const bool directory = isDirectory ? *isDirectory : QFileInfo(absolute).isDir();
    // The final slash decides how relative URLs resolve: "c" against "/a/b/" gives "/a/b/c", but
    // against "/a/b" it gives "/a/c".
    if (directory && !absolute.endsWith(QLatin1Char('/')))
        absolute += QLatin1Char('/');
    return QUrl::fromLocalFile(absolute);
}

QUrl asURLdir(const QString &path)
{
    return asURL(path, true);
}

std::optional<QUrl> asBrowserUrl(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Strict parsing does not require a scheme: "a/b" is accepted as a relative URL.
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

} // namespace Vodoziriru
