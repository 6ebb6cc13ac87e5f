/*
 * Picks a text and a digits family once and builds fonts from them. The first request for either
 * face resolves both: a family the system knows is used by name, otherwise matching files are
 * collected from the data folders and loaded, with a system font as the last resort. Later calls
 * only read the stored names, so fonts installed afterwards are not noticed.
 */
#include "MoreUI/Painting/Fonts.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSet>

namespace MoreUI::Fonts {

namespace {

struct Families
{
    QString text;
    QString digits;
};

// A family the system's font configuration already lists is used by name:
// adding its files again would parse every face at start for nothing.
QString family(const QString &name, const QString &filePrefix, QFontDatabase::SystemFont fallback)
{
    if (QFontDatabase::hasFamily(name))
        return name;
    return loadFamily(faceFiles(fontFolders(), filePrefix), QFontDatabase::systemFont(fallback).family());
}

const Families &families()
{
    // Initialised on the first call, which must come after the application object exists, because
    // the font database needs it.
    static const Families loaded {
        family(QStringLiteral("Inter"), QStringLiteral("Inter"), QFontDatabase::GeneralFont),
        family(QStringLiteral("JetBrains Mono"), QStringLiteral("JetBrainsMono"), QFontDatabase::FixedFont),
    };
    return loaded;
}

QFont sized(const QString &family, qreal pointSize, QFont::Weight weight)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

QStringList environmentFolders(const char *variable, const QString &fallback)
{
    // An empty variable counts as unset. A value such as "/a::/b" gives "/a" and "/b", as empty
    // parts are skipped.
    const QString value = qEnvironmentVariable(variable);
    return (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts);
}

} // namespace

QFont text(qreal pointSize, QFont::Weight weight)
{
    return sized(families().text, pointSize, weight);
}

QFont digits(qreal pointSize, QFont::Weight weight)
{
    QFont font = sized(families().digits, pointSize, weight);
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setKerning(false);
    return font;
}

QString textFamily()
{
    return families().text;
}

QString digitsFamily()
{
    return families().digits;
}

QStringList fontFolders()
{
    // The user's folders come before the system's, so in faceFiles() a user's copy of a file hides
    // the system's.
    QStringList folders
        = environmentFolders("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share"));
    folders += environmentFolders("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (QString &folder : folders)
        folder += QStringLiteral("/fonts");
    return folders;
}

QStringList faceFiles(const QStringList &folders, const QString &filePrefix)
{
    QStringList files;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        QDirIterator it(folder, { filePrefix + QStringLiteral("-*") }, QDir::Files | QDir::Readable,
            QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        QStringList found;
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            const QString suffix = file.suffix().toLower();
            // `seen` holds names from earlier folders only, so two files of the same name in
            // different subfolders of one folder are both kept.
            if ((suffix == u"ttf" || suffix == u"otf") && !seen.contains(file.fileName()))
                found << file.filePath();
        }
        // Directory iteration has no promised order. Sorting fixes it, and with it which file
        // loadFamily() tries first for the family name.
        found.sort();
        for (const QString &path : found)
            seen.insert(QFileInfo(path).fileName());
        files += found;
    }
    return files;
}

QString loadFamily(const QStringList &files, const QString &fallback)
{
    QString family;
    for (const QString &path : files) {
        // Loading goes on after the family is known, so that the remaining weights and styles are
        // available too. A file that fails to load is passed over.
        const int id = QFontDatabase::addApplicationFont(path);
        if (id >= 0 && family.isEmpty())
            family = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return family.isEmpty() ? fallback : family;
}

} // namespace MoreUI::Fonts
