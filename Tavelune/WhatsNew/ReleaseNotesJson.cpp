/*
 * Converts release notes between their in-memory structures and JSON in both directions. The
 * encode and decode functions mirror each other level by level, from the whole data through
 * releases, sections and items down to localized texts and media. Decoding stops at the first
 * problem and hands its message up unchanged through std::expected, so a caller gets a complete
 * value or one message, not a partial result. Optional members are left out when they are unset,
 * and decoding tells an absent key, which is accepted, from a malformed value, which is an error.
 */
#include "Tavelune/WhatsNew/ReleaseNotes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace Tavelune::ReleaseNotesJson {
namespace {

using ReleaseNotesJson::encode;
using Failure = std::unexpected<QString>;

// An absent key gives an undefined value, which is not a string either, so both cases share one
// message. An empty string passes. Callers may hand in the empty object that toObject returns for
// a non-object; the failure then names the first required key.
std::expected<QString, QString> requiredString(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return Failure(QStringLiteral("\"%1\" is missing or not text").arg(QLatin1String(key)));
    return value.toString();
}

// Keeps the order of the array and fails as a whole on the first bad element, with that element's
// own message. An empty array is a valid, empty list, but an absent one is an error.
template <class T, class Decode>
std::expected<QList<T>, QString> decodeList(const QJsonObject &object, const char *key, Decode decode)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isArray())
        return Failure(QStringLiteral("\"%1\" is missing or not a list").arg(QLatin1String(key)));
    QList<T> list;
    for (const QJsonValue &element : value.toArray()) {
        auto decoded = decode(element);
        if (!decoded)
            return Failure(decoded.error());
        list << std::move(*decoded);
    }
    return list;
}

QJsonValue encodeMedia(const ReleaseMedia &media)
{
    return QJsonObject { { QStringLiteral("url"), media.url.toString() },
        { QStringLiteral("kind"),
            media.kind == ReleaseMedia::Kind::video ? QStringLiteral("video") : QStringLiteral("image") } };
}

std::expected<ReleaseMedia, QString> decodeMedia(const QJsonValue &value)
{
    // For anything but an object this is an empty object, so both lookups below can run before the
    // type is checked, and one message covers all three failures.
    const QJsonObject object = value.toObject();
    const auto url = requiredString(object, "url");
    const auto kind = requiredString(object, "kind");
    if (!value.isObject() || !url || !kind)
        return Failure(QStringLiteral("a medium needs \"url\" and \"kind\""));
    // Strict mode rejects malformed addresses instead of repairing them, and an empty address is
    // invalid too. A relative address passes, because only the syntax is checked. The kind is
    // compared with its case, so "Video" is refused.
    const QUrl parsed(*url, QUrl::StrictMode);
    if (!parsed.isValid() || (*kind != u"image" && *kind != u"video"))
        return Failure(QStringLiteral("a medium's address or kind is not valid"));
    return ReleaseMedia { parsed, *kind == u"video" ? ReleaseMedia::Kind::video : ReleaseMedia::Kind::image };
}

QJsonValue encodeItem(const ReleaseItem &item)
{
    QJsonObject object { { QStringLiteral("title"), encode(item.titleValue) } };
    if (item.descriptionValue)
        object.insert(QStringLiteral("description"), encode(*item.descriptionValue));
    if (item.media)
        object.insert(QStringLiteral("media"), encodeMedia(*item.media));
    return object;
}

// An item takes two forms: a bare string, which becomes an English title with nothing else, or an
// object with a title and optional members. encodeItem writes only the object form, so "Faster
// start" comes back out as {"title": "Faster start"}.
std::expected<ReleaseItem, QString> decodeItem(const QJsonValue &value)
{
    ReleaseItem item;
    if (!value.isObject()) {
        if (!value.isString())
            return Failure(QStringLiteral("an item is neither an object nor text"));
        item.titleValue.translations.insert(QStringLiteral("en"), value.toString());
        return item;
    }
    const QJsonObject object = value.toObject();
    // A missing title arrives in decodeLocalizedString as an undefined value and fails there,
    // which is what makes the title mandatory.
    auto title = decodeLocalizedString(object.value(QLatin1String("title")));
    if (!title)
        return Failure(title.error());
    item.titleValue = std::move(*title);
    // The test is for the key, not for a usable value: leaving "description" out is fine, while
    // "description": null fails the item. The same holds for "media".
    if (object.contains(QLatin1String("description"))) {
        auto description = decodeLocalizedString(object.value(QLatin1String("description")));
        if (!description)
            return Failure(description.error());
        item.descriptionValue = std::move(*description);
    }
    if (object.contains(QLatin1String("media"))) {
        auto media = decodeMedia(object.value(QLatin1String("media")));
        if (!media)
            return Failure(media.error());
        item.media = std::move(*media);
    }
    return item;
}

