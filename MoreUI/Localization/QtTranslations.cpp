/*
 * Picks the language from the default locale, loads Qt's matching translation as a child of the
 * application and installs it. Of the cases that end in null, only a failed load is logged.
 */
#include "MoreUI/Localization/QtTranslations.h"

#include "MoreUI/Localization/Locale.h"
#include "MoreUI/Localization/StringTables.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTranslator>

namespace MoreUI {

namespace {

Q_LOGGING_CATEGORY(lcQtTranslations, "tavelune.localization", QtInfoMsg)

} // namespace

QTranslator *installQtTranslations(QCoreApplication &application, const QString &folder)
{
    const QString language = defaultLocale().languageCode();
    // The table lookup comes last because it may read a folder from disk; an empty or English code
    // is settled without it.
    if (language.isEmpty() || language == QLatin1String("en") || !StringTables::table(language))
        return nullptr;
    auto *translator = new QTranslator(&application);
    if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        qCInfo(lcQtTranslations) << "no Qt translation for" << language << "in" << folder
                                 << "- Qt's dialogs and menus stay in English";
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace MoreUI
