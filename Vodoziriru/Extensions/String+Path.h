#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

#include <optional>

// A text read as a file-system path with "/" as its only separator.
// Positions count characters (grapheme clusters): a "/" or "." that carries a
// combining mark is not a separator. Nothing here touches the file system,
// except asURL() without a flag, which asks whether the path is a directory.

namespace Vodoziriru {

// The path with the home folder at its start replaced by "~": only a path
// equal to the home folder or continuing it with "/" is abbreviated. The home
// folder is the account's, from the user database, read on every call.
QString abbreviatingHomeWithTilde(const QString &path);

// The path as a text to wrap: a word joiner follows its leading "/" or "~/",
// so that no line ends there; a line may still end after any later "/". The
// joiner is a character of the text: it is for showing, not for a path to use.
QString wrappingPath(const QString &path);

// "~" and "~/..." with "~" replaced by the home folder; "~name/..." and every
// other text unchanged.
QString pathExpandingHomeWithTilde(const QString &path);

// Without its one final "/", if it has one.
QString skippingLastSlash(const QString &path);

// Without the extension: everything from the last "." that does not directly
// follow a "/" (position 0 never counts); unchanged when there is none.
QString removeFileExtension(const QString &path);

// The last non-empty component, or the empty text.
QString lastPathComonent(const QString &path);

// All non-empty components but the last, joined with "/".
QString getExceptLastPathComponent(const QString &path);

// Everything before the separator found searching backwards from the last
// character (or from the one before a final "/"); nothing when there is none.
std::optional<QStringView> deletingLastPathComponent(QStringView path);
std::optional<QString> deletingLastPathComponent(const QString &path);

// A file URL for the path (relative paths against the current folder); with
// no flag the file system decides whether it names a directory.
QUrl asURL(const QString &path, std::optional<bool> isDirectory = std::nullopt);
QUrl asURLdir(const QString &path);

// The text parsed strictly as a URL, or nothing.
std::optional<QUrl> asBrowserUrl(const QString &text);

} // namespace Vodoziriru
