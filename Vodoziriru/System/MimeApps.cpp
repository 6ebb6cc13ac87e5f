/*
 * Resolves a MIME type to installed applications by laying the list files over the MimeType lists
 * of the desktop entries. Both public queries build a Lookup, which parses the files in the order
 * of listFiles(); that order is the precedence, so the loops walk m_files from front to back.
 * Inside it, associated() answers for a single type, and defaultFor() and applications() climb
 * from the type to its parents around it. The order of those nested loops decides which
 * application wins, so they can't be swapped freely.
 */
#include "Vodoziriru/System/MimeApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QSet>

namespace Vodoziriru {

namespace {

using namespace Qt::StringLiterals;

using Associations = QHash<QString, QStringList>;

// The keys are type names as the file spells them, aliases included, so a reader has to try each
// name that namesOf() gives.
struct ListFile
{
    Associations defaults;
    Associations added;
    Associations removed;
};

// A file that can't be opened yields empty tables, which the lookups treat like a file that says
// nothing.
ListFile readListFile(const QString &path)
{
    ListFile list;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return list;
    // Stays null before the first header and under any other group, so that the entries there are
    // skipped.
    Associations *group = nullptr;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            if (line == u"[Default Applications]")
                group = &list.defaults;
            else if (line == u"[Added Associations]")
                group = &list.added;
            else if (line == u"[Removed Associations]")
                group = &list.removed;
            else
                group = nullptr;
            continue;
        }
        // The test below drops lines without an equals sign (-1) and lines with an empty key (0).
        const qsizetype equals = line.indexOf(u'=');
        if (!group || equals <= 0)
            continue;
        // "text/plain=a.desktop; b.desktop;" gives a.desktop and b.desktop. The ids are appended
        // to the key's list, so a key repeated within a group extends it.
        QStringList ids = line.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &id : ids)
            id = id.trimmed();
        // An item of blanks only survives the split and becomes empty once trimmed.
        ids.removeAll(QString());
        (*group)[line.left(equals).trimmed()] += ids;
    }
    return list;
}

// One answer's view of the files and the installed entries, read once.
class Lookup
{
public:
    Lookup()
    {
        for (const QString &path : MimeApps::listFiles())
            m_files += readListFile(path);
        // m_index holds positions in this list, and installed() points into it, so it must not
        // change after construction.
        m_entries = DesktopEntry::all();
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            m_index.insert(m_entries[i].id, i);
    }

    // The type itself and then its parents, nearest first.
    QStringList typeAndAncestors(const QString &mimeType) const
    {
        // A name the MIME database doesn't know stands alone, without parents. A known alias is
        // replaced by the type's main name.
        const QMimeType type = m_db.mimeTypeForName(mimeType);
        if (!type.isValid())
            return { mimeType };
        return QStringList { type.name() } + type.allAncestors();
    }

    // Each type is exhausted, explicit defaults first and associations second, before its parent
    // is tried, so an associated application of the type itself beats a default set for the
    // parent. Files are the outer loop and names the inner one: a higher file wins even if it uses
    // an alias. Ids that aren't installed are passed over.
    std::optional<DesktopEntry> defaultFor(const QString &mimeType) const
    {
        for (const QString &type : typeAndAncestors(mimeType)) {
            const QStringList names = namesOf(type);
            for (const ListFile &file : m_files) {
                for (const QString &name : names) {
                    for (const QString &id : file.defaults.value(name)) {
                        if (const DesktopEntry *entry = installed(id))
                            return *entry;
                    }
                }
            }
            const QStringList ids = associated(type);
            // The dereference holds because associated() returns installed ids only.
            if (!ids.isEmpty())
                return *installed(ids.first());
        }
        return std::nullopt;
    }

