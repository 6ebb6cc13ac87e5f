#pragma once

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <expected>
#include <optional>

namespace Tavelune {

// A text in several languages, by language code ("en", "ru", "uk").
struct LocalizedString
{
    QMap<QString, QString> translations;

    // The text for `languageCode`, falling back to "ua" for "uk", then English,
    // then any text, then the empty text. Codes compare as whole strings.
    QString resolved(const std::optional<QString> &languageCode) const;
    // The code the program's texts are shown in: the forced locale's
    // identifier, else the user's language when it has tables, else "en".
    static std::optional<QString> currentLanguageCode();

    bool operator==(const LocalizedString &) const = default;
};

// A picture or film of a release item on the program's media server.
struct ReleaseMedia
{
    enum class Kind { image, video };

    QUrl url;
    Kind kind = Kind::image;

    // The medium "<base><version>/<name>.<png|mp4>", with every character of
    // version and name outside A-Z, a-z, 0-9, ".", "_" and "-" dropped.
    static ReleaseMedia make(
        const QString &version, const QString &name, Kind kind, const QString &base = mediaBase());
    // The build's media base address ("" when the build has none).
    static QString mediaBase();

    bool operator==(const ReleaseMedia &) const = default;
};

struct ReleaseItem
{
    QUuid id = QUuid::createUuid(); // for list identity only; never written
    LocalizedString titleValue;
    std::optional<LocalizedString> descriptionValue;
    std::optional<ReleaseMedia> media;

    QString title() const { return titleValue.resolved(LocalizedString::currentLanguageCode()); }
    std::optional<QString> description() const;
};

struct ReleaseSection
{
    QString title;
    QList<ReleaseItem> items;

    // The symbol shown before the heading, by the lower-cased title.
    QString symbolName() const;
};

struct Release
{
    QString version;
    QString build;
    QString date; // year-month-day, never parsed
    QString title;
    std::optional<QString> subtitle;
    QList<ReleaseSection> sections;
};

// The release notes, newest release first.
struct WhatsNewData
{
    QString appName;
    QList<Release> releases;
};

// The JSON form of the release notes.
namespace ReleaseNotesJson {
QJsonValue encode(const WhatsNewData &data);
std::expected<WhatsNewData, QString> decode(const QJsonValue &value);
QJsonValue encode(const LocalizedString &text);
std::expected<LocalizedString, QString> decodeLocalizedString(const QJsonValue &value);
} // namespace ReleaseNotesJson

} // namespace Tavelune
