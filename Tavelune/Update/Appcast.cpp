/*
 * Finds the newest release in an RSS feed in a single streaming pass. One candidate item at a time
 * is filled from its elements and enclosure attributes, and when its end tag comes it replaces the
 * best so far only if its version compares higher. Versions are compared part by part after being
 * split into runs of digits and runs of letters. A feed that is not well-formed to its end yields
 * nothing, even if complete items were read before the error.
 */
#include "Tavelune/Update/Appcast.h"

#include <QXmlStreamReader>

#include <vector>

namespace Tavelune {

namespace {

// A run of digits, kept as its digits without leading zeros so that numbers of
// any length compare exactly, or a run of letters in lower case.
struct VersionPart
{
    // A numeric part with empty text is the number zero, since leading zeros are not kept.
    bool numeric = false;
    QString text;
};

// Characters that are neither digits nor letters only separate parts and leave no trace: "1-0_2"
// gives 1, 0, 2, "1.0b1" gives 1, 0, b, 1, and "..." gives no parts at all.
std::vector<VersionPart> versionParts(const QString &version)
{
    std::vector<VersionPart> parts;
    qsizetype i = 0;
    while (i < version.size()) {
        const QChar c = version.at(i);
        if (c.isDigit()) {
            VersionPart part { true, {} };
            for (; i < version.size() && version.at(i).isDigit(); ++i) {
                // isDigit() accepts decimal digits of other scripts too, so each is rewritten as
                // ASCII to make equal numbers equal text. "007" becomes "7" and "0" becomes "".
                const int digit = version.at(i).digitValue();
                if (digit != 0 || !part.text.isEmpty())
                    part.text += QChar(u'0' + digit);
            }
            parts.push_back(std::move(part));
        } else if (c.isLetter()) {
            VersionPart part;
            while (i < version.size() && version.at(i).isLetter())
                part.text += version.at(i++).toLower();
            parts.push_back(std::move(part));
        } else {
            ++i;
        }
    }
    return parts;
}

int compareParts(const VersionPart &l, const VersionPart &r)
{
    // Letters mark a pre-release: they sort below any number, 0 included.
    if (l.numeric != r.numeric)
        return l.numeric ? 1 : -1;
    // Without leading zeros the longer number is the larger one ("10" over "9"), and at equal
    // length text order is numeric order.
    if (l.numeric && l.text.size() != r.text.size())
        return l.text.size() < r.text.size() ? -1 : 1;
    return l.text.compare(r.text);
}

// Returns an empty URL for anything but a strictly parsed https address with a host, so callers
// need only test the result for validity.
QUrl secureLink(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty() ? url : QUrl();
}

} // namespace

int Appcast::compareVersions(const QString &a, const QString &b)
{
    // Both run on past their ends with zeros, so that the order is the same
    // however many trailing zeros a version is spelled with.
    static const VersionPart zero { true, {} };
    const std::vector<VersionPart> left = versionParts(a);
    const std::vector<VersionPart> right = versionParts(b);
    const size_t count = std::max(left.size(), right.size());
    for (size_t i = 0; i < count; ++i) {
        // Comparing "1.0b1" with "1.0", the third step sets "b" against the zero filler and gives
        // -1, so the pre-release is older.
        const int order = compareParts(i < left.size() ? left[i] : zero, i < right.size() ? right[i] : zero);
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

std::optional<AppcastItem> Appcast::newestItem(const QByteArray &feed)
{
    QXmlStreamReader xml(feed);
    std::optional<AppcastItem> newest;
    // Items count only between the channel's start and end tags; an item elsewhere is never
    // started.
    bool inChannel = false;
    std::optional<AppcastItem> item;
    QString element;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const auto name = xml.name();
            if (xml.namespaceUri().isEmpty() && name == QLatin1String("channel"))
                inChannel = true;
            else if (inChannel && xml.namespaceUri().isEmpty() && name == QLatin1String("item"))
                item = AppcastItem {};
            if (item) {
                // The name comes without its prefix, so a "version" element matches in any
                // namespace.
                element = name.toString();
                if (name == QLatin1String("enclosure")) {
                    for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                        if (attribute.name() == QLatin1String("version"))
                            item->version = attribute.value().trimmed().toString();
                        else if (attribute.name() == QLatin1String("shortVersionString"))
                            item->displayVersion = attribute.value().trimmed().toString();
                    }
                }
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (!item || xml.isWhitespace())
                break;
            // Version and title text is appended, since one element's text can arrive as several
            // tokens, for example around a CDATA section.
            if (element == QLatin1String("version"))
                item->version += xml.text().trimmed();
            else if (element == QLatin1String("shortVersionString"))
                item->displayVersion += xml.text().trimmed();
            else if (element == QLatin1String("title"))
                item->title += xml.text();
            else if (element == QLatin1String("link"))
                item->downloadPage = secureLink(xml.text().toString());
            break;
        case QXmlStreamReader::EndElement:
            // Forgetting the name at each end tag keeps text that follows a closed child from
            // being added to that child's field.
            element.clear();
            if (item && xml.namespaceUri().isEmpty() && xml.name() == QLatin1String("item")) {
                if (item->displayVersion.isEmpty())
                    item->displayVersion = item->version;
                item->title = item->title.trimmed();
                // Only a strictly higher version replaces the best, so of two equal ones the
                // earlier in the feed stays. An item without a version is dropped.
                if (!item->version.isEmpty() && (!newest || compareVersions(item->version, newest->version) > 0))
                    newest = std::move(item);
                // Moving out of an optional leaves it engaged, so without this reset later
                // elements would still be read as part of the item.
                item.reset();
            } else if (xml.namespaceUri().isEmpty() && xml.name() == QLatin1String("channel")) {
                inChannel = false;
            }
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return newest;
}

} // namespace Tavelune
