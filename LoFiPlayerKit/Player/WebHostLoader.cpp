#include "LoFiPlayerKit/Player/WebHostLoader.h"

#include "LoFiPlayerKit/LoFiLog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QPluginLoader>

#include <map>

#include <unistd.h>

// Qt Gui's own; exported without a public header.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace LoFiPlayerKit {

namespace {

// The web engine draws with contexts shared with one global context, which must
// exist before its library loads. Qt makes one at start when
// Qt::AA_ShareOpenGLContexts is set before the application, which loads the
// OpenGL driver into every run (measured under Mesa: 0.12 s and 59 MB more);
// made here, only the player pays. It lives as long as the process, as Qt's would;
// without a GUI application there is nothing to draw with.
void prepareSharedContexts()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        || QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext;
    context->create();
    qt_gl_set_global_share_context(context);
}

// One load per path for the process; the library is never unloaded.
WebHostPlugin *pluginAt(const QString &path, QString &error)
{
    static std::map<QString, WebHostPlugin *> loaded;
    if (const auto found = loaded.find(path); found != loaded.end())
        return found->second;
    prepareSharedContexts();
    QPluginLoader loader(path);
    auto *plugin = qobject_cast<WebHostPlugin *>(loader.instance());
    if (!plugin)
        error = loader.errorString();
    loaded[path] = plugin;
    return plugin;
}

WebHostPlugin *firstPlugin(const QStringList &paths)
{
    QStringList errors;
    for (const QString &path : paths) {
        QString error;
        if (WebHostPlugin *plugin = pluginAt(path, error))
            return plugin;
        errors << error;
    }
    errors.removeAll(QString()); // paths that failed before, already reported
    if (!errors.isEmpty())
        qCWarning(uiLog).noquote() << "no web engine host, the player cannot play:" << errors.join(u"; ");
    return nullptr;
}

WebHostFactory factoryOf(QStringList paths)
{
    return [paths](const WebHostSettings &settings, WebHostCallbacks callbacks) -> std::unique_ptr<WebHost> {
        if (WebHostLoader::refusesThisUser()) {
            static bool told = false;
            if (!std::exchange(told, true))
                qCWarning(uiLog)
                    << "the music player cannot run as the root user: the web engine would end the "
                       "program there unless its sandbox is turned off";
            return nullptr;
        }
        WebHostPlugin *plugin = firstPlugin(paths);
        return plugin ? plugin->makeHost(settings, std::move(callbacks)) : nullptr;
    };
}

} // namespace

WebHostFactory WebHostLoader::factory()
{
    // Beside the program in the build folder; installed, in the library folder
    // at a fixed place relative to the program's.
    const QString programDir = QCoreApplication::applicationDirPath();
    return factoryOf({ programDir + QStringLiteral("/" LOFI_WEB_HOST_LIBRARY_FILE),
        programDir + QStringLiteral("/" LOFI_WEB_HOST_LIBRARY_INSTALLED) });
}

WebHostFactory WebHostLoader::factory(const QString &path)
{
    return factoryOf({ path });
}

bool WebHostLoader::refusesUser(
    uint effectiveUser, const QStringList &arguments, const QProcessEnvironment &environment)
{
    static const QString noSandbox = QStringLiteral("--no-sandbox");
    if (effectiveUser != 0 || environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")))
        return false;
    const QStringList flags = environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"))
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return !flags.contains(noSandbox) && !arguments.mid(1).contains(noSandbox);
}

bool WebHostLoader::refusesThisUser()
{
    return refusesUser(
        uint(::geteuid()), QCoreApplication::arguments(), QProcessEnvironment::systemEnvironment());
}

} // namespace LoFiPlayerKit
