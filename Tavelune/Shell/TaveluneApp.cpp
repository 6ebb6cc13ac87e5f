#include "Tavelune/Shell/TaveluneApp.h"

#include "Platform/IdleWorkerLifetime.h"
#include "Tavelune/Shell/CommandLine.h"
#include "Tavelune/Shell/InstallServices.h"
#include "Tavelune/Shell/LaunchGateOpener.h"
#include "Tavelune/Shell/ProgramLook.h"
#include "Tavelune/Shell/QuitSignals.h"
#include "Tavelune/Shell/SingleInstance.h"
#include "Tavelune/Stats/StatsStore.h"

#include "MoreUI/Helpers/ContextMenuKey.h"
#include "MoreUI/Helpers/CopiedTextCleaner.h"
#include "MoreUI/Helpers/KeyboardControls.h"
#include "MoreUI/Localization/KeyNameTranslator.h"
#include "MoreUI/Localization/QtTranslations.h"

#include "Vodoziriru/Flow/LaunchGate.h"

#include <QApplication>
#include <QSessionManager>
#include <QTextStream>
#include <QThreadPool>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace Tavelune {

namespace {

// Prints the monotonic time of the first exposure of a window once.
class FirstExposeReporter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose || event->type() == QEvent::Paint) {
            timespec now {};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("first-expose %lld\n", qint64(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

TaveluneApp::TaveluneApp(const std::function<void()> &install, AppDelegate::Environment environment)
{
    applyProgramLook();
    install();
    m_delegate = std::make_unique<AppDelegate>(std::move(environment));
    StatsStore::prefetch(StatsStore::defaultDirectory());
}

void TaveluneApp::finishLaunching()
{
    m_delegate->applicationWillFinishLaunching();
    m_delegate->launch();
}

void TaveluneApp::quit()
{
    m_delegate->applicationShouldTerminate();
    QCoreApplication::quit();
}

std::optional<QString> TaveluneApp::choosePlatform()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return std::nullopt;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return QStringLiteral("tavelune: no X11 display to show the timer on (DISPLAY is not set). "
                              "Start it inside an X11 session, or under XWayland.");
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    return std::nullopt;
}

int TaveluneApp::main(int argc, char **argv)
{
    // --help and --version are answered before anything starts: they need no
    // display and leave a running copy alone.
    if (argc > 1) {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        if (const std::optional<int> status
            = CommandLine::answer(arguments, CommandLine::ToolkitOptions::mayRemain))
            return *status;
    }
    if (const std::optional<QString> error = choosePlatform()) {
        QTextStream(stderr) << *error << Qt::endl;
        return 1;
    }
    QApplication application(argc, argv);
    if (argc > 1) {
        if (const std::optional<int> status
            = CommandLine::answer(QCoreApplication::arguments(), CommandLine::ToolkitOptions::removed))
            return *status;
    }
    QApplication::setApplicationName(QStringLiteral("Tavelune"));
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's dialogs and standard menus speak the program's language, and its
    // menus write their keys in it: the key names, installed last, are read first.
    MoreUI::installQtTranslations(application);
    QApplication::installTranslator(new MoreUI::KeyNameTranslator(&application));
    // Shift+F10 opens a control's context menu, as the menu key does.
    new MoreUI::ContextMenuKey(&application);
    // A folder path copied out of a message is the path, without the joiner
    // that keeps its leading "/" from ending a line.
    new MoreUI::CopiedTextCleaner(&application);
    // Every window, dialog and popover rings the control focused by keys, as the panel does.
    MoreUI::KeyboardControls::attachToEveryWindow();
    // Qt's shared pool takes the start-up work and the large fills of the
    // raster engine; its idle threads end soon after, instead of waking the
    // idle program to end half a minute later.
    QThreadPool::globalInstance()->setExpiryTimeout(int(Platform::idleWorkerLifetime.count()));

    SingleInstance instance;
    if (!instance.claim())
        return SingleInstance::activateRunningInstance() ? 0 : 1;

    // What can wait for the panel to be on screen waits.
    Vodoziriru::Flow::LaunchGate::hold();
    TaveluneApp app(&installServices);
    AppDelegate &delegate = app.delegate();
    QObject::connect(&instance, &SingleInstance::activationRequested, &delegate,
        [&delegate] { delegate.applicationRelaunched(); });
    QuitSignals quitSignals;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, &delegate, [&app] { app.quit(); });
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &delegate,
        [&app](QSessionManager &) { app.quit(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
        [&delegate] { delegate.applicationShouldTerminate(); });
    QObject::connect(&application, &QGuiApplication::applicationStateChanged, &delegate,
        [&delegate](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                delegate.applicationDidBecomeActive();
        });

    const bool reportExpose = qEnvironmentVariableIsSet(firstExposeVariable);
    app.finishLaunching();
    openLaunchGateAfterFirstPaint(delegate.mainWnd());
    if (reportExpose && delegate.mainWnd())
        delegate.mainWnd()->installEventFilter(new FirstExposeReporter(delegate.mainWnd()));
    return QApplication::exec();
}

} // namespace Tavelune
