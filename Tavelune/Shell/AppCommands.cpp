/*
 * Holds the program's groups of menu commands in one object, hands each group the models it acts
 * on, and passes menus and windows on to them.
 */
#include "Tavelune/Shell/AppCommands.h"

#include "Tavelune/MainWindow/MainWindowModeController.h"
#include "Tavelune/Shell/AppDelegate.h"
#include "Tavelune/Shell/MenuKeyGate.h"
#include "Tavelune/Sound/MurmelSliderPanelViewModel.h"
#include "Tavelune/Timer/MainViewModel.h"
#include "Tavelune/Timer/Ports/AudioMute.h"

namespace Tavelune {

AppCommands &AppCommands::shared()
{
    // Made once and never deleted, so no destructor of it runs while the process exits.
    static AppCommands *instance = new AppCommands(MainViewModel::shared(), MenuKeyGate::shared(),
        AudioMute::shared(), MurmelSliderPanelViewModel::shared(), MainWindowModeController::shared(),
        [] { QCoreApplication::quit(); });
    return *instance;
}

namespace {

// The window the menus' dialogs belong to: the main panel, once it is built.
QWidget *mainPanel()
{
    AppDelegate *delegate = AppDelegate::shared();
    return delegate ? delegate->mainWnd() : nullptr;
}

} // namespace

// The dialogs' window is passed as a function and looked up when needed:
// AppDelegate::buildMainPanel() calls shared() before it stores the panel, so at that moment
// mainPanel() can still return null.
AppCommands::AppCommands(MainViewModel &model, MenuKeyGate &gate, AudioMute &mute,
    MurmelSliderPanelViewModel &tiles, MainWindowModeController &windowMode, std::function<void()> quit,
    QObject *parent)
    : QObject(parent)
    , m_timer(model, gate)
    , m_audio(model, gate, mute, tiles)
    , m_view(model, windowMode, gate)
    , m_application(&mainPanel, std::move(quit))
    , m_help(&mainPanel)
{ }

void AppCommands::addMenusTo(QMenu &menu)
{
    m_timer.addTo(menu);
    m_audio.addTo(menu);
    m_view.addTo(menu);
}

// Covers the Edit, application and Help groups too, which addMenusTo() leaves out.
void AppCommands::installShortcuts(QWidget &window) const
{
    m_timer.installShortcuts(window);
    m_audio.installShortcuts(window);
    m_view.installShortcuts(window);
    m_edit.installShortcuts(window);
    m_application.installShortcuts(window);
    m_help.installShortcuts(window);
}

} // namespace Tavelune
