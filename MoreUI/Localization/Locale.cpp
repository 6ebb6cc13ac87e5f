/*
 * Settles which locale lookups use: a forced identifier shared by the whole process and guarded by
 * a mutex, or else Qt's default locale. Callers get copies, so a later change does not affect a
 * locale already obtained.
 */
#include "MoreUI/Localization/Locale.h"

#include <mutex>

namespace MoreUI {

namespace {

struct ForcedLocale
{
    std::mutex lock;
    std::optional<QString> identifier;
};

ForcedLocale &forced()
{
    // Built on first use, so it is ready even for calls made during static initialisation.
    static ForcedLocale shared;
    return shared;
}

} // namespace

Locale Locale::current()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return en();
    return Locale(locale.name());
}

QString Locale::languageCode() const
{
    qsizetype length = 0;
    while (length < m_identifier.size()) {
        const QChar c = m_identifier[length];
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')))
            break;
        ++length;
    }
    // The letters must end at a separator or the end of the text: "uk_UA" gives "uk", while "en1"
    // gives nothing. The size test comes first to keep the index in range.
    const bool ends = length == m_identifier.size() || QStringLiteral("_-@.").contains(m_identifier[length]);
    if (length < 2 || length > 8 || !ends)
        return {};
    return m_identifier.left(length).toLower();
}

std::optional<QString> forceCurrentLocale()
{
    std::lock_guard guard(forced().lock);
    return forced().identifier;
}

void setForceCurrentLocale(std::optional<QString> identifier)
{
    std::lock_guard guard(forced().lock);
    forced().identifier = std::move(identifier);
}

Locale defaultLocale()
{
    if (auto identifier = forceCurrentLocale())
        return Locale(std::move(*identifier));
    return Locale::current();
}

} // namespace MoreUI
