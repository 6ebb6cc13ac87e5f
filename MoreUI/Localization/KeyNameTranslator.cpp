/*
 * Answers Qt's key-name lookups from the string table of the default locale's language, read anew
 * at each call; an empty result leaves the name to Qt.
 */
#include "MoreUI/Localization/KeyNameTranslator.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/StringTables.h"

namespace MoreUI {

QString KeyNameTranslator::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (qstrcmp(context, "QShortcut") != 0 || !sourceText)
        return {};
    const auto table = StringTables::table(defaultLocale().languageCode());
    if (!table)
        return {};
    return table->value(QStringLiteral("qt_key_") + QString::fromLatin1(sourceText).toLower());
}

} // namespace MoreUI