    // The installed applications associated with exactly this type, in order.
    QStringList associated(const QString &type) const
    {
        const QStringList names = namesOf(type);
        QStringList ids;
        QSet<QString> removed;
        // The removals of a file are collected after its additions, so they bind only later files
        // and the entries. If the first file adds a.desktop and the second removes it, it stays;
        // the other way round, it is left out.
        for (const ListFile &file : m_files) {
            for (const QString &name : names) {
                for (const QString &id : file.added.value(name)) {
                    if (!removed.contains(id) && installed(id) && !ids.contains(id))
                        ids += id;
                }
            }
            for (const QString &name : names) {
                for (const QString &id : file.removed.value(name))
                    removed.insert(id);
            }
        }
        // The entries' own type lists come last, so an id already added by a file keeps its
        // earlier place.
        for (const DesktopEntry &entry : m_entries) {
            if (removed.contains(entry.id) || ids.contains(entry.id))
                continue;
            if (std::ranges::any_of(
                    names, [&](const QString &name) { return entry.mimeTypes.contains(name); }))
                ids += entry.id;
        }
        return ids;
    }

    // Null for an id that isn't installed. The pointer is valid only as long as this Lookup.
    const DesktopEntry *installed(const QString &id) const
    {
        const auto it = m_index.constFind(id);
        return it == m_index.cend() ? nullptr : &m_entries[*it];
    }

private:
    // A type's name and its aliases: lists may use either.
    QStringList namesOf(const QString &type) const
    {
        const QMimeType known = m_db.mimeTypeForName(type);
        if (!known.isValid())
            return { type };
        // The given spelling comes first, then the main name, then the other aliases, without
        // repeats.
        QStringList names { type };
        if (known.name() != type)
            names += known.name();
        for (const QString &alias : known.aliases()) {
            if (!names.contains(alias))
                names += alias;
        }
        return names;
    }

    QMimeDatabase m_db;
    QList<ListFile> m_files;
    QList<DesktopEntry> m_entries;
    QHash<QString, qsizetype> m_index;
};

// An unset and an empty variable both take the fallback, and empty parts are dropped: "/a::/b"
// gives /a and /b.
QStringList envList(const char *name, const QString &fallback)
{
    QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        value = fallback;
    return value.split(u':', Qt::SkipEmptyParts);
}

} // namespace

QStringList MimeApps::listFiles()
{
    // This variable is one folder and isn't split at colons, unlike the lists below.
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty())
        configHome = QDir::homePath() + u"/.config"_s;
    QStringList dirs { configHome };
    dirs += envList("XDG_CONFIG_DIRS", u"/etc/xdg"_s);
    dirs += DesktopEntry::applicationDirs();
    // The first occurrence is kept, so a repeated folder keeps its highest rank and is read once.
    dirs.removeDuplicates();

    QStringList desktops = envList("XDG_CURRENT_DESKTOP", QString());
    // With "ubuntu:GNOME", each folder is searched for ubuntu-mimeapps.list, gnome-mimeapps.list
    // and mimeapps.list, in that order.
    for (QString &desktop : desktops)
        desktop = desktop.toLower();

    QStringList files;
    for (const QString &dir : std::as_const(dirs)) {
        QStringList names;
        for (const QString &desktop : std::as_const(desktops))
            names += desktop + u"-mimeapps.list"_s;
        names += u"mimeapps.list"_s;
        for (const QString &name : std::as_const(names)) {
            const QString path = dir + u'/' + name;
            if (QFileInfo(path).isFile())
                files += path;
        }
    }
    return files;
}

std::optional<DesktopEntry> MimeApps::defaultApplication(const QString &mimeType)
{
    return Lookup().defaultFor(mimeType);
}

QList<DesktopEntry> MimeApps::applications(const QString &mimeType)
{
    const Lookup lookup;
    QList<DesktopEntry> apps;
    QSet<QString> seen;
    const auto add = [&](const DesktopEntry &entry) {
        if (!seen.contains(entry.id)) {
            seen.insert(entry.id);
            apps += entry;
        }
    };
    // The default may come from a parent type and still goes first; `seen` then keeps the loop
    // below from adding it again.
    if (const auto preferred = lookup.defaultFor(mimeType))
        add(*preferred);
    for (const QString &type : lookup.typeAndAncestors(mimeType)) {
        for (const QString &id : lookup.associated(type))
            add(*lookup.installed(id));
    }
    return apps;
}

} // namespace Vodoziriru
