#include "LoFiPlayerKit/VideoIdentifiers.h"

#include <QUrl>
#include <QUrlQuery>

namespace LoFiPlayerKit {

namespace {

constexpr qsizetype videoIDLength = 11;
// Far longer than any link of the video service, its extra query items
// included; a longer text is no link to a video and is not parsed.
constexpr qsizetype maxLinkLength = 4096;

bool isIdentifierUnit(char16_t unit)
{
    return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9')
        || unit == u'_' || unit == u'-';
}

// The decoded path split at "/", the leading root counting as the component
// "/" and empty segments left out: "/a//b/" gives "/", "a", "b".
QStringList pathComponents(const QUrl &url)
{
    const QString path = url.path(QUrl::FullyDecoded);
    QStringList components;
    if (path.startsWith(u'/'))
        components << QStringLiteral("/");
    for (const QString &segment : path.split(u'/', Qt::SkipEmptyParts))
        components << segment;
    return components;
}

std::optional<QString> candidateAfterMarker(const QStringList &components)
{
    for (const QString &marker : videoPathMarkers()) {
        const qsizetype at = components.indexOf(marker);
        if (at >= 0 && at + 1 < components.size())
            return components.at(at + 1);
    }
    return std::nullopt;
}

std::optional<QString> watchQueryValue(const QUrl &url)
{
    const QUrlQuery query(url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == u"v")
            return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
    }
    return std::nullopt;
}

} // namespace

bool videoIDHasForbiddenCharacter(QStringView text)
{
    for (const QChar unit : text) {
        if (!isIdentifierUnit(unit.unicode()))
            return true;
    }
    return false;
}

bool isValidVideoID(QStringView text)
{
    // Non-ASCII characters are forbidden, so UTF-16 and UTF-8 lengths agree
    // for every text that passes the alphabet test.
    return text.size() == videoIDLength && !videoIDHasForbiddenCharacter(text);
}

const QSet<QString> &allowedVideoHosts()
{
    static const QSet<QString> hosts {
        QStringLiteral("youtu.be"),
        QStringLiteral("youtube.com"),
        QStringLiteral("www.youtube.com"),
        QStringLiteral("m.youtube.com"),
        QStringLiteral("music.youtube.com"),
        QStringLiteral("www.youtube-nocookie.com"),
    };
    return hosts;
}

const QStringList &videoPathMarkers()
{
    static const QStringList markers { QStringLiteral("embed"), QStringLiteral("live"),
        QStringLiteral("shorts"), QStringLiteral("v") };
    return markers;
}

std::optional<QString> sanitizedVideoID(QStringView candidate)
{
    // Kept characters only add up: past 11 units the result cannot be valid.
    QString kept;
    kept.reserve(videoIDLength + 2);
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        char32_t codePoint = candidate[i].unicode();
        const bool pair = QChar::isHighSurrogate(codePoint) && i + 1 < candidate.size()
            && candidate[i + 1].isLowSurrogate();
        if (pair)
            codePoint = QChar::surrogateToUcs4(candidate[i], candidate[i + 1]);
        if (QChar::isLetterOrNumber(codePoint) || codePoint == U'_' || codePoint == U'-') {
            kept.append(candidate.mid(i, pair ? 2 : 1));
            if (kept.size() > videoIDLength)
                return std::nullopt;
        }
        if (pair)
            ++i;
    }
    if (!isValidVideoID(kept))
        return std::nullopt;
    return kept;
}

std::optional<QString> extractVideoID(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > maxLinkLength)
        return std::nullopt;
    if (isValidVideoID(trimmed))
        return trimmed;

    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    const QString host = url.host().toLower();
    if (!allowedVideoHosts().contains(host))
        return std::nullopt;

    const QStringList components = pathComponents(url);
    if (host == u"youtu.be") {
        if (components.size() < 2)
            return std::nullopt;
        return sanitizedVideoID(components.at(1));
    }
    if (const auto value = watchQueryValue(url))
        return sanitizedVideoID(*value);
    if (const auto candidate = candidateAfterMarker(components))
        return sanitizedVideoID(*candidate);
    return std::nullopt;
}

} // namespace LoFiPlayerKit