QJsonValue encodeSection(const ReleaseSection &section)
{
    QJsonArray items;
    for (const ReleaseItem &item : section.items)
        items << encodeItem(item);
    return QJsonObject { { QStringLiteral("title"), section.title }, { QStringLiteral("items"), items } };
}

std::expected<ReleaseSection, QString> decodeSection(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    auto title = requiredString(object, "title");
    if (!title)
        return Failure(title.error());
    auto items = decodeList<ReleaseItem>(object, "items", decodeItem);
    if (!items)
        return Failure(items.error());
    return ReleaseSection { *title, std::move(*items) };
}

QJsonValue encodeRelease(const Release &release)
{
    QJsonObject object { { QStringLiteral("version"), release.version },
        { QStringLiteral("build"), release.build }, { QStringLiteral("date"), release.date },
        { QStringLiteral("title"), release.title } };
    // An unset subtitle writes no key, but one that is set and empty is written as "", so the two
    // stay distinct after decoding.
    if (release.subtitle)
        object.insert(QStringLiteral("subtitle"), *release.subtitle);
    QJsonArray sections;
    for (const ReleaseSection &section : release.sections)
        sections << encodeSection(section);
    // Written even when the array is empty, because decodeRelease refuses a release without a
    // "sections" list.
    object.insert(QStringLiteral("sections"), sections);
    return object;
}

std::expected<Release, QString> decodeRelease(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    Release release;
    // Pairs each key with the member it fills. The list needs pairs of one type, so a field that
    // is not a QString cannot simply be added here. The order decides which missing key is
    // reported first.
    for (auto [key, field] :
        { std::pair { "version", &release.version }, std::pair { "build", &release.build },
            std::pair { "date", &release.date }, std::pair { "title", &release.title } }) {
        auto text = requiredString(object, key);
        if (!text)
            return Failure(text.error());
        *field = *text;
    }
    if (object.contains(QLatin1String("subtitle"))) {
        auto subtitle = requiredString(object, "subtitle");
        if (!subtitle)
            return Failure(subtitle.error());
        release.subtitle = *subtitle;
    }
    auto sections = decodeList<ReleaseSection>(object, "sections", decodeSection);
    if (!sections)
        return Failure(sections.error());
    release.sections = std::move(*sections);
    return release;
}

} // namespace

// A text with English alone is written as a bare string, which decodeLocalizedString reads back as
// "en": {en: "Hi"} becomes "Hi", while {de: "Hallo"} stays an object. The size is tested first
// because firstKey must not be called on an empty map; an empty text becomes an empty object.
QJsonValue encode(const LocalizedString &text)
{
    if (text.translations.size() == 1 && text.translations.firstKey() == u"en")
        return text.translations.first();
    QJsonObject object;
    for (auto it = text.translations.cbegin(); it != text.translations.cend(); ++it)
        object.insert(it.key(), *it);
    return object;
}

std::expected<LocalizedString, QString> decodeLocalizedString(const QJsonValue &value)
{
    LocalizedString text;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // One translation that is not text fails the whole text. An object without entries is
            // accepted and gives a text without translations.
            if (!it->isString())
                return Failure(QStringLiteral("a translation is not text"));
            text.translations.insert(it.key(), it->toString());
        }
        return text;
    }
    if (!value.isString())
        return Failure(QStringLiteral("a text is neither an object nor text"));
    text.translations.insert(QStringLiteral("en"), value.toString());
    return text;
}

QJsonValue encode(const WhatsNewData &data)
{
    QJsonArray releases;
    for (const Release &release : data.releases)
        releases << encodeRelease(release);
    return QJsonObject { { QStringLiteral("appName"), data.appName },
        { QStringLiteral("releases"), releases } };
}

std::expected<WhatsNewData, QString> decode(const QJsonValue &value)
{
    const QJsonObject object = value.toObject();
    auto appName = requiredString(object, "appName");
    if (!appName)
        return Failure(appName.error());
    auto releases = decodeList<Release>(object, "releases", decodeRelease);
    if (!releases)
        return Failure(releases.error());
    return WhatsNewData { *appName, std::move(*releases) };
}

} // namespace Tavelune::ReleaseNotesJson
