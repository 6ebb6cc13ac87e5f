/*
 * Chooses release texts by language, builds media addresses and maps section titles to symbols. An
 * item's texts take two steps: currentLanguageCode() picks a code, then resolved() looks it up
 * with its fallbacks. Nothing is cached, so a changed locale shows at the next call.
 */
#include "Tavelune/WhatsNew/ReleaseNotes.h"

#include "MoreUI/Localization/Locale.h"

#ifndef TAVELUNE_WHATSNEW_MEDIA_BASE
#define TAVELUNE_WHATSNEW_MEDIA_BASE ""
#endif

namespace Tavelune {
namespace {

// Slashes and spaces go too: "1.2 b/3" becomes "1.2b3".
QString keptCharacters(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' || u == '_'
            || u == '-')
            kept += c;
    }
    return kept;
}

} // namespace

QString LocalizedString::resolved(const std::optional<QString> &languageCode) const
{
    if (languageCode) {
        if (const auto it = translations.constFind(*languageCode); it != translations.cend())
            return *it;
        if (*languageCode == u"uk")
            if (const auto it = translations.constFind(QStringLiteral("ua")); it != translations.cend())
                return *it;
    }
    if (const auto it = translations.constFind(QStringLiteral("en")); it != translations.cend())
        return *it;
    // QMap sorts its keys, so the last resort is the text whose code sorts first. first() must not
    // be called on an empty map.
    return translations.isEmpty() ? QString() : translations.first();
}

std::optional<QString> LocalizedString::currentLanguageCode()
{
    // A forced locale is returned unchecked, even without a matching translation; resolved() then
    // falls back.
    if (const auto forced = MoreUI::forceCurrentLocale())
        return forced;
    const QString code = MoreUI::Locale::current().languageCode();
    if (code == u"ru" || code == u"uk")
        return code;
    return QStringLiteral("en");
}

QString ReleaseMedia::mediaBase()
{
    return QStringLiteral(TAVELUNE_WHATSNEW_MEDIA_BASE);
}

ReleaseMedia ReleaseMedia::make(const QString &version, const QString &name, Kind kind, const QString &base)
{
    const QString text = base + keptCharacters(version) + u'/' + keptCharacters(name)
        + (kind == Kind::video ? QStringLiteral(".mp4") : QStringLiteral(".png"));
    // Strict mode rejects a malformed address instead of repairing it; a placeholder name under
    // the base then takes its place.
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        url = QUrl(base + QStringLiteral("missing"));
    return { url, kind };
}

std::optional<QString> ReleaseItem::description() const
{
    // Keeps "no description" apart from a description whose text is empty.
    if (!descriptionValue)
        return std::nullopt;
    return descriptionValue->resolved(LocalizedString::currentLanguageCode());
}

QString ReleaseSection::symbolName() const
{
    // The whole title must match, in any letter case: "Bug Fixes" gets the ant, "Fixes and more"
    // the plain circle.
    const QString key = title.toLower();
    if (key == u"new" || key == u"new features")
        return QStringLiteral("sparkles");
    if (key == u"improvements" || key == u"enhancements")
        return QStringLiteral("leaf.fill");
    if (key == u"fixes" || key == u"bug fixes")
        return QStringLiteral("ant");
    if (key == u"changes")
        return QStringLiteral("arrow.triangle.2.circlepath");
    if (key == u"removed" || key == u"deprecated")
        return QStringLiteral("minus.circle");
    if (key == u"security")
        return QStringLiteral("lock.shield");
    if (key == u"performance")
        return QStringLiteral("gauge.with.dots.needle.bottom.50percent");
    return QStringLiteral("circle.fill");
}

} // namespace Tavelune
