#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace Tavelune {

// One release an update feed offers.
struct AppcastItem
{
    QString version;        // what versions are compared by
    QString displayVersion; // what the user is shown
    QString title;
    QUrl downloadPage;      // https only; empty when the feed gives none
};

// An update feed is an RSS 2.0 channel with one item per release. An item names
// its version in an element or an enclosure attribute called "version" (in any
// namespace), the text shown to users in "shortVersionString", and the page to
// download it from in its "link".
class Appcast final
{
public:
    Appcast() = delete;

    // The item with the highest version, or nothing when the text is not such a
    // feed or none of its items names a version.
    static std::optional<AppcastItem> newestItem(const QByteArray &feed);

    // Negative, zero or positive as `a` is older than, the same as or newer than
    // `b`; a total order. Runs of digits compare as numbers of any length and
    // letters as text ("1.2.10" is newer than "1.2.9"); a missing part counts
    // as 0 and the comparison goes on ("1.0" equals "1.0.0", "1" is older than
    // "1.0.1"), and letters mark a pre-release, older than any number in their
    // place ("1.0b1" is older than "1" and "1.0").
    static int compareVersions(const QString &a, const QString &b);
};

} // namespace Tavelune
