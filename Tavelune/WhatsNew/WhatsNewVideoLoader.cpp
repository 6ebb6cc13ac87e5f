/*
 * Finds and loads the film player's library, trying the program's own folder first and the
 * installed path second, and gives later callers the same result.
 */
#include "Tavelune/WhatsNew/WhatsNewVideoPlugin.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPluginLoader>

#ifndef TAVELUNE_WHATSNEW_VIDEO_LIBRARY_FILE
#define TAVELUNE_WHATSNEW_VIDEO_LIBRARY_FILE ""
#define TAVELUNE_WHATSNEW_VIDEO_LIBRARY_INSTALLED ""
#endif

Q_LOGGING_CATEGORY(lcWhatsNewVideo, "tavelune.whatsnew.video", QtInfoMsg)

namespace Tavelune {

WhatsNewVideoPlugin *whatsNewVideoPlugin()
{
    // Loaded once for the process and never unloaded.
    static WhatsNewVideoPlugin *plugin = []() -> WhatsNewVideoPlugin * {
        QStringList errors;
        for (const QString &path : { QCoreApplication::applicationDirPath()
                     + QStringLiteral("/" TAVELUNE_WHATSNEW_VIDEO_LIBRARY_FILE),
                 QStringLiteral(TAVELUNE_WHATSNEW_VIDEO_LIBRARY_INSTALLED) }) {
            QPluginLoader loader(path);
            // A failed load gives a null instance and a library without this interface a null
            // cast, so either moves on to the next path. Destroying the loader does not unload the
            // library, so `found` stays valid.
            if (auto *found = qobject_cast<WhatsNewVideoPlugin *>(loader.instance()))
                return found;
            errors << loader.errorString();
        }
        qCWarning(lcWhatsNewVideo).noquote() << "no film player, films cannot play:" << errors.join(u"; ");
        // The static keeps this null too: there is no second try before a restart.
        return nullptr;
    }();
    return plugin;
}

} // namespace Tavelune
